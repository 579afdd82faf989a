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

#include "charts/ChartPanel.h"
#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "db/Query.h"
#include "grid/DataGrid.h"
#include "grid/LayoutStore.h"
#include "grid/PivotGrid.h"
#include "grid/PivotModel.h"
#include "grid/TFrm_Kolon_Ayarla.h"
#include "printing/Printing.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportPreview.h"
#include "screens/FilterPanel.h"
#include "screens/ReportBusy.h"
#include "screens/ReportFiguresScreen.h"
#include "screens/ReportReader.h"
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

// Two plates seeded as vehicles in initTestCase; their issue rows decide every count and sum the
// tests compare.
const QString PlateA = QStringLiteral("34 AA 01");
const QString PlateB = QStringLiteral("34 BB 02");
// Passed as tinySetup's columnChooser; setups that must not offer the chooser set that field to 0
// instead.
const int ChooserTarget = 91;

// A count over the system table crossed with itself four times, so the read runs long enough for
// the busy strip to show and for "İptal" or Esc to land while it is still reading. The trailing "
// where 1=1" is there so figuresKeptWhenReadFails can chop it off and use the rest as a scalar
// subquery.
const QString LongCount =
    QStringLiteral("select count(*) as N from rdb$relation_fields a, rdb$relation_fields b, "
                   "rdb$relation_fields c, rdb$relation_fields d where 1=1");

// A one-row report of a vehicle's litres, amount and price over the period; what it
// would print is kept instead of shown.
class TinyFigures : public screens::ReportFiguresScreen
{
public:
    using ReportFiguresScreen::ReportFiguresScreen;
    QStringList printed; // "preview" or "design", with the table's first row
    // Every field of the printed table's first row, copied by showPrint; figuresPrintTable
    // compares it with the values each print field should carry.
    QVector<QVariant> lastRow;

protected:
    // Replaces the real preview or designer, so a print leaves a record in printed and a row in
    // lastRow and opens no window. Row 0 is read even before a query: the test then expects its
    // first value to be invalid.
    void showPrint(const db::Dataset& table, bool design) override
    {
        printed << (design ? QStringLiteral("design") : QStringLiteral("preview"));
        lastRow.clear();
        for (int c = 0; c < table.fieldCount(); ++c)
            lastRow << table.value(0, c);
    }
};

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
    void iptalStopsLongRead_data();
    void iptalStopsLongRead();
    void databaseErrorWhileOpening();
    void excelExportsShownRows();
    void yazdirPrintsColumnsShown();
    void chartFollowsGridFilter();
    void pivotShape();
    void columnChooserAndLayout();
    void escCloses_data();
    void escCloses();

    void figuresRead();
    void figuresKeptWhenReadFails_data();
    void figuresKeptWhenReadFails();
    void figuresPrintTable();
    void grabScreens();

private:
    void sql(const QString& statement, const QVariantMap& params = {});
    ReportSetup tinySetup() const;
    std::unique_ptr<ReportScreen> open(const ReportSetup& setup, QWidget* parent = nullptr);
    static bool waitRead(ReportScreen& w);
    static QStringList plates(ReportScreen& w);
    screens::ReportFiguresSetup figuresSetup() const;
    std::unique_ptr<TinyFigures> openFigures(const screens::ReportFiguresSetup& setup);
    static bool queryFigures(TinyFigures& w, const QString& plate);

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    std::unique_ptr<db::Dataset> m_vehicles;
    // First day of the current month, the start of the period the screens open on; tests build the
    // expected end date and the printed period from it.
    QDate m_first;
};

// Runs once: builds a temporary installation and company, then replaces the fuel issues and
// vehicles with four known issue rows. Each later expectation is worked from these rows. For
// example, the litres in the current month are 100 + 50 + 25.5 = 175.5; the 999 litres dated the
// day before m_first fall outside the period.
void TestReportKit::initTestCase()
{
    // Message boxes are collected for takeShown, so a warning or error shows up as data instead of
    // waiting for a click.
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    m_ctx->dm.Tbl_Tanimlar.open();
    m_ctx->dm.applyFormats();
    // The vehicle list over dm.tr that the plate choice filters of both setups draw their entries
    // from.
    m_vehicles = std::make_unique<db::Dataset>(&m_ctx->dm.tr);
    m_vehicles->setSelectSql(
        QStringLiteral("select PLAKANO from AKARYAKIT_ARACLAR order by PLAKANO"));

    // Issues are emptied before vehicles, so no issue is left naming a plate that has just been
    // deleted.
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
    // Three rows fall inside the current month: two for PlateA, on the first and second day, and
    // one for PlateB, on the first. The fourth row lies in the month before and must never be
    // read. Because m_first is the first of the month, m_first.addDays(1) is always inside the
    // month and addDays(-1) is always outside.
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
    // IDs start again at 1 for the issue table, which was emptied above.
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

// Drops any boxes left over from the previous test function, so each test counts only the boxes it
// caused itself.
void TestReportKit::init()
{
    ui::MessageBox::takeShown();
}

// The vehicle dataset is released before the company database is disconnected, since it was built
// over dm.tr.
void TestReportKit::cleanupTestCase()
{
    m_vehicles.reset();
    m_ctx->dm.disconnect();
    ui::MessageBox::setTestMode(false);
}

// Each statement is committed straight away with commitRetaining, so the seeded rows are committed
// before any screen reads them.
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
    // The screen is declared as data: its caption, the panel's filters, the dates it requires, the
    // statement, the columns, the layout file and the print settings. ReportScreen builds itself
    // from this.
    ReportSetup s;
    s.caption = QStringLiteral("Deneme Raporu");
    s.heading = QStringLiteral("DENEME RAPORU");
    s.filters.filters = {screens::PanelFilter::choice(
        QStringLiteral("F_PLAKA"), QStringLiteral("Plaka :"), 0, m_vehicles.get(),
        QStringLiteral("PLAKANO"), QStringLiteral(" and c.ARACPLAKANO = :F_PLAKA"),
        QStringLiteral("PLAKANO"))};
    // Both period dates must be filled before a query runs; missingDateWarns checks the warning
    // shown and the focus returning to F_BASLANGIC.
    s.required.names = QStringList{QStringLiteral("F_BASLANGIC"), QStringLiteral("F_BITIS")};
    s.required.focus = QStringLiteral("F_BASLANGIC");
    // The base statement and its order clause are given separately. The plate filter's condition
    // text is added only when a plate is chosen, and its value always travels as :F_PLAKA. LT_KM
    // divides by nullif(KMFARK, 0), so a zero km difference gives null instead of a division
    // error.
    s.source = screens::ReportSource::query(
        QStringLiteral("select c.ARACPLAKANO as PLAKA, c.TARIH, c.ALINANLITRE as LT, "
                       "c.TUTARI as TUTAR, c.ALINANLITRE / nullif(c.KMFARK, 0) as LT_KM "
                       "from AKARYAKIT_CIKIS c "
                       "where c.TARIH between :F_BASLANGIC and :F_BITIS"),
        QStringLiteral("order by c.TARIH, c.ARACPLAKANO, c.ID"));
    // Footers come from these flags. PLAKA is counted, giving 3 for the opening read. LT and TUTAR
    // are summed. LT_KM is left unsummed because adding ratios has no meaning, so its footer stays
    // invalid.
    s.columns = {
        C::text("PLAKA", "Araç Plaka").in(grid::Band::Left).counted(),
        C::date("TARIH", "Tarih"),
        C::number("LT", "Litre", m_ctx->dm.miktar_liste_format).summed(),
        C::number("TUTAR", "Tutar", m_ctx->dm.para_liste_format).summed(),
        C::number("LT_KM", "LT/KM", m_ctx->dm.miktar_liste_format),
    };
    // Kept under the temporary installation. columnChooserAndLayout deletes it before and after
    // use, so a hidden column never carries over into the other tests, which expect all five
    // columns.
    s.layoutFile = m_inst->programDir() + QStringLiteral("/Ayarlar/DenemeRapor");
    s.columnChooser = ChooserTarget;
    s.printName = QStringLiteral("DenemeRapor");
    s.printDesign = true;
    return s;
}

// Shows the screen and waits for it to become the active window; a window that never activates
// returns nullptr, which the callers' QVERIFY(w) turns into a failure.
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
    // The spy is created before isReading is checked, so a readEnded emitted between the check and
    // the wait is still caught.
    QSignalSpy ended(&w, &ReportScreen::readEnded);
    if (!w.isReading())
        return true;
    return ended.wait(30000);
}

// Reads the plate column in the order the grid shows its rows, so sorting and the filter row both
// affect the result.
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
    // The order clause sorts by date, then plate, then ID: on the first day PlateA comes before
    // PlateB, and PlateA's second-day issue comes last.
    QCOMPARE(plates(*w), QStringList({PlateA, PlateB, PlateA}));
    // The dates went as dates, the period being the current month.
    QCOMPARE(w->lastParams().value(QStringLiteral("F_BASLANGIC")), QVariant(m_first));
    QCOMPARE(w->lastParams().value(QStringLiteral("F_BITIS")).toDate(),
             QDate(m_first.year(), m_first.month(), m_first.daysInMonth()));
    // No plate is chosen at open, so the plate condition is not part of the statement.
    QVERIFY(!w->lastStatement().contains(QStringLiteral("ARACPLAKANO = :F_PLAKA")));

    grid::DataGrid* g = w->grid();
    // Worked sums over the three current-month rows: litres 100 + 50 + 25.5 = 175.5 and amounts
    // 4000 + 2000 + 1020 = 7020.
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
    // Typing PlateA into the plate column's filter row leaves PlateA's two rows; their litres are
    // 100 + 25.5 = 125.5.
    g->setFilterText(plate, PlateA);
    QCOMPARE(plates(*w), QStringList({PlateA, PlateA}));
    QCOMPARE(g->footerValue(litres).toDouble(), 125.5);

    const printing::TablePrint t = w->shownTable();
    QCOMPARE(t.reportName, QStringLiteral("DenemeRapor"));
    QCOMPARE(t.title, QStringLiteral("DENEME RAPORU"));
    QStringList captions;
    for (const auto& c : t.columns)
        captions << c.caption;
    QCOMPARE(captions, QStringList({"Araç Plaka", "Tarih", "Litre", "Tutar", "LT/KM"}));
    // shownTable holds only the rows the filter row lets through, so PlateB's row is missing and
    // row 1 is PlateA's second-day issue of 25.5 litres.
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows[1][0].toString(), PlateA);
    QCOMPARE(t.rows[1][2].toDouble(), 25.5);
    QCOMPARE(t.footers[2].toDouble(), 125.5);
    // The amount footer follows the filter too: 4000 + 1020 = 5020.
    QCOMPARE(t.footers[3].toDouble(), 5020.0);
    QVERIFY(!t.footers[4].isValid());
    QVERIFY(t.columns[2].summed && !t.columns[4].summed);
    QCOMPARE(t.columns[2].alignment, Qt::Alignment(Qt::AlignRight));
    QVERIFY(!t.columns[2].picture.isEmpty());
    // With no plate chosen, only the period appears among the filter lines.
    QCOMPARE(t.filterLines.size(), 1);
    QVERIFY2(t.filterLines[0].startsWith(QStringLiteral("Tarih : ")), qPrintable(t.filterLines[0]));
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
    // Emitting activated for PlateB's index stands in for a user picking it from the list; the
    // panel takes the choice from that signal.
    emit combo->activated(combo->findText(PlateB));
    QTest::mouseClick(w->filterPanel()->sorgulaButton(), Qt::LeftButton);
    QVERIFY(waitRead(*w));
    QCOMPARE(plates(*w), QStringList({PlateB}));
    QCOMPARE(w->lastParams().value(QStringLiteral("F_PLAKA")).toString(), PlateB);
    QVERIFY(w->lastStatement().contains(QStringLiteral("and c.ARACPLAKANO = :F_PLAKA")));
    // The plate must never be written into the SQL text; it reaches the server only as a parameter
    // value.
    QVERIFY(!w->lastStatement().contains(PlateB));
    // The chosen plate's line follows the period line, using the filter's caption.
    QCOMPARE(w->shownTable().filterLines.value(1), QStringLiteral("Plaka : ") + PlateB);
}

void TestReportKit::missingDateWarns()
{
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    ui::DateBox* start = w->filterPanel()->startBox();
    start->setFocus();
    // Delete empties the start date while the end date keeps its value.
    QTest::keyClick(start, Qt::Key_Delete);
    // Focus is moved away first, so the focus check below proves the screen put focus back on the
    // empty box.
    w->filterPanel()->endBox()->setFocus();
    QTest::mouseClick(w->filterPanel()->sorgulaButton(), Qt::LeftButton);
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QCOMPARE(shown[0].text, QStringLiteral("Tarih Aralığını Belirtiniz !"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(start));
    // The warning stops the query before it starts, so no read begins.
    QVERIFY(!w->isReading());
    // The rows read before stay.
    QCOMPARE(plates(*w).size(), 3);
}

void TestReportKit::iptalStopsLongRead_data()
{
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("İptal") << false;
    QTest::newRow("the program is told to end") << true;
}

// A read that runs long shows the busy strip while the window keeps working; "İptal"
// (or the program's hurried end, before it lets go of the connections) stops it on the
// server and the screen stays usable.
void TestReportKit::iptalStopsLongRead()
{
    QFETCH(bool, programEnds);
    // Everything but the long count is stripped out: no period, no filters, no required dates, no
    // layout file, no chooser. The read is then the single statement that keeps running.
    ReportSetup s = tinySetup();
    s.filters.period.shown = false;
    s.filters.filters.clear();
    s.required.names.clear();
    s.layoutFile.clear();
    s.columnChooser = 0;
    s.source = screens::ReportSource::query(LongCount);
    s.columns = {grid::GridColumn::number("N", "N")};
    auto w = open(s);
    QVERIFY(w);
    QVERIFY(w->isReading());
    // The window's thread is free: the strip shows after its wait, its bar moving.
    QTRY_VERIFY(w->busy()->isVisible());
    // The strip became visible while the read was still running, so the window's thread was not
    // blocked by it.
    QVERIFY(w->isReading());
    // Both paths must stop the statement on the server and end the read without showing any box.
    if (programEnds)
        screens::ReportReader::stopAll();
    else
        QTest::mouseClick(w->iptalButton(), Qt::LeftButton);
    QVERIFY(waitRead(*w));
    QVERIFY(!w->busy()->isVisible());
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    // A stopped read leaves the grid empty, and the screen stays open.
    QCOMPARE(w->rows().rowCount(), 0);
    QVERIFY(w->isVisible());
}

// A statement the server refuses: the error box says why, the screen and the window
// under it stay.
void TestReportKit::databaseErrorWhileOpening()
{
    // A parent window, so the test can check that an error inside the report screen does not close
    // the window beneath it.
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    ReportSetup s = tinySetup();
    // The screen reads from a stored procedure with this name; the refusal must reach the user in
    // an error box whose text names the procedure.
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
    // Esc hides the failed screen. The next screen, opened under the same parent, reads the three
    // rows, showing that the earlier error left nothing behind that breaks a later read.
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
    // The save dialog's answer is set in advance and cleared straight after, so no later dialog
    // receives this file name.
    ui::FileDialog::setAnswer(file);
    QTest::mouseClick(w->excelButton(), Qt::LeftButton);
    ui::FileDialog::clearAnswer();
    // Three sheet rows are expected: the captions, PlateB's single row that the filter row lets
    // through, and the footers.
    const auto sheet = testsupport::readSheet(file);
    // The captions, the row shown, the footers.
    QCOMPARE(sheet.size(), 3);
    QCOMPARE(sheet[1][0].text, PlateB);
}

// "Yazdır" prints what the grid shows: its visible columns, the rows its filter row
// lets through, their footers, the period used.
void TestReportKit::yazdirPrintsColumnsShown()
{
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    grid::DataGrid* g = w->grid();
    g->setFilterText(g->columnIndex(QStringLiteral("PLAKA")), PlateA);
    g->setColumnVisible(g->columnIndex(QStringLiteral("TUTAR")), false);
    const QString litreSum = g->footerText(g->columnIndex(QStringLiteral("LT")));
    QVERIFY(!litreSum.isEmpty());

    QStringList lines;
    bool reached = false;
    // Registers a handler for the next ReportPreview to open modally. It copies the prepared lines
    // and rejects the dialog, so the click below returns; reached records that the handler ran.
    testsupport::onModal<printing::ReportPreview>(
        [&](printing::ReportPreview* p) {
            if (p->prepared())
                lines = p->prepared()->lines();
            p->reject();
        },
        &reached);
    QTest::mouseClick(w->yazdirButton(), Qt::LeftButton);
    QVERIFY(reached);
    const QString text = lines.join(QLatin1Char('\n'));
    // The period is printed as first and last day of the current month, both in dd.MM.yyyy form.
    const QString period =
        QStringLiteral("%1 - %2").arg(m_first.toString(QStringLiteral("dd.MM.yyyy")),
                                      QDate(m_first.year(), m_first.month(), m_first.daysInMonth())
                                          .toString(QStringLiteral("dd.MM.yyyy")));
    for (const QString& expected :
         {QStringLiteral("DENEME RAPORU"), QStringLiteral("Araç Plaka"), QStringLiteral("Litre"),
          QStringLiteral("LT/KM"), PlateA, period, litreSum.trimmed()})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n--\n") + text));
    // The hidden column and the filtered row do not print.
    QVERIFY2(!text.contains(QStringLiteral("Tutar")), qPrintable(text));
    QVERIFY2(!text.contains(PlateB), qPrintable(text));
    // The same table through the same code, for the pages.
    const QVector<QStringList> pages = printing::printedPages(m_ctx->paths, w->shownTable());
    // Two filtered rows fit on a single page, so the page footer reads "Sayfa 1 / 1".
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].join(QLatin1Char('\n')).contains(QStringLiteral("Sayfa 1 / 1")));

    // "Çıktı Tasarla": the designer over the same table's fields.
    QStringList fields;
    // The designer's field list is read the same way; it must list only the columns left visible.
    testsupport::onModal<printing::ReportDesigner>(
        [&](printing::ReportDesigner* d) {
            for (int i = 0; i < d->fieldList()->count(); ++i)
                fields << d->fieldList()->item(i)->text();
            d->reject();
        },
        &reached);
    QTest::mouseClick(w->tasarlaButton(), Qt::LeftButton);
    QVERIFY(reached);
    // TUTAR was hidden above, so it is absent while LT stays.
    QVERIFY2(fields.contains(QStringLiteral("LT")) && !fields.contains(QStringLiteral("TUTAR")),
             qPrintable(fields.join(',')));
}

// The chart is drawn from the rows the grid shows: the filter row hides a plate from
// the grid and from the chart; the printed table carries the chart's picture.
void TestReportKit::chartFollowsGridFilter()
{
    ReportSetup s = tinySetup();
    // A ranked bar chart of litres per plate, with the plate as its category and LT as its one
    // value series.
    charts::ChartDeclaration chart;
    chart.kind = charts::ChartDeclaration::Kind::RankedBars;
    chart.title = QStringLiteral("Araç Başına Litre");
    chart.categoryField = QStringLiteral("PLAKA");
    chart.values = {{QStringLiteral("LT"), QStringLiteral("Litre")}};
    s.chart = chart;
    auto w = open(s);
    QVERIFY(w);
    QVERIFY(w->chart());
    QVERIFY(waitRead(*w));
    using Points = QVector<QPair<QString, double>>;
    QCOMPARE(w->chart()->seriesCaptions(), QStringList{QStringLiteral("Litre")});
    // Litres grouped by plate over the shown rows: PlateA 100 + 25.5 = 125.5, PlateB 50.
    QCOMPARE(w->chart()->points(0), (Points{{PlateA, 125.5}, {PlateB, 50.0}}));

    grid::DataGrid* g = w->grid();
    // Filtering the grid to PlateB leaves a single bar, and clearing the filter brings both back.
    g->setFilterText(g->columnIndex(QStringLiteral("PLAKA")), PlateB);
    QCOMPARE(w->chart()->points(0), (Points{{PlateB, 50.0}}));
    g->clearFilter();
    QCOMPARE(w->chart()->points(0).size(), 2);
    // The printed table carries a picture of the chart.
    QVERIFY(!w->shownTable().chart.isNull());

    // A new read empties the chart until its rows are in.
    QTest::mouseClick(w->filterPanel()->sorgulaButton(), Qt::LeftButton);
    // Right after "Sorgula" and before the read ends, the chart has no points.
    QVERIFY(w->chart()->points(0).isEmpty());
    QVERIFY(waitRead(*w));
    QCOMPARE(w->chart()->points(0).size(), 2);
}

// A pivot instead of the grid: plates down, days across, litres summed, with totals;
// the panel's filters narrow what it groups.
void TestReportKit::pivotShape()
{
    ReportSetup s = tinySetup();
    grid::PivotDeclaration pivot;
    pivot.rowFields = QStringList{QStringLiteral("PLAKA")};
    // GUN is the day of the month, taken from TARIH through the expression declared below.
    pivot.columnFields = QStringList{QStringLiteral("GUN")};
    pivot.values = {
        {QStringLiteral("LITRE"), QStringLiteral("Litre"), data::pictures::TwoDecimals}};
    pivot.expressions = {{QStringLiteral("PLAKA"), QStringLiteral("ARACPLAKANO")},
                         {QStringLiteral("GUN"), QStringLiteral("extract(day from TARIH)")},
                         {QStringLiteral("LITRE"), QStringLiteral("ALINANLITRE")}};
    s.pivot = pivot;
    // In pivot form the source is the bare table name; the pivot's expressions and pivotConditions
    // describe what it groups.
    s.source = screens::ReportSource::query(QStringLiteral("AKARYAKIT_CIKIS"));
    s.pivotConditions = QStringList{QStringLiteral("TARIH between :F_BASLANGIC and :F_BITIS")};
    // The plate condition is rewritten without the "c." alias, since the pivot's statement is
    // built over the table named above.
    s.filters.filters[0].condition = QStringLiteral(" and ARACPLAKANO = :F_PLAKA");
    s.layoutFile.clear();
    s.columnChooser = 0;
    auto w = open(s);
    QVERIFY(w);
    QVERIFY(!w->grid());
    QVERIFY(w->pivot());
    QVERIFY(waitRead(*w));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    const grid::PivotModel* m = w->pivot()->model();
    // Two plates down and two days across, because the previous month's 999-litre row is kept out
    // by the date condition.
    QCOMPARE(m->rowKeys().size(), 2);
    QCOMPARE(m->columnKeys().size(), 2);
    const auto a = m->rowKeys()[0];
    const auto b = m->rowKeys()[1];
    const auto day1 = m->columnKeys()[0];
    const auto day2 = m->columnKeys()[1];
    QCOMPARE(a[0].toString(), PlateA);
    QCOMPARE(day1[0].toInt(), 1);
    // PlateA has 100 litres on day 1 and 25.5 on day 2. PlateB has 50 on day 1 and nothing on day
    // 2, so that cell is invalid instead of zero.
    QCOMPARE(m->cell(a, day1).toDouble(), 100.0);
    QCOMPARE(m->cell(a, day2).toDouble(), 25.5);
    QCOMPARE(m->cell(b, day1).toDouble(), 50.0);
    QVERIFY(!m->cell(b, day2).isValid());
    QCOMPARE(m->rowTotal(a).toDouble(), 125.5);
    // Totals: PlateA's row 100 + 25.5 = 125.5, day 1's column 100 + 50 = 150, grand total 175.5.
    QCOMPARE(m->columnTotal(day1).toDouble(), 150.0);
    QCOMPARE(m->grandTotal().toDouble(), 175.5);
    // The dates went as parameters; the conditions are the declaration's.
    QVERIFY(w->lastStatement().contains(QStringLiteral(":F_BASLANGIC")));
    // The print has the pivot's columns and its totals row.
    const printing::TablePrint t = w->shownTable();
    // One print row per plate, with one footer for each column, forming the totals row.
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.footers.size(), t.columns.size());

    // A plate chosen narrows the pivot to it.
    auto* combo = qobject_cast<ui::LookupCombo*>(w->filterPanel()->editor("F_PLAKA"));
    combo->setFocus();
    emit combo->activated(combo->findText(PlateB));
    QTest::mouseClick(w->filterPanel()->sorgulaButton(), Qt::LeftButton);
    QVERIFY(waitRead(*w));
    // The same model pointer is read after the new query: it now holds PlateB alone, with 50
    // litres.
    QCOMPARE(m->rowKeys().size(), 1);
    QCOMPARE(m->grandTotal().toDouble(), 50.0);
    QVERIFY(!w->lastStatement().contains(PlateB));

    // "Excel'e Aktar" writes the pivot.
    const QString file = m_inst->root() + QStringLiteral("/pivot.xlsx");
    ui::FileDialog::setAnswer(file);
    QTest::mouseClick(w->excelButton(), Qt::LeftButton);
    ui::FileDialog::clearAnswer();
    QVERIFY(QFile::exists(file));
    QVERIFY(testsupport::readSheet(file).size() >= 3);
}

void TestReportKit::columnChooserAndLayout()
{
    // A layout saved by an earlier run would hide a column before the chooser is used, so the file
    // is removed first.
    QFile::remove(tinySetup().layoutFile);
    {
        auto w = open(tinySetup());
        QVERIFY(w);
        QVERIFY(waitRead(*w));
        bool reached = false;
        // The handler runs inside the chooser's modal loop: it unchecks Tutar and closes the
        // chooser with its own button, and the click below then returns.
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
        // The first screen is closed with its close button inside this scope; the file check that
        // follows expects that close to have written the layout.
        QTest::mouseClick(w->kapatButton(), Qt::LeftButton);
    }
    // A second screen, opened from the same setup, starts with TUTAR hidden, which it can only
    // have taken from the saved file.
    QVERIFY(QFile::exists(tinySetup().layoutFile));
    auto w = open(tinySetup());
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    QVERIFY(!w->grid()->isColumnVisible(w->grid()->columnIndex(QStringLiteral("TUTAR"))));
    // Removed again so the other tests, which share this layout file, see all five columns.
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
    // The long count keeps the read running, so Esc arrives while the busy strip is visible.
    if (reading)
        s.source = screens::ReportSource::query(LongCount);
    auto w = open(s);
    QVERIFY(w);
    if (reading)
        QTRY_VERIFY(w->busy()->isVisible());
    else
        QVERIFY(waitRead(*w));
    QCOMPARE(w->isReading(), reading);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    // Esc rejects the dialog in both cases, whether or not a read is running.
    QCOMPARE(w->result(), int(QDialog::Rejected));
    // Going stops the read and waits for it.
    w.reset();
    // Destroying the screen while it reads must stop the read quietly, without showing any box.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

screens::ReportFiguresSetup TestReportKit::figuresSetup() const
{
    namespace p = data::pictures;
    using F = screens::ReportFigure;
    screens::ReportFiguresSetup s;
    s.caption = QStringLiteral("Deneme Analiz");
    // A single plate choice whose condition text is empty: the plate already sits inside the
    // statement's where clause, so it only has to be filled.
    s.filters.filters = {screens::PanelFilter::choice(
        QStringLiteral("F_PLAKA"), QStringLiteral("Plaka No"), 1, m_vehicles.get(),
        QStringLiteral("PLAKANO"), QString(), QStringLiteral("PLAKANO"))};
    // A plate is required, and leaving it empty shows this warning text.
    s.required.names = QStringList{QStringLiteral("F_PLAKA")};
    s.required.warning = QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!");
    s.source = screens::ReportSource::query(
        QStringLiteral("select sum(ALINANLITRE) as LT, sum(TUTARI) as TUTAR from AKARYAKIT_CIKIS "
                       "where ARACPLAKANO = :F_PLAKA and TARIH between :F_BASLANGIC and :F_BITIS"));
    s.figures = {F::text("PLAKA", "Plaka").stressed(), F::number("LT", "Litre", p::TwoDecimals),
                 F::number("TUTAR", "Tutar", p::TwoDecimals),
                 F::number("FIYAT", "Ort. Fiyat", p::TwoDecimals)};
    // The statement does not return PLAKA, so the PLAKA figure takes its value from the panel's
    // F_PLAKA.
    s.fromPanel = {{QStringLiteral("PLAKA"), QStringLiteral("F_PLAKA")}};
    // Works out the average price from the read row. For PlateA this is 5020 / 125.5 = 40. When
    // litres are zero it gives 0 instead of dividing.
    s.workOut = [](const QVariantMap& row, const QVariantMap&) {
        const double litres = row.value(QStringLiteral("LT")).toDouble();
        return QVariantMap{
            {QStringLiteral("FIYAT"),
             litres == 0 ? 0.0 : row.value(QStringLiteral("TUTAR")).toDouble() / litres}};
    };
    using P = screens::ReportPrintField;
    s.templateName = QStringLiteral("deneme.fr3");
    // Four kinds of print field, checked in figuresPrintTable. PLAKA is the text, MIKTAR is LT's
    // raw value (125.5), TUTAR is the figure's shown text ("5.020,00") and BTARIH is the panel's
    // start date.
    s.printFields = {P::text("PLAKA", "PLAKA", 15), P::value("MIKTAR", "LT"),
                     P::shown("TUTAR", "TUTAR", 30), P::panelDate("BTARIH", "F_BASLANGIC", 20)};
    // Printing needs PLAKA to have a value; before any query, "Yazdır" prints nothing while "Çıktı
    // Tasarla" still opens.
    s.printNeeds = QStringLiteral("PLAKA");
    return s;
}

std::unique_ptr<TinyFigures> TestReportKit::openFigures(const screens::ReportFiguresSetup& setup)
{
    // Same as open, for the figures screen.
    auto w = std::make_unique<TinyFigures>(setup, *m_ctx);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    return w;
}

bool TestReportKit::queryFigures(TinyFigures& w, const QString& plate)
{
    // Returns false when the plate editor is not a LookupCombo, so the caller's QVERIFY fails
    // instead of dereferencing null.
    auto* combo = qobject_cast<ui::LookupCombo*>(w.filterPanel()->editor("F_PLAKA"));
    if (!combo)
        return false;
    combo->setFocus();
    emit combo->activated(combo->findText(plate));
    // The spy is made before the click, so a read that ends at once is still counted.
    QSignalSpy ended(&w, &screens::ReportFiguresScreen::readEnded);
    QTest::mouseClick(w.sorgulaButton(), Qt::LeftButton);
    return !w.isReading() || ended.wait(30000);
}

void TestReportKit::figuresRead()
{
    auto w = openFigures(figuresSetup());
    QVERIFY(w);
    // Nothing is read until "Sorgula".
    QVERIFY(!w->isReading());
    QCOMPARE(w->windowTitle(), QStringLiteral("Deneme Analiz"));
    // Equal minimum and maximum sizes: the window cannot be resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(queryFigures(*w, PlateA));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(w->figureText(QStringLiteral("PLAKA")), PlateA);
    // Figures are shown in the Turkish number format with two decimals: 125.5 litres as "125,50",
    // 5020 as "5.020,00" and the average 40 as "40,00".
    QCOMPARE(w->figureText(QStringLiteral("LT")), QStringLiteral("125,50"));
    QCOMPARE(w->figureText(QStringLiteral("TUTAR")), QStringLiteral("5.020,00"));
    QCOMPARE(w->figureText(QStringLiteral("FIYAT")), QStringLiteral("40,00"));
    // Empty plate: the warning, the focus on it, the figures as they were.
    auto* combo = w->filterPanel()->editor("F_PLAKA");
    combo->setFocus();
    // Delete empties the plate, so "Sorgula" meets the required-field rule.
    QTest::keyClick(combo, Qt::Key_Delete);
    QTest::mouseClick(w->sorgulaButton(), Qt::LeftButton);
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!"));
    // Focus goes back to the empty plate editor, and the figures of the last query stay as they
    // were.
    QCOMPARE(QApplication::focusWidget(), combo);
    QCOMPARE(w->figureText(QStringLiteral("LT")), QStringLiteral("125,50"));
}

void TestReportKit::figuresKeptWhenReadFails_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("İptal on a long read") << true;
    QTest::newRow("a database error") << false;
}

// A read stopped by "İptal" or refused by the server leaves the figures shown; a refusal
// says why, a cancellation says nothing.
void TestReportKit::figuresKeptWhenReadFails()
{
    QFETCH(bool, cancelled);
    // The figures of a plate, and beside them something that runs long, or divides by
    // zero, for the plate with "AA" alone.
    const QString plateA = QStringLiteral("position('AA' in cast(:F_PLAKA as varchar(20)))");
    // A column N is added beside the figures. position('AA' ...) is 4 for "34 AA 01" and 0 for "34
    // BB 02". In the error case N is 1 / (4 - 4) for PlateA, a division by zero, while PlateB gets
    // 1 / 4. In the cancel case PlateA runs the long count as a subquery and PlateB gets 0.
    screens::ReportFiguresSetup s = figuresSetup();
    s.source = screens::ReportSource::query(
        QStringLiteral("select t.LT, t.TUTAR, %1 as N from (select sum(ALINANLITRE) as LT, "
                       "sum(TUTARI) as TUTAR from AKARYAKIT_CIKIS where ARACPLAKANO = :F_PLAKA "
                       "and TARIH between :F_BASLANGIC and :F_BITIS) t")
            .arg(cancelled
                     ? QStringLiteral("case when %1 > 0 then (%2) else 0 end")
                           .arg(plateA, LongCount.chopped(QStringLiteral(" where 1=1").size()))
                     : QStringLiteral("1 / (4 - %1)").arg(plateA)));
    auto w = openFigures(s);
    QVERIFY(w);
    // PlateB's query succeeds first, so there are good figures (50 litres) that must survive the
    // failing read.
    QVERIFY(queryFigures(*w, PlateB));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(w->figureText(QStringLiteral("LT")), QStringLiteral("50,00"));

    // Made before the click that starts PlateA's read, so its end is caught.
    QSignalSpy ended(w.get(), &screens::ReportFiguresScreen::readEnded);
    auto* combo = qobject_cast<ui::LookupCombo*>(w->filterPanel()->editor("F_PLAKA"));
    emit combo->activated(combo->findText(PlateA));
    QTest::mouseClick(w->sorgulaButton(), Qt::LeftButton);
    if (cancelled) {
        QTRY_VERIFY(w->busy()->isVisible());
        QVERIFY(w->isReading());
        // The busy strip's own "İptal" stops the long read on the server.
        QTest::mouseClick(w->busy()->iptalButton(), Qt::LeftButton);
    }
    QVERIFY(!w->isReading() || ended.wait(30000));
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    // A server error shows one error box, while a cancellation shows none.
    QCOMPARE(shown.size(), cancelled ? 0 : 1);
    if (!cancelled)
        QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Error);
    QVERIFY(!w->busy()->isVisible());
    // The plate asked for shows; the figures of the last good read stay.
    QCOMPARE(w->figureText(QStringLiteral("PLAKA")), PlateA);
    // The plate shown is the one asked for, but the numbers are PlateB's from the last read that
    // succeeded.
    QCOMPARE(w->figureText(QStringLiteral("LT")), QStringLiteral("50,00"));
    QVERIFY(w->isVisible());
    // The screen reads again after it.
    QVERIFY(queryFigures(*w, PlateB));
    QCOMPARE(w->figureText(QStringLiteral("PLAKA")), PlateB);
}

void TestReportKit::figuresPrintTable()
{
    auto w = openFigures(figuresSetup());
    QVERIFY(w);
    QTest::mouseClick(w->yazdirButton(), Qt::LeftButton);
    // printNeeds is PLAKA, which has no value until a query, so "Yazdır" prints nothing.
    QVERIFY(w->printed.isEmpty()); // nothing queried yet
    QTest::mouseClick(w->tasarlaButton(), Qt::LeftButton);
    QCOMPARE(w->printed, QStringList{QStringLiteral("design")});
    // The design opened with a table whose first value is still invalid, because nothing has been
    // read.
    QVERIFY(!w->lastRow[0].isValid());
    QVERIFY(queryFigures(*w, PlateA));
    QTest::mouseClick(w->yazdirButton(), Qt::LeftButton);
    QCOMPARE(w->printed.last(), QStringLiteral("preview"));
    // PlateA's values through each print field: raw litres 125.5, the amount as shown text and the
    // start date formatted by formatDate.
    const QVector<QVariant> expected{PlateA, 125.5, QStringLiteral("5.020,00"),
                                     data::formatDate(m_first)};
    QCOMPARE(w->lastRow, expected);
    QStringList names;
    for (const auto& f : w->printTable().fields())
        names << f.name;
    // The print table's fields keep the declaration's order and names.
    QCOMPARE(names, QStringList({"PLAKA", "MIKTAR", "TUTAR", "BTARIH"}));
    // The money figure prints in its own picture: the print field takes the figure's.
    QCOMPARE(w->printFigure(QStringLiteral("MIKTAR"))->picture, data::pictures::TwoDecimals);
}

// Pictures of the tiny screens for a look by hand (VEK_GRAB_DIR).
void TestReportKit::grabScreens()
{
    // Grabbing is wanted only when a directory is given, so a normal run skips it.
    const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
    if (out.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    ReportSetup s = tinySetup();
    charts::ChartDeclaration chart;
    chart.kind = charts::ChartDeclaration::Kind::RankedBars;
    chart.title = QStringLiteral("Araç Başına Litre");
    chart.categoryField = QStringLiteral("PLAKA");
    chart.values = {{QStringLiteral("LT"), QStringLiteral("Litre")}};
    s.chart = chart;
    auto w = open(s);
    QVERIFY(w);
    QVERIFY(waitRead(*w));
    w->resize(1100, 500);
    QVERIFY(w->grab().save(out + QStringLiteral("/raporkiti.png")));
    // A second screen on the long count is grabbed once its busy strip is visible.
    s.source = screens::ReportSource::query(LongCount);
    auto busy = open(s);
    QVERIFY(busy);
    busy->resize(1100, 500);
    QTRY_VERIFY(busy->busy()->isVisible());
    QVERIFY(busy->grab().save(out + QStringLiteral("/raporkiti-okuyor.png")));
}

// QTEST_MAIN builds the QApplication that these widget tests need.
QTEST_MAIN(TestReportKit)
#include "tst_reportkit.moc"
