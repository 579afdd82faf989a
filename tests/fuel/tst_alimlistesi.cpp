// The fuel purchase list over a real company database, offscreen: its query against
// hand-made purchases (dates, each filter, the record count) with a transfer's purchase
// among them, the refusals of that purchase, the grid's own keys, the actions on the
// row the grid shows, and a purchase the entry committed read again alone.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Query.h"
#include "fuel/TFrmAkaryakit_Alim.h"
#include "fuel/TFrmAkaryakit_AlimGiris.h"
#include "grid/DataGrid.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"

using fuel::TFrmAkaryakit_Alim;
using testsupport::TempInstallation;
using Ids = QVector<int>;

namespace {

// Stands for the purchase the transfer made, whose key the database draws.
constexpr int Transfer = -1;

} // namespace

// Test fixture for the purchase list. initTestCase builds one temporary installation and company
// context for the whole run, init reseeds the purchase tables before every test function, and each
// test opens its own list window against that shared context.
class TestAlimListesi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void windowAndDefaults();
    void query_data();
    void query();
    void recordCount();
    void footers();
    void transferPurchaseRefused_data();
    void transferPurchaseRefused();
    void gridKeysChangeNothing();
    void actionsTakeTheVisibleRow();
    void deleteAsksFirst();
    void addEditCopyReadTheRowAlone();
    void doubleClickEdits();
    void userRights();
    void theEntrySavesIntoTheList();
    void grabDemo();

private:
    // Runs one statement on Tr_Edit1 and commits it retaining, so the list window and a second
    // transaction see the change at once.
    void sql(const QString& statement, const QVariantMap& params = {});
    // Inserts one AKARYAKIT_ALIM row from the five base columns; entries in more are added or
    // replace a base value.
    void purchase(int id, const QDate& day, double litres, double amount,
                  const QVariantMap& more = {});
    // Looks up the key of the purchase row tied to transfer 1 (TA_ID = 1), which the tests never
    // choose themselves.
    int transferPurchase();
    // Shows and activates a new list window; returns null if it is never exposed, so each caller
    // starts with QVERIFY(w).
    std::unique_ptr<TFrmAkaryakit_Alim> open();
    // Queries 1 to 31 March 2024. The default limit of 100 is above every seeded row count, so the
    // limit never hides a row here.
    static void queryMarch(TFrmAkaryakit_Alim& w, int count = 100);
    // Keys of the rows in the grid's current view order, after sorting and the filter row, with
    // the transfer's key replaced by Transfer.
    Ids shownIds(TFrmAkaryakit_Alim& w);

    // Owns the temporary installation. It is declared before m_ctx, so it is destroyed after the
    // context opened from it.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

// Runs once before all tests. Message boxes are switched to test mode so that they are collected
// for takeShown and answered from enqueueAnswer.
void TestAlimListesi::initTestCase()
{
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    // Opens the company database in the temporary installation. Every test reaches it through
    // m_ctx->dm.
    m_ctx = m_inst->openCompany();
    // Purchases the screen or a transfer adds draw keys past the hand-made ones.
    db::Query::scalar(m_ctx->dm.Tr_Edit1,
                      "select gen_id(GEN_AKARYAKIT_ALIM_ID, 1000) from rdb$database");
}

// Runs before every test function, so each one starts from the same six purchases whatever the
// previous test saved or deleted.
void TestAlimListesi::init()
{
    // Drops message boxes left over from the previous test, so later takeShown calls see only
    // their own test's boxes.
    ui::MessageBox::takeShown();
    // A transfer's rows go with it.
    sql(QStringLiteral("DELETE FROM TANKER_AKTARIM"));
    sql(QStringLiteral("DELETE FROM AKARYAKIT_ALIM"));
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS"));
    // UPDATE OR INSERT keeps reruns of init from failing on the existing keys; 901 and 902 get the
    // names TANKER 1 and TANKER 2 (t - 900).
    for (int t : {901, 902})
        sql(QStringLiteral("UPDATE OR INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI) "
                           "VALUES (:ID, :N)"),
            {{"ID", t}, {"N", QStringLiteral("TANKER %1").arg(t - 900)}});
    // Stations 901 and 902 become İSTASYON 1 and İSTASYON 2.
    for (int c : {901, 902})
        sql(QStringLiteral("UPDATE OR INSERT INTO AKARYAKIT_CARI (ID, ADI) VALUES (:ID, :N)"),
            {{"ID", c}, {"N", QStringLiteral("İSTASYON %1").arg(c - 900)}});

    // Three March purchases sit on the 1st, the 15th and the 31st, to test both bounds and a
    // middle date.
    purchase(1, QDate(2024, 3, 1), 10, 100,
             {{"ALINDIGIYER", 901}, {"DOKULENTANKER", 901}, {"BELGENO", "A-1"}});
    purchase(2, QDate(2024, 3, 15), 20, 200,
             {{"ALINDIGIYER", 902}, {"DOKULENTANKER", 902}, {"BELGENO", "O'NEIL"}});
    purchase(3, QDate(2024, 3, 31), 30, 300, {{"ALINDIGIYER", 901}, {"DOKULENTANKER", 902}});
    // The leap day 29 February falls just before March. It has a tanker but no station.
    purchase(4, QDate(2024, 2, 29), 40, 400, {{"DOKULENTANKER", 901}});
    // 1 April falls just after March. It has neither station nor tanker, so no filter matches it.
    purchase(5, QDate(2024, 4, 1), 50, 500);
    // 60 litres moved from tanker 1 into tanker 2: a purchase into tanker 2.
    sql(QStringLiteral("INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, HEDEF_TANKER, MIKTAR, "
                       "TARIH, BELGENO) VALUES (1, 901, 902, 60, '2024-03-10', 'T-1')"));
}

// Disconnects the shared database before the members release the context and the installation.
void TestAlimListesi::cleanupTestCase()
{
    m_ctx->dm.disconnect();
    ui::MessageBox::setTestMode(false);
}

// commitRetaining keeps Tr_Edit1 usable for the next statement while still publishing this one.
void TestAlimListesi::sql(const QString& statement, const QVariantMap& params)
{
    db::Query::exec(m_ctx->dm.Tr_Edit1, statement, params);
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

void TestAlimListesi::purchase(int id, const QDate& day, double litres, double amount,
                               const QVariantMap& more)
{
    // ISLEM_YERI defaults to 0 for every hand-made purchase unless more overrides it.
    QVariantMap values{
        {"ID", id}, {"TARIH", day}, {"ALINANLITRE", litres}, {"TUTARI", amount}, {"ISLEM_YERI", 0}};
    for (auto it = more.begin(); it != more.end(); ++it)
        values.insert(it.key(), it.value());
    // QVariantMap keeps its keys sorted, so the column list and this placeholder list come out in
    // the same order. For example, ALINANLITRE,ID,ISLEM_YERI,TARIH,TUTARI pairs with
    // :ALINANLITRE,:ID,:ISLEM_YERI,:TARIH,:TUTARI.
    QStringList params;
    for (const QString& n : values.keys())
        params << QLatin1Char(':') + n;
    sql(QStringLiteral("INSERT INTO AKARYAKIT_ALIM (%1) VALUES (%2)")
            .arg(values.keys().join(QLatin1Char(',')), params.join(QLatin1Char(','))),
        values);
}

int TestAlimListesi::transferPurchase()
{
    return db::Query::scalar(m_ctx->dm.Tr_Edit1, "select id from AKARYAKIT_ALIM where TA_ID = 1")
        .toInt();
}

std::unique_ptr<TFrmAkaryakit_Alim> TestAlimListesi::open()
{
    // The window works on the shared context, so it sees every row that sql() has committed.
    auto w = std::make_unique<TFrmAkaryakit_Alim>(*m_ctx);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

void TestAlimListesi::queryMarch(TFrmAkaryakit_Alim& w, int count)
{
    // The period and the record limit are set before query(), which reads both.
    w.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.setRecordCount(count);
    QVERIFY(w.query());
}

Ids TestAlimListesi::shownIds(TFrmAkaryakit_Alim& w)
{
    // Read once per call, because the transfer's key changes each time init reseeds.
    const int transfer = transferPurchase();
    Ids ids;
    const db::Dataset* rows = w.grid()->dataset();
    // The dataset row numbers are walked in view order, so the result reflects both the grid's
    // sorting and its filter row.
    for (int row : w.grid()->rowsInViewOrder()) {
        const int id = rows->value(row, rows->fieldIndex("ID")).toInt();
        ids << (id == transfer ? Transfer : id);
    }
    return ids;
}

// Checks the window's title, its default period and limit, its buttons, its columns and its filter
// editors, and that Escape closes it.
void TestAlimListesi::windowAndDefaults()
{
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Akaryakıt Alım Listesi"));
    const QDate today = QDate::currentDate();
    // The default period is the current month; a window opened on 10 February 2024 would show 1 to
    // 29 February.
    QCOMPARE(w->startBox()->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(w->endBox()->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    // A limit always applies: no "Tümü".
    QCOMPARE(w->countChoice()->currentText(), QStringLiteral("Son 100 Kayıt"));
    QStringList counts;
    for (int i = 0; i < w->countChoice()->count(); ++i)
        counts << w->countChoice()->itemText(i);
    QCOMPARE(counts,
             QStringList({"Son 100 Kayıt", "Son 500 Kayıt", "Son 1000 Kayıt", "Son 5000 Kayıt",
                          "Son 10000 Kayıt", "Son 100000 Kayıt", "Son 500000 Kayıt"}));
    // The dataset is already open after opening. No seeded purchase falls in the current month, so
    // it has no rows.
    QVERIFY(w->grid()->dataset()->isOpen());
    QCOMPARE(w->grid()->dataset()->rowCount(), 0);
    // Nothing is kept between openings, and there is no column chooser.
    QVERIFY(!w->layoutStore());
    QVERIFY(!w->kolonButton());
    QStringList buttons;
    for (QPushButton* b : w->buttonStrip()->findChildren<QPushButton*>())
        buttons << b->text();
    QCOMPARE(buttons, QStringList({"Kayıt Ekle", "Düzenle", "Sil", "Kopyala", "Kayıt Ara",
                                   "Excel'e Aktar"}));
    QVERIFY(w->stripNote() && w->stripNote()->text().startsWith(QStringLiteral("Bilgi : ")));
    // The button strip's background colour is set through its palette.
    QCOMPARE(w->buttonStrip()->palette().color(QPalette::Window), QColor(254, 213, 71));
    QStringList captions;
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        captions << w->grid()->columnCaption(c);
    QCOMPARE(captions, QStringList({"İşlem Tarihi", "Alındığı Yer", "Akaryakıt Türü",
                                    "Dökülen Tanker", "Belge No", "Açıklamalar", "Kayıt Tarihi",
                                    "Alınan Litre", "Litre Fiyatı", "İsk.%", "Tutarı"}));
    // The tanker and station filters are combo boxes filled from the tables seeded in init.
    auto* tanker = qobject_cast<QComboBox*>(w->filterEditor("F_TANKER"));
    QVERIFY(tanker && tanker->findText("TANKER 2") >= 0);
    auto* station = qobject_cast<QComboBox*>(w->filterEditor("F_CARI"));
    QVERIFY(station && station->findText("İSTASYON 2") >= 0);
    // Escape hides the list window.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// Each row gives a period, an optional filter with its value, and the keys expected newest first.
void TestAlimListesi::query_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Ids>("expected");

    const QDate m1(2024, 3, 1), m31(2024, 3, 31);
    // The transfer's purchase is listed with the others.
    QTest::newRow("both bounds inclusive")
        << m1 << m31 << "" << QVariant() << Ids{3, 2, Transfer, 1};
    QTest::newRow("one day") << m31 << m31 << "" << QVariant() << Ids{3};
    // With no dates every purchase is listed: 5 (1 April) first and 4 (29 February) last.
    QTest::newRow("no dates") << QDate() << QDate() << "" << QVariant()
                              << Ids{5, 3, 2, Transfer, 1, 4};
    // Only an end of 1 March: the bound is inclusive and there is no lower bound, so 1 and then 4.
    QTest::newRow("end only") << QDate() << m1 << "" << QVariant() << Ids{1, 4};
    // Tanker 902 matches ID 2, ID 3 and the transfer purchase, whose target tanker is 902.
    QTest::newRow("tanker") << m1 << m31 << "F_TANKER" << QVariant(902) << Ids{3, 2, Transfer};
    QTest::newRow("station") << m1 << m31 << "F_CARI" << QVariant(901) << Ids{3, 1};
    // Only ID 2 has station 902; the rest have station 901 or none.
    QTest::newRow("station, no dates") << QDate() << QDate() << "F_CARI" << QVariant(902) << Ids{2};
}

void TestAlimListesi::query()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, filter);
    QFETCH(QVariant, value);
    QFETCH(Ids, expected);

    // The filter value is set before query() so that it takes part in the select.
    auto w = open();
    QVERIFY(w);
    w->setPeriod(from, to);
    if (!filter.isEmpty())
        w->setFilterValue(filter, value);
    QVERIFY(w->query());
    QCOMPARE(shownIds(*w), expected);
    // A query that succeeds shows no message box.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    // The values reach the server as parameters, never as statement text.
    QVERIFY(!w->selectStatement().contains(QLatin1String("2024")));
    // "90" covers the tanker and station keys 901 and 902, which must arrive only as parameters.
    QVERIFY(!w->selectStatement().contains(QLatin1String("90")));
}

// Checks that the record limit cuts the newest rows: 100, then 500, then 1000, which exceeds all
// 606 rows.
void TestAlimListesi::recordCount()
{
    // 600 purchases of 1 litre in January 2024 besides the six.
    sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                       "WHILE (I < 600) DO BEGIN "
                       "INSERT INTO AKARYAKIT_ALIM (ID, TARIH, ALINANLITRE, TUTARI, ISLEM_YERI) "
                       "VALUES (100 + :I, DATEADD(MOD(:I, 28) DAY TO DATE '2024-01-01'), 1, "
                       "10, 0); I = I + 1; END END"));
    // The 600 rows are dated 1 to 28 January 2024, older than the six seeded purchases, so those
    // six stay at the top under every limit.
    auto w = open();
    QVERIFY(w);
    w->setPeriod(QDate(), QDate());
    for (const auto& [count, shown] :
         {std::pair{100, 100}, std::pair{500, 500}, std::pair{1000, 606}}) {
        w->setRecordCount(count);
        QVERIFY(w->query());
        // Loading may still be running after query() returns; the rows are counted only once it
        // has finished.
        QTRY_VERIFY(!w->isLoading());
        const Ids ids = shownIds(*w);
        // A limit of 1000 shows 606: the 600 January rows, five seeded purchases and the
        // transfer's.
        QCOMPARE(ids.size(), shown);
        // The newest first.
        QCOMPARE(ids.mid(0, 6), (Ids{5, 3, 2, Transfer, 1, 4}));
    }
}

// Checks the footer totals, the joined names, the litre format, and footers that follow the filter
// row.
void TestAlimListesi::footers()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    grid::DataGrid* g = w->grid();
    // The date footer counts the four March rows.
    QCOMPARE(g->footerValue(g->columnIndex("TARIH")).toInt(), 4);
    // 10 + 20 + 30 litres plus the transfer's 60 give 120.
    QCOMPARE(g->footerValue(g->columnIndex("ALINANLITRE")).toDouble(), 120.0);
    QCOMPARE(g->footerValue(g->columnIndex("TUTARI")).toDouble(), 600.0);
    // findKey turns a purchase key into a dataset row number for cellText.
    const int row = g->dataset()->findKey(2);
    QCOMPARE(g->cellText(row, g->columnIndex("ADI")), QStringLiteral("İSTASYON 2"));
    QCOMPARE(g->cellText(row, g->columnIndex("TANKERADI")), QStringLiteral("TANKER 2"));
    // Litres with the money decimals (three unless the settings say otherwise).
    QCOMPARE(g->cellText(row, g->columnIndex("ALINANLITRE")),
             m_ctx->dm.para_liste_format.display(20.0));
    // The filter row narrows the footers.
    g->setFilterText(g->columnIndex("BELGENO"), "o'n");
    QCOMPARE(shownIds(*w), (Ids{2}));
    QCOMPARE(g->footerValue(g->columnIndex("ALINANLITRE")).toDouble(), 20.0);
}

// One row for each of the three buttons that must refuse the transfer's purchase.
void TestAlimListesi::transferPurchaseRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Düzenle") << "Düzenle";
    QTest::newRow("Kopyala") << "Kopyala";
    QTest::newRow("Sil") << "Sil";
}

void TestAlimListesi::transferPurchaseRefused()
{
    QFETCH(QString, button);
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    bool opened = false;
    // The opener replaces the entry window; it only records that it was called.
    w->setEntryOpener([&](data::AppContext&, QWidget*) {
        opened = true;
        return QVector<QVariant>();
    });
    // The document number T-1 leaves only the transfer's purchase visible, so that row is the one
    // the button acts on.
    w->grid()->setFilterText(w->grid()->columnIndex("BELGENO"), "T-1");
    QCOMPARE(shownIds(*w), (Ids{Transfer}));
    // Unanswered, a question would be taken as Yes.
    QPushButton* b = button == "Sil"       ? w->silButton()
                     : button == "Kopyala" ? w->kopyalaButton()
                                           : w->duzenleButton();
    QTest::mouseClick(b, Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1); // refused before anything is asked
    QCOMPARE(shown.first().text, QStringLiteral("Tanker Transfer İşlemi !"));
    QCOMPARE(shown.first().caption, QStringLiteral("Bilgi"));
    QVERIFY(!opened);
    // Neither the grid nor the database lost the row: four March rows remain, and the transfer's
    // purchase is still stored.
    QCOMPARE(w->grid()->dataset()->rowCount(), 4);
    QCOMPARE(
        db::Query::scalar(m_ctx->dm.Tr_Edit1, "select count(*) from AKARYAKIT_ALIM where TA_ID = 1")
            .toInt(),
        1);
}

// Checks the grid's Delete, Ctrl+Delete and Insert keys on a transfer row and on an ordinary row.
void TestAlimListesi::gridKeysChangeNothing()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    grid::DataGrid* g = w->grid();
    bool opened = false;
    w->setEntryOpener([&](data::AppContext&, QWidget*) {
        opened = true;
        return QVector<QVariant>();
    });
    // On the transfer's purchase and on an ordinary one, Delete in the grid neither
    // deletes a row nor asks anything; Insert adds no grid row: it is "Kayıt Ekle",
    // which opens the entry.
    for (const QString& belge : {QStringLiteral("T-1"), QStringLiteral("A-1")}) {
        g->setFilterText(g->columnIndex("BELGENO"), belge);
        g->setFocus();
        // The keys go to the widget that really holds focus inside the grid, not to the grid
        // object itself.
        QWidget* view = QApplication::focusWidget();
        QVERIFY(view && g->isAncestorOf(view));
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(w->isVisible());
        QCOMPARE(shownIds(*w).size(), 1);
        QVERIFY(!opened);
        QTest::keyClick(view, Qt::Key_Insert);
        QVERIFY(opened);
        // Reset so the next pass of the loop can prove Insert on its own row again.
        opened = false;
        QVERIFY(w->isVisible());
    }
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    // Clearing the filter must bring back all four March rows, and the table must still hold all
    // six purchases.
    g->clearFilter();
    QCOMPARE(w->grid()->dataset()->rowCount(), 4);
    QCOMPARE(db::Query::scalar(m_ctx->dm.Tr_Edit1, "select count(*) from AKARYAKIT_ALIM").toInt(),
             6);
}

// Actions follow the row the grid shows, not the dataset's current row hidden by the filter row.
void TestAlimListesi::actionsTakeTheVisibleRow()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    QVariant seen;
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        // The opener reads the key the list placed in Tbl_Giris, then cancels so nothing is saved.
        seen = ctx.dm.Tbl_Giris.value(QStringLiteral("ID"));
        ctx.dm.Tbl_Giris.cancel();
        return QVector<QVariant>();
    });
    grid::DataGrid* g = w->grid();
    // ID 1 is made current and then hidden by the station filter, so Düzenle has to move to ID 2.
    g->dataset()->setCurrentRow(g->dataset()->findKey(1));
    g->setFilterText(g->columnIndex("ADI"), "istasyon 2");
    QCOMPARE(shownIds(*w), (Ids{2}));
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QCOMPARE(seen.toInt(), 2);
    // A filter that hides every row leaves nothing to act on.
    g->setFilterText(g->columnIndex("ADI"), "yok");
    seen.clear();
    QTest::mouseClick(w->kopyalaButton(), Qt::LeftButton);
    // value(0) yields an empty entry if no box was shown, so the comparison then fails instead of
    // crashing.
    QCOMPARE(ui::MessageBox::takeShown().value(0).text, QStringLiteral("Kayıt Bulunamadı !"));
    QVERIFY(!seen.isValid());
    // "Kayıt Ara" clears the filter and waits in the filter row under the station.
    QTest::mouseClick(w->araButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w).size(), 4);
    auto* typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(typing && g->isAncestorOf(typing));
    // typeText sends real key presses. The filter is then applied from the typed text, which QTRY
    // waits for.
    testsupport::typeText(typing, QStringLiteral("istasyon 1"));
    QTRY_COMPARE(g->filterText(g->columnIndex("ADI")), QStringLiteral("istasyon 1"));
    // Lower-case "istasyon 1" matches İSTASYON 1, leaving IDs 3 and 1.
    QCOMPARE(shownIds(*w), (Ids{3, 1}));
}

// Checks that Sil asks for confirmation: No keeps the row, and Yes removes it from the grid and
// from the database.
void TestAlimListesi::deleteAsksFirst()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    w->grid()->setFilterText(w->grid()->columnIndex("BELGENO"), "O'NEIL");
    // The queued No answers the one confirmation that Sil is expected to ask.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
    QCOMPARE(shown.first().caption, QStringLiteral("Onay"));
    QCOMPARE(w->grid()->dataset()->rowCount(), 4);

    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    w->grid()->clearFilter();
    QCOMPARE(shownIds(*w), (Ids{3, Transfer, 1}));
    // A separate transaction checks that the delete was committed, not only taken out of the grid.
    db::Transaction other(m_ctx->dm.IBDatabase);
    QCOMPARE(db::Query::scalar(other, "select count(*) from AKARYAKIT_ALIM where ID = 2").toInt(),
             0);
}

// The opener stands in for the entry window. It records the state and fields the list prepared,
// applies change, posts, commits and returns the saved key for the list to read again.
void TestAlimListesi::addEditCopyReadTheRowAlone()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    db::Dataset::State state = db::Dataset::State::Inactive;
    QVariant id, belge, date, kayit;
    QVariantMap change;
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        db::Dataset& t = ctx.dm.Tbl_Giris;
        state = t.state();
        id = t.value("ID");
        belge = t.value("BELGENO");
        date = t.value("TARIH");
        kayit = t.value("KAYITTARIHI");
        for (auto it = change.begin(); it != change.end(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
        ctx.dm.Tr_Edit.commitRetaining();
        return QVector<QVariant>{t.value("ID")};
    });
    // Another user's change to a listed purchase: the list does not read it again.
    sql("UPDATE AKARYAKIT_ALIM SET ALINANLITRE = 99 WHERE ID = 3");
    grid::DataGrid* g = w->grid();
    const int litres = g->columnIndex("ALINANLITRE");

    // Kayıt Ekle: a purchase of today, posted and back in edit.
    change = {{"TARIH", QDate(2024, 3, 20)}, {"ALINANLITRE", 5}, {"DOKULENTANKER", 901}};
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(state, db::Dataset::State::Edit);
    // The date seen before change is applied is the one the list prepared: today.
    QCOMPARE(date.toDate(), QDate::currentDate());
    const int added = id.toInt();
    // Keys are drawn past 1000 because initTestCase advanced the generator.
    QVERIFY(added > 1000);
    Ids ids = shownIds(*w);
    QCOMPARE(ids, (Ids{3, added, 2, Transfer, 1}));
    // 120 plus the new 5 litres give 125, so ID 3 still counts 30, not 99.
    QCOMPARE(g->footerValue(litres).toDouble(), 125.0);
    QCOMPARE(g->dataset()->value("ID").toInt(), added); // the current row
    // The new row shows the joined tanker name, so the list read the row again instead of only
    // taking the entered fields.
    QCOMPARE(g->dataset()->value("TANKERADI").toString(), QStringLiteral("TANKER 1"));

    // Düzenle: the purchase in edit.
    g->dataset()->setCurrentRow(g->dataset()->findKey(1));
    change = {{"ALINANLITRE", 15}};
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QCOMPARE(state, db::Dataset::State::Edit);
    QCOMPARE(id.toInt(), 1);
    // ID 1 goes from 10 to 15 litres: 125 + 5 = 130.
    QCOMPARE(g->footerValue(litres).toDouble(), 130.0);

    // Kopyala: an unposted copy keeping the date and the document number.
    change = {};
    // One second of slack for comparing the copy's KAYITTARIHI against the time of the click.
    const QDateTime copied = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(w->kopyalaButton(), Qt::LeftButton);
    QCOMPARE(state, db::Dataset::State::Insert);
    // The copy draws a key of its own, above the one just added.
    QVERIFY(id.toInt() > added);
    QCOMPARE(belge.toString(), QStringLiteral("A-1"));
    QCOMPARE(date.toDate(), QDate(2024, 3, 1));
    // The copy is recorded now, not when its source was.
    QVERIFY2(kayit.toDateTime() >= copied, qPrintable(kayit.toString()));
    ids = shownIds(*w);
    QCOMPARE(ids.size(), 6);
    // The copy and its source share the date 1 March, so their order is open; the last two
    // positions must hold both.
    QCOMPARE(ids.mid(4).size(), 2);
    QVERIFY(ids.mid(4).contains(1) && ids.mid(4).contains(id.toInt()));
    // The copy repeats ID 1's 15 litres: 130 + 15 = 145.
    QCOMPARE(g->footerValue(litres).toDouble(), 145.0);

    // Saved outside the period: the row leaves the list.
    g->dataset()->setCurrentRow(g->dataset()->findKey(2));
    change = {{"TARIH", QDate(2023, 12, 31)}};
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QVERIFY(!shownIds(*w).contains(2));
    // ID 2's 20 litres leave with it: 145 - 20 = 125.
    QCOMPARE(g->footerValue(litres).toDouble(), 125.0);
}

// Checks that a double click edits the row under it, and refuses on the transfer's purchase as
// Düzenle does.
void TestAlimListesi::doubleClickEdits()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    QVariant seen;
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        seen = ctx.dm.Tbl_Giris.value(QStringLiteral("ID"));
        ctx.dm.Tbl_Giris.cancel();
        return QVector<QVariant>();
    });
    grid::DataGrid* g = w->grid();
    // The double-click signal carries a dataset row number, here the one found for key 3.
    emit g->doubleClicked(g->dataset()->findKey(3));
    QCOMPARE(seen.toInt(), 3);
    // On the transfer's purchase it refuses as "Düzenle" does.
    seen.clear();
    g->setFilterText(g->columnIndex("BELGENO"), "T-1");
    emit g->doubleClicked(g->dataset()->findKey(transferPurchase()));
    QVERIFY(!seen.isValid());
    QCOMPARE(ui::MessageBox::takeShown().value(0).text, QStringLiteral("Tanker Transfer İşlemi !"));
}

// Checks that with every right withdrawn the action buttons are disabled, and that a double click
// and a direct click also do nothing.
void TestAlimListesi::userRights()
{
    auto w = open();
    QVERIFY(w);
    data::UserRights rights;
    rights.ekle = false;
    rights.degistir = false;
    rights.sil = false;
    rights.yonetici = false;
    w->setAllowed(rights);
    queryMarch(*w);
    for (QPushButton* b : {w->ekleButton(), w->kopyalaButton(), w->duzenleButton(), w->silButton()})
        QVERIFY(!b->isEnabled());
    bool opened = false;
    w->setEntryOpener([&](data::AppContext&, QWidget*) {
        opened = true;
        return QVector<QVariant>();
    });
    emit w->grid()->doubleClicked(0);
    // click() does nothing on a disabled button, so Sil must not delete anything.
    QMetaObject::invokeMethod(w->silButton(), "click");
    QVERIFY(!opened);
    QCOMPARE(w->grid()->dataset()->rowCount(), 4);
}

// Runs the real entry window: a save must land in the list and be current, and Escape must leave
// the list unchanged.
void TestAlimListesi::theEntrySavesIntoTheList()
{
    // Today's month, as the list opens; one purchase of today is there already.
    purchase(7, QDate::currentDate(), 7, 70, {{"DOKULENTANKER", 901}});
    auto w = open();
    QVERIFY(w);
    // The list has already queried its default period, the current month, on opening.
    QCOMPARE(shownIds(*w), (Ids{7}));
    bool reached = false;
    auto choose = [](ui::LookupCombo* box, const QString& text) {
        const int at = box->findText(text);
        QVERIFY(at >= 0);
        // Writes the key behind the chosen text straight into the field binding, instead of
        // working the combo's popup.
        box->binding()->write(box->keyAt(at));
    };
    // onModal runs the handler once the entry window appears modally and sets reached, so a window
    // that never opens is caught below.
    testsupport::onModal<fuel::TFrmAkaryakit_AlimGiris>(
        [&](fuel::TFrmAkaryakit_AlimGiris* e) {
            choose(e->istasyon(), QStringLiteral("İSTASYON 2"));
            choose(e->tanker(), QStringLiteral("TANKER 2"));
            e->litre()->binding()->write(12.5);
            e->kaydetButton()->click();
        },
        &reached);
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QVERIFY(reached);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    const Ids ids = shownIds(*w);
    QCOMPARE(ids.size(), 2);
    // Both purchases are dated today, and the new one is listed before ID 7.
    QCOMPARE(ids.last(), 7);
    QCOMPARE(w->grid()->dataset()->value("ID"), QVariant(ids.first()));
    QCOMPARE(w->grid()->dataset()->value("ADI").toString(), QStringLiteral("İSTASYON 2"));
    // 7 + 12.5 = 19.5 litres.
    QCOMPARE(w->grid()->footerValue(w->grid()->columnIndex("ALINANLITRE")).toDouble(), 19.5);
    // Esc in the entry commits nothing and the list stays.
    testsupport::onModal<fuel::TFrmAkaryakit_AlimGiris>(
        [](fuel::TFrmAkaryakit_AlimGiris* e) { QTest::keyClick(e, Qt::Key_Escape); }, &reached);
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QVERIFY(reached);
    QCOMPARE(shownIds(*w), ids);
}

// Saves a picture of the list over the demo data, only when VEK_GRAB_DIR names the output
// directory.
void TestAlimListesi::grabDemo()
{
    const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
    if (out.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    TempInstallation demo(true);
    QVERIFY(demo.isValid());
    auto ctx = demo.openCompany();
    ctx->dm.Tbl_Tanimlar.open();
    ctx->dm.applyFormats();
    {
        TFrmAkaryakit_Alim w(*ctx);
        w.resize(1280, 720);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No dates, so every demo purchase up to the default limit is shown.
        w.setPeriod(QDate(), QDate());
        QVERIFY(w.query());
        QTRY_VERIFY(!w.isLoading());
        w.grid()->setFocus();
        QVERIFY(w.grab().save(out + QStringLiteral("/alimlistesi.png")));
        w.reject();
    }
    ctx->dm.disconnect();
}

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TestAlimListesi)
#include "tst_alimlistesi.moc"
