/*
 * Turns what a DataGrid shows into a TablePrint and a Formats. tableOf takes the visible columns
 * and the rows in view order, then the footers, all keyed to one list of shown columns. formatsOf
 * maps each number column that has a field to its format item or to the grid's number picture.
 */
#include "printing/GridPrint.h"

#include "grid/DataGrid.h"
#include "grid/GridColumn.h"

namespace printing {

TablePrint tableOf(const grid::DataGrid& grid)
{
    TablePrint table;
    // Logical indices of the printed columns, in view order, so each row's values and footers line
    // up with table.columns.
    QVector<int> shown;
    for (int logical : grid.columnsInViewOrder()) {
        const grid::GridColumn& c = grid.column(logical);
        if (!grid.isColumnVisible(logical) || c.isPictureOnly())
            continue;
        shown << logical;
        TableColumn column;
        column.field = c.field;
        column.caption = grid.columnCaption(logical);
        column.width = grid.columnWidth(logical);
        const bool number = c.kind == grid::ColumnKind::Number;
        // Only the horizontal part of a set alignment is kept, so AlignLeft | AlignVCenter prints
        // as AlignLeft. With no alignment set, numbers go right and everything else left.
        column.alignment = c.alignment ? c.alignment & Qt::AlignHorizontal_Mask
                                       : (number ? Qt::AlignRight : Qt::AlignLeft);
        if (number)
            column.picture = grid.numberPicture(logical);
        column.summed = c.footer == grid::FooterKind::Sum;
        table.columns << column;
    }
    for (int row : grid.rowsInViewOrder()) {
        QVector<QVariant> values;
        values.reserve(shown.size());
        for (int logical : shown) {
            const grid::GridColumn& c = grid.column(logical);
            const QVariant v = grid.cellValue(row, logical);
            // Unmasked numbers stay raw values for the picture. A check cell prints Evet only when
            // it equals the column's checked value, otherwise nothing. Everything else prints as
            // the grid's cell text.
            if (c.kind == grid::ColumnKind::Number && !c.masked)
                values << v;
            else if (c.kind == grid::ColumnKind::Check)
                values << (v.isValid() && !v.isNull() && v == c.checkedValue
                               ? QStringLiteral("Evet")
                               : QString());
            else
                values << grid.cellText(row, logical);
        }
        table.rows << values;
    }
    for (int logical : shown) {
        const QVariant v = grid.footerValue(logical);
        // A column with no footer value gets a null footer rather than empty text.
        table.footers << (v.isValid() ? QVariant(grid.footerText(logical)) : QVariant());
    }
    return table;
}

Formats formatsOf(const grid::DataGrid& grid)
{
    Formats formats;
    // Hidden columns are included here, unlike in tableOf.
    for (int logical = 0; logical < grid.columnCount(); ++logical) {
        const grid::GridColumn& c = grid.column(logical);
        if (c.kind == grid::ColumnKind::Number && !c.field.isEmpty()) {
            if (c.format)
                formats.format({c.field}, c.format);
            else
                formats.picture({c.field}, grid.numberPicture(logical));
        }
    }
    return formats;
}

} // namespace printing
