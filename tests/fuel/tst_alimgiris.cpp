// The fuel purchase entry over a real company database, offscreen: the three ways it
// opens, the amount, the checks of Kaydet in their order, İptal and Esc asking when work
// would be lost and what they leave in the database, the station list beside the station, two users
// saving the same purchase, and the tanker's stock after a purchase.

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/PurchaseComputations.h"
#include "fuel/PurchaseEntry.h"
#include "fuel/TFrmAkaryakit_AlimGiris.h"
#include "masterdata/TFrmAkaryakit_Cari.h"
#include "masterdata/TFrmAkaryakit_CariGiris.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using fuel::TFrmAkaryakit_AlimGiris;
using testsupport::TempInstallation;

namespace {

const QString Tanker = QStringLiteral("ÇAMLIK TANKERİ");
const QString OtherTanker = QStringLiteral("YEDEK TANKER");
const QString Station = QStringLiteral("ŞEHİR PETROL");
// Text of the question İptal and Esc show before dropping typed or posted work; it is compared
// exactly, so any change to the window's wording must be made here too.
const QString Question = QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?");
// The three required-field messages are compared exactly by requiredFieldsInOrder, and the one
// expected also decides which field must hold the focus afterwards.
const QString StationMissing = QStringLiteral("\"Alındığı Yer\" Bölümünü Boş Bıraktınız!");
const QString LitresMissing = QStringLiteral("\"Alınan Litre\" Bölümünü Boş Bıraktınız!");
const QString TankerMissing = QStringLiteral("\"Dökülen Tanker\" Bölümünü Boş Bıraktınız!");
// Message for a document number already held by another purchase; unlike the required-field
// messages it comes with the caption "Bilgi".
const QString BelgeMevcut = QStringLiteral("Belge No Mevcut !");

// Builds the litres message from the figure as the window displays it, with a decimal comma and
// two places: 0 gives "0,00" and -0.01 gives "-0,01".
QString notAbove0(const QString& shown)
{
    return QStringLiteral("\"Alınan Litre\" sıfırdan büyük olmalıdır; girilen: %1.").arg(shown);
}

// How open() prepares Tbl_Giris before the window is built; data rows carry it as an int and cast
// it back with Mode(mode).
enum class Mode
{
    New,
    Edit,
    Copy
};

} // namespace

// The tests share one temporary installation and company context for the whole run; init empties
// the purchase, issue and transfer tables before each test and puts the message box in test mode.
class TestAlimGiris : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowLooks();
    void enterRunsThroughTheFields();
    void opensAndSaves_data();
    void opensAndSaves();
    void amount_data();
    void amount();
    void amountOnKaydet_data();
    void amountOnKaydet();
    void amountBeyondItsColumn();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void emptyDateIsAccepted();
    void belgeNo_data();
    void belgeNo();
    void iptal_data();
    void iptal();
    void esc_data();
    void esc();
    void stationListBesideTheStation();
    void twoUsersSaveOnePurchase();
    void transferPurchaseIsRefused();
    void stockFollowsThePurchase();
    void openPurchaseEntryReturnsIds();
    void grab();

private:
    // Prepares Tbl_Giris as the purchase list does and builds the window over it.
    std::unique_ptr<TFrmAkaryakit_AlimGiris> open(Mode mode, const QVariant& id = QVariant());
    // Inserts and commits a purchase through Tr_Edit1 with the fixed station and tanker and a
    // price of 1, returning its generated ID; an empty belge is stored as NULL, not as an empty
    // text.
    QVariant storePurchase(const QString& belge, double litres = 100, double amount = 999);
    // Committed purchases, as another transaction sees them.
    int storedCount();
    // Reads one column of one committed purchase; the column name is put into the SQL text itself,
    // so only names written in these tests go there.
    QVariant stored(const QVariant& id, const QString& column);
    // Stock of m_tankerId as the report procedure computes it from committed rows; tests compare
    // it only as a difference from an earlier reading.
    double stock();
    // Picks an entry by its shown text, failing the test when it is absent, and writes the entry's
    // key through the box's binding.
    static void choose(ui::LookupCombo* box, const QString& text);
    // The purchase a user would save: station, litres and tanker.
    void fill(TFrmAkaryakit_AlimGiris* w, double litres = 500);

    // Created once in initTestCase; every open() and every window uses the context opened from it.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    // Keys looked up by name once in initTestCase; they stay valid in every test, since init never
    // deletes tankers or stations.
    QVariant m_tankerId;
    QVariant m_otherTankerId; // the source of the transfers
    QVariant m_stationId;
};

void TestAlimGiris::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    data::CompanyModule& dm = m_ctx->dm;
    // All four transactions are started before any dataset or query uses them;
    // twoUsersSaveOnePurchase repeats this same preparation for its second context.
    for (db::Transaction* t : {&dm.Tr_Edit, &dm.Tr_Edit1, &dm.Tr_List, &dm.tr_Alim})
        t->start();
    dm.Tbl_Tanimlar.open();
    dm.applyFormats();
    // Each tanker starts with 1000 litres in a capacity of 20000; stock() is only compared with an
    // earlier reading, so that starting amount never enters an expectation.
    for (const QString& name : {Tanker, OtherTanker})
        db::Query::exec(dm.Tr_Edit1,
                        QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, "
                                       "KAPASITESI, BASLANGICMIKTARI) VALUES "
                                       "(GEN_ID(GEN_AKARYAKIT_TANKERLER_ID, 1), :n, 20000, 1000)"),
                        {{QStringLiteral("n"), name}});
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_CARI (ID, ADI) VALUES "
                                   "(GEN_ID(GEN_AKARYAKIT_CARI_ID, 1), :n)"),
                    {{QStringLiteral("n"), Station}});
    // The fuel type grab() later picks by this name.
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_TURU (ID, AKARYAKIT_TURU) VALUES "
                                   "(GEN_ID(GEN_AKARYAKIT_TURU_ID, 1), 'MOTORİN TEST')"));
    // Committed before the IDs are read back so that Tr_List, the window's transactions and the
    // second context of twoUsersSaveOnePurchase all see these rows.
    dm.Tr_Edit1.commitRetaining();
    m_tankerId = db::Query::scalar(
        dm.Tr_Edit1, QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER WHERE TANKERADI = :n"),
        {{QStringLiteral("n"), Tanker}});
    m_otherTankerId = db::Query::scalar(
        dm.Tr_Edit1, QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER WHERE TANKERADI = :n"),
        {{QStringLiteral("n"), OtherTanker}});
    m_stationId = db::Query::scalar(dm.Tr_Edit1,
                                    QStringLiteral("SELECT ID FROM AKARYAKIT_CARI WHERE ADI = :n"),
                                    {{QStringLiteral("n"), Station}});
}

void TestAlimGiris::init()
{
    // In test mode messages are recorded and answered from a queue instead of shown; takeShown
    // here throws away whatever an earlier test left recorded.
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    data::CompanyModule& dm = m_ctx->dm;
    // Tbl_Giris is closed and Tr_Edit rolled back first, so nothing a previous window posted
    // survives the deletes or is stored by a later commit of Tr_Edit.
    dm.Tbl_Giris.close();
    dm.Tr_Edit.rollbackRetaining();
    // Transfers go first; a transfer keeps a purchase of its own in AKARYAKIT_ALIM, as belgeNo and
    // transferPurchaseIsRefused show.
    for (const char* table : {"TANKER_AKTARIM", "AKARYAKIT_ALIM", "AKARYAKIT_CIKIS"})
        db::Query::exec(dm.Tr_Edit1, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    dm.Tr_Edit1.commitRetaining();
    // Tr_List is committed as well so its next read already sees the emptied tables.
    dm.Tr_List.commitRetaining();
}

void TestAlimGiris::cleanup()
{
    // QtTest runs cleanup after every test function, also after a failed one, so test mode never
    // leaks into the next test.
    ui::MessageBox::setTestMode(false);
}

QVariant TestAlimGiris::storePurchase(const QString& belge, double litres, double amount)
{
    data::CompanyModule& dm = m_ctx->dm;
    // The ID is drawn from the generator first, so the caller gets it without a lookup by document
    // number, which may be NULL or repeated.
    const QVariant id = db::Query::scalar(
        dm.Tr_Edit1, QStringLiteral("SELECT GEN_ID(GEN_AKARYAKIT_ALIM_ID, 1) FROM RDB$DATABASE"));
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_ALIM (ID, TARIH, KAYITTARIHI, BELGENO, "
                                   "ALINDIGIYER, DOKULENTANKER, ALINANLITRE, LITREFIYATI, TUTARI) "
                                   "VALUES (:id, CURRENT_DATE, CURRENT_TIMESTAMP, :belge, :cari, "
                                   ":tanker, :litre, 1, :tutar)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("belge"), belge.isEmpty() ? QVariant() : QVariant(belge)},
                     {QStringLiteral("cari"), m_stationId},
                     {QStringLiteral("tanker"), m_tankerId},
                     {QStringLiteral("litre"), litres},
                     {QStringLiteral("tutar"), amount}});
    // Committed at once, so the window's transactions and Tr_List read the purchase as stored.
    dm.Tr_Edit1.commitRetaining();
    return id;
}

int TestAlimGiris::storedCount()
{
    // Committing Tr_List ends its snapshot, so the count includes what Tr_Edit, Tr_Edit1 or a
    // window committed since the last read.
    m_ctx->dm.Tr_List.commitRetaining();
    return db::Query::scalar(m_ctx->dm.Tr_List,
                             QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_ALIM"))
        .toInt();
}

QVariant TestAlimGiris::stored(const QVariant& id, const QString& column)
{
    // Same refresh as storedCount, so a value saved by a window a moment before is the one read.
    m_ctx->dm.Tr_List.commitRetaining();
    return db::Query::scalar(
        m_ctx->dm.Tr_List,
        QStringLiteral("SELECT %1 FROM AKARYAKIT_ALIM WHERE ID = :id").arg(column),
        {{QStringLiteral("id"), id}});
}

double TestAlimGiris::stock()
{
    // SP_RAPOR4 is called with two NULL arguments and its row for m_tankerId gives MEVCUTLT.
    m_ctx->dm.Tr_List.commitRetaining();
    return db::Query::scalar(m_ctx->dm.Tr_List,
                             QStringLiteral("SELECT MEVCUTLT FROM SP_RAPOR4(NULL, NULL) "
                                            "WHERE OP_ID = :t"),
                             {{QStringLiteral("t"), m_tankerId}})
        .toDouble();
}

void TestAlimGiris::choose(ui::LookupCombo* box, const QString& text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    // The key goes through the binding into the bound field, so the purchase holds the station's
    // or tanker's ID as the checks of Kaydet read it.
    box->binding()->write(box->keyAt(i));
}

void TestAlimGiris::fill(TFrmAkaryakit_AlimGiris* w, double litres)
{
    // These are the three fields Kaydet requires; with them set, every check in
    // requiredFieldsInOrder passes.
    choose(w->istasyon(), Station);
    choose(w->tanker(), Tanker);
    w->litre()->binding()->write(litres);
}

std::unique_ptr<TFrmAkaryakit_AlimGiris> TestAlimGiris::open(Mode mode, const QVariant& id)
{
    db::Dataset& purchase = m_ctx->dm.Tbl_Giris;
    switch (mode) {
    case Mode::New:
        // New: an empty read with a null ID, then startNewPurchase; the tests read the new row's
        // ID from Tbl_Giris before saving and compare it with committedIds.
        fuel::readPurchaseRow(purchase, QVariant());
        fuel::startNewPurchase(purchase);
        break;
    case Mode::Edit:
        // Edit: the stored row is read and put in edit state, so Kaydet updates it and storedCount
        // does not grow.
        fuel::readPurchaseRow(purchase, id);
        purchase.edit();
        break;
    // Copy: appendCopy adds a row holding the source's values, its document number included, which
    // is why belgeNo expects a copy to be refused.
    case Mode::Copy: {
        fuel::readPurchaseRow(purchase, id);
        // As the list leaves it: untouched until the user changes it.
        purchase.appendCopy();
        break;
    }
    }
    // The window is built only after Tbl_Giris is in the state the chosen mode needs.
    auto w = std::make_unique<TFrmAkaryakit_AlimGiris>(*m_ctx);
    w->show();
    QApplication::setActiveWindow(w.get());
    // Only a warning: a window that never becomes active still runs, and the focus checks of the
    // tests then fail on their own.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the entry window did not become active");
    return w;
}

void TestAlimGiris::windowLooks()
{
    auto w = open(Mode::New);
    QCOMPARE(w->windowTitle(), QStringLiteral("Akaryakıt Alış"));
    // Without a close button, leaving the window goes through İptal or Esc, whose questions are
    // tested in iptal and esc.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(w->tarih()->hasFocus());
    QVERIFY(w->tutar()->isReadOnly());
    // These buttons never take the focus, so a click leaves it in the field being edited;
    // amountOnKaydet depends on this.
    for (QPushButton* b : {w->kaydetButton(), w->iptalButton(), w->istasyonButton()})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w->istasyonButton()->text(), QStringLiteral("..."));
    // The date of a new purchase is today; nothing else is filled in.
    QCOMPARE(w->tarih()->date(), QDate::currentDate());
    QVERIFY(w->istasyon()->currentText().isEmpty());
    QVERIFY(w->tutar()->text().isEmpty());
    // The choices cannot be emptied with Delete.
    choose(w->istasyon(), Station);
    w->istasyon()->setFocus();
    QTest::keyClick(w->istasyon(), Qt::Key_Delete);
    // After Delete the bound field still holds the station's ID, not NULL.
    QCOMPARE(m_ctx->dm.Tbl_Giris.value(QStringLiteral("ALINDIGIYER")), m_stationId);
    // A Yes is queued because the chosen station may count as work to lose; either way the window
    // must close.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QVERIFY(!w->isVisible());
}

void TestAlimGiris::enterRunsThroughTheFields()
{
    auto w = open(Mode::New);
    // Nine fields in the order Enter visits them; the three buttons are not among them.
    const QList<QWidget*> expected{w->tarih(),   w->belgeNo(), w->istasyon(),
                                   w->yakit(),   w->litre(),   w->fiyat(),
                                   w->iskonto(), w->tanker(),  w->aciklama()};
    QList<QWidget*> seen;
    // Each turn records the focused widget and then presses Enter in it, so the list grows by the
    // field reached before each move.
    for (int i = 0; i < expected.size(); ++i) {
        seen << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(seen, expected);
    // After the ninth Enter the focus is back on the date, and Up from there goes to the last
    // field.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->tarih()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->aciklama()));
    // Nothing was typed, so İptal closes without a question and no answer is queued.
    w->iptalButton()->click();
}

void TestAlimGiris::opensAndSaves_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("new") << int(Mode::New);
    QTest::newRow("edit") << int(Mode::Edit);
    QTest::newRow("copy") << int(Mode::Copy);
}

// Each way of opening saves with "Kaydet", commits and hands back the purchase saved.
void TestAlimGiris::opensAndSaves()
{
    QFETCH(int, mode);
    // The source has no document number, so a copy of it does not trip the duplicate check of
    // Kaydet.
    const QVariant source = storePurchase(QString());
    auto w = open(Mode(mode), source);
    // Read before saving: for New and Copy this is the new row's ID, for Edit the source's.
    const QVariant id = m_ctx->dm.Tbl_Giris.value(QStringLiteral("ID"));
    fill(w.get(), 750.5);
    // The apostrophe in the number must be stored unchanged, as the BELGENO check below requires.
    w->belgeNo()->binding()->write(QStringLiteral("FT'2024/1"));
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    // committedIds must hold exactly the one ID read from Tbl_Giris.
    QCOMPARE(w->committedIds(), QVector<QVariant>{id});
    // Edit updates the source row; New and Copy add a second row beside it.
    QCOMPARE(storedCount(), Mode(mode) == Mode::Edit ? 1 : 2);
    QCOMPARE(stored(id, QStringLiteral("ALINANLITRE")).toDouble(), 750.5);
    QCOMPARE(stored(id, QStringLiteral("BELGENO")).toString(), QStringLiteral("FT'2024/1"));
    // The test expects ISLEM_YERI stored as 0 in all three modes.
    QCOMPARE(stored(id, QStringLiteral("ISLEM_YERI")).toInt(), 0);
}

void TestAlimGiris::amount_data()
{
    // Typed into litres, price and discount (an empty text empties the field), each
    // left with Enter; the purchase opened held 100 litres at 1 with an amount of 999.
    QTest::addColumn<QString>("litres");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<double>("amount");
    // The rows fit amount = litres × price × (1 − discount / 100): 1000 × 30 × (1 − 2/100) =
    // 29400, and a discount of -10 gives 30000 × 1.1 = 33000; an emptied price counts as 0.
    QTest::newRow("no discount") << "1000"
                                 << "30"
                                 << "" << 30000.0;
    QTest::newRow("discount 2") << "1000"
                                << "30"
                                << "2" << 29400.0;
    QTest::newRow("discount 0") << "1000"
                                << "30"
                                << "0" << 30000.0;
    QTest::newRow("negative discount adds") << "1000"
                                            << "30"
                                            << "-10" << 33000.0;
    QTest::newRow("price 0") << "1000"
                             << "0"
                             << "" << 0.0;
    QTest::newRow("price emptied") << "1000"
                                   << ""
                                   << "2" << 0.0;
    QTest::newRow("litres 0") << "0"
                              << "30"
                              << "" << 0.0;
    QTest::newRow("negative litres") << "-10"
                                     << "30"
                                     << "" << -300.0;
    // Typed with dot grouping and comma decimals: 1234.5 × 41.35 = 51046.575, and × (1 − 0.015) =
    // 50280.876…, which the 0.01 tolerance in amount() accepts.
    QTest::newRow("decimals") << "1.234,5"
                              << "41,35"
                              << "1,5" << 50280.88;
}

void TestAlimGiris::amount()
{
    QFETCH(QString, litres);
    QFETCH(QString, price);
    QFETCH(QString, discount);
    QFETCH(double, amount);
    auto w = open(Mode::Edit, storePurchase(QString(), 100, 999));
    // The focus starts in litres; each Enter moves it on, litres to price to discount, and the
    // third Enter lands on the tanker, as enterRunsThroughTheFields lists.
    w->litre()->setFocus();
    for (const QString& text : {litres, price, discount}) {
        testsupport::retype(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->tanker()));
    // No message comes even for 0 or negative litres: the window checks the litres only on Kaydet.
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    const double got = m_ctx->dm.Tbl_Giris.value(QStringLiteral("TUTARI")).toDouble();
    // Compared within 0.01 because the decimals row's exact amount has more places than the stored
    // figure.
    QVERIFY2(qAbs(got - amount) < 0.01, qPrintable(QString::number(got, 'f', 4)));
    // The computation without the window gives the same.
    fuel::tutarhesapla(m_ctx->dm.Tbl_Giris);
    QVERIFY(qAbs(m_ctx->dm.Tbl_Giris.value(QStringLiteral("TUTARI")).toDouble() - amount) < 0.01);
    // Yes is queued because typing makes İptal ask before closing.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QVERIFY(!w->isVisible());
}

void TestAlimGiris::amountOnKaydet_data()
{
    // The purchase opened holds 1000 litres at 1 with an amount of 999.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("amount");
    // Each field is tried with both ways of pressing Kaydet, giving six rows: price 30 gives 1000
    // × 30 = 30000, 1200 litres at 1 give 1200, and a discount of 10 gives 1000 × 1 × 0.9 = 900.
    for (const QString& how : {QStringLiteral("mouse"), QStringLiteral("Alt+K")}) {
        QTest::newRow(qPrintable(QStringLiteral("price, ") + how)) << "LITREFIYATI"
                                                                   << "30" << how << 30000.0;
        QTest::newRow(qPrintable(QStringLiteral("litres, ") + how)) << "ALINANLITRE"
                                                                    << "1200" << how << 1200.0;
        QTest::newRow(qPrintable(QStringLiteral("discount, ") + how)) << "ISKONTO"
                                                                      << "10" << how << 900.0;
    }
}

// A figure typed and "Kaydet" clicked at once with the mouse or pressed with Alt+K (the
// button takes no focus): the field is left first, and the amount stored is that of the
// figure typed.
void TestAlimGiris::amountOnKaydet()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(double, amount);
    const QVariant id = storePurchase(QString(), 1000, 999);
    auto w = open(Mode::Edit, id);
    // The box is found by its object name, which these rows give as the column name.
    auto* box = w->findChild<ui::NumberBox*>(field);
    QVERIFY(box);
    // retype leaves the focus in the box, so the stored amount is only right if the field is left
    // before Kaydet reads the purchase.
    testsupport::retype(box, typed);
    if (how == QLatin1String("mouse")) {
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    } else {
        // Alt+K is pressed inside the box itself, where the typed figure still waits.
        QTest::keyClick(box, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!w->isVisible()); // a mnemonic clicks the button a moment later
    }
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    // The committed amount must be the one computed from the figure typed, not the stored 999.
    QCOMPARE(stored(id, QStringLiteral("TUTARI")).toDouble(), amount);
}

// A discount that makes the amount more than its column holds: the amount is left empty
// and named in the message, and a "Kaydet" clicked straight from the discount saves
// nothing.
void TestAlimGiris::amountBeyondItsColumn()
{
    // 100000 litres at a price of 1 in the stored row.
    const QVariant id = storePurchase(QString(), 100000, 999);
    auto w = open(Mode::Edit, id);
    // "10.000" is ten thousand in the displayed format, so leaving the price gives 100000 × 10000
    // = 1e9.
    testsupport::retype(w->fiyat(), QStringLiteral("10.000"));
    QTest::keyClick(w->fiyat(), Qt::Key_Return);
    QCOMPARE(m_ctx->dm.Tbl_Giris.value(QStringLiteral("TUTARI")).toDouble(), 1e9);
    w->iskonto()->setFocus();
    testsupport::retype(w->iskonto(), QStringLiteral("-1.000.000.000"));
    QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();
    QVERIFY(!shown.isEmpty());
    // The message must begin with the amount's caption and quote the figure exactly as formatted
    // there.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Hesaplanan \"Tutarı\"")) &&
                 shown[0].text.contains(QStringLiteral("922.337.203.685.477,5807")),
             qPrintable(shown[0].text));
    QVERIFY(w->isVisible());
    // TUTARI is emptied in the dataset, while the committed row keeps its 999: nothing was saved.
    QVERIFY(m_ctx->dm.Tbl_Giris.value(QStringLiteral("TUTARI")).isNull());
    QCOMPARE(stored(id, QStringLiteral("TUTARI")).toDouble(), 999.0);
    // Yes is queued because the typed figures make İptal ask.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QVERIFY(!w->isVisible());
}

void TestAlimGiris::requiredFieldsInOrder_data()
{
    QTest::addColumn<bool>("station");
    QTest::addColumn<QVariant>("litres"); // invalid: none typed
    QTest::addColumn<bool>("tanker");
    QTest::addColumn<QString>("message");
    // The checks run station, then litres, then tanker; rows with several faults expect the
    // earliest one's message.
    QTest::newRow("all missing: the station first")
        << false << QVariant() << false << StationMissing;
    QTest::newRow("station missing") << false << QVariant(10) << true << StationMissing;
    QTest::newRow("station missing, litres negative: the station first")
        << false << QVariant(-5) << true << StationMissing;
    QTest::newRow("no litres and no tanker: the litres")
        << true << QVariant() << false << LitresMissing;
    QTest::newRow("no litres") << true << QVariant() << true << LitresMissing;
    // Zero and negative litres are refused with the figure as displayed, before the tanker is
    // checked.
    QTest::newRow("litres 0: what is wrong with them")
        << true << QVariant(0) << true << notAbove0(QStringLiteral("0,00"));
    QTest::newRow("litres 0 and no tanker: the litres first")
        << true << QVariant(0) << false << notAbove0(QStringLiteral("0,00"));
    QTest::newRow("litres -50: what is wrong with them")
        << true << QVariant(-50) << true << notAbove0(QStringLiteral("-50,00"));
    QTest::newRow("litres -0,01: what is wrong with them")
        << true << QVariant(-0.01) << true << notAbove0(QStringLiteral("-0,01"));
    QTest::newRow("tanker missing") << true << QVariant(10) << false << TankerMissing;
}

// A refused "Kaydet" names the first missing field, or says what is wrong with the litres,
// with the caption "Uyarı", puts the focus there and leaves the purchase posted,
// uncommitted; filled in, it saves.
void TestAlimGiris::requiredFieldsInOrder()
{
    QFETCH(bool, station);
    QFETCH(QVariant, litres);
    QFETCH(bool, tanker);
    QFETCH(QString, message);
    auto w = open(Mode::New);
    if (station)
        choose(w->istasyon(), Station);
    if (tanker)
        choose(w->tanker(), Tanker);
    if (litres.isValid())
        w->litre()->binding()->write(litres);
    // The focus starts on the document number, so a move to the faulty field can be seen.
    w->belgeNo()->setFocus();
    w->kaydetButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QVERIFY(w->isVisible());
    // The expected message decides the field: the station, the tanker, or the litres for both
    // litres messages.
    QWidget* field = message == StationMissing  ? static_cast<QWidget*>(w->istasyon())
                     : message == TankerMissing ? static_cast<QWidget*>(w->tanker())
                                                : static_cast<QWidget*>(w->litre());
    QVERIFY(field->hasFocus());
    // Nothing is committed by the refusal; init emptied the table, so the count is still 0.
    QCOMPARE(storedCount(), 0);
    // fill supplies every required field, and the same window then saves a single row.
    fill(w.get());
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(storedCount(), 1);
}

void TestAlimGiris::emptyDateIsAccepted()
{
    auto w = open(Mode::New);
    const QVariant id = m_ctx->dm.Tbl_Giris.value(QStringLiteral("ID"));
    fill(w.get());
    // The date is emptied after fill; Kaydet accepts it with no message and TARIH is stored as
    // NULL.
    w->tarih()->binding()->write(QVariant());
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QVERIFY(stored(id, QStringLiteral("TARIH")).isNull());
}

void TestAlimGiris::belgeNo_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed"); // empty: as opened
    QTest::addColumn<QString>("where"); // where else the number is
    QTest::addColumn<bool>("refused");
    // The source always holds "A'1"; a copy keeps that number and is refused, while editing the
    // row itself is no duplicate.
    QTest::newRow("copy keeps the number") << int(Mode::Copy) << ""
                                           << "" << true;
    QTest::newRow("edit of the purchase itself") << int(Mode::Edit) << ""
                                                 << "" << false;
    QTest::newRow("new, number of another purchase") << int(Mode::New) << "A'1"
                                                     << "" << true;
    // A number held by an issue, or by a transfer whose own purchase carries it in AKARYAKIT_ALIM,
    // does not count as taken.
    QTest::newRow("new, number of an issue") << int(Mode::New) << "C-7"
                                             << "cikis" << false;
    QTest::newRow("new, number of a transfer") << int(Mode::New) << "T-4"
                                               << "aktarim" << false;
    QTest::newRow("new, another number") << int(Mode::New) << "A'2"
                                         << "" << false;
    QTest::newRow("new, no number") << int(Mode::New) << ""
                                    << "" << false;
}

void TestAlimGiris::belgeNo()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, where);
    QFETCH(bool, refused);
    data::CompanyModule& dm = m_ctx->dm;
    // Every row works against this stored purchase numbered "A'1".
    const QVariant source = storePurchase(QStringLiteral("A'1"));
    if (where == QLatin1String("cikis")) {
        db::Query::exec(dm.Tr_Edit1,
                        QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, BELGENO) VALUES "
                                       "(GEN_ID(GEN_AKARYAKIT_CIKIS_ID, 1), CURRENT_DATE, 'C-7')"));
    } else if (where == QLatin1String("aktarim")) {
        // The transfer keeps a purchase of its own with its number.
        db::Query::exec(
            dm.Tr_Edit1,
            QStringLiteral("INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, "
                           "HEDEF_TANKER, MIKTAR, TARIH, BELGENO) VALUES "
                           "(GEN_ID(GEN_TANKER_AKTARIM_ID, 1), :k, :t, 10, "
                           "CURRENT_DATE, 'T-4')"),
            {{QStringLiteral("k"), m_otherTankerId}, {QStringLiteral("t"), m_tankerId}});
    }
    dm.Tr_Edit1.commitRetaining();
    // Counted after the inserts, so in the transfer row the transfer's own purchase is already
    // included.
    const int before = storedCount();
    auto w = open(Mode(mode), source);
    // Only New needs fill; Edit and Copy bring station, tanker and litres from the source.
    if (Mode(mode) == Mode::New) {
        fill(w.get());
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
        // Another number saves it.
        w->belgeNo()->binding()->write(QStringLiteral("A'1-B"));
        w->kaydetButton()->click();
        QCOMPARE(ui::MessageBox::takeShown().size(), 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(storedCount(), before + 1);
    } else {
        QCOMPARE(shown.size(), 0);
        QVERIFY(!w->isVisible());
        // Edit only updates the source; the other accepted rows add one purchase.
        QCOMPARE(storedCount(), before + (Mode(mode) == Mode::Edit ? 0 : 1));
    }
}

void TestAlimGiris::iptal_data()
{
    QTest::addColumn<int>("mode");
    // What the clerk did before "İptal": "nothing"; "typed" a number and moved on;
    // "in the field": typed it and is still in the box; "refused": typed it and a
    // "Kaydet" refused the litres (the purchase posted, not saved).
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("answer"); // to the question, when it comes
    QTest::addColumn<bool>("asks");
    // Kept as ints so they fit the int answer column.
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("new, nothing: closes") << int(Mode::New) << "nothing" << yes << false;
    QTest::newRow("edit, nothing: closes") << int(Mode::Edit) << "nothing" << yes << false;
    QTest::newRow("copy, nothing: closes") << int(Mode::Copy) << "nothing" << yes << false;
    // Every mode with each of the three actions and both answers gives 18 rows, beside the three
    // with nothing done.
    for (const auto& [mode, name] : {std::pair{Mode::New, "new"}, std::pair{Mode::Edit, "edit"},
                                     std::pair{Mode::Copy, "copy"}}) {
        for (const char* before : {"typed", "in the field", "refused"}) {
            const QByteArray row = QByteArray(name) + ", " + before;
            QTest::newRow(row + ", Evet: dropped") << int(mode) << before << yes << true;
            QTest::newRow(row + ", Hayır: kept") << int(mode) << before << no << true;
        }
    }
}

// "İptal" asks, as Esc does, when something typed or posted would be lost. "Evet" (and no
// question, with nothing to lose) drops the window's work: the books stay as they were,
// also after a refused "Kaydet" posted the purchase, and a later commit of Tr_Edit stores
// nothing of it. "Hayır" keeps the window with what was typed, and "Kaydet" saves it.
void TestAlimGiris::iptal()
{
    QFETCH(int, mode);
    QFETCH(QString, before);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    // The source's 100 litres and "B-1" are checked unchanged at the end when the work is dropped.
    const QVariant source = storePurchase(QStringLiteral("B-1"), 100);
    auto w = open(Mode(mode), source);
    // The window's own row: new for New and Copy, the source for Edit.
    const QVariant id = m_ctx->dm.Tbl_Giris.value(QStringLiteral("ID"));
    if (before != QLatin1String("nothing")) {
        // Only New needs fill; 300 litres are written, the figure a kept window saves.
        if (Mode(mode) == Mode::New)
            fill(w.get(), 300);
        if (before == QLatin1String("refused")) {
            // Zero litres make Kaydet refuse with one message, leaving the purchase posted but not
            // saved.
            w->litre()->binding()->write(0);
            QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
            QCOMPARE(ui::MessageBox::takeShown().size(), 1);
            QVERIFY(w->isVisible());
        }
        w->belgeNo()->setFocus();
        testsupport::retype(w->belgeNo(), QStringLiteral("B-2"));
        // The "in the field" rows skip Enter, so "B-2" is still in the box when İptal is clicked.
        if (before != QLatin1String("in the field"))
            QTest::keyClick(w->belgeNo(), Qt::Key_Return);
    }
    // The answer is queued before the click; in the rows with nothing done no question comes.
    ui::MessageBox::enqueueAnswer(QMessageBox::StandardButton(answer));
    QTest::mouseClick(w->iptalButton(), Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(shown[0].text, Question);
        QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    }
    if (answer == QMessageBox::No) {
        QVERIFY(w->isVisible());
        // A kept window has not rolled anything back, so its work can still be saved.
        QVERIFY(!w->rolledBack());
        QCOMPARE(w->belgeNo()->text(), QStringLiteral("B-2"));
        if (before == QLatin1String("in the field"))
            QVERIFY(w->belgeNo()->hasFocus());
        // 300 litres replace the 0 of the refused rows and the source's 100, so every kept row
        // saves the same figure.
        w->litre()->binding()->write(300);
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
        QCOMPARE(ui::MessageBox::takeShown().size(), 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->committedIds(), QVector<QVariant>{id});
        QCOMPARE(stored(id, QStringLiteral("BELGENO")).toString(), QStringLiteral("B-2"));
        QCOMPARE(stored(id, QStringLiteral("ALINANLITRE")).toDouble(), 300.0);
        // Edit changed the source; New and Copy added a second row.
        QCOMPARE(storedCount(), Mode(mode) == Mode::Edit ? 1 : 2);
        return;
    }
    QVERIFY(!w->isVisible());
    // A dropped window has rolled back, and the commit of Tr_Edit below proves nothing posted
    // stayed pending: one row, with the source's values.
    QVERIFY(w->rolledBack());
    QVERIFY(w->committedIds().isEmpty());
    m_ctx->dm.Tr_Edit.commitRetaining();
    QCOMPARE(storedCount(), 1);
    QCOMPARE(stored(source, QStringLiteral("ALINANLITRE")).toDouble(), 100.0);
    QCOMPARE(stored(source, QStringLiteral("BELGENO")).toString(), QStringLiteral("B-1"));
}

void TestAlimGiris::esc_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // No is queued even where no question comes; those rows close all the same.
    QTest::newRow("new, nothing typed") << int(Mode::New) << false << int(QMessageBox::No) << true;
    QTest::newRow("copy, nothing typed")
        << int(Mode::Copy) << false << int(QMessageBox::No) << true;
    QTest::newRow("new, typed, stay") << int(Mode::New) << true << int(QMessageBox::No) << false;
    QTest::newRow("new, typed, leave") << int(Mode::New) << true << int(QMessageBox::Yes) << true;
    QTest::newRow("edit, typed, leave") << int(Mode::Edit) << true << int(QMessageBox::Yes) << true;
}

// Esc discards what the window posted (a later commit of Tr_Edit stores none of it),
// asking first when the user typed something.
void TestAlimGiris::esc()
{
    QFETCH(int, mode);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    const QVariant source = storePurchase(QStringLiteral("E-1"));
    auto w = open(Mode(mode), source);
    if (typed) {
        w->belgeNo()->setFocus();
        // typeText adds "X" to the number already in the box, which is enough for Esc to ask.
        testsupport::typeText(w->belgeNo(), QStringLiteral("X"));
    }
    ui::MessageBox::enqueueAnswer(QMessageBox::StandardButton(answer));
    // Esc goes to whichever widget holds the focus: the number box when typed, otherwise the one
    // the window focused on opening.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), typed ? 1 : 0);
    if (typed)
        QCOMPARE(shown[0].text, Question);
    QCOMPARE(!w->isVisible(), closes);
    if (!closes) {
        // Staying puts the focus back in the number box.
        QVERIFY(w->belgeNo()->hasFocus());
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        w->iptalButton()->click();
        QVERIFY(!w->isVisible());
    }
    QVERIFY(w->committedIds().isEmpty());
    // Committing Tr_Edit stores none of the window's work: one row, still numbered "E-1".
    m_ctx->dm.Tr_Edit.commitRetaining();
    QCOMPARE(storedCount(), 1);
    QCOMPARE(stored(source, QStringLiteral("BELGENO")).toString(), QStringLiteral("E-1"));
}

// "..." opens the station list; a station added there is read into the choices and
// becomes the purchase's.
void TestAlimGiris::stationListBesideTheStation()
{
    const QString name = QStringLiteral("ÖZ İSTASYON");
    auto w = open(Mode::New);
    bool reached = false;
    bool added = false;
    // Handlers are registered before the click that opens the modal window, since the click
    // returns only when it closes; the inner one waits for the entry window that Ekle opens.
    testsupport::onModal<masterdata::TFrmAkaryakit_Cari>(
        [&](masterdata::TFrmAkaryakit_Cari* s) {
            testsupport::onModal<masterdata::TFrmAkaryakit_CariGiris>(
                [&](masterdata::TFrmAkaryakit_CariGiris* e) {
                    // The name goes into whatever field the entry window focuses first.
                    testsupport::typeText(QApplication::focusWidget(), name);
                    e->kaydetButton()->click();
                },
                &added);
            s->ekleButton()->click();
            s->kapatButton()->click();
        },
        &reached);
    w->istasyonButton()->click();
    QVERIFY(reached);
    QVERIFY(added);
    QVERIFY(w->isVisible());
    // After the list closes, the new station is among the choices, selected, and the focus is in
    // the station box.
    QVERIFY(w->istasyon()->findText(name) >= 0);
    QCOMPARE(w->istasyon()->currentText(), name);
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->istasyon()));
    // Yes is queued because the chosen station may count as work to lose.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QVERIFY(!w->isVisible());
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

// Two users open the same purchase; the second to save is refused with the conflict
// message and shown the first one's litres; nothing of the first save is lost.
void TestAlimGiris::twoUsersSaveOnePurchase()
{
    const QVariant id = storePurchase(QStringLiteral("K-1"), 100);
    // A second context on the same installation acts as the other user and is prepared as
    // initTestCase prepares the first.
    std::unique_ptr<data::AppContext> other = m_inst->openCompany();
    data::CompanyModule& dm2 = other->dm;
    for (db::Transaction* t : {&dm2.Tr_Edit, &dm2.Tr_Edit1, &dm2.Tr_List, &dm2.tr_Alim})
        t->start();
    dm2.Tbl_Tanimlar.open();
    dm2.applyFormats();
    // The second user reads the row before the first saves, so its copy still holds the 100
    // litres.
    fuel::readPurchaseRow(dm2.Tbl_Giris, id);
    dm2.Tbl_Giris.edit();
    TFrmAkaryakit_AlimGiris second(*other);
    second.show();

    // The first user changes the litres to 200, saves and closes; its window is destroyed before
    // the second saves.
    auto first = open(Mode::Edit, id);
    first->litre()->binding()->write(200);
    first->kaydetButton()->click();
    QVERIFY(!first->isVisible());
    first.reset();

    second.litre()->binding()->write(300);
    // The second save of 300 litres is refused with one message naming the other user.
    second.kaydetButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("başka bir kullanıcı")),
             qPrintable(shown[0].text));
    QVERIFY(second.isVisible());
    // After the refusal the second dataset holds the first user's 200, and the litres box shows it
    // in the quantity format; both sides are trimmed before comparing.
    QCOMPARE(dm2.Tbl_Giris.value(QStringLiteral("ALINANLITRE")).toDouble(), 200.0);
    QCOMPARE(second.litre()->text().trimmed(),
             m_ctx->dm.miktar_ondalik_format.display(200).trimmed());
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    second.iptalButton()->click();
    QVERIFY(!second.isVisible());
    // The committed row keeps the first save's 200.
    QCOMPARE(stored(id, QStringLiteral("ALINANLITRE")).toDouble(), 200.0);
    dm2.Tbl_Giris.close();
    other.reset();
}

// The purchase a transfer made changes only with its transfer: saved from the entry, the
// database refuses it and the window shows its sentence; nothing changes.
void TestAlimGiris::transferPurchaseIsRefused()
{
    data::CompanyModule& dm = m_ctx->dm;
    // A transfer of 10 from the other tanker into m_tankerId; its own purchase is found below by
    // the transfer's number.
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, HEDEF_TANKER, "
                                   "MIKTAR, TARIH, BELGENO) VALUES (GEN_ID(GEN_TANKER_AKTARIM_ID, "
                                   "1), :k, :t, 10, CURRENT_DATE, 'T-5')"),
                    {{QStringLiteral("k"), m_otherTankerId}, {QStringLiteral("t"), m_tankerId}});
    dm.Tr_Edit1.commitRetaining();
    const QVariant id = db::Query::scalar(
        dm.Tr_Edit1, QStringLiteral("SELECT ID FROM AKARYAKIT_ALIM WHERE BELGENO = 'T-5'"));
    auto w = open(Mode::Edit, id);
    // Saving the transfer's purchase from the entry window is refused by the database, and the
    // window shows that refusal as one message.
    fill(w.get(), 99);
    w->kaydetButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("Tanker Transfer İşlemi !")),
             qPrintable(shown[0].text));
    QVERIFY(w->isVisible());
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QVERIFY(!w->isVisible());
    // The committed row still holds the transfer's 10 litres.
    QCOMPARE(stored(id, QStringLiteral("ALINANLITRE")).toDouble(), 10.0);
}

// A saved purchase raises its tanker's stock; one dropped with İptal does not.
void TestAlimGiris::stockFollowsThePurchase()
{
    const double before = stock();
    {
        auto w = open(Mode::New);
        fill(w.get(), 2500);
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        w->iptalButton()->click();
        QVERIFY(w->rolledBack());
    }
    QCOMPARE(stock(), before);
    auto w = open(Mode::New);
    fill(w.get(), 2500);
    w->kaydetButton()->click();
    QVERIFY(!w->isVisible());
    // A saved purchase of 2500 litres adds exactly that to the tanker's stock.
    QCOMPARE(stock(), before + 2500);
    // Changed to fewer litres: the stock follows.
    const QVariant id = w->committedIds().value(0);
    auto e = open(Mode::Edit, id);
    e->litre()->binding()->write(2000);
    e->kaydetButton()->click();
    QVERIFY(!e->isVisible());
    // Lowered to 2000 litres, the stock is the first reading plus 2000, not plus 4500.
    QCOMPARE(stock(), before + 2000);
}

void TestAlimGiris::openPurchaseEntryReturnsIds()
{
    db::Dataset& purchase = m_ctx->dm.Tbl_Giris;
    // Prepared as open(Mode::New) does; openPurchaseEntry then shows the window modally over
    // Tbl_Giris as it finds it.
    fuel::readPurchaseRow(purchase, QVariant());
    fuel::startNewPurchase(purchase);
    const QVariant id = purchase.value(QStringLiteral("ID"));
    bool reached = false;
    // The handler is registered before the call, which returns only when the window closes.
    testsupport::onModal<TFrmAkaryakit_AlimGiris>(
        [this](TFrmAkaryakit_AlimGiris* w) {
            fill(w);
            w->kaydetButton()->click();
        },
        &reached);
    // openPurchaseEntry returns the IDs the window committed, here the one new row.
    QCOMPARE(fuel::openPurchaseEntry(*m_ctx, nullptr), QVector<QVariant>{id});
    QVERIFY(reached);
    // Closed by İptal: nothing.
    fuel::readPurchaseRow(purchase, id);
    purchase.edit();
    testsupport::onModal<TFrmAkaryakit_AlimGiris>(
        [](TFrmAkaryakit_AlimGiris* w) { w->iptalButton()->click(); }, &reached);
    QVERIFY(fuel::openPurchaseEntry(*m_ctx, nullptr).isEmpty());
    QVERIFY(reached);
}

// With VEK_GRAB_DIR set, a picture of a purchase for a look by eye.
void TestAlimGiris::grab()
{
    // Without the variable the test is skipped, so normal runs write no file.
    const QString dir = qEnvironmentVariable("VEK_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    auto w = open(Mode::New);
    fill(w.get(), 12500);
    w->belgeNo()->binding()->write(QStringLiteral("FT-2024/118"));
    // The fuel type inserted in initTestCase.
    choose(w->yakit(), QStringLiteral("MOTORİN TEST"));
    w->fiyat()->binding()->write(41.35);
    w->iskonto()->binding()->write(2);
    // tutarhesapla fills TUTARI from the figures written, so the picture shows an amount.
    fuel::tutarhesapla(m_ctx->dm.Tbl_Giris);
    QVERIFY(w->QWidget::grab().save(dir + QStringLiteral("/alimgiris.png")));
    // Yes is queued because the filled-in purchase may make İptal ask.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
}

// QTEST_MAIN creates the QApplication the windows and the focus checks need.
QTEST_MAIN(TestAlimGiris)
#include "tst_alimgiris.moc"
