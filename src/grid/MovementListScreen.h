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
#include "grid/ListActions.h"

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

// One filter of a movement list's panel: a choice from a list (its key number reaches
// the server) or a typed text (compared exactly as typed).
struct MovementFilter
{
    enum class Kind
    {
        Choice,
        Text
    };
    Kind kind = Kind::Choice;
    // The parameter the condition names (":F_TANKER") and the filter's field in the
    // panel's record. It must be no field of the rows (hence "F_"): the one-row re-read
    // fills parameters named like a field from the row.
    QString name;
    // The line added when the filter holds a value: " and santiye_id = :F_SANTIYE".
    QString condition;
    // The caption before it; empty when it shares the caption of the filter before it.
    QString label;
    int row = 0; // the panel row, 0 or 1
    db::Dataset* list = nullptr;
    QString listField; // shown
    QString keyField;  // compared
    int width = 150;
};

// What a movement list is made of: its looks, its columns, its statement and filters.
struct MovementListSetup
{
    QString caption;
    QString heading; // the title strip's text, in capitals
    QIcon headingIcon;
    QColor buttonColor;
    QVector<GridColumn> columns;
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
    QVector<MovementFilter> filters;

    QString layoutFile;    // the saved grid layout (LayoutStore)
    int columnChooser = 0; // the column chooser's target number for the grid

    // The sentence a row is refused with by "Düzenle", "Kopyala" and "Sil" (a row a
    // transfer made), or empty when the row may be acted on.
    std::function<QString(const db::Dataset& rows)> refusal;
};

// A list of movements over a period ("Akaryakıt Çıkış", purchases, transfers,
// maintenance): a title strip, a panel of period, filters and record count with
// "Sorgula", a strip of "Kayıt Ekle", "Düzenle", "Sil", "Kopyala", "Kayıt Ara",
// "Excel'e Aktar" and "Kolon Gizle/Göster", and a banded read-only grid with a filter
// row and footer sums. The filters reach the server as parameters. The window fills
// the desktop's work area; its grid layout is restored when it is shown and stored
// when it closes (Shift held skips either).
//
// Adding, changing and copying happen in an entry window the screen opens; it returns
// the keys of the rows it committed, and only those rows are read again.
class MovementListScreen : public QDialog
{
    Q_OBJECT
public:
    MovementListScreen(const MovementListSetup& setup, QWidget* parent);
    ~MovementListScreen() override;

    // The record-count choice: the values offered (-1 is "Tümü").
    static const QVector<int>& recordCounts();
    static QString recordCountText(int count);

    DataGrid* grid() const { return m_grid; }
    ui::DateBox* startBox() const { return m_start; }
    ui::DateBox* endBox() const { return m_end; }
    QComboBox* countChoice() const { return m_count; }
    // The editor of a filter, by its name.
    QWidget* filterEditor(const QString& name) const;
    QPushButton* sorgulaButton() const { return m_sorgula; }
    QPushButton* ekleButton() const { return m_ekle; }
    QPushButton* duzenleButton() const { return m_duzenle; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kopyalaButton() const { return m_kopyala; }
    QPushButton* araButton() const { return m_ara; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* kolonButton() const { return m_kolon; }
    QPushButton* kapatButton() const { return m_kapat; }
    QWidget* buttonStrip() const { return m_buttonStrip; }
    QWidget* titleStrip() const { return m_titleStrip; }
    LayoutStore* layoutStore() const { return m_layout.get(); }

    // The panel's values, as code sets them.
    void setPeriod(const QDate& start, const QDate& end);
    void setRecordCount(int count);
    int recordCount() const;
    void setFilterValue(const QString& name, const QVariant& value);
    QVariant filterValue(const QString& name) const;

    // "Sorgula": reads the rows anew with the panel's values. The first screen of rows
    // shows at once and the rest streams in behind while the window stays usable (the
    // footers complete at the end); "Sorgula" again stops a read still running. False
    // when the server refused (the standard error box said why and the grid stays empty).
    bool query();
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
    // the keys of the rows committed (empty when nothing was saved).
    virtual QVector<QVariant> addRow() = 0;
    virtual QVector<QVariant> editRow(const QVariant& key) = 0;
    virtual QVector<QVariant> copyRow(const QVariant& key) = 0;

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildPanel(QWidget* panel);
    void openLists();
    void kayitEkle();
    void duzenle();
    void kopyala();
    void sil();
    void kolonlar();
    // The focused row, unless the list is empty or the row is refused.
    bool actionRow(QVariant* key);
    void afterEntry(const QVector<QVariant>& keys);
    void streamStep();
    QString conditions();

    MovementListSetup m_setup;
    db::Dataset* m_rows = nullptr;
    db::Transaction* m_transaction = nullptr;
    db::Dataset m_panel; // the panel's values, one row
    bool m_shownOnce = false;
    listactions::Allowed m_allowed;
    QWidget* m_titleStrip;
    QWidget* m_buttonStrip;
    ui::DateBox* m_start;
    ui::DateBox* m_end;
    QComboBox* m_count;
    QVector<QWidget*> m_filterEditors;
    QPushButton* m_sorgula;
    QPushButton* m_ekle;
    QPushButton* m_duzenle;
    QPushButton* m_sil;
    QPushButton* m_kopyala;
    QPushButton* m_ara;
    QPushButton* m_excel;
    QPushButton* m_kolon;
    QPushButton* m_kapat;
    DataGrid* m_grid;
    QTimer* m_stream;
    std::unique_ptr<DataGridTarget> m_target;
    std::unique_ptr<LayoutStore> m_layout;
};

} // namespace grid
