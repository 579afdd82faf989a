// The report engine over a real company database: a template written here is prepared
// over the tankers and printed to PDF, the rows read the way the program shows them,
// and a missing, unreadable or failing template gives its message without a window.

#include <KReportRenderObjects>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "ReportTesting.h"
#include "data/AppContext.h"
#include "data/FormatItem.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "printing/DatasetSource.h"
#include "printing/ReportEngine.h"
#include "printing/TableSource.h"
#include "support/TempInstallation.h"

using namespace printing;
using namespace printingtest;

namespace {

// Collects the text of each visible top-level QMessageBox. The tests expect an empty list, so
// every failure has to come back through error() rather than through a window.
QStringList visibleBoxes()
{
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            texts << box->text();
    return texts;
}

} // namespace

// QtTest runs each private slot as a test. initTestCase opens one company database that all the
// tests share. Each test calls fillTankers first, so no test depends on rows left behind by
// another.
class TstReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void tankersToPdf_data();
    void tankersToPdf();
    void sourceReadsRowsAsShown();
    void errors_data();
    void errors();
    void libraryFilesMissing();
    void expressions();
    void pictureFromTheScreen();

private:
    void fillTankers(int count);

    // The installation owns the temporary company that m_ctx is opened from. m_dir holds every
    // template and PDF the tests write, and it is removed along with the object.
    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    QTemporaryDir m_dir;
    // Money is shown with 2 decimals and quantities with 0; their patterns are set in
    // initTestCase.
    data::FormatItem m_money{data::FormatItem::Kind::ListDisplay, 2};
    data::FormatItem m_quantity{data::FormatItem::Kind::ListDisplay, 0};
};

void TstReports::initTestCase()
{
    // This is checked first, so that a temporary folder that cannot be made stops the tests before
    // any database is created.
    QVERIFY(m_dir.isValid());
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    QVERIFY(m_ctx);
    // The outputs compared in tankersToPdf follow the first pattern of each pair, suffix included:
    // money shows "0,75 " with a trailing space, and a quantity shows "13.704 LT".
    m_money.set(2, QStringLiteral(",0.00 ;-,0.00 "), QStringLiteral(",0.00;-,0.00"));
    m_quantity.set(0, QStringLiteral(",0 LT;-,0 LT"), QStringLiteral(",0;-,0"));
}

void TstReports::cleanupTestCase()
{
    // Resets run in the reverse order of creation, because the context was opened from the
    // installation.
    m_ctx.reset();
    m_inst.reset();
}

// count tankers "Tanker 001".. with capacity 10000 + i * 1234.5 and opening stock i * 0.25.
void TstReports::fillTankers(int count)
{
    // The table is closed before the DELETE and reopened after the commit, so the open dataset
    // reads only the new rows. IDs run from 1 to count, and names are padded to three digits, so i
    // = 7 gives "Tanker 007". A count of 0 leaves the table empty.
    db::Transaction& t = m_ctx->dm.Tr_Edit1;
    m_ctx->dm.tblTankerler.close();
    db::Query::exec(t, QStringLiteral("DELETE FROM AKARYAKIT_TANKERLER"));
    for (int i = 1; i <= count; ++i)
        db::Query::exec(
            t,
            QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                           "BASLANGICMIKTARI) VALUES (:ID, :AD, :KAP, :BAS)"),
            {{QStringLiteral("ID"), i},
             {QStringLiteral("AD"), QStringLiteral("Tanker %1").arg(i, 3, 10, QLatin1Char('0'))},
             {QStringLiteral("KAP"), 10000 + i * 1234.5},
             {QStringLiteral("BAS"), i * 0.25}});
    t.commit();
    m_ctx->dm.tblTankerler.open();
}

void TstReports::tankersToPdf_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // Even with no rows there is one page, which carries the title. The pairs 20 → 2 and 30 → 3
    // mean that a page of this template holds from 10 to 14 rows.
    QTest::newRow("no rows") << 0 << 1;
    QTest::newRow("one page") << 5 << 1;
    QTest::newRow("two pages") << 20 << 2;
    QTest::newRow("three pages") << 30 << 3;
}

void TstReports::tankersToPdf()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    fillTankers(rows);

    const QString file = m_dir.filePath(QStringLiteral("1.fr3"));
    QVERIFY(writeFile(file, tankerTemplate().toUtf8()));
    Formats options;
    // The lowercase key still formats the KAPASITESI column, which the expected "13.704 LT" below
    // requires.
    options.format({QStringLiteral("kapasitesi")}, &m_quantity)
        .format({QStringLiteral("BASLANGICMIKTARI")}, &m_money);
    // The engine loads the template in its constructor; isLoaded() and error() report how the load
    // went.
    ReportEngine engine(file, m_ctx->dm.tblTankerler, options);
    QVERIFY2(engine.isLoaded(), qPrintable(engine.error()));

    std::unique_ptr<PreparedReport> prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    QCOMPARE(prepared->pageCount(), pages);
    // The left margin of 1 cm is 1 cm on the page (the library reads margins in
    // points as screen pixels unless they are scaled for it).
    const OROPage* first = prepared->document()->page(0);
    // The start value is far to the right, so the x of any primitive is smaller and the loop ends
    // on the leftmost one.
    double left = 1e9;
    for (int i = 0; i < first->primitiveCount(); ++i)
        left = qMin(left, first->primitive(i)->position().x());
    // This is 1 cm in logical pixels. At 96 dpi it is 96 / 2.54 ≈ 37.8 px, and the tolerance is
    // 1.5 px.
    const double cm = QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 2.54;
    QVERIFY2(qAbs(left - cm) < 1.5, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(cm)));
    const QStringList lines = prepared->lines();
    // The title is printed once per page, so its count equals the page count.
    QCOMPARE(lines.count(QStringLiteral("Tanker Listesi")), pages);
    // 10000 + 3 * 1234.5 = 13703.5 rounds to 13.704 LT; 3 * 0.25 shows as 0,75.
    if (rows >= 3) {
        QVERIFY2(lines.contains(QStringLiteral("Tanker 003\t13.704 LT\t0,75 ")),
                 qPrintable(lines.join('|')));
        const QString last = QStringLiteral("Tanker %1").arg(rows, 3, 10, QLatin1Char('0'));
        // The last tanker must be the last line of the last page; a tab separates the columns of a
        // row.
        QVERIFY(prepared->pageLines(pages - 1).last().startsWith(last + QLatin1Char('\t')));
    } else {
        // With fewer than 3 rows only 0 occurs here, and then the title is the only line.
        QCOMPARE(lines, QStringList(QStringLiteral("Tanker Listesi")));
    }

    // Each output gets its own document: the PDF twice, both whole.
    for (int run = 0; run < 2; ++run) {
        const QString pdf = m_dir.filePath(QStringLiteral("tankerler%1.pdf").arg(run));
        // Writing twice from one engine checks that each file comes out whole with the same page
        // count.
        QVERIFY2(engine.writePdf(pdf), qPrintable(engine.error()));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(pdfPages(pdf), pages);
    }
    QVERIFY(visibleBoxes().isEmpty());
}

void TstReports::sourceReadsRowsAsShown()
{
    fillTankers(3);
    db::Dataset d(&m_ctx->dm.Tr_List);
    // BOS is a typed NULL and TARIH a fixed date, so that the null and date display rules get
    // tested.
    d.setSelectSql(QStringLiteral(
        "SELECT TANKERADI, KAPASITESI, CAST(NULL AS NUMERIC(18,4)) AS BOS, "
        "CAST('2026-03-05' AS DATE) AS TARIH, BASLANGICMIKTARI FROM AKARYAKIT_TANKERLER "
        "ORDER BY ID"));
    d.open();
    Formats options;
    // Only KAPASITESI is formatted. BASLANGICMIKTARI is read unformatted and shows "0,25", without
    // the trailing space that m_money would add.
    options.formats.insert(QStringLiteral("KAPASITESI"), &m_quantity);
    DatasetSource all(d, options);
    QVERIFY(all.open());
    QCOMPARE(all.recordCount(), qint64(3));
    QCOMPARE(all.fieldNames(),
             QStringList({"TANKERADI", "KAPASITESI", "BOS", "TARIH", "BASLANGICMIKTARI"}));
    // Field names are matched ignoring case: "tarih" finds index 3.
    QCOMPARE(all.fieldNumber(QStringLiteral("tarih")), 3);
    QVERIFY(all.moveFirst());
    // Moving back from the first row fails, and the position stays at 0.
    QVERIFY(!all.movePrevious());
    QCOMPARE(all.at(), qint64(0));
    QCOMPARE(all.value(QStringLiteral("TANKERADI")).toString(), QStringLiteral("Tanker 001"));
    // 10000 + 1234.5 = 11234.5, which rounds to 11.235 LT with no decimals.
    QCOMPARE(all.value(QStringLiteral("KAPASITESI")).toString(), QStringLiteral("11.235 LT"));
    // A NULL reads as an empty string.
    QCOMPARE(all.value(QStringLiteral("BOS")).toString(), QString());
    QCOMPARE(all.value(QStringLiteral("TARIH")).toString(), QStringLiteral("05.03.2026"));
    QCOMPARE(all.value(QStringLiteral("BASLANGICMIKTARI")).toString(), QStringLiteral("0,25"));
    QVERIFY(all.moveNext());
    QVERIFY(all.moveNext());
    // The third moveNext runs past the last row, fails, and leaves at() at 2.
    QVERIFY(!all.moveNext());
    QCOMPARE(all.at(), qint64(2));
    QCOMPARE(all.value(0).toString(), QStringLiteral("Tanker 003"));
    QVERIFY(all.moveLast());
    QVERIFY(all.movePrevious());
    QCOMPARE(all.value(0).toString(), QStringLiteral("Tanker 002"));
    // An unknown field gives an invalid QVariant instead of failing.
    QVERIFY(!all.value(QStringLiteral("YOK")).isValid());

    // Rows are copied: moving the dataset afterwards changes nothing read.
    d.setCurrentRow(1);
    // With currentRowOnly, only row 1 is taken when the source is built, so the later
    // setCurrentRow(2) does not change what is read.
    options.currentRowOnly = true;
    DatasetSource one(d, options);
    d.setCurrentRow(2);
    QCOMPARE(one.recordCount(), qint64(1));
    QVERIFY(one.moveFirst());
    QVERIFY(!one.moveNext());
    QCOMPARE(one.value(0).toString(), QStringLiteral("Tanker 002"));

    d.close();
    // A source over a closed dataset has no rows, and moveFirst fails.
    DatasetSource closed(d);
    QVERIFY(!closed.moveFirst());
    QCOMPARE(closed.recordCount(), qint64(0));
}

void TstReports::errors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: a folder of that name
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("message");

    // The first three rows fail at load with the same message. An expression that does not parse
    // also fails at load. One that fails only while running loads, but then fails when output is
    // made.
    QTest::newRow("a folder") << "Klasor.fr3" << QByteArray() << false
                              << "Rapor şablonu okunamadı:";
    QTest::newRow("not xml") << "Bozuk.fr3" << QByteArray("<?xml?><report:content><") << false
                             << "Rapor şablonu okunamadı:";
    QTest::newRow("not a report") << "Baska.fr3" << QByteArray("<html><body/></html>") << false
                                  << "Rapor şablonu okunamadı:";
    QTest::newRow("expression does not parse")
        << "Ifade.fr3" << tankerTemplate(QStringLiteral("=TANKERADI +")).toUtf8() << false
        << "Rapor şablonundaki bir alan hesaplanamadı:";
    QTest::newRow("expression fails while running")
        << "Calisma.fr3" << tankerTemplate(QStringLiteral("=bilinmeyen.alan")).toUtf8() << true
        << "Rapor şablonundaki bir alan hesaplanamadı:";
}

void TstReports::errors()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    QFETCH(QString, message);
    fillTankers(3);

    const QString file = m_dir.filePath(fileName);
    // A null array, not an empty one, selects the folder case: mkpath makes a directory at the
    // template's path.
    if (!content.isNull())
        QVERIFY(writeFile(file, content));
    else
        QVERIFY(QDir().mkpath(file));
    // The whole run must finish within 20 s, which a box waiting for a click would not.
    QElapsedTimer clock;
    clock.start();
    ReportEngine engine(file, m_ctx->dm.tblTankerler);
    QCOMPARE(engine.isLoaded(), loads);
    const QString pdf = m_dir.filePath(fileName + QStringLiteral(".pdf"));
    // Writing fails for every row, including those that loaded.
    QVERIFY(!engine.writePdf(pdf));
    QVERIFY2(engine.error().startsWith(message), qPrintable(engine.error()));
    // The message names the file in native separators.
    QVERIFY2(engine.error().contains(QDir::toNativeSeparators(file)), qPrintable(engine.error()));
    QVERIFY(!QFileInfo::exists(pdf));
    // A later prepare fails too and keeps the first message instead of replacing it.
    const QString first = engine.error();
    QVERIFY(!engine.prepare());
    QCOMPARE(engine.error(), first);
    QVERIFY(clock.elapsed() < 20000);
    QVERIFY(visibleBoxes().isEmpty());
}

// Without the library's icon resources its plugin manager stops the program with a box
// of its own: the engine finds that out first and says which package is missing.
void TstReports::libraryFilesMissing()
{
    fillTankers(3);
    const QString file = m_dir.filePath(QStringLiteral("2.fr3"));
    QVERIFY(writeFile(file, tankerTemplate().toUtf8()));
    ReportEngine engine;
    engine.setSource(m_ctx->dm.tblTankerler);
    QVERIFY(engine.load(file));

    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    // Both variables point at a folder that does not exist, which hides the library's data files
    // for the two calls that follow.
    qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("bos")).toUtf8());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("bos")).toUtf8());
    QString message;
    const bool installed = ReportEngine::checkInstallation(&message);
    const bool prepared = bool(engine.prepare());
    // The environment is restored before any QVERIFY, because a failing check returns at once and
    // would leave it broken. A variable that was null to begin with is unset rather than left
    // empty.
    qputenv("XDG_DATA_DIRS", dirs);
    qputenv("XDG_DATA_HOME", home);
    if (home.isNull())
        qunsetenv("XDG_DATA_HOME");
    if (dirs.isNull())
        qunsetenv("XDG_DATA_DIRS");

    QVERIFY(!installed);
    QVERIFY(message.contains(QStringLiteral("libkreport-data")));
    QVERIFY(!prepared);
    // The engine's error is the same text that checkInstallation gave.
    QCOMPARE(engine.error(), message);
    // Once the environment is restored, the check passes without a message pointer, and prepare
    // succeeds on the same engine, so the earlier failure is not kept.
    QVERIFY(ReportEngine::checkInstallation(nullptr));
    QVERIFY(engine.prepare());
    QVERIFY(visibleBoxes().isEmpty());
}

// Expressions written the way the designer saves them run, a closing ";" too.
void TstReports::expressions()
{
    fillTankers(2);
    const QString file = m_dir.filePath(QStringLiteral("Fis.fr3"));
    // The expression has surrounding spaces and a closing ";" and gives 42. Each of the 2 rows
    // then has a line starting with "42\t".
    QVERIFY(writeFile(file, tankerTemplate(QStringLiteral("=  40 + 2 ; ")).toUtf8()));
    ReportEngine engine(file, m_ctx->dm.tblTankerler);
    QVERIFY2(engine.isLoaded(), qPrintable(engine.error()));
    std::unique_ptr<PreparedReport> prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    QCOMPARE(prepared->lines().filter(QRegularExpression(QStringLiteral("^42\t"))).size(), 2);
}

// A picture the screen draws (a chart, say) goes into a column of its table and prints
// through an image item bound to that column.
void TstReports::pictureFromTheScreen()
{
    QString xml = tankerTemplate(QStringLiteral("AD"));
    // The image item is inserted into the detail section just before its closing tags, bound to
    // the GRAFIK column and stretched to 4 × 1 cm.
    xml.replace(
        QStringLiteral("</report:section></report:detail>"),
        QStringLiteral("<report:image report:name=\"grafik\" report:item-data-source=\"GRAFIK\" "
                       "report:resize-mode=\"stretch\" svg:x=\"0cm\" svg:y=\"1cm\" "
                       "svg:width=\"4cm\" svg:height=\"1cm\" report:z-index=\"2\"/>"
                       "</report:section></report:detail>"));
    const QString file = m_dir.filePath(QStringLiteral("Grafik.fr3"));
    QVERIFY(writeFile(file, xml.toUtf8()));
    // A solid 120 × 30 picture makes any sampled pixel show the colour.
    QImage chart(120, 30, QImage::Format_RGB32);
    chart.fill(QColor(200, 0, 0));
    ReportEngine engine;
    QVERIFY2(engine.load(file), qPrintable(engine.error()));
    // The engine is loaded without a source, and a one-row table with AD and GRAFIK columns is set
    // afterwards.
    engine.setSource(TableSource::factory({QStringLiteral("AD"), QStringLiteral("GRAFIK")},
                                          {{QStringLiteral("Tanker 1"), chart}}));
    const auto prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    QImage printed;
    const OROPage* page = prepared->document()->page(0);
    // The last image primitive on the page is the one that is kept.
    for (int i = 0; i < page->primitiveCount(); ++i)
        if (auto* image = dynamic_cast<const OROImage*>(page->primitive(i)))
            printed = image->image();
    QCOMPARE(printed.size(), chart.size());
    // The printed image has the picture's size, and its centre pixel (60, 15) keeps the colour.
    QCOMPARE(QColor(printed.pixel(60, 15)), QColor(200, 0, 0));
    QVERIFY(prepared->lines().join(QLatin1Char(' ')).contains(QStringLiteral("Tanker 1")));
}

// QTEST_MAIN creates the QApplication that the screen query and the message-box scan need.
QTEST_MAIN(TstReports)
#include "tst_reports.moc"
