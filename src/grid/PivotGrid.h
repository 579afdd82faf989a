#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <memory>

#include "grid/PivotDeclaration.h"

class QTableView;

namespace data {
class InstallPaths;
}

namespace grid {

class GridLayoutTarget;
class LayoutStore;
class PivotHeader;
class PivotModel;
struct PivotRows;

// A column of a pivot as printed: what a printed table needs of it.
struct PivotTableColumn
{
    QString field;   // the model's column name ("PLAKA", "LITRE@2025.3", "LITRE@Toplam")
    QString caption; // the header's lines joined ("2025 3 Mart")
    int width = 80;  // pixels on screen
    Qt::Alignment alignment = Qt::AlignLeft;
    QString picture; // the value's number picture, empty for a key column
    bool summed = false;
};

// The pivot as a table to print: the columns shown, in their order, the key rows (keys
// as shown, figures as numbers, invalid where a cell is empty) and the totals row as
// footers ("Toplam" under the first key column).
struct PivotTable
{
    QVector<PivotTableColumn> columns;
    QVector<QVector<QVariant>> rows;
    QVector<QVariant> footers;

    QStringList captions() const;
};

// The grid that holds a pivot: nested column headers (PivotHeader), cells in the values'
// number formats, the totals row and columns in bold; "Excel'e Aktar" through the grid
// kit's spreadsheet writer, a table for printing, and a saved layout (the widths of the
// row fields' columns, of each value's cells and of its total column) in the grid kit's
// layout file under the declaration's layout name.
class PivotGrid : public QWidget
{
    Q_OBJECT
public:
    explicit PivotGrid(const PivotDeclaration& declaration, QWidget* parent = nullptr);
    ~PivotGrid() override;

    const PivotDeclaration& declaration() const;
    PivotModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    PivotHeader* header() const { return m_header; }
    // The view of the row fields' columns that stays at the left over view().
    QTableView* fixedView() const;

    // Replaces the contents with long rows (see PivotModel::setRows); the widths stay.
    void setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows);
    void setRows(const PivotRows& rows);
    void clear();
    // No row came.
    bool isEmpty() const;

    // --- Export and printing -----------------------------------------------------------
    // "Excel'e Aktar": asks for the file with the program's save dialog and writes the
    // pivot (grid::DisVeri): a caption row, the key rows, the totals as a row of sums.
    bool exportToExcel();
    // The same without the dialog.
    bool exportXlsx(const QString& fileName, QString* error = nullptr);
    // The grid as the spreadsheet writer sees it.
    const GridLayoutTarget& exportTarget() const;
    PivotTable table() const;

    // --- Saved layout ------------------------------------------------------------------
    // The grid as the layout store sees it: a column per row field, one per value (the
    // width of its cells) and one per value's total ("LITRE#Toplam").
    GridLayoutTarget& layoutTarget();
    // <program>/Ayarlar/<layout name>; empty without a layout name.
    QString layoutFile(const data::InstallPaths& paths) const;
    // When the screen is shown and when it closes (Shift held skips both, as for every
    // saved grid layout). False without a layout name or when nothing was applied/written.
    bool restoreLayout(const data::InstallPaths& paths);
    bool storeLayout(const data::InstallPaths& paths);

    // The width of a layout column (see layoutTarget()), and setting it for every table
    // column it stands for.
    int layoutWidth(int layoutColumn) const;
    void setLayoutWidth(int layoutColumn, int width);
    // The layout column a table column belongs to.
    int layoutColumnOf(int tableColumn) const;

private:
    class ExportTarget;
    class LayoutTarget;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void applyWidths();
    void placeFixedColumns();

    PivotModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    PivotHeader* m_header = nullptr;
    QTableView* m_fixed = nullptr;
    PivotHeader* m_fixedHeader = nullptr;
    QVector<int> m_widths; // per layout column
    bool m_applyingWidths = false;
    std::unique_ptr<ExportTarget> m_exportTarget;
    std::unique_ptr<LayoutTarget> m_layoutTarget;
    std::unique_ptr<LayoutStore> m_layoutStore;
};

} // namespace grid
