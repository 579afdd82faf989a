#pragma once

#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

namespace grid {

class GridLayoutTarget;

// The "Excel'e Aktar" export. Asks for a file name with the program's save dialog
// (filter "Microsoft Excel Belgesi(*.xlsx)"; the dialog adds the extension "xlsx" to a
// name typed without one before its overwrite question; a name typed with "xls" becomes
// "xlsx" and an existing file of that name is asked about here) and writes every row the grid
// shows, grouped rows expanded, with its visible columns in their order on screen: numbers as
// numbers in the column's format, dates as dates, the captions as the first row, and the
// footer's counts and sums as a last row of formulas (=SUM(E2:E101)) when the grid has them. The
// spreadsheet is an Office Open XML workbook, since lists reach 500,000 rows and the older format
// stops at 65,536. The kind is "xls", the only one the screens ask for. The working folder is put
// back afterwards unless told otherwise. Cancelling the dialog writes nothing. True when a file was
// written; a failure is shown to the user.
bool DisVeri(QWidget* parent, const GridLayoutTarget& grid,
             const QString& kind = QStringLiteral("xls"), bool restoreWorkingFolder = true);

// The export without the dialog, for screens that ask for the name themselves. A long
// export shows its progress over `parent`; cancelling there removes the file. False
// with a Turkish reason in *error.
bool exportXlsx(QWidget* parent, const GridLayoutTarget& grid, const QString& fileName,
                QString* error = nullptr);

// The spreadsheet number format for a picture format (",0.00 ;-,0.00 " gives
// "#,##0.00\" \";\"-\"#,##0.00\" \""); "General" for an empty picture.
QString excelNumberFormat(const QString& picture);

// The same for the whole numbers of a column: digits after the point that may all be
// left out ("0.####") are dropped, so that no point is left behind ("#,##0" for ",0.##").
QString excelWholeNumberFormat(const QString& picture);

// Test hook: called with each progress window as it is made (null function: none).
void setExportProgressHook(std::function<void(QProgressDialog*)> hook);

} // namespace grid
