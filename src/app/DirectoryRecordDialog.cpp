/*
 * Provides the shared window over one directory table. The constructor builds two tab pages from a
 * DirectoryRecordSetup: a list page with its buttons over a DatasetTableView, and an edit page
 * with "Kaydet" and "Vazgeç" over a PropertyGrid bound to the same dataset, with "Kapat" under
 * both. setEditing is the one switch that decides which controls are enabled, and startEditPage
 * and backToList move between the pages through it. ekle and degistir lead into the edit page,
 * vazgec cancels and rolls back, and subclasses supply kaydet, checking with takeEditsWithKey.
 * done and the destructor both cancel any open edit and close the dataset.
 */
#include "app/DirectoryRecordDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "data/AppContext.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "grid/DatasetTableView.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"

namespace {

// Index of the key row in setup.rows and in the property grid; the key field is read from it, and
// focus returns to it after an add and after a failed check.
const int kRowKey = 0;

} // namespace

namespace app {

DirectoryRecordDialog::DirectoryRecordDialog(data::AppContext& ctx, db::Dataset& dataset,
                                             const DirectoryRecordSetup& setup, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tbl(dataset), m_keyField(setup.rows.value(kRowKey).field),
      m_keyMissing(setup.keyMissing), m_keyTakenSql(setup.keyTakenSql), m_keyTaken(setup.keyTaken),
      m_nothingToChange(setup.nothingToChange)
{
    setWindowTitle(setup.title);
    setWindowIcon(app::icon(setup.icon));
    // Fixed border, no title-bar buttons: the window is left by "Kapat" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    m_pages = new QTabWidget(this);

    auto* listPage = new QWidget;
    auto* listBox = new QVBoxLayout(listPage);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->setSpacing(0);
    auto* listBar = new ui::ButtonBar(listPage);
    QPushButton* ekle = listBar->addButton(setup.addButton);
    QPushButton* degistir = listBar->addButton(setup.changeButton);
    // setEditing enables these buttons together; the optional delete button joins them, so it
    // follows the same rights and edit state.
    m_listButtons = {ekle, degistir};
    if (!setup.deleteButton.isEmpty()) {
        m_sil = listBar->addButton(setup.deleteButton);
        m_listButtons.append(m_sil);
    }
    listBox->addWidget(listBar);
    m_list = new grid::DatasetTableView(&m_tbl, listPage);
    // The picture column comes first, then the setup's own columns in their order.
    m_list->setColumns(
        QVector<grid::GridColumn>{grid::GridColumn::iconOnly(app::icon(setup.icon))} +
        setup.columns);
    m_list->setHeaderHeight(23);
    m_list->setAlternateRowColor(setup.alternateRowColor);
    listBox->addWidget(m_list);
    m_pages->addTab(listPage, setup.listTab);

    auto* editPage = new QWidget;
    auto* editBox = new QVBoxLayout(editPage);
    m_editBox = editBox;
    editBox->setContentsMargins(0, 0, 0, 0);
    editBox->setSpacing(0);
    auto* editBar = new ui::ButtonBar(editPage);
    m_kaydet = editBar->addButton(QStringLiteral("Kaydet"));
    m_vazgec = editBar->addButton(QStringLiteral("Vazgeç"));
    if (!setup.editNote.isEmpty())
        editBar->addNote(setup.editNote);
    editBox->addWidget(editBar);
    m_props = new ui::PropertyGrid(editPage);
    m_props->setHeaderWidth(setup.headerWidth);
    m_props->setRows(setup.rows);
    // The list and the grid share m_tbl, so the grid shows and edits whichever row the list has
    // made current.
    m_props->setDataset(&m_tbl);
    editBox->addWidget(m_props);
    m_pages->addTab(editPage, setup.editTab);

    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    // Without autoDefault, a focused "Kapat" does not become the dialog's default button, so Enter
    // in the grids does not close the window.
    m_kapat->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_kapat);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->addWidget(m_pages);
    box->addLayout(bottom);
    setFixedSize(setup.size);

    connect(ekle, &QPushButton::clicked, this, &DirectoryRecordDialog::ekle);
    connect(degistir, &QPushButton::clicked, this, &DirectoryRecordDialog::degistir);
    connect(m_kaydet, &QPushButton::clicked, this, &DirectoryRecordDialog::kaydet);
    connect(m_vazgec, &QPushButton::clicked, this, &DirectoryRecordDialog::vazgec);
    // "Kapat" goes through the overridden reject, which ignores it during an edit.
    connect(m_kapat, &QPushButton::clicked, this, &DirectoryRecordDialog::reject);

    // The window starts in the list state: the edit page disabled and the list buttons set by the
    // user's rights.
    setEditing(false);
}

DirectoryRecordDialog::~DirectoryRecordDialog()
{
    // Whatever happens to the window, the dataset does not stay open behind it.
    if (m_tbl.isEditing())
        m_tbl.cancel();
    m_tbl.close();
}

void DirectoryRecordDialog::openList()
{
    try {
        if (m_tbl.isOpen())
            m_tbl.reopen();
        else
            m_tbl.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void DirectoryRecordDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_pages->setCurrentIndex(0);
    m_list->setFocus();
}

void DirectoryRecordDialog::setEditing(bool editing)
{
    m_editing = editing;
    // Rights are read on each call, and only the Yonetici right enables the list buttons; without
    // it the list stays browsable but nothing can be added or changed.
    const bool mayChange = m_ctx.firma.rights().may(data::UserRights::Yonetici);
    for (QPushButton* b : qAsConst(m_listButtons))
        b->setEnabled(!editing && mayChange);
    // The list would move the dataset to another row under the open edit.
    m_list->setEnabled(!editing);
    m_props->setEnabled(editing);
    for (QWidget* w : qAsConst(m_editWidgets))
        w->setEnabled(editing);
    m_kaydet->setEnabled(editing);
    m_vazgec->setEnabled(editing);
    m_kapat->setEnabled(!editing);
    // Leaving an edit always returns to the list tab; startEditPage sets tab 1 itself before
    // calling here.
    if (!editing)
        m_pages->setCurrentIndex(0);
}

void DirectoryRecordDialog::startEditPage()
{
    m_pages->setCurrentIndex(1);
    setEditing(true);
    // The subclass hook runs with the page already enabled, so it may adjust widgets that
    // setEditing just enabled.
    editPageOpened();
    m_props->focusRow(kRowKey);
}

void DirectoryRecordDialog::backToList()
{
    setEditing(false);
    m_list->setFocus();
}

void DirectoryRecordDialog::addToEditPage(QWidget* w)
{
    m_editBox->addWidget(w);
    m_editWidgets.append(w);
    // A widget added while an edit is open starts enabled, otherwise disabled, matching the rest
    // of the page.
    w->setEnabled(m_editing);
}

void DirectoryRecordDialog::ekle()
{
    // The mode is set before startEditPage so editPageOpened can already see isAdding() true.
    m_mode = Mode::Add;
    startEditPage();
    try {
        // The new row is appended, filled by the subclass and posted before the user types
        // anything; on a database error the message shows but the edit page stays open.
        m_tbl.append();
        fillNewRecord();
        m_tbl.post();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    // Focus is set again because the append and post changed the current row after startEditPage
    // focused it.
    m_props->focusRow(kRowKey);
}

void DirectoryRecordDialog::degistir()
{
    // On an empty list there is no row to edit, so only the setup's message is shown.
    if (m_tbl.isEmpty()) {
        ui::MessageBox::information(this, m_nothingToChange);
        return;
    }
    m_mode = Mode::Change;
    startEditPage();
}

bool DirectoryRecordDialog::takeEditsWithKey()
{
    // False means a typed text did not fit its field; the grid keeps the text and has already said
    // so.
    if (!m_props->commitEditors())
        return false;
    const QString key = m_tbl.value(m_keyField).toString();
    // A key of spaces only counts as missing.
    if (key.trimmed().isEmpty()) {
        ui::MessageBox::plain(this, m_keyMissing);
        m_props->focusRow(kRowKey);
        return false;
    }
    // :KEY is the typed key and :ID the edited row's ID, so a count above 0 means some other row
    // holds it; with one other row holding "ADMIN", the count is 1 and the warning shows with %1
    // as ADMIN. A DbError from the query reaches the caller.
    if (!m_keyTakenSql.isEmpty() &&
        db::Query::scalar(m_ctx.firma.IBTransaction, m_keyTakenSql,
                          {{QStringLiteral("KEY"), key},
                           {QStringLiteral("ID"), m_tbl.value(QStringLiteral("ID"))}})
                .toInt() > 0) {
        ui::MessageBox::warning(this, m_keyTaken.arg(key));
        m_props->focusRow(kRowKey);
        return false;
    }
    return true;
}

void DirectoryRecordDialog::vazgec()
{
    try {
        // The order matters: the dataset's edit is cancelled first, then the transaction's
        // uncommitted work is rolled back while the transaction stays open, then the list is read
        // again to show what the database now holds.
        m_tbl.cancel();
        m_ctx.firma.IBTransaction.rollbackRetaining();
        m_tbl.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        // After an error the edit page stays open, so the user can try "Vazgeç" again.
        return;
    }
    backToList();
}

void DirectoryRecordDialog::reject()
{
    // During an edit, Esc and the window's close are ignored.
    if (m_editing)
        return;
    QDialog::reject();
}

void DirectoryRecordDialog::done(int result)
{
    // Both accept and reject end here; cancelling first means the dataset is never closed with an
    // edit still open.
    if (m_tbl.isEditing())
        m_tbl.cancel();
    m_tbl.close();
    QDialog::done(result);
}

} // namespace app
