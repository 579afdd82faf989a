/*
 * Builds a fixed-size, read-only list dialog with an optional white heading strip, a button bar
 * and a DataGrid with a filter row, and wires each button to a handler. The add, edit and copy
 * handlers ask the listactions helpers to start the change on the dataset and then call the
 * subclass's openEntry. Deletion is handed to listactions with the transaction it commits. setRows
 * must be called before the window is shown, because showEvent opens the dataset through readRows
 * and every handler dereferences m_rows. However the window closes, done clears the grid's filter
 * first.
 */
#include "grid/EntryListScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/Dataset.h"
#include "db/DbError.h"
#include "grid/DataGrid.h"
#include "grid/ListActions.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"

namespace grid {

namespace {

// Starts from the widget's current font, so only the weight changes and the face and size it
// already has are kept.
void makeBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

EntryListScreen::EntryListScreen(const EntryListSetup& setup, QWidget* parent)
    : QDialog(parent), m_searchField(setup.searchField)
{
    setWindowTitle(setup.caption);
    // The face and size of the program's other windows (the main window sets its own).
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // A dialog frame whose title bar has only the caption and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* box = new QVBoxLayout(this);
    // No margins or spacing, so the strip, the bar and the grid sit flush against each other and
    // against the window's edges.
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    // Stays null when there is no heading; the branch below uses it to decide where "KAPAT" and
    // the export button go.
    QWidget* title = nullptr;
    if (!setup.heading.isEmpty()) {
        title = new QFrame(this);
        title->setObjectName(QStringLiteral("listTitle"));
        // An ID selector styles only the strip frame itself, so the labels placed inside it do not
        // get the border.
        title->setStyleSheet(QStringLiteral("#listTitle { background: white; border-bottom: "
                                            "1px solid #b0b0b0; }"));
        box->addWidget(title);
    }

    auto* bar = new ui::ButtonBar(this);
    m_ekle = bar->addButton(QStringLiteral("Kayıt Ekle"));
    m_duzenle = bar->addButton(QStringLiteral("Düzenle"));
    m_sil = bar->addButton(QStringLiteral("Sil"));
    m_kopyala = bar->addButton(QStringLiteral("Kopyala"));
    m_ara = bar->addButton(QStringLiteral("Kayıt Ara"));
    // Buttons that are not made by addButton are appended to the bar's own horizontal layout.
    auto* barBox = qobject_cast<QHBoxLayout*>(bar->layout());
    if (title) {
        // Heading, picture and "KAPAT" in the strip; the export alone at the bar's end.
        auto* picture = new QLabel(title);
        picture->setPixmap(setup.headingIcon.pixmap(32, 32));
        auto* heading = new QLabel(setup.heading, title);
        QFont headingFont = heading->font();
        headingFont.setBold(true);
        // The heading is four points larger than a label's default font.
        headingFont.setPointSize(headingFont.pointSize() + 4);
        heading->setFont(headingFont);
        m_kapat = new QPushButton(QStringLiteral("KAPAT"), title);
        auto* titleBox = new QHBoxLayout(title);
        titleBox->setContentsMargins(8, 4, 8, 4);
        titleBox->addWidget(picture);
        titleBox->addWidget(heading);
        titleBox->addStretch();
        titleBox->addWidget(m_kapat);
        // With a heading, the export button is made directly rather than through addButton, and a
        // stretch pushes it to the far end of the bar.
        m_excel = new QPushButton(QStringLiteral("Excel'e Aktar"), bar);
        barBox->addStretch();
        barBox->addWidget(m_excel);
    } else {
        // Without a heading, the export is an ordinary bar button and "KAPAT" is appended after
        // it.
        m_excel = bar->addButton(QStringLiteral("Excel'e Aktar"));
        m_kapat = new QPushButton(QStringLiteral("KAPAT"), bar);
        barBox->addWidget(m_kapat);
    }
    makeBold(m_ekle);
    makeBold(m_ara);
    makeBold(m_kapat);
    // None of the buttons becomes the dialog's default, so Enter does not press one of them and is
    // left to the grid's own key handling.
    for (QPushButton* b : {m_ekle, m_duzenle, m_sil, m_kopyala, m_ara, m_excel, m_kapat})
        b->setAutoDefault(false);
    box->addWidget(bar);

    m_grid = new DataGrid(this);
    m_grid->setBanded(false);
    m_grid->setReadOnly(true);
    // The designed widths as they stand; stretching would widen narrow columns too.
    m_grid->setFillWidth(false);
    m_grid->setFooterVisible(false);
    m_grid->setGroupPanelVisible(false);
    m_grid->setHeaderHeight(23);
    m_grid->setFilterRowVisible(true);
    m_grid->setFilterHint(QStringLiteral("Arama ve filtreleme için tıklayınız ..."));
    m_grid->setColumns(setup.columns);
    box->addWidget(m_grid);
    // Fixed after everything is laid out; the user cannot resize the window.
    setFixedSize(setup.size);

    connect(m_ekle, &QPushButton::clicked, this, &EntryListScreen::kayitEkle);
    connect(m_duzenle, &QPushButton::clicked, this, &EntryListScreen::duzenle);
    connect(m_sil, &QPushButton::clicked, this, &EntryListScreen::sil);
    connect(m_kopyala, &QPushButton::clicked, this, &EntryListScreen::kopyala);
    // The search is aimed at the column named by the setup's searchField.
    connect(m_ara, &QPushButton::clicked, this,
            [this] { listactions::search(m_grid, m_searchField); });
    connect(m_excel, &QPushButton::clicked, this,
            [this] { listactions::exportToSpreadsheet(this, m_grid); });
    // Rejecting goes through done below, which also clears the filter.
    connect(m_kapat, &QPushButton::clicked, this, &EntryListScreen::reject);
    // A double click takes the same path as "Düzenle".
    connect(m_grid, &DataGrid::doubleClicked, this, &EntryListScreen::duzenle);
}

// Only keeps the pointers and does not take ownership of them. The grid shows the dataset at once.
void EntryListScreen::setRows(db::Dataset* rows, db::Transaction* deletionCommits)
{
    m_rows = rows;
    m_deletionCommits = deletionCommits;
    m_grid->setDataset(rows);
}

// Opens the dataset only when it is closed, so showing the window again keeps the rows already
// read. Subclasses may override this.
void EntryListScreen::readRows()
{
    if (!m_rows->isOpen())
        m_rows->open();
}

// The base handler runs first. A DbError from reading the rows is shown as a database message
// instead of leaving the event handler, and the grid gets the focus either way.
void EntryListScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        readRows();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_grid->setFocus();
}

void EntryListScreen::done(int result)
{
    // Runs for accept, reject and the close button alike, before the base class ends the dialog.
    m_grid->clearFilter();
    QDialog::done(result);
}

// When openEntry returns, the focus goes back to the list.
void EntryListScreen::runEntry()
{
    openEntry();
    m_grid->setFocus();
}

void EntryListScreen::kayitEkle()
{
    m_grid->clearFilter();
    // Short-circuits: startNew is not called when prepareNew returns false, and the entry window
    // opens only when startNew succeeds.
    if (prepareNew() && listactions::startNew(this, *m_rows))
        runEntry();
}

void EntryListScreen::duzenle()
{
    // The entry window opens only when listactions accepted the edit.
    if (listactions::startEdit(this, *m_rows))
        runEntry();
}

void EntryListScreen::kopyala()
{
    // The entry window opens only when listactions accepted the copy.
    if (listactions::startCopy(this, *m_rows))
        runEntry();
}

void EntryListScreen::sil()
{
    // No entry window opens; the removal is committed through the transaction given to setRows.
    listactions::removeCurrent(this, *m_rows, *m_deletionCommits);
}

} // namespace grid
