/*
 * Gives the shared list actions one pattern: each checks first that the list has a current row
 * where the action needs one, then runs its dataset work inside guarded. guarded turns a
 * db::DbError into the standard error box and a false result, so no database error leaves the
 * screen. search and exportToSpreadsheet act on the grid rather than the dataset.
 */
#include "grid/ListActions.h"

#include <QDir>
#include <QVariant>
#include <QVector>

#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DataGridTarget.h"
#include "grid/DisVeri.h"
#include "ui/MessageBox.h"

namespace grid::listactions {

namespace {

// Only db::DbError is caught here; any other exception passes through to the caller unchanged.
template <typename F> bool guarded(QWidget* screen, F&& work)
{
    try {
        work();
        return true;
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(screen, e);
        return false;
    }
}

} // namespace

bool haveRow(QWidget* screen, const db::Dataset& rows)
{
    if (rows.isOpen() && !rows.isEmpty() && rows.currentRow() >= 0)
        return true;
    ui::MessageBox::information(screen, QStringLiteral("Kayıt Bulunamadı !"));
    return false;
}

bool startNew(QWidget* screen, db::Dataset& rows)
{
    return guarded(screen, [&] { rows.append(); });
}

bool startEdit(QWidget* screen, db::Dataset& rows)
{
    return haveRow(screen, rows) && guarded(screen, [&] { rows.edit(); });
}

bool startCopy(QWidget* screen, db::Dataset& rows)
{
    if (!haveRow(screen, rows))
        return false;
    // The current row's values are read before append, because append moves the dataset onto the
    // new row; column 0 is left for the new row to fill.
    return guarded(screen, [&] {
        QVector<QVariant> values;
        for (int c = 0; c < rows.fieldCount(); ++c)
            values.append(rows.value(c));
        rows.append();
        // The key leads the table and comes from the generator or the database.
        for (int c = 1; c < values.size(); ++c)
            rows.setValue(c, values[c]);
    });
}

void removeCurrent(QWidget* screen, db::Dataset& rows, db::Transaction& commitIn)
{
    if (!haveRow(screen, rows))
        return;
    if (!ui::MessageBox::confirm(screen, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"),
                                 QStringLiteral("Onay"), ui::MessageBox::Icon::Warning))
        return;
    // The commit runs in the same guarded call after the removal, so when remove throws nothing is
    // committed.
    guarded(screen, [&] {
        rows.remove();
        commitIn.commitRetaining();
    });
}

void search(DataGrid* grid, const QString& field)
{
    grid->clearFilter();
    grid->setFocus();
    grid->editFilter(grid->columnIndex(field));
}

void exportToSpreadsheet(QWidget* screen, DataGrid* grid)
{
    // The working folder is read before the export and set back after it, whatever the export did
    // to it.
    const QString workingFolder = QDir::currentPath();
    DataGridTarget target(grid);
    DisVeri(screen, target, QStringLiteral("xls"), true);
    QDir::setCurrent(workingFolder);
}

} // namespace grid::listactions
