/*
 * A Qwt widget that turns a chart declaration and the grid's rows into a plot, and renders it to
 * an image or a PNG file. The constructor sets up axes, scale draws, legend and save button once.
 * setRows stores the rows and calls redraw, which discards every plot item, recomputes ChartData
 * and attaches a grid, bars or curves and the category ticks anew. seriesCaptions and points read
 * back from the attached items, so they reflect the last redraw. picture renders the current plot
 * through QwtPlotRenderer, and savePng combines it with pngSize and suggestedFileName.
 */
#include "charts/ChartPanel.h"

#include "charts/ChartData.h"
#include "charts/ChartScales.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <qwt_column_symbol.h>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_plot_renderer.h>
#include <qwt_plot_textlabel.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

#include <cmath>

namespace charts {

namespace {

// Colours that stay apart from each other on screen and on a grey printer.
QColor seriesColor(int i)
{
    static const QColor colors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                    QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
                                    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                    QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
                                    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf)};
    const int n = static_cast<int>(sizeof(colors) / sizeof(colors[0]));
    // Indices past the ten colours wrap, so series 10 repeats the colour of series 0.
    return colors[i % n];
}

bool ranked(const ChartDeclaration& decl)
{
    return decl.kind == ChartDeclaration::Kind::RankedBars;
}

// A ranked chart swaps the roles of the axes: categories run down the left side and values along
// the bottom.
QwtPlot::Axis categoryAxis(const ChartDeclaration& decl)
{
    return ranked(decl) ? QwtPlot::yLeft : QwtPlot::xBottom;
}

QwtPlot::Axis valueAxis(const ChartDeclaration& decl)
{
    return ranked(decl) ? QwtPlot::xBottom : QwtPlot::yLeft;
}

// A line through the categories that have a value, in the series' colour, dots on it.
QwtPlotCurve* makeCurve(const ChartData& chart, int series)
{
    QVector<QPointF> samples;
    const QVector<double> line = chart.values.value(series);
    // NaN cells are left out, so the line joins the neighbouring categories that have values. x is
    // the category index, which CategoryScaleDraw turns into its text.
    for (int c = 0; c < line.size(); ++c) {
        if (!std::isnan(line.at(c)))
            samples.append(QPointF(c, line.at(c)));
    }
    auto* curve = new QwtPlotCurve(chart.captions.at(series));
    const QColor color = seriesColor(series);
    curve->setPen(color, 2.0);
    curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(color), QPen(color), QSize(7, 7)));
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    curve->setSamples(samples);
    return curve;
}

// A group of bars per category, a bar per series; a missing value stands at 0.
QwtPlotMultiBarChart* makeBars(const ChartData& chart, Qt::Orientation orientation)
{
    auto* bars = new QwtPlotMultiBarChart();
    bars->setStyle(QwtPlotMultiBarChart::Grouped);
    bars->setOrientation(orientation);
    bars->setSpacing(8);
    bars->setItemAttribute(QwtPlotItem::Legend, true);
    // The category axis already leaves half a category at either end.
    bars->setItemAttribute(QwtPlotItem::Margins, false);
    QList<QwtText> titles;
    for (int s = 0; s < chart.captions.size(); ++s) {
        titles.append(QwtText(chart.captions.at(s)));
        auto* symbol = new QwtColumnSymbol(QwtColumnSymbol::Box);
        symbol->setFrameStyle(QwtColumnSymbol::Plain);
        symbol->setLineWidth(1);
        symbol->setPalette(QPalette(seriesColor(s)));
        bars->setSymbol(s, symbol);
    }
    bars->setBarTitles(titles);
    QVector<QwtSetSample> samples;
    samples.reserve(chart.categories.size());
    for (int c = 0; c < chart.categories.size(); ++c) {
        QVector<double> set;
        for (int s = 0; s < chart.captions.size(); ++s) {
            // QVector::value gives 0 past the end, and NaN also becomes 0, so a missing cell draws
            // as a bar of zero height and points() reads it back as 0.
            const double v = chart.values.value(s).value(c);
            set.append(std::isnan(v) ? 0.0 : v);
        }
        // Each set sits at its category index c, the same x that the category axis labels.
        samples.append(QwtSetSample(c, set));
    }
    bars->setSamples(samples);
    return bars;
}

} // namespace

ChartPanel::ChartPanel(const ChartDeclaration& decl, QWidget* parent)
    : QWidget(parent), m_decl(decl)
{
    m_plot = new QwtPlot(this);
    m_plot->setObjectName(QStringLiteral("grafik"));
    if (!m_decl.title.isEmpty()) {
        QwtText title(m_decl.title);
        QFont font = m_plot->font();
        font.setBold(true);
        // The title uses the plot's font in bold at 1.2 times its size, e.g. 10 points become 12.
        font.setPointSizeF(font.pointSizeF() * 1.2);
        title.setFont(font);
        m_plot->setTitle(title);
    }
    m_plot->setCanvasBackground(Qt::white);
    // On screen as on paper: the plot flat, its title clear of the panel's edge.
    if (auto* canvas = qobject_cast<QwtPlotCanvas*>(m_plot->canvas()))
        canvas->setFrameStyle(QFrame::NoFrame);
    m_plot->setContentsMargins(6, 6, 6, 6);
    m_plot->insertLegend(new QwtLegend(), QwtPlot::BottomLegend);

    const QwtPlot::Axis category = categoryAxis(m_decl);
    const QwtPlot::Axis value = valueAxis(m_decl);
    // Both axes are always on; only their roles swap between kinds.
    m_plot->enableAxis(QwtPlot::xBottom, true);
    m_plot->enableAxis(QwtPlot::yLeft, true);
    m_categoryDraw = new CategoryScaleDraw();
    // No tick marks, only labels mark the categories. The pointer is kept so that redraw can hand
    // it new labels.
    m_categoryDraw->enableComponent(QwtScaleDraw::Ticks, false);
    m_plot->setAxisScaleDraw(category, m_categoryDraw);
    m_plot->setAxisScaleDraw(value, new ValueScaleDraw());
    // Values are measured from zero, so bars and lines read against the same baseline.
    auto* engine = new QwtLinearScaleEngine();
    engine->setAttribute(QwtScaleEngine::IncludeReference, true);
    engine->setReference(0.0);
    m_plot->setAxisScaleEngine(value, engine);
    // Only the value axis scales itself; redraw sets the category axis through an explicit scale
    // division.
    m_plot->setAxisAutoScale(value, true);
    if (!m_decl.valueAxisTitle.isEmpty())
        m_plot->setAxisTitle(value, m_decl.valueAxisTitle);

    m_saveButton = new QPushButton(QStringLiteral("PNG Kaydet"), this);
    m_saveButton->setObjectName(QStringLiteral("pngKaydet"));
    // The result of savePng is dropped here; a failure has already been shown in a message box.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { savePng(); });

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot, 1);
    layout->addLayout(buttons);

    // Drawing at once shows the empty chart and its notice before any setRows call.
    redraw();
}

ChartPanel::~ChartPanel() = default;

void ChartPanel::setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows)
{
    m_fields = fields;
    m_rows = rows;
    redraw();
}

void ChartPanel::clearItems()
{
    // Deletes every item together with its samples; the plot's legend forgets them.
    m_plot->detachItems(QwtPlotItem::Rtti_PlotItem, true);
    // detachItems has deleted the bars and curves, so the pointers are reset; seriesCaptions and
    // points test them.
    m_bars = nullptr;
    m_curves.clear();
}

void ChartPanel::redraw()
{
    // Clearing first also removes the previous grid and notice label, so each redraw starts from
    // an empty plot.
    clearItems();
    const ChartData chart = chartData(m_decl, m_fields, m_rows);
    const int n = chart.categories.size();
    const QwtPlot::Axis category = categoryAxis(m_decl);

    auto* grid = new QwtPlotGrid();
    grid->setPen(QColor(0xd0, 0xd0, 0xd0), 0.0, Qt::DotLine);
    // Grid lines run across the value axis only: vertical for a ranked chart, horizontal
    // otherwise.
    grid->enableX(ranked(m_decl));
    grid->enableY(!ranked(m_decl));
    grid->attach(m_plot);

    if (m_decl.kind == ChartDeclaration::Kind::Lines) {
        for (int i = 0; i < chart.captions.size(); ++i) {
            QwtPlotCurve* curve = makeCurve(chart, i);
            curve->attach(m_plot);
            m_curves.append(curve);
        }
    } else {
        // Bars are attached even for empty data, so m_bars is set after any redraw of a non-line
        // chart.
        m_bars = makeBars(chart, ranked(m_decl) ? Qt::Horizontal : Qt::Vertical);
        m_bars->attach(m_plot);
    }

    // The notice is added on top of the empty items when there are no categories or no series.
    if (chart.isEmpty()) {
        QwtText text(QStringLiteral("Gösterilecek kayıt yok"));
        text.setColor(Qt::darkGray);
        auto* label = new QwtPlotTextLabel();
        label->setText(text);
        label->attach(m_plot);
    }

    // One major tick per category, each labelled with its text; a ranked list counts
    // from the top.
    m_categoryDraw->setLabels(chart.categories);
    QList<double> ticks[QwtScaleDiv::NTickTypes];
    for (int c = 0; c < n; ++c)
        ticks[QwtScaleDiv::MajorTick].append(c);
    // Example: n = 4 gives the range -0.5 to 3.5, half a category beyond the first and last tick.
    // n = 0 counts as 1, so the axis still spans -0.5 to 0.5. A ranked chart passes the bounds
    // reversed so that index 0, the largest, is at the top.
    const double last = std::max(n, 1) - 0.5;
    const QwtScaleDiv div =
        ranked(m_decl) ? QwtScaleDiv(last, -0.5, ticks) : QwtScaleDiv(-0.5, last, ticks);
    m_plot->setAxisScaleDiv(category, div);
    if (!ranked(m_decl)) {
        // Many or long labels along the bottom lean, so that they do not run together.
        int longest = 0;
        for (const QString& text : chart.categories)
            longest = std::max(longest, static_cast<int>(text.size()));
        // Example: 8 categories whose longest label has 7 characters lean, 8 labels like "2025" do
        // not, and any 13 categories lean.
        const bool lean = n > 12 || (n > 6 && longest > 5);
        m_categoryDraw->setLabelRotation(lean ? -45.0 : 0.0);
        m_categoryDraw->setLabelAlignment(lean ? Qt::AlignLeft | Qt::AlignBottom
                                               : Qt::AlignHCenter | Qt::AlignBottom);
    }
    m_plot->replot();
}

QStringList ChartPanel::seriesCaptions() const
{
    QStringList captions;
    // After a redraw only one of bars or curves exists, so the captions come from the bar titles
    // or from the curve titles.
    if (m_bars) {
        for (const QwtText& t : m_bars->barTitles())
            captions.append(t.text());
    }
    for (const QwtPlotCurve* curve : m_curves)
        captions.append(curve->title().text());
    return captions;
}

QVector<QPair<QString, double>> ChartPanel::points(int series) const
{
    QVector<QPair<QString, double>> out;
    if (m_bars) {
        // Each sample's x is its category index, turned back into the label text through
        // m_categoryDraw. A series index out of range gives an empty list.
        for (size_t i = 0; i < m_bars->dataSize(); ++i) {
            const QwtSetSample sample = m_bars->sample(static_cast<int>(i));
            if (series >= 0 && series < sample.set.size())
                out.append({m_categoryDraw->label(sample.value).text(), sample.set.at(series)});
        }
    } else if (series >= 0 && series < m_curves.size()) {
        const QwtPlotCurve* curve = m_curves.at(series);
        // A curve holds only its non-NaN points, so a line's list can be shorter than the category
        // list.
        for (size_t i = 0; i < curve->dataSize(); ++i) {
            const QPointF p = curve->sample(static_cast<int>(i));
            out.append({m_categoryDraw->label(p.x()).text(), p.y()});
        }
    }
    return out;
}

QImage ChartPanel::picture(const QSize& size) const
{
    // The image is filled white before anything else, so an empty size returns a blank image
    // without rendering.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    if (size.isEmpty())
        return image;
    QwtPlotRenderer renderer;
    // On paper the chart stands on white, without the window's grey or frames.
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, true);
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame, true);
    // A big picture (a printed page) is the chart of a screen's size enlarged, so that its
    // texts and lines grow with it instead of shrinking to specks.
    const qreal scale = std::max(1.0, size.width() / 1000.0);
    const QSizeF drawn = QSizeF(size) / scale;
    // A margin of white, so that no text touches the picture's edge.
    const qreal margin = std::min(drawn.width(), drawn.height()) / 40.0;
    QPainter painter(&image);
    painter.scale(scale, scale);
    renderer.render(m_plot, &painter,
                    QRectF(QPointF(0, 0), drawn).adjusted(margin, margin, -margin, -margin));
    return image;
}

QString ChartPanel::suggestedFileName() const
{
    QString name = m_decl.title;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name) {
        // Characters forbidden in Windows file names and control characters become "_", then
        // simplified() trims and collapses spaces. "Yakıt: 2025/Ocak" thus offers "Yakıt_
        // 2025_Ocak.png".
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Grafik");
    return name + QStringLiteral(".png");
}

QSize ChartPanel::pngSize() const
{
    // The size the user sees, not smaller than a page's width of picture.
    const QSize fallback(1000, 600);
    // A plot not shown has no size worth copying, so 1000 by 600 is used. A visible plot is
    // widened to at least 800 by 480, e.g. 600 by 700 becomes 800 by 700.
    if (!m_plot->isVisible())
        return fallback;
    return m_plot->size().expandedTo(QSize(800, 480));
}

bool ChartPanel::savePng()
{
    const QString fileName =
        ui::FileDialog::getSaveFileName(this, QStringLiteral("PNG Kaydet"), suggestedFileName(),
                                        QStringLiteral("PNG Resmi (*.png)"), QStringLiteral("png"));
    // A cancelled dialog gives the empty text: false with no message.
    if (fileName.isEmpty())
        return false;
    // The PNG format is forced whatever suffix the name has; errorString gives the reason for a
    // failed write.
    QImageWriter writer(fileName, "png");
    if (!writer.write(picture(pngSize()))) {
        ui::MessageBox::error(this,
                              QStringLiteral("\"%1\" dosyası yazılamadı.\n%2")
                                  .arg(QDir::toNativeSeparators(fileName), writer.errorString()));
        return false;
    }
    return true;
}

} // namespace charts
