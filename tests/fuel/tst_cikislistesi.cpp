// The fuel issue list over a real company database, offscreen: its query against
// hand-made issues (dates, each filter, the record count, transfer rows, a quoted plate,
// a plate two vehicles share), the actions on the row the grid shows, the saved layout,
// and an issue the entry committed read again alone.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Query.h"
#include "fuel/IssueEntry.h"
#include "fuel/ListLayouts.h"
#include "fuel/TFrmAkaryakit_Cikis.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "grid/LayoutStore.h"
#include "grid/TFrm_Kolon_Ayarla.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "support/XlsxReading.h"
#include "ui/DateBox.h"
#include "ui/FileDialog.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"

using fuel::TFrmAkaryakit_Cikis;
using testsupport::TempInstallation;
using Ids = QVector<int>;

namespace {

// Belongs to vehicles 1 and 2 (owners ALİ and VELİ) and to issues 1, 4 and 6. A join on the plate
// alone could therefore list issue 1 twice, and footerSumsEachIssueOnce checks that it does not.
const QString SharedPlate = QStringLiteral("34 A 1"); // two vehicle rows have it
// The apostrophe checks that the plate reaches the query without breaking it, both when set
// directly and when typed into the filter box. Vehicle 3 and issue 2 carry it.
const QString QuotePlate = QStringLiteral("34 O'NEIL 1");
// Used by vehicle 4 (AYŞE) and by issues 3 and 5. longListStreams writes the same text as a
// literal in its bulk insert.
const QString OtherPlate = QStringLiteral("06 B 2");

} // namespace

// Runs the issue list window against a temporary company database. Each slot starts from the same
// six hand-made issues, which init() rewrites. Message boxes and the Shift key are replaced for
// the whole run by initTestCase().
class TestCikisListesi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void windowAndDefaults();
    void query_data();
    void query();
    void footerSumsEachIssueOnce();
    void typedQuotedPlate();
    void emptyListRefuses_data();
    void emptyListRefuses();
    void actionsTakeTheVisibleRow();
    void deleteAsksFirst();
    void addReadsTheNewIssueAlone();
    void editAndCopyPrepareTheRow();
    void savedOutsideThePeriodLeaves();
    void layoutStoredAndRestored();
    void columnChooser();
    void longListStreams();
    void userRights_data();
    void userRights();
    void enterMovesToTheNextCell();
    void theEntrySavesIntoTheList();
    void grabDemo();

private:
    // Runs a statement on Tr_Edit1 and commits it at once. The window reads rows this helper
    // wrote, so they must not sit uncommitted.
    void sql(const QString& statement, const QVariantMap& params = {});
    // Inserts one issue with ISLEM_YERI 0 by default. Any key in `more` adds a column or replaces
    // a default, so issue 6 passes ISLEM_YERI 1 to become a transfer.
    void issue(int id, const QDate& day, const QString& plate, double litres, double amount,
               const QVariantMap& more = {});
    // Returns null when the window never gets exposed. Every caller therefore checks the pointer
    // with QVERIFY before using it.
    std::unique_ptr<TFrmAkaryakit_Cikis> open();
    // Queries March 2024 with every count.
    static void queryMarch(TFrmAkaryakit_Cikis& w, int count = -1);
    // Reads the ID of each row in the grid's current view order, so filters and sorting are
    // reflected. Hidden rows are left out.
    static Ids shownIds(TFrmAkaryakit_Cikis& w);

    // Declared before m_ctx, so it is destroyed after it. The company context therefore goes away
    // while its installation still exists.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestCikisListesi::initTestCase()
{
    // From here on, boxes are recorded for takeShown() instead of waiting for a click. Questions
    // are answered from enqueueAnswer(), and when nothing is queued they are never shown to a
    // user.
    ui::MessageBox::setTestMode(true);
    // Reports that no key is held, so layouts save on close and load on open.
    // layoutStoredAndRestored swaps in Shift for single steps and then puts this back.
    grid::LayoutStore::setModifiersQuery([] { return Qt::NoModifier; });
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    // The shared context that every window opened by open() works on. It stays open across all
    // slots.
    m_ctx = m_inst->openCompany();
    // Issues the screen adds draw keys past the hand-made ones.
    db::Query::scalar(m_ctx->dm.Tr_Edit1,
                      "select gen_id(GEN_AKARYAKIT_CIKIS_ID, 1000) from rdb$database");
}

void TestCikisListesi::init()
{
    // Drops boxes left by the previous slot, so counts such as `shown.size() == 1` see only this
    // slot's boxes.
    ui::MessageBox::takeShown();
    // 0 means the entry edits; addReadsTheNewIssueAlone expects the window to set 1 for an add. A
    // value left by an earlier slot would mislead the next one.
    fuel::Form_Giris = 0;
    // Issues go first, then vehicles, so each slot sees only the rows written below.
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS"));
    sql(QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR"));
    // UPDATE OR INSERT matches on the key, so the lookup rows with IDs 901 and 902 can be written
    // again on every init() without duplicating.
    sql(QStringLiteral("UPDATE OR INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI) "
                       "VALUES (901, 'TANKER 1')"));
    sql(QStringLiteral("UPDATE OR INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI) "
                       "VALUES (902, 'TANKER 2')"));
    sql(QStringLiteral(
        "UPDATE OR INSERT INTO SANTIYE (ID, SANTIYE_ADI) VALUES (901, 'ŞANTİYE 1')"));
    sql(QStringLiteral(
        "UPDATE OR INSERT INTO SANTIYE (ID, SANTIYE_ADI) VALUES (902, 'ŞANTİYE 2')"));
    sql(QStringLiteral(
        "UPDATE OR INSERT INTO TASERON (ID, TASERON_ADI) VALUES (901, 'TAŞERON 1')"));
    sql(QStringLiteral(
        "UPDATE OR INSERT INTO TASERON (ID, TASERON_ADI) VALUES (902, 'TAŞERON 2')"));
    sql(QStringLiteral(
        "UPDATE OR INSERT INTO AKARYAKIT_CARI (ID, ADI) VALUES (901, 'İSTASYON 1')"));
    // Numbers the vehicles 1 to 4 in list order. ALİ therefore has the lower ID of the two
    // vehicles sharing a plate, and is the owner the list is expected to show.
    int vehicle = 0;
    for (const auto& [plate, owner] :
         {std::pair{SharedPlate, "ALİ"}, std::pair{SharedPlate, "VELİ"},
          std::pair{QuotePlate, "O'NEIL"}, std::pair{OtherPlate, "AYŞE"}})
        sql(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, ARACSAHIBI, "
                           "DEPO_KAPASITE) VALUES (:ID, :P, :S, 500)"),
            {{"ID", ++vehicle}, {"P", plate}, {"S", QString::fromUtf8(owner)}});

    // Issues 1 to 3 fall on the 1st, 15th and 31st of March 2024. Issues 4 (29 February) and 5 (1
    // April) lie one day outside either bound. March totals are 60 litres and 600.
    issue(1, QDate(2024, 3, 1), SharedPlate, 10, 100,
          {{"CIKISYAPILANTANKER", 901}, {"SANTIYE_ID", 901}, {"BELGENO", "B-1"}});
    issue(2, QDate(2024, 3, 15), QuotePlate, 20, 200,
          {{"CIKISYAPILANTANKER", 902}, {"SANTIYE_ID", 902}, {"TASERON_ID", 901}});
    issue(3, QDate(2024, 3, 31), OtherPlate, 30, 300, {{"ALINANCARI", 901}, {"TASERON_ID", 902}});
    // Issue 4 shares the plate with issue 1. Tanker 901 lets the plate and tanker rows of
    // query_data show where the period cuts it off.
    issue(4, QDate(2024, 2, 29), SharedPlate, 40, 400, {{"CIKISYAPILANTANKER", 901}});
    issue(5, QDate(2024, 4, 1), OtherPlate, 50, 500);
    // A transfer's row is never listed, whatever it holds.
    issue(6, QDate(2024, 3, 10), SharedPlate, 60, 600,
          {{"ISLEM_YERI", 1}, {"CIKISYAPILANTANKER", 901}});
}

void TestCikisListesi::cleanupTestCase()
{
    // Puts back the default way of reading keys, so nothing after this run keeps seeing "no
    // modifier".
    grid::LayoutStore::setModifiersQuery({});
    // Disconnects while m_ctx and m_inst are both still alive. Their destruction follows at the
    // end of the run.
    m_ctx->dm.disconnect();
    ui::MessageBox::setTestMode(false);
}

void TestCikisListesi::sql(const QString& statement, const QVariantMap& params)
{
    db::Query::exec(m_ctx->dm.Tr_Edit1, statement, params);
    // commitRetaining keeps Tr_Edit1 usable for the next statement while making this one visible
    // to other transactions.
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

void TestCikisListesi::issue(int id, const QDate& day, const QString& plate, double litres,
                             double amount, const QVariantMap& more)
{
    // Defaults for every issue. ISLEM_YERI 0 keeps the row a listed issue rather than a transfer.
    QVariantMap values{
        {"ID", id},         {"TARIH", day},   {"ARACPLAKANO", plate}, {"ALINANLITRE", litres},
        {"TUTARI", amount}, {"ISLEM_YERI", 0}};
    // QVariantMap::insert replaces an existing key, so `more` overrides a default instead of
    // adding a second value.
    for (auto it = more.begin(); it != more.end(); ++it)
        values.insert(it.key(), it.value());
    // Column names and placeholders come from the same key list, in the same order. Each column is
    // therefore paired with its own parameter, for example TARIH with :TARIH.
    QStringList names = values.keys();
    QStringList params;
    for (const QString& n : names)
        params << QLatin1Char(':') + n;
    // Only the column names enter the statement text. All values travel as bound parameters.
    sql(QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (%1) VALUES (%2)")
            .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
        values);
}

std::unique_ptr<TFrmAkaryakit_Cikis> TestCikisListesi::open()
{
    // The window loads its rows as soon as it opens, as windowAndDefaults shows with an empty
    // current month.
    auto w = std::make_unique<TFrmAkaryakit_Cikis>(*m_ctx);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

// A count of -1 asks for every matching issue. Any other count keeps only that many of the newest.
void TestCikisListesi::queryMarch(TFrmAkaryakit_Cikis& w, int count)
{
    // Both dates are included, so issues on 1 and 31 March are in and those on 29 February and 1
    // April are out.
    w.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.setRecordCount(count);
    QVERIFY(w.query());
}

Ids TestCikisListesi::shownIds(TFrmAkaryakit_Cikis& w)
{
    Ids ids;
    // -1 when ID is not a grid column. The ID is then read from the dataset's own field at the
    // same row.
    const int id = w.grid()->columnIndex(QStringLiteral("ID"));
    const db::Dataset* rows = w.grid()->dataset();
    for (int row : w.grid()->rowsInViewOrder())
        ids << (id >= 0 ? w.grid()->cellValue(row, id) : rows->value(row, rows->fieldIndex("ID")))
                   .toInt();
    return ids;
}

// The window's defaults: the current month as period, the newest 100 records, the captions, and
// the lookup lists in the filter boxes.
void TestCikisListesi::windowAndDefaults()
{
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Akaryakıt Çıkış Listesi"));
    const QDate today = QDate::currentDate();
    // The period runs from the first to the last day of today's month. In February 2024, for
    // example, that is the 1st to the 29th.
    QCOMPARE(w->startBox()->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(w->endBox()->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    QCOMPARE(w->countChoice()->currentText(), QStringLiteral("Son 100 Kayıt"));
    QStringList counts;
    for (int i = 0; i < w->countChoice()->count(); ++i)
        counts << w->countChoice()->itemText(i);
    QCOMPARE(counts,
             QStringList({"Son 100 Kayıt", "Son 500 Kayıt", "Son 1000 Kayıt", "Son 5000 Kayıt",
                          "Son 10000 Kayıt", "Son 100000 Kayıt", "Son 500000 Kayıt", "Tümü"}));
    // Nothing this month: the query ran and found none.
    QVERIFY(w->grid()->dataset()->isOpen());
    // The hand-made issues all lie in 2024, so today's month is expected to find none.
    QCOMPARE(w->grid()->dataset()->rowCount(), 0);
    QCOMPARE(w->buttonStrip()->palette().color(QPalette::Window), QColor(254, 213, 71));
    QCOMPARE(w->grid()->columnCaption(0), QStringLiteral("İşlem Tarihi"));
    QCOMPARE(w->grid()->column(w->grid()->columnCount() - 1).field, QStringLiteral("TUTARI"));
    // The choices offer the screen's own lists and the stations.
    auto* tanker = qobject_cast<QComboBox*>(w->filterEditor("F_TANKER"));
    QVERIFY(tanker && tanker->findText("TANKER 2") >= 0);
    auto* station = qobject_cast<QComboBox*>(w->filterEditor("F_CARI"));
    QVERIFY(station && station->findText("İSTASYON 1") >= 0);
    // Esc closes the list window.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// Each row sets a period, a record count and at most one filter, then lists the expected IDs,
// newest first. Issue 6 never appears because it is a transfer.
void TestCikisListesi::query_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Ids>("expected");

    const QDate m1(2024, 3, 1), m31(2024, 3, 31);
    // Ordered by date descending: 3 (31st), 2 (15th), 1 (1st).
    QTest::newRow("both bounds inclusive") << m1 << m31 << -1 << "" << QVariant() << Ids{3, 2, 1};
    QTest::newRow("one day") << m31 << m31 << -1 << "" << QVariant() << Ids{3};
    // With no dates every issue except the transfer shows: 5 (1 April) first and 4 (29 February)
    // last.
    QTest::newRow("no dates, all")
        << QDate() << QDate() << -1 << "" << QVariant() << Ids{5, 3, 2, 1, 4};
    QTest::newRow("no dates, newest 100")
        << QDate() << QDate() << 100 << "" << QVariant() << Ids{5, 3, 2, 1, 4};
    // With only a start date on 31 March, 3 and 5 show and there is no upper bound.
    QTest::newRow("start only") << m31 << QDate() << -1 << "" << QVariant() << Ids{5, 3};
    // Tanker 901 is also on issue 4, outside March, and on issue 6, a transfer, so only issue 1
    // remains.
    QTest::newRow("tanker") << m1 << m31 << -1 << "F_TANKER" << QVariant(901) << Ids{1};
    QTest::newRow("site") << m1 << m31 << -1 << "F_SANTIYE" << QVariant(902) << Ids{2};
    QTest::newRow("station") << m1 << m31 << -1 << "F_CARI" << QVariant(901) << Ids{3};
    QTest::newRow("subcontractor") << m1 << m31 << -1 << "F_TASERON" << QVariant(902) << Ids{3};
    // With no dates the shared plate finds 1 and 4. Each appears once even though two vehicles
    // have this plate.
    QTest::newRow("plate") << QDate() << QDate() << -1 << "F_PLAKA" << QVariant(SharedPlate)
                           << Ids{1, 4};
    QTest::newRow("plate with a quote")
        << m1 << m31 << -1 << "F_PLAKA" << QVariant(QuotePlate) << Ids{2};
    // The plate filter compares exactly, case included, so a lower-case plate matches nothing.
    QTest::newRow("plate in lower case finds nothing")
        << m1 << m31 << -1 << "F_PLAKA" << QVariant(SharedPlate.toLower()) << Ids{};
}

void TestCikisListesi::query()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, count);
    QFETCH(QString, filter);
    QFETCH(QVariant, value);
    QFETCH(Ids, expected);

    // A fresh window per data row, so no filter carries over from an earlier row.
    auto w = open();
    QVERIFY(w);
    w->setPeriod(from, to);
    w->setRecordCount(count);
    if (!filter.isEmpty())
        w->setFilterValue(filter, value);
    QVERIFY(w->query());
    QCOMPARE(shownIds(*w), expected);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    // The values reach the server as parameters, never as statement text.
    QVERIFY(!w->selectStatement().contains(QLatin1String("2024")));
    QVERIFY(!w->selectStatement().contains(QLatin1String("34 ")));
}

// Checks the footers and the joined names for March.
void TestCikisListesi::footerSumsEachIssueOnce()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    grid::DataGrid* g = w->grid();
    // The date column's footer counts rows: 3. Litres 10+20+30 = 60 and amount 600 show issue 1
    // counted once despite its two vehicles.
    QCOMPARE(g->footerValue(g->columnIndex("TARIH")).toInt(), 3);
    QCOMPARE(g->footerValue(g->columnIndex("ALINANLITRE")).toDouble(), 60.0);
    QCOMPARE(g->footerValue(g->columnIndex("TUTARI")).toDouble(), 600.0);
    // The owner of a plate two vehicles share: the first vehicle's.
    const int row = w->grid()->dataset()->findKey(1);
    QCOMPARE(g->cellText(row, g->columnIndex("ARACSAHIBI")), QStringLiteral("ALİ"));
    QCOMPARE(g->cellText(row, g->columnIndex("TANKERADI")), QStringLiteral("TANKER 1"));
    QCOMPARE(g->cellText(row, g->columnIndex("SANTIYE_ADI")), QStringLiteral("ŞANTİYE 1"));
    // The record count takes the newest.
    queryMarch(*w, 100);
    QCOMPARE(shownIds(*w), (Ids{3, 2, 1}));
}

// Drives the plate box with real keystrokes.
void TestCikisListesi::typedQuotedPlate()
{
    auto w = open();
    QVERIFY(w);
    w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Types the quoted plate into the filter box, then starts the query with the "Sorgula" button.
    testsupport::retype(w->filterEditor("F_PLAKA"), QuotePlate);
    QTest::mouseClick(w->sorgulaButton(), Qt::LeftButton);
    // No error box, which shows the apostrophe did not break the query.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(shownIds(*w), (Ids{2}));
    // Enter in the box queries as well.
    testsupport::retype(w->filterEditor("F_PLAKA"), OtherPlate);
    QTest::keyClick(w->filterEditor("F_PLAKA"), Qt::Key_Return);
    QCOMPARE(shownIds(*w), (Ids{3}));
    // Delete empties the box, and the plate no longer filters.
    w->filterEditor("F_PLAKA")->setFocus();
    // Ctrl+A selects the whole text so Delete empties the box. An empty box then drops the plate
    // filter, giving all three March issues.
    QTest::keyClick(w->filterEditor("F_PLAKA"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->filterEditor("F_PLAKA"), Qt::Key_Delete);
    QTest::mouseClick(w->sorgulaButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w), (Ids{3, 2, 1}));
}

void TestCikisListesi::emptyListRefuses_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Düzenle") << "Düzenle";
    QTest::newRow("Kopyala") << "Kopyala";
    QTest::newRow("Sil") << "Sil";
}

// Each of the three row actions must stop with one information box when no row is on show.
void TestCikisListesi::emptyListRefuses()
{
    QFETCH(QString, button);
    auto w = open();
    QVERIFY(w);
    bool opened = false;
    // Marks whether the entry window would have opened. It never should here.
    w->setEntryOpener([&](data::AppContext&, QWidget*) {
        opened = true;
        return QVector<QVariant>();
    });
    // This month holds nothing; then March with a filter row that hides every row.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            queryMarch(*w);
            w->grid()->setFilterText(w->grid()->columnIndex("ARACPLAKANO"), "yok");
        }
        // Selects the action's button by its caption.
        QPushButton* b = button == "Sil"       ? w->silButton()
                         : button == "Kopyala" ? w->kopyalaButton()
                                               : w->duzenleButton();
        QTest::mouseClick(b, Qt::LeftButton);
        const auto shown = ui::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1); // no question before "Sil"
        QCOMPARE(shown.first().text, QStringLiteral("Kayıt Bulunamadı !"));
        QCOMPARE(shown.first().caption, QStringLiteral("Bilgi"));
    }
    QVERIFY(!opened);
    // The three March rows are still loaded, so "Sil" deleted nothing behind the filter.
    QCOMPARE(w->grid()->dataset()->rowCount(), 3);
}

// Checks that Düzenle and "Kayıt Ara" act on the rows the grid actually shows.
void TestCikisListesi::actionsTakeTheVisibleRow()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    QVariant seen;
    // Reports the ID the entry table holds when the entry would open. cancel() then leaves the
    // table without pending changes.
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        seen = ctx.dm.Tbl_Cikis.value(QStringLiteral("ID"));
        ctx.dm.Tbl_Cikis.cancel();
        return QVector<QVariant>();
    });
    // The filter row, case-insensitive, leaves issue 3 alone on show.
    w->grid()->setFilterText(w->grid()->columnIndex("ARACPLAKANO"), "06 b");
    // "06 b" finds OtherPlate "06 B 2". Only issue 3 in March has it.
    QCOMPARE(shownIds(*w), (Ids{3}));
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    // Düzenle prepared the one visible row, issue 3.
    QCOMPARE(seen.toInt(), 3);
    // "Kayıt Ara" (Ctrl+F from anywhere in the window) clears the filter and waits in
    // the filter row under the plate.
    w->startBox()->setFocus();
    // The shortcut is sent to the date box rather than the grid, to show it works from any widget
    // in the window.
    QTest::keyClick(w->startBox(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(shownIds(*w), (Ids{3, 2, 1}));
    auto* typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(typing && w->grid()->isAncestorOf(typing));
    // Typed in lower case, "o'n" matches "34 O'NEIL 1" through the case-insensitive filter row,
    // leaving issue 2.
    testsupport::typeText(typing, QStringLiteral("o'n"));
    QTRY_COMPARE(w->grid()->filterText(w->grid()->columnIndex("ARACPLAKANO")),
                 QStringLiteral("o'n"));
    QCOMPARE(shownIds(*w), (Ids{2}));
}

// Checks that "Sil" asks first, deletes nothing on No, and commits the deletion on Yes.
void TestCikisListesi::deleteAsksFirst()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    // Leaves issue 2 alone on show, so the deletion has exactly one visible target.
    w->grid()->setFilterText(w->grid()->columnIndex("ARACPLAKANO"), QuotePlate);
    // No is queued before the click, so the question is answered without a user.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
    QCOMPARE(shown.first().caption, QStringLiteral("Onay"));
    QCOMPARE(shown.first().icon, ui::MessageBox::Icon::Warning);
    // Answering No kept all three rows.
    QCOMPARE(w->grid()->dataset()->rowCount(), 3);

    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    // Yes removed issue 2, and only the question was shown, with no box after it.
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    w->grid()->clearFilter();
    QCOMPARE(shownIds(*w), (Ids{3, 1}));
    // Committed: another transaction no longer sees it.
    db::Transaction other(m_ctx->dm.IBDatabase);
    QCOMPARE(db::Query::scalar(other, "select count(*) from AKARYAKIT_CIKIS where ID = 2").toInt(),
             0);
}

// Checks that an add merges just the new issue into the list, without reading the listed rows
// again.
void TestCikisListesi::addReadsTheNewIssueAlone()
{
    auto w = open();
    QVERIFY(w);
    w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w->setRecordCount(100);
    QVERIFY(w->query());
    int flag = -1;
    db::Dataset::State state = db::Dataset::State::Inactive;
    QDate date;
    // Records the entry mode, the table state and the default date when the entry opens. It then
    // fills in an issue on 20 March, saves it, and returns its key, which the window uses to fetch
    // that single row.
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        db::Dataset& t = ctx.dm.Tbl_Cikis;
        flag = fuel::Form_Giris;
        state = t.state();
        date = t.value("TARIH").toDate();
        t.setValue("TARIH", QDate(2024, 3, 20));
        t.setValue("ARACPLAKANO", OtherPlate);
        t.setValue("ALINANLITRE", 5);
        t.setValue("TUTARI", 50);
        t.post();
        ctx.dm.Tr_Edit.commitRetaining();
        fuel::Form_Giris = 0;
        return QVector<QVariant>{t.value("ID")};
    });
    // Another user's change to a listed issue: the list does not read it again.
    sql("UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 99 WHERE ID = 1");
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    // 1 marks an add. The opener resets it to 0, as the entry itself is expected to.
    QCOMPARE(flag, 1);
    QCOMPARE(state, db::Dataset::State::Edit); // posted and back in edit
    // A new issue is dated today by default.
    QCOMPARE(date, QDate::currentDate());
    const Ids ids = shownIds(*w);
    QCOMPARE(ids.size(), 4);
    // Newest first: 3 (31st), the new one (20th), 2 (15th), 1 (1st).
    QCOMPARE(ids.mid(0, 1), (Ids{3}));
    QVERIFY(ids[1] > 6); // the new one, in its date's place
    QCOMPARE(ids.mid(2), (Ids{2, 1}));
    grid::DataGrid* g = w->grid();
    // 10+20+30+5 = 65, with issue 1 unchanged at 10, and the row count rises from 3 to 4.
    QCOMPARE(g->footerValue(g->columnIndex("ALINANLITRE")).toDouble(), 65.0);
    QCOMPARE(g->footerValue(g->columnIndex("TARIH")).toInt(), 4);
    // The new row is the focused one, with its names.
    QCOMPARE(g->dataset()->value("ID").toInt(), ids[1]);
    // The new row also got the owner name from the vehicle with OtherPlate.
    QCOMPARE(g->dataset()->value("ARACSAHIBI").toString(), QStringLiteral("AYŞE"));
}

// Checks what Düzenle and Kopyala load into the entry table for the current row, and how the saved
// result returns to the list.
void TestCikisListesi::editAndCopyPrepareTheRow()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    // Makes issue 1 the current row, so both actions start from it.
    w->grid()->dataset()->setCurrentRow(w->grid()->dataset()->findKey(1));
    db::Dataset::State state = db::Dataset::State::Inactive;
    QVariant id, belge, kayit;
    int flag = -1;
    bool touched = true;
    // Captures the table state and fields as the entry opens, then raises the litres to 15, saves
    // and commits.
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        db::Dataset& t = ctx.dm.Tbl_Cikis;
        state = t.state();
        id = t.value("ID");
        belge = t.value("BELGENO");
        kayit = t.value("KAYITTARIHI");
        touched = t.isModified();
        flag = fuel::Form_Giris;
        t.setValue("ALINANLITRE", 15);
        t.post();
        ctx.dm.Tr_Edit.commitRetaining();
        return QVector<QVariant>{t.value("ID")};
    });
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QCOMPARE(state, db::Dataset::State::Edit);
    QCOMPARE(id.toInt(), 1);
    QCOMPARE(flag, 0);
    grid::DataGrid* g = w->grid();
    // Issue 1 now counts 15: 15+20+30 = 65.
    QCOMPARE(g->footerValue(g->columnIndex("ALINANLITRE")).toDouble(), 65.0);
    QCOMPARE(shownIds(*w), (Ids{3, 2, 1}));

    // One second earlier than now, as slack so the copy's recording time can still compare as not
    // older.
    const QDateTime copied = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(w->kopyalaButton(), Qt::LeftButton);
    // A copy is a new row with a fresh key, drawn past the hand-made ones.
    QCOMPARE(state, db::Dataset::State::Insert);
    QVERIFY(id.toInt() > 6);
    // The document number came along from issue 1.
    QCOMPARE(belge.toString(), QStringLiteral("B-1"));
    QCOMPARE(flag, 0);
    // The copy is recorded now, not when its source was; it is still untouched.
    QVERIFY2(kayit.toDateTime() >= copied, qPrintable(kayit.toString()));
    // At open the copied values did not yet count as changes to the record.
    QVERIFY(!touched);
    // The copy keeps the date: it joins the issues of 1 March.
    const Ids ids = shownIds(*w);
    QCOMPARE(ids.size(), 4);
    // Both 1 March issues follow 3 and 2. Their order between themselves is not checked.
    QCOMPARE(ids.mid(0, 2), (Ids{3, 2}));
    QVERIFY(ids.contains(id.toInt()) && ids.contains(1));
    // The copy carries issue 1's 15 litres: 65+15 = 80.
    QCOMPARE(g->footerValue(g->columnIndex("ALINANLITRE")).toDouble(), 80.0);
}

// Checks that an issue saved with a date outside the period drops out of the list, and that a
// cancelled entry changes nothing.
void TestCikisListesi::savedOutsideThePeriodLeaves()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    w->grid()->dataset()->setCurrentRow(w->grid()->dataset()->findKey(2));
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        db::Dataset& t = ctx.dm.Tbl_Cikis;
        // Moves issue 2 to 31 December 2023, outside the March period.
        t.setValue("TARIH", QDate(2023, 12, 31));
        t.post();
        ctx.dm.Tr_Edit.commitRetaining();
        return QVector<QVariant>{t.value("ID")};
    });
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w), (Ids{3, 1}));
    // Amount 100+300 = 400 remains once issue 2's 200 leaves.
    QCOMPARE(w->grid()->footerValue(w->grid()->columnIndex("TUTARI")).toDouble(), 400.0);
    // İptal or Esc commit nothing: the list stays as it was.
    w->setEntryOpener([](data::AppContext& ctx, QWidget*) {
        ctx.dm.Tbl_Cikis.cancel();
        return QVector<QVariant>();
    });
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w), (Ids{3, 1}));
}

// Checks that the grid layout is saved on close, read back on open, and skipped when Shift is held
// at either point.
void TestCikisListesi::layoutStoredAndRestored()
{
    // The layout file is removed first, so whether it exists shows whether this window saved
    // anything.
    const QString file =
        grid::LayoutStore::filePath(m_ctx->paths, fuel::kIssueListLayout.fileName());
    QFile::remove(file);
    int sofor = -1;
    {
        auto w = open();
        QVERIFY(w);
        // Found in the first window and reused in the later ones, on the assumption that column
        // positions stay the same.
        sofor = w->grid()->columnIndex("SOFOR");
        w->grid()->setColumnVisible(sofor, false);
        // Closing with Shift held keeps nothing.
        grid::LayoutStore::setModifiersQuery([] { return Qt::ShiftModifier; });
        QTest::mouseClick(w->kapatButton(), Qt::LeftButton);
        grid::LayoutStore::setModifiersQuery([] { return Qt::NoModifier; });
        QVERIFY(!QFile::exists(file));
    }
    {
        auto w = open();
        QVERIFY(w);
        QVERIFY(w->grid()->isColumnVisible(sofor));
        w->grid()->setColumnVisible(sofor, false);
        w->grid()->setFilterText(sofor, "x");
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // A normal close wrote the hidden column.
        QVERIFY(QFile::exists(file));
        // The filter text typed before closing was cleared when the window closed.
        QVERIFY(w->grid()->filterText(sofor).isEmpty());
    }
    {
        auto w = open();
        QVERIFY(w);
        // The third window reads the saved layout, so the column opens hidden.
        QVERIFY(!w->grid()->isColumnVisible(sofor));
    }
    {
        // Opening with Shift held shows the grid as designed.
        grid::LayoutStore::setModifiersQuery([] { return Qt::ShiftModifier; });
        auto w = open();
        grid::LayoutStore::setModifiersQuery([] { return Qt::NoModifier; });
        QVERIFY(w);
        QVERIFY(w->grid()->isColumnVisible(sofor));
        w->reject();
    }
    // Removes the layout so later slots open with the designed grid.
    QFile::remove(file);
}

// Checks that the column chooser lists every grid column and that unchecking one hides it in the
// grid.
void TestCikisListesi::columnChooser()
{
    auto w = open();
    QVERIFY(w);
    const int sofor = w->grid()->columnIndex("SOFOR");
    bool reached = false;
    int items = 0;
    // The callback runs once the chooser window opens as a modal. `reached` shows that it did.
    testsupport::onModal<grid::TFrm_Kolon_Ayarla>(
        [&](grid::TFrm_Kolon_Ayarla* chooser) {
            QListWidget* list = chooser->checkList();
            items = list->count();
            const auto found = list->findItems(QStringLiteral("Şöför Adı"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            found.first()->setCheckState(Qt::Unchecked);
            chooser->kapatButton()->click();
        },
        &reached);
    QTest::mouseClick(w->kolonButton(), Qt::LeftButton);
    QVERIFY(reached);
    // The chooser lists as many items as the grid has columns.
    QCOMPARE(items, w->grid()->columnCount());
    QVERIFY(!w->grid()->isColumnVisible(sofor));
    // Shows the column again before the window goes.
    w->grid()->setColumnVisible(sofor, true);
}

void TestCikisListesi::longListStreams()
{
    // 2.000 issues of 1 litre in March 2024 besides the six.
    sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                       "WHILE (I < 2000) DO BEGIN "
                       "INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, ALINANLITRE, "
                       "TUTARI, ISLEM_YERI) VALUES (100 + :I, DATEADD(MOD(:I, 28) DAY TO "
                       "DATE '2024-03-01'), '06 B 2', 1, 10, 0); I = I + 1; END END"));
    auto w = open();
    QVERIFY(w);
    grid::DataGrid* g = w->grid();
    // Checks the model's signals and row counts for consistency while rows stream in.
    QAbstractItemModelTester tester(g->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int litres = g->columnIndex("ALINANLITRE");
    w->setPeriod(QDate(), QDate());
    w->setRecordCount(-1);
    QVERIFY(w->query());
    // The first screen shows at once; the rest streams in, the footers at the end.
    QVERIFY(w->isLoading());
    // Only the first screen is loaded when query() returns.
    QCOMPARE(g->dataset()->rowCount(), int(TFrmAkaryakit_Cikis::kFirstScreen));
    QCOMPARE(shownIds(*w).first(), 5);
    QTRY_VERIFY(!w->isLoading());
    // 2000 bulk rows plus the five non-transfer issues. Litres are 2000 + 10+20+30+40+50 = 2150.
    QCOMPARE(g->dataset()->rowCount(), 2005);
    QCOMPARE(g->footerValue(g->columnIndex("TARIH")).toInt(), 2005);
    QCOMPARE(g->footerValue(litres).toDouble(), 2150.0);
    // The newest first, throughout.
    const Ids ids = shownIds(*w);
    QCOMPARE(ids.first(), 5);
    QCOMPARE(ids.last(), 4);

    // "Sorgula" again stops the read running and starts anew: no row twice.
    QVERIFY(w->query());
    QVERIFY(w->isLoading());
    w->setRecordCount(1000);
    QVERIFY(w->query());
    QTRY_VERIFY(!w->isLoading());
    // With a limit of 1000, the count and the footer agree.
    QCOMPARE(g->dataset()->rowCount(), 1000);
    QCOMPARE(g->footerValue(g->columnIndex("TARIH")).toInt(), 1000);

    // A filter typed while the rows come applies to the rows still to come.
    w->setRecordCount(-1);
    QVERIFY(w->query());
    // Set just after the query starts. "34 a" matches SharedPlate in any case and leaves 1 and 4,
    // for 10+40 = 50 litres.
    g->setFilterText(g->columnIndex("ARACPLAKANO"), "34 a");
    QTRY_VERIFY(!w->isLoading());
    QCOMPARE(shownIds(*w), (Ids{1, 4}));
    QCOMPARE(g->footerValue(litres).toDouble(), 50.0);

    // A grid sorted by the user takes the rows still to come in once, at the end.
    g->clearFilter();
    // Ascending by date puts 4 (29 February) first and 5 (1 April) last once all rows are in.
    g->sortBy(g->columnIndex("TARIH"), Qt::AscendingOrder);
    QVERIFY(w->query());
    QVERIFY(w->isLoading());
    // While loading, the sorted view holds only the first screen. The remaining rows join it once
    // at the end.
    QCOMPARE(g->rowsInViewOrder().size(), int(TFrmAkaryakit_Cikis::kFirstScreen));
    QTRY_VERIFY(!w->isLoading());
    QCOMPARE(g->rowsInViewOrder().size(), 2005);
    QCOMPARE(shownIds(*w).first(), 4);
    QCOMPARE(shownIds(*w).last(), 5);
    QCOMPARE(g->footerValue(litres).toDouble(), 2150.0);
    g->clearSort();

    // "Excel'e Aktar" while the rows come writes the whole list.
    g->clearFilter();
    QVERIFY(w->query());
    QVERIFY(w->isLoading());
    // The path is answered in place of the save dialog and cleared right after the click.
    const QString file = m_inst->root() + QStringLiteral("/cikis.xlsx");
    ui::FileDialog::setAnswer(file);
    QTest::mouseClick(w->excelButton(), Qt::LeftButton);
    ui::FileDialog::clearAnswer();
    // The export read every remaining row before writing, so loading has already finished.
    QVERIFY(!w->isLoading());
    // The captions, every row, and the footer's sums.
    QCOMPARE(testsupport::readSheet(file).size(), 1 + 2005 + 1);
}

// Combinations of the add, change and delete rights. Kopyala follows the add right.
void TestCikisListesi::userRights_data()
{
    QTest::addColumn<bool>("ekle");
    QTest::addColumn<bool>("degistir");
    QTest::addColumn<bool>("sil");
    QTest::newRow("looks only") << false << false << false;
    QTest::newRow("adds only") << true << false << false;
    QTest::newRow("changes and deletes") << false << true << true;
}

// Checks that each action obeys the user's rights through its button, its tooltip and its drawing,
// and through the keys and double click.
void TestCikisListesi::userRights()
{
    QFETCH(bool, ekle);
    QFETCH(bool, degistir);
    QFETCH(bool, sil);
    auto w = open();
    QVERIFY(w);
    data::UserRights rights;
    rights.ekle = ekle;
    rights.degistir = degistir;
    rights.sil = sil;
    // The manager flag is cleared, so the three flags above are the only rights granted.
    rights.yonetici = false;
    w->setAllowed(rights);
    queryMarch(*w);
    QCOMPARE(w->ekleButton()->isEnabled(), ekle);
    QCOMPARE(w->kopyalaButton()->isEnabled(), ekle);
    QCOMPARE(w->duzenleButton()->isEnabled(), degistir);
    QCOMPARE(w->silButton()->isEnabled(), sil);
    // A button the user may not use looks it (greyed, not drawn as an enabled one), and
    // its tip names the right he lacks.
    const struct
    {
        QPushButton* button;
        bool allowed;
        QString right;
    } buttons[] = {{w->ekleButton(), ekle, QStringLiteral("Ekle")},
                   {w->kopyalaButton(), ekle, QStringLiteral("Ekle")},
                   {w->duzenleButton(), degistir, QStringLiteral("Değiştir")},
                   {w->silButton(), sil, QStringLiteral("Sil")}};
    // The darkest grey of a picture of the button: its text, black on a usable button.
    auto darkest = [](const QImage& image) {
        int d = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                d = qMin(d, qGray(image.pixel(x, y)));
        return d;
    };
    // Each button is drawn in both states by switching it temporarily, then put back. This holds
    // the picture of the other state for comparison.
    for (const auto& b : buttons) {
        const QString missing = QStringLiteral("\"%1\" yetkiniz yok.").arg(b.right);
        QCOMPARE(b.button->toolTip().contains(missing), !b.allowed);
        const int asItIs = darkest(b.button->grab().toImage());
        b.button->setEnabled(!b.allowed);
        const int otherwise = darkest(b.button->grab().toImage());
        b.button->setEnabled(b.allowed);
        const int enabled = b.allowed ? asItIs : otherwise;
        const int disabled = b.allowed ? otherwise : asItIs;
        // A disabled button's darkest pixel must be at least 80 grey levels lighter than when it
        // is enabled.
        QVERIFY2(
            disabled - enabled >= 80,
            qPrintable(
                QStringLiteral("%1: %2 / %3").arg(b.button->text()).arg(enabled).arg(disabled)));
    }
    int opened = 0;
    // Counts how often the entry would open, and cancels each time.
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        ++opened;
        ctx.dm.Tbl_Cikis.cancel();
        return QVector<QVariant>();
    });
    // A double click on a row, and F2, open it only for a user who may change it;
    // Insert (Kayıt Ekle) only for one who may add. The keys work from the grid too.
    emit w->grid()->doubleClicked(0);
    QCOMPARE(opened, degistir ? 1 : 0);
    w->grid()->setFocus();
    QWidget* view = QApplication::focusWidget();
    QVERIFY(view && w->grid()->isAncestorOf(view));
    opened = 0;
    QTest::keyClick(view, Qt::Key_F2);
    QCOMPARE(opened, degistir ? 1 : 0);
    opened = 0;
    QTest::keyClick(view, Qt::Key_Insert);
    QCOMPARE(opened, ekle ? 1 : 0);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    // Called by name so it runs as a button click, which does nothing on a disabled button. Only a
    // user with the delete right loses a row, going from 3 to 2.
    QMetaObject::invokeMethod(w->silButton(), "click");
    QCOMPARE(w->grid()->dataset()->rowCount(), sil ? 2 : 3);
    ui::MessageBox::takeShown();
}

// Enter in the grid moves the cursor to the next cell, from a row's last cell to the
// first of the next row.
void TestCikisListesi::enterMovesToTheNextCell()
{
    // Three March rows, so there are a first row and a next one to move to.
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    grid::DataGrid* grid = w->grid();
    QVERIFY(grid->dataset()->rowCount() >= 2);
    QVector<int> shown;
    // Collects only the visible columns in on-screen order, as those are the ones Enter visits.
    for (int logical : grid->columnsInViewOrder())
        if (grid->isColumnVisible(logical))
            shown.append(logical);
    QVERIFY(shown.size() > 2);
    const QVector<int> rows = grid->rowsInViewOrder();
    grid->dataset()->setCurrentRow(rows.first());
    grid->focusFirstCell();
    const int firstRow = grid->currentRow();
    QCOMPARE(firstRow, rows.first());
    QCOMPARE(grid->currentColumn(), shown.first());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), shown.at(1));
    QCOMPARE(grid->currentRow(), firstRow);
    // Continues to the last visible column, still on the first row.
    for (int i = 1; i < shown.size() - 1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), shown.last());
    QCOMPARE(grid->currentRow(), firstRow);
    // One more Enter wraps to the first visible column of the next row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), shown.first());
    QCOMPARE(grid->currentRow(), rows.at(1));
    QVERIFY(w->isVisible()); // nothing opened, nothing closed
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

// Drives the real entry window: adding through it and cancelling it with Esc.
void TestCikisListesi::theEntrySavesIntoTheList()
{
    // Today's month, as the list opens; one issue of today is there already.
    issue(7, QDate::currentDate(), QuotePlate, 7, 70);
    auto w = open();
    QVERIFY(w);
    // The list opens on today's month, so only issue 7 shows.
    QCOMPARE(shownIds(*w), (Ids{7}));
    bool reached = false;
    // Picks OtherPlate's key in the plate box, enters 12.5 litres and saves, all through the
    // entry's bindings.
    testsupport::onModal<fuel::TFrmAkaryakit_CikisGiris>(
        [](fuel::TFrmAkaryakit_CikisGiris* e) {
            const int plate = e->plaka()->findText(OtherPlate);
            QVERIFY(plate >= 0);
            e->plaka()->binding()->write(e->plaka()->keyAt(plate));
            e->litre()->binding()->write(12.5);
            e->kaydetButton()->click();
        },
        &reached);
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QVERIFY(reached);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    const Ids ids = shownIds(*w);
    QCOMPARE(ids.size(), 2);
    // The new issue stands at the top of its date, as the newest, and is the current row.
    QCOMPARE(ids.last(), 7);
    QCOMPARE(w->grid()->dataset()->value("ID"), QVariant(ids.first()));
    // 7 + 12.5 = 19.5 litres.
    QCOMPARE(w->grid()->footerValue(w->grid()->columnIndex("ALINANLITRE")).toDouble(), 19.5);
    // A filter typed and cleared again shows the rows in the same order.
    const int litres = w->grid()->columnIndex("ALINANLITRE");
    // No litres value matches "999", so nothing shows until the filter is cleared.
    w->grid()->setFilterText(litres, "999");
    QCOMPARE(shownIds(*w), Ids{});
    w->grid()->setFilterText(litres, "");
    QCOMPARE(shownIds(*w), ids);
    // Esc in the entry commits nothing and the list stays.
    testsupport::onModal<fuel::TFrmAkaryakit_CikisGiris>(
        [](fuel::TFrmAkaryakit_CikisGiris* e) { QTest::keyClick(e, Qt::Key_Escape); }, &reached);
    // Düzenle opens the entry for the current row, the new issue.
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QVERIFY(reached);
    QCOMPARE(shownIds(*w), ids);
}

// Saves three pictures of the window into the folder named by VEK_GRAB_DIR, and is skipped when
// that variable is not set.
void TestCikisListesi::grabDemo()
{
    const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
    if (out.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    // A separate installation with its own company, so the fixture's database stays untouched.
    TempInstallation demo(true);
    QVERIFY(demo.isValid());
    auto ctx = demo.openCompany();
    ctx->dm.Tbl_Tanimlar.open();
    ctx->dm.applyFormats();
    {
        TFrmAkaryakit_Cikis w(*ctx);
        w.resize(1280, 720);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // First picture: the window as it opens.
        QVERIFY(w.grab().save(out + QStringLiteral("/cikislistesi.png")));
        w.setRecordCount(-1);
        w.setPeriod(QDate(), QDate());
        QVERIFY(w.query());
        w.grid()->setFocus();
        // Second picture: 100 ms after querying every date, while rows may still be streaming.
        QTest::qWait(100);
        QVERIFY(w.grab().save(out + QStringLiteral("/cikislistesi-tumu.png")));
        QTRY_VERIFY(!w.isLoading());
        // Third picture: once the whole list has loaded.
        QVERIFY(w.grab().save(out + QStringLiteral("/cikislistesi-tumu-son.png")));
        w.reject();
    }
    // Disconnects before `demo` and `ctx` go out of scope.
    ctx->dm.disconnect();
}

QTEST_MAIN(TestCikisListesi)
#include "tst_cikislistesi.moc"
