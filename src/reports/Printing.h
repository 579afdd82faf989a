#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "reports/SourceOptions.h"

class QWidget;

namespace data {
class AppContext;
class InstallPaths;
} // namespace data
namespace db {
class Dataset;
}

namespace reports {

// What a screen prints: a template of the report folder, the rows handed to it as
// "Fr_Rapor" (column names and values, numbers as numbers) and how its numbers read.
// A screen builds one and hands it to preview() or design(); a test builds the same
// one through the same function and reads what it prints, so both bind one way.
struct PrintJob
{
    QString templateName; // "Fis.fr3", in <program>/Rapor
    QStringList names;
    QVector<QVector<QVariant>> rows;
    SourceOptions options;
};

// The template (the shipped copy written first when missing) prepared over the job's
// rows and shown in the modal preview; returns when it closes. A template that cannot
// be read shows its message and no preview opens.
void preview(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job);
// The template opened in the designer over the job's columns; true when it was saved.
bool design(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job);

// --- The program's printed forms ------------------------------------------------

// The fuel issue receipt "Fis.fr3": the issue dataset's current row as it stands (every
// column of AKARYAKIT_CIKIS), the company's title (FIRMA_ADI) and the names its keys
// stand for (TANKERADI, ISTASYON_ADI, SANTIYE_ADI, TASERON_ADI), each number in the
// format the fuel issue entry shows it in.
PrintJob issueReceipt(data::AppContext& ctx, const db::Dataset& issue);

// The tanker status list "1.fr3": every row of the tanker stock dataset (SP_RAPOR4's
// columns), with the company's title (FIRMA_ADI), the fill of each tanker as a
// percentage (DOLULUK), a mark on each tanker at or under the low-stock threshold
// (UYARI) with the threshold itself (TANKER_UYARI), and the totals of every row
// (TANKER_SAYISI, TOPLAM_KAPASITESI, TOPLAM_BASLANGIC, TOPLAM_GIRIS, TOPLAM_CIKIS,
// TOPLAM_MEVCUT, TOPLAM_DOLULUK), repeated in each row for the report's footer.
PrintJob tankerStatusList(data::AppContext& ctx, const db::Dataset& tankers, double threshold);

// Whether a tanker's stock calls for the low-stock warning: at or under the threshold.
inline bool belowWarning(double stock, double threshold)
{
    return stock <= threshold;
}

// The company's title from the directory (FIRMA_TANIM.UNVANI of the company logged
// into), or its code when the directory cannot tell.
QString companyTitle(data::AppContext& ctx);

} // namespace reports
