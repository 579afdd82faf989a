/*
 * Adapts a DataGrid to the GridLayoutTarget interface, so the layout store, the column chooser and
 * the export read and write columns only through the grid's public calls. Layout reads report each
 * column's visibility, screen position, width, sort and group level. setColumnLayouts writes them
 * back in one pass: it moves the columns by saved position, then applies the sort and the grouping
 * again. Export must start with exportRowCount, which takes a snapshot of the dataset rows in view
 * order; exportValue then reads that snapshot by export row. The calls that check the grid pointer
 * return zero, empty or None once the grid is gone.
 */
#include "grid/DataGridTarget.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <algorithm>

#include "grid/DataGrid.h"

namespace grid {

DataGridTarget::DataGridTarget(DataGrid* grid) : m_grid(grid)
{
}

int DataGridTarget::layoutColumnCount() const
{
    return m_grid ? m_grid->columnCount() : 0;
}

// The key is the field when no earlier column uses the same field, compared without case.
// Otherwise, and for a fieldless column, it is the field plus "#" and the logical index. Example:
// columns 0 and 2 both on "KOD" give "KOD" and "KOD#2", and a fieldless column 3 gives "#3".
QString DataGridTarget::layoutColumnKey(int column) const
{
    const QString field = m_grid->columnField(column);
    bool unique = !field.isEmpty();
    for (int c = 0; unique && c < column; ++c)
        unique = m_grid->columnField(c).compare(field, Qt::CaseInsensitive) != 0;
    return unique ? field : field + QLatin1Char('#') + QString::number(column);
}

QString DataGridTarget::layoutColumnCaption(int column) const
{
    return m_grid->columnCaption(column);
}

ColumnLayout DataGridTarget::columnLayout(int column) const
{
    ColumnLayout l;
    l.visible = m_grid->isColumnVisible(column);
    l.position = m_grid->visualIndex(column);
    const int width = m_grid->columnWidth(column);
    // A width of zero or less is saved as -1, which setColumnLayouts skips, so the grid keeps its
    // own width.
    l.width = width > 0 ? width : -1;
    // The grid sorts by one column only, so that column gets sort index 0 and every other column
    // keeps the default.
    if (m_grid->sortColumn() == column) {
        l.sortIndex = 0;
        l.sortOrder = m_grid->sortOrder();
    }
    const QString field = m_grid->columnField(column);
    // The level in groupedFields, outermost 0, or -1 when the field is not grouped; fieldless
    // columns keep the default.
    if (!field.isEmpty())
        l.groupIndex = m_grid->groupedFields().indexOf(field);
    return l;
}

void DataGridTarget::setColumnLayouts(const QVector<ColumnLayout>& layouts)
{
    // Only as many columns as both the grid and the saved list have are touched; extra grid
    // columns keep their state and are not moved.
    const int n = std::min(layoutColumnCount(), layouts.size());
    QVector<int> byPosition;
    int sorted = -1;
    QVector<QPair<int, QString>> grouped;
    for (int c = 0; c < n; ++c) {
        const ColumnLayout& l = layouts[c];
        m_grid->setColumnVisible(c, l.visible);
        if (l.width > 0)
            m_grid->setColumnWidth(c, l.width);
        byPosition.append(c);
        // If several saved columns carry sort index 0, the last one wins.
        if (l.sortIndex == 0)
            sorted = c;
        if (l.groupIndex >= 0 && !m_grid->columnField(c).isEmpty())
            grouped.append({l.groupIndex, m_grid->columnField(c)});
    }
    // Placing the columns from the left one by one leaves each where it belongs.
    std::stable_sort(byPosition.begin(), byPosition.end(),
                     [&](int a, int b) { return layouts[a].position < layouts[b].position; });
    // Saved positions with gaps or ties still end up as positions 0..n-1, and tied columns keep
    // their logical order.
    for (int i = 0; i < byPosition.size(); ++i)
        m_grid->moveColumn(byPosition[i], i);

    // Without a saved sort column, a sort that was active before the load is cleared.
    if (sorted >= 0)
        m_grid->sortBy(sorted, layouts[sorted].sortOrder);
    else
        m_grid->clearSort();

    // Stable sorting by saved level puts the outermost level first; equal levels keep column
    // order.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList fields;
    for (const auto& g : grouped)
        fields.append(g.second);
    if (fields != m_grid->groupedFields())
        m_grid->setGroupedFields(fields);
}

void DataGridTarget::setLayoutColumnVisible(int column, bool visible)
{
    m_grid->setColumnVisible(column, visible);
}

void DataGridTarget::clearLayoutFilter()
{
    if (m_grid)
        m_grid->clearFilter();
}

int DataGridTarget::exportRowCount() const
{
    // The snapshot fixes the export's row order and count. exportValue reads only this snapshot,
    // so this call must come first and again after the grid changes.
    m_rows = m_grid ? m_grid->rowsInViewOrder() : QVector<int>();
    return m_rows.size();
}

QVariant DataGridTarget::exportValue(int row, int column) const
{
    // A row outside the snapshot exports as an invalid value.
    const int datasetRow = m_rows.value(row, -1);
    if (datasetRow < 0)
        return QVariant();
    const GridColumn& col = m_grid->column(column);
    const QVariant value = m_grid->cellValue(datasetRow, column);
    switch (col.kind) {
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::DateTime:
    case ColumnKind::Time:
        // Number, date and time columns export the stored value so its type is kept; masked ones
        // export the shown text instead.
        return col.masked ? QVariant(m_grid->cellText(datasetRow, column)) : value;
    case ColumnKind::Check:
        if (value.isNull() || !value.isValid())
            return QVariant();
        // True only when the stored value equals the checked value as a QVariant; null or invalid
        // exports as empty.
        return QVariant(value == col.checkedValue);
    case ColumnKind::Text:
    case ColumnKind::PictureText:
    case ColumnKind::Memo:
        break;
    }
    // Text, picture-text and memo columns export what the cell shows.
    return m_grid->cellText(datasetRow, column);
}

QString DataGridTarget::exportPicture(int column) const
{
    return m_grid->numberPicture(column);
}

FooterKind DataGridTarget::exportFooter(int column) const
{
    // While the footer is hidden, no column exports a footer.
    if (!m_grid || !m_grid->isFooterVisible())
        return FooterKind::None;
    return m_grid->column(column).footer;
}

QVariant DataGridTarget::exportFooterValue(int column) const
{
    return m_grid ? m_grid->footerValue(column) : QVariant();
}

} // namespace grid
