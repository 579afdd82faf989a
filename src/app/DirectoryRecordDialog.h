#pragma once

#include <QColor>
#include <QDialog>
#include <QSize>
#include <QString>
#include <QVector>

#include "grid/GridColumn.h"
#include "ui/PropertyGrid.h"

class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}
namespace grid {
class DatasetTableView;
}

namespace app {

// What one window over a table of the directory database is made of.
struct DirectoryRecordSetup
{
    QString title;
    QString icon; // the window's icon, also the picture before each row of the list
    QString listTab;
    QString editTab;
    QString addButton;
    QString changeButton;
    QString deleteButton;              // empty: the list has no such button
    QString editNote;                  // shown after "Kaydet" and "Vazgeç"; empty: none
    QVector<grid::GridColumn> columns; // after the picture column
    QColor alternateRowColor;
    // The first row is the key: "Kaydet" refuses it empty with keyMissing.
    QVector<ui::PropertyGrid::Row> rows;
    int headerWidth = 110;
    QSize size; // the window's fixed size
    QString keyMissing;
    // Counts the other rows holding the key (:KEY) besides the row edited (:ID); empty: any
    // number of rows may share a key. A key another row has is refused with keyTaken,
    // its %1 the key: the login finds one row by it only.
    QString keyTakenSql;
    QString keyTaken;
    QString nothingToChange; // the change button on an empty list
};

// A fixed-size window over one table of the directory database (the companies, the
// users): a list page with its buttons over a read-only list, and an edit page with
// "Kaydet" and "Vazgeç" over a vertical property grid of the current row; "Kapat"
// under both. Adding appends and posts an empty row and opens the edit page on it;
// the list and its buttons rest while the edit is open, and so does "Kapat".
// "Vazgeç" cancels, rolls the directory transaction back and reads the list again;
// what "Kaydet" does is the window's own. Users and companies are the administrators'
// to change: for anyone else the list buttons stay disabled.
class DirectoryRecordDialog : public QDialog
{
    Q_OBJECT
public:
    ~DirectoryRecordDialog() override;

    void done(int result) override;
    // Esc and the window's close come here as well as "Kapat": refused during an edit.
    void reject() override;

protected:
    DirectoryRecordDialog(data::AppContext& ctx, db::Dataset& dataset,
                          const DirectoryRecordSetup& setup, QWidget* parent);

    void showEvent(QShowEvent* event) override;

    // Opens the table, or reads it again when it is open already.
    void openList();
    // Hands what was typed to the dataset and checks the key. False, with the message
    // shown, when a text does not fit its field (its row keeps it) or the key is empty or
    // another row's (the key row focused). Database errors are thrown.
    bool takeEditsWithKey();
    // Leaves the edit page for the list.
    void backToList();
    // Puts w under the property grid of the edit page; it is enabled during an edit only.
    void addToEditPage(QWidget* w);

    // Called on the edit page just opened, before its key row is focused.
    virtual void editPageOpened() {}
    // Fills a row just appended by the add button, before it is posted.
    virtual void fillNewRecord() {}
    virtual void kaydet() = 0;

    bool isEditing() const { return m_editing; }
    // Whether the open edit is of a row added by the add button.
    bool isAdding() const { return m_mode == Mode::Add; }
    data::AppContext& context() const { return m_ctx; }
    db::Dataset& dataset() const { return m_tbl; }
    ui::PropertyGrid* props() const { return m_props; }
    QPushButton* deleteButton() const { return m_sil; }

private:
    enum class Mode
    {
        Add,
        Change
    };

    void ekle();
    void degistir();
    void vazgec();
    void setEditing(bool editing);
    void startEditPage();

    data::AppContext& m_ctx;
    db::Dataset& m_tbl;
    QString m_keyField;
    QString m_keyMissing;
    QString m_keyTakenSql;
    QString m_keyTaken;
    QString m_nothingToChange;
    Mode m_mode = Mode::Add;
    bool m_editing = false;

    QTabWidget* m_pages = nullptr;
    grid::DatasetTableView* m_list = nullptr;
    ui::PropertyGrid* m_props = nullptr;
    QVBoxLayout* m_editBox = nullptr;
    QVector<QWidget*> m_editWidgets; // beside the property grid
    QVector<QPushButton*> m_listButtons;
    QPushButton* m_sil = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_vazgec = nullptr;
    QPushButton* m_kapat = nullptr;
};

} // namespace app
