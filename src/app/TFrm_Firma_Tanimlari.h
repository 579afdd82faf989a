#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

#include "data/DbSettings.h"
#include "data/InstallPaths.h"

class QPushButton;
class QTabWidget;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}
namespace grid {
class DatasetTableView;
}
namespace ui {
class PropertyGrid;
}

namespace app {

// The companies of the installation (FIRMA_TANIM of the directory database): a list
// page and an edit page over Tbl_Firma_Tanim, saved on the directory transaction.
// Adding a company makes its database in the database folder (NewCompanyDatabase);
// a company whose database could not be made is not saved.
class TFrm_Firma_Tanimlari : public QDialog
{
    Q_OBJECT
public:
    TFrm_Firma_Tanimlari(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_Firma_Tanimlari() override;

    // The moment that names a new company's database; the current time unless set.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Mode
    {
        Add,
        Change
    };

    void readDatabaseFolder();
    void firmaEkle();
    void firmaDegistir();
    void kaydet();
    void vazgec();
    void setEditing(bool editing);
    void startEditPage();
    QStringList takenNames() const;

    data::AppContext& m_ctx;
    db::Dataset& m_tbl;
    data::DbSettings m_settings;
    data::InstallPaths m_paths;
    std::function<QDateTime()> m_clock;
    Mode m_mode = Mode::Add;
    bool m_editing = false;

    QTabWidget* m_pages = nullptr;
    grid::DatasetTableView* m_list = nullptr;
    ui::PropertyGrid* m_props = nullptr;
    QPushButton* m_ekle = nullptr;
    QPushButton* m_degistir = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_vazgec = nullptr;
    QPushButton* m_kapat = nullptr;
};

} // namespace app
