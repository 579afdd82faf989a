// The report-screen kit over a tiny declared screen and a real company database,
// offscreen: the rows read in the background when the screen opens, the footers that
// sum what the grid shows (a ratio never), the filter row, the panel's filters as
// parameters, the warning for a missing date, "İptal" on a long read, a database error
// while opening, the export, the column chooser, the saved layout, Esc.

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Query.h"
#include "grid/DataGrid.h"
#include "grid/LayoutStore.h"
#include "grid/TFrm_Kolon_Ayarla.h"
#include "screens/ReportBusy.h"
#include "screens/ReportFilterPanel.h"
#include "screens/ReportScreen.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "support/XlsxReading.h"
#include "ui/DateBox.h"
#include "ui/FileDialog.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"

using screens::ReportScreen;
using screens::ReportSetup;
using testsupport::TempInstallation;

namespace {

const QString PlateA = QStringLiteral("34 AA 01");
const QString PlateB = QStringLiteral("34 BB 02");
const int ChooserTarget = 91;

} // namespace

class TestReportKit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void opensAndReadsInBackground();
    void filterRowHidesRows();
    void choiceFilterIsParameter();
    void missingDateWarns();
    void iptalStopsLongRead();
    void databaseErrorWhileOpening();
    void excelExportsShownRows();
    void columnChooserAndLayout();
    void escCloses_data();
    void escCloses();

private:
    void sql(const QString& statement, const QVariantMap& params = {});
    ReportSetup tinySetup() const;
    std::unique_ptr<ReportScreen> open(const ReportSetup& setup, QWidget* parent = nullptr);
    static bool waitRead(ReportScreen& w);
    static QStringList plates(ReportScreen& w);

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    std::unique_ptr<db::Dataset> m_vehicles;
    QDate m_first;
};

void TestReportKit::initTestCase()
{
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    m_ctx->dm.Tbl_Tanimlar.open();
    m_ctx->dm.applyFormats();
    m_vehicles = std::make_unique<db::Dataset>(&m_ctx->dm.tr);
    m_vehicles->setSelectSql(
        QStringLiteral("select PLAKANO from AKARYAKIT_ARACLAR order by PLAKANO"));

    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS"));
    sql(QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR"));
    int id = 0;
    for (const QString& plate : {PlateA, PlateB})
        sql(QStringLiteral(
                "INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT) VALUES (:ID, :P, 0)"),
            {{"ID", ++id}, {"P", plate}});
    // The screen opens on the current month: three issues in it, one in the month before.
    const QDate today = QDate::currentDate();
    m_first = QDate(today.year(), today.month(), 1);
    const struct
    {
        QString plate;
        QDate day;
        double litres, amount, km;
    } issues[] = {
        {PlateA, m_first, 100, 4000, 500},
        {PlateB, m_first, 50, 2000, 100},
        {PlateA, m_first.addDays(1), 25.5, 1020, 255},
        {PlateA, m_first.addDays(-1), 999, 39960, 1000},
    };
    id = 0;
    for (const auto& i : issues)
        sql(QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, ALINANLITRE, "
                           "TUTARI, KMFARK) VALUES (:ID, :T, :P, :LT, :TUTAR, :KM)"),
            {{"ID", ++id},
             {"T", i.day},
             {"P", i.plate},
             {"LT", i.litres},
             {"TUTAR", i.amount},
             {"KM", i.km}});
}

void TestReportKit::init()
{
    ui::MessageBox::takeShown();
}

void TestReportKit::cleanupTestCase()
{
    m_vehicles.reset();
    m_ctx->dm.disconnect();
    ui::MessageBox::setTestMode(false);
}

void TestReportKit::sql(const QString& statement, const QVariantMap& params)
{
    db::Query::exec(m_ctx->dm.Tr_Edit1, statement, params);
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

// A tiny report: the issues of a period, a plate to narrow them, litres and amounts
// summed, litres per km (a ratio) not.
ReportSetup TestReportKit::tinySetup() const
{
    using C = grid::GridColumn;
    ReportSetup s;
    s.caption = QStringLiteral("Deneme Raporu");
    s.heading = QStringLiteral("DENEME RAPORU");
    s.filters.filters = {{QStringLiteral("F_PLAKA"), QStringLiteral("Plaka :"),
                          QStringLiteral(" and c.ARACPLAKANO = :F_PLAKA"), m_vehicles.get(),
                          QStringLiteral("PLAKANO"), QString(), 150}};
    s.required.names = QStringList{QStringLiteral("F_BASLANGIC"), QStringLiteral("F_BITIS")};
    s.required.focus = QStringLiteral("F_BASLANGIC");
    s.source = screens::ReportSource::query(
        QStringLiteral("select c.ARACPLAKANO as PLAKA, c.TARIH, c.ALINANLITRE as LT, "
                       "c.TUTARI as TUTAR, c.ALINANLITRE / nullif(c.KMFARK, 0) as LT_KM "
                       "from AKARYAKIT_CIKIS c "
                       "where c.TARIH between :F_BASLANGIC and :F_BITIS"),
        QStringLiteral("order by c.TARIH, c.ARACPLAKANO, c.ID"));
    s.columns = {
        C::text("PLAKA", "Araç Plaka").in(grid::Band::Left).counted(),
        C::date("TARIH", "Tarih"),
        C::number("LT", "Litre", m_ctx->dm.miktar_liste_format).summed(),
        C::number("TUTAR", "Tutar", m_ctx->dm.para_liste_format).summed(),
        C::number("LT_KM", "LT/KM", m_ctx->dm.miktar_liste_format),
    };
    s.layoutFile = m_inst->programDir() + QStringLiteral("/Ayarlar/DenemeRapor");
    s.columnChooser = ChooserTarget;
    s.printName = QStringLiteral("DenemeRapor");
    return s;
}

std::unique_ptr<ReportScreen> TestReportKit::open(const ReportSetup& setup, QWidget* parent)
{
    auto w = std::make_unique<ReportScreen>(setup, *m_ctx, parent);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    return w;
}

// The test waits for the background read, as the user does.
bool TestReportKit::waitRead(ReportScreen& w)
{
    QSignalSpy ended(&w, &ReportScreen::readEnded);
    if (!w.isReading())
        return true;
    return ended.wait(30000);
}

QStringList TestReportKit::plates(ReportScreen& w)
{
    QStringList out;
    const int col = w.grid()->columnIndex(QStringLiteral("PLAKA"));
    for (int row : w.grid()->rowsInViewOrder())
        out << w.grid()->cellText(row, col);
    return out;
}

void TestReportKit::opensAndReadsInBackground()
{
    auto w = open(tinySetup());
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Deneme Raporu"));
    // Opening started the read; the window is shown before the rows are in.
    QVERIFY(waitRead(*w));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(plates(*w), QStringList({PlateA, PlateB, PlateA}));
    // The dates went as dates, the period being the current month.
    QCOMPARE(w->lastParams().value(QStringLiteral("F_BASLANGIC")), QVariant(m_first));
    QCOMPARE(w->lastParams().value(QStringLiteral("F_BITIS")).toDate(),
             QDate(m_first.year(), m_first.month(), m_first.daysInMonth()));
    QVERIFY(!w->lastStatement().contains(QStringLiteral("ARACPLAKANO = :F_PLAKA")));

    grid::DataGrid* g = w->grid();
    QCOMPARE(g->footerValue(g->columnIndex(QStringLiteral("LT"))).toDouble(), 175.5);
    QCOMPARE(g->footerValue(g->columnIndex(QStringLiteral("TUTAR"))).toDouble(), 7020.0);
    QCOMPARE(g->footerValue(g->columnIndex(QStringLiteral("PLAKA"))).toInt(), 3);
    // A ratio is never summed.
    QVERIFY(!g->footerValue(g->columnIndex(QStringLiteral("LT_KM"))).isValid());
}

// The filter row hides rows: the footers and the printed table follow it.
void TestReportKit::filterRowHidesRows()
{
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    grid::DataGrid* g = w->grid();
    const int plate = g->columnIndex(QStringLiteral("PLAKA"));
    const int litres = g->columnIndex(QStringLiteral("LT"));
    g->setFilterText(plate, PlateA);
    QCOMPARE(plates(*w), QStringList({PlateA, PlateA}));
    QCOMPARE(g->footerValue(litres).toDouble(), 125.5);

    const screens::ReportTable t = w->shownTable();
    QCOMPARE(t.reportName, QStringLiteral("DenemeRapor"));
    QCOMPARE(t.title, QStringLiteral("DENEME RAPORU"));
    QStringList captions;
    for (const auto& c : t.columns)
        captions << c.caption;
    QCOMPARE(captions, QStringList({"Araç Plaka", "Tarih", "Litre", "Tutar", "LT/KM"}));
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows[1][0].toString(), PlateA);
    QCOMPARE(t.rows[1][2].toDouble(), 25.5);
    QCOMPARE(t.footers[2].toDouble(), 125.5);
    QCOMPARE(t.footers[3].toDouble(), 5020.0);
    QVERIFY(!t.footers[4].isValid());
    QVERIFY(t.columns[2].summed && !t.columns[4].summed);
    QCOMPARE(t.columns[2].alignment, Qt::Alignment(Qt::AlignRight));
    QVERIFY(!t.columns[2].picture.isEmpty());
    QCOMPARE(t.filterLines.size(), 1);
    QVERIFY2(t.filterLines[0].startsWith(QStringLiteral("Tarih (Başlangıç/Bitiş) : ")),
             qPrintable(t.filterLines[0]));
}

// A chosen plate reaches the server as a parameter, its condition added.
void TestReportKit::choiceFilterIsParameter()
{
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    auto* combo = qobject_cast<ui::LookupCombo*>(w->filterPanel()->editor("F_PLAKA"));
    QVERIFY(combo);
    combo->setFocus();
    emit combo->activated(combo->findText(PlateB));
    QTest::mouseClick(w->filterPanel()->queryButton(), Qt::LeftButton);
    QVERIFY(waitRead(*w));
    QCOMPARE(plates(*w), QStringList({PlateB}));
    QCOMPARE(w->lastParams().value(QStringLiteral("F_PLAKA")).toString(), PlateB);
    QVERIFY(w->lastStatement().contains(QStringLiteral("and c.ARACPLAKANO = :F_PLAKA")));
    QVERIFY(!w->lastStatement().contains(PlateB));
    QCOMPARE(w->shownTable().filterLines.value(1), QStringLiteral("Plaka : ") + PlateB);
}

void TestReportKit::missingDateWarns()
{
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    ui::DateBox* start = w->filterPanel()->startBox();
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Delete);
    w->filterPanel()->endBox()->setFocus();
    QTest::mouseClick(w->filterPanel()->queryButton(), Qt::LeftButton);
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QCOMPARE(shown[0].text, QStringLiteral("Tarih Aralığını Belirtiniz !"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(start));
    QVERIFY(!w->isReading());
    // The rows read before stay.
    QCOMPARE(plates(*w).size(), 3);
}

// A read that runs long shows the busy strip while the window keeps working; "İptal"
// stops it on the server and the screen stays usable.
void TestReportKit::iptalStopsLongRead()
{
    ReportSetup s = tinySetup();
    s.filters.period = screens::ReportFilterSetup::Period::None;
    s.filters.filters.clear();
    s.required.names.clear();
    s.layoutFile.clear();
    s.columnChooser = 0;
    s.source = screens::ReportSource::query(
        QStringLiteral("select count(*) as N from rdb$relation_fields a, rdb$relation_fields b, "
                       "rdb$relation_fields c, rdb$relation_fields d where 1=1"));
    s.columns = {grid::GridColumn::number("N", "N")};
    auto w = open(s);
    QVERIFY(w);
    QVERIFY(w->isReading());
    // The window's thread is free: the strip shows after its wait, its bar moving.
    QTRY_VERIFY(w->busy()->isVisible());
    QVERIFY(w->isReading());
    QTest::mouseClick(w->iptalButton(), Qt::LeftButton);
    QVERIFY(waitRead(*w));
    QVERIFY(!w->busy()->isVisible());
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(w->rows().rowCount(), 0);
    QVERIFY(w->isVisible());
}

// A statement the server refuses: the error box says why, the screen and the window
// under it stay.
void TestReportKit::databaseErrorWhileOpening()
{
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    ReportSetup s = tinySetup();
    s.source = screens::ReportSource::procedure(QStringLiteral("SP_YOK_BOYLE"),
                                                {QStringLiteral("F_BASLANGIC")});
    auto w = open(s, &main);
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Error);
    QVERIFY2(shown[0].text.contains(QStringLiteral("SP_YOK_BOYLE")), qPrintable(shown[0].text));
    QVERIFY(!w->busy()->isVisible());
    QVERIFY(w->isVisible());
    QVERIFY(main.isVisible());
    QCOMPARE(w->rows().rowCount(), 0);
    // The next read, with a sound statement, works on a fresh connection.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    auto again = open(tinySetup(), &main);
    QVERIFY(again);
    QVERIFY(waitRead(*again));
    QCOMPARE(plates(*again).size(), 3);
}

void TestReportKit::excelExportsShownRows()
{
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    w->grid()->setFilterText(w->grid()->columnIndex(QStringLiteral("PLAKA")), PlateB);
    const QString file = m_inst->root() + QStringLiteral("/rapor.xlsx");
    ui::FileDialog::setAnswer(file);
    QTest::mouseClick(w->excelButton(), Qt::LeftButton);
    ui::FileDialog::clearAnswer();
    const auto sheet = testsupport::readSheet(file);
    // The captions, the row shown, the footers.
    QCOMPARE(sheet.size(), 3);
    QCOMPARE(sheet[1][0].text, PlateB);
}

void TestReportKit::columnChooserAndLayout()
{
    QFile::remove(tinySetup().layoutFile);
    {
        auto w = open(tinySetup());
        QVERIFY(w);
        QVERIFY(waitRead(*w));
        bool reached = false;
        testsupport::onModal<grid::TFrm_Kolon_Ayarla>(
            [&](grid::TFrm_Kolon_Ayarla* chooser) {
                const auto found =
                    chooser->checkList()->findItems(QStringLiteral("Tutar"), Qt::MatchExactly);
                QCOMPARE(found.size(), 1);
                found.first()->setCheckState(Qt::Unchecked);
                chooser->kapatButton()->click();
            },
            &reached);
        QTest::mouseClick(w->kolonButton(), Qt::LeftButton);
        QVERIFY(reached);
        QVERIFY(!w->grid()->isColumnVisible(w->grid()->columnIndex(QStringLiteral("TUTAR"))));
        // The printed table has the columns shown.
        QCOMPARE(w->shownTable().columns.size(), 4);
        QTest::mouseClick(w->kapatButton(), Qt::LeftButton);
    }
    QVERIFY(QFile::exists(tinySetup().layoutFile));
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    QVERIFY(!w->grid()->isColumnVisible(w->grid()->columnIndex(QStringLiteral("TUTAR"))));
    QFile::remove(tinySetup().layoutFile);
}

void TestReportKit::escCloses_data()
{
    QTest::addColumn<bool>("reading");
    QTest::newRow("after the read") << false;
    QTest::newRow("while reading") << true;
}

void TestReportKit::escCloses()
{
    QFETCH(bool, reading);
    ReportSetup s = tinySetup();
    if (reading)
        s.source = screens::ReportSource::query(
            QStringLiteral("select count(*) as N from rdb$relation_fields a, "
                           "rdb$relation_fields b, rdb$relation_fields c, rdb$relation_fields d "
                           "where :F_BASLANGIC = :F_BASLANGIC"));
    auto w = open(s);
    QVERIFY(w);
    if (!reading)
        QVERIFY(waitRead(*w));
    QCOMPARE(w->isReading(), reading);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    // Going stops the read and waits for it.
    w.reset();
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

QTEST_MAIN(TestReportKit)
#include "tst_reportkit.moc"
