/*
 * Builds a list report window: a title strip with the buttons the setup asks for, the filter
 * panel, a busy strip, and a splitter. The splitter holds either a pivot grid or a read-only data
 * grid with an optional chart. query() builds the statement and parameters from the setup and the
 * panel and hands them to a ReportReader. The reader's signals end the busy strip and load rows
 * into the pivot or into m_rows, which the grid shows. The first show restores layouts and
 * queries, done() stores the layouts, and printing goes through shownTable().
 */
#include "screens/ReportScreen.h"

#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "charts/ChartPanel.h"
#include "data/AppContext.h"
#include "db/DbError.h"
#include "grid/DataGrid.h"
#include "grid/DataGridTarget.h"
#include "grid/LayoutStore.h"
#include "grid/PivotGenerator.h"
#include "grid/PivotGrid.h"
#include "grid/TFrm_Kolon_Ayarla.h"
#include "screens/FilterPanel.h"
#include "screens/ListActions.h"
#include "screens/ListLook.h"
#include "screens/ReportBusy.h"
#include "screens/ReportReader.h"
#include "screens/TitleStrip.h"
#include "ui/MessageBox.h"

namespace screens {

namespace {

const QString LayoutView = QStringLiteral("Liste");

} // namespace

ReportScreen::ReportScreen(const ReportSetup& setup, data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_setup(setup), m_ctx(ctx)
{
    setWindowTitle(setup.caption);
    listlook::fillWorkArea(this, true);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    // Title strip: picture, heading, and the report's buttons before "KAPAT".
    m_titleStrip = new TitleStrip(setup.heading, setup.headingIcon, this);
    auto button = [this](QStyle::StandardPixmap icon, const QString& text) {
        QPushButton* b = m_titleStrip->addButton(text, style()->standardIcon(icon));
        b->setAutoDefault(false);
        return b;
    };
    // The column chooser needs the data grid, so a pivot report never gets it. Design also needs a
    // print name.
    if (setup.columnChooser > 0 && !setup.pivot)
        m_kolon = button(QStyle::SP_FileDialogListView, QStringLiteral("Kolon Gizle/Göster"));
    if (setup.excel)
        m_excel = button(QStyle::SP_DialogSaveButton, QStringLiteral("Excel'e Aktar"));
    if (!setup.printName.isEmpty())
        m_yazdir = button(QStyle::SP_FileIcon, QStringLiteral("Yazdır"));
    if (!setup.printName.isEmpty() && setup.printDesign)
        m_tasarla = button(QStyle::SP_FileDialogDetailedView, QStringLiteral("Çıktı Tasarla"));
    m_kapat = m_titleStrip->closeButton();
    box->addWidget(m_titleStrip);

    m_panel = new FilterPanel(reportPanel(setup.filters), this);
    box->addWidget(m_panel);
    m_busy = new ReportBusy(this);
    box->addWidget(m_busy);

    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setChildrenCollapsible(false);
    if (setup.pivot) {
        m_pivot = new grid::PivotGrid(*setup.pivot, body);
    } else {
        m_grid = new grid::DataGrid(body);
        m_grid->setBanded(true);
        m_grid->setReadOnly(true);
        m_grid->setFillWidth(false);
        m_grid->setFooterVisible(setup.footer);
        m_grid->setGroupPanelVisible(setup.groupPanel);
        m_grid->setHeaderHeight(33);
        m_grid->setFilterRowVisible(true);
        m_grid->setColumns(setup.columns);
        m_grid->setDataset(&m_rows);

        m_target = std::make_unique<grid::DataGridTarget>(m_grid);
        if (!setup.layoutFile.isEmpty()) {
            m_layout = std::make_unique<grid::LayoutStore>(setup.layoutFile);
            m_layout->addView(LayoutView, m_target.get());
        }
        // Registered under the setup's number so the shared column chooser can find this grid. The
        // destructor unregisters it.
        if (setup.columnChooser > 0)
            grid::TFrm_Kolon_Ayarla::registerGrid(setup.columnChooser, m_target.get());
        if (setup.chart) {
            m_chart = new charts::ChartPanel(*setup.chart, body);
            // The chart shows what the grid shows: its filter and its order.
            connect(m_grid, &grid::DataGrid::filterChanged, this, &ReportScreen::feedChart);
            connect(m_grid, &grid::DataGrid::layoutChanged, this, &ReportScreen::feedChart);
        }
    }
    // The grid takes three parts of the width and the chart two.
    body->setStretchFactor(0, 3);
    body->setStretchFactor(1, 2);
    box->addWidget(body, 1);

    m_reader = new ReportReader(ctx.dm.IBDatabase.params(), this);
    connect(m_reader, &ReportReader::finished, this, &ReportScreen::readFinished);
    connect(m_reader, &ReportReader::failed, this, &ReportScreen::readFailed);
    connect(m_reader, &ReportReader::cancelled, this, &ReportScreen::readCancelled);
    connect(m_busy, &ReportBusy::cancelRequested, this, &ReportScreen::cancelRead);

    connect(m_panel, &FilterPanel::queryRequested, this, &ReportScreen::query);
    if (m_kolon)
        connect(m_kolon, &QPushButton::clicked, this, &ReportScreen::kolonlar);
    if (m_excel)
        connect(m_excel, &QPushButton::clicked, this, &ReportScreen::excel);
    if (m_yazdir)
        connect(m_yazdir, &QPushButton::clicked, this, &ReportScreen::yazdir);
    if (m_tasarla)
        connect(m_tasarla, &QPushButton::clicked, this, &ReportScreen::tasarla);
    connect(m_titleStrip, &TitleStrip::closeClicked, this, &ReportScreen::reject);
}

ReportScreen::~ReportScreen()
{
    if (m_setup.columnChooser > 0 && m_target)
        grid::TFrm_Kolon_Ayarla::unregisterGrid(m_setup.columnChooser, m_target.get());
    // The grid lets go of the rows before they go.
    if (m_grid)
        m_grid->setDataset(nullptr);
}

QPushButton* ReportScreen::iptalButton() const
{
    return m_busy->iptalButton();
}

bool ReportScreen::isReading() const
{
    return m_reader->isReading();
}

void ReportScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_layout)
        m_layout->restore();
    if (m_pivot)
        m_pivot->restoreLayout(m_ctx.paths);
    try {
        m_panel->openLists();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_panel->applyDefaults();
    query();
    if (m_grid)
        m_grid->setFocus();
}

bool ReportScreen::query()
{
    // Text still being typed is taken first. A refused entry or an empty required value stops the
    // query and leaves the shown rows as they are.
    if (!m_panel->acceptTyping() || !m_setup.required.check(this, *m_panel))
        return false;
    m_lastParams = m_setup.source.params;
    const QVariantMap values = m_panel->values();
    for (auto it = values.begin(); it != values.end(); ++it)
        m_lastParams.insert(it.key(), it.value());
    if (m_pivot) {
        // The pivot's generator groups the source; the filled filters narrow it.
        grid::PivotSource source;
        source.from = m_setup.source.select;
        source.conditions = m_setup.pivotConditions;
        const QString filled = m_panel->conditions().trimmed();
        // The "1=1 " head lets trimmed conditions that begin with "and" stand as one condition.
        // For example, "and PLAKA = :F_PLAKA" becomes "1=1 and PLAKA = :F_PLAKA".
        if (!filled.isEmpty())
            source.conditions.append(QStringLiteral("1=1 ") + filled);
        source.parameters = m_lastParams;
        m_lastStatement = grid::PivotGenerator(*m_setup.pivot).statement(source);
        m_pivot->clear();
    } else {
        m_grid->clearFilter();
        // The old rows are closed and the filter cleared before reading, and feedChart() then
        // empties the chart, so nothing stale shows during the read.
        m_rows.close();
        m_lastStatement = m_setup.source.statement(m_panel->conditions());
        feedChart();
    }
    m_busy->begin();
    m_reader->start(m_lastStatement, m_lastParams);
    return true;
}

void ReportScreen::cancelRead()
{
    m_reader->cancel();
}

void ReportScreen::readFinished()
{
    m_busy->end();
    if (m_pivot) {
        m_pivot->setRows(grid::PivotGenerator::rowsOf(m_reader->takeRows()));
    } else {
        m_rows.takeRows(m_reader->takeRows());
        // The chart is fed after the rows arrive, so it follows the grid's current filter and
        // order.
        feedChart();
    }
    emit readEnded();
}

void ReportScreen::readFailed()
{
    m_busy->end();
    if (m_reader->error())
        ui::MessageBox::databaseError(this, *m_reader->error());
    emit readEnded();
}

void ReportScreen::readCancelled()
{
    m_busy->end();
    emit readEnded();
}

void ReportScreen::done(int result)
{
    // Any read still running is interrupted on every close, whether accepted or rejected.
    m_reader->cancel();
    if (m_layout)
        m_layout->store();
    if (m_pivot)
        m_pivot->storeLayout(m_ctx.paths);
    if (m_grid)
        m_grid->clearFilter();
    QDialog::done(result);
}

void ReportScreen::kolonlar()
{
    // The shared column chooser is pointed at this grid's number before it runs.
    grid::TFrm_Kolon_Ayarla::setTarget(m_setup.columnChooser);
    grid::TFrm_Kolon_Ayarla::Run(this);
}

printing::TablePrint ReportScreen::shownTable() const
{
    printing::TablePrint t;
    t.reportName = m_setup.printName;
    t.title = m_setup.printTitle.isEmpty() ? m_setup.heading : m_setup.printTitle;
    t.filterLines = m_panel->filterLines();
    t.companyTitle = printing::companyTitle(m_ctx);
    // A pivot prints its own columns, rows and footers as it builds them, with no chart.
    if (m_pivot) {
        const grid::PivotTable p = m_pivot->table();
        for (const grid::PivotTableColumn& c : p.columns)
            t.columns.append({c.field, c.caption, c.width, c.alignment, c.picture, c.summed});
        t.rows = p.rows;
        t.footers = p.footers;
        return t;
    }
    QVector<int> shown;
    // Only visible columns bound to a field print, in on-screen order. shown keeps their logical
    // indexes, so each row's cells line up with the columns.
    for (int logical : m_grid->columnsInViewOrder()) {
        if (!m_grid->isColumnVisible(logical))
            continue;
        const grid::GridColumn& c = m_grid->column(logical);
        if (c.field.isEmpty())
            continue;
        printing::TableColumn col;
        col.field = c.field;
        col.caption = m_grid->columnCaption(logical);
        col.width = m_grid->columnWidth(logical);
        col.picture = m_grid->numberPicture(logical);
        const bool number = c.kind == grid::ColumnKind::Number;
        // A column without its own alignment prints numbers on the right and everything else on
        // the left.
        col.alignment = c.alignment ? c.alignment : (number ? Qt::AlignRight : Qt::AlignLeft);
        col.summed = c.footer == grid::FooterKind::Sum;
        t.columns.append(col);
        // A footer slot is added for every column even when footers are off, so footers and
        // columns stay the same length.
        t.footers.append(m_setup.footer ? m_grid->footerValue(logical) : QVariant());
        shown.append(logical);
    }
    // Rows follow the grid's view, so the print carries its filter and sort.
    for (int row : m_grid->rowsInViewOrder()) {
        QVector<QVariant> values;
        for (int logical : shown)
            values.append(m_grid->cellValue(row, logical));
        t.rows.append(values);
    }
    if (m_chart)
        t.chart = m_chart->picture(QSize(1000, 560));
    return t;
}

void ReportScreen::feedChart()
{
    if (!m_chart)
        return;
    QStringList fields;
    // The chart gets every field of the dataset, shown or hidden, but only the rows the grid
    // shows, in its order. A closed dataset gives the fields with no rows.
    for (const db::FieldInfo& f : m_rows.fields())
        fields.append(f.name);
    QVector<QVector<QVariant>> rows;
    if (m_rows.isOpen())
        for (int row : m_grid->rowsInViewOrder()) {
            QVector<QVariant> values;
            values.reserve(fields.size());
            for (int c = 0; c < fields.size(); ++c)
                values.append(m_rows.value(row, c));
            rows.append(values);
        }
    m_chart->setRows(fields, rows);
}

void ReportScreen::excel()
{
    if (m_pivot)
        m_pivot->exportToExcel();
    else
        listactions::exportToSpreadsheet(this, m_grid);
}

void ReportScreen::yazdir()
{
    printing::previewTable(this, m_ctx.paths, shownTable());
}

void ReportScreen::tasarla()
{
    printing::designTable(this, m_ctx.paths, shownTable());
}

} // namespace screens
