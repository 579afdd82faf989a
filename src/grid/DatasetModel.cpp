/*
 * Presents a db::Dataset as a flat Qt table model whose rows are a view order built from dataset
 * rows, with group headers mixed in. rebuild runs a fixed pipeline. m_sorted holds all rows
 * ordered by the sort column. m_filtered holds those passing the folded per-column filter texts,
 * reordered by the group columns. Then come m_groups, then m_view, where a header is -(g+1) and a
 * data row is its dataset row, then m_viewOf (dataset row to view row), and last the footers.
 * Dataset signals either patch these vectors in place for single inserts, removals and appends, or
 * fall back to a full reset.
 */
#include "grid/DatasetModel.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QTime>

#include <algorithm>
#include <exception>

#include "data/FormatItem.h"
#include "data/NumberFormat.h"
#include "data/TurkishText.h"
#include "db/DbError.h"

namespace grid {

namespace {

// What rows are ordered by: numbers (dates and times as numbers too) or folded text.
struct SortKey
{
    // Starts as null so an invalid or null value needs no further setup.
    bool null = true;
    double number = 0;
    QString text;
};

// Number and boolean types, dates (Julian day), times (ms since midnight) and timestamps (ms since
// epoch) become numbers. Every other type becomes folded text with number 0, so text keys differ
// only by their text.
SortKey sortKey(const db::FieldInfo& field, const QVariant& v)
{
    SortKey k;
    if (!v.isValid() || v.isNull())
        return k;
    k.null = false;
    switch (field.type) {
    case db::FieldType::Integer:
    case db::FieldType::Decimal:
    case db::FieldType::Double:
    case db::FieldType::Boolean:
        k.number = v.toDouble();
        break;
    case db::FieldType::Date:
        k.number = double(v.toDate().toJulianDay());
        break;
    case db::FieldType::Time:
        k.number = v.toTime().msecsSinceStartOfDay();
        break;
    case db::FieldType::Timestamp:
        k.number = double(v.toDateTime().toMSecsSinceEpoch());
        break;
    default:
        k.text = data::foldTurkish(v.toString());
        break;
    }
    return k;
}

int compareKeys(const SortKey& a, const SortKey& b)
{
    // A null against a value gives -1, so nulls come first in ascending order; two nulls are
    // equal.
    if (a.null || b.null)
        return int(b.null) - int(a.null); // nulls first
    if (a.number != b.number)
        return a.number < b.number ? -1 : 1;
    // Reached with equal numbers; for the number types both texts are empty.
    return data::compareTurkish(a.text, b.text);
}

// A row the dataset no longer has, while views are being told.
const int kGoneRow = -0x7fffffff;

} // namespace

// Compared as trimmed strings, so a stored 1 matches a flag "1 ". A null or invalid stored value
// never matches, not even a null flag.
bool sameFlag(const QVariant& stored, const QVariant& flag)
{
    if (!stored.isValid() || stored.isNull())
        return false;
    return stored.toString().trimmed() == flag.toString().trimmed();
}

DatasetModel::DatasetModel(db::Dataset* dataset, QObject* parent) : QAbstractTableModel(parent)
{
    setDataset(dataset);
}

void DatasetModel::setDataset(db::Dataset* dataset)
{
    beginResetModel();
    // Drops every connection from the old dataset to this model, so its signals stop once another
    // dataset is shown.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        // On a row reset the fields are looked up again before the view is rebuilt and resorted.
        connect(dataset, &db::Dataset::rowsReset, this, [this] {
            beginResetModel();
            resolveFields();
            rebuild(true);
            endResetModel();
            emit viewRebuilt();
        });
        connect(dataset, &db::Dataset::rowInserted, this, &DatasetModel::onRowInserted);
        connect(dataset, &db::Dataset::rowRemoved, this, &DatasetModel::onRowRemoved);
        connect(dataset, &db::Dataset::rowChanged, this, &DatasetModel::onRowChanged);
        connect(dataset, &db::Dataset::rowsAppended, this, &DatasetModel::onRowsAppended);
        connect(dataset, &db::Dataset::readFinished, this, &DatasetModel::onReadFinished);
        // Field changes are taken as edits of the dataset's current row. Only that row's cells in
        // columns on the field are repainted, and nothing at all while the row is not shown.
        connect(dataset, &db::Dataset::fieldChanged, this, [this](int field) {
            const int row = viewRow(m_dataset->currentRow());
            if (row < 0)
                return;
            for (int c = 0; c < m_columns.size(); ++c)
                if (fieldOf(c) == field)
                    emit dataChanged(index(row, c), index(row, c));
        });
    }
    // Without a dataset this leaves an empty view, since rebuild then counts zero rows.
    resolveFields();
    rebuild(true);
    endResetModel();
}

void DatasetModel::setColumns(const QVector<Column>& columns)
{
    beginResetModel();
    // The old columns' format connections go before the new ones connect, so a format shared by
    // both does not signal twice.
    for (const Column& c : qAsConst(m_columns))
        if (c.format)
            disconnect(c.format, nullptr, this, nullptr);
    m_columns = columns;
    // Filter texts, grouping and sort are held by column index, so a new column list resets all of
    // them.
    m_filterTexts = QVector<QString>(columns.size());
    m_appliedFilter = m_filterTexts;
    m_groupColumns.clear();
    m_sortColumn = -1;
    connectFormats();
    resolveFields();
    rebuild(true);
    endResetModel();
    emit viewRebuilt();
}

void DatasetModel::connectFormats()
{
    for (const Column& c : qAsConst(m_columns)) {
        if (!c.format)
            continue;
        // A format change can alter every cell's text and every footer, so the whole table is
        // refreshed; an empty model has no valid corner index.
        connect(c.format, &data::FormatItem::changed, this, [this] {
            if (rowCount() > 0 && columnCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            emit footerChanged();
        });
    }
}

void DatasetModel::resolveFields()
{
    // Holds -1 for a fieldless column or when there is no dataset; otherwise it holds what the
    // dataset's fieldIndex returns.
    m_fieldIndex.resize(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        m_fieldIndex[c] = m_dataset && !m_columns[c].field.isEmpty()
                              ? m_dataset->fieldIndex(m_columns[c].field)
                              : -1;
}

// --- Building the view order ----------------------------------------------------

void DatasetModel::rebuild(bool resort)
{
    // A rebuild takes in every row read so far, so appends waiting for one are done.
    m_appendPending = false;
    // A closed dataset counts as zero rows.
    const int n = m_dataset && m_dataset->isOpen() ? m_dataset->rowCount() : 0;
    // When resort is false (filter changes), the current sort order is kept, unless the row count
    // no longer matches. In that case the identity order is rebuilt and sorted again.
    if (resort || m_sorted.size() != n) {
        m_sorted.resize(n);
        for (int i = 0; i < n; ++i)
            m_sorted[i] = i;
        if (m_sortColumn >= 0)
            sortRows(m_sorted, m_sortColumn, m_sortOrder);
    }
    if (isFiltered())
        applyFilter(m_sorted, m_filtered);
    else
        m_filtered = m_sorted;
    // Records the filter these rows were built with, for the narrowing check in setFilterText.
    m_appliedFilter = m_filterTexts;
    // buildGroups reorders m_filtered, so it must run before buildView; the footers then count the
    // final filtered rows.
    buildGroups();
    buildView();
    computeFooters();
}

void DatasetModel::sortRows(QVector<int>& rows, int column, Qt::SortOrder order) const
{
    const int field = fieldOf(column);
    // A column without a field, or fewer than two rows, leaves the order as it is.
    if (field < 0 || rows.size() < 2)
        return;
    const db::FieldInfo info = m_dataset->fields().at(field);
    // Keys are computed once per row and indexed by dataset row number, so the vector spans the
    // whole dataset, not just the list.
    std::vector<SortKey> keys(size_t(m_dataset->rowCount()));
    for (int r : qAsConst(rows))
        keys[size_t(r)] = sortKey(info, m_dataset->value(r, field));
    const bool desc = order == Qt::DescendingOrder;
    // The sort is stable, so equal keys keep their previous order, which buildGroups relies on.
    // Descending order flips the comparison, so nulls then come last.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compareKeys(keys[size_t(a)], keys[size_t(b)]);
        return desc ? c > 0 : c < 0;
    });
}

bool DatasetModel::isFiltered() const
{
    for (const QString& t : m_filterTexts)
        if (!t.isEmpty())
            return true;
    return false;
}

bool DatasetModel::passesFilter(int row) const
{
    for (int c = 0; c < m_filterTexts.size(); ++c) {
        const QString& needle = m_filterTexts[c];
        if (needle.isEmpty())
            continue;
        // Filter texts are stored folded, so both sides are folded. A masked column is matched
        // against its asterisks, not its value.
        if (!data::foldTurkish(rowText(row, c)).contains(needle))
            return false;
    }
    return true;
}

void DatasetModel::applyFilter(const QVector<int>& from, QVector<int>& to) const
{
    QVector<int> out;
    out.reserve(from.size());
    for (int r : from)
        if (passesFilter(r))
            out.append(r);
    to = std::move(out);
}

void DatasetModel::buildGroups()
{
    m_groups.clear();
    if (m_groupColumns.isEmpty() || !m_dataset)
        return;
    // Rows of one group together, outermost level first, keeping the sort order
    // within a group.
    for (int i = m_groupColumns.size() - 1; i >= 0; --i)
        sortRows(m_filtered, m_groupColumns[i], Qt::AscendingOrder);

    // A group is entered by shown text, not by raw value. From the first level whose text differs
    // from the previous row, every deeper level opens a new group too. Example with texts
    // (A,x),(A,x),(A,y),(B,y): row 0 opens A and x; row 2 closes x at 1 and opens y; row 3 closes
    // A and y at 2 and opens B and y.
    const int levels = m_groupColumns.size();
    QVector<QString> current(levels);
    QVector<int> open(levels, -1);
    for (int i = 0; i < m_filtered.size(); ++i) {
        const int r = m_filtered[i];
        bool changed = i == 0;
        for (int level = 0; level < levels; ++level) {
            const int column = m_groupColumns[level];
            const QString text = rowText(r, column);
            if (!changed && text == current[level])
                continue;
            changed = true;
            current[level] = text;
            if (open[level] >= 0)
                m_groups[open[level]].last = i - 1;
            // Each group starts and ends at row i and starts expanded; its last row is set when
            // the next group on its level opens or the loop ends.
            Group g{level, i, i, true, QString()};
            QString caption = m_columns[column].caption;
            // Two-line captions become one line, as in "Şehir : Ankara".
            caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
            g.caption = caption + QStringLiteral(" : ") + text;
            open[level] = m_groups.size();
            m_groups.append(g);
        }
    }
    // Groups still open at the end close at the last filtered row.
    for (int level = 0; level < levels; ++level)
        if (open[level] >= 0)
            m_groups[open[level]].last = m_filtered.size() - 1;
}

void DatasetModel::buildView()
{
    const int n = m_dataset && m_dataset->isOpen() ? m_dataset->rowCount() : 0;
    if (m_groups.isEmpty()) {
        m_view = m_filtered;
    } else {
        m_view.clear();
        m_view.reserve(m_filtered.size() + m_groups.size());
        // Group headers in order, outer before inner; the rows follow their innermost
        // header; a collapsed group hides everything up to its last row.
        int hiddenUntil = -1;
        const int innermost = m_groupColumns.size() - 1;
        for (int g = 0; g < m_groups.size(); ++g) {
            const Group& group = m_groups[g];
            // An inner group of a collapsed group starts inside its range and is skipped. Outer
            // headers come before inner ones, so the collapsed outer group is seen first.
            if (group.first <= hiddenUntil)
                continue;
            // Headers are -(g+1), so header 0 is -1 and never clashes with dataset row 0; readers
            // decode it with -v-1.
            m_view.append(-(g + 1));
            if (!group.expanded)
                hiddenUntil = group.last;
            else if (group.level == innermost)
                for (int i = group.first; i <= group.last; ++i)
                    m_view.append(m_filtered[i]);
        }
    }
    // Rows filtered out or hidden in collapsed groups map to -1.
    m_viewOf = QVector<int>(n, -1);
    for (int v = 0; v < m_view.size(); ++v)
        if (m_view[v] >= 0)
            m_viewOf[m_view[v]] = v;
}

void DatasetModel::computeFooters()
{
    m_footers = QVector<QVariant>(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c) {
        switch (m_columns[c].footer) {
        case FooterKind::None:
            break;
        case FooterKind::Count:
            m_footers[c] = m_filtered.size();
            break;
        case FooterKind::Sum: {
            const int field = fieldOf(c);
            double sum = 0;
            if (field >= 0)
                for (int r : qAsConst(m_filtered))
                    sum += m_dataset->value(r, field).toDouble();
            m_footers[c] = sum;
            break;
        }
        }
    }
    emit footerChanged();
}

// --- Following the dataset --------------------------------------------------------

void DatasetModel::onRowInserted(int row)
{
    // In-place patching happens only without groups and when the model knew exactly one row fewer
    // than the dataset now has; anything else gets a full reset.
    if (!m_groups.isEmpty() || m_viewOf.size() + 1 != m_dataset->rowCount()) {
        beginResetModel();
        rebuild(true);
        endResetModel();
        emit viewRebuilt();
        return;
    }
    // A new row goes after the row before it (at the top when it is the first row),
    // or at the end when the row before it is not shown.
    // The dataset has it already: renumber the rows after it before telling views.
    int at = 0;
    // Example: a new row 5 whose row 4 is at view row 7 goes to view row 8; if row 4 is filtered
    // out, the new row goes to the end.
    if (row > 0) {
        at = m_viewOf.value(row - 1, -1);
        at = at < 0 ? m_view.size() : at + 1;
    }
    auto shift = [row](QVector<int>& v) {
        for (int& x : v)
            if (x >= row)
                ++x;
    };
    // In the order a filter is later applied to, the row stands next to the one before it
    // too, so typing a filter and clearing it again shows the rows as they were.
    const int sortedAt = row > 0 ? m_sorted.indexOf(row - 1) + 1 : 0;
    // Only numbers at or above the new row move up, so row-1, found above for sortedAt, is left
    // alone. Renumbering before inserting keeps the new row's own number from being shifted.
    shift(m_sorted);
    shift(m_view);
    beginInsertRows(QModelIndex(), at, at);
    m_sorted.insert(sortedAt, row);
    m_view.insert(at, row);
    // The new row is shown even if it would fail the filter; without groups m_filtered holds the
    // same rows as the view.
    m_filtered = m_view;
    m_viewOf = QVector<int>(m_dataset->rowCount(), -1);
    for (int v = 0; v < m_view.size(); ++v)
        m_viewOf[m_view[v]] = v;
    endInsertRows();
    computeFooters();
}

void DatasetModel::onRowsAppended(int first, int last)
{
    // While grouped or sorted, appended rows are not placed; they wait for the rebuild in
    // onReadFinished. Once one batch waits, every later batch waits too.
    if (!m_groups.isEmpty() || m_sortColumn >= 0 || m_appendPending) {
        m_appendPending = true;
        return;
    }
    // The batch must start exactly at the row count the model knew, or the model is reset.
    if (m_sorted.size() != first || m_viewOf.size() != first) {
        beginResetModel();
        rebuild(true);
        endResetModel();
        emit viewRebuilt();
        return;
    }
    const bool filtered = isFiltered();
    QVector<int> shown;
    m_sorted.reserve(last + 1);
    for (int r = first; r <= last; ++r) {
        m_sorted.append(r);
        if (!filtered || passesFilter(r))
            shown.append(r);
    }
    // m_viewOf grows to cover the whole batch, with -1 for rows failing the filter, even when none
    // are shown. The footers are left to onReadFinished.
    m_viewOf.resize(last + 1);
    std::fill(m_viewOf.begin() + first, m_viewOf.end(), -1);
    if (shown.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_view.size(), m_view.size() + shown.size() - 1);
    for (int r : qAsConst(shown)) {
        m_viewOf[r] = m_view.size();
        m_view.append(r);
        m_filtered.append(r);
    }
    endInsertRows();
}

void DatasetModel::onReadFinished()
{
    // Waiting appends are placed by a full resorting rebuild; otherwise only the footers, left
    // stale by appends, are computed.
    if (m_appendPending) {
        beginResetModel();
        rebuild(true);
        endResetModel();
        emit viewRebuilt();
        return;
    }
    computeFooters();
}

void DatasetModel::onRowRemoved(int row)
{
    // In-place patching needs no groups and the model knowing exactly one row more than the
    // dataset now has.
    if (!m_groups.isEmpty() || m_viewOf.size() != m_dataset->rowCount() + 1) {
        beginResetModel();
        rebuild(true);
        endResetModel();
        emit viewRebuilt();
        return;
    }
    // The dataset has dropped the row already: renumber the others first, so that
    // views asking during the removal see the rows they knew.
    const int at = m_viewOf.value(row, -1);
    // Later rows move down and the removed one is marked kGoneRow, taken out after renumbering;
    // isGroupRow does not take the mark as a header.
    auto drop = [row](QVector<int>& v) {
        for (int& x : v)
            if (x > row)
                --x;
            else if (x == row)
                x = kGoneRow;
    };
    drop(m_sorted);
    m_sorted.removeOne(kGoneRow);
    drop(m_view);
    // A row that is not shown, being filtered out or collapsed, is removed without row signals.
    if (at >= 0)
        beginRemoveRows(QModelIndex(), at, at);
    m_view.removeOne(kGoneRow);
    m_filtered = m_view;
    m_viewOf = QVector<int>(m_dataset->rowCount(), -1);
    for (int v = 0; v < m_view.size(); ++v)
        m_viewOf[m_view[v]] = v;
    if (at >= 0)
        endRemoveRows();
    computeFooters();
}

void DatasetModel::onRowChanged(int row)
{
    const int at = viewRow(row);
    if (at >= 0 && !m_columns.isEmpty()) {
        const int last = qMin(at + 1, rowCount() - 1); // merged cells below may change
        emit dataChanged(index(at, 0), index(last, m_columns.size() - 1));
    }
    // A changed value may change a sum.
    computeFooters();
}

// --- Sorting, filtering, grouping from the grid ----------------------------------

void DatasetModel::sort(int column, Qt::SortOrder order)
{
    // Only the upper bound is checked; a column of -1 turns sorting off, since rebuild sorts only
    // for a column of 0 or more.
    if (column >= m_columns.size())
        return;
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    rebuild(true);
    endResetModel();
    emit viewRebuilt();
}

void DatasetModel::setFilterText(int column, const QString& text)
{
    if (column < 0 || column >= m_columns.size())
        return;
    const QString folded = data::foldTurkish(text);
    // Text that folds to the current filter is no change and causes no reset.
    if (m_filterTexts[column] == folded)
        return;
    // Typing on narrows what passed before: look only at those rows.
    bool narrowing = true;
    // Narrowing means every column's new text contains the text last applied, so the rows passing
    // now are among those that passed before. Example: "ank" to "anka" narrows, while "ank" to
    // "an", or clearing, rebuilds from m_sorted without resorting.
    for (int c = 0; c < m_filterTexts.size(); ++c) {
        const QString& before = m_appliedFilter[c];
        const QString& now = c == column ? folded : m_filterTexts[c];
        if (!now.contains(before))
            narrowing = false;
    }
    beginResetModel();
    m_filterTexts[column] = folded;
    // With groups, the quick path is skipped because the groups must be built again.
    if (narrowing && m_groups.isEmpty()) {
        // A copy is passed because applyFilter reads from the same vector it writes.
        applyFilter(QVector<int>(m_filtered), m_filtered);
        m_appliedFilter = m_filterTexts;
        buildView();
        computeFooters();
    } else {
        rebuild(false);
    }
    endResetModel();
    emit viewRebuilt();
}

void DatasetModel::clearFilter()
{
    if (!isFiltered())
        return;
    beginResetModel();
    m_filterTexts = QVector<QString>(m_columns.size());
    // The sort order is kept, and every row is taken again from m_sorted.
    rebuild(false);
    endResetModel();
    emit viewRebuilt();
}

void DatasetModel::setGroupColumns(const QVector<int>& columns)
{
    beginResetModel();
    m_groupColumns = columns;
    // Every group, old and new, starts expanded, since buildGroups recreates them all.
    rebuild(true);
    endResetModel();
    emit viewRebuilt();
}

void DatasetModel::setGroupExpanded(int viewRow, bool expanded)
{
    if (!isGroupRow(viewRow))
        return;
    Group& g = m_groups[-m_view[viewRow] - 1];
    if (g.expanded == expanded)
        return;
    beginResetModel();
    g.expanded = expanded;
    // Only the view is rebuilt, so the groups, their order and the other groups' expansion stay.
    buildView();
    endResetModel();
    emit viewRebuilt();
}

void DatasetModel::setAllGroupsExpanded(bool expanded)
{
    beginResetModel();
    for (Group& g : m_groups)
        g.expanded = expanded;
    buildView();
    endResetModel();
    emit viewRebuilt();
}

// --- Values -------------------------------------------------------------------------

int DatasetModel::datasetRow(int viewRow) const
{
    const int r = m_view.value(viewRow, -1);
    // Group headers, kGoneRow and view rows out of range all give -1.
    return r >= 0 ? r : -1;
}

int DatasetModel::viewRow(int datasetRow) const
{
    return m_viewOf.value(datasetRow, -1);
}

bool DatasetModel::isGroupRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < m_view.size() && m_view[viewRow] < 0 &&
           m_view[viewRow] != kGoneRow;
}

QVariant DatasetModel::rowValue(int row, int column) const
{
    const int field = fieldOf(column);
    if (!m_dataset || field < 0 || row < 0 || row >= m_dataset->rowCount())
        return QVariant();
    // The row being edited is read from the edit buffer, so the grid shows changes not yet posted.
    if (row == m_dataset->currentRow() && m_dataset->isEditing())
        return m_dataset->value(field); // the edit buffer
    return m_dataset->value(row, field);
}

QString DatasetModel::rowText(int row, int column) const
{
    return displayText(column, rowValue(row, column));
}

QVariant DatasetModel::value(int viewRow, int column) const
{
    return rowValue(datasetRow(viewRow), column);
}

QString DatasetModel::numberPicture(int column) const
{
    const Column& c = m_columns[column];
    if (c.format)
        return c.format->displayFormat().isEmpty() ? c.format->defaultPicture()
                                                   : c.format->displayFormat();
    if (!c.picture.isEmpty())
        return c.picture;
    return c.kind == ColumnKind::Number ? QStringLiteral("0.####") : QString();
}

QString DatasetModel::displayText(int column, const QVariant& v) const
{
    const Column& c = m_columns[column];
    if (!v.isValid() || v.isNull())
        return QString();
    if (c.masked)
        return QString(v.toString().isEmpty() ? 0 : 6, QLatin1Char('*'));
    switch (c.kind) {
    case ColumnKind::Number:
        if (c.format)
            return c.format->display(v);
        return data::formatNumber(v, numberPicture(column));
    case ColumnKind::Date:
        return data::formatDate(v);
    case ColumnKind::DateTime:
        return data::formatDate(v) + QLatin1Char(' ') + data::formatTime(v);
    case ColumnKind::Time:
        return data::formatTime(v);
    case ColumnKind::Check:
        // Check cells have no text; CheckStateRole carries their state.
        return QString();
    case ColumnKind::PictureText:
        // The caption of the first picture entry matching the stored value, or empty when none
        // matches.
        for (const PictureValue& p : c.pictures)
            if (sameFlag(v, p.value))
                return p.caption;
        return QString();
    case ColumnKind::Memo:
        return v.toString().simplified();
    case ColumnKind::Text:
        break;
    }
    // Text columns use the format item, then the picture, then the variant's own type.
    if (c.format)
        return c.format->display(v);
    if (!c.picture.isEmpty())
        return data::formatNumber(v, c.picture);
    switch (static_cast<int>(v.type())) {
    case QMetaType::QDate:
        return data::formatDate(v);
    case QMetaType::QTime:
        return data::formatTime(v);
    case QMetaType::QDateTime:
        return data::formatDate(v) + QLatin1Char(' ') + data::formatTime(v);
    case QMetaType::Double:
        return data::formatNumber(v, QStringLiteral("0.####"));
    default:
        return v.toString();
    }
}

QVariant DatasetModel::footerValue(int column) const
{
    return m_footers.value(column);
}

QString DatasetModel::footerText(int column) const
{
    const QVariant v = footerValue(column);
    if (!v.isValid())
        return QString();
    if (m_columns[column].footer == FooterKind::Count)
        return QString::number(v.toInt());
    const QString picture = numberPicture(column);
    return data::formatNumber(v, picture.isEmpty() ? QStringLiteral(",0.##") : picture);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_view.size();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_view.size() || index.column() >= m_columns.size())
        return QVariant();
    const int viewRow = index.row();
    const Column& c = m_columns[index.column()];
    // Header rows answer only the group roles. Their caption ends with the number of filtered rows
    // in the group: a group over filtered rows 3..7 shows "(5)".
    if (isGroupRow(viewRow)) {
        const Group& g = m_groups[-m_view[viewRow] - 1];
        switch (role) {
        case IsGroupRole:
            return true;
        case DatasetRowRole:
            return -1;
        case GroupCaptionRole:
            return g.caption + QStringLiteral(" (%1)").arg(g.last - g.first + 1);
        case GroupLevelRole:
            return g.level;
        case GroupExpandedRole:
            return g.expanded;
        default:
            return QVariant();
        }
    }
    const int row = m_view[viewRow];
    // A row marked gone during a removal shows nothing.
    if (row < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), rowValue(row, index.column()));
    case Qt::EditRole:
        return rowValue(row, index.column());
    case Qt::CheckStateRole:
        if (c.kind != ColumnKind::Check)
            return QVariant();
        return sameFlag(rowValue(row, index.column()), c.checkedValue) ? Qt::Checked
                                                                       : Qt::Unchecked;
    case Qt::DecorationRole:
        if (!c.icon.isNull())
            return c.icon;
        if (c.kind == ColumnKind::PictureText) {
            const QVariant v = rowValue(row, index.column());
            for (const PictureValue& p : c.pictures)
                if (sameFlag(v, p.value))
                    return p.icon;
        }
        return QVariant();
    case Qt::ForegroundRole:
        return c.textColor.isValid() ? QVariant(c.textColor) : QVariant();
    case Qt::FontRole:
        if (!c.bold)
            return QVariant();
        {
            // Only the weight is set: the view's own family and size stay.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    case Qt::TextAlignmentRole:
        // An alignment of zero means unset: numbers go right, everything else left.
        if (c.alignment)
            return static_cast<int>(c.alignment);
        return static_cast<int>(c.kind == ColumnKind::Number ? Qt::AlignRight | Qt::AlignVCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
    case DatasetRowRole:
        return row;
    case IsGroupRole:
        return false;
    case MergedRole: {
        // A cell merges with the one above when the column merges equal values and both stored
        // values are equal. The first row, and the first row after a header, never merge.
        if (!c.mergeEqual || viewRow == 0 || isGroupRow(viewRow - 1))
            return false;
        const QVariant above = rowValue(m_view[viewRow - 1], index.column());
        return above == rowValue(row, index.column());
    }
    default:
        return QVariant();
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || !index.isValid() || !m_dataset || isGroupRow(index.row()))
        return false;
    const Column& c = m_columns[index.column()];
    const int field = fieldOf(index.column());
    if (field < 0 || c.readOnly)
        return false;
    QVariant stored = value;
    if (role == Qt::CheckStateRole) {
        if (c.kind != ColumnKind::Check)
            return false;
        // A check state is turned into the column's checked or unchecked stored value.
        stored = value.toInt() == Qt::Checked ? c.checkedValue : c.uncheckedValue;
    } else if (role != Qt::EditRole) {
        return false;
    }
    const int row = datasetRow(index.row());
    // The row callback can refuse single rows; flags() asks it too.
    if (m_rowEditable && !m_rowEditable(row))
        return false;
    try {
        // Writing makes the edited row the dataset's current row; the value goes into the
        // dataset's edit buffer.
        if (m_dataset->currentRow() != row)
            m_dataset->setCurrentRow(row);
        // The same value written again while already editing counts as success with no write.
        if (m_dataset->value(field) == stored && m_dataset->isEditing())
            return true;
        m_dataset->setValue(field, stored);
    } catch (const db::DbError& e) {
        // A failed write becomes a writeFailed message and the edit is refused.
        emit writeFailed(db::describeError(e));
        return false;
    } catch (const std::exception& e) {
        emit writeFailed(QStringLiteral("Değer kaydedilemedi.\n\n") + QString::fromUtf8(e.what()));
        return false;
    }
    const int at = viewRow(row);
    if (at >= 0)
        emit dataChanged(this->index(at, index.column()), this->index(at, index.column()));
    return true;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Header rows can be selected but never edited.
    if (isGroupRow(index.row()))
        return f;
    const Column& c = m_columns[index.column()];
    if (m_editable && !c.readOnly && fieldOf(index.column()) >= 0 &&
        (!m_rowEditable || m_rowEditable(datasetRow(index.row())))) {
        // Check columns are checkable rather than editable; picture-text columns are editable only
        // when they have a picture list.
        if (c.kind == ColumnKind::Check)
            f |= Qt::ItemIsUserCheckable;
        else if (c.kind != ColumnKind::PictureText || !c.pictures.isEmpty())
            f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns[section].caption;
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace grid
