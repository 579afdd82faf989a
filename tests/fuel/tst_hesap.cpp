// The computations of a fuel issue while it is typed, over a real company database: the
// plate and tanker look-ups (highest saved reading and counter, stock, working mode,
// capacity label), amount, counter end, tanker remainder, distance and hours with the
// consumption figures the database derives, the tank capacity warning, and what the
// look-ups must not see (the issue being entered) or must see (an edited issue as saved).

#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueComputations.h"
#include "support/TempInstallation.h"

using fuel::IssueComputations;
using fuel::ReadingFields;
using testsupport::TempInstallation;
using Values = QVariantMap;
Q_DECLARE_METATYPE(fuel::ReadingFields)

namespace {

const QString KmPlate = QStringLiteral("34 KM 01");         // 10000 then 15000
const QString KmBackPlate = QStringLiteral("34 KM 02");     // 15000 then 10000
const QString HourPlate = QStringLiteral("06 IS 01");       // hours 120 then 95, no capacity
const QString NewPlate = QStringLiteral("34 YENI 01");      // no issues, capacity 45,5
const QString HalfPlate = QStringLiteral("34 YARIM 01");    // empty mode, 12344,5 km
const QString OddHalfPlate = QStringLiteral("34 YARIM 02"); // 12345,5 km
const QString NullKmPlate = QStringLiteral("34 BOS 01");    // issues without a reading
const QString MixedPlate = QStringLiteral("34 KARISIK 01"); // an empty reading and 800
const QString QuotePlate = QStringLiteral("34 O'NEIL 1");   // 7000 km
const QString OddModePlate = QStringLiteral("34 TUHAF 01"); // working mode 2
const QString LostPlate = QStringLiteral("34 KAYIP 01");    // issues, no vehicle row
const QString TwinPlate = QStringLiteral("34 CIFT 01");     // two vehicle rows: hours, then km
const QString OrderPlate = QStringLiteral("34 SIRA 01");    // no issues until a test commits one

const int CounterTanker = 9001; // counter ends 4000, 5000 and an empty one; stock 910
const int FreshTanker = 9002;   // no issues; stock 30

const QString kMevcut = QStringLiteral("TANKER_MEVCUT");

} // namespace

class TestHesap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void wholeNumber_data();
    void wholeNumber();
    void closedDatasetDoesNothing();

    void plateChosen_data();
    void plateChosen();
    void enteredIssueNotSeen();
    void earlierIssuesOfTheWindowCount();
    void editedIssueCountsAsSaved();
    void committedIssueSeenAtOnce();
    void openVehicleListStaysWhereItWas();

    void tankerChosen_data();
    void tankerChosen();

    void amount_data();
    void amount();
    void counterEnd_data();
    void counterEnd();
    void remainder_data();
    void remainder();
    void negativeRemainderSaves();

    void distance_data();
    void distance();
    void hours_data();
    void hours();

    void capacity_data();
    void capacity();

    void absurdFiguresLeftEmpty_data();
    void absurdFiguresLeftEmpty();

private:
    void sql(const QString& statement, const Values& params = {});
    void issue(const QString& plate, const QDate& day, const QVariant& km,
               const QVariant& hours = {}, const QVariant& tanker = {},
               const QVariant& counter = {}, double litres = 10);
    // A new issue as the list starts one: posted in Tr_Edit and in edit, then the values.
    void startIssue(const Values& values = {});
    void set(const Values& values);
    QVariant field(const QString& name) const;
    db::Dataset& cikis() const { return m_ctx->dm.Tbl_Cikis; }

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    std::unique_ptr<IssueComputations> m_calc;
};

void TestHesap::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    m_calc = std::make_unique<IssueComputations>(m_ctx->dm);

    int id = 9000;
    const struct
    {
        QString plate;
        QVariant mode, capacity;
    } vehicles[] = {
        {KmPlate, 0, 60},    {KmBackPlate, 0, 60},  {HourPlate, 1, {}},   {NewPlate, 0, 45.5},
        {HalfPlate, {}, 70}, {OddHalfPlate, 0, 70}, {NullKmPlate, 0, 80}, {MixedPlate, 0, 80},
        {QuotePlate, 0, 50}, {OddModePlate, 2, 90}, {TwinPlate, 1, 100},  {TwinPlate, 0, 200},
        {OrderPlate, 0, 60},
    };
    for (const auto& v : vehicles)
        sql(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, DEPO_KAPASITE) "
                           "VALUES (:ID, :PLAKA, :MODU, :KAP)"),
            {{"ID", ++id}, {"PLAKA", v.plate}, {"MODU", v.mode}, {"KAP", v.capacity}});
    sql(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                       "BASLANGICMIKTARI) VALUES (:ID, :AD, 5000, :BAS)"),
        {{"ID", CounterTanker}, {"AD", "SAYACLI"}, {"BAS", 1000}});
    sql(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                       "BASLANGICMIKTARI) VALUES (:ID, :AD, 5000, :BAS)"),
        {{"ID", FreshTanker}, {"AD", "YENI TANKER"}, {"BAS", 30}});

    const QDate d(2024, 3, 1);
    issue(KmPlate, d, 10000);
    issue(KmPlate, d.addDays(1), 15000);
    issue(KmBackPlate, d, 15000);
    issue(KmBackPlate, d.addDays(1), 10000);
    issue(HourPlate, d, {}, 120);
    issue(HourPlate, d.addDays(1), {}, 95);
    issue(HalfPlate, d, 12344.5);
    issue(OddHalfPlate, d, 12345.5);
    issue(NullKmPlate, d, {});
    issue(MixedPlate, d, {});
    issue(MixedPlate, d.addDays(1), 800);
    issue(QuotePlate, d, 7000);
    issue(OddModePlate, d, 9000);
    issue(LostPlate, d, 3000);
    issue(TwinPlate, d, 400, 33);
    // The tanker's counter: the highest end counts, not the latest; an empty one never.
    issue(KmPlate, d, {}, {}, CounterTanker, 5000, 40);
    issue(KmPlate, d.addDays(2), {}, {}, CounterTanker, 4000, 50);
    issue(KmPlate, d.addDays(3), {}, {}, CounterTanker, {}, 0);
}

void TestHesap::cleanup()
{
    db::Dataset& c = cikis();
    if (c.isEditing())
        c.cancel();
    m_ctx->dm.Tr_Edit.rollbackRetaining();
    c.close();
}

void TestHesap::cleanupTestCase()
{
    m_calc.reset();
    m_ctx.reset();
    m_inst.reset();
}

void TestHesap::sql(const QString& statement, const Values& params)
{
    db::Transaction t(m_ctx->dm.IBDatabase);
    db::Query::exec(t, statement, params);
    t.commit();
}

void TestHesap::issue(const QString& plate, const QDate& day, const QVariant& km,
                      const QVariant& hours, const QVariant& tanker, const QVariant& counter,
                      double litres)
{
    sql(QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, ARACKM, SON_SAAT, "
                       "CIKISYAPILANTANKER, SAYAC_SON, ALINANLITRE) VALUES (NEXT VALUE FOR "
                       "GEN_AKARYAKIT_CIKIS_ID, :T, :P, :KM, :SAAT, :TANKER, :SAYAC, :LT)"),
        {{"T", day},
         {"P", plate},
         {"KM", km},
         {"SAAT", hours},
         {"TANKER", tanker},
         {"SAYAC", counter},
         {"LT", litres}});
}

void TestHesap::startIssue(const Values& values)
{
    db::Dataset& c = cikis();
    c.close();
    c.setSelectSql(QStringLiteral("select * from akaryakit_cikis where 1=0"));
    c.open();
    c.append();
    const QDateTime now = QDateTime::currentDateTime();
    c.setValue(QStringLiteral("KAYITTARIHI"), now);
    c.setValue(QStringLiteral("TARIH"), now.date());
    c.post();
    c.edit();
    set(values);
}

void TestHesap::set(const Values& values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        cikis().setValue(it.key(), it.value());
}

QVariant TestHesap::field(const QString& name) const
{
    return cikis().value(name);
}

// Compares a field with a number, or an empty field with an invalid QVariant.
#define COMPARE_FIELD(name, expected)                                                              \
    do {                                                                                           \
        const QVariant actual_ = field(QStringLiteral(name));                                      \
        const QVariant expected_ = (expected);                                                     \
        if (!expected_.isValid()) {                                                                \
            QVERIFY2(actual_.isNull(),                                                             \
                     qPrintable(QStringLiteral(name " = ") + actual_.toString()));                 \
        } else {                                                                                   \
            QVERIFY2(!actual_.isNull(), name " is empty");                                         \
            QCOMPARE(actual_.toDouble(), expected_.toDouble());                                    \
        }                                                                                          \
    } while (false)

void TestHesap::wholeNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("half to even below") << 2.5 << qint64(2);
    QTest::newRow("half to even above") << 3.5 << qint64(4);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
    QTest::newRow("negative odd half") << -3.5 << qint64(-4);
    QTest::newRow("below half") << 12344.4999 << qint64(12344);
    QTest::newRow("above half") << 12344.5001 << qint64(12345);
    QTest::newRow("whole") << 15000.0 << qint64(15000);
}

void TestHesap::wholeNumber()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(IssueComputations::wholeNumber(value), expected);
}

void TestHesap::closedDatasetDoesNothing()
{
    QVERIFY(!cikis().isOpen());
    m_calc->postAndReread();
    QVERIFY(!m_calc->plateChosen().ran);
    QVERIFY(!m_calc->tankerChosen());
    QVERIFY(!m_calc->capacityExceeded());
    m_calc->litresLeft();
    m_calc->previousReadingLeft();
    m_calc->hoursLeft();
    QCOMPARE(m_calc->capacityLabel(), QStringLiteral("lt"));
    QVERIFY(!cikis().isOpen());
}

void TestHesap::plateChosen_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<ReadingFields>("fields");
    QTest::addColumn<QString>("label");
    QTest::addColumn<Values>("expected"); // readings after the choice; typed before: 500 / 50

    const Values typedKm{{"ARACKM", 500}, {"KMFARK", 123}, {"SON_SAAT", 50}, {"FARK_SAAT", 7}};
    auto with = [&](const Values& changes) {
        Values v = typedKm;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            v[it.key()] = it.value();
        return v;
    };
    const auto km = ReadingFields::Kilometres;
    const auto hours = ReadingFields::Hours;
    QTest::newRow("first issue of a vehicle")
        << NewPlate << 0 << km << "45,5 lt"
        << with({{"ONCEKIKM", 0}, {"ARACKM", 0}, {"KMFARK", 0}});
    QTest::newRow("highest reading, entered in order")
        << KmPlate << 0 << km << "60 lt" << with({{"ONCEKIKM", 15000}});
    QTest::newRow("highest reading, entered backwards")
        << KmBackPlate << 0 << km << "60 lt" << with({{"ONCEKIKM", 15000}});
    QTest::newRow("hour vehicle") << HourPlate << 1 << hours << "lt" << with({{"ILK_SAAT", 120}});
    QTest::newRow("empty mode is km, a half rounds to even below")
        << HalfPlate << 0 << km << "70 lt" << with({{"ONCEKIKM", 12344}});
    QTest::newRow("a half rounds to even above")
        << OddHalfPlate << 0 << km << "70 lt" << with({{"ONCEKIKM", 12346}});
    QTest::newRow("issues without a reading")
        << NullKmPlate << 0 << km << "80 lt" << with({{"ONCEKIKM", 0}});
    QTest::newRow("empty reading beside one")
        << MixedPlate << 0 << km << "80 lt" << with({{"ONCEKIKM", 800}});
    QTest::newRow("plate with a quote")
        << QuotePlate << 0 << km << "50 lt" << with({{"ONCEKIKM", 7000}});
    QTest::newRow("another working mode")
        << OddModePlate << 2 << ReadingFields::Unchanged << "90 lt" << with({{"ONCEKIKM", {}}});
    QTest::newRow("no vehicle row counts as km")
        << LostPlate << 0 << km << "lt" << with({{"ONCEKIKM", 3000}});
    QTest::newRow("two vehicle rows: the first one entered")
        << TwinPlate << 1 << hours << "100 lt" << with({{"ILK_SAAT", 33}});
    QTest::newRow("emptied plate")
        << QString() << 0 << ReadingFields::Unchanged << "lt" << with({{"ONCEKIKM", {}}});
}

void TestHesap::plateChosen()
{
    QFETCH(QString, plate);
    QFETCH(int, mode);
    QFETCH(ReadingFields, fields);
    QFETCH(QString, label);
    QFETCH(Values, expected);

    startIssue({{"ARACKM", 500}, {"KMFARK", 123}, {"SON_SAAT", 50}, {"FARK_SAAT", 7}});
    set({{"ARACPLAKANO", plate.isEmpty() ? QVariant() : plate}});
    const fuel::PlateChoice choice = m_calc->plateChosen();
    QVERIFY(choice.ran);
    QCOMPARE(choice.mode, mode);
    QCOMPARE(choice.fields, fields);
    QCOMPARE(choice.capacityLabel, label);
    QCOMPARE(m_calc->capacityLabel(), label);
    QCOMPARE(cikis().state(), db::Dataset::State::Edit);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QVariant actual = field(it.key());
        if (!it.value().isValid())
            QVERIFY2(actual.isNull(), qPrintable(it.key()));
        else
            QCOMPARE(actual.toDouble(), it.value().toDouble());
    }
    // The row is posted: the database holds what the screen shows.
    QCOMPARE(
        db::Query::scalar(m_ctx->dm.Tr_Edit,
                          QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS WHERE ID = :ID"),
                          {{"ID", field(QStringLiteral("ID"))}})
            .toInt(),
        1);
}

void TestHesap::enteredIssueNotSeen()
{
    // The row being entered holds a higher reading and counter, posted but not committed.
    startIssue({{"ARACPLAKANO", KmPlate},
                {"ARACKM", 99999},
                {"CIKISYAPILANTANKER", CounterTanker},
                {"SAYAC_SON", 99999},
                {"ALINANLITRE", 40}});
    m_calc->postAndReread();
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 15000);
    COMPARE_FIELD("ARACKM", 99999);
    QVERIFY(m_calc->tankerChosen());
    COMPARE_FIELD("SAYAC_ILK", 5000);
    // The stock does not hold this issue's 40 litres yet: 1000 - 40 - 50 - 0.
    COMPARE_FIELD("TANKER_MEVCUT", 910);
    COMPARE_FIELD("TANKER_KALAN", 870);
}

void TestHesap::earlierIssuesOfTheWindowCount()
{
    // "Yeni" posts an issue and starts the next one in the same uncommitted transaction:
    // the next one follows on from it (reading, counter, stock), not from the saved books.
    startIssue({{"ARACPLAKANO", KmPlate},
                {"ARACKM", 15400},
                {"CIKISYAPILANTANKER", CounterTanker},
                {"SAYAC_ILK", 5000},
                {"SAYAC_SON", 5040},
                {"ALINANLITRE", 40}});
    m_calc->postAndReread();
    startIssue({{"ARACPLAKANO", KmPlate}, {"CIKISYAPILANTANKER", CounterTanker}});
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 15400);
    QVERIFY(m_calc->tankerChosen());
    COMPARE_FIELD("SAYAC_ILK", 5040);
    COMPARE_FIELD("TANKER_MEVCUT", 870); // 910 saved less the first issue's 40
    set({{"ALINANLITRE", 30}});
    m_calc->litresLeft();
    COMPARE_FIELD("SAYAC_SON", 5070);
    COMPARE_FIELD("TANKER_KALAN", 840);
    // Choosing the tanker again after the litres: the issue's own 30 litres do not count.
    QVERIFY(m_calc->tankerChosen());
    COMPARE_FIELD("SAYAC_ILK", 5040);
    COMPARE_FIELD("TANKER_MEVCUT", 870);
}

void TestHesap::editedIssueCountsAsSaved()
{
    db::Dataset& c = cikis();
    c.close();
    c.setSelectSql(QStringLiteral("select * from akaryakit_cikis where ARACPLAKANO = :P "
                                  "and ARACKM = 15000"));
    c.setParam(QStringLiteral("P"), KmPlate);
    c.open();
    QCOMPARE(c.rowCount(), 1);
    c.edit();
    set({{"ARACKM", 1}});
    m_calc->postAndReread();
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 15000);
    COMPARE_FIELD("ARACKM", 1);
    c.cancel();
    c.clearParams();
}

void TestHesap::committedIssueSeenAtOnce()
{
    startIssue({{"ARACPLAKANO", OrderPlate}});
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 0);
    set({{"ARACKM", 20000}});
    m_calc->currentReadingLeft();
    m_ctx->dm.Tr_Edit.commitRetaining();
    // A list screen ending its transaction in between changes nothing for the look-ups.
    m_ctx->dm.Tr_List.commit();

    startIssue({{"ARACPLAKANO", OrderPlate}});
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 20000);
    cikis().cancel();
    m_ctx->dm.Tr_Edit.rollbackRetaining();
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ARACPLAKANO = :P"), {{"P", OrderPlate}});
}

void TestHesap::openVehicleListStaysWhereItWas()
{
    // A closed vehicle list is read for the working mode and closed again; an open one keeps
    // its current row.
    db::Dataset& vehicles = m_ctx->dm.tblAraclar;
    startIssue({{"ARACPLAKANO", HourPlate}});
    QCOMPARE(m_calc->plateChosen().mode, 1);
    QVERIFY(!vehicles.isOpen());

    vehicles.open();
    vehicles.last();
    const int row = vehicles.currentRow();
    QVERIFY(row > 0);
    QCOMPARE(m_calc->plateChosen().mode, 1);
    QVERIFY(vehicles.isOpen());
    QCOMPARE(vehicles.currentRow(), row);
    vehicles.close();
}

void TestHesap::tankerChosen_data()
{
    QTest::addColumn<QVariant>("tanker");
    QTest::addColumn<Values>("expected");
    QTest::addColumn<Values>("afterLitres"); // leaving "Alınan Litre"

    QTest::newRow("last counter end 5000") << QVariant(CounterTanker)
                                           << Values{{"SAYAC_ILK", 5000},
                                                     {"SAYAC_SON", 777},
                                                     {"TANKER_MEVCUT", 910},
                                                     {"TANKER_KALAN", 870}}
                                           << Values{{"SAYAC_SON", 5040}};
    QTest::newRow("tanker without issues")
        << QVariant(FreshTanker)
        << Values{{"SAYAC_ILK", 0}, {"SAYAC_SON", 0}, {"TANKER_MEVCUT", 30}, {"TANKER_KALAN", -10}}
        << Values{{"SAYAC_SON", 0}, {"TANKER_KALAN", -10}};
    QTest::newRow("emptied tanker")
        << QVariant()
        << Values{{"SAYAC_ILK", 0}, {"SAYAC_SON", 0}, {"TANKER_MEVCUT", 0}, {"TANKER_KALAN", 55}}
        << Values{{"SAYAC_SON", 0}, {"TANKER_KALAN", 55}};
}

void TestHesap::tankerChosen()
{
    QFETCH(QVariant, tanker);
    QFETCH(Values, expected);
    QFETCH(Values, afterLitres);

    startIssue({{"ALINANLITRE", 40},
                {"SAYAC_ILK", 1},
                {"SAYAC_SON", 777},
                {"TANKER_MEVCUT", 3},
                {"TANKER_KALAN", 55}});
    set({{"CIKISYAPILANTANKER", tanker}});
    QVERIFY(m_calc->tankerChosen());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(field(it.key()).toDouble(), it.value().toDouble());
    m_calc->litresLeft();
    for (auto it = afterLitres.begin(); it != afterLitres.end(); ++it)
        QCOMPARE(field(it.key()).toDouble(), it.value().toDouble());
}

void TestHesap::amount_data()
{
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<double>("expected"); // the amount was 77 before

    QTest::newRow("no discount") << QVariant(2.5) << QVariant(40) << QVariant() << 100.0;
    QTest::newRow("discount 10") << QVariant(2.5) << QVariant(40) << QVariant(10) << 90.0;
    QTest::newRow("discount 0") << QVariant(2.5) << QVariant(40) << QVariant(0) << 100.0;
    QTest::newRow("negative discount") << QVariant(2.5) << QVariant(40) << QVariant(-10) << 110.0;
    QTest::newRow("price 0") << QVariant(0) << QVariant(40) << QVariant(10) << 77.0;
    QTest::newRow("negative price") << QVariant(-2) << QVariant(40) << QVariant() << 77.0;
    QTest::newRow("empty price") << QVariant() << QVariant(40) << QVariant() << 77.0;
    QTest::newRow("litres 0") << QVariant(2.5) << QVariant(0) << QVariant() << 77.0;
}

void TestHesap::amount()
{
    QFETCH(QVariant, price);
    QFETCH(QVariant, litres);
    QFETCH(QVariant, discount);
    QFETCH(double, expected);
    startIssue({{"TUTARI", 77}, {"LITREFIYATI", price}, {"ALINANLITRE", litres}});
    set({{"ISKONTO", discount}});
    m_calc->priceLeft();
    QCOMPARE(field(QStringLiteral("TUTARI")).toDouble(), expected);
    // Leaving the litres or the discount computes the same amount.
    set({{"TUTARI", 77}});
    m_calc->litresLeft();
    QCOMPARE(field(QStringLiteral("TUTARI")).toDouble(), expected);
}

void TestHesap::counterEnd_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<double>("expected"); // the end was 123 before
    QTest::newRow("start and litres") << QVariant(5000) << QVariant(40) << 5040.0;
    QTest::newRow("start 0") << QVariant(0) << QVariant(40) << 123.0;
    QTest::newRow("empty start") << QVariant() << QVariant(40) << 123.0;
    QTest::newRow("litres 0") << QVariant(5000) << QVariant(0) << 123.0;
    QTest::newRow("negative litres") << QVariant(5000) << QVariant(-40) << 4960.0;
}

void TestHesap::counterEnd()
{
    QFETCH(QVariant, start);
    QFETCH(QVariant, litres);
    QFETCH(double, expected);
    startIssue({{"SAYAC_SON", 123}, {"SAYAC_ILK", start}, {"ALINANLITRE", litres}});
    m_calc->sayac_hesapla();
    QCOMPARE(field(QStringLiteral("SAYAC_SON")).toDouble(), expected);
    // Leaving the previous counter computes it too.
    set({{"SAYAC_SON", 123}});
    m_calc->previousReadingLeft();
    QCOMPARE(field(QStringLiteral("SAYAC_SON")).toDouble(), expected);
}

void TestHesap::remainder_data()
{
    QTest::addColumn<QVariant>("stock");
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<double>("expected"); // the remainder was 5 before
    QTest::newRow("enough") << QVariant(1000) << QVariant(40.25) << 959.75;
    QTest::newRow("less than issued") << QVariant(30) << QVariant(40) << -10.0;
    QTest::newRow("stock 0") << QVariant(0) << QVariant(40) << 5.0;
    QTest::newRow("empty stock") << QVariant() << QVariant(40) << 5.0;
    QTest::newRow("litres 0") << QVariant(30) << QVariant(0) << 5.0;
}

void TestHesap::remainder()
{
    QFETCH(QVariant, stock);
    QFETCH(QVariant, litres);
    QFETCH(double, expected);
    startIssue({{"TANKER_KALAN", 5}, {"TANKER_MEVCUT", stock}, {"ALINANLITRE", litres}});
    m_calc->tankerStockLeft();
    QCOMPARE(field(QStringLiteral("TANKER_KALAN")).toDouble(), expected);
}

void TestHesap::negativeRemainderSaves()
{
    startIssue({{"ARACPLAKANO", NewPlate}, {"ALINANLITRE", 40}});
    set({{"CIKISYAPILANTANKER", FreshTanker}});
    QVERIFY(m_calc->tankerChosen());
    COMPARE_FIELD("TANKER_KALAN", -10);
    m_calc->postAndReread();
    const QVariant id = field(QStringLiteral("ID"));
    m_ctx->dm.Tr_Edit.commitRetaining();
    db::Transaction t(m_ctx->dm.IBDatabase, db::Transaction::EndAction::Rollback);
    QCOMPARE(db::Query::scalar(
                 t, QStringLiteral("SELECT TANKER_KALAN FROM AKARYAKIT_CIKIS WHERE ID = :ID"),
                 {{"ID", id}})
                 .toDouble(),
             -10.0);
    t.rollback();
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ID = :ID"), {{"ID", id}});
}

void TestHesap::distance_data()
{
    QTest::addColumn<QVariant>("previous");
    QTest::addColumn<QVariant>("current");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QVariant>("ltKm");
    QTest::addColumn<QVariant>("kmLt");
    // 50 litres each time.
    QTest::newRow("driven") << QVariant(10000) << QVariant(10500) << 500.0 << QVariant(0.1)
                            << QVariant(10);
    QTest::newRow("first issue: no previous reading")
        << QVariant(0) << QVariant(12000) << 12000.0 << QVariant() << QVariant();
    QTest::newRow("empty previous reading")
        << QVariant() << QVariant(12000) << 12000.0 << QVariant() << QVariant();
    QTest::newRow("smaller current reading")
        << QVariant(15000) << QVariant(14000) << -1000.0 << QVariant() << QVariant();
    QTest::newRow("fractions kept")
        << QVariant(10000) << QVariant(10250.5) << 250.5 << QVariant(0.199601) << QVariant(5.01);
}

void TestHesap::distance()
{
    QFETCH(QVariant, previous);
    QFETCH(QVariant, current);
    QFETCH(double, distance);
    QFETCH(QVariant, ltKm);
    QFETCH(QVariant, kmLt);
    startIssue({{"ARACPLAKANO", KmPlate}, {"ALINANLITRE", 50}, {"ONCEKIKM", previous}});
    set({{"ARACKM", current}});
    m_calc->currentReadingLeft();
    COMPARE_FIELD("KMFARK", distance);
    // The new distance was posted at once: the figures are those the database derived.
    COMPARE_FIELD("LT_KM", ltKm);
    COMPARE_FIELD("KM_LT", kmLt);
    QCOMPARE(cikis().state(), db::Dataset::State::Edit);
    QVERIFY(!cikis().isModified());
}

void TestHesap::hours_data()
{
    QTest::addColumn<QVariant>("previous");
    QTest::addColumn<QVariant>("current");
    QTest::addColumn<double>("difference");
    QTest::addColumn<QVariant>("ltSaat");
    QTest::addColumn<QVariant>("saatLt");
    QTest::newRow("worked") << QVariant(100) << QVariant(120) << 20.0 << QVariant(2.5)
                            << QVariant(0.4);
    QTest::newRow("first issue") << QVariant(0) << QVariant(120) << 120.0 << QVariant()
                                 << QVariant();
    QTest::newRow("smaller current reading")
        << QVariant(120) << QVariant(90) << -30.0 << QVariant() << QVariant();
}

void TestHesap::hours()
{
    QFETCH(QVariant, previous);
    QFETCH(QVariant, current);
    QFETCH(double, difference);
    QFETCH(QVariant, ltSaat);
    QFETCH(QVariant, saatLt);
    startIssue({{"ARACPLAKANO", HourPlate}, {"ALINANLITRE", 50}, {"ILK_SAAT", previous}});
    set({{"SON_SAAT", current}});
    m_calc->hoursLeft();
    COMPARE_FIELD("FARK_SAAT", difference);
    COMPARE_FIELD("LT_SAAT", ltSaat);
    COMPARE_FIELD("SAAT_LT", saatLt);
    COMPARE_FIELD("LT_KM", QVariant());
    QVERIFY(!cikis().isModified());
}

void TestHesap::capacity_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<bool>("warn");
    QTest::newRow("60 of 60") << KmPlate << QVariant(60) << false;
    QTest::newRow("61 of 60") << KmPlate << QVariant(61) << true;
    QTest::newRow("60.0001 of 60") << KmPlate << QVariant(60.0001) << true;
    QTest::newRow("empty capacity") << HourPlate << QVariant(1) << true;
    QTest::newRow("empty capacity, empty litres") << HourPlate << QVariant() << true;
    QTest::newRow("no vehicle row") << LostPlate << QVariant(5000) << false;
    QTest::newRow("plate with a quote") << QuotePlate << QVariant(51) << true;
    QTest::newRow("no plate") << QString() << QVariant(5000) << false;
}

void TestHesap::capacity()
{
    QFETCH(QString, plate);
    QFETCH(QVariant, litres);
    QFETCH(bool, warn);
    startIssue({{"ARACPLAKANO", plate.isEmpty() ? QVariant() : plate}, {"ALINANLITRE", litres}});
    QCOMPARE(m_calc->capacityExceeded(), warn);
    // Posted and re-read, still in edit; the litres stay.
    QCOMPARE(cikis().state(), db::Dataset::State::Edit);
    QVERIFY(!cikis().isModified());
    COMPARE_FIELD("ALINANLITRE", litres);
    QVERIFY(
        IssueComputations::capacityWarningText().contains(QStringLiteral("Depo Kapasitesinden")));
}

void TestHesap::absurdFiguresLeftEmpty_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("empty");
    QTest::addColumn<QStringList>("given");
    QTest::newRow("999.999.999 km on 0,0001 litres")
        << Values{{"ARACPLAKANO", KmPlate},
                  {"ONCEKIKM", 1},
                  {"ARACKM", 1000000000},
                  {"KMFARK", 999999999},
                  {"ALINANLITRE", 0.0001}}
        << QStringList{"KM_LT"} << QStringList{"LT_KM"};
    QTest::newRow("two billion hours on 0,0001 litres")
        << Values{{"ARACPLAKANO", HourPlate},
                  {"ILK_SAAT", 1},
                  {"SON_SAAT", 2000000001},
                  {"FARK_SAAT", 2000000000},
                  {"ALINANLITRE", 0.0001}}
        << QStringList{"SAAT_LT"} << QStringList{"LT_SAAT"};
    QTest::newRow("10^14 litres in an hour") << Values{{"ARACPLAKANO", HourPlate},
                                                       {"ILK_SAAT", 1},
                                                       {"SON_SAAT", 2},
                                                       {"FARK_SAAT", 1},
                                                       {"ALINANLITRE", 100000000000000.0}}
                                             << QStringList{"LT_SAAT"} << QStringList{"SAAT_LT"};
}

void TestHesap::absurdFiguresLeftEmpty()
{
    QFETCH(Values, values);
    QFETCH(QStringList, empty);
    QFETCH(QStringList, given);
    startIssue(values);
    m_calc->postAndReread();
    for (const QString& name : empty)
        QVERIFY2(field(name).isNull(), qPrintable(name));
    for (const QString& name : given)
        QVERIFY2(!field(name).isNull(), qPrintable(name));
    const QVariant id = field(QStringLiteral("ID"));
    m_ctx->dm.Tr_Edit.commitRetaining();
    // Later saves of the row still work.
    set({{"BELGENO", "SONRA"}});
    m_calc->postAndReread();
    set({{"SOFOR", "BIR DAHA"}});
    m_calc->postAndReread();
    m_ctx->dm.Tr_Edit.commitRetaining();
    db::Transaction t(m_ctx->dm.IBDatabase, db::Transaction::EndAction::Rollback);
    QCOMPARE(db::Query::scalar(t,
                               QStringLiteral("SELECT BELGENO || SOFOR FROM AKARYAKIT_CIKIS "
                                              "WHERE ID = :ID"),
                               {{"ID", id}})
                 .toString(),
             QStringLiteral("SONRABIR DAHA"));
    t.rollback();
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ID = :ID"), {{"ID", id}});
}

QTEST_GUILESS_MAIN(TestHesap)
#include "tst_hesap.moc"
