// The vehicle analysis screen over a real company database, offscreen: the warning for
// empty fields, the figures and their formats for known issues, the day count, a plate
// with a quote, and printing and designing over the one-row print table.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Query.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPreview.h"
#include "reports/TFrmAkaryakit_RaporAracAnaliz.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"

using reports::TFrmAkaryakit_RaporAracAnaliz;
using testsupport::TempInstallation;
using Texts = QMap<QString, QString>;
// Lets QFETCH and addColumn carry a map from a result box's name to the text it must show, which
// figures_data fills and figures checks key by key.
Q_DECLARE_METATYPE(Texts)

namespace {

// The four vehicles made in initTestCase, with IDs 1 to 4 in this order. KmPlate, IdlePlate and
// QuotePlate are stored with KM_SAAT 0 and HourPlate with 1. IdlePlate never gets an issue, and
// QuotePlate carries an apostrophe that must survive the query and the print unchanged.
const QString KmPlate = QStringLiteral("34 KM 01");
const QString HourPlate = QStringLiteral("06 IS 01");
const QString IdlePlate = QStringLiteral("34 BOS 01");
const QString QuotePlate = QStringLiteral("34 O'NEIL 1");

// The print table's fields in their exact order. yazdirPreviewsFigures compares the whole list,
// tasarlaOpensDesigner looks for each name in the designer's field list, and its empty-row case
// walks them all except the two dates.
const QStringList PrintFields{"PLAKA",      "MIKTAR", "ORT_MIKTAR", "TUTAR",   "ORT_TUTAR",
                              "KM_HARCAMA", "GUN",    "KM",         "BTARIH",  "STARIH",
                              "KM_LT",      "LT_KM",  "SAAT_LT",    "LT_SAAT", "TOPLAM_SAAT"};

} // namespace

// Every test shares one temporary company. Its settings, vehicles and fuel issues are made once in
// initTestCase, and each test opens a fresh window through show().
class TestAracAnaliz : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void opensWithToday();
    void emptyFieldWarns_data();
    void emptyFieldWarns();
    void figures_data();
    void figures();
    void figuresFollowDecimals();
    void escapeAndKapatClose_data();
    void escapeAndKapatClose();
    void yazdirBeforeQueryOpensNothing();
    void yazdirPreviewsFigures();
    void tasarlaOpensDesigner_data();
    void tasarlaOpensDesigner();
    void grabDemo();

private:
    void sql(const QString& statement, const QVariantMap& params = {});
    void issue(const QString& plate, const QDate& day, double litres, double amount,
               double kmBefore = 0, double kmNow = 0, int hoursBefore = 0, int hoursNow = 0);
    std::unique_ptr<TFrmAkaryakit_RaporAracAnaliz> show();
    static void setDate(ui::DateBox* box, const QDate& date);
    static void choosePlate(TFrmAkaryakit_RaporAracAnaliz& w, const QString& plate);
    // Chooses, fills the dates and presses "Sorgula".
    static void query(TFrmAkaryakit_RaporAracAnaliz& w, const QString& plate, const QDate& from,
                      const QDate& to);

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestAracAnaliz::initTestCase()
{
    // Message boxes go into test mode so each warning can be read back through takeShown rather
    // than waiting on the user.
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    db::Dataset& settings = m_ctx->dm.Tbl_Tanimlar;
    settings.open();
    // A fresh database may have no settings row, so one is appended; otherwise the existing row is
    // edited.
    if (settings.currentRow() < 0)
        settings.append();
    else
        settings.edit();
    // Two decimals for money and quantities. Every expected text such as "250,50" or "0,25"
    // assumes this, and figuresFollowDecimals puts these values back after changing them.
    settings.setValue(QStringLiteral("PARA_ONDALIK"), 2);
    settings.setValue(QStringLiteral("MIKTAR_ONDALIK"), 2);
    settings.post();
    m_ctx->dm.Tr_Edit1.commitRetaining();
    // Runs after the commit so the shared formats are rebuilt from the stored decimals.
    m_ctx->dm.applyFormats();

    // Both tables are emptied so the figures come only from the issues inserted below.
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS"));
    sql(QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR"));
    int id = 0;
    for (const auto& [plate, mode] : {std::pair{KmPlate, 0}, std::pair{HourPlate, 1},
                                      std::pair{IdlePlate, 0}, std::pair{QuotePlate, 0}})
        sql(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT) "
                           "VALUES (:ID, :PLAKA, :MODU)"),
            {{"ID", ++id}, {"PLAKA", plate}, {"MODU", mode}});
    // March 2024. The km vehicle: 1,000 km on 250,5 litres for 10.020,00.
    issue(KmPlate, QDate(2024, 3, 1), 100, 4000, 10000, 10500);
    // Together with the issue above: 100 + 150,5 = 250,5 litres, 4.000 + 6.020 = 10.020,00, and
    // 500 + 500 = 1.000 km in March.
    issue(KmPlate, QDate(2024, 3, 11), 150.5, 6020, 10500, 11000);
    // Outside the month.
    issue(KmPlate, QDate(2024, 4, 2), 999, 39960, 11000, 12000);
    // The machine: 20 hours on 50 litres.
    issue(HourPlate, QDate(2024, 3, 5), 50, 2000, 0, 0, 100, 120);
    // The plate with a quote: 30 litres over 300 km.
    issue(QuotePlate, QDate(2024, 3, 20), 30, 1200, 5000, 5300);
}

// Throws away message boxes left by an earlier test, so shown.size() in the next test counts only
// its own.
void TestAracAnaliz::init()
{
    ui::MessageBox::takeShown();
}

void TestAracAnaliz::cleanupTestCase()
{
    // Closes the company connection while the installation still exists; m_inst is destroyed after
    // this.
    m_ctx->dm.disconnect();
    ui::MessageBox::setTestMode(false);
}

// Each statement is committed with commitRetaining on Tr_Edit1, so the transaction stays open for
// the next call and the rows are already committed when a window queries them.
void TestAracAnaliz::sql(const QString& statement, const QVariantMap& params)
{
    db::Query::exec(m_ctx->dm.Tr_Edit1, statement, params);
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

void TestAracAnaliz::issue(const QString& plate, const QDate& day, double litres, double amount,
                           double kmBefore, double kmNow, int hoursBefore, int hoursNow)
{
    // A static counter keeps IDs unique across every call: 1, 2, 3 and so on. The unit price is
    // amount / litres, for example 4000 / 100 = 40, and the differences are derived here, for
    // example KF = 10500 − 10000 = 500.
    static int id = 0;
    sql(QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, ALINANLITRE, "
                       "LITREFIYATI, TUTARI, ONCEKIKM, ARACKM, KMFARK, ILK_SAAT, SON_SAAT, "
                       "FARK_SAAT) VALUES (:ID, :TARIH, :PLAKA, :LT, :FIYAT, :TUTAR, :K1, :K2, "
                       ":KF, :S1, :S2, :SF)"),
        {{"ID", ++id},
         {"TARIH", day},
         {"PLAKA", plate},
         {"LT", litres},
         {"FIYAT", amount / litres},
         {"TUTAR", amount},
         {"K1", kmBefore},
         {"K2", kmNow},
         {"KF", kmNow - kmBefore},
         {"S1", hoursBefore},
         {"S2", hoursNow},
         {"SF", hoursNow - hoursBefore}});
}

// Returns nullptr if the window never becomes active; callers stop on QVERIFY(w). Activation
// matters because the helpers type keys and set focus.
std::unique_ptr<TFrmAkaryakit_RaporAracAnaliz> TestAracAnaliz::show()
{
    auto w = std::make_unique<TFrmAkaryakit_RaporAracAnaliz>(*m_ctx);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    return w;
}

// Delete empties the box and Home puts the cursor at its start before the eight ddMMyyyy digits
// are typed. An invalid date leaves the box empty, which emptyFieldWarns relies on.
void TestAracAnaliz::setDate(ui::DateBox* box, const QDate& date)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Home);
    if (date.isValid())
        testsupport::typeText(box, date.toString(QStringLiteral("ddMMyyyy")));
}

void TestAracAnaliz::choosePlate(TFrmAkaryakit_RaporAracAnaliz& w, const QString& plate)
{
    // The plate must already be in the drop-down's items, or the helper stops with a failure
    // naming the plate.
    ui::LookupCombo* combo = w.plateBox();
    combo->setFocus();
    const int index = combo->findText(plate);
    QVERIFY2(index >= 0, qPrintable(plate));
    emit combo->activated(index); // as a pick from the drop-down
    QCOMPARE(combo->currentText(), plate);
}

void TestAracAnaliz::query(TFrmAkaryakit_RaporAracAnaliz& w, const QString& plate,
                           const QDate& from, const QDate& to)
{
    // Fills the dates first, then the plate, then clicks "Sorgula", so the click sees all three
    // fields filled.
    setDate(w.startBox(), from);
    setDate(w.endBox(), to);
    choosePlate(w, plate);
    QTest::mouseClick(w.sorgulaButton(), Qt::LeftButton);
    // The figures are read off the window's thread; the user waits for them.
    QTRY_VERIFY(!w.isReading());
}

void TestAracAnaliz::opensWithToday()
{
    auto w = show();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Araç Analiz"));
    QCOMPARE(w->startBox()->date(), QDate::currentDate());
    QCOMPARE(w->endBox()->date(), QDate::currentDate());
    QCOMPARE(w->resultsGroup()->title(), QStringLiteral(" Sonuçlar "));
    QStringList plates;
    for (int i = 0; i < w->plateBox()->count(); ++i)
        plates << w->plateBox()->itemText(i);
    // The items follow the plate text in alphabetical order, not the insertion order of Km, Hour,
    // Idle, Quote: "06 IS 01", "34 BOS 01", "34 KM 01", "34 O'NEIL 1".
    QCOMPARE(plates, QStringList({HourPlate, IdlePlate, KmPlate, QuotePlate}));
    QVERIFY(w->plateBox()->currentText().isEmpty());
    // A fixed size: the window cannot be resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
}

void TestAracAnaliz::emptyFieldWarns_data()
{
    QTest::addColumn<bool>("plate");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("end");
    QTest::newRow("no plate") << false << true << true;
    QTest::newRow("no start date") << true << false << true;
    QTest::newRow("no end date") << true << true << false;
}

void TestAracAnaliz::emptyFieldWarns()
{
    QFETCH(bool, plate);
    QFETCH(bool, start);
    QFETCH(bool, end);
    auto w = show();
    QVERIFY(w);
    // Used as both ends of the first query, so only the March 1 issue counts: 100,00 litres.
    const QDate march(2024, 3, 1);
    // A query before keeps its figures: the warning changes nothing.
    query(*w, KmPlate, march, march);
    QCOMPARE(w->resultText(QStringLiteral("TOPLAMMIKTAR")), QStringLiteral("100,00"));

    setDate(w->startBox(), start ? march : QDate());
    setDate(w->endBox(), end ? march.addDays(30) : QDate());
    if (plate) {
        choosePlate(*w, HourPlate);
    } else {
        w->plateBox()->setFocus();
        QTest::keyClick(w->plateBox(), Qt::Key_Delete);
        QVERIFY(w->plateBox()->currentText().isEmpty());
    }
    // Focus is put on the end box first, so the later check proves the warning moves focus to the
    // plate box rather than leaving it where it was.
    w->endBox()->setFocus();
    QTest::mouseClick(w->sorgulaButton(), Qt::LeftButton);

    // Exactly one warning, whichever of the three fields was left empty.
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QCOMPARE(shown[0].text, QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->plateBox()));
    // The earlier query's figures remain: the KM plate's one day, not HourPlate's, even when
    // HourPlate was chosen.
    QCOMPARE(w->resultText(QStringLiteral("PLAKA")), KmPlate);
    QCOMPARE(w->resultText(QStringLiteral("TOPLAMMIKTAR")), QStringLiteral("100,00"));
    QCOMPARE(w->resultText(QStringLiteral("GUN")), QStringLiteral("1 GÜN"));
}

void TestAracAnaliz::figures_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<Texts>("texts");

    // The April 2 issue lies outside these dates, so its 999 litres never reach the month's
    // figures.
    const QDate first(2024, 3, 1);
    const QDate last(2024, 3, 31);
    // The 1st to the 31st is 31 days, both ends counted: 250,5 litres and 10.020,00 give
    // 8,08 litres and 323,23 a day.
    const Texts month{{"PLAKA", KmPlate},
                      {"TOPLAMMIKTAR", "250,50"},
                      {"GUN", "31 GÜN"},
                      {"ORT_MIKTAR", "8,08"},
                      {"TOPLAMTUTAR", "10.020,00"},
                      {"ORT_TUTAR", "323,23"},
                      {"TOPLAMKM", "1.000 Km"},
                      {"KMHARCAMA", "10,02"},
                      {"TOPLAMSAAT", "0 Saat"},
                      {"KM_LT", "3,99"},
                      {"LT_KM", "0,25"},
                      {"SAAT_LT", "0,00"},
                      {"LT_SAAT", "0,00"}};
    QTest::newRow("km vehicle, a month") << KmPlate << first << last << month;
    // Swapped dates must give the same figures as the forward month.
    QTest::newRow("dates the other way round") << KmPlate << last << first << month;

    // March 1 alone: 100 litres, 4.000,00 and 500 km, so 4.000 / 500 = 8,00, 500 / 100 = 5,00 and
    // 100 / 500 = 0,20. With one day, the per-day figures equal the totals.
    Texts day = month;
    day["TOPLAMMIKTAR"] = day["ORT_MIKTAR"] = "100,00";
    day["TOPLAMTUTAR"] = day["ORT_TUTAR"] = "4.000,00";
    day["GUN"] = "1 GÜN";
    day["TOPLAMKM"] = "500 Km";
    day["KMHARCAMA"] = "8,00";
    day["KM_LT"] = "5,00";
    day["LT_KM"] = "0,20";
    QTest::newRow("one day: per day equals the totals") << KmPlate << first << first << day;

    // March 1 to 2 still holds only the first issue, so 100 / 2 = 50,00 and 4.000 / 2 = 2.000,00.
    // Only the listed keys are checked.
    QTest::newRow("two days count two") << KmPlate << first << first.addDays(1)
                                        << Texts{{"GUN", "2 GÜN"},
                                                 {"TOPLAMMIKTAR", "100,00"},
                                                 {"ORT_MIKTAR", "50,00"},
                                                 {"ORT_TUTAR", "2.000,00"}};
    QTest::newRow("two days the other way round")
        << KmPlate << first.addDays(1) << first << Texts{{"GUN", "2 GÜN"}, {"ORT_MIKTAR", "50,00"}};
    // February 28, 29 and March 1 make 3 days in 2024.
    QTest::newRow("across a leap day")
        << IdlePlate << QDate(2024, 2, 28) << QDate(2024, 3, 1) << Texts{{"GUN", "3 GÜN"}};
    // 50 / 31 = 1,61 litres and 2.000 / 31 = 64,52 a day. 20 hours on 50 litres gives 20 / 50 =
    // 0,40 hours a litre and 50 / 20 = 2,50 litres an hour.
    QTest::newRow("hour machine") << HourPlate << first << last
                                  << Texts{{"PLAKA", HourPlate},   {"TOPLAMMIKTAR", "50,00"},
                                           {"ORT_MIKTAR", "1,61"}, {"TOPLAMTUTAR", "2.000,00"},
                                           {"ORT_TUTAR", "64,52"}, {"TOPLAMKM", "0 Km"},
                                           {"KMHARCAMA", "0,00"},  {"TOPLAMSAAT", "20 Saat"},
                                           {"KM_LT", "0,00"},      {"LT_KM", "0,00"},
                                           {"SAAT_LT", "0,40"},    {"LT_SAAT", "2,50"}};
    // No issues in the month: the totals are zero, so the ratios must show 0,00 rather than come
    // from a division by zero.
    QTest::newRow("no fuel: zeros, no division")
        << IdlePlate << first << last
        << Texts{{"PLAKA", IdlePlate},   {"TOPLAMMIKTAR", "0,00"}, {"GUN", "31 GÜN"},
                 {"ORT_MIKTAR", "0,00"}, {"TOPLAMTUTAR", "0,00"},  {"ORT_TUTAR", "0,00"},
                 {"TOPLAMKM", "0 Km"},   {"TOPLAMSAAT", "0 Saat"}, {"KM_LT", "0,00"}};
    // 30 / 31 = 0,97 litres a day and 300 / 30 = 10,00 km a litre.
    QTest::newRow("plate with a quote") << QuotePlate << first << last
                                        << Texts{{"PLAKA", QuotePlate},
                                                 {"TOPLAMMIKTAR", "30,00"},
                                                 {"ORT_MIKTAR", "0,97"},
                                                 {"TOPLAMKM", "300 Km"},
                                                 {"KM_LT", "10,00"}};
}

void TestAracAnaliz::figures()
{
    QFETCH(QString, plate);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(Texts, texts);
    auto w = show();
    QVERIFY(w);
    query(*w, plate, from, to);
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    // A query with every field filled must show no message box; the first one's text is printed if
    // it does.
    QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        // Each named result must exist, show its text through resultText and through its
        // QLineEdit, and be read-only.
        QVERIFY2(w->resultBox(it.key()), qPrintable(it.key()));
        QCOMPARE(w->resultText(it.key()), it.value());
        auto* box = qobject_cast<QLineEdit*>(w->resultBox(it.key()));
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->text(), it.value());
    }
}

// The shared quantity and money formats follow the general settings at once.
void TestAracAnaliz::figuresFollowDecimals()
{
    auto w = show();
    QVERIFY(w);
    query(*w, KmPlate, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QCOMPARE(w->resultText(QStringLiteral("LT_KM")), QStringLiteral("0,25"));
    db::Dataset& settings = m_ctx->dm.Tbl_Tanimlar;
    auto setDecimals = [&](int money, int quantity) {
        settings.edit();
        settings.setValue(QStringLiteral("PARA_ONDALIK"), money);
        settings.setValue(QStringLiteral("MIKTAR_ONDALIK"), quantity);
        settings.post();
        m_ctx->dm.applyFormats();
    };
    // No new query follows. With four quantity decimals, 250,5 / 1.000 now shows as 0,2505, and
    // with three money decimals 10.020 / 1.000 shows as 10,020.
    setDecimals(3, 4);
    QCOMPARE(w->resultText(QStringLiteral("LT_KM")), QStringLiteral("0,2505"));
    QCOMPARE(w->resultText(QStringLiteral("KMHARCAMA")), QStringLiteral("10,020"));
    QCOMPARE(qobject_cast<QLineEdit*>(w->resultBox(QStringLiteral("LT_KM")))->text(),
             QStringLiteral("0,2505"));
    // The fixed pictures stay as they are.
    QCOMPARE(w->resultText(QStringLiteral("TOPLAMTUTAR")), QStringLiteral("10.020,00"));
    // Puts back the decimals every other test's expected texts assume.
    setDecimals(2, 2);
}

void TestAracAnaliz::escapeAndKapatClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("Kapat") << false;
}

void TestAracAnaliz::escapeAndKapatClose()
{
    QFETCH(bool, escape);
    auto w = show();
    QVERIFY(w);
    choosePlate(*w, KmPlate);
    if (escape)
        QTest::keyClick(w->plateBox(), Qt::Key_Escape);
    else
        QTest::mouseClick(w->kapatButton(), Qt::LeftButton);
    // Esc and "Kapat" both hide the window and end it as Rejected.
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TestAracAnaliz::yazdirBeforeQueryOpensNothing()
{
    auto w = show();
    QVERIFY(w);
    // Chosen but not queried: nothing to print yet.
    choosePlate(*w, KmPlate);
    bool reached = true;
    testsupport::onModal<QDialog>([](QDialog*) {}, &reached);
    QTest::mouseClick(w->yazdirButton(), Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(!reached);
    // Pressing "Yazdır" without a query leaves the print table closed.
    QVERIFY(!w->printTable().isOpen());
}

void TestAracAnaliz::yazdirPreviewsFigures()
{
    auto w = show();
    QVERIFY(w);
    query(*w, QuotePlate, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QStringList lines;
    QString notice;
    bool reached = false;
    testsupport::onModal<printing::ReportPreview>(
        [&](printing::ReportPreview* p) {
            if (p->prepared())
                lines = p->prepared()->lines();
            notice = p->noticeText();
            p->reject();
        },
        &reached);
    QTest::mouseClick(w->yazdirButton(), Qt::LeftButton);
    // The preview must have opened, and its notice must be empty.
    QVERIFY(reached);
    QVERIFY2(notice.isEmpty(), qPrintable(notice));
    const QString text = lines.join(QLatin1Char('\n'));
    // The QuotePlate month: 1.200 / 31 = 38,71 a day, 300 km on 30 litres gives 10,00, and the
    // hours are 0.
    for (const QString& expected :
         {QuotePlate, QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"),
          QStringLiteral("31 GÜN"), QStringLiteral("30,00"), QStringLiteral("1.200,00"),
          QStringLiteral("38,71"), QStringLiteral("300 Km"), QStringLiteral("10,00"),
          QStringLiteral("0 Saat")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n--\n") + text));

    // The print table: one row, its fields in order, filled from the boxes.
    const db::Dataset& table = w->printTable();
    QCOMPARE(table.rowCount(), 1);
    QStringList names;
    for (const auto& f : table.fields())
        names << f.name;
    QCOMPARE(names, PrintFields);
    // The print table's single row is filled from the result boxes: KM holds the shown text "300
    // Km".
    QCOMPARE(table.value(0, table.fieldIndex(QStringLiteral("PLAKA"))).toString(), QuotePlate);
    QCOMPARE(table.value(0, table.fieldIndex(QStringLiteral("KM"))).toString(),
             QStringLiteral("300 Km"));
    // ORT_TUTAR is compared exactly with 1200.0 / 31, not with the box's rounded 38,71.
    QCOMPARE(table.value(0, table.fieldIndex(QStringLiteral("ORT_TUTAR"))).toDouble(), 1200.0 / 31);
}

void TestAracAnaliz::tasarlaOpensDesigner_data()
{
    QTest::addColumn<bool>("queried");
    QTest::newRow("before a query") << false;
    QTest::newRow("after a query") << true;
}

void TestAracAnaliz::tasarlaOpensDesigner()
{
    QFETCH(bool, queried);
    auto w = show();
    QVERIFY(w);
    if (queried)
        query(*w, KmPlate, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QString title;
    QStringList fields;
    bool reached = false;
    testsupport::onModal<printing::ReportDesigner>(
        [&](printing::ReportDesigner* d) {
            title = d->windowTitle();
            for (int i = 0; i < d->fieldList()->count(); ++i)
                fields << d->fieldList()->item(i)->text();
            d->reject();
        },
        &reached);
    QTest::mouseClick(w->tasarlaButton(), Qt::LeftButton);
    QVERIFY(reached);
    // The designer's title must name a file whose name ends in "2.fr3".
    QVERIFY2(title.contains(QStringLiteral("2.fr3")), qPrintable(title));
    for (const QString& name : PrintFields)
        QVERIFY2(fields.contains(name), qPrintable(name + QStringLiteral(": ") + fields.join(',')));
    const db::Dataset& table = w->printTable();
    QCOMPARE(table.rowCount(), 1);
    const int plate = table.fieldIndex(QStringLiteral("PLAKA"));
    const int litres = table.fieldIndex(QStringLiteral("MIKTAR"));
    // After the March query, the row holds the KM plate's figures, with MIKTAR as the number
    // 250,5.
    if (queried) {
        QCOMPARE(table.value(0, plate).toString(), KmPlate);
        QCOMPARE(table.value(0, litres).toDouble(), 250.5);
    } else {
        // A row of empty fields, apart from the dates the boxes show.
        for (const QString& name : PrintFields)
            if (name != QLatin1String("BTARIH") && name != QLatin1String("STARIH"))
                QVERIFY2(table.isNull(0, table.fieldIndex(name)), qPrintable(name));
    }
}

void TestAracAnaliz::grabDemo()
{
    const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
    if (out.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    // A second temporary installation, separate from the shared m_ctx, is used only for the
    // screenshots.
    TempInstallation demo(true);
    QVERIFY(demo.isValid());
    auto ctx = demo.openCompany();
    ctx->dm.Tbl_Tanimlar.open();
    ctx->dm.applyFormats();
    {
        const QDate to = QDate::currentDate();
        const QDate from = to.addDays(-30);
        // Picks the plate with the most issues over the last 30 days, so the screenshots show
        // filled figures.
        const QString plate =
            db::Query::scalar(ctx->dm.tr,
                              QStringLiteral("select first 1 aracplakano from akaryakit_cikis "
                                             "where tarih between :p1 and :p2 "
                                             "group by aracplakano order by count(*) desc"),
                              {{"p1", from}, {"p2", to}})
                .toString();
        TFrmAkaryakit_RaporAracAnaliz w(*ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // One screenshot of the empty window before the query and one after it.
        QVERIFY(w.grab().save(out + QStringLiteral("/aracanaliz-bos.png")));
        query(w, plate, from, to);
        QVERIFY(w.grab().save(out + QStringLiteral("/aracanaliz.png")));
        bool reached = false;
        testsupport::onModal<printing::ReportPreview>(
            [&](printing::ReportPreview* p) {
                p->grab().save(out + QStringLiteral("/aracanaliz-onizleme.png"));
            },
            &reached);
        // Prints by calling print() directly; the preview that opens is captured by the handler
        // above.
        w.print();
        QVERIFY(reached);
    }
    // Runs after the block closes, so the window is gone before the company it reads is
    // disconnected.
    ctx->dm.disconnect();
}

QTEST_MAIN(TestAracAnaliz)
#include "tst_aracanaliz.moc"
