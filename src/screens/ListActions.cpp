/*
 * Carries out the shared list actions on a grid and its dataset. Each action that needs a row
 * first calls haveRow, which makes the grid's focused row the dataset's current one. The database
 * work then runs inside guarded, which turns a db::DbError into the standard error box and a false
 * result. Allowed maps the user's rights onto the four buttons. It keeps each button's own tip in
 * a property, so applying rights again never stacks the missing-right line twice.
 */
#include "screens/ListActions.h"

#include <QDir>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include "data/DirectoryModule.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DataGridTarget.h"
#include "grid/DisVeri.h"
#include "ui/MessageBox.h"

namespace screens::listactions {

namespace {

// Runs the work and reports true; a db::DbError thrown by it is shown in the database error box
// over the screen and gives false. Any other exception passes through.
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

// The braces fill add, change and remove in the order they are declared, so the three rights must
// stay in this order.
Allowed Allowed::by(const data::UserRights& rights)
{
    return {rights.may(data::UserRights::Ekle), rights.may(data::UserRights::Degistir),
            rights.may(data::UserRights::Sil)};
}

namespace {

// The button enabled or not; a disabled one's tip names the right the user lacks.
void allow(QWidget* button, bool allowed, const QString& right)
{
    // The tip the button had before any right was applied.
    const char* const ownTip = "vekOwnToolTip";
    // The own tip is stored only on the first call. A later call with a different right therefore
    // starts from the button's own tip, not from one already carrying a missing-right line.
    if (!button->property(ownTip).isValid())
        button->setProperty(ownTip, button->toolTip());
    const QString tip = button->property(ownTip).toString();
    button->setEnabled(allowed);
    if (allowed) {
        button->setToolTip(tip);
        return;
    }
    // An empty own tip leaves only this line; otherwise the own tip, a line break, then this line.
    const QString missing = QStringLiteral("\"%1\" yetkiniz yok.").arg(right);
    button->setToolTip(tip.isEmpty() ? missing : tip + QLatin1Char('\n') + missing);
}

} // namespace

void Allowed::applyTo(QWidget* ekle, QWidget* kopyala, QWidget* duzenle, QWidget* sil) const
{
    allow(ekle, add, QStringLiteral("Ekle"));
    // Copying creates a new row, so it needs the same right as adding.
    allow(kopyala, add, QStringLiteral("Ekle"));
    allow(duzenle, change, QStringLiteral("Değiştir"));
    allow(sil, remove, QStringLiteral("Sil"));
}

bool haveRow(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows)
{
    // The grid's row index is used directly as the dataset's row index; a negative one or one past
    // the dataset's rows means there is nothing shown to act on.
    const int focused = grid->currentRow();
    if (!rows.isOpen() || focused < 0 || focused >= rows.rowCount()) {
        ui::MessageBox::information(screen, QStringLiteral("Kayıt Bulunamadı !"));
        return false;
    }
    // Already current: no move and no database work.
    if (focused == rows.currentRow())
        return true;
    // Moving the current row can raise a database error, so it runs guarded.
    return guarded(screen, [&] { rows.setCurrentRow(focused); });
}

bool startNew(QWidget* screen, db::Dataset& rows)
{
    return guarded(screen, [&] { rows.append(); });
}

bool startEdit(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows)
{
    if (!haveRow(screen, grid, rows))
        return false;
    // A row already being edited is taken as it stands, without a re-read.
    if (!rows.isEditing()) {
        // Another user may have changed the row since the list was read, or deleted it.
        const QVariant key = rows.value(rows.keyField());
        // The key was taken before the refresh, so a refresh that ends on no row or on another row
        // is caught below.
        if (!guarded(screen, [&] { rows.refreshRow(); }))
            return false;
        // No current row, or a different key, after the refresh means the stored row is gone.
        if (rows.currentRow() < 0 || rows.value(rows.keyField()) != key) {
            ui::MessageBox::information(screen, QStringLiteral("Kayıt Bulunamadı !"));
            return false;
        }
    }
    return guarded(screen, [&] { rows.edit(); });
}

bool startCopy(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows)
{
    if (!haveRow(screen, grid, rows))
        return false;
    return guarded(screen, [&] {
        // The values are taken before append, since after it the current row is the new, empty
        // one.
        QVector<QVariant> values;
        for (int c = 0; c < rows.fieldCount(); ++c)
            values.append(rows.value(c));
        rows.append();
        // The key leads the table and comes from the generator or the database.
        for (int c = 1; c < values.size(); ++c)
            rows.setValue(c, values[c]);
        // A copy left as it came is dropped like any new row nobody touched.
        rows.clearModified();
    });
}

bool removeFocused(QWidget* screen, grid::DataGrid* grid, db::Dataset& rows,
                   db::Transaction* commitIn)
{
    if (!haveRow(screen, grid, rows))
        return false;
    if (!ui::MessageBox::confirm(screen, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"),
                                 QStringLiteral("Onay"), ui::MessageBox::Icon::Warning))
        return false;
    return guarded(screen, [&] {
        rows.remove();
        // Without a transaction nothing is committed here; the deletion waits for whoever commits
        // later.
        if (commitIn)
            commitIn->commitRetaining();
    });
}

bool confirmDiscard(QWidget* screen)
{
    // Any answer but Yes keeps the changes.
    return ui::MessageBox::show(
               screen, QStringLiteral("Onay"),
               QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"),
               ui::MessageBox::Icon::Question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

void search(grid::DataGrid* grid, const QString& field)
{
    // The filter is cleared first so the search starts over the whole list.
    grid->clearFilter();
    grid->setFocus();
    grid->editFilter(grid->columnIndex(field));
}

void exportToSpreadsheet(QWidget* screen, grid::DataGrid* grid)
{
    // The current folder is saved before the export and set back after it, so whatever folder the
    // export leaves current does not stay the program's working folder.
    const QString workingFolder = QDir::currentPath();
    grid::DataGridTarget target(grid);
    grid::DisVeri(screen, target, QStringLiteral("xls"), true);
    QDir::setCurrent(workingFolder);
}

} // namespace screens::listactions
