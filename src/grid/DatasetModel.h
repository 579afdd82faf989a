#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "db/Dataset.h"
#include "grid/GridColumn.h"

namespace grid {

// Whether a stored value is the given flag or choice value (a check column's ticked
// value, a picture's value), compared as text; NULL is none of them.
bool sameFlag(const QVariant& stored, const QVariant& flag);

// A table model over a dataset: one column per declared field, values read from the
// dataset's compact rows only for what the view paints. Sorting, filtering and
// grouping work on a vector of row numbers (the view order), never on copies of rows.
// Follows the dataset's signals (rows reset, inserted, removed, changed).
//
// A view row is either a dataset row or, when grouped, a group row that heads the
// rows of one value of a grouped field and can be expanded or collapsed.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Column = GridColumn;

    enum Role
    {
        DatasetRowRole = Qt::UserRole + 1, // dataset row, -1 on a group row
        IsGroupRole,                       // true on a group row
        GroupCaptionRole,                  // "Caption : value (count)"
        GroupLevelRole,
        GroupExpandedRole,
        MergedRole // the cell repeats the value of the row above in a merged column
    };

    explicit DatasetModel(db::Dataset* dataset, QObject* parent = nullptr);

    void setColumns(const QVector<Column>& columns);
    const QVector<Column>& columns() const { return m_columns; }
    db::Dataset* dataset() const { return m_dataset; }
    void setDataset(db::Dataset* dataset);
    void setEditable(bool editable) { m_editable = editable; }
    // Narrows editing to the dataset rows the rule allows (none set: every row).
    void setRowEditable(std::function<bool(int datasetRow)> rule)
    {
        m_rowEditable = std::move(rule);
    }
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The raw value of a cell of a view row (EditRole gives it too).
    QVariant value(int viewRow, int column) const;
    // Raw value and shown text of a dataset row.
    QVariant rowValue(int datasetRow, int column) const;
    QString rowText(int datasetRow, int column) const;
    QString displayText(int column, const QVariant& value) const;
    // The picture a number column formats with now; empty for other columns.
    QString numberPicture(int column) const;

    int datasetRow(int viewRow) const;
    // View row of a dataset row, -1 when filtered out or in a collapsed group.
    int viewRow(int datasetRow) const;
    bool isGroupRow(int viewRow) const;
    // Dataset rows passing the filter in view order, groups expanded.
    const QVector<int>& filteredRows() const { return m_filtered; }

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Per column filter texts, matched case-insensitively the Turkish way against
    // the shown text; all must match.
    void setFilterText(int column, const QString& text);
    QString filterText(int column) const { return m_filterTexts.value(column); }
    void clearFilter();
    bool isFiltered() const;

    void setGroupColumns(const QVector<int>& columns);
    const QVector<int>& groupColumns() const { return m_groupColumns; }
    void setGroupExpanded(int viewRow, bool expanded);
    void setAllGroupsExpanded(bool expanded);

    // Count or sum over the rows passing the filter; invalid without a footer.
    QVariant footerValue(int column) const;
    QString footerText(int column) const;

signals:
    // Footer values may have changed.
    void footerChanged();
    // Rows were re-ordered, filtered or grouped (after a model reset).
    void viewRebuilt();
    // setData() could not write a value (the dataset refused it, or posting the row it
    // left failed); the text is the Turkish sentence with the engine's text beneath.
    void writeFailed(const QString& message);

private:
    struct Group
    {
        int level;
        int first; // range in m_filtered
        int last;
        bool expanded;
        QString caption;
    };

    void resolveFields();
    void connectFormats();
    void rebuild(bool resort);
    void sortRows(QVector<int>& rows, int column, Qt::SortOrder order) const;
    void applyFilter(const QVector<int>& from, QVector<int>& to) const;
    void buildGroups();
    void buildView();
    void computeFooters();
    void onRowInserted(int row);
    void onRowRemoved(int row);
    // Rows a read in steps added at the end: shown after the others when they pass the
    // filter; the footers wait for the end of the read. A sorted or grouped view takes
    // them in once, when the read ends, instead of sorting everything again each step.
    void onRowsAppended(int first, int last);
    void onReadFinished();
    void onRowChanged(int row);
    bool passesFilter(int row) const;
    int fieldOf(int column) const { return m_fieldIndex.value(column, -1); }

    QPointer<db::Dataset> m_dataset;
    QVector<Column> m_columns;
    QVector<int> m_fieldIndex; // dataset field of each column, -1 when missing
    bool m_editable = false;
    std::function<bool(int)> m_rowEditable;

    QVector<int> m_sorted;        // all dataset rows in sort order
    QVector<int> m_filtered;      // those passing the filter, grouped order
    QVector<int> m_view;          // >= 0 dataset row, < 0 group -(g + 1)
    QVector<int> m_viewOf;        // dataset row to view row, -1 when not shown
    bool m_appendPending = false; // rows read in steps wait for the end of the read
    QVector<Group> m_groups;
    QVector<QString> m_filterTexts; // folded
    QVector<QString> m_appliedFilter;
    QVector<int> m_groupColumns;
    QVector<QVariant> m_footers;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace grid
