/*
 * Shows dataset rows in three side-by-side bands. Each band is a view over one shared DatasetModel
 * and one shared selection model, with its own footer bar, a group panel above, and a single pair
 * of outer scroll bars that mirror the middle band's. Column settings (order, visibility, widths,
 * grouped fields, filter texts) live in Private. Setters change them there and call applyLayout,
 * which pushes them onto every band's header, and they emit layoutChanged when the user's layout
 * changes. The selection follows the dataset's current row through followDataset and moves it
 * through currentChanged, and the syncing flag stops each from triggering the other.
 */
#include "grid/DataGrid.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QVBoxLayout>

#include <exception>

#include "db/DbError.h"
#include "grid/GridPrivate.h"
#include "ui/MessageBox.h"

namespace grid {

namespace {

// Keeps the wait cursor up while a long sort or filter runs.
struct WaitCursor
{
    // The destructor restores the cursor only when the constructor set it, so every override is
    // matched by exactly one restore.
    explicit WaitCursor(bool on) : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    bool m_on;
};

// Row count of the model above which sorting, grouping and filtering show the wait cursor.
const int kBigList = 20000;

} // namespace

// Builds the group panel and, for each band, a view wired to the shared model and selection, with
// a delegate and a footer that tracks that view's header. The grid starts read-only, and focus
// goes to the middle band.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), d(new Private(this)), m_model(new DatasetModel(nullptr, this))
{
    // One selection model serves all three bands, so the current cell in any band is the grid's
    // current cell.
    d->selection = new QItemSelectionModel(m_model, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    d->groupPanel = new GroupPanel(this);
    d->groupPanel->hide();
    outer->addWidget(d->groupPanel);

    auto* body = new QGridLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    outer->addLayout(body, 1);
    for (int band = 0; band < 3; ++band) {
        auto* view = new GridView(this, band);
        d->views[band] = view;
        view->setModel(m_model);
        view->setSelectionModel(d->selection);
        view->setItemDelegate(new GridDelegate(m_model, view));
        d->footers[band] = new FooterBar(this, view->horizontalHeader(), nullptr);
        auto* box = new QWidget(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(0);
        boxLayout->addWidget(view, 1);
        boxLayout->addWidget(d->footers[band]);
        d->boxes[band] = box;
        body->addWidget(box, 0, band);

        QHeaderView* header = view->horizontalHeader();
        connect(header, &QHeaderView::sectionClicked, this,
                [this](int logical) { d->headerClicked(logical); });
        // Moves made by applyLayout itself run under applying and are ignored; only a drag by the
        // user is taken into the order.
        connect(header, &QHeaderView::sectionMoved, this, [this, view] {
            if (!d->applying)
                d->syncFromHeader(view);
        });
        // A resize in the middle band under fill width is not stored, because fitColumns derives
        // those widths from the stored ones. Storing them would turn the fitted widths into the
        // design.
        connect(header, &QHeaderView::sectionResized, this, [this, view](int logical, int, int w) {
            d->footers[view->band()]->update();
            if (d->applying || logical >= d->widths.size() || w <= 0)
                return;
            if (view->band() != int(Band::Middle) || !d->fillWidth) {
                d->widths[logical] = w;
                d->updateBandWidths();
                emit layoutChanged();
            }
        });
        connect(view->filterHeader(), &FilterHeader::sectionDraggedOut, this,
                [this](int logical) { groupBy(columnField(logical)); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, d->footers[band],
                qOverload<>(&QWidget::update));
        // Scrolling inside any band drives the shared bar, whose handler scrolls every band. The
        // equality check stops the value from bouncing back.
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (d->vbar->value() != v)
                d->vbar->setValue(v);
        });
        // A double-click is reported only while read-only, and only on a view row that maps to a
        // dataset row (not negative).
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            const int row = m_model->datasetRow(index.row());
            if (row >= 0 && d->readOnly)
                emit doubleClicked(row);
        });
    }
    // The outer bars replace the bands' own bars. The vertical one sits right of all bands, and
    // the horizontal one sits under grid column 1, the column that stretches.
    d->vbar = new QScrollBar(Qt::Vertical, this);
    d->hbar = new QScrollBar(Qt::Horizontal, this);
    body->addWidget(d->vbar, 0, 3);
    body->addWidget(d->hbar, 1, 1);
    body->setColumnStretch(1, 1);
    GridView* middle = d->views[int(Band::Middle)];
    connect(d->vbar, &QScrollBar::valueChanged, this, [this](int v) {
        for (GridView* view : d->views)
            view->verticalScrollBar()->setValue(v);
    });
    connect(middle->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { d->updateScrollBars(); });
    connect(middle->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { d->updateScrollBars(); });
    // The horizontal bar and the middle band's bar are linked both ways; setValue emits only on a
    // change, so the pair settles.
    connect(d->hbar, &QScrollBar::valueChanged, middle->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(middle->horizontalScrollBar(), &QScrollBar::valueChanged, d->hbar,
            &QScrollBar::setValue);

    connect(d->selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { d->currentChanged(current); });
    connect(m_model, &DatasetModel::footerChanged, this, [this] { d->refreshFooters(); });
    // After the model rebuilds, the selection is put back on the dataset's current row, which may
    // now sit at another view row or be hidden.
    connect(m_model, &DatasetModel::viewRebuilt, this, [this] {
        d->followDataset(d->dataset ? d->dataset->currentRow() : -1);
        d->refreshFooters();
        for (GridView* view : d->views)
            view->filterHeader()->strip()->update();
    });
    // Said after the editor has closed, not from inside the view's handling of it.
    connect(
        m_model, &DatasetModel::writeFailed, this,
        [this](const QString& message) { d->reportError(message); }, Qt::QueuedConnection);
    // Flags the insert so the next followDataset starts an editable grid's cursor at the first
    // shown column.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (d->dataset)
            d->newRow = true;
    });
    // Applied last because it configures each view, and the views must already exist.
    setReadOnly(true);
    setFocusProxy(middle);
}

DataGrid::~DataGrid()
{
    delete d;
}

// The old dataset's signals are cut first; otherwise its row changes would still steer this grid.
// A null dataset reaches followDataset with row -1.
void DataGrid::setDataset(db::Dataset* dataset)
{
    if (d->dataset)
        disconnect(d->dataset, nullptr, this, nullptr);
    d->dataset = dataset;
    m_model->setDataset(dataset);
    if (dataset)
        connect(dataset, &db::Dataset::currentRowChanged, this,
                [this](int row) { d->followDataset(row); });
    d->applyLayout();
    d->followDataset(dataset ? dataset->currentRow() : -1);
}

db::Dataset* DataGrid::dataset() const
{
    return d->dataset;
}

// --- Columns ---------------------------------------------------------------------

void DataGrid::setColumns(const QVector<GridColumn>& columns)
{
    // Resets order, visibility and widths to the declared design and empties the grouped field
    // list. Any earlier user layout is lost.
    d->columns = columns;
    d->order.clear();
    // Designed order: left band, middle band, right band, each as declared.
    for (int band = 0; band < 3; ++band)
        for (int c = 0; c < columns.size(); ++c)
            if (d->bandOf(c) == band)
                d->order.append(c);
    d->visible.resize(columns.size());
    d->widths.resize(columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        d->visible[c] = columns[c].visible;
        // Example: a column declared with width 0 gets 100, or 24 when it shows only a picture.
        d->widths[c] = columns[c].width > 0         ? columns[c].width
                       : columns[c].isPictureOnly() ? 24
                                                    : 100;
    }
    d->groupFields.clear();
    m_model->setColumns(columns);
    d->applyLayout();
    d->groupPanel->refresh();
}

int DataGrid::columnCount() const
{
    return d->columns.size();
}

const GridColumn& DataGrid::column(int logical) const
{
    return d->columns.at(logical);
}

int DataGrid::columnIndex(const QString& field) const
{
    for (int c = 0; c < d->columns.size(); ++c)
        if (d->columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DataGrid::columnField(int logical) const
{
    return d->columns.value(logical).field;
}

QString DataGrid::columnCaption(int logical) const
{
    // value() returns a default column for an index out of range, so the caption is then empty.
    // Line breaks in a two-line caption become spaces.
    return d->columns.value(logical).caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool DataGrid::isColumnVisible(int logical) const
{
    return d->visible.value(logical);
}

// An index out of range, or no change, does nothing and emits nothing.
void DataGrid::setColumnVisible(int logical, bool visible)
{
    if (logical < 0 || logical >= d->visible.size() || d->visible[logical] == visible)
        return;
    d->visible[logical] = visible;
    d->applyLayout();
    emit columnVisibilityChanged(logical, visible);
    emit layoutChanged();
}

int DataGrid::columnWidth(int logical) const
{
    return d->widths.value(logical);
}

void DataGrid::setColumnWidth(int logical, int width)
{
    if (logical < 0 || logical >= d->widths.size() || width <= 0)
        return;
    d->widths[logical] = width;
    d->applyLayout();
    emit layoutChanged();
}

int DataGrid::visualIndex(int logical) const
{
    return d->order.indexOf(logical);
}

// visualIndex counts positions in the order over all bands, hidden columns included. Example:
// order [0 1 2 3 4] with bands L M M M R, moving column 2 to 0 gives [2 0 1 3 4], and the band
// sort puts 0 back in front: [0 2 1 3 4].
void DataGrid::moveColumn(int logical, int visualIndex)
{
    const int from = d->order.indexOf(logical);
    if (from < 0 || visualIndex < 0 || visualIndex >= d->order.size() || from == visualIndex)
        return;
    d->order.move(from, visualIndex);
    // A column stays in its band: keep the bands in their left-to-right order.
    std::stable_sort(d->order.begin(), d->order.end(),
                     [this](int a, int b) { return d->bandOf(a) < d->bandOf(b); });
    d->applyLayout();
    emit layoutChanged();
}

QVector<int> DataGrid::columnsInViewOrder() const
{
    return d->order;
}

QString DataGrid::numberPicture(int logical) const
{
    if (logical < 0 || logical >= d->columns.size())
        return QString();
    return m_model->numberPicture(logical);
}

// --- Sorting and grouping -------------------------------------------------------

int DataGrid::sortColumn() const
{
    return m_model->sortColumn();
}

Qt::SortOrder DataGrid::sortOrder() const
{
    return m_model->sortOrder();
}

// -1 removes the sort. The indicator is set on every band's header, since the sorted column may
// sit in any band.
void DataGrid::sortBy(int logical, Qt::SortOrder order)
{
    if (logical < -1 || logical >= d->columns.size())
        return;
    WaitCursor wait(m_model->rowCount() > kBigList);
    m_model->sort(logical, order);
    for (GridView* view : d->views)
        view->horizontalHeader()->setSortIndicator(logical, order);
    emit layoutChanged();
}

void DataGrid::clearSort()
{
    sortBy(-1);
}

QStringList DataGrid::groupedFields() const
{
    return d->groupFields;
}

// Names match case-insensitively, but the list stores the column's own spelling of the field.
void DataGrid::groupBy(const QString& field)
{
    if (columnIndex(field) < 0 || d->groupFields.contains(field, Qt::CaseInsensitive))
        return;
    QStringList fields = d->groupFields;
    fields.append(d->columns[columnIndex(field)].field);
    setGroupedFields(fields);
}

// Unknown fields and repeats are dropped, and when the cleaned list equals the current one nothing
// is rebuilt. Example: ["kod", "KOD", "x"] with only a column KOD gives ["KOD"].
void DataGrid::setGroupedFields(const QStringList& fields)
{
    QVector<int> columns;
    QStringList kept;
    for (const QString& f : fields) {
        const int c = columnIndex(f);
        if (c >= 0 && !columns.contains(c)) {
            columns.append(c);
            kept.append(d->columns[c].field);
        }
    }
    if (kept == d->groupFields)
        return;
    d->groupFields = kept;
    WaitCursor wait(m_model->rowCount() > kBigList);
    m_model->setGroupColumns(columns);
    d->groupPanel->refresh();
    emit layoutChanged();
}

void DataGrid::ungroup()
{
    setGroupedFields(QStringList());
}

// Header dragging is enabled only while the panel shows, because dragging a section out of the
// header is how a column gets grouped.
void DataGrid::setGroupPanelVisible(bool visible)
{
    d->groupPanel->setVisible(visible);
    for (GridView* view : d->views)
        view->horizontalHeader()->setDragEnabled(visible);
}

bool DataGrid::isGroupPanelVisible() const
{
    return !d->groupPanel->isHidden();
}

void DataGrid::expandAll()
{
    m_model->setAllGroupsExpanded(true);
}

void DataGrid::collapseAll()
{
    m_model->setAllGroupsExpanded(false);
}

// --- Rows ---------------------------------------------------------------------------

QVector<int> DataGrid::rowsInViewOrder() const
{
    return m_model->filteredRows();
}

int DataGrid::filteredRowCount() const
{
    return m_model->filteredRows().size();
}

QString DataGrid::cellText(int datasetRow, int logical) const
{
    return m_model->rowText(datasetRow, logical);
}

QVariant DataGrid::cellValue(int datasetRow, int logical) const
{
    return m_model->rowValue(datasetRow, logical);
}

int DataGrid::currentRow() const
{
    return m_model->datasetRow(d->selection->currentIndex().row());
}

int DataGrid::currentColumn() const
{
    const QModelIndex current = d->selection->currentIndex();
    return current.isValid() ? current.column() : -1;
}

// --- Filter row ---------------------------------------------------------------------

void DataGrid::setFilterRowVisible(bool visible)
{
    d->filterRow = visible;
    for (GridView* view : d->views)
        view->filterHeader()->setFilterVisible(visible);
}

bool DataGrid::isFilterRowVisible() const
{
    return d->filterRow;
}

void DataGrid::setFilterHint(const QString& hint)
{
    d->hint = hint;
    for (GridView* view : d->views)
        view->filterHeader()->strip()->update();
}

QString DataGrid::filterHint() const
{
    return d->hint;
}

// An editor open on this column with different text is updated under a signal blocker, so setting
// it raises no text signals of its own. focusShownRow then moves the current row if the filter hid
// it.
void DataGrid::setFilterText(int logical, const QString& text)
{
    if (logical < 0 || logical >= d->columns.size())
        return;
    WaitCursor wait(m_model->rowCount() > kBigList);
    m_model->setFilterText(logical, text);
    FilterStrip* strip = d->viewOf(logical)->filterHeader()->strip();
    if (strip->editedColumn() == logical && strip->editor()->text() != text) {
        const QSignalBlocker block(strip->editor());
        strip->editor()->setText(text);
    }
    // Resized each time, since the list can be shorter than the current column count.
    d->filterTexts.resize(d->columns.size());
    d->filterTexts[logical] = text;
    for (GridView* view : d->views)
        view->filterHeader()->strip()->update();
    d->focusShownRow();
    emit filterChanged();
}

QString DataGrid::filterText(int logical) const
{
    return d->filterTexts.value(logical);
}

// Every band's editor is emptied and hidden regardless; the model is cleared and filterChanged
// fires only when a filter was active.
void DataGrid::clearFilter()
{
    d->filterTexts = QVector<QString>(d->columns.size());
    for (GridView* view : d->views) {
        FilterStrip* strip = view->filterHeader()->strip();
        const QSignalBlocker block(strip->editor());
        strip->editor()->clear();
        strip->editor()->hide();
        strip->update();
    }
    if (m_model->isFiltered()) {
        m_model->clearFilter();
        d->focusShownRow();
        emit filterChanged();
    }
}

// Brings the column into view first. With rows, it scrolls to the top visible row of that column
// (row 0 if none is visible); with no rows, it moves the horizontal bar to the section. Then it
// opens the editor.
void DataGrid::editFilter(int logical)
{
    if (logical < 0 || logical >= d->columns.size() || !d->filterRow)
        return;
    GridView* view = d->viewOf(logical);
    if (m_model->rowCount() > 0)
        view->scrollTo(m_model->index(view->rowAt(0) < 0 ? 0 : view->rowAt(0), logical));
    else
        view->horizontalScrollBar()->setValue(view->horizontalHeader()->sectionPosition(logical));
    view->filterHeader()->strip()->openEditor(logical);
}

// --- Footer -------------------------------------------------------------------------

void DataGrid::setFooterVisible(bool visible)
{
    d->footer = visible;
    d->applyLayout();
}

bool DataGrid::isFooterVisible() const
{
    return d->footer;
}

QVariant DataGrid::footerValue(int logical) const
{
    return m_model->footerValue(logical);
}

QString DataGrid::footerText(int logical) const
{
    return m_model->footerText(logical);
}

// --- Looks --------------------------------------------------------------------------

void DataGrid::setBanded(bool banded)
{
    // Any reordering by the user is discarded: the order is rebuilt band by band in declaration
    // order.
    d->banded = banded;
    d->order.clear();
    for (int band = 0; band < 3; ++band)
        for (int c = 0; c < d->columns.size(); ++c)
            if (d->bandOf(c) == band)
                d->order.append(c);
    d->applyLayout();
}

void DataGrid::setHeaderHeight(int pixels)
{
    d->headerHeight = pixels;
    for (GridView* view : d->views)
        view->filterHeader()->setSectionHeight(pixels);
}

void DataGrid::setRowHeight(int pixels)
{
    for (GridView* view : d->views)
        view->verticalHeader()->setDefaultSectionSize(pixels);
}

void DataGrid::setAlternatingRows(bool on)
{
    for (GridView* view : d->views)
        view->setAlternatingRowColors(on);
}

void DataGrid::setAlternateRowColor(const QColor& color)
{
    for (GridView* view : d->views) {
        QPalette p = view->palette();
        p.setColor(QPalette::AlternateBase, color);
        view->setPalette(p);
    }
}

void DataGrid::setFillWidth(bool fill)
{
    d->fillWidth = fill;
    d->applyLayout();
}

// --- Browsing and editing -----------------------------------------------------------

void DataGrid::setReadOnly(bool readOnly)
{
    // Read-only selects whole rows and edits nothing. Editable selects single cells and starts
    // editing on a double click, a click on the selected cell, the edit key or any typed key.
    d->readOnly = readOnly;
    m_model->setEditable(!readOnly);
    for (GridView* view : d->views) {
        view->setSelectionBehavior(readOnly ? QAbstractItemView::SelectRows
                                            : QAbstractItemView::SelectItems);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(
            readOnly ? QAbstractItemView::NoEditTriggers
                     : QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    }
}

bool DataGrid::isReadOnly() const
{
    return d->readOnly;
}

void DataGrid::setEnterMovesToNextCell(bool moves)
{
    d->enterMovesToNextCell = moves;
}

// Does nothing when the dataset's current row has no view row, for example when a filter hides it.
void DataGrid::focusFirstCell()
{
    const QVector<int> shown = d->shownColumns();
    if (shown.isEmpty() || !d->dataset)
        return;
    const int row = m_model->viewRow(d->dataset->currentRow());
    if (row < 0)
        return;
    d->selectViewRow(row, shown.first());
    d->viewOf(shown.first())->setFocus();
}

// --- Private ------------------------------------------------------------------------

QVector<int> DataGrid::Private::shownColumns() const
{
    // Visible columns in display order across all bands, left band first.
    QVector<int> shown;
    for (int c : order)
        if (visible.value(c))
            shown.append(c);
    return shown;
}

void DataGrid::Private::applyLayout()
{
    // applying is held so the header handlers don't record these changes as the user's. Each
    // band's header has every column, with those outside its band hidden. Under fill width, the
    // middle band's non-icon widths are left to fitColumns.
    applying = true;
    for (GridView* view : views) {
        QHeaderView* header = view->horizontalHeader();
        // A header whose section count doesn't match the columns is skipped, since its indexes
        // would not line up.
        if (header->count() != columns.size())
            continue;
        for (int i = 0; i < order.size(); ++i) {
            const int from = header->visualIndex(order[i]);
            // Sections are placed left to right. Moving one to i shifts only positions at or after
            // i, so earlier placements stay.
            if (from != i)
                header->moveSection(from, i);
        }
        const bool stretch = fillWidth && view->band() == int(Band::Middle);
        for (int c = 0; c < columns.size(); ++c) {
            header->setSectionHidden(c, !(visible[c] && bandOf(c) == view->band()));
            const bool fixedIcon = columns[c].isPictureOnly();
            header->setSectionResizeMode(c,
                                         fixedIcon ? QHeaderView::Fixed : QHeaderView::Interactive);
            if (!stretch || fixedIcon)
                header->resizeSection(c, widths[c]);
        }
        header->setStretchLastSection(stretch);
    }
    applying = false;
    updateBandWidths();
    fitColumns(views[int(Band::Middle)]);
}

// Shares the middle viewport's width, less the icon widths, among the shown scalable columns in
// proportion to their stored widths. The last column takes the remainder so rounding leaves no
// gap. Example: room 500 with widths 100, 100 and 100 gives 166, 166 and 168.
void DataGrid::Private::fitColumns(GridView* view)
{
    if (!fillWidth || !view || view->band() != int(Band::Middle))
        return;
    QHeaderView* header = view->horizontalHeader();
    if (header->count() != columns.size())
        return;
    QVector<int> shown; // scalable columns, in their order on screen
    int room = view->viewport()->width();
    int designed = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        if (columns[c].isPictureOnly()) {
            room -= widths[c];
        } else {
            shown.append(c);
            designed += widths[c];
        }
    }
    if (shown.isEmpty() || room <= 0 || designed <= 0)
        return;
    applying = true;
    int used = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown[i];
        // The product is taken in 64 bits so that a large width times a wide viewport cannot
        // overflow.
        const int w = i + 1 < shown.size() ? int(qint64(widths[c]) * room / designed) : room - used;
        header->resizeSection(c, qMax(w, header->minimumSectionSize()));
        used += w;
    }
    applying = false;
}

void DataGrid::Private::updateBandWidths()
{
    // A side band with no visible column is hidden, while the middle band always shows. A shown
    // side band is fixed to its content plus frames, leaving the rest of the width to the middle.
    for (int band = 0; band < 3; ++band) {
        GridView* view = views[band];
        bool any = false;
        for (int c = 0; c < columns.size(); ++c)
            any = any || (visible[c] && bandOf(c) == band);
        const bool show = any || band == int(Band::Middle);
        boxes[band]->setVisible(show);
        footers[band]->setVisible(footer);
        if (band != int(Band::Middle) && show)
            boxes[band]->setFixedWidth(view->contentWidth() + 2 * view->frameWidth());
    }
    // The outermost shown band draws group captions and the cursor's glyphs.
    for (GridView* view : views)
        view->setDrawsGroupCaptions(view->band() == int(Band::Middle));
    for (FooterBar* f : footers)
        f->update();
    updateScrollBars();
}

void DataGrid::Private::updateScrollBars()
{
    // Copies range and steps from the middle band's bars, and shows each outer bar only when there
    // is something to scroll.
    GridView* middle = views[int(Band::Middle)];
    QScrollBar* mv = middle->verticalScrollBar();
    vbar->setRange(mv->minimum(), mv->maximum());
    vbar->setPageStep(mv->pageStep());
    vbar->setSingleStep(mv->singleStep());
    vbar->setVisible(mv->maximum() > mv->minimum());
    QScrollBar* mh = middle->horizontalScrollBar();
    hbar->setRange(mh->minimum(), mh->maximum());
    hbar->setPageStep(mh->pageStep());
    hbar->setSingleStep(mh->singleStep());
    hbar->setVisible(mh->maximum() > mh->minimum());
}

void DataGrid::Private::syncFromHeader(GridView* view)
{
    // The user dragged a header within a band: take that band's order.
    QHeaderView* header = view->horizontalHeader();
    QVector<int> next = order;
    // Band comes first, so no column can leave its band. Other bands keep their current order, and
    // the dragged band takes its header's visual order.
    std::stable_sort(next.begin(), next.end(), [&](int a, int b) {
        if (bandOf(a) != bandOf(b))
            return bandOf(a) < bandOf(b);
        if (bandOf(a) != view->band())
            return order.indexOf(a) < order.indexOf(b);
        return header->visualIndex(a) < header->visualIndex(b);
    });
    order = next;
    applyLayout();
    emit q->layoutChanged();
}

void DataGrid::Private::followDataset(int row)
{
    // Ignored while the grid itself is moving the dataset, which would otherwise re-select what
    // was just picked. The current column is kept while still shown, and newRow is consumed by
    // every call that gets past this check.
    if (syncing)
        return;
    const int viewRow = q->m_model->viewRow(row);
    int column = selection->currentIndex().column();
    const QVector<int> shown = shownColumns();
    if (newRow && !readOnly && !shown.isEmpty())
        column = shown.first();
    newRow = false;
    if (column < 0 || !shown.contains(column))
        column = shown.isEmpty() ? 0 : shown.first();
    selectViewRow(viewRow, column);
}

void DataGrid::Private::focusShownRow()
{
    // Acts only when the current dataset row is not in the view. It then picks the first view row
    // that has a dataset row behind it.
    if (!dataset || !dataset->isOpen() || q->m_model->viewRow(dataset->currentRow()) >= 0)
        return;
    int first = 0;
    while (first < q->m_model->rowCount() && q->m_model->datasetRow(first) < 0)
        ++first;
    if (first >= q->m_model->rowCount())
        return; // nothing shown: no focused row
    const QVector<int> shown = shownColumns();
    int column = selection->currentIndex().column();
    if (column < 0 || !shown.contains(column))
        column = shown.isEmpty() ? 0 : shown.first();
    // Not under "syncing": currentChanged() moves the dataset's current row, which
    // posts an edited row and drops an untouched new one, the same as a click.
    const QModelIndex index = q->m_model->index(first, column);
    selection->setCurrentIndex(index, readOnly ? QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows
                                               : QItemSelectionModel::ClearAndSelect);
    viewOf(column)->scrollTo(index);
}

void DataGrid::Private::selectViewRow(int viewRow, int logical)
{
    // syncing keeps currentChanged from moving the dataset back. A view row out of range clears
    // the selection.
    syncing = true;
    if (viewRow < 0 || viewRow >= q->m_model->rowCount()) {
        selection->clear();
    } else {
        const QModelIndex index = q->m_model->index(viewRow, logical);
        selection->setCurrentIndex(index, readOnly ? QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows
                                                   : QItemSelectionModel::ClearAndSelect);
        viewOf(logical)->scrollTo(index);
    }
    syncing = false;
}

void DataGrid::Private::currentChanged(const QModelIndex& current)
{
    // Moves the dataset onto the chosen row. If leaving the old row throws, the selection is put
    // back on the dataset's row and the error is reported. Both are queued, so they run after the
    // view finishes its own handling.
    if (syncing || !dataset || !dataset->isOpen() || !current.isValid())
        return;
    const int row = q->m_model->datasetRow(current.row());
    if (row < 0 || row == dataset->currentRow())
        return;
    syncing = true;
    try {
        // Leaving a row posts it (the dataset posts pending edits first).
        dataset->setCurrentRow(row);
    } catch (const std::exception& e) {
        syncing = false;
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        const QString message =
            dbError ? db::describeError(*dbError)
                    : QStringLiteral("Kayıt yazılamadı.\n\n") + QString::fromUtf8(e.what());
        // Taken now, while the dataset still sits on the row it couldn't leave.
        const int back = q->m_model->viewRow(dataset->currentRow());
        QMetaObject::invokeMethod(
            q,
            [this, back, message] {
                selectViewRow(back, qMax(0, selection->currentIndex().column()));
                reportError(message);
            },
            Qt::QueuedConnection);
        return;
    }
    syncing = false;
}

void DataGrid::Private::moveCursor(bool forward)
{
    const QVector<int> shown = shownColumns();
    const QModelIndex current = selection->currentIndex();
    if (shown.isEmpty() || !current.isValid())
        return;
    // Steps to the next or previous shown column, wrapping to the next data row past either end
    // and skipping group rows. Example: with shown [3, 5, 7] on column 7, forward goes to column 3
    // of the next row.
    int at = shown.indexOf(current.column());
    int row = current.row();
    at += forward ? 1 : -1;
    if (at >= shown.size() || at < 0) {
        int next = row;
        do {
            next += forward ? 1 : -1;
        } while (next >= 0 && next < q->m_model->rowCount() && q->m_model->isGroupRow(next));
        if (next < 0 || next >= q->m_model->rowCount()) {
            // Nowhere to go: still take what is typed into the cell, as any move would.
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            return;
        }
        row = next;
        at = forward ? 0 : shown.size() - 1;
    }
    const int logical = shown[at];
    GridView* view = viewOf(logical);
    const QModelIndex index = q->m_model->index(row, logical);
    view->setFocus();
    selection->setCurrentIndex(index, readOnly ? QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows
                                               : QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
}

void DataGrid::Private::headerClicked(int logical)
{
    // Clicking the column that is sorted ascending flips it to descending. Any other click,
    // including one on a descending column, sorts ascending.
    const bool flip = q->sortColumn() == logical && q->sortOrder() == Qt::AscendingOrder;
    q->sortBy(logical, flip ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::Private::reportError(const QString& message)
{
    // Anyone listening to errorOccurred gets the message; otherwise a message box opens over the
    // grid.
    if (q->isSignalConnected(QMetaMethod::fromSignal(&DataGrid::errorOccurred)))
        emit q->errorOccurred(message);
    else
        ui::MessageBox::error(q, message);
}

void DataGrid::Private::refreshFooters()
{
    // Footers are repainted only here; their values come from the model when they paint.
    for (FooterBar* f : footers)
        f->update();
}

} // namespace grid
