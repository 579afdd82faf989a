#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "grid/GridColumn.h"

namespace db {
class Dataset;
}

namespace grid {

class DatasetModel;
class GridView;
class GroupPanel;

// The data grid of the list, report and entry screens: a screen declares its columns
// over a dataset and the grid shows them in up to three bands (fixed left, scrolling
// middle, fixed right), with a filter row under the headers, a footer with counts and
// sums, sorting by header click, an optional group-by panel, and either read-only
// browsing or editing in place.
//
// Columns are addressed by their index in the list given to setColumns() (the
// "logical" index), which never changes while the grid lives; their order on screen
// is the "visual" index, counted over all bands from the left.
//
// Rows are addressed by their dataset row number, except where "view row" is said:
// the rows the grid shows, filtered, sorted and grouped.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const;
    DatasetModel* model() const { return m_model; }

    // --- Columns -------------------------------------------------------------
    // Replaces all columns and their layout with the designed one.
    void setColumns(const QVector<GridColumn>& columns);
    int columnCount() const;
    const GridColumn& column(int logical) const;
    // Logical index of the column showing the field, or -1.
    int columnIndex(const QString& field) const;
    QString columnField(int logical) const;
    // The caption as one line (two-line captions joined with a space).
    QString columnCaption(int logical) const;

    bool isColumnVisible(int logical) const;
    void setColumnVisible(int logical, bool visible);
    int columnWidth(int logical) const;
    void setColumnWidth(int logical, int width);
    // Position counted over all bands from the left; a column stays in its band.
    int visualIndex(int logical) const;
    void moveColumn(int logical, int visualIndex);
    // Logical indexes of all columns (hidden ones too) in their order on screen.
    QVector<int> columnsInViewOrder() const;
    // The picture a number column writes its values with right now (format item's
    // display format, its default picture, or the column's picture); empty otherwise.
    QString numberPicture(int logical) const;

    // --- Sorting and grouping -----------------------------------------------
    // -1 when unsorted.
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;
    void sortBy(int logical, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSort();

    // Grouped fields, outermost first.
    QStringList groupedFields() const;
    void groupBy(const QString& field); // adds a level
    void setGroupedFields(const QStringList& fields);
    void ungroup();
    void setGroupPanelVisible(bool visible);
    bool isGroupPanelVisible() const;
    void expandAll();
    void collapseAll();

    // --- Rows ------------------------------------------------------------------
    // Dataset rows in view order: filtered, sorted, and with every group expanded.
    QVector<int> rowsInViewOrder() const;
    // Rows that pass the filter.
    int filteredRowCount() const;
    // The shown text and the stored value of a cell of a dataset row.
    QString cellText(int datasetRow, int logical) const;
    QVariant cellValue(int datasetRow, int logical) const;
    // Dataset row of the current view row, -1 on none or on a group row.
    int currentRow() const;
    // The column (logical) of the cell the cursor is in, -1 on none.
    int currentColumn() const;

    // --- Filter row ------------------------------------------------------------
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    // The text shown in the filter row while it is empty.
    void setFilterHint(const QString& hint);
    QString filterHint() const;
    void setFilterText(int logical, const QString& text);
    QString filterText(int logical) const;
    void clearFilter();
    // Clears nothing; focuses the filter box under the column, cursor at its end.
    void editFilter(int logical);

    // --- Footer ----------------------------------------------------------------
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    // Count or sum of the rows passing the filter; invalid for a column without one.
    QVariant footerValue(int logical) const;
    // The same as shown, in the column's format.
    QString footerText(int logical) const;

    // --- Looks -----------------------------------------------------------------
    // Three bands (true, the default) or one plain table of all columns.
    void setBanded(bool banded);
    void setHeaderHeight(int pixels);
    void setRowHeight(int pixels);
    void setAlternatingRows(bool on);
    void setAlternateRowColor(const QColor& color);
    // Columns share the width of the grid (true) or keep their own widths.
    void setFillWidth(bool fill);

    // --- Browsing and editing --------------------------------------------------
    // Read-only (the default): whole rows selected, doubleClicked() and enterPressed().
    // Editable: cells edited in place; Enter goes to the next cell, Tab from the last
    // cell to the next row; a row is posted when the user leaves it.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // In a read-only grid, Enter moves the cursor to the next cell (from the row's last
    // cell to the first of the next row), the row following it, instead of giving
    // enterPressed().
    void setEnterMovesToNextCell(bool moves);
    // Puts the cursor into the first visible cell of the dataset's current row.
    void focusFirstCell();

signals:
    void doubleClicked(int datasetRow);
    void enterPressed(int datasetRow);
    // Something a saved layout keeps changed (visibility, order, width, sort, grouping).
    void layoutChanged();
    void columnVisibilityChanged(int logical, bool visible);
    void filterChanged();
    // Posting a row failed (the row stays current and in edit), or a cell's value could
    // not be written. The text is the Turkish sentence with the engine's text beneath
    // it. While nothing is connected here the grid shows it in the error box itself.
    void errorOccurred(const QString& message);

private:
    friend class GridView;
    friend class GroupPanel;
    friend class FilterHeader;
    friend class FilterStrip;
    friend class FooterBar;
    struct Private;
    Private* d;
    DatasetModel* m_model = nullptr;
};

} // namespace grid
