#pragma once

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

#include "db/Dataset.h"
#include "grid/GridColumn.h"
#include "screens/FilterPanel.h"
#include "screens/ListActions.h"
#include "screens/ScreenOpener.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace data {
struct UserRights;
}
namespace db {
class Transaction;
}

namespace ui {
class DateBox;
}
namespace grid {
class DataGrid;
class DataGridTarget;
class LayoutStore;
} // namespace grid

namespace screens {

class TitleStrip;

// What a movement list is made of: its looks, its columns, its statement and filters.
struct MovementListSetup
{
    QString caption;
    QString heading; // the title strip's text, in capitals
    QIcon headingIcon;
    QColor buttonColor;
    QVector<grid::GridColumn> columns;
    QString searchField; // the column "Kayıt Ara" puts the cursor under

    // The statement, rebuilt on every "Sorgula":
    //   select [first :P1 skip 0] <selectList> where 1=1 <where>
    //     [and <dateColumn> >= :F_BASLANGIC] [and <dateColumn> <= :F_BITIS]
    //     [each filled filter's condition] order by <dateColumn> desc
    QString selectList; // the select list, "from" and the joins
    QString where;      // fixed conditions after "where 1=1", each starting " and"
    QString dateColumn; // the period's column and the order: "akaryakit_cikis.tarih"
    QString dateField;  // the same in the rows ("TARIH"), to place a row read again
    QString keyColumn;  // the key in the statement ("akaryakit_cikis.id")
    // The panel over the list: period (its column is dateColumn), filters, record count.
    FilterPanelSetup panel;
    // A note at the right of the button strip.
    QString stripNote;
    bool groupPanel = false; // the grid's group-by panel
    // The newest first (the dates descending), or the oldest first.
    bool newestFirst = true;

    // The saved grid layout (grid::LayoutStore); empty when the list keeps none.
    QString layoutFile;
    // The column chooser's target number for the grid; 0 when the list has no
    // "Kolon Gizle/Göster".
    int columnChooser = 0;

    // The entry window's dataset, how it is read over one row (a null key reads none,
    // ready for a new row) and how a new row starts in it. With them the screen opens
    // its entry (openEntry) over a new row, the focused row in edit, or an unposted copy
    // of it; without them it prepares the rows itself (addRow, editRow, copyRow).
    db::Dataset* entryRows = nullptr;
    std::function<void(db::Dataset& rows, const QVariant& key)> readEntryRow;
    std::function<void(db::Dataset& rows)> startEntryRow;
    // How a copy of the current row starts (unposted, untouched); without it a copy
    // holds every value of its source but the key.
    std::function<void(db::Dataset& rows)> copyEntryRow;

    // The sentence a row is refused with by "Düzenle", "Kopyala" and "Sil" (the fuel
    // lists refuse a row a transfer made), or empty when the row may be acted on.
    std::function<QString(const db::Dataset& rows)> refusal;
};

// A list of movements over a period ("Akaryakıt Çıkış", purchases, transfers,
// maintenance): a title strip, a panel of period, filters and record count with
// "Sorgula", a strip of "Kayıt Ekle", "Düzenle", "Sil", "Kopyala", "Kayıt Ara",
// "Excel'e Aktar" and, given a column chooser, "Kolon Gizle/Göster", and a banded
// read-only grid with a filter row and footer sums (the grid's own insert and delete
// keys do nothing). The filters reach the server as parameters. The window fills the
// desktop's work area; a list with a layout file restores its grid layout when shown
// and stores it when it closes (Shift held skips either).
//
// Adding, changing and copying happen in an entry window the screen opens; it returns
// the keys of the rows it committed, and only those rows are read again.
class MovementListScreen : public QDialog
{
    Q_OBJECT
public:
    MovementListScreen(const MovementListSetup& setup, QWidget* parent);
    ~MovementListScreen() override;

    grid::DataGrid* grid() const { return m_grid; }
    FilterPanel* filterPanel() const { return m_panel; }
    ui::DateBox* startBox() const;
    ui::DateBox* endBox() const;
    QComboBox* countChoice() const; // none without a choice
    // The editor of a filter, by its name.
    QWidget* filterEditor(const QString& name) const;
    QPushButton* sorgulaButton() const;
    QPushButton* ekleButton() const { return m_ekle; }
    QPushButton* duzenleButton() const { return m_duzenle; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kopyalaButton() const { return m_kopyala; }
    QPushButton* araButton() const { return m_ara; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* kolonButton() const { return m_kolon; } // none without a chooser
    QPushButton* kapatButton() const;
    QWidget* buttonStrip() const { return m_buttonStrip; }
    TitleStrip* titleStrip() const { return m_titleStrip; }
    grid::LayoutStore* layoutStore() const { return m_layout.get(); } // none without a file
    QLabel* stripNote() const { return m_stripNote; }
    QLabel* panelNote() const;

    // The panel's values, as code sets them.
    void setPeriod(const QDate& start, const QDate& end);
    void setRecordCount(int count);
    int recordCount() const; // -1 without a limit
    void setFilterValue(const QString& name, const QVariant& value);
    QVariant filterValue(const QString& name) const;

    // "Sorgula": reads the rows anew with the panel's values. The first screen of rows
    // shows at once and the rest streams in behind while the window stays usable (the
    // footers complete at the end); "Sorgula" again stops a read still running. False
    // when the server refused (the standard error box said why and the grid stays empty).
    bool query();
    // The test hook of the entry window: what opens in its place from now on.
    void setEntryOpener(ScreenOpener::Open open);

    // What the logged-in user may do here: adding (and copying), changing, deleting.
    // A button for an action he may not take is disabled, and the action refuses.
    void setAllowed(bool add, bool change, bool remove);
    void setAllowed(const data::UserRights& rights);

    // Whether rows are still streaming in.
    bool isLoading() const;
    // How many rows the first screen reads before the list shows, and then each step.
    static constexpr int kFirstScreen = 200;
    static constexpr int kStreamStep = 5000;
    // The statement the last query ran (its values are parameters, never its text).
    QString selectStatement() const;
    // Reads the rows of the keys again (after an entry committed them): each goes where
    // the list's order puts it, or leaves the list when it no longer passes its filters.
    void readAgain(const QVector<QVariant>& keys);

protected:
    // The rows shown and the transaction a deletion commits; set once, before showing.
    void setRows(db::Dataset* rows, db::Transaction* transaction);
    db::Dataset* rows() const { return m_rows; }

    // The entry window over a new row, the focused row or a copy of it; each returns
    // the keys of the rows committed (empty when nothing was saved). By default the
    // row is prepared in the setup's entry dataset and openEntry shows the window; a row
    // another user deleted meanwhile says "Kayıt Bulunamadı !" and opens nothing.
    virtual QVector<QVariant> addRow();
    virtual QVector<QVariant> editRow(const QVariant& key);
    virtual QVector<QVariant> copyRow(const QVariant& key);
    // The entry window over the row prepared in the entry dataset: the opener's, or
    // nothing without one.
    virtual QVector<QVariant> openEntry(OpenMode mode);
    // The opener of the list's entry window, set once by the screen.
    void setOpener(data::AppContext& ctx, ScreenOpener::Open open);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void kayitEkle();
    void duzenle();
    void kopyala();
    void sil();
    void kolonlar();
    // The focused row, unless the list is empty or the row is refused.
    bool actionRow(QVariant* key);
    void afterEntry(const QVector<QVariant>& keys);
    // The entry dataset read over the row of the key; false (and said) when it is gone.
    bool readEntry(const QVariant& key);
    void streamStep();
    QString conditions();

    MovementListSetup m_setup;
    db::Dataset* m_rows = nullptr;
    db::Transaction* m_transaction = nullptr;
    bool m_shownOnce = false;
    listactions::Allowed m_allowed;
    TitleStrip* m_titleStrip;
    FilterPanel* m_panel;
    QWidget* m_buttonStrip;
    QLabel* m_stripNote = nullptr;
    QPushButton* m_ekle;
    QPushButton* m_duzenle;
    QPushButton* m_sil;
    QPushButton* m_kopyala;
    QPushButton* m_ara;
    QPushButton* m_excel;
    QPushButton* m_kolon = nullptr;
    grid::DataGrid* m_grid;
    QTimer* m_stream;
    std::unique_ptr<grid::DataGridTarget> m_target;
    std::unique_ptr<grid::LayoutStore> m_layout;
    std::unique_ptr<ScreenOpener> m_opener;
};

} // namespace screens
