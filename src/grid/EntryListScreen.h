#pragma once

#include <QDialog>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QVector>

#include "grid/GridColumn.h"

class QPushButton;

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace grid {

class DataGrid;

// How one list with an entry window looks.
struct EntryListSetup
{
    QString caption;
    // A white strip over the buttons with a picture, this heading and "KAPAT"; without
    // a heading "KAPAT" ends the button bar instead.
    QString heading;
    QIcon headingIcon;
    QVector<GridColumn> columns;
    QString searchField; // the column "Kayıt Ara" puts the cursor under
    QSize size;          // the window's fixed size
};

// A read-only list over a dataset with a bar of "Kayıt Ekle", "Düzenle", "Sil",
// "Kopyala", "Kayıt Ara", "Excel'e Aktar" and "KAPAT". Rows are added, changed and
// copied in an entry window the screen opens (also on a double click); a deletion is
// committed at once. The stations and the maintenance definitions are made of it.
class EntryListScreen : public QDialog
{
    Q_OBJECT
public:
    EntryListScreen(const EntryListSetup& setup, QWidget* parent);

    DataGrid* grid() const { return m_grid; }
    QPushButton* ekleButton() const { return m_ekle; }
    QPushButton* duzenleButton() const { return m_duzenle; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kopyalaButton() const { return m_kopyala; }
    QPushButton* araButton() const { return m_ara; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* kapatButton() const { return m_kapat; }

protected:
    // The rows the list shows and the transaction a deletion commits; set once by the
    // screen, before the window is shown.
    void setRows(db::Dataset* rows, db::Transaction* deletionCommits);
    db::Dataset* rows() const { return m_rows; }

    // Reads the rows when the window is shown: opens the dataset unless it is open.
    virtual void readRows();
    // "Kayıt Ekle", after the filter is cleared and before the new row: false stops.
    virtual bool prepareNew() { return true; }
    // Shows the entry window over the row being added, changed or copied.
    virtual void openEntry() = 0;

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
    db::Transaction* m_deletionCommits = nullptr;
    QString m_searchField;
    DataGrid* m_grid;
    QPushButton* m_ekle;
    QPushButton* m_duzenle;
    QPushButton* m_sil;
    QPushButton* m_kopyala;
    QPushButton* m_ara;
    QPushButton* m_excel;
    QPushButton* m_kapat;
};

} // namespace grid
