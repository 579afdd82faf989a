#pragma once

#include "grid/GridLayoutTarget.h"
#include "printing/ReportEngine.h"

namespace printing {

// A report's rows as the grid kit's spreadsheet export sees them: every column shown,
// in the order of the data, captioned with its name.
class ReportTableTarget : public grid::GridLayoutTarget
{
public:
    explicit ReportTableTarget(ReportTable table) : m_table(std::move(table)) {}

    int layoutColumnCount() const override { return m_table.names.size(); }
    QString layoutColumnKey(int column) const override { return m_table.names.value(column); }
    QString layoutColumnCaption(int column) const override { return m_table.names.value(column); }
    grid::ColumnLayout columnLayout(int column) const override
    {
        grid::ColumnLayout layout;
        layout.position = column;
        return layout;
    }
    void setColumnLayouts(const QVector<grid::ColumnLayout>&) override {}
    void setLayoutColumnVisible(int, bool) override {}
    void clearLayoutFilter() override {}

    int exportRowCount() const override { return m_table.rows.size(); }
    QVariant exportValue(int row, int column) const override
    {
        return m_table.rows.value(row).value(column);
    }
    QString exportPicture(int column) const override { return m_table.pictures.value(column); }

private:
    ReportTable m_table;
};

} // namespace printing
