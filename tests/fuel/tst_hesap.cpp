// The computations of a fuel issue while it is typed, over a real company database: the
// plate and tanker look-ups (the reading in force at the issue's moment, the highest
// saved counter, stock, working mode, capacity label), amount, counter end, tanker
// remainder, distance and hours with the consumption figures the database derives, the
// tank capacity warning, what the look-ups must not see (the issue being entered, an
// edited issue's own saved row), figures beyond their columns, and the checks at
// "Kaydet": the tanker's figures looked up again after another user's commit, a tanker
// taken below zero, a reading below the previous one.

#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/FigureBounds.h"
#include "fuel/IssueComputations.h"
#include "support/TempInstallation.h"

using fuel::IssueComputations;
using fuel::ReadingFields;
using testsupport::TempInstallation;
using Values = QVariantMap;
// Lets ReadingFields travel through QVariant, which QTest::addColumn and QFETCH need in order to
// carry it as a column of the data-driven plateChosen rows.
Q_DECLARE_METATYPE(fuel::ReadingFields)

namespace {

// Each plate is given a vehicle row and issues in initTestCase, except LostPlate, which has issues
// but no vehicle row. The trailing notes give the readings those issues hold, in the order of
// their dates.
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
// Without a vehicle row the plate is expected to count as a km vehicle with the bare "lt" label,
// and never to trigger the capacity warning.
const QString LostPlate = QStringLiteral("34 KAYIP 01");    // issues, no vehicle row
// Its rows are inserted with mode 1 and capacity 100 first, then mode 0 and capacity 200.
// plateChosen is expected to use the first one: hours, "100 lt", ILK_SAAT 33.
const QString TwinPlate = QStringLiteral("34 CIFT 01");     // two vehicle rows: hours, then km
const QString OrderPlate = QStringLiteral("34 SIRA 01");    // no issues until a test commits one
// 1000 on 01.03.2024 08:00, 1200 at 12:00, 1500 on 05.03 (no time), 2000 on 10.03 09:00
const QString TimePlate = QStringLiteral("34 ZAMAN 01");

// Starts with 1000 litres and gets issues of 40, 50 and 0 litres, so the stock on the books is
// 1000 - 40 - 50 - 0 = 910. Its highest counter end is 5000, although 4000 was entered later.
const int CounterTanker = 9001; // counter ends 4000, 5000 and an empty one; stock 910
// Starts with 30 litres and has no issues. Any issue above 30 litres therefore takes it below
// zero, as negativeRemainderSaves and tankerBelowZero expect.
const int FreshTanker = 9002;   // no issues; stock 30

const QString kMevcut = QStringLiteral("TANKER_MEVCUT");

} // namespace

// Runs every test against a single temporary company. initTestCase commits the shared vehicles,
// tankers and issues once. Each test builds its issue in Tbl_Cikis through startIssue and drives
// IssueComputations. cleanup then rolls Tr_Edit back, so uncommitted rows never reach the next
// test. Tests that commit delete their own rows.
class TestHesap : public QObject
{
    Q_OBJECT
private slots:
    // Everything inserted here is committed through sql(), so every transaction the look-ups use
    // can see it.
    void initTestCase();
    // Qt Test calls this after every test function and after every data row. That is why each row
    // starts from a closed Tbl_Cikis and an empty Tr_Edit.
    void cleanup();
    void cleanupTestCase();

    void wholeNumber_data();
    void wholeNumber();
    // Expects Tbl_Cikis to be closed when it starts. wholeNumber never opens it, and cleanup
    // closes it after every other test.
    void closedDatasetDoesNothing();

    void plateChosen_data();
    void plateChosen();
    void enteredIssueNotSeen();
    void earlierIssuesOfTheWindowCount();
    void previousReading_data();
    void previousReading();
    void previousFollowsTheMoment();
    void editedIssueLeftOut();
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
    void figuresBeyondColumns_data();
    void figuresBeyondColumns();

    void recheckAtSave_data();
    void recheckAtSave();
    void tankerBelowZero_data();
    void tankerBelowZero();
    void readingBelowPrevious_data();
    void readingBelowPrevious();

private:
    // Runs one statement in a transaction of its own on IBDatabase and commits it. The rows are
    // then visible to Tr_Edit and Tr_List as saved data, not as the issue being entered.
    void sql(const QString& statement, const Values& params = {});
    // Inserts a committed issue dated without a time (SAAT stays empty, so it counts at midnight).
    // The ID comes from GEN_AKARYAKIT_CIKIS_ID. An empty QVariant leaves its column empty.
    void issue(const QString& plate, const QDate& day, const QVariant& km,
               const QVariant& hours = {}, const QVariant& tanker = {},
               const QVariant& counter = {}, double litres = 10);
    // A new issue as the list starts one: posted in Tr_Edit and in edit, then the values.
    void startIssue(const Values& values = {});
    // The values are applied in QVariantMap key order, which is alphabetical rather than the order
    // written. No computation runs in between, so the order does not matter here.
    void set(const Values& values);
    // Drops what Tr_Edit holds and deletes a committed issue.
    void removeIssue(const QVariant& id);
    // Reads the current row of Tbl_Cikis, including values not yet posted.
    QVariant field(const QString& name) const;
    db::Dataset& cikis() const { return m_ctx->dm.Tbl_Cikis; }

    // The installation has to outlive the company context opened from it. cleanupTestCase
    // therefore resets the three in reverse order.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    // Built over m_ctx->dm, which is why cleanupTestCase drops it before the context.
    std::unique_ptr<IssueComputations> m_calc;
};

void TestHesap::initTestCase()
{
    // Unlike the receipt test, the installation is created with default arguments, and the
    // directory connection is not made.
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    m_calc = std::make_unique<IssueComputations>(m_ctx->dm);

    // Pre-incremented, so the fourteen vehicle rows get IDs 9001 to 9014. These numbers coincide
    // with the tanker IDs only in value: they live in another table.
    int id = 9000;
    // Mode and capacity are QVariants so that a row can leave them empty. HalfPlate has no mode,
    // and HourPlate has no capacity.
    const struct
    {
        QString plate;
        QVariant mode, capacity;
    } vehicles[] = {
        {KmPlate, 0, 60},    {KmBackPlate, 0, 60},  {HourPlate, 1, {}},   {NewPlate, 0, 45.5},
        {HalfPlate, {}, 70}, {OddHalfPlate, 0, 70}, {NullKmPlate, 0, 80}, {MixedPlate, 0, 80},
        {QuotePlate, 0, 50}, {OddModePlate, 2, 90}, {TwinPlate, 1, 100},  {TwinPlate, 0, 200},
        {OrderPlate, 0, 60}, {TimePlate, 0, 60},
    };
    // TwinPlate appears twice in the list, so it gets two vehicle rows with different modes.
    for (const auto& v : vehicles)
        sql(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, DEPO_KAPASITE) "
                           "VALUES (:ID, :PLAKA, :MODU, :KAP)"),
            {{"ID", ++id}, {"PLAKA", v.plate}, {"MODU", v.mode}, {"KAP", v.capacity}});
    // KAPASITESI is 5000 for both tankers. BASLANGICMIKTARI is the starting stock that the
    // expected figures count down from.
    sql(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                       "BASLANGICMIKTARI) VALUES (:ID, :AD, 5000, :BAS)"),
        {{"ID", CounterTanker}, {"AD", "SAYACLI"}, {"BAS", 1000}});
    sql(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                       "BASLANGICMIKTARI) VALUES (:ID, :AD, 5000, :BAS)"),
        {{"ID", FreshTanker}, {"AD", "YENI TANKER"}, {"BAS", 30}});

    // Each plate's second issue falls one day after its first, so it is the later one. This is how
    // KmBackPlate ends on the lower reading.
    const QDate d(2024, 3, 1);
    issue(KmPlate, d, 10000);
    issue(KmPlate, d.addDays(1), 15000);
    issue(KmBackPlate, d, 15000);
    issue(KmBackPlate, d.addDays(1), 10000);
    issue(HourPlate, d, {}, 120);
    issue(HourPlate, d.addDays(1), {}, 95);
    // 12344,5 and 12345,5 exercise half-to-even rounding of the previous reading: the first is
    // expected to give 12344, the second 12346.
    issue(HalfPlate, d, 12344.5);
    issue(OddHalfPlate, d, 12345.5);
    issue(NullKmPlate, d, {});
    issue(MixedPlate, d, {});
    issue(MixedPlate, d.addDays(1), 800);
    issue(QuotePlate, d, 7000);
    issue(OddModePlate, d, 9000);
    issue(LostPlate, d, 3000);
    // Carries both a km reading (400) and hours (33). Whichever vehicle row plateChosen takes
    // decides which of the two ends up offered.
    issue(TwinPlate, d, 400, 33);
    // The tanker's counter: the highest end counts, not the latest; an empty one never.
    issue(KmPlate, d, {}, {}, CounterTanker, 5000, 40);
    // Dated later than the 5000 end but lower. The counter start offered must still be 5000,
    // because the highest end counts rather than the latest.
    issue(KmPlate, d.addDays(2), {}, {}, CounterTanker, 4000, 50);
    // Zero litres and no counter end, so this issue leaves the stock at 910 and must not lower the
    // counter start.
    issue(KmPlate, d.addDays(3), {}, {}, CounterTanker, {}, 0);
    // Entered out of their order in time.
    const struct
    {
        QDate day;
        QVariant time;
        int km;
    } moments[] = {{QDate(2024, 3, 10), QTime(9, 0), 2000},
                   {QDate(2024, 3, 1), QTime(12, 0), 1200},
                   {QDate(2024, 3, 5), QVariant(), 1500},
                   {QDate(2024, 3, 1), QTime(8, 0), 1000}};
    // The inserts run in the order 10.03, 01.03 12:00, 05.03, 01.03 08:00. ID order therefore
    // differs from time order, and only a look-up by date and time gets previousReading right.
    for (const auto& m : moments)
        sql(QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, SAAT, ARACPLAKANO, ARACKM, "
                           "ALINANLITRE) VALUES (NEXT VALUE FOR GEN_AKARYAKIT_CIKIS_ID, :T, :S, "
                           ":P, :KM, 30)"),
            {{"T", m.day}, {"S", m.time}, {"P", TimePlate}, {"KM", m.km}});
}

// Cancels any pending edit first, so the rollback also drops the row that startIssue posted.
void TestHesap::cleanup()
{
    db::Dataset& c = cikis();
    if (c.isEditing())
        c.cancel();
    // Rolls back while keeping Tr_Edit running, as the computations and later tests use it without
    // starting it again.
    m_ctx->dm.Tr_Edit.rollbackRetaining();
    c.close();
}

// Drops the objects in the reverse order of their construction, since each is built over the next.
void TestHesap::cleanupTestCase()
{
    m_calc.reset();
    m_ctx.reset();
    m_inst.reset();
}

// Commits before returning, so a failing statement leaves nothing half done for the next test.
void TestHesap::sql(const QString& statement, const Values& params)
{
    db::Transaction t(m_ctx->dm.IBDatabase);
    db::Query::exec(t, statement, params);
    t.commit();
}

// Unset arguments arrive as empty QVariants and become empty columns. Ten litres is the default
// when the test does not care about amounts.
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

// Reopens Tbl_Cikis on a query that returns no rows, then appends. It sets KAYITTARIHI and today's
// TARIH and posts into Tr_Edit, so the row has an ID and exists, uncommitted, in the database. It
// then re-enters edit, so the given values stay pending until a computation posts them.
void TestHesap::startIssue(const Values& values)
{
    db::Dataset& c = cikis();
    c.close();
    // "where 1=0" loads no saved issues, so the appended row is the only one in the dataset.
    c.setSelectSql(QStringLiteral("select * from akaryakit_cikis where 1=0"));
    c.open();
    c.append();
    const QDateTime now = QDateTime::currentDateTime();
    c.setValue(QStringLiteral("KAYITTARIHI"), now);
    c.setValue(QStringLiteral("TARIH"), now.date());
    // Posting before the values are set mirrors what the list does. It also means tests such as
    // enteredIssueNotSeen can check that the row's own posted figures are kept out of the
    // look-ups.
    c.post();
    c.edit();
    set(values);
}

// Tr_Edit is rolled back before the delete, so the row it holds in edit does not stand in the way
// of the committed delete.
void TestHesap::removeIssue(const QVariant& id)
{
    if (cikis().isEditing())
        cikis().cancel();
    // Rolls back while keeping the transaction, so the DELETE that follows runs in a transaction
    // of its own.
    m_ctx->dm.Tr_Edit.rollbackRetaining();
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ID = :ID"), {{"ID", id}});
}

// Pending edits only. Nothing is posted until a computation or postAndReread does it.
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

// Rounding is half to even, also below zero: 2,5 gives 2, 3,5 gives 4, -2,5 gives -2, -3,5 gives
// -4. Values off the half go to the nearer whole.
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

// Every entry point is called on a closed dataset. None may open it. The choices report that
// nothing ran, and the capacity label falls back to "lt".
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

// Each row starts from readings typed before the plate (km 500, difference 123, hours 50, hour
// difference 7). The expected values are what those fields hold after the choice.
void TestHesap::plateChosen_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<ReadingFields>("fields");
    QTest::addColumn<QString>("label");
    QTest::addColumn<Values>("expected"); // readings after the choice; typed before: 500 / 50

    // Kept as a separate map so that the expected values can show which typed figures a choice
    // leaves alone.
    const Values typedKm{{"ARACKM", 500}, {"KMFARK", 123}, {"SON_SAAT", 50}, {"FARK_SAAT", 7}};
    // Overlays a row's changes on the typed readings. Every field not named in the row must
    // therefore keep its typed value. For example, an hour vehicle keeps ARACKM 500.
    auto with = [&](const Values& changes) {
        Values v = typedKm;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            v[it.key()] = it.value();
        return v;
    };
    const auto km = ReadingFields::Kilometres;
    const auto hours = ReadingFields::Hours;
    // A plate with no issues is the only case that zeroes the current reading and the distance as
    // well. The capacity 45,5 is shown with a decimal comma.
    QTest::newRow("first issue of a vehicle")
        << NewPlate << 0 << km << "45,5 lt"
        << with({{"ONCEKIKM", 0}, {"ARACKM", 0}, {"KMFARK", 0}});
    QTest::newRow("latest reading, entered in order")
        << KmPlate << 0 << km << "60 lt" << with({{"ONCEKIKM", 15000}});
    // The latest issue wins even though its reading is lower: 10000 dated 02.03 beats 15000 dated
    // 01.03.
    QTest::newRow("latest reading, though a higher one came before")
        << KmBackPlate << 0 << km << "60 lt" << with({{"ONCEKIKM", 10000}});
    // Mode 1 moves the latest hours, 95, into ILK_SAAT and leaves ONCEKIKM alone. With no
    // capacity, the label has no number.
    QTest::newRow("hour vehicle") << HourPlate << 1 << hours << "lt" << with({{"ILK_SAAT", 95}});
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
    // Working mode 2 is neither km nor hours. The fields stay unchanged and the previous km is
    // emptied.
    QTest::newRow("another working mode")
        << OddModePlate << 2 << ReadingFields::Unchanged << "90 lt" << with({{"ONCEKIKM", {}}});
    QTest::newRow("no vehicle row counts as km")
        << LostPlate << 0 << km << "lt" << with({{"ONCEKIKM", 3000}});
    QTest::newRow("two vehicle rows: the first one entered")
        << TwinPlate << 1 << hours << "100 lt" << with({{"ILK_SAAT", 33}});
    // An emptied plate is set as a null QVariant. The choice still runs, but it leaves the reading
    // fields and offers the bare label.
    QTest::newRow("emptied plate")
        << QString() << 0 << ReadingFields::Unchanged << "lt" << with({{"ONCEKIKM", {}}});
}

// Besides the fields, checks that the choice posts the row and stays in edit, so the database
// already holds what the window shows.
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

// The row being entered holds a reading and a counter end above everything saved. If the look-ups
// counted it, ONCEKIKM would be 99999 and SAYAC_ILK 99999.
void TestHesap::enteredIssueNotSeen()
{
    // The row being entered holds a higher reading and counter, posted but not committed.
    startIssue({{"ARACPLAKANO", KmPlate},
                {"ARACKM", 99999},
                {"CIKISYAPILANTANKER", CounterTanker},
                {"SAYAC_SON", 99999},
                {"ALINANLITRE", 40}});
    // Posting first puts the high figures into Tr_Edit, so the look-ups below could see them if
    // they did not leave this row out.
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

// Trace: the first issue posts 40 litres with counter 5000 to 5040. The second then takes 15400 as
// its previous km, 5040 as its counter start and 910 - 40 = 870 as its stock. Thirty litres give
// an end of 5070 and a remainder of 840.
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
    // startIssue closes and reopens the dataset but leaves Tr_Edit open, so the first issue stays
    // posted and uncommitted beside the second.
    startIssue({{"ARACPLAKANO", KmPlate}, {"CIKISYAPILANTANKER", CounterTanker}});
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 15400);
    QVERIFY(m_calc->tankerChosen());
    COMPARE_FIELD("SAYAC_ILK", 5040);
    COMPARE_FIELD("TANKER_MEVCUT", 870); // 910 saved less the first issue's 40
    set({{"ALINANLITRE", 30}});
    // Leaving the litres recomputes both the counter end and the tanker remainder from the figures
    // already looked up.
    m_calc->litresLeft();
    COMPARE_FIELD("SAYAC_SON", 5070);
    COMPARE_FIELD("TANKER_KALAN", 840);
    // Choosing the tanker again after the litres: the issue's own 30 litres do not count.
    QVERIFY(m_calc->tankerChosen());
    COMPARE_FIELD("SAYAC_ILK", 5040);
    COMPARE_FIELD("TANKER_MEVCUT", 870);
}

// TimePlate holds 1000 on 01.03 08:00, 1200 on 01.03 12:00, 1500 on 05.03 with no time, and 2000
// on 10.03 09:00. Each row's moment picks the latest reading at or before it. An issue at the very
// same moment still counts, so 12:00 gives 1200 and 05.03 00:00 gives 1500.
void TestHesap::previousReading_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QVariant>("day");
    QTest::addColumn<QVariant>("time");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    const QString km = QStringLiteral("ONCEKIKM");
    QTest::newRow("after every issue")
        << TimePlate << QVariant(QDate(2024, 3, 20)) << QVariant(QTime(10, 0)) << km << 2000.0;
    QTest::newRow("months after the last issue")
        << TimePlate << QVariant(QDate(2024, 9, 1)) << QVariant(QTime(10, 0)) << km << 2000.0;
    QTest::newRow("back-dated between two issues")
        << TimePlate << QVariant(QDate(2024, 3, 7)) << QVariant(QTime(10, 0)) << km << 1500.0;
    QTest::newRow("between two issues of one day")
        << TimePlate << QVariant(QDate(2024, 3, 1)) << QVariant(QTime(10, 0)) << km << 1000.0;
    QTest::newRow("at the moment of an issue entered before")
        << TimePlate << QVariant(QDate(2024, 3, 1)) << QVariant(QTime(12, 0)) << km << 1200.0;
    QTest::newRow("an issue without a time counts at midnight")
        << TimePlate << QVariant(QDate(2024, 3, 5)) << QVariant(QTime(0, 0)) << km << 1500.0;
    QTest::newRow("without a time: midnight")
        << TimePlate << QVariant(QDate(2024, 3, 5)) << QVariant() << km << 1500.0;
    QTest::newRow("before every issue: none")
        << TimePlate << QVariant(QDate(2024, 2, 1)) << QVariant(QTime(10, 0)) << km << 0.0;
    QTest::newRow("without a date: after every issue")
        << TimePlate << QVariant() << QVariant(QTime(10, 0)) << km << 2000.0;
    // HourPlate's 120 is dated 01.03 and its 95 is dated 02.03, so a moment late on 01.03 must
    // offer 120, not the latest 95.
    QTest::newRow("hours, back-dated") << HourPlate << QVariant(QDate(2024, 3, 1))
                                       << QVariant(QTime(23, 0)) << "ILK_SAAT" << 120.0;
    QTest::newRow("an issue without a reading is passed over")
        << MixedPlate << QVariant(QDate(2024, 3, 3)) << QVariant() << km << 800.0;
}

// The previous reading offered is the one in force at the issue's date and time.
void TestHesap::previousReading()
{
    QFETCH(QString, plate);
    QFETCH(QVariant, day);
    QFETCH(QVariant, time);
    QFETCH(QString, field);
    QFETCH(double, expected);
    // The plate is set together with the moment, and only then is it chosen, so the look-up sees
    // the row's date and time.
    startIssue({{"TARIH", day}, {"SAAT", time}, {"ARACPLAKANO", plate}});
    m_calc->plateChosen();
    QCOMPARE(cikis().value(field).toDouble(), expected);
}

// Another date or time looks the previous reading up again, and the distance follows;
// a previous reading set by hand stays, and the row says so.
void TestHesap::previousFollowsTheMoment()
{
    // Trace: 20.03 10:00 offers 2000, and 2400 km gives a distance of 400. Moving to 07.03 (still
    // 10:00) offers 1500, the distance becomes 900, and LT_KM becomes 40/900 = 0,044444. 01.03
    // 07:00 lies before every issue, so the offer is 0 while 2400 stays. A hand-set 2222 gives a
    // distance of 178 and survives a later change of moment.
    startIssue({{"TARIH", QDate(2024, 3, 20)},
                {"SAAT", QTime(10, 0)},
                {"ARACPLAKANO", TimePlate},
                {"ALINANLITRE", 40}});
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 2000);
    set({{"ARACKM", 2400}});
    m_calc->currentReadingLeft();
    COMPARE_FIELD("KMFARK", 400);

    set({{"TARIH", QDate(2024, 3, 7)}});
    m_calc->timeChanged();
    COMPARE_FIELD("ONCEKIKM", 1500);
    COMPARE_FIELD("KMFARK", 900);
    // Compared as a double, so the stored value must already be rounded to six places.
    COMPARE_FIELD("LT_KM", 0.044444); // 40 litres over 900 km
    set({{"SAAT", QTime(7, 0)}, {"TARIH", QDate(2024, 3, 1)}});
    m_calc->timeChanged();
    COMPARE_FIELD("ONCEKIKM", 0);
    COMPARE_FIELD("ARACKM", 2400);

    set({{"ONCEKIKM", 2222}});
    // Marking it as set by hand is what stops timeChanged and plateChosen from replacing 2222. The
    // mark is stored in ONCEKI_ELLE, which the query at the end reads through Tr_Edit.
    m_calc->markPreviousByHand();
    m_calc->previousReadingLeft();
    COMPARE_FIELD("KMFARK", 178);
    set({{"TARIH", QDate(2024, 3, 20)}});
    m_calc->timeChanged();
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 2222);
    QVERIFY(m_calc->previousSetByHand());
    QCOMPARE(db::Query::scalar(m_ctx->dm.Tr_Edit,
                               QStringLiteral("SELECT ONCEKI_ELLE FROM AKARYAKIT_CIKIS WHERE "
                                              "ID = :ID"),
                               {{"ID", field(QStringLiteral("ID"))}})
                 .toInt(),
             1);
}

// A saved issue opened again: its own row counts in none of the look-ups. Choosing
// another tanker and the first one again gives the figures it was saved with.
void TestHesap::editedIssueLeftOut()
{
    // Dated 02.03 with no km reading, so while it stays saved it does not change the km offers of
    // the second half of this test.
    startIssue({{"TARIH", QDate(2024, 3, 2)}, {"ARACPLAKANO", KmPlate}, {"ALINANLITRE", 40}});
    set({{"CIKISYAPILANTANKER", CounterTanker}});
    QVERIFY(m_calc->tankerChosen());
    m_calc->litresLeft();
    COMPARE_FIELD("SAYAC_ILK", 5000);
    COMPARE_FIELD("SAYAC_SON", 5040);
    COMPARE_FIELD("TANKER_MEVCUT", 910);
    COMPARE_FIELD("TANKER_KALAN", 870);
    m_calc->postAndReread();
    const QVariant id = field(QStringLiteral("ID"));
    // Commits the issue while keeping Tr_Edit running. From here on it is a saved issue, and the
    // reopened row must be recognised as itself.
    m_ctx->dm.Tr_Edit.commitRetaining();
    // The guard runs when the function returns, including the early return of a failed QVERIFY, so
    // the committed issue is always deleted.
    auto removeIt = qScopeGuard([&] { removeIssue(id); });

    db::Dataset& c = cikis();
    c.close();
    // Reopens only the saved issue, as an edit of it would.
    c.setSelectSql(QStringLiteral("select * from akaryakit_cikis where ID = :ID"));
    c.setParam(QStringLiteral("ID"), id);
    c.open();
    c.edit();
    set({{"CIKISYAPILANTANKER", FreshTanker}});
    QVERIFY(m_calc->tankerChosen());
    // FreshTanker's figures show that the choice really replaced the stock before the first tanker
    // is chosen again.
    COMPARE_FIELD("TANKER_MEVCUT", 30);
    set({{"CIKISYAPILANTANKER", CounterTanker}});
    QVERIFY(m_calc->tankerChosen());
    m_calc->litresLeft();
    COMPARE_FIELD("SAYAC_ILK", 5000);
    COMPARE_FIELD("SAYAC_SON", 5040);
    // 910 and not 870: the issue's own saved 40 litres are not taken off its stock again.
    COMPARE_FIELD("TANKER_MEVCUT", 910);
    COMPARE_FIELD("TANKER_KALAN", 870);

    // Drops the tanker switch and the litres recomputation, so the committed row keeps the figures
    // it was saved with.
    c.cancel();

    // The 15000 km issue edited: the reading before it, not its own.
    c.close();
    // Selects the KmPlate issue whose reading is 15000. Its offer must be the 10000 before it,
    // never its own value, neither the saved one nor the posted 1.
    c.setSelectSql(QStringLiteral("select * from akaryakit_cikis where ARACPLAKANO = :P "
                                  "and ARACKM = 15000"));
    // The ID parameter set above would otherwise still be bound alongside P.
    c.clearParams();
    c.setParam(QStringLiteral("P"), KmPlate);
    c.open();
    // Exactly one row must match, or the edit below would not be of the 15000 issue.
    QCOMPARE(c.rowCount(), 1);
    c.edit();
    set({{"ARACKM", 1}});
    m_calc->postAndReread();
    m_calc->plateChosen();
    COMPARE_FIELD("ONCEKIKM", 10000);
    COMPARE_FIELD("ARACKM", 1);
    c.cancel();
    c.clearParams();
}

// OrderPlate has no saved issues, so its first offer is 0. After the issue with 20000 is
// committed, a new issue must see 20000 at once, with no new transaction started for the look-ups.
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
    // Deletes the committed issue as well, so OrderPlate ends this test with no issues again.
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ARACPLAKANO = :P"), {{"P", OrderPlate}});
}

// The working mode comes from tblAraclar. The choice must leave the list as it found it: closed if
// it was closed, and on the same row if it was open.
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
    // The last row must not be the first, or a reset to the first row would go unnoticed.
    QVERIFY(row > 0);
    QCOMPARE(m_calc->plateChosen().mode, 1);
    QVERIFY(vehicles.isOpen());
    QCOMPARE(vehicles.currentRow(), row);
    vehicles.close();
}

// Every row starts from typed figures: litres 40, counter 1 to 777, stock 3, remainder 55.
// CounterTanker looks up 5000 and 910, gives 910 - 40 = 870 at once and ends at 5040 after the
// litres. FreshTanker gives 30 - 40 = -10. An emptied tanker zeroes the counter and the stock but
// keeps the remainder of 55.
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

// The second loop checks the state after leaving "Alınan Litre", so it also proves the counter end
// is only filled at that point.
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

// Amount = price × litres less the discount percent: 2,5 × 40 = 100, 10 % gives 90, -10 % gives
// 110. A price of zero, below zero or empty, or zero litres, leaves the amount of 77 untouched,
// whatever the discount.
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

// The amount is reset to 77 between the two calls, so the second check shows that litresLeft
// computes it too.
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

// End = start + litres: 5000 + 40 = 5040, and -40 litres give 4960. A start of zero or empty, or
// zero litres, leaves the end of 123.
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

// sayac_hesapla is called directly and then through previousReadingLeft, with the end reset to 123
// in between so that each call has to write it.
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

// Remainder = stock - litres: 1000 - 40,25 = 959,75, and 30 - 40 = -10 is kept below zero. A stock
// of zero or empty, or zero litres, leaves the remainder of 5.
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

// A remainder below zero is no reason to refuse: -10 must be saved as it stands.
void TestHesap::negativeRemainderSaves()
{
    startIssue({{"ARACPLAKANO", NewPlate}, {"ALINANLITRE", 40}});
    set({{"CIKISYAPILANTANKER", FreshTanker}});
    QVERIFY(m_calc->tankerChosen());
    COMPARE_FIELD("TANKER_KALAN", -10);
    m_calc->postAndReread();
    const QVariant id = field(QStringLiteral("ID"));
    m_ctx->dm.Tr_Edit.commitRetaining();
    // A separate transaction that ends in a rollback, so the value is read as committed data and
    // not from Tr_Edit's view.
    db::Transaction t(m_ctx->dm.IBDatabase, db::Transaction::EndAction::Rollback);
    QCOMPARE(db::Query::scalar(
                 t, QStringLiteral("SELECT TANKER_KALAN FROM AKARYAKIT_CIKIS WHERE ID = :ID"),
                 {{"ID", id}})
                 .toDouble(),
             -10.0);
    t.rollback();
    sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ID = :ID"), {{"ID", id}});
}

// Fifty litres in every row. 500 km give LT_KM 50/500 = 0,1 and KM_LT 500/50 = 10. 250,5 km give
// 50/250,5 ≈ 0,199601 and 5,01. A previous reading of zero or empty, or a negative distance, keeps
// the distance but leaves both ratios empty.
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

// Unmodified afterwards: the distance was posted and the row re-read, so the ratios come from the
// database and not from the client.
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

// Fifty litres: 20 hours give LT_SAAT 50/20 = 2,5 and SAAT_LT 20/50 = 0,4. No previous hours, or
// fewer hours than before, leave both ratios empty.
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

// LT_KM must stay empty, as the km ratios do not apply to an hour vehicle.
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

// Equal to the capacity passes, and anything above it warns, even by 0,0001. An empty capacity
// warns even for one litre or empty litres. No vehicle row or no plate never warns. The quote in
// "34 O'NEIL 1" must not break the look-up of its capacity of 50.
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

// The check posts the row and re-reads it. It must stay in edit with its litres as typed.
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

// Each row makes one consumption ratio huge (about 10^13 km or hours per litre, or 10^14 litres
// per hour) and its reverse tiny. The huge ratio is expected to be stored empty, the tiny one to
// be stored.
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

// After the commit, two further posts and a commit must still go through on the same row. The
// concatenated BELGENO and SOFOR, read in a separate transaction, proves that both were saved.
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

// Traces: 2147483000 + 1000 exceeds INTEGER's 2147483647. -9×10^14 - 9×10^13 and 9×10^14 + 9×10^14
// exceed NUMERIC(18,4)'s 922337203685477,5807 in magnitude. The hours 2147483000 + 2147483000
// exceed INTEGER. 10000 × 100000 × (1 + 10^10) is about 10^19.
void TestHesap::figuresBeyondColumns_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("step"); // 0 counter end, 1 remainder, 2 distance, 3 hours, 4 amount
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::newRow("counter end beyond INTEGER")
        << Values{{"SAYAC_ILK", 2147483000}, {"ALINANLITRE", 1000}} << 0 << "SAYAC_SON"
        << "Pompa Sayaç (Şimdiki)";
    QTest::newRow("remainder beyond NUMERIC(18,4)")
        << Values{{"TANKER_MEVCUT", -900000000000000.0}, {"ALINANLITRE", 90000000000000.0}} << 1
        << "TANKER_KALAN"
        << "Tanker Kalan";
    QTest::newRow("distance beyond NUMERIC(18,4)")
        << Values{{"ONCEKIKM", -900000000000000.0}, {"ARACKM", 900000000000000.0}} << 2 << "KMFARK"
        << "Araç Km Farkı";
    QTest::newRow("hours beyond INTEGER")
        << Values{{"ILK_SAAT", -2147483000}, {"SON_SAAT", 2147483000}} << 3 << "FARK_SAAT"
        << "Araç Saat Farkı";
    QTest::newRow("amount after a discount beyond NUMERIC(18,4)")
        << Values{{"LITREFIYATI", 10000}, {"ALINANLITRE", 100000}, {"ISKONTO", -1000000000000.0}}
        << 4 << "TUTARI"
        << "Tutarı";
}

// A computed figure its column cannot hold is never wrapped into it: the field is left
// empty and the refusal names it, with the column's limits in the Turkish format.
void TestHesap::figuresBeyondColumns()
{
    // The field is set to 77 first, so the check after the throw proves the refusal empties it
    // rather than leaving an old value.
    QFETCH(Values, values);
    QFETCH(int, step);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    startIssue(values);
    set({{field, 77}});
    try {
        switch (step) {
        case 0:
            m_calc->sayac_hesapla();
            break;
        case 1:
            m_calc->tanker_kalan();
            break;
        case 2:
            m_calc->kmfarkhesapla();
            break;
        case 3:
            m_calc->saatFarkHesapla();
            break;
        default:
            m_calc->tutarhesapla();
        }
        // Reached only if the step returned normally instead of throwing FigureRefused.
        QFAIL("the figure was taken");
    } catch (const fuel::FigureRefused& e) {
        QVERIFY2(e.text().contains(QLatin1Char('"') + caption + QLatin1Char('"')),
                 qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("bu alana sığmıyor")), qPrintable(e.text()));
        // SAYAC_SON and FARK_SAAT are INTEGER columns, so their refusal must quote INTEGER's
        // limit. The others quote the integral part of NUMERIC(18,4)'s limit. Both are written
        // with dots as thousands separators.
        const bool whole =
            field == QLatin1String("SAYAC_SON") || field == QLatin1String("FARK_SAAT");
        QVERIFY2(e.text().contains(whole ? QStringLiteral("2.147.483.647")
                                         : QStringLiteral("922.337.203.685.477")),
                 qPrintable(e.text()));
    }
    // Checked before posting, so the null comes from the refusal itself and not from the database.
    QVERIFY2(cikis().value(field).isNull(), qPrintable(cikis().value(field).toString()));
    // The row still posts: nothing wrapped reaches the database.
    m_calc->postAndReread();
    QVERIFY(cikis().value(field).isNull());
}

// Another clerk's committed issue draws 60 litres with its counter going from 5040 to 5100. The
// highest end becomes 5100 and the stock 910 - 60 = 850. The issue's own 40 litres then give an
// end of 5140 and a remainder of 810. Figures typed by hand keep their typed values, while the
// others take the new figures.
void TestHesap::recheckAtSave_data()
{
    QTest::addColumn<bool>("otherCommits"); // another clerk's issue from the tanker, 60 litres
    QTest::addColumn<Values>("typed");      // typed by hand after the look-up
    QTest::addColumn<bool>("stops");
    QTest::addColumn<Values>("expected");
    // Looked up: counter 5000, stock 910; 40 litres: end 5040, remainder 870.
    QTest::newRow("nobody else") << false << Values{} << false
                                 << Values{{"SAYAC_ILK", 5000},
                                           {"SAYAC_SON", 5040},
                                           {"TANKER_MEVCUT", 910},
                                           {"TANKER_KALAN", 870}};
    QTest::newRow("another issue committed: the new figures") << true << Values{} << true
                                                              << Values{{"SAYAC_ILK", 5100},
                                                                        {"SAYAC_SON", 5140},
                                                                        {"TANKER_MEVCUT", 850},
                                                                        {"TANKER_KALAN", 810}};
    QTest::newRow("counter typed by hand stays")
        << true << Values{{"SAYAC_ILK", 7000}, {"SAYAC_SON", 7040}} << true
        << Values{{"SAYAC_ILK", 7000},
                  {"SAYAC_SON", 7040},
                  {"TANKER_MEVCUT", 850},
                  {"TANKER_KALAN", 810}};
    QTest::newRow("counter end and remainder typed by hand stay")
        << true << Values{{"SAYAC_SON", 6000}, {"TANKER_KALAN", 555}} << true
        << Values{{"SAYAC_ILK", 5100},
                  {"SAYAC_SON", 6000},
                  {"TANKER_MEVCUT", 850},
                  {"TANKER_KALAN", 555}};
    QTest::newRow("every figure typed by hand: nothing to say")
        << true << Values{{"SAYAC_ILK", 7000}, {"TANKER_MEVCUT", 1000}, {"TANKER_KALAN", 960}}
        << false << Values{{"SAYAC_ILK", 7000}, {"TANKER_MEVCUT", 1000}, {"TANKER_KALAN", 960}};
}

// At "Kaydet" the tanker's counter and stock are looked up again: another clerk's issue
// committed meanwhile puts the new figures in and stops the save once; the next
// "Kaydet" goes through. Figures typed by hand stay as typed.
void TestHesap::recheckAtSave()
{
    // The lookup figures are computed and posted first, so the recheck compares the committed
    // books against what this row already holds.
    QFETCH(bool, otherCommits);
    QFETCH(Values, typed);
    QFETCH(bool, stops);
    QFETCH(Values, expected);
    startIssue({{"ARACPLAKANO", KmPlate}, {"ALINANLITRE", 40}});
    set({{"CIKISYAPILANTANKER", CounterTanker}});
    QVERIFY(m_calc->tankerChosen());
    m_calc->litresLeft();
    set(typed);
    m_calc->postAndReread();
    QVariant other;
    if (otherCommits) {
        // The second clerk: a transaction of its own, committed.
        db::Transaction t(m_ctx->dm.IBDatabase);
        // The ID is drawn from the generator before the insert, so the guard below knows which row
        // to delete.
        other = db::Query::scalar(t, QStringLiteral("SELECT NEXT VALUE FOR "
                                                    "GEN_AKARYAKIT_CIKIS_ID FROM RDB$DATABASE"));
        db::Query::exec(t,
                        QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, "
                                       "CIKISYAPILANTANKER, SAYAC_ILK, SAYAC_SON, ALINANLITRE) "
                                       "VALUES (:ID, CURRENT_DATE, :P, :T, 5040, 5100, 60)"),
                        {{"ID", other}, {"P", KmBackPlate}, {"T", CounterTanker}});
        t.commit();
    }
    // Deletes the other clerk's committed issue when the function returns, even after a failed
    // check. The unset QVariant marks rows where no issue was made.
    auto removeOther = qScopeGuard([&] {
        if (other.isValid())
            sql(QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ID = :ID"), {{"ID", other}});
    });
    // Returns the message that stops the save. An empty string lets it go on. The message names
    // the old and new stock with two decimals.
    const QString said = m_calc->recheckTanker();
    QCOMPARE(!said.isEmpty(), stops);
    if (stops) {
        QVERIFY2(said.contains(QStringLiteral("Kaydet")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("910,00 yerine 850,00")), qPrintable(said));
    }
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(qFuzzyCompare(field(it.key()).toDouble(), it.value().toDouble()),
                 qPrintable(it.key() + " = " + field(it.key()).toString()));
    // Posted: the database holds what the screen shows.
    QCOMPARE(cikis().isModified(), false);
    // The second "Kaydet" finds nothing new.
    QCOMPARE(m_calc->recheckTanker(), QString());
}

// The fresh tanker holds 30 litres. A new issue is asked about above 30, reporting 30 on the
// books. An edited issue is asked about only when its new litres exceed its saved ones and the
// stock. Then the books are reported without its own saved draw: 30, not 10. The stock column
// matters only where asked is true.
void TestHesap::tankerBelowZero_data()
{
    QTest::addColumn<QVariant>("saved"); // litres of the saved version; none: a new issue
    QTest::addColumn<double>("litres");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<double>("stock"); // what the books hold before the issue
    // The fresh tanker holds 30 litres.
    QTest::newRow("new issue within the stock") << QVariant() << 30.0 << false << 0.0;
    QTest::newRow("new issue beyond the stock") << QVariant() << 40.0 << true << 30.0;
    QTest::newRow("saved issue raised beyond the stock") << QVariant(20) << 40.0 << true << 30.0;
    QTest::newRow("saved issue raised within the stock") << QVariant(20) << 30.0 << false << 0.0;
    QTest::newRow("saved beyond the stock, left as it was") << QVariant(40) << 40.0 << false << 0.0;
    QTest::newRow("saved beyond the stock, lowered") << QVariant(40) << 35.0 << false << 0.0;
}

// An issue that takes its tanker below zero on the books is asked about, naming the
// stock; an edited issue is asked about only when it draws more than it did.
void TestHesap::tankerBelowZero()
{
    // For a saved version the issue is posted with the saved litres, committed, then changed and
    // posted again, as a reopened issue would be.
    QFETCH(QVariant, saved);
    QFETCH(double, litres);
    QFETCH(bool, asked);
    QFETCH(double, stock);
    startIssue({{"ARACPLAKANO", NewPlate},
                {"CIKISYAPILANTANKER", FreshTanker},
                {"ALINANLITRE", saved.isValid() ? saved : QVariant(litres)}});
    m_calc->postAndReread();
    const QVariant id = field(QStringLiteral("ID"));
    // Deletes the issue on return, committed or not, even after a failed check.
    auto removeIt = qScopeGuard([&] { removeIssue(id); });
    if (saved.isValid()) {
        m_ctx->dm.Tr_Edit.commitRetaining();
        set({{"ALINANLITRE", litres}});
        m_calc->postAndReread();
    }
    // Starts at a value no row expects, so a call that does not write it cannot pass.
    double books = -1;
    QCOMPARE(m_calc->takesTankerBelowZero(&books), asked);
    if (asked) {
        QCOMPARE(books, stock);
        // The question shows the stock with a decimal comma and two decimals.
        QCOMPARE(IssueComputations::belowZeroQuestion(books),
                 QStringLiteral("Tankerde 30,00 lt var. Yine de kaydedilsin mi ?"));
    }
}

// A current reading below the previous one raises a question quoting both captions and values with
// dot thousands separators (14.500, 15.000). Equal readings, no current km, or hours above the
// previous ones raise none.
void TestHesap::readingBelowPrevious_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("question"); // empty: not asked
    QTest::addColumn<bool>("hours");
    QTest::newRow("km below the previous")
        << Values{{"ONCEKIKM", 15000}, {"ARACKM", 14500}}
        << "\"Araç Km (Şimdiki)\" (14.500), \"Araç Km (Önceki)\" (15.000) değerinden küçük. "
           "Yine de kaydedilsin mi ?"
        << false;
    QTest::newRow("km equal to the previous")
        << Values{{"ONCEKIKM", 15000}, {"ARACKM", 15000}} << "" << false;
    QTest::newRow("no current km") << Values{{"ONCEKIKM", 15000}} << "" << false;
    QTest::newRow("hours below the previous")
        << Values{{"ILK_SAAT", 120}, {"SON_SAAT", 90}}
        << "\"Araç Saat (Şimdiki)\" (90), \"Araç Saat (Önceki)\" (120) değerinden küçük. "
           "Yine de kaydedilsin mi ?"
        << true;
    QTest::newRow("hours above the previous")
        << Values{{"ILK_SAAT", 120}, {"SON_SAAT", 130}} << "" << false;
}

void TestHesap::readingBelowPrevious()
{
    QFETCH(Values, values);
    QFETCH(QString, question);
    QFETCH(bool, hours);
    startIssue(values);
    // Starts as the opposite of the expected answer, so the compare proves that
    // readingBelowPrevious wrote it. It is checked only when a question comes back.
    bool isHours = !hours;
    QCOMPARE(m_calc->readingBelowPrevious(&isHours), question);
    if (!question.isEmpty())
        QCOMPARE(isHours, hours);
}

// The tests use no widgets, so the runner is created without a GUI application.
QTEST_GUILESS_MAIN(TestHesap)
#include "tst_hesap.moc"
