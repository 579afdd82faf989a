// The tanker transfer entry over a real company database, offscreen: the three ways it
// opens, the field order, the checks of Kaydet in their order (nothing is written by a
// refused one), İptal and Esc asking when work would be lost, a transfer typed from the keyboard,
// and the stock of both tankers through the database as transfers are saved, changed and dropped.

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/TFrm_TA_Kart.h"
#include "fuel/TransferEntry.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using fuel::TFrm_TA_Kart;
using testsupport::TempInstallation;

namespace {

// Tanker names inserted in initTestCase; the combos of the window list them, and choose() finds an
// entry by this exact text, so both uses must stay identical.
const QString Main = QStringLiteral("ANA TANKER");
const QString Site = QStringLiteral("ŞANTİYE TANKERİ");
// The question İptal and Esc ask when typed work would be lost; iptal and esc compare the shown
// text with it word for word.
const QString Question = QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?");
// The three missing-field warnings; requiredFieldsInOrder also maps each one back to the widget
// that must hold the focus after the refusal, and any other message to the amount box.
const QString TargetMissing = QStringLiteral("\"Hedef Tanker\" Bölümünü Boş Bıraktınız!");
const QString SourceMissing = QStringLiteral("\"Kaynak Tanker\" Bölümünü Boş Bıraktınız!");
const QString AmountMissing = QStringLiteral("\"Transfer Miktar\" Bölümünü Boş Bıraktınız!");

// The warning for an amount not above zero, carrying the amount as the window formats it: written
// as -50 it appears as "-50,00", written as -0.01 as "-0,01".
QString notAbove0(const QString& shown)
{
    return QStringLiteral("\"Transfer Miktar\" sıfırdan büyük olmalıdır; girilen: %1.").arg(shown);
}

// How open() prepares Tbl_Tanker_Aktar before the window is built; data rows carry it as an int
// and the tests cast it back with Mode(mode).
enum class Mode
{
    New,
    Edit,
    Copy
};

} // namespace

// One company installation serves the whole run: initTestCase adds the two tankers once, and init
// empties TANKER_AKTARIM and resets the message recorder, so every test starts with no transfers
// and the tankers at their opening stock of 1000 and 0 litres.
class TestTaKart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowLooks();
    void enterOrder();
    void keyboardOnly();
    void amountTypedThenKaydet_data();
    void amountTypedThenKaydet();
    void opensAndSaves_data();
    void opensAndSaves();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void sameTankerAndMoreThanTheStock();
    void stockOfBothTankers();
    void twoUsersSaveOneTransfer();
    void iptal_data();
    void iptal();
    void esc_data();
    void esc();
    void openTransferEntryReturnsIds();
    void grab();

private:
    // Prepares Tbl_Tanker_Aktar as the transfer list does and builds the window over it.
    std::unique_ptr<TFrm_TA_Kart> open(Mode mode, const QVariant& id = QVariant());
    // Inserts and commits a transfer of the given litres from the main tanker to the site tanker
    // with a fixed date, and returns its generated ID; opensAndSaves checks that an edit or a copy
    // keeps that date.
    QVariant storeTransfer(double litres, const QString& belge = QStringLiteral("T-1"));
    // Committed transfers, as another transaction sees them.
    int storedCount();
    // The column name is pasted into the SQL text, while the ID goes in as a parameter.
    QVariant stored(const QVariant& id, const QString& column);
    // Current litres of a tanker as the SP_RAPOR4 procedure reports them, read through Tr_List
    // like the other helpers.
    double stock(const QVariant& tanker);
    // Writes source, target and amount straight into the bindings, so nothing is typed and no
    // field loses focus.
    void fill(TFrm_TA_Kart* w, double litres);
    static void choose(ui::LookupCombo* box, const QString& text);

    // m_ctx is declared after m_inst, so it is destroyed first and the company closes before its
    // installation goes.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    // IDs of the two tankers, read back by name once they are committed.
    QVariant m_main;
    QVariant m_site;
};

void TestTaKart::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    data::CompanyModule& dm = m_ctx->dm;
    // All four transactions start once here; the later commitRetaining and rollbackRetaining calls
    // keep them running, so every test finds them active.
    for (db::Transaction* t : {&dm.Tr_Edit, &dm.Tr_Edit1, &dm.Tr_List, &dm.tr_Alim})
        t->start();
    // The definitions table is open before applyFormats runs; twoUsersSaveOneTransfer repeats the
    // same order for the second company.
    dm.Tbl_Tanimlar.open();
    dm.applyFormats();
    // The main tanker starts with 1000 litres and the site tanker with none, both with capacity
    // 20000; every stock figure in the tests is worked from these two.
    for (const auto& [name, opening] : {std::pair<QString, int>{Main, 1000}, {Site, 0}})
        db::Query::exec(dm.Tr_Edit1,
                        QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, "
                                       "KAPASITESI, BASLANGICMIKTARI) VALUES "
                                       "(GEN_ID(GEN_AKARYAKIT_TANKERLER_ID, 1), :n, 20000, :b)"),
                        {{QStringLiteral("n"), name}, {QStringLiteral("b"), opening}});
    // Committed so that the ID lookup below and the other transactions see both tankers.
    dm.Tr_Edit1.commitRetaining();
    auto id = [&](const QString& name) {
        return db::Query::scalar(
            dm.Tr_Edit1, QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER WHERE TANKERADI = :n"),
            {{QStringLiteral("n"), name}});
    };
    m_main = id(Main);
    m_site = id(Site);
}

void TestTaKart::init()
{
    // In test mode message boxes are recorded instead of shown; takeShown here empties whatever an
    // earlier test left, so the counts each test takes start from zero.
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    data::CompanyModule& dm = m_ctx->dm;
    // The dataset is closed before Tr_Edit is rolled back, so a row an earlier window left
    // appended or in edit cannot carry over into this test.
    dm.Tbl_Tanker_Aktar.close();
    dm.Tr_Edit.rollbackRetaining();
    // Deleted through Tr_Edit1 and committed; Tr_List is then committed too, so its next read
    // starts with the table empty.
    db::Query::exec(dm.Tr_Edit1, QStringLiteral("DELETE FROM TANKER_AKTARIM"));
    dm.Tr_Edit1.commitRetaining();
    dm.Tr_List.commitRetaining();
}

void TestTaKart::cleanup()
{
    ui::MessageBox::setTestMode(false);
}

QVariant TestTaKart::storeTransfer(double litres, const QString& belge)
{
    data::CompanyModule& dm = m_ctx->dm;
    // The ID is taken from the generator before the insert so that it can be returned to the
    // caller.
    const QVariant id = db::Query::scalar(
        dm.Tr_Edit1, QStringLiteral("SELECT GEN_ID(GEN_TANKER_AKTARIM_ID, 1) FROM RDB$DATABASE"));
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, HEDEF_TANKER, "
                                   "MIKTAR, TARIH, BELGENO) VALUES (:id, :k, :h, :m, "
                                   "'2024-03-05', :b)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("k"), m_main},
                     {QStringLiteral("h"), m_site},
                     {QStringLiteral("m"), litres},
                     {QStringLiteral("b"), belge}});
    // Committed at once, so that Tr_List and the reopened Tbl_Tanker_Aktar in open() can both find
    // the row.
    dm.Tr_Edit1.commitRetaining();
    return id;
}

int TestTaKart::storedCount()
{
    // Tr_List is committed before each read here and in stored() and stock(), so the query is not
    // held to what Tr_List saw at an earlier point.
    m_ctx->dm.Tr_List.commitRetaining();
    return db::Query::scalar(m_ctx->dm.Tr_List,
                             QStringLiteral("SELECT COUNT(*) FROM TANKER_AKTARIM"))
        .toInt();
}

QVariant TestTaKart::stored(const QVariant& id, const QString& column)
{
    m_ctx->dm.Tr_List.commitRetaining();
    return db::Query::scalar(
        m_ctx->dm.Tr_List,
        QStringLiteral("SELECT %1 FROM TANKER_AKTARIM WHERE ID = :id").arg(column),
        {{QStringLiteral("id"), id}});
}

double TestTaKart::stock(const QVariant& tanker)
{
    m_ctx->dm.Tr_List.commitRetaining();
    // Both procedure parameters are NULL; the row whose OP_ID is the tanker carries its MEVCUTLT.
    // The tests expect 1000 and 0 before any transfer, so the opening amounts are counted.
    return db::Query::scalar(m_ctx->dm.Tr_List,
                             QStringLiteral("SELECT MEVCUTLT FROM SP_RAPOR4(NULL, NULL) "
                                            "WHERE OP_ID = :t"),
                             {{QStringLiteral("t"), tanker}})
        .toDouble();
}

void TestTaKart::choose(ui::LookupCombo* box, const QString& text)
{
    // The test fails, naming the text, when the combo lists no such entry; otherwise the key
    // behind the entry goes straight into the binding, without opening the popup.
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->binding()->write(box->keyAt(i));
}

void TestTaKart::fill(TFrm_TA_Kart* w, double litres)
{
    choose(w->kaynak(), Main);
    choose(w->hedef(), Site);
    w->miktar()->binding()->write(litres);
}

std::unique_ptr<TFrm_TA_Kart> TestTaKart::open(Mode mode, const QVariant& id)
{
    db::Dataset& transfer = m_ctx->dm.Tbl_Tanker_Aktar;
    // Reopened when already open, so rows committed by storeTransfer since the last open are there
    // for locate to find.
    if (transfer.isOpen())
        transfer.reopen();
    else
        transfer.open();
    switch (mode) {
    case Mode::New:
        transfer.append();
        // A new row gets today's date, then clearModified marks it untouched; that is why İptal
        // asks nothing in the "nothing" rows and why windowLooks finds today in the date box.
        transfer.setValue(QStringLiteral("TARIH"), QDate::currentDate());
        transfer.clearModified();
        break;
    case Mode::Edit:
        // Edit and Copy both locate the row by ID; the result is not checked here, so an ID that
        // does not exist leaves the dataset on whichever row it is on.
        transfer.locate(QStringLiteral("ID"), id);
        transfer.edit();
        break;
    case Mode::Copy: {
        transfer.locate(QStringLiteral("ID"), id);
        // As the list leaves it: untouched until the user changes it.
        transfer.appendCopy();
        break;
    }
    }
    // The window is built only after the dataset is in its state, over the same context, so it
    // opens on that row.
    auto w = std::make_unique<TFrm_TA_Kart>(*m_ctx);
    w->show();
    // Focus checks and key clicks need the window to be active; when it does not become active,
    // open() only warns and the focus checks that follow fail instead.
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the entry window did not become active");
    return w;
}

void TestTaKart::windowLooks()
{
    auto w = open(Mode::New);
    QCOMPARE(w->windowTitle(), QStringLiteral("Tanker Transfer"));
    // The window offers no close button, so only Kaydet, İptal or Esc can close it.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(w->tarih()->hasFocus());
    QCOMPARE(w->tarih()->date(), QDate::currentDate());
    // Neither button takes focus, so a click leaves the cursor in the field being typed;
    // amountTypedThenKaydet relies on this.
    for (QPushButton* b : {w->kaydetButton(), w->iptalButton()})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    // Both combos list the two tankers inserted in initTestCase.
    QCOMPARE(w->kaynak()->count(), 2);
    QCOMPARE(w->hedef()->count(), 2);
    QTest::mouseClick(w->iptalButton(), Qt::LeftButton);
    // A new row untouched since clearModified has nothing to lose, so İptal closes without a
    // question.
    QCOMPARE(ui::MessageBox::takeShown().size(), 0); // nothing to lose: no question
    QVERIFY(!w->isVisible());
}

// Enter runs Tarih, Belge No, Transfer Miktar, Kaynak Tanker, Hedef Tanker and round to
// Tarih; Up goes back.
void TestTaKart::enterOrder()
{
    auto w = open(Mode::New);
    // Six Return presses, the last one wrapping back to Tarih; each pass records the focused
    // widget before pressing, so the list starts with the field that has the focus on opening.
    const QList<QWidget*> expected{w->tarih(),  w->belgeNo(), w->miktar(),
                                   w->kaynak(), w->hedef(),   w->tarih()};
    QList<QWidget*> seen;
    for (int i = 0; i < expected.size(); ++i) {
        seen << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(seen, expected);
    w->tarih()->setFocus();
    // Up from the first field wraps back to the last one; the Down after it shows that the two
    // directions are opposites.
    QTest::keyClick(w->tarih(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->hedef()));
    QTest::keyClick(w->hedef(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->kaynak()));
    QTest::keyClick(w->kaynak(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->hedef()));
    w->iptalButton()->click();
}

// A transfer typed from the keyboard alone, Enter after each field and Alt+K at the end.
void TestTaKart::keyboardOnly()
{
    auto w = open(Mode::New);
    const QVariant id = m_ctx->dm.Tbl_Tanker_Aktar.value(QStringLiteral("ID"));
    // Keys go to a combo's open list when there is one, otherwise to the focused field.
    auto target = [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup : QApplication::focusWidget();
    };
    // Texts for the fields in Enter order. The empty date keeps today; "1.250" is read with the
    // dot as a thousands separator, giving 1250; "ana" and "şan" pick the main and site tankers,
    // as the stored columns show.
    for (const QString& text : {QString(), QStringLiteral("TR-9"), QStringLiteral("1.250"),
                                QStringLiteral("ana"), QStringLiteral("şan")}) {
        QWidget* field = QApplication::focusWidget();
        for (const QChar c : text)
            testsupport::typeText(target(), QString(c));
        // Noted before Return: a Return that only closes a combo's list can leave the focus on the
        // same field, and then a second Return moves on.
        const bool listOpen = QApplication::activePopupWidget();
        QTest::keyClick(target(), Qt::Key_Return);
        // After a popup closes the window is made active again, so the focus checks look at the
        // window's own widgets.
        if (!QApplication::activePopupWidget())
            QApplication::setActiveWindow(w.get());
        if (listOpen && QApplication::focusWidget() == field)
            QTest::keyClick(field, Qt::Key_Return);
        // Every field must have passed the focus on, named by its objectName when it has not.
        QVERIFY2(QApplication::focusWidget() != field, qPrintable(field->objectName()));
    }
    // 1.250 litres out of the 1.000 the source holds: asked, and saved on "Evet".
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    // 1250 litres is more than the 1000 on the main tanker, which brings up the stock question;
    // the queued Yes answers it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(!w->isVisible());
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Tankerde 1.000,00 lt var. Yine de kaydedilsin mi ?"));
    // The window reports exactly the one ID it committed, the row appended in open().
    QCOMPARE(w->committedIds(), QVector<QVariant>{id});
    QCOMPARE(stored(id, QStringLiteral("BELGENO")).toString(), QStringLiteral("TR-9"));
    QCOMPARE(stored(id, QStringLiteral("MIKTAR")).toDouble(), 1250.0);
    QCOMPARE(stored(id, QStringLiteral("KAYNAK_TANKER")), m_main);
    QCOMPARE(stored(id, QStringLiteral("HEDEF_TANKER")), m_site);
    QCOMPARE(stored(id, QStringLiteral("TARIH")).toDate(), QDate::currentDate());
}

void TestTaKart::amountTypedThenKaydet_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("Alt+K") << "Alt+K";
}

// The amount typed and "Kaydet" clicked at once with the mouse or pressed with Alt+K (the
// button takes no focus): the transfer is saved with the amount typed.
void TestTaKart::amountTypedThenKaydet()
{
    QFETCH(QString, how);
    auto w = open(Mode::New);
    const QVariant id = m_ctx->dm.Tbl_Tanker_Aktar.value(QStringLiteral("ID"));
    fill(w.get(), 40);
    // Retyped over the 40 that fill wrote; the text is still in the editor when Kaydet fires, and
    // 750 in the database shows the editor's text is taken before the checks. 750 is below the
    // 1000 in stock, so no question comes.
    testsupport::retype(w->miktar(), QStringLiteral("750"));
    if (how == QLatin1String("mouse")) {
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
    } else {
        QTest::keyClick(w->miktar(), Qt::Key_K, Qt::AltModifier);
        // QTRY waits because the mnemonic clicks the button only after the key event has been
        // handled.
        QTRY_VERIFY(!w->isVisible()); // a mnemonic clicks the button a moment later
    }
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(stored(id, QStringLiteral("MIKTAR")).toDouble(), 750.0);
}

void TestTaKart::opensAndSaves_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("new") << int(Mode::New);
    QTest::newRow("edit") << int(Mode::Edit);
    QTest::newRow("copy") << int(Mode::Copy);
}

void TestTaKart::opensAndSaves()
{
    QFETCH(int, mode);
    // The stored transfer of 100 litres is the row Edit and Copy open; New leaves it alone.
    const QVariant source = storeTransfer(100);
    auto w = open(Mode(mode), source);
    const QVariant id = m_ctx->dm.Tbl_Tanker_Aktar.value(QStringLiteral("ID"));
    // Only a new row needs its fields; Edit and Copy already carry the tankers and the amount of
    // the stored row.
    if (Mode(mode) == Mode::New)
        fill(w.get(), 40);
    // A document number with a quote in it, compared afterwards with the stored text.
    w->belgeNo()->binding()->write(QStringLiteral("T'2"));
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->committedIds(), QVector<QVariant>{id});
    // Edit changes the stored row, so one row remains; New and Copy each add a second one.
    QCOMPARE(storedCount(), Mode(mode) == Mode::Edit ? 1 : 2);
    QCOMPARE(stored(id, QStringLiteral("BELGENO")).toString(), QStringLiteral("T'2"));
    // A copy keeps the date of its source, a new transfer is today's.
    QCOMPARE(stored(id, QStringLiteral("TARIH")).toDate(),
             Mode(mode) == Mode::New ? QDate::currentDate() : QDate(2024, 3, 5));
    // The row in the dataset is the saved one, with the tankers' names.
    QCOMPARE(m_ctx->dm.Tbl_Tanker_Aktar.value(QStringLiteral("HEDEF")).toString(), Site);
}

void TestTaKart::requiredFieldsInOrder_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<bool>("target");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("message");
    // Rows show the order of the checks: target before source, both before the amount, and a
    // missing tanker beats a zero or negative amount.
    QTest::newRow("nothing: the target first") << false << false << QVariant() << TargetMissing;
    QTest::newRow("source only") << true << false << QVariant(10) << TargetMissing;
    QTest::newRow("target only") << false << true << QVariant(10) << SourceMissing;
    QTest::newRow("target only, negative amount: the source first")
        << false << true << QVariant(-5) << SourceMissing;
    QTest::newRow("source only, amount 0: the target first")
        << true << false << QVariant(0) << TargetMissing;
    QTest::newRow("no amount") << true << true << QVariant() << AmountMissing;
    // Zero and negatives are named in the window's format, two decimals with a comma: -0.01 is
    // shown as "-0,01".
    QTest::newRow("amount 0: what is wrong with it")
        << true << true << QVariant(0) << notAbove0(QStringLiteral("0,00"));
    QTest::newRow("amount -50: what is wrong with it")
        << true << true << QVariant(-50) << notAbove0(QStringLiteral("-50,00"));
    QTest::newRow("amount -0,01: what is wrong with it")
        << true << true << QVariant(-0.01) << notAbove0(QStringLiteral("-0,01"));
}

// A refused "Kaydet" names the first missing field, or says what is wrong with the
// amount, with the caption "Uyarı", puts the focus there and writes nothing; filled in,
// it saves.
void TestTaKart::requiredFieldsInOrder()
{
    QFETCH(bool, source);
    QFETCH(bool, target);
    QFETCH(QVariant, amount);
    QFETCH(QString, message);
    data::CompanyModule& dm = m_ctx->dm;
    // Counted through Tr_Edit, the transaction the window works in, so uncommitted work there
    // would change the count too.
    auto inTransaction = [&] {
        return db::Query::scalar(dm.Tr_Edit, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_ALIM"))
            .toInt();
    };
    const int before = inTransaction();
    auto w = open(Mode::New);
    if (source)
        choose(w->kaynak(), Main);
    if (target)
        choose(w->hedef(), Site);
    // An invalid QVariant means the amount is never written, which gives the "no amount" case.
    if (amount.isValid())
        w->miktar()->binding()->write(amount);
    w->kaydetButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QVERIFY(w->isVisible());
    // The message picks the widget that must hold the focus: the target combo, the source combo,
    // or, for any amount message, the amount box.
    QWidget* field = message == TargetMissing   ? static_cast<QWidget*>(w->hedef())
                     : message == SourceMissing ? static_cast<QWidget*>(w->kaynak())
                                                : static_cast<QWidget*>(w->miktar());
    QVERIFY(field->hasFocus());
    // Not even posted: the database made no purchase of it, in the window's transaction.
    QCOMPARE(inTransaction(), before);
    // Filled in with 15 litres, well under the 1000 in stock, the same window saves without any
    // question, and the refused attempts have left no row of their own.
    fill(w.get(), 15);
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(storedCount(), 1);
}

// A transfer from a tanker to itself is refused; one beyond the source's stock on the
// books is asked about, naming the stock: "Hayır" keeps it on the screen, unsaved.
void TestTaKart::sameTankerAndMoreThanTheStock()
{
    auto w = open(Mode::New);
    // Same tanker on both sides with 5000 litres: the same-tanker check comes first, so only its
    // warning is shown and the stock question never comes up.
    choose(w->kaynak(), Site);
    choose(w->hedef(), Site);
    w->miktar()->binding()->write(5000);
    w->kaydetButton()->click();
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QVERIFY2(shown[0].text.contains(QStringLiteral("Kaynak ve hedef tanker aynı olamaz")),
             qPrintable(shown[0].text));
    QVERIFY(w->isVisible());
    QVERIFY(w->hedef()->hasFocus());
    QCOMPARE(storedCount(), 0);

    // Now the source is the main tanker; 5000 is over its 1000 litres, so Onay asks, and No
    // returns the focus to the amount with nothing saved.
    choose(w->kaynak(), Main);
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    w->kaydetButton()->click();
    shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    QCOMPARE(shown[0].text, QStringLiteral("Tankerde 1.000,00 lt var. Yine de kaydedilsin mi ?"));
    QVERIFY(w->isVisible());
    QVERIFY(w->miktar()->hasFocus());
    QCOMPARE(storedCount(), 0);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->kaydetButton()->click();
    // The one message this time is the same question, answered Yes from the queue.
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(storedCount(), 1);
    // The stock may go negative: 1000 - 5000 = -4000 on the main tanker, 0 + 5000 = 5000 on the
    // site tanker.
    QCOMPARE(stock(m_main), -4000.0);
    QCOMPARE(stock(m_site), 5000.0);
}

// Saved, the transfer moves the litres from the source to the target; changed, both
// follow; a change dropped with İptal leaves them.
void TestTaKart::stockOfBothTankers()
{
    QCOMPARE(stock(m_main), 1000.0);
    QCOMPARE(stock(m_site), 0.0);
    auto w = open(Mode::New);
    fill(w.get(), 300);
    w->kaydetButton()->click();
    QVERIFY(!w->isVisible());
    const QVariant id = w->committedIds().value(0);
    // 300 litres saved: 1000 - 300 = 700 and 0 + 300 = 300.
    QCOMPARE(stock(m_main), 700.0);
    QCOMPARE(stock(m_site), 300.0);

    auto e = open(Mode::Edit, id);
    // Changing 300 to 250 replaces the earlier amount instead of adding to it: 1000 - 250 = 750
    // and 0 + 250 = 250.
    e->miktar()->binding()->write(250);
    e->kaydetButton()->click();
    QVERIFY(!e->isVisible());
    QCOMPARE(stock(m_main), 750.0);
    QCOMPARE(stock(m_site), 250.0);

    // The other way round.
    auto r = open(Mode::Edit, id);
    // Source and target swapped: the site tanker now gives 250, so the main tanker has 1000 + 250
    // = 1250 and the site tanker 0 - 250 = -250.
    choose(r->kaynak(), Site);
    choose(r->hedef(), Main);
    r->kaydetButton()->click();
    QVERIFY(!r->isVisible());
    QCOMPARE(stock(m_main), 1250.0);
    QCOMPARE(stock(m_site), -250.0);

    auto c = open(Mode::Edit, id);
    c->miktar()->binding()->write(900);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    c->iptalButton()->click();
    // A change to 900 dropped with İptal and Yes; committing Tr_Edit afterwards would bring
    // anything the window left pending into the database, and the stock still shows 1250 and -250.
    QVERIFY(c->rolledBack());
    m_ctx->dm.Tr_Edit.commitRetaining();
    QCOMPARE(stock(m_main), 1250.0);
    QCOMPARE(stock(m_site), -250.0);
}

// Two users open the same transfer; the second to save is refused with the conflict
// message and shown the first one's amount; the stock follows the first save alone.
void TestTaKart::twoUsersSaveOneTransfer()
{
    const QVariant id = storeTransfer(100);
    // A second context over the same installation, standing for the second user; it is set up by
    // hand the same way as initTestCase and open(), which work only on m_ctx.
    std::unique_ptr<data::AppContext> other = m_inst->openCompany();
    data::CompanyModule& dm2 = other->dm;
    for (db::Transaction* t : {&dm2.Tr_Edit, &dm2.Tr_Edit1, &dm2.Tr_List, &dm2.tr_Alim})
        t->start();
    dm2.Tbl_Tanimlar.open();
    dm2.applyFormats();
    dm2.Tbl_Tanker_Aktar.open();
    QVERIFY(dm2.Tbl_Tanker_Aktar.locate(QStringLiteral("ID"), id));
    dm2.Tbl_Tanker_Aktar.edit();
    TFrm_TA_Kart second(*other);
    second.show();

    // The first user saves 200 and its window is destroyed before the second user saves.
    auto first = open(Mode::Edit, id);
    first->miktar()->binding()->write(200);
    first->kaydetButton()->click();
    QVERIFY(!first->isVisible());
    first.reset();

    // The second user's 300 meets a row changed since it was read: refused with the conflict
    // message, while the window stays open and its dataset now holds the first user's 200.
    second.miktar()->binding()->write(300);
    second.kaydetButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("başka bir kullanıcı")),
             qPrintable(shown[0].text));
    QVERIFY(second.isVisible());
    QCOMPARE(dm2.Tbl_Tanker_Aktar.value(QStringLiteral("MIKTAR")).toDouble(), 200.0);
    // After the refused save the window has typed work, so İptal asks; Yes closes it.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    second.iptalButton()->click();
    QVERIFY(!second.isVisible());
    QCOMPARE(stored(id, QStringLiteral("MIKTAR")).toDouble(), 200.0);
    // Only the first save counts: 1000 - 200 = 800 and 0 + 200 = 200.
    QCOMPARE(stock(m_main), 800.0);
    QCOMPARE(stock(m_site), 200.0);
    dm2.Tbl_Tanker_Aktar.close();
    other.reset();
}

void TestTaKart::iptal_data()
{
    // Each mode has one "nothing" row plus three kinds of work times two answers, 21 rows in all.
    QTest::addColumn<int>("mode");
    // What the clerk did before "İptal": "nothing"; "typed" a number and moved on;
    // "in the field": typed it and is still in the box; "refused": typed it and a
    // "Kaydet" refused the amount.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("answer"); // to the question, when it comes
    QTest::addColumn<bool>("asks");
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // The "nothing" rows carry Yes only to take the dropping branch of the test; no question is
    // asked, so the answer is never used.
    QTest::newRow("new, nothing: closes") << int(Mode::New) << "nothing" << yes << false;
    QTest::newRow("edit, nothing: closes") << int(Mode::Edit) << "nothing" << yes << false;
    QTest::newRow("copy, nothing: closes") << int(Mode::Copy) << "nothing" << yes << false;
    for (const auto& [mode, name] : {std::pair{Mode::New, "new"}, std::pair{Mode::Edit, "edit"},
                                     std::pair{Mode::Copy, "copy"}}) {
        for (const char* before : {"typed", "in the field", "refused"}) {
            const QByteArray row = QByteArray(name) + ", " + before;
            QTest::newRow(row + ", Evet: dropped") << int(mode) << before << yes << true;
            QTest::newRow(row + ", Hayır: kept") << int(mode) << before << no << true;
        }
    }
}

// "İptal" asks, as Esc does, when something typed would be lost. "Evet" (and no question,
// with nothing to lose) leaves the transfers as they were: the dataset holds the stored
// transfer again (its old amount), or no row of the window's. "Hayır" keeps the window
// with what was typed, and "Kaydet" saves it.
void TestTaKart::iptal()
{
    QFETCH(int, mode);
    QFETCH(QString, before);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    const QVariant source = storeTransfer(100);
    auto w = open(Mode(mode), source);
    const QVariant id = m_ctx->dm.Tbl_Tanker_Aktar.value(QStringLiteral("ID"));
    if (before != QLatin1String("nothing")) {
        fill(w.get(), 70);
        // "refused": -5 is written and Kaydet refuses it with one message, then 70 is put back, so
        // İptal comes after a refused save.
        if (before == QLatin1String("refused")) {
            w->miktar()->binding()->write(-5);
            QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
            QCOMPARE(ui::MessageBox::takeShown().size(), 1);
            QVERIFY(w->isVisible());
            w->miktar()->binding()->write(70);
        }
        w->belgeNo()->setFocus();
        // "in the field" leaves T-2 in the editor without Return; the No branch still finds it in
        // the dataset's value and in the stored row after Kaydet.
        testsupport::retype(w->belgeNo(), QStringLiteral("T-2"));
        if (before != QLatin1String("in the field"))
            QTest::keyClick(w->belgeNo(), Qt::Key_Return);
    }
    // Queued for the question when it comes; when no question is shown, the answer only chooses
    // which branch of the test runs.
    ui::MessageBox::enqueueAnswer(QMessageBox::StandardButton(answer));
    QTest::mouseClick(w->iptalButton(), Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(shown[0].text, Question);
        QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    }
    db::Dataset& transfer = m_ctx->dm.Tbl_Tanker_Aktar;
    // Hayır keeps everything typed: the amount of 70 is in the dataset, and Kaydet saves it with
    // no further question, since 70 is under the 1000 in stock.
    if (answer == QMessageBox::No) {
        QVERIFY(w->isVisible());
        QVERIFY(!w->rolledBack());
        QCOMPARE(w->belgeNo()->text(), QStringLiteral("T-2"));
        QCOMPARE(transfer.value(QStringLiteral("MIKTAR")).toDouble(), 70.0);
        if (before == QLatin1String("in the field"))
            QVERIFY(w->belgeNo()->hasFocus());
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
        QCOMPARE(ui::MessageBox::takeShown().size(), 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->committedIds(), QVector<QVariant>{id});
        QCOMPARE(stored(id, QStringLiteral("BELGENO")).toString(), QStringLiteral("T-2"));
        QCOMPARE(stored(id, QStringLiteral("MIKTAR")).toDouble(), 70.0);
        // Edit changed the stored row, so one row remains; New and Copy added a second one.
        QCOMPARE(storedCount(), Mode(mode) == Mode::Edit ? 1 : 2);
        return;
    }
    QVERIFY(!w->isVisible());
    // Dropped: the window rolled back, committed nothing and left the dataset out of edit; Edit
    // shows the stored 100 again, and New or Copy leave no row with the window's ID.
    QVERIFY(w->rolledBack());
    QVERIFY(w->committedIds().isEmpty());
    QVERIFY(!transfer.isEditing());
    if (Mode(mode) == Mode::Edit) {
        QCOMPARE(transfer.value(QStringLiteral("MIKTAR")).toDouble(), 100.0);
    } else {
        QCOMPARE(transfer.findKey(id), -1);
    }
    // Tr_Edit is committed so that anything the window might have left pending would reach the
    // database; the stored transfer must still read 100 litres and T-1.
    m_ctx->dm.Tr_Edit.commitRetaining();
    QCOMPARE(storedCount(), 1);
    QCOMPARE(stored(source, QStringLiteral("MIKTAR")).toDouble(), 100.0);
    QCOMPARE(stored(source, QStringLiteral("BELGENO")).toString(), QStringLiteral("T-1"));
}

void TestTaKart::esc_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // Untyped rows queue No only to fill the column; no question comes, and Esc closes anyway.
    QTest::newRow("new, nothing typed") << int(Mode::New) << false << int(QMessageBox::No) << true;
    QTest::newRow("copy, nothing typed")
        << int(Mode::Copy) << false << int(QMessageBox::No) << true;
    QTest::newRow("new, typed, stay") << int(Mode::New) << true << int(QMessageBox::No) << false;
    QTest::newRow("edit, typed, leave") << int(Mode::Edit) << true << int(QMessageBox::Yes) << true;
}

// Esc drops the window's work, asking first when the user typed something.
void TestTaKart::esc()
{
    QFETCH(int, mode);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    const QVariant source = storeTransfer(100, QStringLiteral("E-1"));
    auto w = open(Mode(mode), source);
    if (typed) {
        w->belgeNo()->setFocus();
        // A single letter in the document number counts as typed work, so Esc asks first.
        testsupport::typeText(w->belgeNo(), QStringLiteral("X"));
    }
    ui::MessageBox::enqueueAnswer(QMessageBox::StandardButton(answer));
    // Esc goes to the focused widget, as a keyboard would send it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), typed ? 1 : 0);
    if (typed)
        QCOMPARE(shown[0].text, Question);
    QCOMPARE(!w->isVisible(), closes);
    if (!closes) {
        // Staying returns the focus to the field being typed; İptal with Yes then closes the
        // window to end the row.
        QVERIFY(w->belgeNo()->hasFocus());
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        w->iptalButton()->click();
        QVERIFY(!w->isVisible());
    }
    // Esc and İptal commit nothing on any path, and the stored row keeps E-1.
    QVERIFY(w->committedIds().isEmpty());
    m_ctx->dm.Tr_Edit.commitRetaining();
    QCOMPARE(storedCount(), 1);
    QCOMPARE(stored(source, QStringLiteral("BELGENO")).toString(), QStringLiteral("E-1"));
}

void TestTaKart::openTransferEntryReturnsIds()
{
    db::Dataset& transfer = m_ctx->dm.Tbl_Tanker_Aktar;
    transfer.open();
    // The row is appended and dated as the list would do it, and its ID read before the entry
    // opens.
    transfer.append();
    transfer.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    const QVariant id = transfer.value(QStringLiteral("ID"));
    bool reached = false;
    // The callback is handed the modal window; it fills the fields and saves, and reached shows
    // afterwards that it ran.
    testsupport::onModal<TFrm_TA_Kart>(
        [this](TFrm_TA_Kart* w) {
            fill(w, 20);
            w->kaydetButton()->click();
        },
        &reached);
    // openTransferEntry returns the IDs the window committed, here the appended row.
    QCOMPARE(fuel::openTransferEntry(*m_ctx, nullptr), QVector<QVariant>{id});
    QVERIFY(reached);
    // The saved row reopened in edit and dropped with İptal before anything is typed: no question,
    // and an empty list comes back.
    transfer.edit();
    testsupport::onModal<TFrm_TA_Kart>([](TFrm_TA_Kart* w) { w->iptalButton()->click(); },
                                       &reached);
    QVERIFY(fuel::openTransferEntry(*m_ctx, nullptr).isEmpty());
    QVERIFY(reached);
}

// With VEK_GRAB_DIR set, a picture of a transfer for a look by eye.
void TestTaKart::grab()
{
    const QString dir = qEnvironmentVariable("VEK_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    auto w = open(Mode::New);
    fill(w.get(), 1250);
    w->belgeNo()->binding()->write(QStringLiteral("TR-2024/7"));
    QVERIFY(w->QWidget::grab().save(dir + QStringLiteral("/takart.png")));
    // The filled fields are typed work, so İptal asks; Yes drops the transfer, leaving only the
    // picture behind.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
}

QTEST_MAIN(TestTaKart)
#include "tst_takart.moc"
