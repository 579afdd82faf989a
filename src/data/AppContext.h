#pragma once

#include <QString>

#include "data/CompanyModule.h"
#include "data/DbSettings.h"
#include "data/DirectoryModule.h"
#include "data/IndexStatistics.h"
#include "data/InstallPaths.h"
#include "data/ReportModule.h"

namespace data {

// Made once in main and handed to every screen through its constructor: the
// paths of the installation and the three data modules, in the order start-up
// creates them. Tests build one over a temporary installation.
class AppContext
{
public:
    // programDir: the folder beside which Ayarlar/ and Rapor/ lie.
    explicit AppContext(const QString& programDir);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Reads Ayarlar/Db_Ayar.ini and takes its database folder for the rest of the run.
    void loadDbSettings();

    InstallPaths paths;
    DbSettings dbSettings;
    DirectoryModule firma; // TFrm_DataModule_Firma
    CompanyModule dm;      // TFrm_DataModule
    ReportModule rapor;    // TFrm_DataModule_Rapor
    QString companyCode;   // the company chosen at login
    // The daily refresh of the company database's index statistics, started at login on a
    // connection of its own; declared last, so it stops before the modules go.
    IndexStatisticsRefresh statistics;
};

} // namespace data
