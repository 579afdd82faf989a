// A report printed from the columns a grid shows: the template made from the columns
// holds the heading, the filters, every row in the grid's formats, the footers and the
// page numbers; wide columns go on a landscape page fitted to its width; a template the
// user saved under the report's name is printed instead, and the designer opens it or
// the made one and saves it under that name. A grid and its print read alike, through
// the same pictures.

#include <QApplication>
#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QtTest>

#include <KReportRenderObjects>

#include <memory>

#include "data/AppContext.h"
#include "data/FormatItem.h"
#include "data/InstallPaths.h"
#include "data/NumberFormat.h"
#include "db/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridColumn.h"
#include "printing/GridPrint.h"
#include "printing/JobSource.h"
#include "printing/Printing.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFiles.h"
#include "printing/ReportPreview.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"

using namespace printing;

namespace {

// Whether a line holds the cells one after another, whole cells only (space around a
// cell does not count: the money pictures end in one).
bool hasCells(const QStringList& lines, const QStringList& cells)
{
    auto trimmed = [](const QStringList& parts) {
        QStringList out;
        for (const QString& p : parts)
            out << p.trimmed();
        return QLatin1Char('\t') + out.join(QLatin1Char('\t')) + QLatin1Char('\t');
    };
    const QString wanted = trimmed(cells);
    for (const QString& line : lines)
        if (trimmed(line.split(QLatin1Char('\t'))).contains(wanted))
            return true;
    return false;
}

QStringList allLines(const QVector<QStringList>& pages)
{
    QStringList lines;
    for (const QStringList& page : pages)
        lines += page;
    return lines;
}

// The fuel movements of a month: plate, date, litres, amount; the litres and amount summed.
TablePrint movements(int rows)
{
    TablePrint t;
    t.reportName = QStringLiteral("DenemeHareket");
    t.title = QStringLiteral("Yakıt Hareketleri");
    t.filterLines = QStringList{QStringLiteral("Tarih : 01.06.2025 - 30.06.2025"),
                                QStringLiteral("Plaka : 34 ABC 12")};
    t.companyTitle = QStringLiteral("TEST İNŞAAT A.Ş.");
    t.columns = {{QStringLiteral("PLAKA"), QStringLiteral("Plaka"), 100, Qt::AlignLeft, {}, false},
                 {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 80, Qt::AlignLeft, {}, false},
                 {QStringLiteral("LITRE"), QStringLiteral("Litre"), 90, Qt::AlignRight,
                  data::pictures::TwoDecimals, true},
                 {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 100, Qt::AlignRight,
                  data::pictures::TwoDecimalsSpaced, true}};
    double litres = 0;
    double amount = 0;
    for (int i = 0; i < rows; ++i) {
        const double l = 100 + i * 10.5;
        const double a = 17923.18 + i;
        litres += l;
        amount += a;
        t.rows.append({QStringLiteral("34 ABC %1").arg(i + 1, 3, 10, QLatin1Char('0')),
                       QDate(2025, 6, 1).addDays(i % 30), l, a});
    }
    t.footers = {QVariant(), QVariant(), litres, amount};
    return t;
}

// Where the columns of a made template lie: each detail field's right edge (cm), and the
// page's orientation.
struct MadeLayout
{
    QString orientation;
    double rightmost = 0;
    int detailFields = 0;
};

MadeLayout layoutOf(const QString& xml)
{
    MadeLayout layout;
    QDomDocument doc;
    doc.setContent(xml);
    layout.orientation = doc.documentElement()
                             .firstChildElement(QStringLiteral("report:page-style"))
                             .attribute(QStringLiteral("report:print-orientation"));
    const QDomNodeList fields = doc.documentElement()
                                    .firstChildElement(QStringLiteral("report:body"))
                                    .firstChildElement(QStringLiteral("report:detail"))
                                    .elementsByTagName(QStringLiteral("report:field"));
    auto cm = [](QString v) { return v.remove(QStringLiteral("cm")).toDouble(); };
    for (int i = 0; i < fields.size(); ++i) {
        const QDomElement f = fields.at(i).toElement();
        layout.rightmost =
            std::max(layout.rightmost, cm(f.attribute(QStringLiteral("svg:x"))) +
                                           cm(f.attribute(QStringLiteral("svg:width"))));
        ++layout.detailFields;
    }
    return layout;
}

} // namespace

class TstTablePrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void madeTemplatePrintsTheTable();
    void orientation_data();
    void orientation();
    void savedTemplateIsUsed();
    void designerOpensAndSavesUnderTheName();
    void chartOnItsOwnBand();
    void gridAndPrintAgree();
    void grabDemo();

private:
    QString savedPath(const TablePrint& t) const
    {
        return data::InstallPaths::join(m_ctx->paths.reportDir(), tableTemplateName(t));
    }

    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TstTablePrint::initTestCase()
{
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    QVERIFY(m_ctx);
}

void TstTablePrint::cleanupTestCase()
{
    m_ctx.reset();
    m_inst.reset();
}

void TstTablePrint::init()
{
    QFile::remove(savedPath(movements(0)));
}

// Three pages of movements: the heading, company, print date and filter lines head the
// first page, the captions every page, each row in its column's picture, the totals at
// the end, "Sayfa x / 3" at the foot of each page.
void TstTablePrint::madeTemplatePrintsTheTable()
{
    const TablePrint t = movements(120);
    QString error;
    const QVector<QStringList> pages = printedPages(m_ctx->paths, t, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    const QStringList first = pages.first();
    const QString firstText = first.join(QLatin1Char('\n'));
    QVERIFY2(firstText.contains(QStringLiteral("Yakıt Hareketleri")), qPrintable(firstText));
    QVERIFY(firstText.contains(QStringLiteral("TEST İNŞAAT A.Ş.")));
    QVERIFY(firstText.contains(data::formatDate(QDate::currentDate())));
    for (const QString& filter : t.filterLines)
        QVERIFY2(first.contains(filter), qPrintable(filter));
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY2(hasCells(pages[p], {QStringLiteral("Plaka"), QStringLiteral("Tarih"),
                                     QStringLiteral("Litre"), QStringLiteral("Tutar")}),
                 qPrintable(QStringLiteral("captions on page %1").arg(p + 1)));
        const QString number = QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(pages.size());
        QVERIFY2(pages[p].join(QLatin1Char('\n')).contains(number), qPrintable(number));
    }
    const QStringList lines = allLines(pages);
    // The first row as the screen shows it: "17.923,18", never "17923,18".
    QVERIFY2(hasCells(lines, {QStringLiteral("34 ABC 001"), QStringLiteral("01.06.2025"),
                              QStringLiteral("100,00"), QStringLiteral("17.923,18")}),
             qPrintable(first.join(QLatin1Char('\n'))));
    for (int i = 0; i < t.rows.size(); ++i) {
        const QVector<QVariant>& row = t.rows[i];
        QVERIFY2(hasCells(lines, {row[0].toString(), data::formatDate(row[1]),
                                  data::formatNumber(row[2], t.columns[2].picture),
                                  data::formatNumber(row[3], t.columns[3].picture)}),
                 qPrintable(row[0].toString()));
    }
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("17923,18")));
    // The totals under their columns, after the last row.
    const QStringList totals{data::formatNumber(t.footers[2], t.columns[2].picture),
                             data::formatNumber(t.footers[3], t.columns[3].picture)};
    QVERIFY2(hasCells(pages.last(), totals), qPrintable(pages.last().join(QLatin1Char('\n'))));
    QVERIFY(!hasCells(pages.first(), totals));
}

void TstTablePrint::orientation_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("orientation");
    QTest::newRow("four columns fit upright") << 4 << 100 << "portrait";
    QTest::newRow("the upright page full") << 7 << 102 << "portrait";
    QTest::newRow("one pixel more") << 7 << 103 << "landscape";
    QTest::newRow("fourteen columns") << 14 << 90 << "landscape";
    QTest::newRow("thirty narrow columns") << 30 << 70 << "landscape";
}

// Columns wider than the upright page go on its side, fitted to its width: every column
// prints, and none runs past the page.
void TstTablePrint::orientation()
{
    QFETCH(int, columns);
    QFETCH(int, width);
    QFETCH(QString, orientation);
    TablePrint t;
    t.reportName = QStringLiteral("Genis");
    t.title = QStringLiteral("Geniş Rapor");
    QVector<QVariant> row;
    QStringList cells;
    for (int c = 0; c < columns; ++c) {
        t.columns.append({QStringLiteral("K%1").arg(c), QStringLiteral("Kolon %1").arg(c), width,
                          Qt::AlignRight, data::pictures::Whole, false});
        row << 1000 + c;
        cells << data::formatNumber(1000 + c, data::pictures::Whole);
    }
    t.rows = {row};
    const MadeLayout layout = layoutOf(generatedTemplate(t));
    QCOMPARE(layout.orientation, orientation);
    QCOMPARE(layout.detailFields, columns);
    const double pageWidth = orientation == QLatin1String("portrait") ? 19.0 : 27.7;
    QVERIFY2(layout.rightmost <= pageWidth + 1e-3, qPrintable(QString::number(layout.rightmost)));
    if (orientation == QLatin1String("landscape"))
        QVERIFY(layout.rightmost > pageWidth - 0.2); // fitted: the width is used
    QString error;
    const QVector<QStringList> pages = printedPages(m_ctx->paths, t, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    QVERIFY2(hasCells(pages.first(), cells), qPrintable(pages.first().join(QLatin1Char('\n'))));
}

// A template saved in Rapor under the report's name is the one that prints.
void TstTablePrint::savedTemplateIsUsed()
{
    TablePrint t = movements(3);
    QString saved = generatedTemplate(t);
    saved.replace(QStringLiteral("report:name=\"tarihEtiket\" report:caption=\"Tarih :\""),
                  QStringLiteral("report:name=\"tarihEtiket\" report:caption=\"KENDİ ŞABLONUM\""));
    QVERIFY(saved.contains(QStringLiteral("KENDİ ŞABLONUM")));
    QFile file(savedPath(t));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(saved.toUtf8());
    file.close();

    const QString shown = allLines(printedPages(m_ctx->paths, t)).join(QLatin1Char('\n'));
    QVERIFY2(shown.contains(QStringLiteral("KENDİ ŞABLONUM")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("17.923,18")));

    // A table without a report name has nothing saved (not even a file named ".fr3"): the
    // made template prints.
    QFile nameless(m_ctx->paths.reportDir() + QStringLiteral("/.fr3"));
    QVERIFY(nameless.open(QIODevice::WriteOnly));
    nameless.write(saved.toUtf8());
    nameless.close();
    TablePrint unnamed = t;
    unnamed.reportName.clear();
    QVERIFY(tableTemplateName(unnamed).isEmpty());
    const QString made = allLines(printedPages(m_ctx->paths, unnamed)).join(QLatin1Char('\n'));
    QVERIFY2(made.contains(QStringLiteral("17.923,18")), qPrintable(made));
    QVERIFY(!made.contains(QStringLiteral("KENDİ ŞABLONUM")));
    nameless.remove();

    QFile::remove(savedPath(t));
    const QString again = allLines(printedPages(m_ctx->paths, t)).join(QLatin1Char('\n'));
    QVERIFY(!again.contains(QStringLiteral("KENDİ ŞABLONUM")));
}

// "Çıktı Tasarla" opens the made template while none is saved, over the table's fields;
// "Kaydet" writes it under the report's name, and from then on that one prints. With a
// saved one, the designer opens that.
void TstTablePrint::designerOpensAndSavesUnderTheName()
{
    const TablePrint t = movements(3);
    QVERIFY(!QFile::exists(savedPath(t)));
    bool reached = false;
    QStringList fields;
    QString file;
    testsupport::onModal<ReportDesigner>(
        [&](ReportDesigner* d) {
            for (int i = 0; i < d->fieldList()->count(); ++i)
                fields << d->fieldList()->item(i)->text();
            file = d->fileName();
            d->save();
        },
        &reached);
    QVERIFY(designTable(nullptr, m_ctx->paths, t));
    QVERIFY(reached);
    QCOMPARE(file, savedPath(t));
    for (const QString& f : {QStringLiteral("PLAKA"), QStringLiteral("TUTAR"), tablefields::Title,
                             tablefields::filter(2), tablefields::footer(QStringLiteral("LITRE"))})
        QVERIFY2(fields.contains(f), qPrintable(f));
    QVERIFY(QFile::exists(savedPath(t)));
    const QString printed = allLines(printedPages(m_ctx->paths, t)).join(QLatin1Char('\n'));
    QVERIFY2(printed.contains(QStringLiteral("Yakıt Hareketleri")), qPrintable(printed));

    // The saved one is what opens next time, also after the table changed.
    QFile saved(savedPath(t));
    QVERIFY(saved.open(QIODevice::ReadWrite));
    QByteArray bytes = saved.readAll();
    bytes.replace("Tarih :", "Basım :");
    saved.resize(0);
    saved.write(bytes);
    saved.close();
    TablePrint other = t;
    other.columns.removeLast();
    bool hasOwnLabel = false;
    testsupport::onModal<ReportDesigner>(
        [&](ReportDesigner* d) {
            hasOwnLabel = d->fileName() == savedPath(t);
            d->reject();
        },
        &reached);
    QVERIFY(!designTable(nullptr, m_ctx->paths, other));
    QVERIFY(reached);
    QVERIFY(hasOwnLabel);
    const QString again = allLines(printedPages(m_ctx->paths, other)).join(QLatin1Char('\n'));
    QVERIFY2(again.contains(QStringLiteral("Basım :")), qPrintable(again));
}

// The chart prints as a picture on a band of its own after the rows.
void TstTablePrint::chartOnItsOwnBand()
{
    TablePrint t = movements(5);
    QImage chart(400, 200, QImage::Format_RGB32);
    chart.fill(QColor(0, 120, 200));
    t.chart = chart;
    ReportEngine engine;
    QVERIFY2(engine.loadContent(generatedTemplate(t), savedPath(t)), qPrintable(engine.error()));
    setJobSource(engine, tableJob(t));
    const auto prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    int images = 0;
    QImage printed;
    for (int p = 0; p < prepared->pageCount(); ++p) {
        const OROPage* page = prepared->document()->page(p);
        for (int i = 0; i < page->primitiveCount(); ++i)
            if (auto* image = dynamic_cast<const OROImage*>(page->primitive(i))) {
                ++images;
                printed = image->image();
            }
    }
    QCOMPARE(images, 1); // once, not once per row
    QCOMPARE(printed.size(), chart.size());
    QCOMPARE(QColor(printed.pixel(200, 100)), QColor(0, 120, 200));
    // The rows and totals print as without a chart.
    QVERIFY(hasCells(prepared->lines(), {QStringLiteral("34 ABC 001")}));
}

// A grid declared with the program's formats (money and quantities through the settings'
// format items, kilometres and hours through the shared pictures, dates) and the table it
// prints: every cell and footer reads in print as the grid shows it.
void TstTablePrint::gridAndPrintAgree()
{
    data::CompanyModule& dm = m_ctx->dm;
    dm.para_liste_format.set(2, QStringLiteral(",0.00 ;-,0.00 "), QStringLiteral(",0.00;-,0.00"));
    dm.miktar_liste_format.set(2, QStringLiteral(",0.00 LT;-,0.00 LT"),
                               QStringLiteral(",0.00;-,0.00"));
    dm.Tr_List.start();
    db::Dataset rows(&dm.Tr_List);
    rows.setSelectSql(QStringLiteral(
        "SELECT '34 ABC 12' AS PLAKA, CAST('2025-06-30' AS DATE) AS TARIH, "
        "CAST('2025-06-30 14:05:00' AS TIMESTAMP) AS ZAMAN, "
        "CAST(1250.5 AS DOUBLE PRECISION) AS LITRE, CAST(17923.18 AS NUMERIC(18,2)) AS TUTAR, "
        "CAST(123456 AS INTEGER) AS KM, CAST(4321 AS INTEGER) AS SAAT FROM RDB$DATABASE "
        "UNION ALL SELECT '06 XYZ 99', CAST('2025-06-01' AS DATE), "
        "CAST('2025-06-01 08:30:00' AS TIMESTAMP), CAST(-12.25 AS DOUBLE PRECISION), "
        "CAST(-1000.5 AS NUMERIC(18,2)), CAST(987 AS INTEGER), CAST(12 AS INTEGER) "
        "FROM RDB$DATABASE"));
    rows.open();
    grid::DataGrid screen;
    screen.setColumns({grid::GridColumn::text(QStringLiteral("PLAKA"), QStringLiteral("Plaka")),
                       grid::GridColumn::date(QStringLiteral("TARIH"), QStringLiteral("Tarih")),
                       grid::GridColumn::dateTime(QStringLiteral("ZAMAN"), QStringLiteral("Zaman")),
                       grid::GridColumn::number(QStringLiteral("LITRE"), QStringLiteral("Litre"),
                                                dm.miktar_liste_format)
                           .summed(),
                       grid::GridColumn::number(QStringLiteral("TUTAR"), QStringLiteral("Tutar"),
                                                dm.para_liste_format)
                           .summed(),
                       grid::GridColumn::number(QStringLiteral("KM"), QStringLiteral("Km"),
                                                data::pictures::Kilometres),
                       grid::GridColumn::number(QStringLiteral("SAAT"), QStringLiteral("Saat"),
                                                data::pictures::Hours)
                           .counted()});
    screen.setDataset(&rows);
    screen.setFooterVisible(true);
    screen.resize(900, 300);

    TablePrint t = tableOf(screen);
    t.reportName = QStringLiteral("Uyum");
    t.title = QStringLiteral("Uyum");
    QCOMPARE(t.columns.size(), 7);
    QCOMPARE(t.rows.size(), 2);
    const QStringList lines = allLines(printedPages(m_ctx->paths, t));
    QVERIFY(!lines.isEmpty());
    for (int row : screen.rowsInViewOrder()) {
        QStringList shown;
        for (int c = 0; c < screen.columnCount(); ++c)
            shown << screen.cellText(row, c);
        QVERIFY2(hasCells(lines, shown),
                 qPrintable(shown.join(QStringLiteral(" | ")) + QStringLiteral("\n") +
                            lines.join(QLatin1Char('\n'))));
    }
    QVERIFY2(hasCells(lines, {QStringLiteral("17.923,18")}),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(hasCells(lines, {QStringLiteral("123.456 Km")}));
    QStringList footers;
    for (int c = 3; c < 7; ++c)
        if (!screen.footerText(c).isEmpty())
            footers << screen.footerText(c);
    QVERIFY2(hasCells(lines, footers), qPrintable(footers.join(QStringLiteral(" | "))));
    QCOMPARE(screen.footerText(4).trimmed(), QStringLiteral("16.922,68"));

    // A template printed over the same rows in the grid's formats reads its figures alike.
    QFile file(savedPath(t));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(generatedTemplate(t).toUtf8());
    file.close();
    PrintJob job;
    job.templateName = tableTemplateName(t);
    job.rows = datasetRows(rows, false, &job.names);
    job.formats = formatsOf(screen);
    const QStringList printed = allLines(printedPages(m_ctx->paths, job));
    QFile::remove(savedPath(t));
    for (int row : screen.rowsInViewOrder()) {
        QStringList figures;
        for (int c = 3; c < 7; ++c)
            figures << screen.cellText(row, c);
        QVERIFY2(hasCells(printed, figures),
                 qPrintable(figures.join(QStringLiteral(" | ")) + QStringLiteral("\n") +
                            printed.join(QLatin1Char('\n'))));
    }
    rows.close();
    dm.Tr_List.commit();
}

// PDFs to look at by hand: the movements upright, a wide table on its side, with a chart.
void TstTablePrint::grabDemo()
{
    const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
    if (out.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    QString error;
    QVERIFY2(
        writePdf(m_ctx->paths, movements(70), out + QStringLiteral("/tablo-dikey.pdf"), &error),
        qPrintable(error));
    TablePrint wide = movements(30);
    for (int c = 0; c < 8; ++c) {
        wide.columns.append({QStringLiteral("EK%1").arg(c), QStringLiteral("Ek Kolon %1").arg(c),
                             90, Qt::AlignRight, data::pictures::TwoDecimalsSpaced, false});
        for (QVector<QVariant>& row : wide.rows)
            row << 1234567.891 * (c + 1);
    }
    QImage chart(800, 400, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter p(&chart);
    for (int i = 0; i < 8; ++i)
        p.fillRect(40 + i * 90, 380 - (i + 1) * 40, 60, (i + 1) * 40, QColor(0, 120, 200));
    p.end();
    wide.chart = chart;
    QVERIFY2(writePdf(m_ctx->paths, wide, out + QStringLiteral("/tablo-yatay.pdf"), &error),
             qPrintable(error));
    // The preview as the user sees it.
    bool reached = false;
    testsupport::onModal<ReportPreview>(
        [&](ReportPreview* preview) {
            preview->resize(1000, 800);
            QTest::qWait(50);
            preview->grab().save(out + QStringLiteral("/tablo-onizleme.png"));
        },
        &reached);
    previewTable(nullptr, m_ctx->paths, wide);
    QVERIFY(reached);
}

QTEST_MAIN(TstTablePrint)
#include "tst_tableprint.moc"
