#pragma once

#include <QString>

class QWidget;

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace grid {

class DataGrid;

// The actions that lists with an entry window share ("Kayıt Ekle", "Düzenle",
// "Kopyala", "Sil", "Kayıt Ara", "Excel'e Aktar"). Database errors are shown in the
// standard error box; the start-functions return false when there is nothing to open.
namespace listactions {

// True when the list has a current row; otherwise "Kayıt Bulunamadı !" (caption "Bilgi").
bool haveRow(QWidget* screen, const db::Dataset& rows);
// A new row, its key drawn as the dataset says.
bool startNew(QWidget* screen, db::Dataset& rows);
bool startEdit(QWidget* screen, db::Dataset& rows);
// A new row with every value of the current one but the key (the first column).
bool startCopy(QWidget* screen, db::Dataset& rows);
// Asks "Silme İşlemini Onaylıyor musunuz?", deletes the current row and commits at once.
void removeCurrent(QWidget* screen, db::Dataset& rows, db::Transaction& commitIn);
// Clears the filter and puts the cursor into the filter row under the field's column.
void search(DataGrid* grid, const QString& field);
// The spreadsheet export of the grid, keeping the working folder.
void exportToSpreadsheet(QWidget* screen, DataGrid* grid);

} // namespace listactions
} // namespace grid
