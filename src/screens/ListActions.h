#pragma once

#include <QString>

class QWidget;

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

// The actions that lists with an entry window share ("Kayıt Ekle", "Düzenle",
// "Kopyala", "Sil", "Kayıt Ara", "Excel'e Aktar"). Database errors are shown in the
// standard error box; the start-functions return false when there is nothing to open.
namespace listactions {

// What the logged-in user may do on a list: adding (and copying), changing, deleting.
struct Allowed
{
    bool add = true;
    bool change = true;
    bool remove = true;

    static Allowed by(const data::UserRights& rights);
    // "Kayıt Ekle" and "Kopyala" follow add, "Düzenle" change, "Sil" remove: a button for
    // an action the user may not take is disabled (greyed), its tip naming the right.
    void applyTo(QWidget* ekle, QWidget* kopyala, QWidget* duzenle, QWidget* sil) const;
};

// The row the user sees focused in the grid becomes the dataset's current row. When the
// grid shows none (an empty list, or a filter that hides the focused row or leaves no
// row at all) it says "Kayıt Bulunamadı !" (caption "Bilgi") and returns false, so an
// action never reaches a row the user cannot see.
bool haveRow(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows);
// A new row, its key drawn as the dataset says.
bool startNew(QWidget* screen, db::Dataset& rows);
// The focused row into edit, read again first so the entry window shows what is stored.
bool startEdit(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows);
// A new row with every value of the focused one but the key (the first column). It
// counts as untouched until the user changes it.
bool startCopy(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows);
// Asks "Silme İşlemini Onaylıyor musunuz?", deletes the focused row and, given a
// transaction, commits at once. True when the row was deleted.
bool removeFocused(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows,
                   db::Transaction* commitIn);
// "Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?" (caption "Onay", Yes/No, No
// the default): true when the user lets the changes go.
bool confirmDiscard(QWidget* screen);
// Clears the filter and puts the cursor into the filter row under the field's column.
void search(grid::DataGrid* grid, const QString& field);
// The spreadsheet export of the grid, keeping the working folder.
void exportToSpreadsheet(QWidget* screen, grid::DataGrid* grid);

} // namespace listactions
} // namespace screens
