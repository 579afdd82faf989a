#include "screens/MasterListScreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "screens/ListActions.h"
#include "screens/ListLook.h"
#include "ui/MessageBox.h"

namespace screens {

MasterListScreen::MasterListScreen(data::AppContext& ctx, const MasterListSetup& setup,
                                   QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_setup(setup)
{
    setWindowTitle(m_setup.caption);
    // Left only through "Kaydet" or "İptal": a title bar without buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(listlook::windowFont());

    m_grid = new grid::DataGrid(this);
    m_grid->setBanded(false);
    m_grid->setGroupPanelVisible(false);
    m_grid->setFooterVisible(false);
    m_grid->setFilterRowVisible(true);
    m_grid->setHeaderHeight(listlook::HeaderHeight);
    m_grid->setFillWidth(true);
    m_grid->setReadOnly(false);
    m_grid->setColumns(m_setup.columns);
    if (!m_setup.filterHint.isEmpty())
        m_grid->setFilterHint(m_setup.filterHint);

    m_ekle = new QPushButton(QStringLiteral("Kayıt Ekle"), this);
    m_sil = new QPushButton(QStringLiteral("Sil"), this);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    for (QPushButton* b : {m_ekle, m_sil, m_kaydet, m_iptal}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
    }
    auto* buttons = m_buttons = new QHBoxLayout;
    buttons->addWidget(m_ekle);
    buttons->addWidget(m_sil);
    buttons->addStretch(1);
    buttons->addWidget(m_kaydet);
    buttons->addWidget(m_iptal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 6);
    outer->setSpacing(6);
    outer->addWidget(m_grid, 1);
    outer->addLayout(buttons);
    setFixedSize(m_setup.size);

    setTabOrder(m_grid, m_ekle);
    setTabOrder(m_ekle, m_sil);
    setTabOrder(m_sil, m_kaydet);
    setTabOrder(m_kaydet, m_iptal);

    try {
        // What is committed now, not the rows an earlier visit read: changing a stale
        // row would put back what another user saved meanwhile.
        if (m_setup.dataset->isOpen())
            m_setup.dataset->reopen();
        else
            m_setup.dataset->open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_grid->setDataset(m_setup.dataset);
    // What the logged-in user may do: a new row needs "Ekle" (and is typed into in
    // place), a change of a stored row "Değiştir", a deletion "Sil".
    const data::UserRights& rights = m_ctx.firma.rights();
    m_ekle->setEnabled(rights.may(data::UserRights::Ekle));
    m_sil->setEnabled(rights.may(data::UserRights::Sil));
    if (!rights.may(data::UserRights::Degistir)) {
        db::Dataset* ds = m_setup.dataset;
        m_grid->model()->setRowEditable([ds](int row) {
            return ds->state() == db::Dataset::State::Insert && ds->currentRow() == row;
        });
    }
    if (!m_setup.sortField.isEmpty())
        m_grid->sortBy(m_grid->columnIndex(m_setup.sortField), m_setup.sortOrder);

    // A post writes into Tr_Edit1; only "Kaydet", a committed deletion or "İptal" ends it.
    connect(m_setup.dataset, &db::Dataset::rowChanged, this, [this] { m_posted = true; });
    connect(m_grid, &grid::DataGrid::errorOccurred, this,
            [this](const QString& message) { ui::MessageBox::error(this, message); });
    connect(m_ekle, &QPushButton::clicked, this, &MasterListScreen::kayitEkle);
    connect(m_sil, &QPushButton::clicked, this, &MasterListScreen::sil);
    connect(m_kaydet, &QPushButton::clicked, this, &MasterListScreen::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &MasterListScreen::iptal);
    m_grid->setFocus();
}

void MasterListScreen::finishCellEdit()
{
    // A cell still being typed in (Enter in the last cell of the last row has nowhere to
    // go) hands its text to the row before a button acts on the row.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !m_grid->isAncestorOf(editor))
        return;
    // Cell editors live on their view's viewport.
    QWidget* viewport = editor->parentWidget();
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (!view || view->viewport() != viewport || !view->itemDelegate())
        return;
    emit view->itemDelegate()->commitData(editor);
    emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

MasterListScreen::~MasterListScreen()
{
    // The grid must let go of a shared dataset that outlives the window.
    m_grid->setDataset(nullptr);
}

void MasterListScreen::kayitEkle()
{
    if (!m_ctx.firma.rights().may(data::UserRights::Ekle))
        return;
    db::Dataset* ds = m_setup.dataset;
    finishCellEdit();
    m_grid->clearFilter();
    m_grid->setFocus();
    try {
        ds->append();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    m_grid->focusFirstCell();
}

bool MasterListScreen::sil()
{
    if (!m_ctx.firma.rights().may(data::UserRights::Sil))
        return false;
    db::Dataset* ds = m_setup.dataset;
    finishCellEdit();
    if (!listactions::removeFocused(this, m_grid, *ds,
                                    m_setup.deleteCommits ? &m_ctx.dm.Tr_Edit1 : nullptr))
        return false;
    // Committed with everything posted before it, or waiting for "Kaydet" with it.
    m_posted = !m_setup.deleteCommits;
    return true;
}

bool MasterListScreen::hasUnsavedWork() const
{
    return m_posted || m_setup.dataset->isModified();
}

bool MasterListScreen::kaydet()
{
    db::Dataset* ds = m_setup.dataset;
    finishCellEdit();
    try {
        if (ds->state() == db::Dataset::State::Insert && !ds->isModified()) {
            // A new row nobody typed into is no row to save.
            ds->cancel();
        } else if (ds->isOpen() && ds->currentRow() >= 0) {
            if (!ds->isEditing())
                ds->edit();
            ds->post();
        }
        m_ctx.dm.Tr_Edit1.commitRetaining();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    m_closing = true;
    accept();
    return true;
}

bool MasterListScreen::iptal()
{
    db::Dataset* ds = m_setup.dataset;
    finishCellEdit();
    if (hasUnsavedWork() && !listactions::confirmDiscard(this))
        return false;
    try {
        if (ds->isEditing())
            ds->cancel();
        m_ctx.dm.Tr_Edit1.rollbackRetaining();
        if (ds->isOpen())
            ds->reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    m_closing = true;
    QDialog::reject();
    return true;
}

void MasterListScreen::reject()
{
    if (m_closing)
        QDialog::reject();
    else
        iptal();
}

void MasterListScreen::done(int result)
{
    m_grid->clearFilter();
    if (m_setup.closeOnExit)
        m_setup.dataset->close();
    QDialog::done(result);
}

} // namespace screens
