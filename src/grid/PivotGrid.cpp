/*
 * Shows a PivotModel in a QTableView with the row fields' columns pinned at the left by a second
 * view laid over it, and keeps one width per layout column rather than per table column. Layout
 * columns are the declared fields: row fields, then one per value, then one total per value when
 * there are column fields, so a width set for a value applies to every table column of that value.
 * ExportTarget hands the visible table columns to the spreadsheet writer; LayoutTarget hands the
 * layout columns to LayoutStore, which can change only their widths. applyWidths runs after every
 * model reset and width change, then places the pinned view again.
 */
#include "grid/PivotGrid.h"

#include <QEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "data/InstallPaths.h"
#include "grid/DisVeri.h"
#include "grid/GridLayoutTarget.h"
#include "grid/LayoutStore.h"
#include "grid/PivotGenerator.h"
#include "grid/PivotHeader.h"
#include "grid/PivotModel.h"

namespace grid {

namespace {

// Starting widths of the layout columns: a row field, each value's cell, and each value's total.
constexpr int kKeyWidth = 110;
constexpr int kCellWidth = 90;
constexpr int kTotalWidth = 100;
// The section name of the pivot's single view in its layout file.
const QString kLayoutView = QStringLiteral("Pivot");

} // namespace

QStringList PivotTable::captions() const
{
    QStringList list;
    for (const PivotTableColumn& c : columns)
        list << c.caption;
    return list;
}

// The pivot's table columns, as the spreadsheet writer reads them. Key columns write the
// key (its text where the declaration says how keys read), figure columns their sums.
class PivotGrid::ExportTarget : public GridLayoutTarget
{
public:
    // The target keeps no data of its own and reads the grid's model and view at each call.
    explicit ExportTarget(const PivotGrid* grid) : m_grid(grid) {}

    int layoutColumnCount() const override { return m_grid->m_model->columnCount(); }
    QString layoutColumnKey(int column) const override
    {
        return m_grid->m_model->columnName(column);
    }
    QString layoutColumnCaption(int column) const override
    {
        // The caption joins the column's header levels with spaces, so a figure column under a
        // month and a value caption reads as both.
        return m_grid->m_model->headerPath(column).join(QLatin1Char(' '));
    }
    ColumnLayout columnLayout(int column) const override
    {
        ColumnLayout l;
        l.visible = !m_grid->m_view->isColumnHidden(column);
        l.position = m_grid->m_view->horizontalHeader()->visualIndex(column);
        l.width = m_grid->m_view->columnWidth(column);
        return l;
    }
    // These setters do nothing: exporting reads the grid and never changes it.
    void setColumnLayouts(const QVector<ColumnLayout>&) override {}
    void setLayoutColumnVisible(int, bool) override {}
    void clearLayoutFilter() override {}

    int exportRowCount() const override { return m_grid->m_model->rowKeys().size(); }
    QVariant exportValue(int row, int column) const override
    {
        const PivotModel* m = m_grid->m_model;
        // A key column exports the declared key text when keyText is set, otherwise what figure
        // gives for it.
        if (m->isKeyColumn(column)) {
            const PivotDeclaration& d = m->declaration();
            if (d.keyText)
                return m->text(row, column);
            return m->figure(row, column);
        }
        return m->figure(row, column);
    }
    QString exportPicture(int column) const override
    {
        return m_grid->m_model->picture(m_grid->m_model->valueIndex(column));
    }
    FooterKind exportFooter(int column) const override
    {
        const PivotModel* m = m_grid->m_model;
        // Key columns get no footer, and neither does an empty pivot; every figure column is
        // summed.
        return m->isKeyColumn(column) || m->rowKeys().isEmpty() ? FooterKind::None
                                                                : FooterKind::Sum;
    }
    QVariant exportFooterValue(int column) const override
    {
        const PivotModel* m = m_grid->m_model;
        // Row rowKeys().size(), one past the last key row, is read as the totals row; with 12
        // vehicles, row 12 gives the totals, as table() also uses.
        return m->figure(m->rowKeys().size(), column);
    }

private:
    const PivotGrid* m_grid;
};

// The pivot as its saved layout keeps it: the declared fields, whatever keys came.
class PivotGrid::LayoutTarget : public GridLayoutTarget
{
public:
    explicit LayoutTarget(PivotGrid* grid) : m_grid(grid) {}

    // One layout column per entry of m_widths, so the count and the order match the list the
    // constructor built.
    int layoutColumnCount() const override { return m_grid->m_widths.size(); }
    QString layoutColumnKey(int column) const override
    {
        const PivotDeclaration& d = m_grid->declaration();
        const int keys = d.rowFields.size();
        const int values = d.values.size();
        // Keys come from the declaration, not the data, so a saved file fits every period; with
        // rowFields {ARACPLAKANO} and values {LITRE}, column 0 is "ARACPLAKANO", 1 is "LITRE" and
        // 2 is "LITRE#Toplam".
        if (column < keys)
            return d.rowFields[column].toUpper();
        if (column < keys + values)
            return d.values[column - keys].field.toUpper();
        return d.values[column - keys - values].field.toUpper() + QStringLiteral("#Toplam");
    }
    QString layoutColumnCaption(int column) const override
    {
        const PivotDeclaration& d = m_grid->declaration();
        const int keys = d.rowFields.size();
        const int values = d.values.size();
        if (column < keys)
            return d.caption(d.rowFields[column]);
        if (column < keys + values)
            return d.values[column - keys].caption;
        return QStringLiteral("Toplam ") + d.values[column - keys - values].caption;
    }
    ColumnLayout columnLayout(int column) const override
    {
        ColumnLayout l;
        // The position is the layout column's own index and visibility keeps ColumnLayout's
        // default, so a stored file records nothing the user can reorder or hide.
        l.position = column;
        l.width = m_grid->layoutWidth(column);
        return l;
    }
    // Only widths are the user's to change: the order follows the keys.
    void setColumnLayouts(const QVector<ColumnLayout>& layouts) override
    {
        // Widths of 0 or less, as stored when unknown, leave the current width; entries past the
        // layout column count are ignored.
        for (int c = 0; c < layouts.size() && c < layoutColumnCount(); ++c)
            if (layouts[c].width > 0)
                m_grid->setLayoutWidth(c, layouts[c].width);
    }
    void setLayoutColumnVisible(int, bool) override {}
    void clearLayoutFilter() override {}

    // Nothing is exported through this target; it serves only the layout file.
    int exportRowCount() const override { return 0; }
    QVariant exportValue(int, int) const override { return QVariant(); }
    QString exportPicture(int) const override { return QString(); }

private:
    PivotGrid* m_grid;
};

PivotGrid::PivotGrid(const PivotDeclaration& declaration, QWidget* parent)
    : QWidget(parent), m_model(new PivotModel(declaration, this)), m_view(new QTableView(this)),
      m_header(new PivotHeader(m_view))
{
    m_exportTarget = std::make_unique<ExportTarget>(this);
    m_layoutTarget = std::make_unique<LayoutTarget>(this);

    // m_widths follows the order LayoutTarget and layoutColumnOf assume: keys, then values, then
    // totals, the totals only when there are column fields.
    const int keys = declaration.rowFields.size();
    const int values = declaration.values.size();
    for (int i = 0; i < keys; ++i)
        m_widths << kKeyWidth;
    for (int i = 0; i < values; ++i)
        m_widths << kCellWidth;
    if (!declaration.columnFields.isEmpty())
        for (int i = 0; i < values; ++i)
            m_widths << kTotalWidth;

    const auto look = [](QTableView* v) {
        v->verticalHeader()->hide();
        // Both views get the same row height, font height plus 6 pixels, so the pinned rows line
        // up with the main ones.
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectItems);
        v->setAlternatingRowColors(true);
        v->setWordWrap(false);
    };
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    look(m_view);

    // The row fields' columns stay at the left while the months scroll: a second view
    // of the same model over the first one's left edge, showing only those columns.
    m_fixed = new QTableView(m_view);
    m_fixedHeader = new PivotHeader(m_fixed);
    m_fixed->setHorizontalHeader(m_fixedHeader);
    m_fixed->setModel(m_model);
    m_fixed->setSelectionModel(m_view->selectionModel());
    look(m_fixed);
    // No focus, no frame and no scroll bars: the main view takes the keyboard and its scroll bars
    // drive both views.
    m_fixed->setFocusPolicy(Qt::NoFocus);
    m_fixed->setFrameShape(QFrame::NoFrame);
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pinned header cannot be resized by hand; its widths are only copied from the main view
    // by placeFixedColumns.
    m_fixedHeader->setSectionResizeMode(QHeaderView::Fixed);
    // The main view's viewport is kept below the pinned view so it never paints over the pinned
    // columns.
    m_view->viewport()->stackUnder(m_fixed);
    // Each vertical scroll bar follows the other, so a wheel turned over either moves both;
    // setting a slider to its current value emits nothing, which ends the loop.
    connect(m_view->verticalScrollBar(), &QAbstractSlider::valueChanged,
            m_fixed->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(m_fixed->verticalScrollBar(), &QAbstractSlider::valueChanged,
            m_view->verticalScrollBar(), &QAbstractSlider::setValue);
    // Placed again whenever the rows' area changes size (after the scroll bars are placed).
    m_view->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // A model reset brings new table columns, which take their widths from m_widths again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PivotGrid::applyWidths);
    // A column the user widens widens every column of its value.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Resizes made by applyWidths itself are ignored, or each would be written back into
        // m_widths while it is being applied.
        if (m_applyingWidths)
            return;
        // With one key and values LITRE and TUTAR, widening any LITRE month column sets layout
        // column 1 and applyWidths gives every LITRE month column that width; a column with no
        // layout column only moves the pinned view.
        const int l = layoutColumnOf(logical);
        if (l >= 0)
            setLayoutWidth(l, size);
        else
            placeFixedColumns();
    });
    // Widths for the columns the model has at construction.
    applyWidths();
}

bool PivotGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is resized after the scroll bars show or hide, so the pinned view's height is
    // taken at that point.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        placeFixedColumns();
    return QWidget::eventFilter(watched, event);
}

QTableView* PivotGrid::fixedView() const
{
    return m_fixed;
}

void PivotGrid::placeFixedColumns()
{
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool key = m_model->isKeyColumn(c);
        // In the pinned view only key columns the main view shows stay visible; their widths are
        // copied and summed into the pinned view's width.
        m_fixed->setColumnHidden(c, !key || m_view->isColumnHidden(c));
        if (key && !m_view->isColumnHidden(c)) {
            m_fixed->setColumnWidth(c, m_view->columnWidth(c));
            width += m_view->columnWidth(c);
        }
    }
    // With no visible key column the pinned view is hidden.
    m_fixed->setVisible(width > 0);
    const int frame = m_view->frameWidth();
    // Placed inside the main view's frame at its top-left corner, tall enough to cover the header
    // and the rows' area.
    m_fixed->setGeometry(frame, frame, width,
                         m_view->viewport()->height() + m_view->horizontalHeader()->height());
    // The scroll position is copied so a freshly placed view shows the same rows as the main one.
    m_fixed->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
}

PivotGrid::~PivotGrid() = default;

const PivotDeclaration& PivotGrid::declaration() const
{
    return m_model->declaration();
}

void PivotGrid::setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows)
{
    m_model->setRows(fields, rows);
}

void PivotGrid::setRows(const PivotRows& rows)
{
    m_model->setRows(rows.fields, rows.rows);
}

void PivotGrid::clear()
{
    m_model->clear();
}

bool PivotGrid::isEmpty() const
{
    // Empty means no key rows, whatever columns the model has.
    return m_model->rowKeys().isEmpty();
}

int PivotGrid::layoutColumnOf(int tableColumn) const
{
    const PivotModel* m = m_model;
    // A key column's table index is used as its layout index.
    if (m->isKeyColumn(tableColumn))
        return tableColumn;
    const int v = m->valueIndex(tableColumn);
    if (v < 0)
        return -1;
    // A value's cells map to keys + value index, its totals a further valueCount on; with 1 key
    // and 2 values, value 1's total column maps to 1 + 1 + 2 = 4.
    return m->keyColumnCount() + v + (m->isTotalColumn(tableColumn) ? m->valueCount() : 0);
}

int PivotGrid::layoutWidth(int layoutColumn) const
{
    // Gives -1 for a table column without a layout column (layoutColumnOf gave -1) and for an
    // index past the list.
    return m_widths.value(layoutColumn, -1);
}

void PivotGrid::setLayoutWidth(int layoutColumn, int width)
{
    // Out-of-range layout columns and widths of 0 or less change nothing.
    if (layoutColumn < 0 || layoutColumn >= m_widths.size() || width <= 0)
        return;
    m_widths[layoutColumn] = width;
    applyWidths();
}

void PivotGrid::applyWidths()
{
    m_applyingWidths = true;
    // Only sections whose width differs are resized, so sectionResized fires just for changed
    // columns, and the flag keeps even those from writing back.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int w = layoutWidth(layoutColumnOf(c));
        if (w > 0 && m_header->sectionSize(c) != w)
            m_header->resizeSection(c, w);
    }
    m_applyingWidths = false;
    // After widths change, the pinned view's column widths and total width must follow.
    placeFixedColumns();
}

bool PivotGrid::exportToExcel()
{
    return DisVeri(this, *m_exportTarget);
}

bool PivotGrid::exportXlsx(const QString& fileName, QString* error)
{
    return grid::exportXlsx(this, *m_exportTarget, fileName, error);
}

const GridLayoutTarget& PivotGrid::exportTarget() const
{
    return *m_exportTarget;
}

PivotTable PivotGrid::table() const
{
    PivotTable t;
    const PivotModel* m = m_model;
    // The table follows what the user sees: visible columns in their on-screen order, at the
    // view's widths.
    const QVector<int> columns = m_exportTarget->visibleColumnsInViewOrder();
    for (int c : columns) {
        PivotTableColumn col;
        col.field = m->columnName(c);
        col.caption = m->headerPath(c).join(QLatin1Char(' '));
        col.width = m_view->columnWidth(c);
        const bool key = m->isKeyColumn(c);
        col.alignment = key ? Qt::AlignLeft : Qt::AlignRight;
        col.picture = key ? QString() : m->picture(m->valueIndex(c));
        col.summed = !key;
        t.columns << col;
    }
    const int keyRows = m->rowKeys().size();
    for (int r = 0; r < keyRows; ++r) {
        QVector<QVariant> row;
        for (int c : columns)
            row << (m->isKeyColumn(c) ? QVariant(m->text(r, c)) : m->figure(r, c));
        t.rows << row;
    }
    // The footer is the totals row at index keyRows; empty texts become null so a key column's
    // footer stays blank.
    if (keyRows > 0) {
        for (int c : columns)
            t.footers << (m->isKeyColumn(c) ? QVariant(m->text(keyRows, c))
                                            : m->figure(keyRows, c));
        for (QVariant& f : t.footers)
            if (f.type() == QVariant::String && f.toString().isEmpty())
                f = QVariant();
    }
    return t;
}

GridLayoutTarget& PivotGrid::layoutTarget()
{
    return *m_layoutTarget;
}

QString PivotGrid::layoutFile(const data::InstallPaths& paths) const
{
    const QString name = declaration().layoutName;
    // Without a layout name there is no file, and restoreLayout and storeLayout return false
    // without touching the grid.
    if (name.isEmpty())
        return QString();
    return data::InstallPaths::join(paths.settingsDir(), name);
}

bool PivotGrid::restoreLayout(const data::InstallPaths& paths)
{
    const QString file = layoutFile(paths);
    if (file.isEmpty())
        return false;
    // The store is made again only when the file path changes; otherwise the same LayoutStore
    // keeps the widths it took as the design when the view was first added.
    if (!m_layoutStore || m_layoutStore->filePath() != file) {
        m_layoutStore = std::make_unique<LayoutStore>(file);
        m_layoutStore->addView(kLayoutView, m_layoutTarget.get());
    }
    return m_layoutStore->restore();
}

bool PivotGrid::storeLayout(const data::InstallPaths& paths)
{
    const QString file = layoutFile(paths);
    if (file.isEmpty())
        return false;
    // Built the same way as in restoreLayout, so either may be called first.
    if (!m_layoutStore || m_layoutStore->filePath() != file) {
        m_layoutStore = std::make_unique<LayoutStore>(file);
        m_layoutStore->addView(kLayoutView, m_layoutTarget.get());
    }
    return m_layoutStore->store();
}

} // namespace grid
