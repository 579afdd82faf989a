#pragma once

#include <QDialog>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>

#include "grid/GridColumn.h"
#include "screens/ListActions.h"

class QPushButton;

namespace data {
struct UserRights;
}
namespace db {
class Dataset;
class Transaction;
} // namespace db
namespace grid {
class DataGrid;
}

namespace screens {

class EntryWindow;

// How one list with an entry window looks.
struct EntryListSetup
{
    QString caption;
    // A white strip over the buttons with a picture, this heading and "KAPAT"; without
    // a heading "KAPAT" ends the button bar instead.
    QString heading;
    QIcon headingIcon;
    QVector<grid::GridColumn> columns;
    QString searchField; // the column "Kayıt Ara" puts the cursor under
    QSize size;          // the window's fixed size
};

// A read-only list over a dataset with a bar of "Kayıt Ekle", "Düzenle", "Sil",
// "Kopyala", "Kayıt Ara", "Excel'e Aktar" and "KAPAT". Rows are added, changed and
// copied in an entry window the screen opens (also on a double click); a deletion is
// committed at once. The actions work on the row the grid shows focused. Closing the
// window asks before it lets go of work the entry window left unsaved (a row typed
// into and left with Esc, or posted by a refused "Kaydet"). The stations and the
// maintenance definitions are made of it.
class EntryListScreen : public QDialog
{
    Q_OBJECT
public:
    EntryListScreen(const EntryListSetup& setup, QWidget* parent);

    grid::DataGrid* grid() const { return m_grid; }
    QPushButton* ekleButton() const { return m_ekle; }
    QPushButton* duzenleButton() const { return m_duzenle; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kopyalaButton() const { return m_kopyala; }
    QPushButton* araButton() const { return m_ara; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* kapatButton() const { return m_kapat; }

    // Esc, "KAPAT" and the close box: asks first when there is unsaved work, which "Evet"
    // rolls back; a new row nobody touched is dropped without a word.
    void reject() override;

    // What the logged-in user may do here: adding (and copying), changing, deleting.
    // A button for an action he may not take is disabled, and the action refuses.
    void setAllowed(bool add, bool change, bool remove);
    void setAllowed(const data::UserRights& rights);

protected:
    // The rows the list shows and the transaction they are written in (a deletion
    // commits it at once); set once by the screen, before the window is shown.
    void setRows(db::Dataset* rows, db::Transaction* transaction);
    db::Dataset* rows() const { return m_rows; }
    // Work the user would lose by closing: the row left in the entry window, or rows
    // posted in the transaction and not yet committed.
    bool hasUnsavedWork() const;

    // Reads the rows when the window is shown: opens the dataset unless it is open.
    virtual void readRows();
    // "Kayıt Ekle", after the filter is cleared and before the new row: false stops.
    virtual bool prepareNew() { return true; }
    // The entry window over the row being added, changed or copied.
    virtual std::unique_ptr<EntryWindow> makeEntry() = 0;

    void showEvent(QShowEvent* event) override;
    // The filter is cleared whichever way the window closes.
    void done(int result) override;

private:
    void kayitEkle();
    void duzenle();
    void kopyala();
    void sil();
    void runEntry();

    db::Dataset* m_rows = nullptr;
    db::Transaction* m_transaction = nullptr;
    bool m_posted = false; // rows posted since the transaction last ended
    listactions::Allowed m_allowed;
    bool m_reading = false;
    QString m_searchField;
    grid::DataGrid* m_grid;
    QPushButton* m_ekle;
    QPushButton* m_duzenle;
    QPushButton* m_sil;
    QPushButton* m_kopyala;
    QPushButton* m_ara;
    QPushButton* m_excel;
    QPushButton* m_kapat;
};

} // namespace screens
