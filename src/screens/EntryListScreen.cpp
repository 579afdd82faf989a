#include "screens/EntryListScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DirectoryModule.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "screens/EntryWindow.h"
#include "screens/ListActions.h"
#include "screens/ListLook.h"
#include "screens/TitleStrip.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"

namespace screens {

EntryListScreen::EntryListScreen(const EntryListSetup& setup, QWidget* parent)
    : QDialog(parent), m_searchField(setup.searchField)
{
    setWindowTitle(setup.caption);
    // The face and size of the program's other windows (the main window sets its own).
    setFont(listlook::windowFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    TitleStrip* title = nullptr;
    if (!setup.heading.isEmpty()) {
        title = new TitleStrip(setup.heading, setup.headingIcon, this);
        box->addWidget(title);
    }

    auto* bar = new ui::ButtonBar(this);
    m_ekle = bar->addButton(QStringLiteral("Kayıt Ekle"));
    m_duzenle = bar->addButton(QStringLiteral("Düzenle"));
    m_sil = bar->addButton(QStringLiteral("Sil"));
    m_kopyala = bar->addButton(QStringLiteral("Kopyala"));
    m_ara = bar->addButton(QStringLiteral("Kayıt Ara"));
    auto* barBox = qobject_cast<QHBoxLayout*>(bar->layout());
    if (title) {
        // The export alone at the bar's end; "KAPAT" in the title strip.
        m_kapat = title->closeButton();
        m_excel = new QPushButton(QStringLiteral("Excel'e Aktar"), bar);
        barBox->addStretch();
        barBox->addWidget(m_excel);
    } else {
        m_excel = bar->addButton(QStringLiteral("Excel'e Aktar"));
        m_kapat = new QPushButton(QStringLiteral("KAPAT"), bar);
        barBox->addWidget(m_kapat);
    }
    listlook::makeBold(m_ekle);
    listlook::makeBold(m_ara);
    listlook::makeBold(m_kapat);
    for (QPushButton* b : {m_ekle, m_duzenle, m_sil, m_kopyala, m_ara, m_excel, m_kapat})
        b->setAutoDefault(false);
    box->addWidget(bar);

    m_grid = new grid::DataGrid(this);
    listlook::applyToListGrid(m_grid);
    m_grid->setBanded(false);
    // The designed widths as they stand; stretching would widen narrow columns too.
    m_grid->setFillWidth(false);
    m_grid->setFooterVisible(false);
    m_grid->setGroupPanelVisible(false);
    m_grid->setColumns(setup.columns);
    box->addWidget(m_grid);
    setFixedSize(setup.size);

    connect(m_ekle, &QPushButton::clicked, this, &EntryListScreen::kayitEkle);
    connect(m_duzenle, &QPushButton::clicked, this, &EntryListScreen::duzenle);
    connect(m_sil, &QPushButton::clicked, this, &EntryListScreen::sil);
    connect(m_kopyala, &QPushButton::clicked, this, &EntryListScreen::kopyala);
    connect(m_ara, &QPushButton::clicked, this,
            [this] { listactions::search(m_grid, m_searchField); });
    connect(m_excel, &QPushButton::clicked, this,
            [this] { listactions::exportToSpreadsheet(this, m_grid); });
    connect(m_kapat, &QPushButton::clicked, this, &EntryListScreen::reject);
    connect(m_grid, &grid::DataGrid::doubleClicked, this, &EntryListScreen::duzenle);
}

void EntryListScreen::setRows(db::Dataset* rows, db::Transaction* transaction)
{
    m_rows = rows;
    m_transaction = transaction;
    m_grid->setDataset(rows);
    // A post writes into the transaction; only a commit or a rollback ends that.
    connect(rows, &db::Dataset::rowChanged, this, [this] {
        if (!m_reading)
            m_posted = true;
    });
}

bool EntryListScreen::hasUnsavedWork() const
{
    return m_posted || m_rows->isModified();
}

void EntryListScreen::readRows()
{
    if (!m_rows->isOpen())
        m_rows->open();
}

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
    m_grid->clearFilter();
    QDialog::done(result);
}

void EntryListScreen::reject()
{
    const bool unsaved = hasUnsavedWork();
    if (unsaved && !listactions::confirmDiscard(this))
        return;
    try {
        m_rows->cancel();
        if (m_posted) {
            m_transaction->rollbackRetaining();
            m_posted = false;
            m_rows->reopen();
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    QDialog::reject();
}

void EntryListScreen::runEntry()
{
    std::unique_ptr<EntryWindow> entry = makeEntry();
    const int result = entry->exec();
    // "Kaydet" committed and "İptal" rolled back every post; Esc leaves them pending.
    if (result == QDialog::Accepted || entry->rolledBack())
        m_posted = false;
    entry.reset();
    m_grid->setFocus();
}

void EntryListScreen::setAllowed(bool add, bool change, bool remove)
{
    m_allowed = {add, change, remove};
    m_allowed.applyTo(m_ekle, m_kopyala, m_duzenle, m_sil);
}

void EntryListScreen::setAllowed(const data::UserRights& rights)
{
    const listactions::Allowed allowed = listactions::Allowed::by(rights);
    setAllowed(allowed.add, allowed.change, allowed.remove);
}

void EntryListScreen::kayitEkle()
{
    if (!m_allowed.add)
        return;
    m_grid->clearFilter();
    // A row typed into and left with Esc makes way for the new one only if the user
    // lets it go.
    if (m_rows->isModified() && !listactions::confirmDiscard(this))
        return;
    m_rows->cancel();
    if (prepareNew() && listactions::startNew(this, *m_rows))
        runEntry();
}

void EntryListScreen::duzenle()
{
    // A double click on a row of a list the user may only look at opens nothing.
    if (!m_allowed.change)
        return;
    if (!listactions::haveRow(this, m_grid, *m_rows))
        return;
    // The row is read again before it is edited: a read, not a post.
    m_reading = true;
    const bool started = listactions::startEdit(this, m_grid, *m_rows);
    m_reading = false;
    if (started)
        runEntry();
}

void EntryListScreen::kopyala()
{
    if (m_allowed.add && listactions::startCopy(this, m_grid, *m_rows))
        runEntry();
}

void EntryListScreen::sil()
{
    // The commit takes everything posted before it along.
    if (m_allowed.remove && listactions::removeFocused(this, m_grid, *m_rows, m_transaction))
        m_posted = false;
}

} // namespace screens
