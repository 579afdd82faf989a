#pragma once

#include <QDateTime>

#include <functional>

#include "app/DirectoryRecordDialog.h"
#include "data/DbSettings.h"
#include "data/InstallPaths.h"

namespace app {

// The companies of the installation (FIRMA_TANIM of the directory database): a list
// page and an edit page over Tbl_Firma_Tanim, saved on the directory transaction.
// Adding a company makes its database in the database folder (NewCompanyDatabase);
// a company whose database could not be made is not saved.
class TFrm_Firma_Tanimlari : public DirectoryRecordDialog
{
    Q_OBJECT
public:
    TFrm_Firma_Tanimlari(data::AppContext& ctx, QWidget* parent = nullptr);

    // The moment that names a new company's database; the current time unless set.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readDatabaseFolder();
    void kaydet() override;
    QStringList takenNames() const;

    data::DbSettings m_settings;
    data::InstallPaths m_paths;
    std::function<QDateTime()> m_clock;
};

} // namespace app
