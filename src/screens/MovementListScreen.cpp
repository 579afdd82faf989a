/*
 * Builds a movement list window from a title strip, the filter panel, a button strip and a grid
 * whose rows are read in steps. query turns the panel's values into bound parameters and a where
 * clause, sets the select and one-row refresh statements, and starts a read that a zero-interval
 * timer continues in streamStep. Adding, editing and copying read the entry row through the
 * setup's callbacks and open the entry screen through the ScreenOpener. readAgain then reads the
 * returned keys back into the list at the place their date gives them. setRows must come before
 * the first show, since that show runs query on m_rows.
 */
#include "screens/MovementListScreen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "data/DirectoryModule.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DataGridTarget.h"
#include "grid/LayoutStore.h"
#include "grid/TFrm_Kolon_Ayarla.h"
#include "screens/ListActions.h"
#include "screens/ListLook.h"
#include "screens/TitleStrip.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"

namespace screens {

namespace {

// The parameter holding the record count in the select's "first" clause.
const QString CountParam = QStringLiteral("P1");
// The view name under which the grid's layout is stored and restored.
const QString LayoutView = QStringLiteral("Liste");

} // namespace

MovementListScreen::MovementListScreen(const MovementListSetup& setup, QWidget* parent)
    : QDialog(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    setFont(listlook::windowFont());
    // The window covers the desktop's work area, with no maximize box.
    listlook::fillWorkArea(this, false);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    m_titleStrip = new TitleStrip(setup.heading, setup.headingIcon, this);
    box->addWidget(m_titleStrip);

    FilterPanelSetup panelSetup = setup.panel;
    // The panel's date line always limits the column the list is ordered by, whatever the panel
    // setup named.
    panelSetup.period.column = setup.dateColumn;
    m_panel = new FilterPanel(panelSetup, this);
    box->addWidget(m_panel);

    auto* bar = new ui::ButtonBar(this);
    m_buttonStrip = bar;
    // An invalid colour leaves the bar's own palette; a set one also makes the strip's text black.
    if (setup.buttonColor.isValid()) {
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, setup.buttonColor);
        p.setColor(QPalette::WindowText, Qt::black);
        bar->setPalette(p);
    }
    m_ekle = bar->addButton(QStringLiteral("Kayıt Ekle"));
    m_duzenle = bar->addButton(QStringLiteral("Düzenle"));
    m_sil = bar->addButton(QStringLiteral("Sil"));
    m_kopyala = bar->addButton(QStringLiteral("Kopyala"));
    m_ara = bar->addButton(QStringLiteral("Kayıt Ara"));
    m_excel = bar->addButton(QStringLiteral("Excel'e Aktar"));
    // columnChooser is an id; zero or less means no column button and no registration with the
    // chooser.
    if (setup.columnChooser > 0)
        m_kolon = bar->addButton(QStringLiteral("Kolon Gizle/Göster"));
    if (!setup.stripNote.isEmpty()) {
        m_stripNote = bar->addNote(setup.stripNote);
        if (setup.buttonColor.isValid()) {
            QPalette p = m_stripNote->palette();
            p.setColor(QPalette::WindowText, Qt::black);
            m_stripNote->setPalette(p);
        }
    }
    listlook::makeBold(m_ekle);
    box->addWidget(bar);

    m_grid = new grid::DataGrid(this);
    listlook::applyToListGrid(m_grid);
    m_grid->setBanded(true);
    // Enter walks the cells, row after row.
    m_grid->setEnterMovesToNextCell(true);
    m_grid->setFillWidth(false);
    m_grid->setFooterVisible(true);
    m_grid->setGroupPanelVisible(setup.groupPanel);
    m_grid->setColumns(setup.columns);
    box->addWidget(m_grid, 1);

    // With a zero interval the timer fires whenever the event loop is idle, so the rest of the
    // list is read a step at a time while the window keeps responding.
    m_stream = new QTimer(this);
    m_stream->setInterval(0);
    connect(m_stream, &QTimer::timeout, this, &MovementListScreen::streamStep);

    // The same target serves the layout store and the column chooser; it lives as long as the
    // window, and the destructor removes its registration.
    m_target = std::make_unique<grid::DataGridTarget>(m_grid);
    if (!setup.layoutFile.isEmpty()) {
        m_layout = std::make_unique<grid::LayoutStore>(setup.layoutFile);
        m_layout->addView(LayoutView, m_target.get());
    }
    if (setup.columnChooser > 0)
        grid::TFrm_Kolon_Ayarla::registerGrid(setup.columnChooser, m_target.get());

    // m_kolon is null without a column chooser. Turning auto-default off keeps Enter in the grid
    // or panel from pressing a button.
    for (QPushButton* b : {m_ekle, m_duzenle, m_sil, m_kopyala, m_ara, m_excel, m_kolon})
        if (b)
            b->setAutoDefault(false);
    // "Sorgula", or Enter in a date or a typed filter.
    connect(m_panel, &FilterPanel::queryRequested, this, &MovementListScreen::query);
    connect(m_ekle, &QPushButton::clicked, this, &MovementListScreen::kayitEkle);
    connect(m_duzenle, &QPushButton::clicked, this, &MovementListScreen::duzenle);
    connect(m_sil, &QPushButton::clicked, this, &MovementListScreen::sil);
    connect(m_kopyala, &QPushButton::clicked, this, &MovementListScreen::kopyala);
    connect(m_ara, &QPushButton::clicked, this,
            [this] { listactions::search(m_grid, m_setup.searchField); });
    connect(m_excel, &QPushButton::clicked, this, [this] {
        // The whole list, not the part read so far.
        try {
            // The timer stops first, so streamStep does not fetch while finishRead reads the rest.
            m_stream->stop();
            m_rows->finishRead();
        } catch (const db::DbError& e) {
            ui::MessageBox::databaseError(this, e);
            return;
        }
        listactions::exportToSpreadsheet(this, m_grid);
    });
    if (m_kolon)
        connect(m_kolon, &QPushButton::clicked, this, &MovementListScreen::kolonlar);
    // The title strip's close button takes the same path as Escape.
    connect(m_titleStrip, &TitleStrip::closeClicked, this, &MovementListScreen::reject);
    // A double click goes through duzenle, rights check included.
    connect(m_grid, &grid::DataGrid::doubleClicked, this, &MovementListScreen::duzenle);

    // Keys for what a clerk does all day, from anywhere in the window: a button that is
    // disabled (no right) ignores its key as it ignores a click.
    const struct
    {
        QPushButton* button;
        QKeySequence key;
    } keys[] = {
        {m_ekle, QKeySequence(Qt::Key_Insert)},
        {m_duzenle, QKeySequence(Qt::Key_F2)},
        {m_ara, QKeySequence(Qt::CTRL + Qt::Key_F)},
    };
    // Each key clicks its button, so a button disabled for lack of a right also ignores its key.
    // The tip set here, with the key in the platform's notation, is the own tip that a later
    // setAllowed keeps and extends.
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.key, this);
        connect(shortcut, &QShortcut::activated, k.button, &QPushButton::click);
        k.button->setToolTip(k.button->text() + QStringLiteral(" (") +
                             k.key.toString(QKeySequence::NativeText) + QStringLiteral(")"));
    }
}

MovementListScreen::~MovementListScreen()
{
    // The same id and target that the constructor registered.
    if (m_setup.columnChooser > 0)
        grid::TFrm_Kolon_Ayarla::unregisterGrid(m_setup.columnChooser, m_target.get());
}

void MovementListScreen::setRows(db::Dataset* rows, db::Transaction* transaction)
{
    // The transaction is where a deletion commits; a null one means sil commits nothing itself.
    m_rows = rows;
    m_transaction = transaction;
    m_grid->setDataset(rows);
}

ui::DateBox* MovementListScreen::startBox() const
{
    return m_panel->startBox();
}

ui::DateBox* MovementListScreen::endBox() const
{
    return m_panel->endBox();
}

QComboBox* MovementListScreen::countChoice() const
{
    return m_panel->countChoice();
}

QWidget* MovementListScreen::filterEditor(const QString& name) const
{
    return m_panel->editor(name);
}

QPushButton* MovementListScreen::sorgulaButton() const
{
    return m_panel->sorgulaButton();
}

QPushButton* MovementListScreen::kapatButton() const
{
    return m_titleStrip->closeButton();
}

QLabel* MovementListScreen::panelNote() const
{
    return m_panel->note();
}

void MovementListScreen::setPeriod(const QDate& start, const QDate& end)
{
    m_panel->setPeriod(start, end);
}

void MovementListScreen::setRecordCount(int count)
{
    m_panel->setRecordCount(count);
}

int MovementListScreen::recordCount() const
{
    return m_panel->recordCount();
}

void MovementListScreen::setFilterValue(const QString& name, const QVariant& value)
{
    m_panel->setValue(name, value);
}

QVariant MovementListScreen::filterValue(const QString& name) const
{
    return m_panel->value(name);
}

QString MovementListScreen::conditions()
{
    // The fixed conditions, then the panel's; its values are bound as parameters.
    m_rows->clearParams();
    // Parameters from an earlier query are cleared first, so none left from a filter emptied since
    // is still bound.
    const QVariantMap values = m_panel->values();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_rows->setParam(it.key(), it.value());
    // The result follows "where 1=1 ", so the setup's where must be empty or start with " and",
    // like the panel's lines.
    return m_setup.where + m_panel->conditions();
}

bool MovementListScreen::query()
{
    // A value still being typed in the panel counts.
    if (!m_panel->acceptTyping())
        return false;

    // An old grid filter is cleared so it does not hide the new rows.
    m_grid->clearFilter();
    // The stream stops before the dataset closes, so streamStep never fetches from a closed
    // dataset.
    m_stream->stop();
    try {
        m_rows->close();
        // The "1=1" lets every following condition start with " and".
        const QString where = QStringLiteral("where 1=1 ") + conditions();
        const int count = recordCount();
        QString select = QStringLiteral("select ");
        // -1 ("Tümü") leaves out the limit and reads every row. With 100 the statement starts
        // "select  first :P1 skip 0", with P1 bound to 100.
        if (count >= 0) {
            select += QStringLiteral(" first :%1 skip 0").arg(CountParam);
            // This is bound after conditions(), whose clearParams would otherwise drop it.
            m_rows->setParam(CountParam, count);
        }
        // Rows are ordered by the date column, descending when the newest come first; readAgain's
        // placement relies on this order.
        select += QLatin1Char('\n') + m_setup.selectList + QLatin1Char('\n') + where +
                  QStringLiteral("\norder by %1").arg(m_setup.dateColumn) +
                  (m_setup.newestFirst ? QStringLiteral(" desc") : QString());
        m_rows->setSelectSql(select);
        // A row read again must still pass the same filters.
        m_rows->setRefreshSql(
            QStringLiteral("select\n") + m_setup.selectList + QLatin1Char('\n') + where +
            QStringLiteral("\n and %1 = :OLD_%2").arg(m_setup.keyColumn, m_rows->keyField()));
        // Only the first screenful is read here; while more remains, isReading stays true and the
        // timer reads the rest.
        m_rows->startRead(kFirstScreen);
        if (m_rows->isReading())
            m_stream->start();
    } catch (const db::DbError& e) {
        // On failure the dataset is left closed, with no partial list.
        m_rows->close();
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    return true;
}

bool MovementListScreen::isLoading() const
{
    // False before setRows as well.
    return m_rows && m_rows->isReading();
}

void MovementListScreen::streamStep()
{
    try {
        // fetchMore returning false means nothing is left to read.
        if (!m_rows->fetchMore(kStreamStep))
            m_stream->stop();
    } catch (const db::DbError& e) {
        // The timer stops on an error, so the box is not raised again on each tick.
        m_stream->stop();
        ui::MessageBox::databaseError(this, e);
    }
}

QString MovementListScreen::selectStatement() const
{
    return m_rows ? m_rows->selectSql() : QString();
}

void MovementListScreen::readAgain(const QVector<QVariant>& keys)
{
    // Nothing is done without keys, or over a list that is not open, such as after a failed query.
    if (keys.isEmpty() || !m_rows->isOpen())
        return;
    // A negative index means the rows have no date field to place by.
    const int dateCol = m_rows->fieldIndex(m_setup.dateField);
    // The newest first, a row joining the others of its date at their top; or the
    // oldest first, a row joining its date at the bottom: either way the newest entry
    // of a date stands where the list's order puts the latest.
    const bool newestFirst = m_setup.newestFirst;
    // Finds the place for a row not yet in the list with a binary search over the dates, which the
    // query's order keeps sorted. Newest first, with dates 10, 10, 9 and a new 10, the search
    // returns 0, the top of its date. Oldest first, with dates 9, 10, 10 and a new 10, it returns
    // 3, the bottom of its date.
    const db::Dataset::RowPlace place = [this, dateCol,
                                         newestFirst](const QVector<QVariant>& values) {
        // Without a date column the row goes to the top, or to the end.
        if (dateCol < 0)
            return newestFirst ? 0 : m_rows->rowCount();
        const QDate date = values[dateCol].toDate();
        int lo = 0, hi = m_rows->rowCount();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const QDate at = m_rows->value(mid, dateCol).toDate();
            if (newestFirst ? at > date : at <= date)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    // Holds the last row that refreshKey reported placed; a negative result leaves it unchanged.
    int shown = -1;
    try {
        for (const QVariant& key : keys)
            if (const int row = m_rows->refreshKey(key, place); row >= 0)
                shown = row;
        // The last key becomes current where it is found; otherwise the last placed row does.
        if (shown >= 0)
            m_rows->setCurrentRow(m_rows->findKey(keys.last()) >= 0 ? m_rows->findKey(keys.last())
                                                                    : shown);
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void MovementListScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show restores the layout, reads the lists, applies the defaults and queries;
    // later shows keep the user's filters and rows.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The layout is restored before the first query fills the grid.
    if (m_layout)
        m_layout->restore();
    try {
        // A failed list read is reported, but the defaults and the query still run.
        m_panel->openLists();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    // The defaults are set before the query, which reads them.
    m_panel->applyDefaults();
    query();
    m_grid->setFocus();
}

void MovementListScreen::done(int result)
{
    // Reading stops before the window closes; the layout is stored on every close.
    m_stream->stop();
    if (m_rows)
        m_rows->cancelRead();
    if (m_layout)
        m_layout->store();
    m_grid->clearFilter();
    QDialog::done(result);
}

// Makes the focused row current, then lets the setup's refusal callback veto it: a non-empty text
// is shown and refuses. On success the row's key goes out through key.
bool MovementListScreen::actionRow(QVariant* key)
{
    if (!listactions::haveRow(this, m_grid, *m_rows))
        return false;
    if (m_setup.refusal) {
        const QString refused = m_setup.refusal(*m_rows);
        if (!refused.isEmpty()) {
            ui::MessageBox::information(this, refused);
            return false;
        }
    }
    *key = m_rows->value(m_rows->keyField());
    return true;
}

void MovementListScreen::afterEntry(const QVector<QVariant>& keys)
{
    // The keys come from the entry screen; none, as after a cancel, leaves the list as it is.
    readAgain(keys);
    m_grid->setFocus();
}

void MovementListScreen::setAllowed(bool add, bool change, bool remove)
{
    m_allowed = {add, change, remove};
    // The flags are kept for the action methods' own checks and applied to the buttons' enabled
    // state and tips.
    m_allowed.applyTo(m_ekle, m_kopyala, m_duzenle, m_sil);
}

void MovementListScreen::setAllowed(const data::UserRights& rights)
{
    const listactions::Allowed allowed = listactions::Allowed::by(rights);
    setAllowed(allowed.add, allowed.change, allowed.remove);
}

void MovementListScreen::kayitEkle()
{
    // The right is checked here too, so a call from code follows the same rule as a click.
    if (!m_allowed.add)
        return;
    // The grid filter is cleared so the row read back is not hidden by it.
    m_grid->clearFilter();
    afterEntry(addRow());
}

void MovementListScreen::duzenle()
{
    // A double click on a row of a list the user may only look at opens nothing.
    QVariant key;
    // The right is checked before actionRow, so a double click on a list the user may only view
    // shows no message.
    if (m_allowed.change && actionRow(&key))
        afterEntry(editRow(key));
}

void MovementListScreen::kopyala()
{
    QVariant key;
    if (m_allowed.add && actionRow(&key))
        afterEntry(copyRow(key));
}

void MovementListScreen::sil()
{
    QVariant key;
    // The refusal check applies to deletion too; removeFocused then asks and commits in
    // m_transaction when there is one.
    if (m_allowed.remove && actionRow(&key))
        listactions::removeFocused(this, m_grid, *m_rows, m_transaction);
}

bool MovementListScreen::readEntry(const QVariant& key)
{
    // entryRows is the dataset the entry screen edits; readEntryRow reads it for the key, and an
    // invalid key is used for a new row.
    db::Dataset& rows = *m_setup.entryRows;
    m_setup.readEntryRow(rows, key);
    // An empty result means the row is gone only when a real key was asked for.
    if (key.isValid() && rows.isEmpty()) {
        // Another user deleted it since the list was read.
        ui::MessageBox::information(this, QStringLiteral("Kayıt Bulunamadı !"));
        return false;
    }
    return true;
}

QVector<QVariant> MovementListScreen::addRow()
{
    try {
        if (!readEntry(QVariant()))
            return {};
        // After the keyless read, the setup's callback starts the new row.
        m_setup.startEntryRow(*m_setup.entryRows);
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return openEntry(OpenMode::New);
}

QVector<QVariant> MovementListScreen::editRow(const QVariant& key)
{
    try {
        if (!readEntry(key))
            return {};
        m_setup.entryRows->edit();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return openEntry(OpenMode::Edit);
}

QVector<QVariant> MovementListScreen::copyRow(const QVariant& key)
{
    try {
        if (!readEntry(key))
            return {};
        // The setup's copy callback, when given, replaces the dataset's own appendCopy.
        if (m_setup.copyEntryRow)
            m_setup.copyEntryRow(*m_setup.entryRows);
        else
            m_setup.entryRows->appendCopy();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return openEntry(OpenMode::Copy);
}

void MovementListScreen::setOpener(data::AppContext& ctx, ScreenOpener::Open open)
{
    m_opener = std::make_unique<ScreenOpener>(ctx, std::move(open));
}

void MovementListScreen::setEntryOpener(ScreenOpener::Open open)
{
    // Without a prior setOpener there is nothing to change, and the call does nothing.
    if (m_opener)
        m_opener->setOpen(std::move(open));
}

QVector<QVariant> MovementListScreen::openEntry(OpenMode mode)
{
    // Without an opener no keys come back, so nothing is read again.
    return m_opener ? m_opener->open(this, mode) : QVector<QVariant>();
}

void MovementListScreen::kolonlar()
{
    // The chooser is pointed at this window's id before it runs.
    grid::TFrm_Kolon_Ayarla::setTarget(m_setup.columnChooser);
    grid::TFrm_Kolon_Ayarla::Run(this);
}

} // namespace screens
