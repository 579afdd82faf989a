// Charts drawn by Qwt from the rows a report grid shows: the series and points drawn,
// the axes' texts, following new rows, an empty table, "PNG Kaydet" and the printed picture.

#include <QtTest>

#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_textlabel.h>
#include <qwt_scale_draw.h>

#include "charts/ChartPanel.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using charts::ChartDeclaration;
using charts::ChartPanel;
using Points = QVector<QPair<QString, double>>;
using Rows = QVector<QVector<QVariant>>;

Q_DECLARE_METATYPE(ChartDeclaration)

namespace {

// Litres per month of two years, one row per year and month as the monthly distribution
// reads them; the grid shows 2026 first, and February 2026 is missing.
const QStringList monthFields = {QStringLiteral("YIL"), QStringLiteral("AY"),
                                 QStringLiteral("LITRE")};
Rows monthRows()
{
    return {{2026, 1, 1500.0}, {2025, 1, 12500.0}, {2025, 2, 9800.5},
            {2026, 3, 700.0},  {2025, 3, 11000.0}, {2026, 3, 300.0}};
}

ChartDeclaration monthly(ChartDeclaration::Kind kind)
{
    ChartDeclaration d;
    d.kind = kind;
    d.title = QStringLiteral("Aylık Yakıt Dağılımı");
    d.categoryField = QStringLiteral("AY");
    d.seriesField = QStringLiteral("YIL");
    d.values = {{QStringLiteral("LITRE"), QStringLiteral("Litre")}};
    d.valueAxisTitle = QStringLiteral("Litre");
    d.keyText = charts::monthNames({QStringLiteral("AY")});
    return d;
}

// Fuel taken and given per vehicle.
const QStringList plateFields = {QStringLiteral("PLAKA"), QStringLiteral("ALIM"),
                                 QStringLiteral("CIKIS")};
Rows plateRows()
{
    return {{QStringLiteral("34 ABC 12"), 400.0, 350.0},
            {QStringLiteral("06 DEF 34"), 1200.0, 1100.0},
            {QStringLiteral("35 GHI 56"), 90.0, QVariant()},
            {QStringLiteral("16 JKL 78"), 800.0, 820.0},
            {QStringLiteral("34 ABC 12"), 100.0, 60.0}};
}

ChartDeclaration perPlate(ChartDeclaration::Kind kind)
{
    ChartDeclaration d;
    d.kind = kind;
    d.title = QStringLiteral("Araç Bazında Yakıt");
    d.categoryField = QStringLiteral("PLAKA");
    d.values = {{QStringLiteral("ALIM"), QStringLiteral("Alınan")},
                {QStringLiteral("CIKIS"), QStringLiteral("Verilen")}};
    d.valueAxisTitle = QStringLiteral("Litre");
    return d;
}

QwtPlot* plotOf(const ChartPanel& panel)
{
    auto* plot = panel.findChild<QwtPlot*>(QStringLiteral("grafik"));
    Q_ASSERT(plot);
    return plot;
}

// How many pixels of the picture are near the given colour.
int pixelsOf(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - color.red()) < 8 && std::abs(p.green() - color.green()) < 8 &&
                std::abs(p.blue() - color.blue()) < 8)
                ++n;
        }
    }
    return n;
}

int nonWhitePixels(const QImage& image)
{
    return image.width() * image.height() - pixelsOf(image, Qt::white);
}

// With VEK_CHART_PICTURES naming a folder, the pictures drawn are kept there for a person
// to look at.
void keepForLooking(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("VEK_CHART_PICTURES");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

const QColor firstSeriesColor(0x1f, 0x77, 0xb4);
const QColor secondSeriesColor(0xff, 0x7f, 0x0e);

} // namespace

class TstCharts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawsTheSeriesOfTheRows_data();
    void drawsTheSeriesOfTheRows();
    void axesReadAsTheProgramWrites();
    void followsNewRows();
    void emptyTableDrawsAnEmptyChart_data();
    void emptyTableDrawsAnEmptyChart();
    void pngKaydetWritesAPicture();
    void pngKaydetCancelledOrRefused();
    void pictureForPrinting();
};

void TstCharts::init()
{
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    ui::FileDialog::takeAskedCount();
}

void TstCharts::cleanup()
{
    ui::FileDialog::clearAnswer();
    ui::MessageBox::setTestMode(false);
}

void TstCharts::drawsTheSeriesOfTheRows_data()
{
    QTest::addColumn<ChartDeclaration>("decl");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QVector<Points>>("points");

    // A series per year, ascending although the grid shows 2026 first; a month a year
    // lacks stands at 0, two rows of one month are summed.
    QTest::newRow("gruplu sütun, yıl başına seri")
        << monthly(ChartDeclaration::Kind::GroupedBars) << monthFields << monthRows()
        << QStringList{QStringLiteral("2025"), QStringLiteral("2026")}
        << QVector<Points>{{{"Ocak", 12500.0}, {"Şubat", 9800.5}, {"Mart", 11000.0}},
                           {{"Ocak", 1500.0}, {"Şubat", 0.0}, {"Mart", 1000.0}}};

    // A series per value column, plates in the grid's order, a plate twice summed, an
    // empty cell at 0.
    QTest::newRow("gruplu sütun, kolon başına seri")
        << perPlate(ChartDeclaration::Kind::GroupedBars) << plateFields << plateRows()
        << QStringList{QStringLiteral("Alınan"), QStringLiteral("Verilen")}
        << QVector<Points>{{{"34 ABC 12", 500.0},
                            {"06 DEF 34", 1200.0},
                            {"35 GHI 56", 90.0},
                            {"16 JKL 78", 800.0}},
                           {{"34 ABC 12", 410.0},
                            {"06 DEF 34", 1100.0},
                            {"35 GHI 56", 0.0},
                            {"16 JKL 78", 820.0}}};

    // A line leaves out the month its year has no row for.
    QTest::newRow("çizgi") << monthly(ChartDeclaration::Kind::Lines) << monthFields << monthRows()
                           << QStringList{QStringLiteral("2025"), QStringLiteral("2026")}
                           << QVector<Points>{
                                  {{"Ocak", 12500.0}, {"Şubat", 9800.5}, {"Mart", 11000.0}},
                                  {{"Ocak", 1500.0}, {"Mart", 1000.0}}};

    // Dates read as the program writes them, without a key reading of its own.
    ChartDeclaration daily;
    daily.kind = ChartDeclaration::Kind::Lines;
    daily.categoryField = QStringLiteral("TARIH");
    daily.values = {{QStringLiteral("TL_KM"), QStringLiteral("TL/Km")}};
    QTest::newRow("çizgi, tarih") << daily
                                  << QStringList{QStringLiteral("TARIH"), QStringLiteral("TL_KM")}
                                  << Rows{{QDate(2025, 6, 1), 4.25}, {QDate(2025, 6, 2), 3.5}}
                                  << QStringList{QStringLiteral("TL/Km")}
                                  << QVector<Points>{{{"01.06.2025", 4.25}, {"02.06.2025", 3.5}}};

    // The top three by the first value column, the largest first.
    ChartDeclaration top3 = perPlate(ChartDeclaration::Kind::RankedBars);
    top3.maxCategories = 3;
    QTest::newRow("sıralı çubuk, ilk 3")
        << top3 << plateFields << plateRows()
        << QStringList{QStringLiteral("Alınan"), QStringLiteral("Verilen")}
        << QVector<Points>{{{"06 DEF 34", 1200.0}, {"16 JKL 78", 800.0}, {"34 ABC 12", 500.0}},
                           {{"06 DEF 34", 1100.0}, {"16 JKL 78", 820.0}, {"34 ABC 12", 410.0}}};

    // A ranked list of all, one value column; a series field does not split it.
    ChartDeclaration all = monthly(ChartDeclaration::Kind::RankedBars);
    QTest::newRow("sıralı çubuk, hepsi")
        << all << monthFields << monthRows() << QStringList{QStringLiteral("Litre")}
        << QVector<Points>{{{"Ocak", 14000.0}, {"Mart", 12000.0}, {"Şubat", 9800.5}}};
}

void TstCharts::drawsTheSeriesOfTheRows()
{
    QFETCH(ChartDeclaration, decl);
    QFETCH(QStringList, fields);
    QFETCH(Rows, rows);
    QFETCH(QStringList, captions);
    QFETCH(QVector<Points>, points);

    ChartPanel panel(decl);
    panel.resize(800, 500);
    panel.show();
    panel.setRows(fields, rows);
    QCOMPARE(panel.seriesCaptions(), captions);
    for (int s = 0; s < points.size(); ++s)
        QCOMPARE(panel.points(s), points.at(s));

    // The legend names every series.
    auto* legend = qobject_cast<QwtLegend*>(plotOf(panel)->legend());
    QVERIFY(legend);
    QStringList legendTexts;
    for (const QwtLegendLabel* label : legend->findChildren<QwtLegendLabel*>())
        legendTexts.append(label->data().title().text());
    legendTexts.sort();
    captions.sort();
    QCOMPARE(legendTexts, captions);
}

void TstCharts::axesReadAsTheProgramWrites()
{
    ChartPanel bars(monthly(ChartDeclaration::Kind::GroupedBars));
    bars.setRows(monthFields, monthRows());
    const QwtPlot* plot = plotOf(bars);
    // Values with "." between thousands and "," before decimals, months by name.
    const QwtScaleDraw* value = plot->axisScaleDraw(QwtPlot::yLeft);
    QCOMPARE(value->label(12500).text(), QStringLiteral("12.500"));
    QCOMPARE(value->label(1250000).text(), QStringLiteral("1.250.000"));
    QCOMPARE(value->label(0.25).text(), QStringLiteral("0,25"));
    QCOMPARE(value->label(-2000).text(), QStringLiteral("-2.000"));
    const QwtScaleDraw* category = plot->axisScaleDraw(QwtPlot::xBottom);
    QCOMPARE(category->label(1).text(), QStringLiteral("Şubat"));
    QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Litre"));
    QCOMPARE(plot->title().text(), QStringLiteral("Aylık Yakıt Dağılımı"));
    // Every category has its tick; the value axis begins at zero.
    QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick).size(), 3);
    QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0.0);

    // A ranked list names its categories down the left side, the largest at the top.
    ChartDeclaration rankedDecl = perPlate(ChartDeclaration::Kind::RankedBars);
    ChartPanel ranked(rankedDecl);
    ranked.setRows(plateFields, plateRows());
    const QwtPlot* rankedPlot = plotOf(ranked);
    QCOMPARE(rankedPlot->axisScaleDraw(QwtPlot::yLeft)->label(0).text(),
             QStringLiteral("06 DEF 34"));
    QCOMPARE(rankedPlot->axisScaleDraw(QwtPlot::xBottom)->label(1500).text(),
             QStringLiteral("1.500"));
    const QwtScaleDiv& div = rankedPlot->axisScaleDiv(QwtPlot::yLeft);
    QVERIFY2(div.lowerBound() > div.upperBound(), "the first category is drawn at the top");

    // Three months stand upright; twenty plates lean so that they do not run together.
    QCOMPARE(plot->axisScaleDraw(QwtPlot::xBottom)->labelRotation(), 0.0);
    ChartPanel many(perPlate(ChartDeclaration::Kind::GroupedBars));
    Rows plates;
    for (int i = 1; i <= 20; ++i)
        plates.append(
            {QStringLiteral("34 ARC %1").arg(i, 3, 10, QLatin1Char('0')), i * 100.0, i * 90.0});
    many.setRows(plateFields, plates);
    QCOMPARE(plotOf(many)->axisScaleDraw(QwtPlot::xBottom)->labelRotation(), -45.0);
    QCOMPARE(plotOf(many)->axisScaleDraw(QwtPlot::xBottom)->label(19).text(),
             QStringLiteral("34 ARC 020"));
    keepForLooking(many.picture({1000, 600}), QStringLiteral("egik.png"));
}

void TstCharts::followsNewRows()
{
    ChartPanel panel(monthly(ChartDeclaration::Kind::GroupedBars));
    panel.show();
    panel.setRows(monthFields, monthRows());
    QCOMPARE(panel.seriesCaptions().size(), 2);

    // The grid's filter now leaves one year and two other months.
    panel.setRows(monthFields, Rows{{2024, 11, 300.0}, {2024, 12, 4200.0}});
    QCOMPARE(panel.seriesCaptions(), QStringList{QStringLiteral("2024")});
    QCOMPARE(panel.points(0), (Points{{"Kasım", 300.0}, {"Aralık", 4200.0}}));
    QCOMPARE(panel.points(1), Points{});
    const QwtPlot* plot = plotOf(panel);
    QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick).size(), 2);
    QCOMPARE(plot->axisScaleDraw(QwtPlot::xBottom)->label(0).text(), QStringLiteral("Kasım"));
    QTRY_COMPARE(
        qobject_cast<const QwtLegend*>(plot->legend())->findChildren<QwtLegendLabel*>().size(), 1);

    // A line chart follows too.
    ChartPanel lines(perPlate(ChartDeclaration::Kind::Lines));
    lines.setRows(plateFields, plateRows());
    QCOMPARE(lines.points(0).size(), 4);
    lines.setRows(plateFields, Rows{{QStringLiteral("34 ABC 12"), 5.0, 6.0}});
    QCOMPARE(lines.points(0), (Points{{"34 ABC 12", 5.0}}));
    QCOMPARE(lines.points(1), (Points{{"34 ABC 12", 6.0}}));
}

void TstCharts::emptyTableDrawsAnEmptyChart_data()
{
    QTest::addColumn<ChartDeclaration>("decl");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("gruplu, yıl serili")
        << monthly(ChartDeclaration::Kind::GroupedBars) << monthFields;
    QTest::newRow("çizgi") << perPlate(ChartDeclaration::Kind::Lines) << plateFields;
    QTest::newRow("sıralı") << perPlate(ChartDeclaration::Kind::RankedBars) << plateFields;
    // Rows without the declared fields draw nothing rather than something wrong.
    QTest::newRow("alan yok") << perPlate(ChartDeclaration::Kind::GroupedBars)
                              << QStringList{QStringLiteral("PLAKA")};
    QTest::newRow("alan listesi boş")
        << perPlate(ChartDeclaration::Kind::RankedBars) << QStringList{};
}

void TstCharts::emptyTableDrawsAnEmptyChart()
{
    QFETCH(ChartDeclaration, decl);
    QFETCH(QStringList, fields);
    ChartPanel panel(decl);
    panel.resize(600, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setRows(fields, Rows{});
    for (int s = 0; s < 3; ++s)
        QCOMPARE(panel.points(s), Points{});
    QCOMPARE(panel.points(-1), Points{});
    const QImage image = panel.picture(QSize(600, 400));
    QCOMPARE(image.size(), QSize(600, 400));
    QVERIFY(nonWhitePixels(image) > 0);
    panel.repaint();
    // The canvas says why it is empty.
    const QwtPlotItemList labels = plotOf(panel)->itemList(QwtPlotItem::Rtti_PlotTextLabel);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(static_cast<const QwtPlotTextLabel*>(labels.first())->text().text(),
             QStringLiteral("Gösterilecek kayıt yok"));

    // Rows arriving later are drawn.
    if (fields == plateFields) {
        panel.setRows(fields, plateRows());
        QVERIFY(!panel.points(0).isEmpty());
        QVERIFY(plotOf(panel)->itemList(QwtPlotItem::Rtti_PlotTextLabel).isEmpty());
    }
}

void TstCharts::pngKaydetWritesAPicture()
{
    QTemporaryDir dir;
    ChartPanel panel(perPlate(ChartDeclaration::Kind::GroupedBars));
    panel.resize(900, 550);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setRows(plateFields, plateRows());

    // The dialog offers the title as the name and adds the suffix to a name without one.
    QCOMPARE(panel.suggestedFileName(), QStringLiteral("Araç Bazında Yakıt.png"));
    ui::FileDialog::setAnswer(dir.filePath(QStringLiteral("araclar")));
    auto* button = panel.findChild<QPushButton*>(QStringLiteral("pngKaydet"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("PNG Kaydet"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), QStringLiteral("png"));
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);

    const QString file = dir.filePath(QStringLiteral("araclar.png"));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY(image.width() >= 800 && image.height() >= 480);
    // Both series' bars are in it.
    QVERIFY(pixelsOf(image, firstSeriesColor) > 500);
    QVERIFY(pixelsOf(image, secondSeriesColor) > 500);
    keepForLooking(image, QStringLiteral("kaydedilen.png"));
    keepForLooking(panel.grab().toImage(), QStringLiteral("panel.png"));
}

void TstCharts::pngKaydetCancelledOrRefused()
{
    ChartDeclaration decl = perPlate(ChartDeclaration::Kind::RankedBars);
    decl.title = QStringLiteral("Araç/Sıra: \"İlk\" 10?");
    ChartPanel panel(decl);
    panel.setRows(plateFields, plateRows());
    QCOMPARE(panel.suggestedFileName(), QStringLiteral("Araç_Sıra_ _İlk_ 10_.png"));

    // Cancelled: nothing written, nothing said.
    ui::FileDialog::setAnswer(QString());
    QVERIFY(!panel.savePng());
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);

    // A folder that is not there: told in Turkish, naming the file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("yok/grafik.png"));
    ui::FileDialog::setAnswer(file);
    QVERIFY(!panel.savePng());
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().icon, ui::MessageBox::Icon::Error);
    QVERIFY2(shown.first().text.startsWith(
                 QStringLiteral("\"%1\" dosyası yazılamadı.").arg(QDir::toNativeSeparators(file))),
             qPrintable(shown.first().text));
    QVERIFY(!QFile::exists(file));
}

void TstCharts::pictureForPrinting()
{
    // Drawn without the panel ever being shown, as a report prints it.
    ChartPanel panel(monthly(ChartDeclaration::Kind::Lines));
    panel.setRows(monthFields, monthRows());
    const QImage image = panel.picture(QSize(1200, 700));
    QCOMPARE(image.size(), QSize(1200, 700));
    QVERIFY(nonWhitePixels(image) > 2000);
    QVERIFY(pixelsOf(image, firstSeriesColor) > 100);
    QVERIFY(pixelsOf(image, secondSeriesColor) > 100);
    // A corner stays white: no window grey on paper.
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
    keepForLooking(image, QStringLiteral("cizgi.png"));

    // A page's picture of three times the size is the same chart enlarged: its texts and
    // lines grow with it (the ink about six times, hair lines staying thin), they do not
    // stay a screen's size (about twice).
    const QImage small = panel.picture(QSize(1000, 600));
    const QImage page = panel.picture(QSize(3000, 1800));
    const double ink = double(nonWhitePixels(page)) / nonWhitePixels(small);
    keepForLooking(page, QStringLiteral("sayfa.png"));
    QVERIFY2(ink > 4.5 && ink < 10, qPrintable(QString::number(ink)));

    ChartDeclaration rankedDecl = perPlate(ChartDeclaration::Kind::RankedBars);
    rankedDecl.maxCategories = 3;
    ChartPanel ranked(rankedDecl);
    ranked.setRows(plateFields, plateRows());
    const QImage bars = ranked.picture({700, 400});
    QCOMPARE(bars.size(), QSize(700, 400));
    QVERIFY(pixelsOf(bars, firstSeriesColor) > 1000);
    keepForLooking(bars, QStringLiteral("sirali.png"));

    ChartPanel empty(monthly(ChartDeclaration::Kind::GroupedBars));
    keepForLooking(empty.picture({600, 400}), QStringLiteral("bos.png"));
}

QTEST_MAIN(TstCharts)
#include "tst_charts.moc"
