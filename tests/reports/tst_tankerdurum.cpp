// The tanker status screen over a real company database, offscreen: the colour of
// each card against the low-stock threshold, the title's count, a changed threshold
// on reopening, the mouse wheel and Esc.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "db/Query.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFiles.h"
#include "printing/ReportPreview.h"
#include "reports/TFrmAkaryakit_TankerDurum.h"
#include "reports/TankerStatusList.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"

using reports::TankerCard;
using reports::TFrmAkaryakit_TankerDurum;
using testsupport::TempInstallation;

// Qt Test fixture for the tanker status screen. init empties the tanker, purchase and issue tables
// before each test and sets the threshold back to 1000, so each test builds only the tankers it
// needs through tanker().
class TestTankerDurum : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void colourFollowsThreshold_data();
    void colourFollowsThreshold();
    void noTankers();
    void changedThresholdOnReopening();
    void wheelMovesCurrentTanker();
    void escapeAndKapatClose_data();
    void escapeAndKapatClose();
    void grabDemo();

    void printedTemplate_data();
    void printedTemplate();
    void templateWrittenOnlyWhenMissing();
    void yazdirOpensPreview();

private:
    // Runs one statement on Tr_Edit1 and commits it retaining, so the next statement and the
    // screen see it while the transaction stays open.
    void sql(const QString& statement);
    // A tanker with the given opening stock, a purchase into it and an issue out of it.
    void tanker(int id, const QString& name, double capacity, double start, double in = 0,
                double out = 0);
    // Writes TANKER_UYARI through the shared settings dataset and commits.
    void setThreshold(int litres);
    // Opens the screen, waits for it to show and paints it once; returns null if the window never
    // shows.
    std::unique_ptr<TFrmAkaryakit_TankerDurum> show();

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestTankerDurum::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    // Opened here because setThreshold edits this dataset and the screen reads the threshold from
    // it.
    m_ctx->dm.Tbl_Tanimlar.open();
    // Applied before any test compares a formatted quantity.
    m_ctx->dm.applyFormats();
}

void TestTankerDurum::init()
{
    // Ends whatever the previous test left open on the list transaction.
    m_ctx->dm.Tr_List.commit();
    // Issues and purchases go before the tankers they name by id.
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS"));
    sql(QStringLiteral("DELETE FROM AKARYAKIT_ALIM"));
    sql(QStringLiteral("DELETE FROM AKARYAKIT_TANKERLER"));
    // Every test starts from a threshold of 1000 litres.
    setThreshold(1000);
}

void TestTankerDurum::cleanupTestCase()
{
    m_ctx->dm.disconnect();
}

void TestTankerDurum::sql(const QString& statement)
{
    // Passing 2250.5 through arg writes "2250.5" straight into the statement.
    db::Query(m_ctx->dm.Tr_Edit1, statement).execute();
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

void TestTankerDurum::tanker(int id, const QString& name, double capacity, double start, double in,
                             double out)
{
    sql(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                       "BASLANGICMIKTARI) VALUES (%1, '%2', %3, %4)")
            .arg(id)
            .arg(name)
            .arg(capacity)
            .arg(start));
    // Movements are added only when non-zero. Each reuses the tanker's id as its own, so a tanker
    // has at most one purchase and one issue.
    if (in != 0)
        sql(QStringLiteral("INSERT INTO AKARYAKIT_ALIM (ID, TARIH, ALINANLITRE, DOKULENTANKER, "
                           "ISLEM_YERI) VALUES (%1, DATE '2024-01-02', %2, %3, 0)")
                .arg(id)
                .arg(in)
                .arg(id));
    if (out != 0)
        sql(QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ALINANLITRE, "
                           "CIKISYAPILANTANKER) VALUES (%1, DATE '2024-01-03', %2, %3)")
                .arg(id)
                .arg(out)
                .arg(id));
}

// As the general settings screen does it: through the shared settings dataset.
void TestTankerDurum::setThreshold(int litres)
{
    db::Dataset& t = m_ctx->dm.Tbl_Tanimlar;
    // The edit is posted and then committed, so the screen and reopened forms read the new value.
    t.edit();
    t.setValue(QStringLiteral("TANKER_UYARI"), litres);
    t.post();
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

std::unique_ptr<TFrmAkaryakit_TankerDurum> TestTankerDurum::show()
{
    auto w = std::make_unique<TFrmAkaryakit_TankerDurum>(*m_ctx);
    w->show();
    // Callers check for null, so a window that never shows fails the test instead of crashing it.
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    w->grab(); // paints every card now
    return w;
}

void TestTankerDurum::colourFollowsThreshold_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::addColumn<bool>("red");

    // A stock equal to the threshold already counts as low: 1000 at threshold 1000 is red.
    QTest::newRow("equal") << 1000.0 << 0.0 << 0.0 << true;
    QTest::newRow("one litre above") << 1001.0 << 0.0 << 0.0 << false;
    QTest::newRow("below") << 0.0 << 0.0 << 0.0 << true;
    // 500 + 800 − 300 = 1000, equal to the threshold, so red; the next row's 500 + 800 − 299 =
    // 1001 is not.
    QTest::newRow("equal after movements") << 500.0 << 800.0 << 300.0 << true;
    QTest::newRow("above after movements") << 500.0 << 800.0 << 299.0 << false;
}

void TestTankerDurum::colourFollowsThreshold()
{
    QFETCH(double, start);
    QFETCH(double, in);
    QFETCH(double, out);
    QFETCH(bool, red);
    // Capacity 5000 is kept far above every stock, so only the threshold decides the colour.
    tanker(1, QStringLiteral("TANKER A"), 5000, start, in, out);
    auto w = show();
    QVERIFY(w);
    TankerCard* card = w->strip()->cardForRow(0);
    QVERIFY(card);
    // Positions are shown counting from 1.
    QCOMPARE(card->positionText(), QStringLiteral("1"));
    QCOMPARE(card->warningShown(), red);
    QCOMPARE(card->background(), red ? TankerCard::warningRed() : TankerCard::paleYellow());

    // The colour fills the card inset by 7 pixels; the edge around it stays white.
    const QImage image = card->grab().toImage();
    const int midX = card->width() / 2;
    const int midY = card->height() / 2;
    // x = 7 is the first coloured column and x = 6 is still white, so the inset is 7 pixels; the
    // bottom check does the same from the lower edge.
    QCOMPARE(QColor(image.pixel(7, midY)), card->background());
    QCOMPARE(QColor(image.pixel(6, midY)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(midX, card->height() - 8)), card->background());
    QCOMPARE(QColor(image.pixel(midX, card->height() - 7)), QColor(Qt::white));
    // Sampled 2 pixels inside the band's corner to stay off its edge: a red card shows the band's
    // own colour, any other shows pale yellow there, so no band is visible.
    const QPoint bandEdge = card->warningBandRect().topLeft() + QPoint(2, 2);
    QCOMPARE(QColor(image.pixel(bandEdge)), red ? QColor(252, 191, 15) : TankerCard::paleYellow());
}

void TestTankerDurum::noTankers()
{
    auto w = show();
    QVERIFY(w);
    // With no tankers the title still ends with a count of 0.
    QVERIFY(w->titleLabel()->text().endsWith(QStringLiteral(" (Toplam Tanker : 0)")));
    QVERIFY(w->titleLabel()->text().startsWith(QStringLiteral("TANKER DURUM RAPORU")));
    // The cards exist but none is shown.
    for (TankerCard* card : w->strip()->cards())
        QVERIFY(!card->isVisible());
}

void TestTankerDurum::changedThresholdOnReopening()
{
    // A holds 1500; B holds 2500 + 100 − 100 = 2500. Both are above the threshold of 1000.
    tanker(1, QStringLiteral("A"), 5000, 1500);
    tanker(2, QStringLiteral("B"), 5000, 2500, 100, 100);
    {
        auto w = show();
        QVERIFY(w);
        QVERIFY(w->titleLabel()->text().endsWith(QStringLiteral(" (Toplam Tanker : 2)")));
        QVERIFY(!w->strip()->cardForRow(0)->warningShown());
        QVERIFY(!w->strip()->cardForRow(1)->warningShown());
        // Current litres are shown in the quantity decimal format.
        QCOMPARE(w->strip()->cardForRow(1)->valueText(QStringLiteral("MEVCUTLT")),
                 m_ctx->dm.miktar_ondalik_format.display(2500));
    }
    // At 2000, A's 1500 is low and B's 2500 is not.
    setThreshold(2000);
    auto w = show();
    QVERIFY(w);
    QVERIFY(w->strip()->cardForRow(0)->warningShown());
    QCOMPARE(w->strip()->cardForRow(0)->background(), TankerCard::warningRed());
    QVERIFY(!w->strip()->cardForRow(1)->warningShown());

    // On the open screen the next paint reads the setting again.
    setThreshold(3000);
    w->grab();
    QVERIFY(w->strip()->cardForRow(1)->warningShown());
    QCOMPARE(w->strip()->cardForRow(1)->background(), TankerCard::warningRed());
}

void TestTankerDurum::wheelMovesCurrentTanker()
{
    // Six tankers with stocks 100 to 600.
    for (int i = 1; i <= 6; ++i)
        tanker(i, QStringLiteral("T%1").arg(i), 1000, i * 100);
    auto w = show();
    QVERIFY(w);
    QCOMPARE(w->rows().rowCount(), 6);
    QCOMPARE(w->rows().currentRow(), 0);
    // Sends a vertical wheel event with the given angle delta at (20, 20) of the strip and reports
    // whether the strip accepted it.
    auto turn = [&](int delta) {
        const QPointF at(20, 20);
        QWheelEvent e(at, w->strip()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->strip(), &e);
        return e.isAccepted();
    };
    // Towards the user: forward, one card at a time once the current one leaves the view.
    for (int i = 1; i <= 4; ++i)
        QVERIFY(turn(-120));
    // Four notches move the current row from 0 to 4; the strip has scrolled by one, so row 0 has
    // no card.
    QCOMPARE(w->rows().currentRow(), 4);
    QCOMPARE(w->strip()->firstRow(), 1);
    QVERIFY(!w->strip()->cardForRow(0));
    // Row 4 shows position 5, so positions follow the row and not the card's place in the strip.
    QCOMPARE(w->strip()->cardForRow(4)->positionText(), QStringLiteral("5"));
    // Half a notch does nothing yet; the other half completes a step back.
    QVERIFY(turn(60));
    QCOMPARE(w->rows().currentRow(), 4);
    QVERIFY(turn(60));
    QCOMPARE(w->rows().currentRow(), 3);
    // Three of these notches bring row 3 back to 0; the other two find nothing above and leave it
    // there, which is why their result is not checked.
    for (int i = 0; i < 5; ++i)
        turn(120);
    QCOMPARE(w->rows().currentRow(), 0);
    QCOMPARE(w->strip()->firstRow(), 0);
}

void TestTankerDurum::escapeAndKapatClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("Kapat") << false;
}

void TestTankerDurum::escapeAndKapatClose()
{
    QFETCH(bool, escape);
    tanker(1, QStringLiteral("A"), 5000, 1500);
    auto w = show();
    QVERIFY(w);
    // The Esc row and the Kapat row must both hide the screen.
    if (escape)
        QTest::keyClick(w.get(), Qt::Key_Escape);
    else
        QTest::mouseClick(w->kapatButton(), Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

void TestTankerDurum::grabDemo()
{
    const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
    // Runs only when VEK_GRAB_DIR names a folder for the pictures.
    if (out.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    TempInstallation demo(true);
    QVERIFY(demo.isValid());
    auto ctx = demo.openCompany();
    ctx->dm.Tbl_Tanimlar.open();
    ctx->dm.applyFormats();
    {
        TFrmAkaryakit_TankerDurum w(*ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(out + QStringLiteral("/tankerdurum.png")));
        // The same cards under a threshold that puts the low ones in red.
        ctx->dm.Tbl_Tanimlar.edit();
        ctx->dm.Tbl_Tanimlar.setValue(QStringLiteral("TANKER_UYARI"), 6000);
        ctx->dm.Tbl_Tanimlar.post();
        QVERIFY(w.grab().save(out + QStringLiteral("/tankerdurum-uyari.png")));
    }
    ctx->dm.disconnect();
}

void TestTankerDurum::printedTemplate_data()
{
    QTest::addColumn<int>("tankers");
    QTest::addColumn<int>("pages");
    // Three tankers fit on one page; sixty need two.
    QTest::newRow("three tankers") << 3 << 1;
    QTest::newRow("sixty tankers") << 60 << 2;
}

// The shipped template over the screen's rows, in the program's quantity format.
void TestTankerDurum::printedTemplate()
{
    QFETCH(int, tankers);
    QFETCH(int, pages);
    // Names are padded to two digits, "TANKER 01". Each tanker has capacity 12000 + i and holds
    // 1500 + 2250.5 − 250 = 3500.5.
    for (int i = 1; i <= tankers; ++i)
        tanker(i, QStringLiteral("TANKER %1").arg(i, 2, 10, QChar('0')), 12000 + i, 1500, 2250.5,
               250);
    TFrmAkaryakit_TankerDurum w(*m_ctx);
    // With the report folder's copy removed, templatePath writes the shipped template again.
    QFile::remove(m_ctx->paths.reportDir() + QStringLiteral("/1.fr3"));
    const QString file = printing::ReportFiles::templatePath(m_ctx->paths, QStringLiteral("1.fr3"));
    // What "Yazdır" hands the template.
    const printing::PrintJob job = reports::tankerStatusList(*m_ctx, w.rows(), w.tankerUyari());
    QCOMPARE(job.templateName, QStringLiteral("1.fr3"));
    printing::ReportEngine engine;
    QVERIFY2(engine.load(file), qPrintable(engine.error()));
    engine.setSource(job.names, job.rows, job.formats);
    auto prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    QCOMPARE(prepared->pageCount(), pages);
    // Each printed line has its cells joined by tabs; the lines are joined here to search the
    // whole report.
    const QString text = prepared->lines().join('\n');
    QVERIFY(text.contains(QStringLiteral("TANKER DURUM RAPORU")));
    QVERIFY(text.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    QVERIFY(text.contains(QStringLiteral("MEVCUT LT")));
    // The page label of the last page shows the page count twice: "Sayfa 2 / 2" for sixty tankers.
    QVERIFY(text.contains(QStringLiteral("Sayfa %1 / %1").arg(pages)));
    const auto& q = m_ctx->dm.miktar_liste_format;
    const QString first = prepared->pageLines(0).filter(QStringLiteral("TANKER 01")).value(0);
    // Fill of the first tanker: 3500.5 × 100 / 12001 ≈ 29.17, printed as "%29.2".
    const double fill = 3500.5 * 100 / 12001;
    // The last cell is the warning mark: 3500.5 is above the 1000 threshold, so it stays empty.
    QCOMPARE(first, QStringList({QStringLiteral("TANKER 01"), q.display(12001), q.display(1500),
                                 q.display(2250.5), q.display(250), q.display(3500.5),
                                 QStringLiteral("%") + data::formatNumber(fill, "0.0"),
                                 QString()}) // above the threshold: no mark
                        .join('\t'));
    // The totals row closes the last page.
    const QStringList last = prepared->pageLines(pages - 1);
    // Total capacity: for three tankers 12001 + 12002 + 12003 = 36006.
    double capacity = 0;
    for (int i = 1; i <= tankers; ++i)
        capacity += 12000 + i;
    // Totals row: the count, the word "tanker", the sums of each column and the fill of the total
    // stock against the total capacity.
    QVERIFY2(last.contains(
                 QStringList({QStringLiteral("TOPLAM"), QString::number(tankers),
                              QStringLiteral("tanker"), q.display(capacity),
                              q.display(1500.0 * tankers), q.display(2250.5 * tankers),
                              q.display(250.0 * tankers), q.display(3500.5 * tankers),
                              QStringLiteral("%") +
                                  data::formatNumber(3500.5 * tankers * 100 / capacity, "0.0")})
                     .join('\t')),
             qPrintable(last.join('\n')));
    // The last tanker is printed too: "TANKER 60" for sixty.
    QVERIFY(text.contains(QStringLiteral("TANKER %1").arg(tankers, 2, 10, QChar('0'))));
    const QString pdf = m_inst->programDir() + QStringLiteral("/tanker.pdf");
    QVERIFY2(engine.writePdf(pdf), qPrintable(engine.error()));
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TestTankerDurum::templateWrittenOnlyWhenMissing()
{
    const QString dir = m_ctx->paths.reportDir();
    const QString path = dir + QStringLiteral("/1.fr3");
    // The whole report folder goes, so templatePath must make both the folder and the file.
    QDir(dir).removeRecursively();
    QCOMPARE(printing::ReportFiles::templatePath(m_ctx->paths, QStringLiteral("1.fr3")), path);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The written file matches the shipped template byte for byte.
    QCOMPARE(written.readAll(), printing::ReportFiles::shipped(QStringLiteral("1.fr3")));
    written.close();

    // The copy an earlier version wrote, never changed since, gives way to the new one.
    QVERIFY(printing::ReportFiles::isEarlierShippedCopy(QStringLiteral(VEK_EARLIER_TANKER_LIST),
                                                        QStringLiteral("1.fr3")));
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(VEK_EARLIER_TANKER_LIST), path));
    // An unchanged older copy is replaced by the current shipped one.
    printing::ReportFiles::templatePath(m_ctx->paths, QStringLiteral("1.fr3"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), printing::ReportFiles::shipped(QStringLiteral("1.fr3")));
    written.close();

    // A template the user has changed is kept as it is.
    QFile changed(path);
    QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("kendi şablonum");
    changed.close();
    printing::ReportFiles::templatePath(m_ctx->paths, QStringLiteral("1.fr3"));
    QVERIFY(changed.open(QIODevice::ReadOnly));
    QCOMPARE(changed.readAll(), QByteArray("kendi şablonum"));
    changed.close();
    // Removed so the next test does not find this user text as its template.
    QFile::remove(path);
}

void TestTankerDurum::yazdirOpensPreview()
{
    // Enough tankers for a second page: the preview runs over the screen's rows.
    for (int i = 1; i <= 60; ++i)
        tanker(i, QStringLiteral("MAZOT DEPOSU %1").arg(i), 20000, 5000, 1000, 400);
    auto w = show();
    QVERIFY(w);
    QVERIFY(w->yazdirButton()->isEnabled());
    int pages = 0;
    bool reached = false;
    // The hook runs once the preview is open as a modal dialog, records its page count, sets
    // reached and rejects it, so the click below can return.
    testsupport::onModal<printing::ReportPreview>(
        [&](printing::ReportPreview* p) {
            pages = p->pageCount();
            const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
            if (!out.isEmpty())
                p->grab().save(out + QStringLiteral("/tankerdurum-onizleme.png"));
            p->reject();
        },
        &reached);
    // The click blocks until the hook has closed the preview.
    QTest::mouseClick(w->yazdirButton(), Qt::LeftButton);
    QVERIFY(reached);
    QCOMPARE(pages, 2);
}

QTEST_MAIN(TestTankerDurum)
#include "tst_tankerdurum.moc"
