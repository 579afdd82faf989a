#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QVector>

#include "grid/GridColumn.h"

class QHBoxLayout;
class QPushButton;

namespace data {
class AppContext;
class FormatItem;
} // namespace data
namespace db {
class Dataset;
}
namespace grid {
class DataGrid;
}

namespace screens {

// What one master-data list screen is made of: the shared dataset it edits inside
// Tr_Edit1, its caption, its columns and how the rows are ordered and left behind.
struct MasterListSetup
{
    QString caption;
    db::Dataset* dataset = nullptr;
    QVector<grid::GridColumn> columns;
    QString sortField; // empty: rows as read
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    bool closeOnExit = true;   // close the dataset when the window closes
    bool deleteCommits = true; // false: a deletion waits for "Kaydet" like any change
    QString filterHint;        // empty: the grid's own
    QSize size;                // the window's fixed size
};

// A fixed-size modal window with one grid edited in place over a shared dataset
// and four buttons: "Kayıt Ekle", "Sil" at the left, "Kaydet", "İptal" at the right.
// Rows are posted inside Tr_Edit1 when the user leaves them (a new row nobody typed
// into is dropped instead); a deletion commits at once (with everything posted before
// it) unless the setup says otherwise; "Kaydet" commits, "İptal" rolls back and reads
// the list again, asking first when there is work to lose. The list is read afresh
// each time the window opens. The buttons act on the row the grid shows focused. The
// tankers, the vehicles and the four lookup lists are made of it.
class MasterListScreen : public QDialog
{
    Q_OBJECT
public:
    MasterListScreen(data::AppContext& ctx, const MasterListSetup& setup, QWidget* parent);
    ~MasterListScreen() override;

    // "Kayıt Ekle": a new row, its key drawn at once, focused in its first cell.
    void kayitEkle();
    // "Sil": asks, deletes the current row and commits. False when nothing was deleted.
    bool sil();
    // "Kaydet": posts the current row, commits and closes. False when the database refused.
    bool kaydet();
    // "İptal": drops the row being typed, rolls back, reads the list again and closes;
    // asks first when that would throw away work. False when the window stays.
    bool iptal();
    // Rows posted or deleted and not committed, or a row being typed into.
    bool hasUnsavedWork() const;

    grid::DataGrid* grid() const { return m_grid; }
    db::Dataset* dataset() const { return m_setup.dataset; }
    QPushButton* ekleButton() const { return m_ekle; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* iptalButton() const { return m_iptal; }

    // Escape or the window manager's close end as "İptal" does (asking the same
    // question), so nothing stays pending in Tr_Edit1.
    void reject() override;
    // Whichever way the window closes: the filter is cleared and, unless the screen
    // keeps it, the dataset closed.
    void done(int result) override;

protected:
    // Hands a cell still being typed in to its row, so a button acts on what was typed.
    void finishCellEdit();
    // The row of buttons under the grid: "Kayıt Ekle", "Sil", a stretch, "Kaydet", "İptal".
    QHBoxLayout* buttonRow() const { return m_buttons; }
    data::AppContext& context() const { return m_ctx; }

private:
    data::AppContext& m_ctx;
    MasterListSetup m_setup;
    grid::DataGrid* m_grid = nullptr;
    QPushButton* m_ekle = nullptr;
    QPushButton* m_sil = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_iptal = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    bool m_closing = false;
    bool m_posted = false; // rows posted or deleted in Tr_Edit1 since it last ended
};

} // namespace screens
