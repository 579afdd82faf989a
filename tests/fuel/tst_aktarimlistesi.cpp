// The tanker transfer list over a real company database, offscreen: its query against
// hand-made transfers (dates, the document number as typed, a quote in it), the oldest
// first, footers, a deleted transfer taking its purchase and issue rows along, and the
// transfers the entry committed read again alone (a copy keeping its source's date).

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Query.h"
#include "fuel/TFrm_TA_Kart.h"
#include "fuel/TFrm_Tanker_Aktar.h"
#include "grid/DataGrid.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "support/XlsxReading.h"
#include "ui/DateBox.h"
#include "ui/FileDialog.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using fuel::TFrm_Tanker_Aktar;
using testsupport::TempInstallation;
using Ids = QVector<int>;

class TestAktarimListesi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void windowAndDefaults();
    void query_data();
    void query();
    void typedDocumentNumber();
    void footersAndNames();
    void deleteTakesTheTransferRows();
    void addEditCopyReadTheRowAlone();
    void emptyListRefuses();
    void theEntrySavesIntoTheList();
    void grabDemo();

private:
    void sql(const QString& statement, const QVariantMap& params = {});
    int count(const QString& statement);
    void transfer(int id, const QDate& day, int from, int to, double litres, const QString& belge);
    std::unique_ptr<TFrm_Tanker_Aktar> open();
    static void queryMarch(TFrm_Tanker_Aktar& w);
    static Ids shownIds(TFrm_Tanker_Aktar& w);

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

// Opens one company for the whole run. The generator is advanced by 1000 so that keys drawn by the
// entry land above the hand-made ids 1 to 6; addEditCopyReadTheRowAlone checks a new key is over
// 1000.
void TestAktarimListesi::initTestCase()
{
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    db::Query::scalar(m_ctx->dm.Tr_Edit1,
                      "select gen_id(GEN_TANKER_AKTARIM_ID, 1000) from rdb$database");
}

// Each case starts from the same five transfers and three named tankers. The dialog answers queued
// or recorded by the previous case are dropped first.
void TestAktarimListesi::init()
{
    ui::MessageBox::takeShown();
    sql(QStringLiteral("DELETE FROM TANKER_AKTARIM"));
    // UPDATE OR INSERT lets this run before every case without duplicating tankers. The names
    // follow t - 900, so 901 is "TANKER 1" and 903 is "TANKER 3".
    for (int t : {901, 902, 903})
        sql(QStringLiteral("UPDATE OR INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI) "
                           "VALUES (:ID, :N)"),
            {{"ID", t}, {"N", QStringLiteral("TANKER %1").arg(t - 900)}});
    // The three March transfers sit on the 1st, 15th and 31st, so a March period tests both
    // bounds. Id 4 (29 February) and id 5 (1 April) fall one day outside it. Ids 1 and 4 share
    // "T-1", and id 2 carries a quote.
    transfer(1, QDate(2024, 3, 1), 901, 902, 100, "T-1");
    transfer(2, QDate(2024, 3, 15), 902, 903, 200, "O'NEIL");
    transfer(3, QDate(2024, 3, 31), 901, 903, 300, "T-3");
    transfer(4, QDate(2024, 2, 29), 903, 901, 400, "T-1");
    transfer(5, QDate(2024, 4, 1), 902, 901, 500, "T-5");
}

void TestAktarimListesi::cleanupTestCase()
{
    m_ctx->dm.disconnect();
    ui::MessageBox::setTestMode(false);
}

// Runs the statement in Tr_Edit1 and commits retaining, so the list's reads and count() see the
// change at once.
void TestAktarimListesi::sql(const QString& statement, const QVariantMap& params)
{
    db::Query::exec(m_ctx->dm.Tr_Edit1, statement, params);
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

// Reads through a fresh transaction on the same database, so it sees only committed rows. The
// transaction is not shared with Tr_Edit1 or the list.
int TestAktarimListesi::count(const QString& statement)
{
    db::Transaction other(m_ctx->dm.IBDatabase);
    return db::Query::scalar(other, statement).toInt();
}

// Values go in as bound parameters, so a quote in the document number ("O'NEIL") is stored as
// typed.
void TestAktarimListesi::transfer(int id, const QDate& day, int from, int to, double litres,
                                  const QString& belge)
{
    sql(QStringLiteral("INSERT INTO TANKER_AKTARIM (ID, TARIH, KAYNAK_TANKER, HEDEF_TANKER, "
                       "MIKTAR, BELGENO) VALUES (:ID, :T, :K, :H, :M, :B)"),
        {{"ID", id}, {"T", day}, {"K", from}, {"H", to}, {"M", litres}, {"B", belge}});
}

// Returns null when the window is never exposed; each caller checks the result with QVERIFY before
// using it.
std::unique_ptr<TFrm_Tanker_Aktar> TestAktarimListesi::open()
{
    auto w = std::make_unique<TFrm_Tanker_Aktar>(*m_ctx);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

// Queries 1 to 31 March 2024, which shows ids 1, 2 and 3 with 600 litres between them.
void TestAktarimListesi::queryMarch(TFrm_Tanker_Aktar& w)
{
    w.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(w.query());
}

// Ids are taken in the grid's view order, so the grid's sorting and column filters are reflected,
// not the dataset's own order.
Ids TestAktarimListesi::shownIds(TFrm_Tanker_Aktar& w)
{
    Ids ids;
    const db::Dataset* rows = w.grid()->dataset();
    for (int row : w.grid()->rowsInViewOrder())
        ids << rows->value(row, rows->fieldIndex("ID")).toInt();
    return ids;
}

// The list opens on the current month and queries it; theEntrySavesIntoTheList sees today's
// transfer on opening. Zero rows therefore holds because every hand-made transfer is dated 2024.
void TestAktarimListesi::windowAndDefaults()
{
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Tanker Transfer Listesi"));
    const QDate today = QDate::currentDate();
    QCOMPARE(w->startBox()->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(w->endBox()->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    QVERIFY(w->grid()->dataset()->isOpen());
    QCOMPARE(w->grid()->dataset()->rowCount(), 0);
    // Every transfer of the period, no record count; no saved layout, no column chooser.
    QVERIFY(!w->countChoice());
    QVERIFY(!w->layoutStore());
    QVERIFY(!w->kolonButton());
    QVERIFY(w->grid()->isGroupPanelVisible());
    QVERIFY(w->panelNote() && w->panelNote()->text().startsWith(QStringLiteral("Bilgi :")));
    QStringList captions;
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        captions << w->grid()->columnCaption(c);
    QCOMPARE(captions, QStringList({"İşlem Tarihi", "Belge No", "Kaynak Tanker", "Hedef Tanker",
                                    "Miktar(Litre)"}));
    // Escape closes the list.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// An invalid QDate leaves that side of the period open. "end only" up to 1 March returns 4 (29
// February) and then 1, which shows the end day is inclusive. The document number must match whole
// and in the same case: "t-1" and "T-" find nothing.
void TestAktarimListesi::query_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("belge");
    QTest::addColumn<Ids>("expected");

    const QDate m1(2024, 3, 1), m31(2024, 3, 31);
    QTest::newRow("both bounds inclusive, oldest first") << m1 << m31 << "" << Ids{1, 2, 3};
    QTest::newRow("one day") << m31 << m31 << "" << Ids{3};
    QTest::newRow("nothing filled, every transfer")
        << QDate() << QDate() << "" << Ids{4, 1, 2, 3, 5};
    QTest::newRow("end only") << QDate() << m1 << "" << Ids{4, 1};
    QTest::newRow("document") << QDate() << QDate() << "T-1" << Ids{4, 1};
    QTest::newRow("document and period") << m1 << m31 << "T-1" << Ids{1};
    QTest::newRow("document with a quote") << m1 << m31 << "O'NEIL" << Ids{2};
    QTest::newRow("document matched as typed") << QDate() << QDate() << "t-1" << Ids{};
    QTest::newRow("no part of a document") << QDate() << QDate() << "T-" << Ids{};
}

// Besides the ids, checks that no dialog was shown and that the select text holds neither a year
// nor "T-". Period and document therefore reach the statement as parameters, not as literals.
void TestAktarimListesi::query()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, belge);
    QFETCH(Ids, expected);

    auto w = open();
    QVERIFY(w);
    w->setPeriod(from, to);
    if (!belge.isEmpty())
        w->setFilterValue("F_BELGENO", belge);
    QVERIFY(w->query());
    QCOMPARE(shownIds(*w), expected);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QVERIFY(!w->selectStatement().contains(QLatin1String("2024")));
    QVERIFY(!w->selectStatement().contains(QLatin1String("T-")));
}

// Return in the document box and the Sorgula button both run the query with what was typed.
void TestAktarimListesi::typedDocumentNumber()
{
    auto w = open();
    QVERIFY(w);
    QWidget* box = w->filterEditor("F_BELGENO");
    QVERIFY(box);
    w->setPeriod(QDate(), QDate());
    testsupport::retype(box, QStringLiteral("O'NEIL"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(shownIds(*w), (Ids{2}));
    testsupport::retype(box, QStringLiteral("T-1"));
    QTest::mouseClick(w->sorgulaButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w), (Ids{4, 1}));
    // "Kayıt Ara" clears the grid's filter and waits under "Belge No".
    w->grid()->setFilterText(w->grid()->columnIndex("KAYNAK"), "tanker 3");
    QCOMPARE(shownIds(*w), (Ids{4}));
    QTest::mouseClick(w->araButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w), (Ids{4, 1}));
    auto* typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(typing && w->grid()->isAncestorOf(typing));
    // The filter text follows the typing only after events are processed, hence the retrying
    // compare.
    testsupport::typeText(typing, QStringLiteral("t-"));
    QTRY_COMPARE(w->grid()->filterText(w->grid()->columnIndex("BELGENO")), QStringLiteral("t-"));
}

// In March the date footer counts 3 rows and the litres footer sums 100 + 200 + 300 = 600.
// Filtering the target to "tanker 3" leaves ids 2 and 3, so the sum becomes 200 + 300 = 500.
void TestAktarimListesi::footersAndNames()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    grid::DataGrid* g = w->grid();
    QCOMPARE(g->footerValue(g->columnIndex("TARIH")).toInt(), 3);
    QCOMPARE(g->footerValue(g->columnIndex("MIKTAR")).toDouble(), 600.0);
    const int row = g->dataset()->findKey(2);
    QCOMPARE(g->cellText(row, g->columnIndex("KAYNAK")), QStringLiteral("TANKER 2"));
    QCOMPARE(g->cellText(row, g->columnIndex("HEDEF")), QStringLiteral("TANKER 3"));
    QCOMPARE(g->cellText(row, g->columnIndex("MIKTAR")),
             m_ctx->dm.miktar_liste_format.display(200.0));
    g->setFilterText(g->columnIndex("HEDEF"), "tanker 3");
    QCOMPARE(g->footerValue(g->columnIndex("MIKTAR")).toDouble(), 500.0);
    // "Excel'e Aktar" writes the rows the grid shows, under the captions.
    const QString file = m_inst->root() + QStringLiteral("/aktarim.xlsx");
    ui::FileDialog::setAnswer(file);
    QTest::mouseClick(w->excelButton(), Qt::LeftButton);
    ui::FileDialog::clearAnswer();
    // Under the captions the two rows, then the footer's sums.
    const auto sheet = testsupport::readSheet(file);
    QCOMPARE(sheet.size(), 4);
    QCOMPARE(sheet.first().value(2).text, QStringLiteral("Kaynak Tanker"));
    QCOMPARE(sheet.at(2).value(3).text, QStringLiteral("TANKER 3"));
}

// Each hand-made transfer has one purchase row and one issue row under its TA_ID before the
// delete. The list filter "o'ne" matches "O'NEIL" regardless of case, leaving id 2 current.
void TestAktarimListesi::deleteTakesTheTransferRows()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    QCOMPARE(count("select count(*) from AKARYAKIT_ALIM where TA_ID = 2"), 1);
    QCOMPARE(count("select count(*) from AKARYAKIT_CIKIS where TA_ID = 2"), 1);
    w->grid()->setFilterText(w->grid()->columnIndex("BELGENO"), "o'ne");
    QCOMPARE(shownIds(*w), (Ids{2}));
    // Answering No shows the confirmation once and keeps the transfer.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
    QCOMPARE(shown.first().caption, QStringLiteral("Onay"));
    QCOMPARE(count("select count(*) from TANKER_AKTARIM where ID = 2"), 1);

    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    // The one box shown is the confirmation itself, answered Yes.
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    w->grid()->clearFilter();
    QCOMPARE(shownIds(*w), (Ids{1, 3}));
    // Committed, and the purchase into the target and the issue out of the source went
    // with it.
    QCOMPARE(count("select count(*) from TANKER_AKTARIM where ID = 2"), 0);
    QCOMPARE(count("select count(*) from AKARYAKIT_ALIM where TA_ID = 2"), 0);
    QCOMPARE(count("select count(*) from AKARYAKIT_CIKIS where TA_ID = 2"), 0);
    QCOMPARE(count("select count(*) from AKARYAKIT_ALIM where TA_ID = 1"), 1);
}

// The entry opener takes the place of the modal entry. It records the dataset's state and values
// as the entry receives them, applies the changes, then posts and commits Tr_Edit. It returns the
// key the list should read back on its own.
void TestAktarimListesi::addEditCopyReadTheRowAlone()
{
    auto w = open();
    QVERIFY(w);
    queryMarch(*w);
    db::Dataset::State state = db::Dataset::State::Inactive;
    QVariant id, belge, date, kaynak;
    bool modified = true;
    QVariantMap change;
    w->setEntryOpener([&](data::AppContext& ctx, QWidget*) {
        db::Dataset& t = ctx.dm.Tbl_Tanker_Aktar;
        state = t.state();
        modified = t.isModified();
        id = t.value("ID");
        belge = t.value("BELGENO");
        date = t.value("TARIH");
        kaynak = t.value("KAYNAK");
        for (auto it = change.begin(); it != change.end(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
        ctx.dm.Tr_Edit.commitRetaining();
        return QVector<QVariant>{t.value("ID")};
    });
    // Another user's change to a listed transfer: the list does not read it again.
    sql("UPDATE TANKER_AKTARIM SET MIKTAR = 999 WHERE ID = 3");
    grid::DataGrid* g = w->grid();
    const int litres = g->columnIndex("MIKTAR");

    // Kayıt Ekle: a new transfer of today, not posted yet and untouched.
    change = {{"TARIH", QDate(2024, 3, 15)},
              {"KAYNAK_TANKER", 901},
              {"HEDEF_TANKER", 903},
              {"MIKTAR", 50}};
    // A new transfer starts in insert, unmodified and dated today, which is why the captured date
    // is the current date. Its own date of 15 March places it after id 2, the other row of that
    // date. The footer becomes 600 + 50 = 650.
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(state, db::Dataset::State::Insert);
    QVERIFY(!modified);
    QCOMPARE(date.toDate(), QDate::currentDate());
    const int added = id.toInt();
    QVERIFY(added > 1000);
    // The oldest first: the new one after the others of its date, and the current row.
    QCOMPARE(shownIds(*w), (Ids{1, 2, added, 3}));
    QCOMPARE(g->dataset()->value("ID").toInt(), added);
    QCOMPARE(g->dataset()->value("HEDEF").toString(), QStringLiteral("TANKER 3"));
    QCOMPARE(g->footerValue(litres).toDouble(), 650.0);
    QCOMPARE(
        count(QStringLiteral("select count(*) from AKARYAKIT_CIKIS where TA_ID = %1").arg(added)),
        1);

    // Düzenle: the transfer in edit, with its tankers' names.
    g->dataset()->setCurrentRow(g->dataset()->findKey(1));
    change = {{"MIKTAR", 150}};
    // Changing id 1 from 100 to 150 litres lifts the footer to 650 + 50 = 700.
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QCOMPARE(state, db::Dataset::State::Edit);
    QCOMPARE(id.toInt(), 1);
    QCOMPARE(kaynak.toString(), QStringLiteral("TANKER 1"));
    QCOMPARE(g->footerValue(litres).toDouble(), 700.0);

    // Kopyala keeps the source's date and document number, with a key of its own.
    g->dataset()->setCurrentRow(g->dataset()->findKey(3));
    change = {};
    // The copy is read from the database, so it carries the stored 999 litres. Row 3 still shows
    // 300, so the footer is 150 + 200 + 50 + 300 + 999.
    QTest::mouseClick(w->kopyalaButton(), Qt::LeftButton);
    QCOMPARE(state, db::Dataset::State::Insert);
    QVERIFY(!modified);
    QVERIFY(id.toInt() > added);
    QCOMPARE(date.toDate(), QDate(2024, 3, 31));
    QCOMPARE(belge.toString(), QStringLiteral("T-3"));
    const int copied = id.toInt();
    QCOMPARE(shownIds(*w), (Ids{1, 2, added, 3, copied}));
    // The copy and the row it came from, as stored now.
    QCOMPARE(g->footerValue(litres).toDouble(), 700.0 + 999.0);

    // Saved outside the period: it leaves the list. İptal or Esc: the list stays.
    g->dataset()->setCurrentRow(g->dataset()->findKey(2));
    change = {{"TARIH", QDate(2024, 4, 2)}};
    // Moving id 2 to 2 April puts it outside March, so reading it back removes it from the list.
    QTest::mouseClick(w->duzenleButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w), (Ids{1, added, 3, copied}));
    // An entry that cancels returns no key; the list keeps its four rows.
    w->setEntryOpener([](data::AppContext& ctx, QWidget*) {
        ctx.dm.Tbl_Tanker_Aktar.cancel();
        return QVector<QVariant>();
    });
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w).size(), 4);
}

// The list is empty here because the current month holds none of the 2024 transfers. Düzenle,
// Kopyala and Sil each refuse with one box and never reach the entry. All five transfers survive.
void TestAktarimListesi::emptyListRefuses()
{
    auto w = open();
    QVERIFY(w);
    bool opened = false;
    w->setEntryOpener([&](data::AppContext&, QWidget*) {
        opened = true;
        return QVector<QVariant>();
    });
    for (QPushButton* b : {w->duzenleButton(), w->kopyalaButton(), w->silButton()}) {
        QTest::mouseClick(b, Qt::LeftButton);
        const auto shown = ui::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Kayıt Bulunamadı !"));
    }
    QVERIFY(!opened);
    QCOMPARE(count("select count(*) from TANKER_AKTARIM"), 5);
}

void TestAktarimListesi::theEntrySavesIntoTheList()
{
    // Today's month, as the list opens; one transfer of today is there already.
    transfer(6, QDate::currentDate(), 901, 902, 10, "T-6");
    auto w = open();
    QVERIFY(w);
    QCOMPARE(shownIds(*w), (Ids{6}));
    bool reached = false;
    // Selects by writing the tanker's key through the combo's binding, as a user's choice would.
    auto choose = [](ui::LookupCombo* box, const QString& text) {
        const int at = box->findText(text);
        QVERIFY(at >= 0);
        box->binding()->write(box->keyAt(at));
    };
    // onModal runs the callback once the real entry window is shown modally and sets reached.
    testsupport::onModal<fuel::TFrm_TA_Kart>(
        [&](fuel::TFrm_TA_Kart* e) {
            choose(e->kaynak(), QStringLiteral("TANKER 3"));
            choose(e->hedef(), QStringLiteral("TANKER 1"));
            e->belgeNo()->binding()->write(QStringLiteral("T-7"));
            e->miktar()->binding()->write(25);
            e->kaydetButton()->click();
        },
        &reached);
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QVERIFY(reached);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    const Ids ids = shownIds(*w);
    QCOMPARE(ids.size(), 2);
    QCOMPARE(ids.first(), 6);
    QCOMPARE(w->grid()->dataset()->value("ID"), QVariant(ids.last()));
    QCOMPARE(w->grid()->dataset()->value("KAYNAK").toString(), QStringLiteral("TANKER 3"));
    // Today's month now holds transfer 6 (10 litres) and the new one (25 litres). The purchase row
    // goes to the target, 901.
    QCOMPARE(w->grid()->footerValue(w->grid()->columnIndex("MIKTAR")).toDouble(), 35.0);
    QCOMPARE(count(QStringLiteral("select count(*) from AKARYAKIT_ALIM where TA_ID = %1 and "
                                  "DOKULENTANKER = 901")
                       .arg(ids.last())),
             1);
    // Esc in the entry commits nothing and the list stays.
    testsupport::onModal<fuel::TFrm_TA_Kart>(
        [](fuel::TFrm_TA_Kart* e) { QTest::keyClick(e, Qt::Key_Escape); }, &reached);
    QTest::mouseClick(w->kopyalaButton(), Qt::LeftButton);
    QVERIFY(reached);
    QCOMPARE(shownIds(*w), ids);
    // Five hand-made transfers, transfer 6 and the saved entry make 7. The Esc on the copy added
    // nothing.
    QCOMPARE(count("select count(*) from TANKER_AKTARIM"), 7);
}

// Runs only when VEK_GRAB_DIR names a folder. It queries every transfer with both dates left open
// and saves the window as aktarimlistesi.png there.
void TestAktarimListesi::grabDemo()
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
        TFrm_Tanker_Aktar w(*ctx);
        w.resize(1280, 720);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setPeriod(QDate(), QDate());
        QVERIFY(w.query());
        w.grid()->setFocus();
        QVERIFY(w.grab().save(out + QStringLiteral("/aktarimlistesi.png")));
        w.reject();
    }
    ctx->dm.disconnect();
}

QTEST_MAIN(TestAktarimListesi)
#include "tst_aktarimlistesi.moc"
