#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "grid/PivotDeclaration.h"

namespace grid {

// The cells of a pivot, made from long rows (one per combination of the row and column
// fields, with the summed values, as PivotGenerator reads them): a row per row key, a
// column per column key and value, totals at the right (one column per value) and at the
// bottom (one row, "Toplam"), where they meet the grand total.
//
// Keys are sorted: numbers by value, dates by date, text the Turkish way, empty first.
// A key shows only when rows came for it; a cell no row came for is empty (an invalid
// figure), not zero. Totals sum the cells that have a figure.
//
// Table columns from the left: one per row field (the key's parts), then for every column
// key one per value, then the totals, one per value (none when the declaration has no
// column fields). Table rows: one per row key, then the totals row (none while empty).
class PivotModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Key = QVector<QVariant>; // one part per field, outer first

    explicit PivotModel(PivotDeclaration declaration, QObject* parent = nullptr);

    const PivotDeclaration& declaration() const { return m_declaration; }

    // Replaces the contents. Fields are named as the declaration names them (case does
    // not matter); a declared field the rows lack is read as empty.
    void setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows);
    void clear();

    // --- Figures -----------------------------------------------------------------------
    const QVector<Key>& rowKeys() const { return m_rowKeys; }
    const QVector<Key>& columnKeys() const { return m_columnKeys; }
    // Invalid where nothing was summed.
    QVariant cell(const Key& rowKey, const Key& columnKey, int value = 0) const;
    QVariant rowTotal(const Key& rowKey, int value = 0) const;
    QVariant columnTotal(const Key& columnKey, int value = 0) const;
    QVariant grandTotal(int value = 0) const;

    // --- The table ---------------------------------------------------------------------
    int keyColumnCount() const { return m_declaration.rowFields.size(); }
    int valueCount() const { return m_declaration.values.size(); }
    bool isKeyColumn(int column) const { return column >= 0 && column < keyColumnCount(); }
    bool isTotalColumn(int column) const;
    bool isTotalRow(int row) const { return !m_rowKeys.isEmpty() && row == m_rowKeys.size(); }
    // The column key of a cell column, -1 for key and total columns.
    int columnKeyIndex(int column) const;
    // The value a cell or total column shows, -1 for key columns.
    int valueIndex(int column) const;
    // A stable name of a table column: the row field; "LITRE@2025.3" for a cell column
    // (the value, then the column key's parts); "LITRE@Toplam" for a total column.
    QString columnName(int column) const;

    // A cell's figure (a double, invalid when empty) or, in a key column, the key's part.
    QVariant figure(int row, int column) const;
    // The same as shown: figures in the value's number format.
    QString text(int row, int column) const;
    // The number picture of a value as shown now (format item, else the declared picture).
    QString picture(int value) const;

    // --- Nested column headers -----------------------------------------------------------
    // Header lines: one per column field, and one for the value captions when there are
    // several values; at least one.
    int headerLevels() const;
    // The header texts of a column from the top. A path shorter than headerLevels()
    // has its last text stand over the remaining lines.
    QStringList headerPath(int column) const;
    // Whether two columns share one header cell on a line (the same outer keys).
    bool sharesHeaderCell(int a, int b, int level) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the text; EditRole: the figure; alignment; bold totals.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal: the header path on one line ("2025 3 Mart").
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Sum
    {
        double value = 0;
        bool present = false;
        void add(double v)
        {
            value += v;
            present = true;
        }
        QVariant figure() const { return present ? QVariant(value) : QVariant(); }
    };

    int cellIndex(int rowKey, int columnKey, int value) const;
    int rowKeyIndex(const Key& key) const;
    int columnKeyIndexOf(const Key& key) const;
    QString valueText(int value, const QVariant& figure) const;

    PivotDeclaration m_declaration;
    QVector<Key> m_rowKeys;
    QVector<Key> m_columnKeys;
    QHash<QString, int> m_rowIndex;    // key's identity -> its place in m_rowKeys
    QHash<QString, int> m_columnIndex; // the same for m_columnKeys
    QVector<Sum> m_cells;              // [rowKey][columnKey][value]
    QVector<Sum> m_rowTotals;          // [rowKey][value]
    QVector<Sum> m_columnTotals;       // [columnKey][value]
    QVector<Sum> m_grandTotals;        // [value]
};

} // namespace grid
