#pragma once

#include <QPointer>
#include <QVector>

#include "grid/GridLayoutTarget.h"

namespace grid {

class DataGrid;

// A data grid as the layout store, the column chooser and the export see it. Columns
// are known in the layout file by their field; a column without one (or a second
// column over the same field) by its field and its index after a "#".
class DataGridTarget : public GridLayoutTarget
{
public:
    explicit DataGridTarget(DataGrid* grid);

    DataGrid* grid() const { return m_grid; }

    int layoutColumnCount() const override;
    QString layoutColumnKey(int column) const override;
    QString layoutColumnCaption(int column) const override;
    ColumnLayout columnLayout(int column) const override;
    void setColumnLayouts(const QVector<ColumnLayout>& layouts) override;
    void setLayoutColumnVisible(int column, bool visible) override;
    void clearLayoutFilter() override;

    int exportRowCount() const override;
    QVariant exportValue(int row, int column) const override;
    QString exportPicture(int column) const override;
    FooterKind exportFooter(int column) const override;
    QVariant exportFooterValue(int column) const override;

private:
    QPointer<DataGrid> m_grid;
    mutable QVector<int> m_rows; // dataset rows in view order, taken by exportRowCount()
};

} // namespace grid
