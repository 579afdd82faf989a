// The fuel issue entry over a real company database, offscreen: the three ways it opens,
// Kaydet, Yeni, İptal and Esc with what they commit, the required fields and the
// document number, the remembered defaults and driver list, and the receipt.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

#include "app/Commands.h"
#include "data/AppContext.h"
#include "data/IniFile.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueEntry.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "masterdata/TFrmAkaryakit_Cari.h"
#include "masterdata/TFrmAkaryakit_CariGiris.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportPreview.h"
#include "reports/TFrmAkaryakit_TankerDurum.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/CheckBox.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/MruCombo.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using fuel::TFrmAkaryakit_CikisGiris;
using testsupport::TempInstallation;

namespace {

// Stored in initTestCase with KM_SAAT 0 and DEPO_KAPASITE 60. The tests expect it to enable
// aracKm, show "60 lt" and warn when the litres go over 60.
const QString KmPlate = QStringLiteral("06 KM 01");
// Stored with KM_SAAT 1 and DEPO_KAPASITE 200. The tests expect it to enable sonSaat instead of
// aracKm and to show "200 lt".
const QString HourPlate = QStringLiteral("34 İŞ 02");
// The only tanker at the start: capacity 10000, BASLANGICMIKTARI 0. Tests that raise that figure
// put it back to 0 through a scope guard before they end.
const QString Tanker = QStringLiteral("ANA TANKER");
// The one AKARYAKIT_CARI row. Its ID is kept in m_stationId for comparisons with ALINANCARI.
const QString Station = QStringLiteral("ŞEHİR PETROL");
// Asked before İptal or Esc discards changes the user made. A test answers it by calling
// enqueueAnswer before the click or key that shows it.
const QString Question = QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?");
// The plate is checked before the date, so an issue lacking both gets this message and the focus
// goes to the plate.
const QString PlateMissing = QStringLiteral("\"Araç Plaka No\" Bölümünü Boş Bıraktınız!");
const QString DateMissing = QStringLiteral("\"Tarih\" Bölümünü Boş Bıraktınız!");
// Shown with caption "Bilgi" when the typed BELGENO is already held by another issue, whether
// committed or earlier in the Yeni chain.
const QString BelgeMevcut = QStringLiteral("Belge No Mevcut !");

// Chooses how open() prepares the current Tbl_Cikis row before the window is built over it.
enum class Mode
{
    New,
    Edit,
    Copy
};

} // namespace

// All tests share one temporary installation and one company context built in initTestCase. init()
// wipes issues, purchases and the remembered ini files, so every test starts from committed master
// data alone.
class TestCikisGiris : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowLooks();
    void enterRunsThroughTheFields();
    void keyboardOnly_data();
    void keyboardOnly();
    void opensAndSaves_data();
    void opensAndSaves();
    void readingsFollowThePlate();
    void emptiedTankerLeavesNoFigures();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void belgeNo_data();
    void belgeNo();
    void litresRefused_data();
    void litresRefused();
    void savedIssueTankerBackAndForth();
    void secondClerkAtKaydet();
    void tankerBelowZeroAsked();
    void readingBelowAsked();
    void previousReadingFollowsDateOrHand();
    void yeniTwiceThenKaydet();
    void yeniChecksTheIssue_data();
    void yeniChecksTheIssue();
    void yeniNeedsTheRightToAdd();
    void iptalAfterYeni_data();
    void iptalAfterYeni();
    void buttonLeavesTheField_data();
    void buttonLeavesTheField();
    void esc_data();
    void esc();
    void openIssueEntryReturnsIds();
    void defaultsOnlyForNewIssues();
    void driverRememberedOnlyAfterKaydet();
    void receiptShowsThisIssueOnly();
    void ekleReturnsTheChosenRow();
    void grab();

private:
    // Prepares Tbl_Cikis as the issue list does and builds the window over it.
    std::unique_ptr<TFrmAkaryakit_CikisGiris> open(Mode mode, const QVariant& id = QVariant());
    // Commits an issue of 30 litres dated the day before at 10:00 through Tr_Edit1 and returns its
    // generated ID. An empty belge is stored as NULL, not as an empty string.
    QVariant storeIssue(const QString& plate, double km, const QString& belge = QString(),
                        int islemYeri = 0);
    // Committed issues, as another transaction sees them.
    int storedCount();
    // The committed row of the issue, column by column.
    QVariantMap storedRow(const QVariant& id);
    // Path of a file in the company's settings directory. init() removes Yeni.ini, MruSofor.ini
    // and MruGuzergah.ini through it.
    QString settingsFile(const QString& name) const;
    // Writes the key of the item whose text matches into the box's binding, as picking the item
    // would. A text not in the list records a failure with that text.
    static void choose(ui::LookupCombo* box, const QString& text);
    // Types into a field and leaves it with Enter, as a clerk does.
    static void typeInto(QWidget* box, const QString& text);
    // Sets BASLANGICMIKTARI of the named tanker and commits, so the window's next look-up of that
    // tanker reads the new figure.
    void setOpening(const QString& tanker, double litres);
    // Reads one committed column of an issue through a refreshed Tr_List. The column name is
    // pasted into the SQL, and every caller passes a fixed literal.
    QVariant committed(const QVariant& id, const QString& column);

    // Holds the temporary installation for the whole run; the company context below is opened from
    // it.
    std::unique_ptr<TempInstallation> m_inst;
    // Its dm member holds the transactions (Tr_Edit, Tr_Edit1, Tr_List, tr_Alim) and the datasets
    // that every test and the window work through.
    std::unique_ptr<data::AppContext> m_ctx;
    // Generator-assigned ID of ANA TANKER, read back once the tanker is inserted.
    QVariant m_tankerId;
    // The hour-machine keyboard row expects ALINANCARI to equal this ID after "şeh" completes to
    // the station.
    QVariant m_stationId;
};

// Runs once before every test. It registers screens, creates the installation, starts the
// transactions and commits the master data the tests rely on: two vehicles, one tanker, one
// station, one fuel type and one SANTIYE.
void TestCikisGiris::initTestCase()
{
    app::registerScreens(); // what the program hands the entry ("Tanker Durum")
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    data::CompanyModule& dm = m_ctx->dm;
    // All four transactions must be started before any query or dataset below runs on them.
    for (db::Transaction* t : {&dm.Tr_Edit, &dm.Tr_Edit1, &dm.Tr_List, &dm.tr_Alim})
        t->start();
    dm.Tbl_Tanimlar.open();
    dm.applyFormats();
    // Master data goes in through Tr_Edit1 and is made visible to the others by the
    // commitRetaining that follows the inserts.
    auto exec = [&](const QString& sql) { db::Query(dm.Tr_Edit1, sql).execute(); };
    // KM_SAAT 0 with a 60-litre tank: the km vehicle.
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, DEPO_KAPASITE) "
                        "VALUES (GEN_ID(GEN_AKARYAKIT_ARACLAR_ID, 1), '%1', 0, 60)")
             .arg(KmPlate));
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, DEPO_KAPASITE) "
                        "VALUES (GEN_ID(GEN_AKARYAKIT_ARACLAR_ID, 1), '%1', 1, 200)")
             .arg(HourPlate));
    // An opening stock of 0 means the tanker figures come only from what a test sets with
    // setOpening or an UPDATE.
    exec(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                        "BASLANGICMIKTARI) VALUES (GEN_ID(GEN_AKARYAKIT_TANKERLER_ID, 1), '%1', "
                        "10000, 0)")
             .arg(Tanker));
    exec(QStringLiteral("INSERT INTO AKARYAKIT_CARI (ID, ADI) VALUES "
                        "(GEN_ID(GEN_AKARYAKIT_CARI_ID, 1), '%1')")
             .arg(Station));
    exec(QStringLiteral("INSERT INTO AKARYAKIT_TURU (ID, AKARYAKIT_TURU) VALUES "
                        "(GEN_ID(GEN_AKARYAKIT_TURU_ID, 1), 'MOTORİN TEST')"));
    exec(QStringLiteral("INSERT INTO SANTIYE (ID, SANTIYE_ADI) VALUES "
                        "(GEN_ID(GEN_SANTIYE_ID, 1), 'BARAJ')"));
    // commitRetaining commits but keeps Tr_Edit1 started, so later queries on it need no new
    // start.
    dm.Tr_Edit1.commitRetaining();
    // Generators assign the IDs, so they are read back by name.
    m_tankerId = db::Query::scalar(
        dm.Tr_Edit1, QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER WHERE TANKERADI = :n"),
        {{QStringLiteral("n"), Tanker}});
    m_stationId = db::Query::scalar(dm.Tr_Edit1,
                                    QStringLiteral("SELECT ID FROM AKARYAKIT_CARI WHERE ADI = :n"),
                                    {{QStringLiteral("n"), Station}});
    // Ordering by id makes each reopen return the rows in the order they were inserted.
    dm.Tbl_Cikis.setSelectSql(QStringLiteral("select * from akaryakit_cikis order by id"));
}

// Resets state before each test. No issue or purchase is committed, no row posted in Tr_Edit
// survives, no remembered default, driver or route remains, and Form_Giris is 0.
void TestCikisGiris::init()
{
    // In test mode message boxes record what they show and take their answers from enqueueAnswer.
    // takeShown here drops anything a previous test left.
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    data::CompanyModule& dm = m_ctx->dm;
    // Tbl_Cikis is closed before Tr_Edit is rolled back, which drops any row a previous test
    // posted but never committed. open() reopens the dataset.
    dm.Tbl_Cikis.close();
    dm.Tr_Edit.rollbackRetaining();
    // Rows are deleted through Tr_Edit1 and committed; Tr_List is then refreshed, so storedCount
    // starts at 0.
    db::Query(dm.Tr_Edit1, QStringLiteral("DELETE FROM AKARYAKIT_CIKIS")).execute();
    db::Query(dm.Tr_Edit1, QStringLiteral("DELETE FROM AKARYAKIT_ALIM")).execute();
    dm.Tr_Edit1.commitRetaining();
    dm.Tr_List.commitRetaining();
    // Without these files a new issue gets no remembered route, station, tanker or price, and the
    // driver and route lists start empty.
    for (const QString& f : {QStringLiteral("Yeni.ini"), QStringLiteral("MruSofor.ini"),
                             QStringLiteral("MruGuzergah.ini")})
        QFile::remove(settingsFile(f));
    fuel::Form_Giris = 0;
}

void TestCikisGiris::cleanup()
{
    // Puts message boxes back in normal mode, so a test that fails mid-way leaves no test mode
    // behind.
    ui::MessageBox::setTestMode(false);
}

QString TestCikisGiris::settingsFile(const QString& name) const
{
    return data::InstallPaths::join(m_ctx->paths.settingsDir(), name);
}

QVariant TestCikisGiris::storeIssue(const QString& plate, double km, const QString& belge,
                                    int islemYeri)
{
    data::CompanyModule& dm = m_ctx->dm;
    // The ID is taken from the generator first so that it can be bound into the insert and
    // returned.
    const QVariant id = db::Query::scalar(
        dm.Tr_Edit1, QStringLiteral("SELECT GEN_ID(GEN_AKARYAKIT_CIKIS_ID, 1) FROM RDB$DATABASE"));
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, SAAT, ARACPLAKANO, "
                                   "ARACKM, BELGENO, ISLEM_YERI, ALINANLITRE) "
                                   "VALUES (:id, CURRENT_DATE - 1, '10:00', :plate, :km, :belge, "
                                   ":islem, 30)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("plate"), plate},
                     {QStringLiteral("km"), km},
                     {QStringLiteral("belge"), belge.isEmpty() ? QVariant() : QVariant(belge)},
                     {QStringLiteral("islem"), islemYeri}});
    // Committed at once, so the window's own transactions see the issue when they read.
    dm.Tr_Edit1.commitRetaining();
    return id;
}

int TestCikisGiris::storedCount()
{
    // Tr_List is refreshed first so the count includes every commit since. Rows the window has
    // only posted in Tr_Edit are not counted.
    m_ctx->dm.Tr_List.commitRetaining();
    return db::Query::scalar(m_ctx->dm.Tr_List,
                             QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS"))
        .toInt();
}

QVariantMap TestCikisGiris::storedRow(const QVariant& id)
{
    m_ctx->dm.Tr_List.commitRetaining();
    db::Query q(m_ctx->dm.Tr_List, QStringLiteral("SELECT * FROM AKARYAKIT_CIKIS WHERE ID = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.execute();
    QVariantMap row;
    if (q.next())
        for (const char* f : {"ALINANLITRE", "TUTARI", "SAYAC_SON", "TANKER_KALAN", "ARACKM",
                              "KMFARK", "BELGENO", "ARACPLAKANO"})
            row[QString::fromLatin1(f)] = q.value(QString::fromLatin1(f));
    return row;
}

void TestCikisGiris::choose(ui::LookupCombo* box, const QString& text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    // The tests rely on this write to run the window's reactions to a new plate or tanker, as
    // readingsFollowThePlate checks.
    box->binding()->write(box->keyAt(i));
}

std::unique_ptr<TFrmAkaryakit_CikisGiris> TestCikisGiris::open(Mode mode, const QVariant& id)
{
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    // The dataset is opened on first use. init() closes it, so each test's first open() opens it
    // again.
    if (!issue.isOpen())
        issue.open();
    switch (mode) {
    // startNewIssue appends the new row. Form_Giris is set to 1 only here; Edit and Copy open with
    // the 0 that init() left.
    case Mode::New:
        fuel::startNewIssue(issue);
        fuel::Form_Giris = 1;
        break;
    case Mode::Edit:
        // reopen reloads the committed rows, so an issue stored since the last open can be located
        // and edited.
        issue.reopen();
        issue.locate(QStringLiteral("ID"), id);
        issue.edit();
        break;
    case Mode::Copy: {
        // The copy is appended from the located row and keeps its BELGENO, which belgeNo expects
        // Kaydet to refuse.
        issue.reopen();
        issue.locate(QStringLiteral("ID"), id);
        // As the list leaves it: untouched until the user changes it.
        issue.appendCopy();
        break;
    }
    }
    // The window is built over the dataset as it now stands. It is activated and the code waits
    // for it so key clicks reach its widgets on the offscreen platform.
    auto w = std::make_unique<TFrmAkaryakit_CikisGiris>(*m_ctx);
    w->show();
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the entry window did not become active");
    return w;
}

void TestCikisGiris::windowLooks()
{
    // A new issue is opened and left untouched, so İptal at the end closes without asking.
    auto w = open(Mode::New);
    QCOMPARE(w->windowTitle(), QStringLiteral("Akaryakıt Çıkış"));
    // No close button, so leaving goes through İptal, Esc or Kaydet.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    for (ui::NumberBox* b : {w->oncekiKm(), w->ilkSaat(), w->sayacIlk()})
        QVERIFY(!b->isEnabled());
    // None of the buttons takes focus, so Enter and Tab move only through the fields.
    for (QPushButton* b : {w->yeniButton(), w->kaydetButton(), w->iptalButton(), w->yazdirButton(),
                           w->aracEkleButton(), w->tankerDurumButton()})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    auto* band = w->findChild<QLabel*>(QStringLiteral("YARDIM"));
    QVERIFY(band);
    QCOMPARE(band->palette().color(QPalette::Window), QColor(254, 216, 89));
    QCOMPARE(w->kapasiteLabel()->text(), QStringLiteral("lt"));
    QCOMPARE(w->tankerKalan()->palette().color(QPalette::Text), QColor(Qt::red));
    // A new issue starts with the focus in the date.
    QVERIFY(w->tarih()->hasFocus());
    QCOMPARE(w->yeniButton()->text(), QStringLiteral("&Yeni"));
    w->iptalButton()->click();
}

// Enter runs through the fields a clerk types into, in tab order, skipping the computed
// figures and the closed previous readings.
void TestCikisGiris::enterRunsThroughTheFields()
{
    auto w = open(Mode::New);
    // The tanker's figures straight after its pump counter, "Depo Full" last.
    const QList<QWidget*> expected{
        w->tarih(),        w->saat(),        w->belgeNo(),  w->plaka(),   w->sofor(),
        w->guzergah(),     w->aracKm(),      w->sonSaat(),  w->litre(),   w->fiyat(),
        w->iskonto(),      w->yakit(),       w->istasyon(), w->tanker(),  w->sayacSon(),
        w->tankerMevcut(), w->tankerKalan(), w->sefer(),    w->santiye(), w->taseron(),
        w->aciklama(),     w->depoFull()};
    // 22 passes, one per expected field. The last Enter leaves depoFull and wraps round to the
    // date, which the check after the loop expects.
    QList<QWidget*> seen;
    for (int i = 0; i < expected.size(); ++i) {
        seen << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(seen, expected);
    // Round again to the date; Up goes back.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->tarih()));
    // Up moves backwards, and from the date it wraps to the last field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->depoFull()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->aciklama()));
    w->iptalButton()->click();
}

void TestCikisGiris::keyboardOnly_data()
{
    // What is typed into each field the focus reaches, each followed by Enter.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QVariantMap>("stored");
    const QStringList head{QString(), QString(), QStringLiteral("F-100")};
    // Stock: 430 opening less the stored issue's 30 gives TANKER_MEVCUT 400, and 400 − 48 leaves
    // 352. Fields: "06" completes to KmPlate, then 15320 − 15000 gives KMFARK 320. Money: 48 ×
    // 41,35 gives TUTARI 1984.8. Counter: it starts from the stored SAYAC_SON 5000 and ends at
    // 5048. Tanker: "ANA" completes to the tanker.
    QTest::newRow("km vehicle from the tanker")
        << head + QStringList{QStringLiteral("06"),
                              QStringLiteral("Ali Veli"),
                              QStringLiteral("Ocak"),
                              QStringLiteral("15320"),
                              QStringLiteral("48"),
                              QStringLiteral("41,35"),
                              QString(),
                              QString(),
                              QString(),
                              QStringLiteral("ANA")}
        << QVariantMap{{"ARACPLAKANO", KmPlate}, {"SOFOR", "Ali Veli"}, {"ONCEKIKM", 15000},
                       {"ARACKM", 15320},        {"KMFARK", 320},       {"ALINANLITRE", 48},
                       {"TUTARI", 1984.8},       {"SAYAC_ILK", 5000},   {"SAYAC_SON", 5048},
                       {"TANKER_MEVCUT", 400},   {"TANKER_KALAN", 352}, {"ALINANCARI", QVariant()}};
    // "34" completes to HourPlate, so Enter goes to sonSaat: 1250 − 1200 gives FARK_SAAT 50. 120
    // litres at 40 is 4800, and the expected TUTARI 4320 is that less the 10 typed into iskonto as
    // a per cent. No tanker is chosen, and "şeh" completes to the station.
    QTest::newRow("hour machine at a station") << head + QStringList{QStringLiteral("34"),
                                                                     QString(),
                                                                     QString(),
                                                                     QStringLiteral("1250"),
                                                                     QStringLiteral("120"),
                                                                     QStringLiteral("40"),
                                                                     QStringLiteral("10"),
                                                                     QString(),
                                                                     QStringLiteral("şeh")}
                                               << QVariantMap{{"ARACPLAKANO", HourPlate},
                                                              {"ILK_SAAT", 1200},
                                                              {"SON_SAAT", 1250},
                                                              {"FARK_SAAT", 50},
                                                              {"ALINANLITRE", 120},
                                                              {"TUTARI", 4320},
                                                              {"CIKISYAPILANTANKER", QVariant()},
                                                              {"ALINANCARI", m_stationId}};
}

// An issue entered from the keyboard alone, Enter after each field and Alt+K at the end.
void TestCikisGiris::keyboardOnly()
{
    QFETCH(QStringList, steps);
    QFETCH(QVariantMap, stored);
    // Two earlier issues of 30 litres, dated yesterday. The km plate is at 15000; the hour plate
    // gets SON_SAAT 1200 below.
    storeIssue(KmPlate, 15000);
    storeIssue(HourPlate, 0);
    data::CompanyModule& dm = m_ctx->dm;
    db::Query::exec(
        dm.Tr_Edit1,
        QStringLiteral("UPDATE AKARYAKIT_CIKIS SET SON_SAAT = 1200 WHERE ARACPLAKANO = :p"),
        {{QStringLiteral("p"), HourPlate}});
    // The tanker's counter ended at 5000 and 400 litres are left in it.
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("UPDATE AKARYAKIT_CIKIS SET CIKISYAPILANTANKER = :t, "
                                   "SAYAC_SON = 5000 WHERE ARACPLAKANO = :p"),
                    {{QStringLiteral("t"), m_tankerId}, {QStringLiteral("p"), KmPlate}});
    // 430 less the 30 litres the km issue already drew leaves the 400 that TANKER_MEVCUT expects.
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("UPDATE AKARYAKIT_TANKERLER SET BASLANGICMIKTARI = 430 "
                                   "WHERE ID = :t"),
                    {{QStringLiteral("t"), m_tankerId}});
    dm.Tr_Edit1.commitRetaining();

    auto w = open(Mode::New);
    // The ID is taken before typing so the committed row can be found after the window closes.
    const QVariant id = dm.Tbl_Cikis.value(QStringLiteral("ID"));
    // Keys go where the keyboard sends them: to a list dropped down, else the focus.
    auto target = [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup : QApplication::focusWidget();
    };
    for (const QString& text : steps) {
        QWidget* field = QApplication::focusWidget();
        QVERIFY(field);
        // One character at a time, each to whichever widget target() finds. Once a completion list
        // drops down it receives the remaining characters.
        for (const QChar c : text)
            testsupport::typeText(target(), QString(c));
        // Whether a list was open before Enter decides, below, whether that Enter only closed it.
        const bool listOpen = QApplication::activePopupWidget();
        QTest::keyClick(target(), Qt::Key_Return);
        // The offscreen platform leaves the closed completion list the active window and
        // the window's keys then pass over the Enter it hands on; a window manager gives
        // the activation back first.
        if (!QApplication::activePopupWidget())
            QApplication::setActiveWindow(w.get());
        // The Enter only closed the list and the focus stayed, so a second Enter moves on as a
        // clerk's would.
        if (listOpen && QApplication::focusWidget() == field)
            QTest::keyClick(field, Qt::Key_Return);
        // Every step must leave its field. The failure message names the field that kept the
        // focus.
        QVERIFY2(QApplication::focusWidget() != field, qPrintable(field->objectName()));
    }
    // After the last step no completion list may still be open.
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    // No message at Kaydet means none of the checks refused the figures typed.
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QTRY_VERIFY(!w->isVisible()); // a mnemonic clicks the button a moment later
    // Only this issue is handed back, since there was no Yeni chain.
    QCOMPARE(w->committedIds(), QVector<QVariant>{id});
    dm.Tr_List.commitRetaining();
    db::Query q(dm.Tr_List, QStringLiteral("SELECT * FROM AKARYAKIT_CIKIS WHERE ID = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.execute();
    QVERIFY(q.next());
    // A null expectation needs a NULL column, and a string is compared as text. Anything else is
    // compared as a number within 1e-6, because the stored money and litre columns come back as
    // doubles.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const QVariant v = q.value(it.key());
        if (it.value().isNull())
            QVERIFY2(v.isNull(), qPrintable(it.key()));
        else if (it.value().type() == QVariant::String)
            QCOMPARE(v.toString(), it.value().toString());
        else
            QVERIFY2(qAbs(v.toDouble() - it.value().toDouble()) < 1e-6,
                     qPrintable(it.key() + QStringLiteral(": ") + v.toString()));
    }
}

void TestCikisGiris::opensAndSaves_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("new") << int(Mode::New);
    QTest::newRow("edit") << int(Mode::Edit);
    QTest::newRow("copy") << int(Mode::Copy);
}

// Each way of opening saves with "Kaydet" and hands back the saved issue; the window
// closes and Form_Giris is 0 again.
void TestCikisGiris::opensAndSaves()
{
    QFETCH(int, mode);
    // The stored issue is the row that Edit and Copy open. For New it only adds a committed row to
    // the count.
    const QVariant source = storeIssue(KmPlate, 1000);
    auto w = open(Mode(mode), source);
    const QVariant id = m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ID"));
    // Only a new issue lacks a plate; Edit and Copy bring KmPlate from the source.
    if (Mode(mode) == Mode::New)
        choose(w->plaka(), KmPlate);
    // 45.5 litres is under the 60-litre tank, so no capacity warning appears.
    w->litre()->binding()->write(45.5);
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->committedIds(), QVector<QVariant>{id});
    QCOMPARE(fuel::Form_Giris, 0);
    // Edit changes the source row in place, leaving 1 row; New and Copy add a second.
    QCOMPARE(storedCount(), Mode(mode) == Mode::Edit ? 1 : 2);
    QCOMPARE(
        db::Query::scalar(m_ctx->dm.Tr_List,
                          QStringLiteral("SELECT ALINANLITRE FROM AKARYAKIT_CIKIS WHERE ID = :id"),
                          {{QStringLiteral("id"), id}})
            .toDouble(),
        45.5);
}

// A plate switches the reading fields and brings its highest reading and capacity; the
// litres over the tank warn.
void TestCikisGiris::readingsFollowThePlate()
{
    // Both issues share the same date and time. The previous reading expected is the
    // later-inserted 10000, not the higher 15000.
    storeIssue(KmPlate, 15000);
    storeIssue(KmPlate, 10000);
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    // The reading of the latest issue before this one (the second of one moment).
    QCOMPARE(w->oncekiKm()->text(), QStringLiteral("10.000"));
    QCOMPARE(w->kapasiteLabel()->text(), QStringLiteral("60 lt"));
    QVERIFY(w->aracKm()->isEnabled());
    QVERIFY(!w->sonSaat()->isEnabled());
    w->aracKm()->setFocus();
    // Left with Enter, so KMFARK is worked out: 10250 − 10000 = 250.
    testsupport::retype(w->aracKm(), QStringLiteral("10250"));
    QTest::keyClick(w->aracKm(), Qt::Key_Return);
    QCOMPARE(m_ctx->dm.Tbl_Cikis.value(QStringLiteral("KMFARK")).toDouble(), 250.0);

    // "Önceki KM Değiştir" opens the previous reading and takes the focus there.
    w->oncekiKmButton()->click();
    QVERIFY(w->oncekiKm()->isEnabled());
    QVERIFY(w->oncekiKm()->hasFocus());
    w->oncekiKmButton()->click();
    QVERIFY(!w->oncekiKm()->isEnabled());
    QVERIFY(w->aracKm()->hasFocus());

    // 61 litres is over the 60-litre tank: one warning is shown, the focus returns to the litres
    // and 61 stays in the row.
    w->litre()->setFocus();
    testsupport::retype(w->litre(), QStringLiteral("61"));
    QTest::keyClick(w->litre(), Qt::Key_Return);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("\"Alınan Litre\" Depo Kapasitesinden Fazla Olamaz !"));
    QVERIFY(w->litre()->hasFocus()); // back in the litres; the value stays
    QCOMPARE(m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ALINANLITRE")).toDouble(), 61.0);

    // Another plate switches the enabled reading and the capacity label to 200 lt.
    choose(w->plaka(), HourPlate);
    QVERIFY(!w->aracKm()->isEnabled());
    QVERIFY(w->sonSaat()->isEnabled());
    QCOMPARE(w->kapasiteLabel()->text(), QStringLiteral("200 lt"));
    // Yes is queued for İptal's question. The posted row is discarded, so only the two stored
    // issues remain.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 1); // what was typed goes when the user says so
    QVERIFY(!w->isVisible());
    QCOMPARE(storedCount(), 2);
}

// A tanker chosen and then emptied (the fuel came from a station after all) leaves no
// counter, stock or remainder of it in the issue.
void TestCikisGiris::emptiedTankerLeavesNoFigures()
{
    data::CompanyModule& dm = m_ctx->dm;
    // An opening of 500 with no earlier issue from the tanker, so 40 litres leaves TANKER_KALAN
    // 460.
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("UPDATE AKARYAKIT_TANKERLER SET BASLANGICMIKTARI = 500 "
                                   "WHERE ID = :t"),
                    {{QStringLiteral("t"), m_tankerId}});
    dm.Tr_Edit1.commitRetaining();
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    w->litre()->binding()->write(40);
    choose(w->tanker(), Tanker);
    QCOMPARE(dm.Tbl_Cikis.value(QStringLiteral("TANKER_KALAN")).toDouble(), 460.0);
    w->tanker()->setFocus();
    // Delete in the tanker box empties it, as for an issue that turned out to come from a station.
    QTest::keyClick(w->tanker(), Qt::Key_Delete);
    QVERIFY(dm.Tbl_Cikis.value(QStringLiteral("CIKISYAPILANTANKER")).isNull());
    // Each of the four tanker figures must be NULL, not 0.
    for (const char* f : {"SAYAC_ILK", "SAYAC_SON", "TANKER_MEVCUT", "TANKER_KALAN"})
        QVERIFY2(dm.Tbl_Cikis.value(QString::fromLatin1(f)).isNull(), f);
    QVERIFY(w->tankerKalan()->text().isEmpty());
    w->iptalButton()->click();
}

void TestCikisGiris::requiredFieldsInOrder_data()
{
    // true means the plate is chosen. In the date column, true keeps the date a new issue opens
    // with and false clears it.
    QTest::addColumn<bool>("plate");
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("both missing: the plate first") << false << false << PlateMissing;
    QTest::newRow("plate missing") << false << true << PlateMissing;
    QTest::newRow("date missing") << true << false << DateMissing;
}

// A refused "Kaydet" leaves the issue posted and uncommitted and the focus in the field.
void TestCikisGiris::requiredFieldsInOrder()
{
    QFETCH(bool, plate);
    QFETCH(bool, date);
    QFETCH(QString, message);
    auto w = open(Mode::New);
    if (plate)
        choose(w->plaka(), KmPlate);
    if (!date)
        w->tarih()->binding()->write(QVariant());
    w->kaydetButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QVERIFY(w->isVisible());
    // The focus goes to the field the message names.
    QWidget* field = message == PlateMissing ? static_cast<QWidget*>(w->plaka())
                                             : static_cast<QWidget*>(w->tarih());
    QVERIFY(field->hasFocus());
    // The refusal leaves the issue uncommitted, so the committed count stays 0.
    QCOMPARE(storedCount(), 0);
    w->iptalButton()->click();
}

void TestCikisGiris::belgeNo_data()
{
    // The rows show that only another issue's number refuses. A purchase's number and that of an
    // issue stored with ISLEM_YERI 1 are accepted.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed"); // empty: as opened
    QTest::addColumn<QString>("where"); // where else the number is
    QTest::addColumn<bool>("refused");
    QTest::newRow("copy keeps the number") << int(Mode::Copy) << QString() << "" << true;
    QTest::newRow("edit of the issue itself") << int(Mode::Edit) << QString() << "" << false;
    QTest::newRow("new, number of another issue") << int(Mode::New) << "F-1"
                                                  << "" << true;
    QTest::newRow("new, number of a purchase") << int(Mode::New) << "A-9"
                                               << "alim" << false;
    QTest::newRow("new, number of a transfer's issue") << int(Mode::New) << "T-4"
                                                       << "aktarim" << false;
    QTest::newRow("new, no number") << int(Mode::New) << ""
                                    << "" << false;
}

void TestCikisGiris::belgeNo()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, where);
    QFETCH(bool, refused);
    // Every row has an F-1 issue. Edit keeps its own number and is accepted, Copy carries F-1 and
    // is refused, and New typing F-1 collides with it.
    const QVariant source = storeIssue(KmPlate, 1000, QStringLiteral("F-1"));
    if (where == QLatin1String("alim")) {
        db::Query::exec(m_ctx->dm.Tr_Edit1,
                        QStringLiteral("INSERT INTO AKARYAKIT_ALIM (ID, TARIH, BELGENO) VALUES "
                                       "(GEN_ID(GEN_AKARYAKIT_ALIM_ID, 1), CURRENT_DATE, 'A-9')"));
        m_ctx->dm.Tr_Edit1.commitRetaining();
    } else if (where == QLatin1String("aktarim")) {
        // The issue the row name calls a transfer's is stored with ISLEM_YERI 1 and numbered T-4.
        storeIssue(HourPlate, 0, QStringLiteral("T-4"), 1);
    }
    // Counted after the extra rows are stored, so the comparisons see only what Kaydet adds.
    const int before = storedCount();
    auto w = open(Mode(mode), source);
    // Only a new issue needs a plate and litres. With nothing typed, BELGENO stays as a new issue
    // opens.
    if (Mode(mode) == Mode::New) {
        choose(w->plaka(), KmPlate);
        w->litre()->binding()->write(30);
        if (!typed.isEmpty())
            w->belgeNo()->binding()->write(typed);
    }
    w->kaydetButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    if (refused) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, BelgeMevcut);
        QCOMPARE(shown[0].caption, QStringLiteral("Bilgi"));
        QVERIFY(w->isVisible());
        QVERIFY(w->belgeNo()->hasFocus());
        QCOMPARE(storedCount(), before);
        w->iptalButton()->click();
    } else {
        QCOMPARE(shown.size(), 0);
        QVERIFY(!w->isVisible());
        // An accepted Edit rewrites its row in place; New and Copy add one.
        QCOMPARE(storedCount(), before + (Mode(mode) == Mode::Edit ? 0 : 1));
    }
}

void TestCikisGiris::typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    testsupport::retype(box, text);
    // Enter leaves the field, which runs its computations. A retype without Enter leaves them to
    // whatever moves the focus on next.
    QTest::keyClick(box, Qt::Key_Return);
}

void TestCikisGiris::setOpening(const QString& tanker, double litres)
{
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("UPDATE AKARYAKIT_TANKERLER SET BASLANGICMIKTARI = :l "
                                   "WHERE TANKERADI = :t"),
                    {{QStringLiteral("l"), litres}, {QStringLiteral("t"), tanker}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

QVariant TestCikisGiris::committed(const QVariant& id, const QString& column)
{
    m_ctx->dm.Tr_List.commitRetaining();
    return db::Query::scalar(
        m_ctx->dm.Tr_List,
        QStringLiteral("SELECT %1 FROM AKARYAKIT_CIKIS WHERE ID = :id").arg(column),
        {{QStringLiteral("id"), id}});
}

void TestCikisGiris::litresRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The messages show the figure as typed, with two decimals and dots as thousands separators.
    QTest::newRow("none") << ""
                          << "\"Alınan Litre\" Bölümünü Boş Bıraktınız!";
    QTest::newRow("zero") << "0"
                          << "\"Alınan Litre\" sıfırdan büyük olmalıdır; girilen: 0,00.";
    QTest::newRow("negative") << "-50"
                              << "\"Alınan Litre\" sıfırdan büyük olmalıdır; girilen: -50,00.";
    QTest::newRow("beyond the bound")
        << "900.000.000.000.000"
        << "\"Alınan Litre\" en çok 100.000,00 olabilir; girilen: 900.000.000.000.000,00.\n\n"
           "Bu sınır Genel Ayarlar'da değiştirilebilir.";
}

// Litres of 0 or less, none, or beyond the bound of the general settings: "Kaydet"
// says what is wrong with them, keeps the window open with the focus in the litres and
// stores nothing; a figure within the bound then saves.
void TestCikisGiris::litresRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    w->litre()->setFocus();
    // No Enter, so the field is still being edited when the mouse reaches the button.
    testsupport::retype(w->litre(), typed);
    // Straight from the field to the button with the mouse.
    QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();
    // Only the last message shown is compared with the expected refusal.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().text, message);
    QCOMPARE(shown.last().caption, QStringLiteral("Uyarı"));
    QVERIFY(w->isVisible());
    QVERIFY(w->litre()->hasFocus());
    QCOMPARE(storedCount(), 0);
    // 100.000 equals the bound named in the refusal and is accepted. Being over the 60-litre tank,
    // it still shows the capacity warning, which is taken.
    testsupport::retype(w->litre(), QStringLiteral("100.000"));
    QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    ui::MessageBox::takeShown(); // the capacity warning
    QVERIFY(!w->isVisible());
    QCOMPARE(storedCount(), 1);
}

// A saved issue opened again, its tanker changed to another and back: the figures it was
// saved with, not its own litres taken off again.
void TestCikisGiris::savedIssueTankerBackAndForth()
{
    // ANA TANKER starts at 4549, and a second tanker, YEDEK TANKER, at 700.
    setOpening(Tanker, 4549);
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                                   "BASLANGICMIKTARI) VALUES (GEN_ID(GEN_AKARYAKIT_TANKERLER_ID, "
                                   "1), 'YEDEK TANKER', 1000, 700)"));
    m_ctx->dm.Tr_Edit1.commitRetaining();
    // Whether the test passes or fails, ANA TANKER is reset to 0 and YEDEK TANKER is deleted, so
    // later tests see one tanker at 0.
    auto restore = qScopeGuard([&] {
        setOpening(Tanker, 0);
        db::Query::exec(m_ctx->dm.Tr_Edit1,
                        QStringLiteral("DELETE FROM AKARYAKIT_TANKERLER WHERE TANKERADI = "
                                       "'YEDEK TANKER'"));
        m_ctx->dm.Tr_Edit1.commitRetaining();
    });
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    QVariant id;
    {
        auto w = open(Mode::New);
        id = issue.value(QStringLiteral("ID"));
        choose(w->plaka(), KmPlate);
        // 300 litres out of 4549 leaves TANKER_KALAN 4249.
        typeInto(w->litre(), QStringLiteral("300"));
        ui::MessageBox::takeShown(); // the capacity warning
        choose(w->tanker(), Tanker);
        QCOMPARE(issue.value(QStringLiteral("TANKER_MEVCUT")).toDouble(), 4549.0);
        QCOMPARE(issue.value(QStringLiteral("TANKER_KALAN")).toDouble(), 4249.0);
        w->kaydetButton()->click();
        QCOMPARE(ui::MessageBox::takeShown().size(), 0);
        QVERIFY(!w->isVisible());
    }
    // Opened for edit, the issue is switched to YEDEK TANKER (its 700) and back. ANA TANKER must
    // show 4549 again, not 4249, which would count the issue's own 300 litres twice.
    auto w = open(Mode::Edit, id);
    choose(w->tanker(), QStringLiteral("YEDEK TANKER"));
    QCOMPARE(issue.value(QStringLiteral("TANKER_MEVCUT")).toDouble(), 700.0);
    choose(w->tanker(), Tanker);
    QCOMPARE(issue.value(QStringLiteral("TANKER_MEVCUT")).toDouble(), 4549.0);
    QCOMPARE(issue.value(QStringLiteral("TANKER_KALAN")).toDouble(), 4249.0);
    // No earlier issue from this tanker has a counter, so SAYAC_ILK is 0.
    QCOMPARE(issue.value(QStringLiteral("SAYAC_ILK")).toDouble(), 0.0);
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(committed(id, QStringLiteral("TANKER_MEVCUT")).toDouble(), 4549.0);
    QCOMPARE(committed(id, QStringLiteral("TANKER_KALAN")).toDouble(), 4249.0);
}

// A second clerk saves an issue from the same tanker while this one is typed: "Kaydet"
// puts the new counter and stock in, stops and says so; the next "Kaydet" saves.
void TestCikisGiris::secondClerkAtKaydet()
{
    // An opening of 1000, so 40 litres gives 960 before the other clerk acts.
    setOpening(Tanker, 1000);
    auto restore = qScopeGuard([&] { setOpening(Tanker, 0); });
    auto w = open(Mode::New);
    const QVariant id = m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ID"));
    choose(w->plaka(), KmPlate);
    typeInto(w->litre(), QStringLiteral("40"));
    choose(w->tanker(), Tanker);
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    QCOMPARE(issue.value(QStringLiteral("TANKER_MEVCUT")).toDouble(), 1000.0);
    QCOMPARE(issue.value(QStringLiteral("TANKER_KALAN")).toDouble(), 960.0);

    {
        // The other clerk: a connection of its own, committed.
        db::Database other;
        // A separate connection whose issue is committed and detached before Kaydet, so only a
        // fresh read by the window sees it.
        other.attach(m_ctx->dm.IBDatabase.params());
        db::Transaction t(other);
        db::Query::exec(t,
                        QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, "
                                       "CIKISYAPILANTANKER, SAYAC_SON, ALINANLITRE) VALUES "
                                       "(GEN_ID(GEN_AKARYAKIT_CIKIS_ID, 1), CURRENT_DATE, :p, "
                                       ":t, 183084, 200)"),
                        {{QStringLiteral("p"), HourPlate}, {QStringLiteral("t"), m_tankerId}});
        t.commit();
        other.detach();
    }
    // The other issue drew 200 litres, so stock goes from 1000 to 800 and the remainder from 960
    // to 760. Its SAYAC_SON 183084 becomes this issue's start, and 183084 + 40 = 183124 is its
    // end.
    w->kaydetButton()->click();
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QVERIFY2(shown[0].text.contains(QStringLiteral("1.000,00 yerine 800,00")) &&
                 shown[0].text.contains(QStringLiteral("0 yerine 183.084")) &&
                 shown[0].text.contains(QStringLiteral("yeniden \"Kaydet\"")),
             qPrintable(shown[0].text));
    QVERIFY(w->isVisible());
    // The one committed row is the other clerk's; this issue is not yet stored.
    QCOMPARE(storedCount(), 1);
    QCOMPARE(issue.value(QStringLiteral("SAYAC_ILK")).toDouble(), 183084.0);
    QCOMPARE(issue.value(QStringLiteral("SAYAC_SON")).toDouble(), 183124.0);
    QCOMPARE(issue.value(QStringLiteral("TANKER_MEVCUT")).toDouble(), 800.0);
    QCOMPARE(issue.value(QStringLiteral("TANKER_KALAN")).toDouble(), 760.0);
    // The remainder field is redrawn with the updated figure in the quantity format.
    QCOMPARE(w->tankerKalan()->text(), m_ctx->dm.miktar_ondalik_format.display(760.0).trimmed());

    // The figures are now current, so the second Kaydet shows nothing and saves.
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(committed(id, QStringLiteral("SAYAC_ILK")).toInt(), 183084);
    QCOMPARE(committed(id, QStringLiteral("TANKER_KALAN")).toDouble(), 760.0);
}

// An issue taking the tanker below zero on the books is asked about, naming the stock:
// "Hayır" keeps it on the screen, "Evet" saves it.
void TestCikisGiris::tankerBelowZeroAsked()
{
    // An opening of 120, so 300 litres would take the tanker below zero.
    setOpening(Tanker, 120);
    auto restore = qScopeGuard([&] { setOpening(Tanker, 0); });
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    // 50 litres typed before the tanker is chosen is within the tank and the stock, so no message
    // comes yet.
    typeInto(w->litre(), QStringLiteral("50"));
    choose(w->tanker(), Tanker);
    // 300 is over the 60-litre tank, so the capacity warning is shown here and taken next.
    typeInto(w->litre(), QStringLiteral("300"));
    ui::MessageBox::takeShown(); // the capacity warning
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    w->kaydetButton()->click();
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    QCOMPARE(shown[0].text, QStringLiteral("Tankerde 120,00 lt var. Yine de kaydedilsin mi ?"));
    QVERIFY(w->isVisible());
    QVERIFY(w->litre()->hasFocus());
    QCOMPARE(storedCount(), 0);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->kaydetButton()->click();
    // The question is asked again and Yes saves the issue.
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(storedCount(), 1);
}

// A current reading below the previous one is asked about, naming both; "Hayır" keeps
// the window open with the focus in the reading.
void TestCikisGiris::readingBelowAsked()
{
    storeIssue(KmPlate, 15000);
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    // 14500 is below the stored 15000, which is the previous reading for this plate.
    typeInto(w->aracKm(), QStringLiteral("14500"));
    typeInto(w->litre(), QStringLiteral("30"));
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    w->kaydetButton()->click();
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    QCOMPARE(shown[0].text, QStringLiteral("\"Araç Km (Şimdiki)\" (14.500), \"Araç Km "
                                           "(Önceki)\" (15.000) değerinden küçük. Yine de "
                                           "kaydedilsin mi ?"));
    QVERIFY(w->isVisible());
    QVERIFY(w->aracKm()->hasFocus());
    // The one committed row is the stored issue; the new one was not saved.
    QCOMPARE(storedCount(), 1);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(storedCount(), 2);
}

// Another date brings the reading in force then; a previous reading typed by hand stays
// through a change of date and is marked on the row.
void TestCikisGiris::previousReadingFollowsDateOrHand()
{
    const QDate today = QDate::currentDate();
    // Two issues of the km plate, 10 days ago at 1000 km and 2 days ago at 2000 km.
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, ARACKM, "
                                   "ALINANLITRE) VALUES (GEN_ID(GEN_AKARYAKIT_CIKIS_ID, 1), :d, "
                                   ":p, 1000, 30)"),
                    {{QStringLiteral("d"), today.addDays(-10)}, {QStringLiteral("p"), KmPlate}});
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, ARACKM, "
                                   "ALINANLITRE) VALUES (GEN_ID(GEN_AKARYAKIT_CIKIS_ID, 1), :d, "
                                   ":p, 2000, 30)"),
                    {{QStringLiteral("d"), today.addDays(-2)}, {QStringLiteral("p"), KmPlate}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    auto w = open(Mode::New);
    const QVariant id = issue.value(QStringLiteral("ID"));
    choose(w->plaka(), KmPlate);
    // Dated today, the issue gets the latest earlier reading: 2000.
    QCOMPARE(issue.value(QStringLiteral("ONCEKIKM")).toDouble(), 2000.0);
    typeInto(w->aracKm(), QStringLiteral("1500"));
    // Moved to 5 days ago, only the 10-day issue is earlier, so ONCEKIKM becomes 1000 and KMFARK
    // is 1500 − 1000 = 500.
    typeInto(w->tarih(), today.addDays(-5).toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(issue.value(QStringLiteral("TARIH")).toDate(), today.addDays(-5));
    QCOMPARE(issue.value(QStringLiteral("ONCEKIKM")).toDouble(), 1000.0);
    QCOMPARE(issue.value(QStringLiteral("KMFARK")).toDouble(), 500.0);

    // The button opens the previous reading for typing; 1200 gives KMFARK 1500 − 1200 = 300.
    w->oncekiKmButton()->click();
    typeInto(w->oncekiKm(), QStringLiteral("1200"));
    QCOMPARE(issue.value(QStringLiteral("KMFARK")).toDouble(), 300.0);
    // Back to today, the hand-typed 1200 stays instead of the 2000 in force then.
    typeInto(w->tarih(), today.toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(issue.value(QStringLiteral("ONCEKIKM")).toDouble(), 1200.0);
    typeInto(w->litre(), QStringLiteral("30"));
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    // ONCEKI_ELLE is committed as 1 for a reading typed by hand.
    QCOMPARE(committed(id, QStringLiteral("ONCEKI_ELLE")).toInt(), 1);
    QCOMPARE(committed(id, QStringLiteral("ONCEKIKM")).toDouble(), 1200.0);
}

void TestCikisGiris::yeniTwiceThenKaydet()
{
    // Yeni moves on to a fresh issue while the ones before wait in a chain, and Kaydet commits the
    // whole chain: three issues here.
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    w->litre()->binding()->write(20);
    // The previous reading is opened, then Yeni closes it again for the next issue and puts the
    // focus back in the date; Form_Giris stays 1.
    w->oncekiKmButton()->click();
    QVERIFY(w->oncekiKm()->isEnabled());
    QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
    QVERIFY(w->tarih()->hasFocus());
    QVERIFY(!w->oncekiKm()->isEnabled());
    QCOMPARE(fuel::Form_Giris, 1);
    choose(w->plaka(), HourPlate);
    w->litre()->binding()->write(20);
    QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
    choose(w->plaka(), HourPlate);
    w->litre()->binding()->write(20);
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    // Three IDs handed back and three rows stored, as nothing was stored before.
    QCOMPARE(w->committedIds().size(), 3);
    QCOMPARE(storedCount(), 3);
}

void TestCikisGiris::yeniChecksTheIssue_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no plate") << "plate" << PlateMissing;
    QTest::newRow("no date") << "date" << DateMissing;
    QTest::newRow("number of a saved issue") << "saved" << BelgeMevcut;
    QTest::newRow("number of an issue before it in the chain") << "chain" << BelgeMevcut;
}

// "Yeni" checks the issue on the screen as "Kaydet" would: a refused issue stays on the
// screen with its message and the focus in the field, the issues before it stay in the
// chain, and once corrected the whole chain is saved.
void TestCikisGiris::yeniChecksTheIssue()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // F-1 is committed first, and the first issue of the chain takes F-2.
    storeIssue(KmPlate, 100, QStringLiteral("F-1"));
    auto w = open(Mode::New);
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    choose(w->plaka(), KmPlate);
    w->litre()->binding()->write(20);
    w->belgeNo()->binding()->write(QStringLiteral("F-2"));
    QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);

    // The second issue, with its fault.
    const QVariant second = issue.value(QStringLiteral("ID"));
    if (fault != QLatin1String("plate"))
        choose(w->plaka(), KmPlate);
    if (fault == QLatin1String("date"))
        w->tarih()->binding()->write(QVariant());
    if (fault == QLatin1String("saved"))
        w->belgeNo()->binding()->write(QStringLiteral("F-1"));
    if (fault == QLatin1String("chain"))
        w->belgeNo()->binding()->write(QStringLiteral("F-2"));
    w->litre()->binding()->write(20);
    QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QVERIFY(w->isVisible());
    QCOMPARE(issue.value(QStringLiteral("ID")), second); // still on the screen
    QWidget* field = message == BelgeMevcut            ? static_cast<QWidget*>(w->belgeNo())
                     : fault == QLatin1String("plate") ? static_cast<QWidget*>(w->plaka())
                                                       : static_cast<QWidget*>(w->tarih());
    QVERIFY(field->hasFocus());
    // Yeni commits nothing, so only the F-1 issue is stored.
    QCOMPARE(storedCount(), 1);

    // Corrected, the chain is saved whole: the first issue, this one, and a third.
    if (fault == QLatin1String("plate"))
        choose(w->plaka(), KmPlate);
    if (fault == QLatin1String("date"))
        w->tarih()->binding()->write(QDate::currentDate());
    // F-3 is unused, so both number rows pass after this.
    if (message == BelgeMevcut)
        w->belgeNo()->binding()->write(QStringLiteral("F-3"));
    QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(issue.value(QStringLiteral("ID")) != second);
    choose(w->plaka(), HourPlate);
    w->litre()->binding()->write(20);
    QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->committedIds().size(), 3);
    QVERIFY(w->committedIds().contains(second));
    // Four rows: the stored F-1 issue and the three of the chain.
    QCOMPARE(storedCount(), 4);
}

// A user without the right to add who opened an issue to change it (F2 on the list) finds
// "Yeni" greyed, and neither its shortcut nor the step itself adds an issue.
void TestCikisGiris::yeniNeedsTheRightToAdd()
{
    data::DirectoryModule& firma = m_ctx->firma;
    // The directory connection holds the users. A user is added with EKLE False and DEGISTIR True,
    // then logged in.
    firma.connect(m_ctx->paths, m_ctx->dbSettings);
    const QVariant user =
        db::Query::scalar(firma.IBTransaction,
                          QStringLiteral("SELECT GEN_ID(GEN_FIRMA_TANIM_ID, 1) FROM RDB$DATABASE"));
    db::Query::exec(firma.IBTransaction,
                    QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, "
                                   "DEGISTIR, INCELE, YONETICI) VALUES (:id, 'BAKAN', 'x', "
                                   "'False', 'False', 'True', 'True', 'False')"),
                    {{QStringLiteral("id"), user}});
    firma.IBTransaction.commitRetaining();
    const QVariant administrator = db::Query::scalar(
        firma.IBTransaction, QStringLiteral("SELECT ID FROM KULLANICI WHERE KULLANICI_ADI = :n"),
        {{QStringLiteral("n"), TempInstallation::user()}});
    firma.logIn(user);
    // On scope exit, including an early return from a failing check, the administrator is logged
    // back in and the directory is disconnected.
    struct Back
    {
        data::DirectoryModule& firma;
        QVariant id;
        ~Back()
        {
            firma.logIn(id);
            firma.disconnect();
        }
    } back{firma, administrator};
    QVERIFY(!firma.rights().may(data::UserRights::Ekle));

    const QVariant stored = storeIssue(KmPlate, 100);
    auto w = open(Mode::Edit, stored);
    QVERIFY(!w->yeniButton()->isEnabled());
    QCOMPARE(w->yeniButton()->toolTip(), QStringLiteral("\"Ekle\" yetkiniz yok."));
    w->aracKm()->setFocus();
    testsupport::retype(w->aracKm(), QStringLiteral("250"));
    // A click on the greyed button and a direct call to yeni() must both leave the stored issue
    // current.
    QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
    w->yeni();
    QCOMPARE(m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ID")), stored);
    QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->committedIds(), QVector<QVariant>{stored});
    QCOMPARE(storedCount(), 1);
    // Kaydet still commits the edit: the 250 retyped into aracKm.
    QCOMPARE(storedRow(stored).value(QStringLiteral("ARACKM")).toDouble(), 250.0);
}

void TestCikisGiris::iptalAfterYeni_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("stay") << int(QMessageBox::No);
    QTest::newRow("throw the chain away") << int(QMessageBox::Yes);
}

// "İptal" after "Yeni" would throw the whole chain away: it asks first, as Esc does.
void TestCikisGiris::iptalAfterYeni()
{
    QFETCH(int, answer);
    // One committed issue, so storedCount is 1 when the chain is discarded.
    storeIssue(KmPlate, 500);
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    w->litre()->binding()->write(20);
    QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
    choose(w->plaka(), KmPlate);
    w->litre()->binding()->write(20);
    ui::MessageBox::enqueueAnswer(QMessageBox::StandardButton(answer));
    QTest::mouseClick(w->iptalButton(), Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, Question);
    // No keeps the window. Kaydet then commits the two chain issues, making 3 rows.
    if (answer == QMessageBox::No) {
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->committedIds().size(), 2);
        QCOMPARE(storedCount(), 3);
        return;
    }
    QVERIFY(!w->isVisible());
    QVERIFY(w->committedIds().isEmpty());
    QCOMPARE(fuel::Form_Giris, 0);
    m_ctx->dm.Tr_Edit.commitRetaining(); // nothing of the window is left to commit
    QCOMPARE(storedCount(), 1);
}

void TestCikisGiris::buttonLeavesTheField_data()
{
    QTest::addColumn<QString>("field"); // typed into last
    QTest::addColumn<QString>("how");   // what moves the user on
    QTest::addColumn<QVariantMap>("expected");
    // Litres 40 were typed and left (price 40, counter 5000, 400 litres in the tanker),
    // then 50 typed over them; the km reading 15100 left, then 15320 typed (previous 15000).
    const QVariantMap litres{
        {"ALINANLITRE", 50}, {"TUTARI", 2000}, {"SAYAC_SON", 5050}, {"TANKER_KALAN", 350}};
    const QVariantMap km{{"ARACKM", 15320}, {"KMFARK", 320}};
    for (const QString& how : {QStringLiteral("Kaydet"), QStringLiteral("Yeni"),
                               QStringLiteral("Yazdır"), QStringLiteral("Alt+K")}) {
        QTest::newRow(qPrintable(QStringLiteral("litres, ") + how)) << "litre" << how << litres;
        QTest::newRow(qPrintable(QStringLiteral("km, ") + how)) << "km" << how << km;
    }
}

// A clerk types into a field and goes straight to a button with the mouse (or its
// shortcut): the field's computations run before the button acts, so what is saved,
// carried into the next issue's chain or printed has the figures of what was typed.
void TestCikisGiris::buttonLeavesTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QVariantMap, expected);
    data::CompanyModule& dm = m_ctx->dm;
    // The vehicle was last at 15000 km; the tanker's counter ended at 5000 with 400 litres
    // left in it.
    const QVariant last = storeIssue(KmPlate, 15000);
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("UPDATE AKARYAKIT_CIKIS SET CIKISYAPILANTANKER = :t, "
                                   "SAYAC_SON = 5000 WHERE ID = :id"),
                    {{QStringLiteral("t"), m_tankerId}, {QStringLiteral("id"), last}});
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("UPDATE AKARYAKIT_TANKERLER SET BASLANGICMIKTARI = 430 "
                                   "WHERE ID = :t"),
                    {{QStringLiteral("t"), m_tankerId}});
    dm.Tr_Edit1.commitRetaining();

    auto w = open(Mode::New);
    const QVariant id = dm.Tbl_Cikis.value(QStringLiteral("ID"));
    choose(w->plaka(), KmPlate);
    choose(w->tanker(), Tanker);
    // Price 40, so TUTARI follows the litres: 40 × 40 = 1600 after the first Enter, 50 × 40 = 2000
    // expected.
    w->fiyat()->binding()->write(40);
    const bool litre = field == QLatin1String("litre");
    // The km rows need litres too, or Kaydet and Yeni would refuse the issue.
    if (!litre)
        w->litre()->binding()->write(10);
    ui::NumberBox* box = litre ? w->litre() : w->aracKm();
    testsupport::retype(box, litre ? QStringLiteral("40") : QStringLiteral("15100"));
    QTest::keyClick(box, Qt::Key_Return);
    // After Enter the first figure is worked out: TUTARI 1600, or KMFARK 15100 − 15000 = 100.
    QCOMPARE(
        dm.Tbl_Cikis.value(litre ? QStringLiteral("TUTARI") : QStringLiteral("KMFARK")).toDouble(),
        litre ? 1600.0 : 100.0);
    // Retyped but not left, so only the button or shortcut below can run the field's computations.
    testsupport::retype(box, litre ? QStringLiteral("50") : QStringLiteral("15320"));

    QVariantMap printed;
    if (how == QLatin1String("Kaydet")) {
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    } else if (how == QLatin1String("Alt+K")) {
        // Alt+K is sent to the field still being edited.
        QTest::keyClick(box, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!w->isVisible()); // a mnemonic clicks the button a moment later
    } else if (how == QLatin1String("Yeni")) {
        // Yeni must carry the typed figures into the chain. The next issue, on the hour plate with
        // 20 litres, is then committed with it by Kaydet.
        QTest::mouseClick(w->yeniButton(), Qt::LeftButton);
        QVERIFY(dm.Tbl_Cikis.value(QStringLiteral("ID")) != id);
        choose(w->plaka(), HourPlate);
        w->litre()->binding()->write(20);
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    } else {
        bool reached = false;
        // While the preview is open, the handler copies the dataset's current values for the
        // expected columns and closes it. Kaydet follows.
        testsupport::onModal<printing::ReportPreview>(
            [&](printing::ReportPreview* p) {
                for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                    printed[it.key()] = dm.Tbl_Cikis.value(it.key());
                p->reject();
            },
            &reached);
        QTest::mouseClick(w->yazdirButton(), Qt::LeftButton);
        QVERIFY(reached);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(qAbs(printed.value(it.key()).toDouble() - it.value().toDouble()) < 1e-6,
                     qPrintable(it.key() + QStringLiteral(" printed as ") +
                                printed.value(it.key()).toString()));
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    }
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    // The first issue is among those handed back, and its committed columns are compared with the
    // expected figures.
    QVERIFY(w->committedIds().contains(id));
    const QVariantMap row = storedRow(id);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(
            qAbs(row.value(it.key()).toDouble() - it.value().toDouble()) < 1e-6,
            qPrintable(it.key() + QStringLiteral(" stored as ") + row.value(it.key()).toString()));
}

void TestCikisGiris::esc_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // With nothing typed Esc asks nothing, so the queued No goes unused.
    QTest::newRow("nothing typed") << false << int(QMessageBox::No) << true;
    QTest::newRow("typed, stay") << true << int(QMessageBox::No) << false;
    QTest::newRow("typed, leave") << true << int(QMessageBox::Yes) << true;
}

// Esc discards what the window posted (a later commit of Tr_Edit stores none of it),
// asking first when the user changed a field.
void TestCikisGiris::esc()
{
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    auto w = open(Mode::New);
    if (typed) {
        // Typing X-1 into belgeNo counts as a change, so Esc asks the question.
        w->belgeNo()->setFocus();
        testsupport::typeText(w->belgeNo(), QStringLiteral("X-1"));
    }
    ui::MessageBox::enqueueAnswer(QMessageBox::StandardButton(answer));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), typed ? 1 : 0);
    if (typed)
        QCOMPARE(shown[0].text, Question);
    QCOMPARE(!w->isVisible(), closes);
    if (!closes) {
        // The window stayed open; it is closed with İptal and Yes.
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        w->iptalButton()->click();
        QVERIFY(!w->isVisible());
    }
    // Committing Tr_Edit after the window closed must store nothing the window posted.
    m_ctx->dm.Tr_Edit.commitRetaining();
    QCOMPARE(storedCount(), 0);
    QCOMPARE(fuel::Form_Giris, 0);
}

void TestCikisGiris::openIssueEntryReturnsIds()
{
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    // The row is prepared as the list does: appended, filled, posted and put in edit, with
    // Form_Giris 1.
    issue.open();
    issue.append();
    issue.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    issue.setValue(QStringLiteral("ARACPLAKANO"), KmPlate);
    issue.setValue(QStringLiteral("ALINANLITRE"), 30);
    issue.post();
    issue.edit();
    const QVariant id = issue.value(QStringLiteral("ID"));
    fuel::Form_Giris = 1;
    bool reached = false;
    // The handler is registered before the modal window opens, and clicks Kaydet once it appears.
    // openIssueEntry returns after the window closes.
    testsupport::onModal<TFrmAkaryakit_CikisGiris>(
        [](TFrmAkaryakit_CikisGiris* w) { w->kaydetButton()->click(); }, &reached);
    const QVector<QVariant> ids = fuel::openIssueEntry(*m_ctx, nullptr);
    QVERIFY(reached);
    QCOMPARE(ids, QVector<QVariant>{id});
    QCOMPARE(fuel::Form_Giris, 0);
}

// Saving a new issue remembers route, station, tanker and price for the next new one;
// an edited issue leaves Yeni.ini alone.
void TestCikisGiris::defaultsOnlyForNewIssues()
{
    {
        auto w = open(Mode::New);
        choose(w->plaka(), KmPlate);
        w->guzergah()->binding()->write(QStringLiteral("OCAK - ŞANTİYE"));
        choose(w->istasyon(), Station);
        choose(w->tanker(), Tanker);
        choose(w->santiye(), QStringLiteral("BARAJ"));
        w->fiyat()->binding()->write(32.5);
        w->litre()->binding()->write(30);
        w->kaydetButton()->click();
        QVERIFY(!w->isVisible());
    }
    // The TANKER key under YENI holds the tanker's name as UTF-8 text.
    data::IniFile ini(settingsFile(QStringLiteral("Yeni.ini")));
    QVERIFY(ini.load());
    QCOMPARE(QString::fromUtf8(ini.value("YENI", "TANKER")), Tanker);
    QFile file(settingsFile(QStringLiteral("Yeni.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept so the edit below can be shown to leave the file untouched.
    const QByteArray remembered = file.readAll();
    file.close();

    auto w = open(Mode::New);
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    // The next new issue takes the route, station, tanker, price and SANTIYE from the file, but
    // the plate stays empty.
    QCOMPARE(w->guzergah()->currentText(), QStringLiteral("OCAK - ŞANTİYE"));
    QCOMPARE(issue.value(QStringLiteral("ALINANCARI")), m_stationId);
    QCOMPARE(issue.value(QStringLiteral("CIKISYAPILANTANKER")).toInt(), m_tankerId.toInt());
    QCOMPARE(issue.value(QStringLiteral("LITREFIYATI")).toDouble(), 32.5);
    QCOMPARE(w->santiye()->currentText(), QStringLiteral("BARAJ"));
    QVERIFY(w->plaka()->currentText().isEmpty());
    // The tanker's figures the defaults brought are not saved: "İptal" asks, as Esc does.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QVERIFY(!w->isVisible());

    // An edit with other values saved: the file stays as it was.
    const QVariant stored = storeIssue(KmPlate, 100);
    auto e = open(Mode::Edit, stored);
    QVERIFY(e->istasyon()->currentText().isEmpty()); // no defaults for an edit
    e->guzergah()->binding()->write(QStringLiteral("BAŞKA YOL"));
    e->fiyat()->binding()->write(40);
    e->kaydetButton()->click();
    QVERIFY(!e->isVisible());
    // Byte for byte the same: saving the edit did not rewrite the file.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), remembered);
}

void TestCikisGiris::driverRememberedOnlyAfterKaydet()
{
    const QString driver = QStringLiteral("İSMAİL ÇAKIR");
    auto w = open(Mode::New);
    w->sofor()->setFocus();
    testsupport::typeText(w->sofor(), driver);
    QTest::keyClick(w->sofor(), Qt::Key_Return);
    w->kaydetButton()->click(); // refused: no plate
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QFile file(settingsFile(QStringLiteral("MruSofor.ini")));
    // Reads the file's lines split on CRLF. A file that does not exist yields an empty list.
    auto lines = [&] {
        QStringList l;
        if (file.open(QIODevice::ReadOnly)) {
            l = QString::fromLatin1(file.readAll())
                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            file.close();
        }
        return l;
    };
    // The refused Kaydet wrote no driver.
    QVERIFY(lines().isEmpty());
    choose(w->plaka(), KmPlate);
    w->litre()->binding()->write(30);
    w->kaydetButton()->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(lines().size(), 1);
    auto again = open(Mode::New);
    // The saved driver is the first entry in a fresh window's list.
    QCOMPARE(again->sofor()->entries().entries().value(0), driver);
    again->iptalButton()->click();
}

// The receipt previews the issue on the screen, not yet saved, and no other.
void TestCikisGiris::receiptShowsThisIssueOnly()
{
    // Another issue is committed with ESKİ-1, which the receipt must not show.
    storeIssue(HourPlate, 0, QStringLiteral("ESKİ-1"));
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    w->belgeNo()->binding()->write(QStringLiteral("FİŞ-77"));
    QString text;
    bool reached = false;
    testsupport::onModal<printing::ReportPreview>(
        [&](printing::ReportPreview* p) {
            // If no report was prepared, the text stays empty and the contains checks fail.
            if (p->prepared())
                text = p->prepared()->lines().join(QLatin1Char('\n'));
            p->reject();
        },
        &reached);
    w->yazdirButton()->click();
    QVERIFY(reached);
    QVERIFY2(text.contains(QStringLiteral("FİŞ-77")), qPrintable(text));
    QVERIFY2(text.contains(KmPlate), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("ESKİ-1")), qPrintable(text));
    QVERIFY(w->isVisible());

    // "Çıktı Tasarla": the same template over the issue's columns in the designer.
    QString title;
    QStringList fields;
    // The designer's title must name Fis.fr3, and its field list must include these four issue
    // columns.
    testsupport::onModal<printing::ReportDesigner>(
        [&](printing::ReportDesigner* d) {
            title = d->windowTitle();
            for (int i = 0; i < d->fieldList()->count(); ++i)
                fields << d->fieldList()->item(i)->text();
            d->reject();
        },
        &reached);
    w->tasarlaButton()->click();
    QVERIFY(reached);
    QVERIFY2(title.contains(QStringLiteral("Fis.fr3")), qPrintable(title));
    for (const char* f : {"BELGENO", "ARACPLAKANO", "TANKER_KALAN", "DEPO_FULL"})
        QVERIFY2(fields.contains(QLatin1String(f)), f);

    // "Tanker Durum" opens the tanker status screen.
    testsupport::onModal<reports::TFrmAkaryakit_TankerDurum>(
        [](reports::TFrmAkaryakit_TankerDurum* t) { t->reject(); }, &reached);
    w->tankerDurumButton()->click();
    QVERIFY(reached);
    QVERIFY(w->isVisible());
    w->iptalButton()->click();
    // Only the stored issue is committed: previewing, designing and the status screen saved
    // nothing.
    QCOMPARE(storedCount(), 1);
}

// "Ekle" beside the plate and the station: the vehicle picked with "<< KAYIT SEÇ" and
// the station added there come back into the issue (the plate's look-ups run).
void TestCikisGiris::ekleReturnsTheChosenRow()
{
    storeIssue(HourPlate, 0);
    auto w = open(Mode::New);
    bool reached = false;
    // In the vehicle list the hour plate is located and returned with kayitSec. The plate's
    // look-ups then switch the reading field and show the 200 lt capacity.
    testsupport::onModal<masterdata::TFrmAkaryakit_Araclar>(
        [](masterdata::TFrmAkaryakit_Araclar* s) {
            db::Dataset* rows = s->dataset();
            rows->locate(QStringLiteral("PLAKANO"), HourPlate);
            s->kayitSec();
        },
        &reached);
    w->aracEkleButton()->click();
    QVERIFY(reached);
    QCOMPARE(m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ARACPLAKANO")).toString(), HourPlate);
    QCOMPARE(w->plaka()->currentText(), HourPlate);
    QCOMPARE(w->kapasiteLabel()->text(), QStringLiteral("200 lt"));
    QVERIFY(w->sonSaat()->isEnabled());
    QVERIFY(!w->aracKm()->isEnabled());

    const QString name = QStringLiteral("YENİ İSTASYON");
    bool added = false;
    // Nested: the station list opens, its Ekle button opens the station entry, and the name is
    // typed into the first focused field and saved. Closing the list with Kapat leaves the new
    // station chosen in the issue.
    testsupport::onModal<masterdata::TFrmAkaryakit_Cari>(
        [&](masterdata::TFrmAkaryakit_Cari* s) {
            testsupport::onModal<masterdata::TFrmAkaryakit_CariGiris>(
                [&](masterdata::TFrmAkaryakit_CariGiris* e) {
                    QWidget* first = QApplication::focusWidget();
                    testsupport::typeText(first, name);
                    e->kaydetButton()->click();
                },
                &added);
            s->ekleButton()->click();
            s->kapatButton()->click();
        },
        &reached);
    w->istasyonEkleButton()->click();
    QVERIFY(reached);
    QVERIFY(added);
    QCOMPARE(w->istasyon()->currentText(), name);
    QVERIFY(!m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ALINANCARI")).isNull());
    w->iptalButton()->click();
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

// With VEK_GRAB_DIR set, a picture of an issue from a tanker, for a look by eye.
void TestCikisGiris::grab()
{
    // Skipped unless the environment variable names a directory.
    const QString dir = qEnvironmentVariable("VEK_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    storeIssue(KmPlate, 15000);
    auto w = open(Mode::New);
    choose(w->plaka(), KmPlate);
    choose(w->tanker(), Tanker);
    // Typed as a clerk types: each figure followed by Enter, the last one left with a
    // click on another field.
    for (const auto& [box, text] :
         {std::pair<QWidget*, QString>{w->sofor(), QStringLiteral("Şükrü Öztürk")},
          {w->aracKm(), QStringLiteral("15320")},
          {w->litre(), QStringLiteral("48")},
          {w->fiyat(), QStringLiteral("41,35")}}) {
        testsupport::retype(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // 50 is retyped over 48 and left by clicking belgeNo, so the picture shows the figures after a
    // mouse exit.
    testsupport::retype(w->litre(), QStringLiteral("50"));
    QTest::mouseClick(w->belgeNo(), Qt::LeftButton);
    QVERIFY(w->belgeNo()->hasFocus());
    QVERIFY(w->QWidget::grab().save(dir + QStringLiteral("/cikisgiris.png")));
    // The typed changes make İptal ask, so Yes is queued.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    QTest::mouseClick(w->iptalButton(), Qt::LeftButton);
}

// Builds the QApplication the widget tests need and runs every private slot.
QTEST_MAIN(TestCikisGiris)
#include "tst_cikisgiris.moc"
