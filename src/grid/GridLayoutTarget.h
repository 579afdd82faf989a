#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "grid/GridColumn.h"

namespace grid {

// One column's arrangement, as a saved layout keeps it.
struct ColumnLayout
{
    bool visible = true;
    int position = 0;   // place among all columns of the view, from the left
    int width = -1;     // pixels; -1 when the grid cannot tell (a hidden column)
    int sortIndex = -1; // place among the sorted columns, -1 when not sorted by it
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    int groupIndex = -1; // place in the group-by panel, -1 when not grouped by it

    bool operator==(const ColumnLayout& o) const
    {
        return visible == o.visible && position == o.position && width == o.width &&
               sortIndex == o.sortIndex && (sortIndex < 0 || sortOrder == o.sortOrder) &&
               groupIndex == o.groupIndex;
    }
    bool operator!=(const ColumnLayout& o) const { return !(*this == o); }
};

// What the layout store, the column chooser and the spreadsheet export need of a grid
// view. Columns are numbered as the grid was designed (their logical index), whatever
// the user has done to their order since.
class GridLayoutTarget
{
public:
    virtual ~GridLayoutTarget() = default;

    // --- Columns and their arrangement -----------------------------------------------
    virtual int layoutColumnCount() const = 0;
    // The name a layout file knows the column by: its field, or another name unique
    // within the view for a column without one.
    virtual QString layoutColumnKey(int column) const = 0;
    virtual QString layoutColumnCaption(int column) const = 0;
    virtual ColumnLayout columnLayout(int column) const = 0;
    // Every column at once, indexed by column: positions form 0..n-1, sort and group
    // places are numbered from 0 without gaps. A width of -1 keeps the present one.
    virtual void setColumnLayouts(const QVector<ColumnLayout>& layouts) = 0;
    virtual void setLayoutColumnVisible(int column, bool visible) = 0;
    // The user's filter, which a layout never keeps.
    virtual void clearLayoutFilter() = 0;

    // --- Contents, for the export ------------------------------------------------------
    // Every row the grid shows, in its order, with grouped rows expanded (group header
    // rows are not rows here).
    virtual int exportRowCount() const = 0;
    // The value to write: a number type, QDate, QDateTime, QTime, bool or text; an
    // invalid or null value leaves the cell empty.
    virtual QVariant exportValue(int row, int column) const = 0;
    // The picture format numbers of the column show in (",0.00 ;-,0.00 "), or empty.
    virtual QString exportPicture(int column) const = 0;
    // What the grid's footer shows under the column (a count or a sum of the rows it
    // shows) and its figure; none by default.
    virtual FooterKind exportFooter(int) const { return FooterKind::None; }
    virtual QVariant exportFooterValue(int) const { return QVariant(); }

    // The visible columns from the left.
    QVector<int> visibleColumnsInViewOrder() const;
    // Every column from the left.
    QVector<int> columnsInViewOrder() const;
};

} // namespace grid
