// The two databases as the schema scripts build them: names and defaults, the
// rules the company database carries out by itself (triggers, foreign keys)
// and its report procedures, each checked against small fixtures worked out
// by hand. Every case runs in its own transaction that is rolled back, so the
// cases share one freshly built company database without seeing each other.

#include <QtTest>

#include <algorithm>
#include <functional>

#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"

using namespace db;

namespace {

// NULL in a table of cases.
const QVariant Null;

// Parses the fixtures' "dd.MM.yyyy" strings, so day("05.03.2024") is the fifth of March 2024. A
// string in any other shape yields an invalid QDate.
QDate day(const char* ddmmyyyy)
{
    return QDate::fromString(QLatin1String(ddmmyyyy), QStringLiteral("dd.MM.yyyy"));
}

// Treats two values alike as NULL: an invalid QVariant, which is what Null and every default
// QVariant are, and a typed null read back from the database. Expected tables can then write Null
// without knowing which of the two the query layer returns.
bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Compares one column: NULL with NULL, numbers within half a unit of the
// fourth decimal, everything else exactly.
QString mismatch(const QString& column, const QVariant& got, const QVariant& want)
{
    // Prints NULL for either kind of empty value, so a failure message shows NULL rather than an
    // empty text.
    const auto show = [](const QVariant& v) {
        return isNullValue(v) ? QStringLiteral("NULL") : v.toString();
    };
    // The way of comparing is chosen by the expected value's type alone. An int or double
    // expectation falls through to the numeric test, so 500 matches a NUMERIC 500.0000. 9.3333
    // matches a computed 9.333333 because the gap of 0.0000033 is under 0.00006, while 9.3332
    // against 9.3334 (a gap of 0.0002) fails.
    bool same;
    // A NULL on one side only is always a mismatch. Two NULLs match whatever type the column has,
    // so Null expectations work for dates, texts and numbers alike.
    if (isNullValue(want) || isNullValue(got))
        same = isNullValue(want) && isNullValue(got);
    else if (want.type() == QVariant::Date)
        same = got.toDate() == want.toDate();
    else if (want.type() == QVariant::Bool)
        same = got.toBool() == want.toBool();
    else if (want.type() == QVariant::String)
        same = got.toString() == want.toString();
    else
        same = qAbs(got.toDouble() - want.toDouble()) < 0.00006;
    // An empty string means the column matched; mismatches() relies on this to leave the column
    // out of its report.
    if (same)
        return QString();
    return QStringLiteral("%1: got %2, expected %3").arg(column, show(got), show(want));
}

// Walks only the columns named in want, so a case lists just the columns it cares about and any
// other column of the row is ignored. Returns every failure joined with "; ", or an empty string
// when all of them match.
QString mismatches(const QVariantMap& got, const QVariantMap& want)
{
    QStringList out;
    for (auto it = want.begin(); it != want.end(); ++it) {
        // A column the query did not return at all is reported on its own. This catches a misspelt
        // or renamed column instead of comparing against an invalid value, which would pass
        // silently for a Null expectation.
        if (!got.contains(it.key())) {
            out << QStringLiteral("%1: no such column").arg(it.key());
            continue;
        }
        const QString m = mismatch(it.key(), got.value(it.key()), it.value());
        if (!m.isEmpty())
            out << m;
    }
    return out.join(QStringLiteral("; "));
}

// Reports every wrong column of a row in one failure message. QVERIFY2 returns from the calling
// test function on failure. The do/while(false) keeps the macro a single statement, so it can
// follow an unbraced if, as in dailyTanker.
#define CHECK_ROW(got, want)                                                                       \
    do {                                                                                           \
        const QString m_ = mismatches((got), (want));                                              \
        QVERIFY2(m_.isEmpty(), qPrintable(m_));                                                    \
    } while (false)

// One case's work on the company database: a transaction rolled back at the end.
class Work
{
public:
    // Opens the case's transaction on construction. With EndAction::Rollback, whatever the case
    // wrote is discarded when the Work goes out of scope, unless the case commits t itself, as
    // followingIssueHeldByAnotherUser does on its own database.
    explicit Work(Database& db) : t(db, Transaction::EndAction::Rollback) {}

    // Public so cases can pass it to nextGeneratorValue and to Query calls directly, and commit it
    // when a fixture must be seen by a second connection.
    Transaction t;

    // Inserts a row; its ID comes from the table's generator unless given.
    qint64 insert(const QString& table, QVariantMap values)
    {
        // A caller who gives ID bypasses the GEN_<table>_ID naming rule. KULLANICI needs this:
        // without an ID its rows would draw from GEN_KULLANICI_ID rather than from the shared
        // GEN_FIRMA_TANIM_ID.
        if (!values.contains(QStringLiteral("ID")))
            values.insert(QStringLiteral("ID"),
                          nextGeneratorValue(t, QStringLiteral("GEN_%1_ID").arg(table)));
        // Column names and :name placeholders are built in one pass over the same ordered map, so
        // they line up position by position. An entry holding Null still appears in the column
        // list, so that column is named in the INSERT rather than left out of it.
        QStringList names, params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key();
        }
        // With nothing but the ID this becomes INSERT INTO T (ID) VALUES (:ID).
        // masterInUseCannotBeDeleted and directoryKeysShareOneSequence use this to create bare
        // rows.
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
             values);
        // Returns the ID actually written, whether given or drawn, so callers can refer to the row
        // in later statements and comparisons.
        return values.value(QStringLiteral("ID")).toLongLong();
    }

    // Runs a statement inside this case's transaction. Refusals by the database reach the caller
    // as DbError, which several cases catch to read the refusal text.
    void exec(const QString& sql, const QVariantMap& params = {}) { Query::exec(t, sql, params); }
    // Used for counts, MAX(ID) and other single values; the result is a QVariant the caller
    // converts.
    QVariant scalar(const QString& sql, const QVariantMap& params = {})
    {
        return Query::scalar(t, sql, params);
    }

    // Reads every row into a map keyed by the upper-cased field name. Cases can then look up
    // OP_DEGISIM or BAKIM_ONARIM whatever case the statement or procedure spelled them in.
    QList<QVariantMap> rows(const QString& sql, const QVariantMap& params = {})
    {
        Query q(t, sql);
        q.setParams(params);
        q.execute();
        QList<QVariantMap> out;
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.field(i).name.toUpper(), q.value(i));
            out << row;
        }
        return out;
    }

    // Adds a tanker with a name, a capacity and an opening amount. Null for capacity or opening
    // leaves that column empty, which the "no capacity" stock case needs.
    qint64 tanker(const QString& name, const QVariant& capacity, const QVariant& opening)
    {
        return insert(
            "AKARYAKIT_TANKERLER",
            {{"TANKERADI", name}, {"KAPASITESI", capacity}, {"BASLANGICMIKTARI", opening}});
    }

    // mode: 0 or 1, NULL for an empty mode.
    qint64 vehicle(const QString& plate, const QVariant& mode, const QVariant& average = Null,
                   const QVariant& share = Null, const QVariant& owner = Null)
    {
        // Issues and maintenance records refer to a vehicle only by its plate text (ARACPLAKANO,
        // PLAKA), so this row is what the database finds for a plate. Average, share and owner
        // default to Null.
        return insert("AKARYAKIT_ARACLAR", {{"PLAKANO", plate},
                                            {"KM_SAAT", mode},
                                            {"ORTALAMA_TUKETIM", average},
                                            {"KAR_ORANI", share},
                                            {"ARACSAHIBI", owner}});
    }

    // Records a transfer of litres between two tankers on a date, under a document number.
    // transferKeepsPurchaseAndIssue shows the database adding a matching purchase and issue for
    // each such row.
    qint64 transfer(qint64 from, qint64 to, double litres, const QDate& date, const QString& doc)
    {
        return insert("TANKER_AKTARIM", {{"KAYNAK_TANKER", from},
                                         {"HEDEF_TANKER", to},
                                         {"MIKTAR", litres},
                                         {"TARIH", date},
                                         {"BELGENO", doc}});
    }
};

} // namespace

// initTestCase builds the company and directory databases once. Every other slot, fed by its _data
// table where one exists, works inside a Work on one of them, so its writes are rolled back when
// the case ends.
class TstSchema : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot before every other one, so m_company and m_directory exist by the time
    // any case opens a Work on them.
    void initTestCase();

    void namesAndEmptyColumns_data();
    void namesAndEmptyColumns();
    void templateRows();
    void directoryKeysShareOneSequence();

    void stationGetsKeyFromGenerator();
    void programRowsAreScreenRows_data();
    void programRowsAreScreenRows();
    void consumptionFigures_data();
    void consumptionFigures();
    void consumptionFiguresFollowUpdates();
    void nextDueReading_data();
    void nextDueReading();
    void readingsFollowTime_data();
    void readingsFollowTime();
    void followingIssueHeldByAnotherUser();
    void transferToItselfRefused();
    void figuresNearTheLimits();
    void transferKeepsPurchaseAndIssue();
    void masterInUseCannotBeDeleted_data();
    void masterInUseCannotBeDeleted();
    void deletingRecordRemovesItsParts();

    void tankerStock_data();
    void tankerStock();
    void maintenanceWarnings_data();
    void maintenanceWarnings();
    void partChangeCount_data();
    void partChangeCount();

    void vehicleAnalysis_data();
    void vehicleAnalysis();
    void kilometreCost_data();
    void kilometreCost();
    void allVehiclesAnalysis_data();
    void allVehiclesAnalysis();
    void fuelMovements_data();
    void fuelMovements();
    void dailyTanker_data();
    void dailyTanker();

private:
    // Static because it needs only the Work it writes into. Each report case calls it first, so
    // each sees the same fixed month inside its own transaction.
    static void buildMonth(Work& w);

    // Owns the temporary folder that holds both database files for the whole run.
    testsupport::TempFolder m_dir;
    // The company database, shared by every case that does not build a file of its own.
    Database m_company;
    // The directory database, with the companies and users tables.
    Database m_directory;
};

void TstSchema::initTestCase()
{
    // Each database gets its own file in m_dir; both are built before any case runs.
    data::createCompanyDatabase(m_company, testsupport::embeddedParams(m_dir.path("DATA.FDB")));
    data::createDirectoryDatabase(m_directory,
                                  testsupport::embeddedParams(m_dir.path("FIRMA.FDB")));
}

// ---------------------------------------------------------------------------
// Names, defaults, keys

void TstSchema::namesAndEmptyColumns_data()
{
    // Each row gives which database to read, the table name, the generator expected for its IDs,
    // and its columns as one space-separated string.
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("generator");
    QTest::addColumn<QString>("columns");

    // Every company table follows the GEN_<table>_ID rule, so only the directory rows below spell
    // out a generator by hand.
    const auto company = [](const char* table, const char* columns) {
        QTest::newRow(table) << false << table << QStringLiteral("GEN_%1_ID").arg(table) << columns;
    };
    company("AKARYAKIT_TANKERLER", "ID TANKERADI KAPASITESI BASLANGICMIKTARI");
    company("AKARYAKIT_ARACLAR", "ID PLAKANO ARACSAHIBI ARACIKULLANAN KULLANANINTELEFONU "
                                 "ORTALAMA_TUKETIM KAR_ORANI DEPO_KAPASITE KM_SAAT");
    company("AKARYAKIT_CARI", "ID CARIKODU ADI ISTEL CEPTEL ADRES OZELALAN");
    company("AKARYAKIT_TURU", "ID AKARYAKIT_TURU");
    company("SANTIYE", "ID SANTIYE_ADI");
    company("TASERON", "ID TASERON_ADI");
    company("AKARYAKIT_ALIM", "ID TARIH ALINDIGIYER AKARYAKITTURU LITREFIYATI ALINANLITRE TUTARI "
                              "DOKULENTANKER ACIKLAMALAR KAYITTARIHI BELGENO ISKONTO TA_ID "
                              "ISLEM_YERI");
    company("AKARYAKIT_CIKIS",
            "ID TARIH SAAT ARACPLAKANO ALINANLITRE BELGENO LITREFIYATI TUTARI CIKISYAPILANTANKER "
            "ALINANCARI KAYITTARIHI AKARYAKITTURU ACIKLAMALAR ONCEKIKM ARACKM KMFARK ISKONTO "
            "TA_ID ISLEM_YERI SOFOR GUZERGAH DEPO_FULL ILK_SAAT SON_SAAT FARK_SAAT SAAT_LT "
            "KM_LT LT_KM LT_SAAT SANTIYE_ID SEFER_SAYISI TASERON_ID SAYAC_ILK SAYAC_SON "
            "TANKER_MEVCUT TANKER_KALAN ONCEKI_ELLE");
    company("TANKER_AKTARIM", "ID KAYNAK_TANKER HEDEF_TANKER MIKTAR TARIH BELGENO");
    company("SERVIS_TANIM", "ID BAKIM_ONARIM PERIYODIK KM_SAAT ACIKLAMA");
    company("PARCALAR", "ID PARCA_ADI TUTAR");
    company("SERVIS", "ID TARIH PLAKA SERVIS_TANIM_ID KM_SAAT PERIYOD_KM_SAAT SONRAKI_KM_SAAT "
                      "TUTAR ODEME_DURUMU ODEME_TARIHI ISLEM_YERI ACIKLAMA PERIYODIK "
                      "GELIS_NEDENI TESBIT_EDILEN_ARIZA AYNI_SIKAYET_SAYISI");
    company("SERVIS_PARCA", "ID SERVIS_ID PARCA_ID MIKTAR TUTAR PLAKA");
    company("TANIMLAR", "ID PARA_ONDALIK MIKTAR_ONDALIK KM_SAAT_UYARI TANKER_UYARI AZAMI_LITRE "
                        "AZAMI_FIYAT SAAT_UYARI");

    // The companies table keeps the rule.
    QTest::newRow("FIRMA_TANIM")
        << true << "FIRMA_TANIM"
        << "GEN_FIRMA_TANIM_ID"
        << "ID FIRMA_KODU UNVANI ADRES_1 ADRES_2 POSTA_KODU ILCE IL TELEFON_1 TELEFON_2 FAKS GSM "
           "VERGI_DAIRESI VERGI_NO WEB_ADRESI EMAIL_ADRESI OZEL_ALAN_1 OZEL_ALAN_2 OZEL_ALAN_3 "
           "OZEL_ALAN_4 DATA_YOL NOTLAR";
    // In the directory database the users table takes its IDs from the companies' generator;
    // directoryKeysShareOneSequence checks that the two really share it.
    QTest::newRow("KULLANICI") << true << "KULLANICI"
                               << "GEN_FIRMA_TANIM_ID"
                               << "ID KULLANICI_ADI SIFRE EKLE SIL DEGISTIR INCELE YONETICI";
}

// Every table has its columns under their given names, only ID refuses NULL,
// and the generator exists.
void TstSchema::namesAndEmptyColumns()
{
    QFETCH(bool, directory);
    QFETCH(QString, table);
    QFETCH(QString, generator);
    QFETCH(QString, columns);

    // The Work is used only to get a transaction for reading the system tables. Nothing is
    // written, so the rollback changes nothing.
    Work w(directory ? m_directory : m_company);
    QStringList got, required;
    // Firebird lists each column in RDB$RELATION_FIELDS under a space-padded CHAR name, hence
    // TRIM. COALESCE turns an empty RDB$NULL_FLAG into 0, so only a set flag counts as NOT NULL.
    for (const QVariantMap& r :
         w.rows("SELECT TRIM(RDB$FIELD_NAME) AS NAME, COALESCE(RDB$NULL_FLAG, 0) AS NOT_NULL "
                "FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T",
                {{"T", table}})) {
        got << r.value("NAME").toString();
        if (r.value("NOT_NULL").toInt() != 0)
            required << r.value("NAME").toString();
    }
    // Both lists are sorted, so column order is ignored. The set of names must still match
    // exactly, with no column missing and none extra.
    QStringList want = columns.split(' ');
    got.sort();
    want.sort();
    QCOMPARE(got, want);
    // Exactly one column, ID, may refuse NULL. Every other column must accept an empty value.
    QCOMPARE(required, QStringList{"ID"});
    // The generator is looked up by its exact name, so one under a different name counts as
    // absent.
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :G",
                      {{"G", generator}})
                 .toInt(),
             1);
}

// The template carries the general settings and a few fuel types, and its
// generators lie past those rows.
void TstSchema::templateRows()
{
    Work w(m_company);
    const QList<QVariantMap> settings = w.rows("SELECT * FROM TANIMLAR");
    // The template holds exactly one settings row. maintenanceWarnings deletes it inside its own
    // transaction to test the case where there is none.
    QCOMPARE(settings.size(), 1);
    CHECK_ROW(settings.first(), (QVariantMap{{"PARA_ONDALIK", 2},
                                             {"MIKTAR_ONDALIK", 2},
                                             {"KM_SAAT_UYARI", 500},
                                             {"SAAT_UYARI", 50},
                                             {"TANKER_UYARI", 1000}}));
    // A generator at or below MAX(ID) would hand out an ID already taken by a template row to the
    // first insert through Work::insert.
    QVERIFY(nextGeneratorValue(w.t, "GEN_TANIMLAR_ID") >
            w.scalar("SELECT MAX(ID) FROM TANIMLAR").toLongLong());

    QStringList fuels;
    for (const QVariantMap& r : w.rows("SELECT AKARYAKIT_TURU FROM AKARYAKIT_TURU"))
        fuels << r.value("AKARYAKIT_TURU").toString();
    // The list is printed on failure, so a wrongly encoded fuel name shows in the message.
    QVERIFY2(fuels.contains(QStringLiteral("MOTORİN")), qPrintable(fuels.join(',')));
    QVERIFY(nextGeneratorValue(w.t, "GEN_AKARYAKIT_TURU_ID") >
            w.scalar("SELECT MAX(ID) FROM AKARYAKIT_TURU").toLongLong());

    // The template carries settings and fuel types only: no movements and no tankers.
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM AKARYAKIT_CIKIS").toInt(), 0);
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM AKARYAKIT_TANKERLER").toInt(), 0);
}

// Users and companies draw from one generator; rows start empty; a salted
// hash fits the password column.
void TstSchema::directoryKeysShareOneSequence()
{
    // Both user inserts take their ID explicitly from GEN_FIRMA_TANIM_ID. The company row lets
    // Work::insert draw from the same generator by its table name, so three consecutive values
    // show that one sequence serves both tables.
    Work w(m_directory);
    const qint64 user1 =
        w.insert("KULLANICI", {{"ID", nextGeneratorValue(w.t, "GEN_FIRMA_TANIM_ID")}});
    const qint64 company = w.insert("FIRMA_TANIM", {});
    const qint64 user2 =
        w.insert("KULLANICI", {{"ID", nextGeneratorValue(w.t, "GEN_FIRMA_TANIM_ID")}});
    // For example, if user1 draws 7, the company must get 8 and user2 must get 9.
    QCOMPARE(company, user1 + 1);
    QCOMPARE(user2, company + 1);

    // The hash is 21 + 24 + 1 + 64 = 110 characters long, so SIFRE must take at least that many
    // without cutting the value short.
    const QString hash =
        QStringLiteral("pbkdf2-sha256$100000$") + QString(24, 'a') + '$' + QString(64, 'f');
    // The name is non-ASCII, so finding the row again by that name also checks that Turkish
    // letters survive the round trip.
    w.exec("UPDATE KULLANICI SET KULLANICI_ADI = 'Şükrü', SIFRE = :S WHERE ID = :ID",
           {{"S", hash}, {"ID", user2}});
    QCOMPARE(w.scalar("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = 'Şükrü'").toString(),
             hash);
}

// ---------------------------------------------------------------------------
// Rules of the company database

void TstSchema::stationGetsKeyFromGenerator()
{
    Work w(m_company);
    // ID is left out of the statement altogether, so the database itself must fill it.
    w.exec("INSERT INTO AKARYAKIT_CARI (ADI) VALUES ('İSTASYON A')");
    w.exec("INSERT INTO AKARYAKIT_CARI (ADI) VALUES ('İSTASYON B')");
    const qint64 a =
        w.scalar("SELECT ID FROM AKARYAKIT_CARI WHERE ADI = 'İSTASYON A'").toLongLong();
    const qint64 b =
        w.scalar("SELECT ID FROM AKARYAKIT_CARI WHERE ADI = 'İSTASYON B'").toLongLong();
    QVERIFY(a > 0);
    // Consecutive IDs, and a next value of b + 1, show each insert took exactly one value from
    // GEN_AKARYAKIT_CARI_ID. For example: a = 12, b = 13, next 14.
    QCOMPARE(b, a + 1);
    QCOMPARE(nextGeneratorValue(w.t, "GEN_AKARYAKIT_CARI_ID"), b + 1);
}

void TstSchema::programRowsAreScreenRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("purchase") << "AKARYAKIT_ALIM";
    QTest::newRow("issue") << "AKARYAKIT_CIKIS";
}

// A row inserted the way the screens insert it (no ISLEM_YERI, no TA_ID) reads
// back as a screen row.
void TstSchema::programRowsAreScreenRows()
{
    QFETCH(QString, table);
    Work w(m_company);
    // Only TARIH is given. ISLEM_YERI and TA_ID are left entirely to the database.
    const qint64 id = w.insert(table, {{"TARIH", day("01.03.2024")}});
    const QList<QVariantMap> r = w.rows(
        QStringLiteral("SELECT ISLEM_YERI, TA_ID FROM %1 WHERE ID = :ID").arg(table), {{"ID", id}});
    // ISLEM_YERI 0 and an empty TA_ID mark a row entered on a screen.
    // transferKeepsPurchaseAndIssue expects ISLEM_YERI 1 and a set TA_ID for rows made by a
    // transfer.
    CHECK_ROW(r.value(0), (QVariantMap{{"ISLEM_YERI", 0}, {"TA_ID", Null}}));
}

// Each row gives the vehicle row to create, the issue's columns, and the four figures the issue
// must carry right after it is inserted.
void TstSchema::consumptionFigures_data()
{
    // vehicle: "km", "saat", "boş" (a vehicle row with empty mode) or "yok" (no vehicle row)
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QVariantMap>("issue");
    QTest::addColumn<QVariantMap>("figures");

    // Expected whenever no figure can be formed: zero or negative distance, no litres, or a first
    // reading.
    const QVariantMap noFigures{
        {"LT_KM", Null}, {"KM_LT", Null}, {"LT_SAAT", Null}, {"SAAT_LT", Null}};

    // 100 litres over 400 km: LT_KM = 100/400 = 0.25 and KM_LT = 400/100 = 4.0. The hour figures
    // stay empty for a km vehicle.
    QTest::newRow("km vehicle") << "km"
                                << QVariantMap{{"ONCEKIKM", 10000},
                                               {"ARACKM", 10400},
                                               {"KMFARK", 400},
                                               {"ALINANLITRE", 100}}
                                << QVariantMap{{"LT_KM", 0.25},
                                               {"KM_LT", 4.0},
                                               {"LT_SAAT", Null},
                                               {"SAAT_LT", Null}};
    QTest::newRow("empty mode is km")
        << "boş"
        << QVariantMap{{"ONCEKIKM", 5000}, {"ARACKM", 5250}, {"KMFARK", 250}, {"ALINANLITRE", 50}}
        << QVariantMap{{"LT_KM", 0.2}, {"KM_LT", 5.0}, {"LT_SAAT", Null}, {"SAAT_LT", Null}};
    // A plate with no vehicle row is treated as km: 45/300 = 0.15 litres per km, and 300/45 ≈
    // 6.667 km per litre.
    QTest::newRow("plate without vehicle row is km")
        << "yok"
        << QVariantMap{{"ONCEKIKM", 1000}, {"ARACKM", 1300}, {"KMFARK", 300}, {"ALINANLITRE", 45}}
        << QVariantMap{
               {"LT_KM", 0.15}, {"KM_LT", 300.0 / 45}, {"LT_SAAT", Null}, {"SAAT_LT", Null}};
    // 125 litres over 10 hours: LT_SAAT = 12.5 and SAAT_LT = 10/125 = 0.08. The 100 km given
    // beside them produce no km figures.
    QTest::newRow("hour vehicle ignores km")
        << "saat" << QVariantMap{{"ILK_SAAT", 1200},  {"SON_SAAT", 1210}, {"FARK_SAAT", 10},
                                 {"ONCEKIKM", 50},    {"ARACKM", 150},    {"KMFARK", 100},
                                 {"ALINANLITRE", 125}}
        << QVariantMap{{"LT_KM", Null}, {"KM_LT", Null}, {"LT_SAAT", 12.5}, {"SAAT_LT", 0.08}};
    // Hours given to a km vehicle are ignored, and its own distance of 0 leaves every figure
    // empty.
    QTest::newRow("km vehicle ignores hours, zero distance")
        << "km" << QVariantMap{{"ONCEKIKM", 10000}, {"ARACKM", 10000}, {"KMFARK", 0},
                               {"ILK_SAAT", 100},   {"SON_SAAT", 108}, {"FARK_SAAT", 8},
                               {"ALINANLITRE", 60}}
        << noFigures;
    QTest::newRow("zero hours") << "saat"
                                << QVariantMap{{"ILK_SAAT", 500},
                                               {"SON_SAAT", 500},
                                               {"FARK_SAAT", 0},
                                               {"ALINANLITRE", 40}}
                                << noFigures;
    // A previous reading of 0 counts as no previous reading, so 12000 km counted up from zero
    // yield no figure.
    QTest::newRow("first km reading")
        << "km"
        << QVariantMap{{"ONCEKIKM", 0}, {"ARACKM", 12000}, {"KMFARK", 12000}, {"ALINANLITRE", 50}}
        << noFigures;
    QTest::newRow("first hour reading")
        << "saat"
        << QVariantMap{{"ILK_SAAT", 0}, {"SON_SAAT", 350}, {"FARK_SAAT", 350}, {"ALINANLITRE", 70}}
        << noFigures;
    // 0 litres leaves the figures empty rather than giving 0 per km.
    QTest::newRow("no litres") << "km"
                               << QVariantMap{{"ONCEKIKM", 1000},
                                              {"ARACKM", 1100},
                                              {"KMFARK", 100},
                                              {"ALINANLITRE", 0}}
                               << noFigures;
    // A negative distance gives no figure, so a reading entered too low produces no negative
    // consumption.
    QTest::newRow("reading went backwards")
        << "km"
        << QVariantMap{{"ONCEKIKM", 1000}, {"ARACKM", 900}, {"KMFARK", -100}, {"ALINANLITRE", 30}}
        << noFigures;
}

void TstSchema::consumptionFigures()
{
    QFETCH(QString, vehicle);
    QFETCH(QVariantMap, issue);
    QFETCH(QVariantMap, figures);

    Work w(m_company);
    // "yok" creates no vehicle row, so the plate has nothing to be looked up by.
    if (vehicle == "km")
        w.vehicle("34 ABC 01", 0);
    else if (vehicle == "saat")
        w.vehicle("34 ABC 01", 1);
    else if (vehicle == "boş")
        w.vehicle("34 ABC 01", Null);
    // Plate and date are the same in every row; only the readings and litres vary from case to
    // case.
    issue.insert("ARACPLAKANO", "34 ABC 01");
    issue.insert("TARIH", day("05.03.2024"));
    // The figures are read right after this single insert, so the database must fill them while
    // inserting.
    const qint64 id = w.insert("AKARYAKIT_CIKIS", issue);
    CHECK_ROW(w.rows("SELECT * FROM AKARYAKIT_CIKIS WHERE ID = :ID", {{"ID", id}}).value(0),
              figures);
}

// The figures follow every update of litres and distance, as the entry screen
// posts them one by one.
void TstSchema::consumptionFiguresFollowUpdates()
{
    Work w(m_company);
    w.vehicle("34 ABC 02", 0);
    // Starts with only the plate, as the entry screen's first post does.
    const qint64 id = w.insert("AKARYAKIT_CIKIS", {{"ARACPLAKANO", "34 ABC 02"}});
    const auto figures = [&] {
        return w.rows("SELECT LT_KM, KM_LT FROM AKARYAKIT_CIKIS WHERE ID = :ID", {{"ID", id}})
            .value(0);
    };
    // A row with no readings and no litres has no figures.
    CHECK_ROW(figures(), (QVariantMap{{"LT_KM", Null}, {"KM_LT", Null}}));

    // Litres and a previous reading without a current reading give no distance yet, so the figures
    // stay empty.
    w.exec("UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 80, ONCEKIKM = 2000 WHERE ID = :ID",
           {{"ID", id}});
    CHECK_ROW(figures(), (QVariantMap{{"LT_KM", Null}, {"KM_LT", Null}}));

    // Now 80 litres over 320 km: 80/320 = 0.25 litres per km, and 320/80 = 4 km per litre.
    w.exec("UPDATE AKARYAKIT_CIKIS SET ARACKM = 2320, KMFARK = 320 WHERE ID = :ID", {{"ID", id}});
    CHECK_ROW(figures(), (QVariantMap{{"LT_KM", 0.25}, {"KM_LT", 4.0}}));

    // Changing only the litres recomputes from the stored distance: 64/320 = 0.2, and 320/64 = 5.
    w.exec("UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 64 WHERE ID = :ID", {{"ID", id}});
    CHECK_ROW(figures(), (QVariantMap{{"LT_KM", 0.2}, {"KM_LT", 5.0}}));
}

// Each row gives the reading and period at insert, the next reading expected, then a new period
// and what the next reading must become after the update.
void TstSchema::nextDueReading_data()
{
    QTest::addColumn<QVariant>("reading");
    QTest::addColumn<QVariant>("period");
    QTest::addColumn<QVariant>("next");
    QTest::addColumn<QVariant>("newPeriod");
    QTest::addColumn<QVariant>("nextAfterUpdate");

    // 45000 + 10000 = 55000. Raising the period to 15000 moves it to 60000.
    QTest::newRow("km") << QVariant(45000) << QVariant(10000) << QVariant(55000) << QVariant(15000)
                        << QVariant(60000);
    // 1200 + 250 = 1450. Setting the period to 0 clears the next reading to NULL.
    QTest::newRow("hours, period removed")
        << QVariant(1200) << QVariant(250) << QVariant(1450) << QVariant(0) << Null;
    // No period means no next reading. A period of 5000 added later gives 45000 + 5000 = 50000.
    QTest::newRow("no period, then one")
        << QVariant(45000) << Null << Null << QVariant(5000) << QVariant(50000);
    // A zero period is treated like none: NULL at first, then 45000 + 100 = 45100.
    QTest::newRow("zero period, then one")
        << QVariant(45000) << QVariant(0) << Null << QVariant(100) << QVariant(45100);
    // Without a reading no next one is computed, whatever the period.
    QTest::newRow("no reading") << Null << QVariant(10000) << Null << QVariant(20000) << Null;
}

void TstSchema::nextDueReading()
{
    QFETCH(QVariant, reading);
    QFETCH(QVariant, period);
    QFETCH(QVariant, next);
    QFETCH(QVariant, newPeriod);
    QFETCH(QVariant, nextAfterUpdate);

    Work w(m_company);
    const qint64 id = w.insert(
        "SERVIS", {{"PLAKA", "34 ABC 03"}, {"KM_SAAT", reading}, {"PERIYOD_KM_SAAT", period}});
    const QString read = "SELECT SONRAKI_KM_SAAT FROM SERVIS WHERE ID = :ID";
    CHECK_ROW(w.rows(read, {{"ID", id}}).value(0), (QVariantMap{{"SONRAKI_KM_SAAT", next}}));

    // The screen sends SONRAKI_KM_SAAT back as last read; the database decides.
    w.exec("UPDATE SERVIS SET PERIYOD_KM_SAAT = :P, SONRAKI_KM_SAAT = :S WHERE ID = :ID",
           {{"P", newPeriod}, {"S", next}, {"ID", id}});
    // The result must come from the new period, not from the stale SONRAKI_KM_SAAT the statement
    // sent back.
    CHECK_ROW(w.rows(read, {{"ID", id}}).value(0),
              (QVariantMap{{"SONRAKI_KM_SAAT", nextAfterUpdate}}));
}

// A vehicle's readings in the order of time. Three issues of "34 SIRA 01" are
// saved first: A on 01.03 at 10:00 (1000 km), B on 05.03 at 10:00 (1500) and
// C on 10.03 at 10:00 (2200), each with the previous reading of the one before
// (A's is 0). Then each step of the case, one statement each:
//   "new X dd.mm hh:mm reading"   a new issue X, with previous reading 0
//   "delete B", "reading B 1600", "date B dd.mm", "time B hh:mm" (- = empty),
//   "plate B 34 DIGER 01", "by hand C 2000" (previous reading 2000, marked)
// and the expected "issue previous/distance" of every issue of both plates.
// "34 DIGER 01" has one issue D on 07.03 at 10:00 (5000, previous 4000).
void TstSchema::readingsFollowTime_data()
{
    // 0 is a km vehicle and 1 an hour vehicle, as passed to Work::vehicle.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QVariant>("latest"); // SP_RAPOR1's latest reading of "34 SIRA 01"

    // The figures as saved: each issue's previous reading and distance, e.g. B 1000/500 from 1500
    // − 1000. D belongs to the other plate.
    const QString saved = "A 0/1000, B 1000/500, C 1500/700, D 4000/1000";
    QTest::newRow("nothing changed") << 0 << QStringList{} << saved << QVariant(2200);
    // X on 07.03 falls between B and C, so C's previous becomes X's 1800 and its distance 2200 −
    // 1800 = 400. X keeps the previous 0 it was saved with.
    QTest::newRow("insert in the middle")
        << 0 << QStringList{"new X 07.03 09:00 1800"}
        << "A 0/1000, B 1000/500, C 1800/400, D 4000/1000, X 0/1800" << QVariant(2200);
    // X on 20.02 comes before A, so A's previous becomes 900 and its distance 1000 − 900 = 100.
    QTest::newRow("back-dated before the first")
        << 0 << QStringList{"new X 20.02 08:00 900"}
        << "A 900/100, B 1000/500, C 1500/700, D 4000/1000, X 0/900" << QVariant(2200);
    // An issue after all the others has no follower to change, and it becomes the latest reading,
    // 2500.
    QTest::newRow("newest issue changes no other")
        << 0 << QStringList{"new X 11.03 10:00 2500"}
        << "A 0/1000, B 1000/500, C 1500/700, D 4000/1000, X 0/2500" << QVariant(2500);
    // X and B share 05.03 10:00. X has the higher ID and counts as later, so C follows X: 2200 −
    // 1600 = 600.
    QTest::newRow("same day and time: the higher ID is later")
        << 0 << QStringList{"new X 05.03 10:00 1600"}
        << "A 0/1000, B 1000/500, C 1600/600, D 4000/1000, X 0/1600" << QVariant(2200);
    // An empty time sorts as 00:00, before C's 10:00 on the same day, so C follows X: 2200 − 2000
    // = 200.
    QTest::newRow("an empty time is midnight")
        << 0 << QStringList{"new X 10.03 - 2000"}
        << "A 0/1000, B 1000/500, C 2000/200, D 4000/1000, X 0/2000" << QVariant(2200);
    // Y's 1901.5 reaches C's previous as 1902, so C's distance is 2200 − 1902 = 298. The stored
    // readings of X and Y keep their halves.
    QTest::newRow("a half goes to the even neighbour")
        << 0 << QStringList{"new X 07.03 09:00 1800.5", "new Y 08.03 09:00 1901.5"}
        << "A 0/1000, B 1000/500, C 1902/298, D 4000/1000, X 0/1800.5, Y 0/1901.5"
        << QVariant(2200);
    // With B deleted, C follows A: previous 1000, distance 2200 − 1000 = 1200.
    QTest::newRow("delete") << 0 << QStringList{"delete B"} << "A 0/1000, C 1000/1200, D 4000/1000"
                            << QVariant(2200);
    // With C deleted, B is the latest issue, and the report's latest reading falls back to 1500.
    QTest::newRow("delete the newest")
        << 0 << QStringList{"delete C"} << "A 0/1000, B 1000/500, D 4000/1000" << QVariant(1500);
    // B's new reading 1600 passes to C: 2200 − 1600 = 600. B's own previous and distance stay as
    // they were.
    QTest::newRow("reading changed")
        << 0 << QStringList{"reading B 1600"} << "A 0/1000, B 1000/500, C 1600/600, D 4000/1000"
        << QVariant(2200);
    // B moved to 12.03 now comes after C. C follows A (1000/1200), B's own figures stay 1000/500,
    // and B's 1500 becomes the latest reading.
    QTest::newRow("moved after the next")
        << 0 << QStringList{"date B 12.03"} << "A 0/1000, B 1000/500, C 1000/1200, D 4000/1000"
        << QVariant(1500);
    // C moved to 02.03 sits between A and B, so B's previous becomes 2200 and its distance 1500 −
    // 2200 = −700. C keeps 1500/700, and B's 1500 becomes the latest reading.
    QTest::newRow("moved before the one before")
        << 0 << QStringList{"date C 02.03"} << "A 0/1000, B 2200/-700, C 1500/700, D 4000/1000"
        << QVariant(1500);
    // X, saved at 12:00 after C, is moved to 09:00 before it, so C follows X: 2200 − 2300 = −100.
    QTest::newRow("time changed on the same day")
        << 0 << QStringList{"new X 10.03 12:00 2300", "time X 09:00"}
        << "A 0/1000, B 1000/500, C 2300/-100, D 4000/1000, X 0/2300" << QVariant(2200);
    // B moved to the other plate leaves C following A (1000/1200). On 34 DIGER 01, D on 07.03 now
    // follows B's 05.03 reading: 5000 − 1500 = 3500.
    QTest::newRow("plate changed")
        << 0 << QStringList{"plate B 34 DIGER 01"}
        << "A 0/1000, B 1000/500, C 1000/1200, D 1500/3500" << QVariant(2200);
    // C's previous, set by hand and marked, survives both the deletion of B and the insertion of X
    // just before C.
    QTest::newRow("previous reading set by hand is kept")
        << 0 << QStringList{"by hand C 2000", "delete B", "new X 07.03 09:00 1800"}
        << "A 0/1000, C 2000/200, D 4000/1000, X 0/1800" << QVariant(2200);
    // For an hour vehicle the same rules run on the hour columns. After B is deleted, X follows A
    // (1000/800) and C still follows X (1800/400).
    QTest::newRow("hour vehicle") << 1 << QStringList{"new X 07.03 09:00 1800", "delete B"}
                                  << "A 0/1000, C 1800/400, D 4000/1000, X 1000/800"
                                  << QVariant(2200);
}

void TstSchema::readingsFollowTime()
{
    QFETCH(int, mode);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(QVariant, latest);

    Work w(m_company);
    const QString plate = "34 SIRA 01";
    const QString other = "34 DIGER 01";
    // Both plates get the same mode, so D is read in the same columns as the others.
    w.vehicle(plate, mode);
    w.vehicle(other, mode);
    // The mode chooses the three columns that hold the reading, the previous reading and the
    // distance.
    const QString reading = mode == 1 ? "SON_SAAT" : "ARACKM";
    const QString previous = mode == 1 ? "ILK_SAAT" : "ONCEKIKM";
    const QString distance = mode == 1 ? "FARK_SAAT" : "KMFARK";
    QMap<QString, qint64> ids;
    // Every issue carries 50 litres, which the figure check at the end relies on. BELGENO holds
    // the issue's name, so results can be listed and sorted by name.
    const auto add = [&](const QString& name, const QString& vehicle, const QString& date,
                         const QString& time, double value, double before) {
        // ids maps each name to its row, so later steps can find an issue by letter. A "-" time is
        // stored as an empty SAAT.
        ids[name] = w.insert(
            "AKARYAKIT_CIKIS",
            {{"ARACPLAKANO", vehicle},
             {"TARIH", QDate::fromString(date + ".2024", "dd.MM.yyyy")},
             {"SAAT", time == "-" ? QVariant() : QVariant(QTime::fromString(time, "hh:mm"))},
             {"BELGENO", name},
             {"ALINANLITRE", 50},
             {reading, value},
             {previous, before},
             {distance, value - before}});
    };
    add("A", plate, "01.03", "10:00", 1000, 0);
    add("B", plate, "05.03", "10:00", 1500, 1000);
    add("C", plate, "10.03", "10:00", 2200, 1500);
    add("D", other, "07.03", "10:00", 5000, 4000);

    // Steps run in order, and only the state after the last one is compared.
    for (const QString& step : steps) {
        const QStringList p = step.split(' ');
        // p[1] names the issue for "delete" and "reading". The "by hand" step finds its issue
        // itself, because there p[1] is the word "hand".
        const QVariantMap id{{"ID", ids.value(p.value(1))}};
        if (p[0] == "new") {
            // A new issue always goes on the first plate with a previous reading of 0, leaving the
            // ordering to the database.
            add(p[1], plate, p[2], p[3], p[4].toDouble(), 0);
        } else if (p[0] == "delete") {
            w.exec("DELETE FROM AKARYAKIT_CIKIS WHERE ID = :ID", id);
        } else if (p[0] == "reading") {
            // The value is written into the SQL text rather than bound; it comes only from the
            // table above.
            w.exec(QStringLiteral("UPDATE AKARYAKIT_CIKIS SET %1 = %2 WHERE ID = :ID")
                       .arg(reading, p[2]),
                   id);
        } else if (p[0] == "date") {
            w.exec(
                "UPDATE AKARYAKIT_CIKIS SET TARIH = :T WHERE ID = :ID",
                {{"ID", ids.value(p[1])}, {"T", QDate::fromString(p[2] + ".2024", "dd.MM.yyyy")}});
        } else if (p[0] == "time") {
            w.exec("UPDATE AKARYAKIT_CIKIS SET SAAT = :T WHERE ID = :ID",
                   {{"ID", ids.value(p[1])},
                    {"T", p[2] == "-" ? QVariant() : QVariant(QTime::fromString(p[2], "hh:mm"))}});
        } else if (p[0] == "plate") {
            w.exec("UPDATE AKARYAKIT_CIKIS SET ARACPLAKANO = :P WHERE ID = :ID",
                   {{"ID", ids.value(p[1])}, {"P", p.mid(2).join(' ')}});
        } else if (p[0] == "by") {
            // "by hand C 2000" splits into four words, so the issue is p[2] and the value p[3].
            // The distance is set to the reading minus the new previous, and ONCEKI_ELLE = 1 marks
            // the value as entered by hand.
            w.exec(QStringLiteral("UPDATE AKARYAKIT_CIKIS SET %1 = %2, %3 = %4 - %2, "
                                  "ONCEKI_ELLE = 1 WHERE ID = :ID")
                       .arg(previous, p[3], distance, reading),
                   {{"ID", ids.value(p[2])}});
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

    // Sorting by BELGENO gives A, B, C, D, X, Y, the order of the expected strings. Readings print
    // as 1800.5 and 1000, matching the text.
    QStringList got;
    for (const QVariantMap& r :
         w.rows(QStringLiteral("SELECT BELGENO, %1, %2 FROM AKARYAKIT_CIKIS WHERE ARACPLAKANO "
                               "IN ('34 SIRA 01', '34 DIGER 01') ORDER BY BELGENO")
                    .arg(previous, distance)))
        got << QStringLiteral("%1 %2/%3")
                   .arg(r.value("BELGENO").toString())
                   .arg(r.value(previous).toDouble())
                   .arg(r.value(distance).toDouble());
    // Both plates' issues are compared at once, so a step on one plate that changed the other is
    // caught too.
    QCOMPARE(got.join(", "), expected);

    // The reports' latest reading is the one of the latest issue, not the highest.
    const QVariantMap report =
        w.rows("SELECT * FROM SP_RAPOR1(:P, NULL, NULL)", {{"P", plate}}).value(0);
    // In "moved after the next", B's 1500 must win over C's higher 2200, because B is now the
    // latest by date and time.
    QCOMPARE(report.value(mode == 1 ? "SON_SAAT" : "ENSONALINANKM").toDouble(), latest.toDouble());
    // A changed follower's consumption figures follow its new distance.
    for (const QVariantMap& r :
         w.rows(QStringLiteral("SELECT %1, %2, %3, LT_KM, LT_SAAT FROM AKARYAKIT_CIKIS WHERE "
                               "ARACPLAKANO IN ('34 SIRA 01', '34 DIGER 01')")
                    .arg(previous, distance, mode == 1 ? "LT_SAAT" : "LT_KM"))) {
        // Every issue has 50 litres, so a figure must equal 50 / distance; for example C at
        // 1000/1200 gives 0.041667. An issue with previous 0 or a distance of 0 or less must have
        // no figure.
        const double d = r.value(distance).toDouble();
        const bool hasFigure = r.value(previous).toDouble() > 0 && d > 0;
        const QString figure = mode == 1 ? "LT_SAAT" : "LT_KM";
        QCOMPARE(isNullValue(r.value(figure)), !hasFigure);
        if (hasFigure)
            QVERIFY(qAbs(r.value(figure).toDouble() - 50 / d) < 0.000001);
    }
}

// The issue whose previous reading a save changes is held by another user: the
// save stops with a sentence naming that issue, and nothing of it is written.
void TstSchema::followingIssueHeldByAnotherUser()
{
    // A separate database file, because this fixture must be committed for the second connection
    // to see it; committing in m_company would leave rows behind for other cases.
    testsupport::TempFolder dir;
    const db::ConnectionParams params = testsupport::embeddedParams(dir.path("KILIT.FDB"));
    Database company;
    data::createCompanyDatabase(company, params);
    {
        // The two issues B-1000 and B-2000, each with a distance of 1000 km.
        Work w(company);
        w.vehicle("34 KLT 01", 0);
        for (const auto& [date, km] : {std::pair<const char*, int>{"01.03.2024", 1000},
                                       std::pair<const char*, int>{"10.03.2024", 2000}})
            w.insert("AKARYAKIT_CIKIS", {{"ARACPLAKANO", "34 KLT 01"},
                                         {"TARIH", day(date)},
                                         {"BELGENO", QStringLiteral("B-%1").arg(km)},
                                         {"ARACKM", km},
                                         {"ONCEKIKM", km - 1000},
                                         {"KMFARK", 1000}});
        // Committing makes both issues visible to the other attachment; without it, the update
        // below would find no B-2000 row to hold.
        w.t.commit();
    }
    // A second attachment to the same file stands in for the other user.
    Database other;
    other.attach(params);
    {
        // The update stays uncommitted until this scope ends, so B-2000 is held while the inserts
        // below run.
        Transaction holding(other, Transaction::EndAction::Rollback);
        Query::exec(holding, "UPDATE AKARYAKIT_CIKIS SET SOFOR = 'Başka' WHERE BELGENO = 'B-2000'");

        Work w(company);
        QString refusal;
        // Saving 05.03 at 1500 would change B-2000's previous reading from 1000 to 1500, so the
        // save has to touch the held row.
        try {
            w.insert("AKARYAKIT_CIKIS", {{"ARACPLAKANO", "34 KLT 01"},
                                         {"TARIH", day("05.03.2024")},
                                         {"ARACKM", 1500},
                                         {"ONCEKIKM", 1000},
                                         {"KMFARK", 500}});
        } catch (const DbError& e) {
            // The error must be the refusal kind, so e.refusal() carries the sentence checked
            // below. If no error is thrown, refusal stays empty and the check fails.
            QCOMPARE(e.kind(), DbError::Kind::Refused);
            refusal = e.refusal();
        }
        // The refusal must give the held issue's date and document number, so the user can tell
        // which issue is blocking the save.
        QVERIFY2(refusal.contains("10.03.2024") && refusal.contains("B-2000") &&
                     refusal.contains("başka bir kullanıcı"),
                 qPrintable(refusal));
        // Still two rows: the refused insert left nothing behind.
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM AKARYAKIT_CIKIS").toInt(), 2);

        // A save that leaves the held issue's figures as they are passes.
        w.insert("AKARYAKIT_CIKIS", {{"ARACPLAKANO", "34 KLT 01"},
                                     {"TARIH", day("05.03.2024")},
                                     {"ARACKM", 1000},
                                     {"ONCEKIKM", 1000},
                                     {"KMFARK", 0}});
    }
    // Ends the second attachment, after its transaction has been rolled back, before the file is
    // dropped.
    other.detach();
    company.drop();
}

// A transfer from a tanker to itself is refused, new or changed.
void TstSchema::transferToItselfRefused()
{
    Work w(m_company);
    const qint64 a = w.tanker("A", 10000, 5000);
    const qint64 b = w.tanker("B", 10000, 0);
    // Returns the refusal text of a DbError thrown by f, or an empty string when f succeeds, so a
    // missing refusal fails the contains() check.
    const auto refusal = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const DbError& e) {
            return e.refusal();
        }
        return QString();
    };
    QVERIFY(refusal([&] {
                w.transfer(a, a, 500, day("05.03.2024"), "TR-1");
            }).contains("kendisine transfer edilemez"));
    const qint64 id = w.transfer(a, b, 500, day("05.03.2024"), "TR-2");
    // Changing an existing transfer so that its target equals its source is refused, just as
    // inserting such a transfer is.
    QVERIFY(refusal([&] {
                w.exec("UPDATE TANKER_AKTARIM SET HEDEF_TANKER = :A WHERE ID = :ID",
                       {{"A", a}, {"ID", id}});
            }).contains("kendisine transfer edilemez"));
    // Neither refused statement left a row with the same source and target.
    QCOMPARE(
        w.scalar("SELECT COUNT(*) FROM TANKER_AKTARIM WHERE KAYNAK_TANKER = HEDEF_TANKER").toInt(),
        0);
}

// Rows at the edges of their columns, as a plain SQL import or an older
// program could store them: every report procedure still answers, a figure
// beyond its column is empty, and a figure a trigger would compute beyond its
// column is refused in words.
void TstSchema::figuresNearTheLimits()
{
    Work w(m_company);
    const double huge = 900000000000000.0; // 9e14: NUMERIC(18,4) holds up to 9.22e14
    // The capacity is the huge value too, so the stock level is computed against it.
    const qint64 tanker = w.tanker("DEV", huge, 1000);
    w.vehicle("34 SNR 01", 0, 0.2, 10);
    w.vehicle("34 SNR 02", 1);
    // Everything is inserted twice. Any sum of two huge values, 1.8e15, is beyond what the columns
    // hold, while each single value fits.
    for (int i = 0; i < 2; ++i) {
        w.insert("AKARYAKIT_ALIM", {{"TARIH", day("02.03.2024")},
                                    {"DOKULENTANKER", tanker},
                                    {"ALINANLITRE", huge},
                                    {"LITREFIYATI", huge},
                                    {"TUTARI", huge}});
        // ARACKM is huge with a previous reading of 1, so the distance is huge − 1. SAYAC_SON is
        // 2147483647, the largest 32-bit integer.
        w.insert("AKARYAKIT_CIKIS", {{"ARACPLAKANO", "34 SNR 01"},
                                     {"TARIH", day("05.03.2024")},
                                     {"CIKISYAPILANTANKER", tanker},
                                     {"ALINANLITRE", huge},
                                     {"LITREFIYATI", huge},
                                     {"TUTARI", -922337203685477.58},
                                     {"ONCEKIKM", 1},
                                     {"ARACKM", huge},
                                     {"KMFARK", huge - 1},
                                     {"SEFER_SAYISI", 1},
                                     {"SAYAC_ILK", 1},
                                     {"SAYAC_SON", 2147483647}});
        // An issue a day later with tiny litres and distance becomes the plate's latest, so its
        // 1.0001 is the report's latest reading.
        w.insert("AKARYAKIT_CIKIS", {{"ARACPLAKANO", "34 SNR 01"},
                                     {"TARIH", day("06.03.2024")},
                                     {"CIKISYAPILANTANKER", tanker},
                                     {"ALINANLITRE", 0.0001},
                                     {"TUTARI", huge},
                                     {"ONCEKIKM", 1},
                                     {"ARACKM", 1.0001},
                                     {"KMFARK", 0.0001}});
        // The hour vehicle's reading is the largest 32-bit integer, with a difference just under
        // it.
        w.insert("AKARYAKIT_CIKIS", {{"ARACPLAKANO", "34 SNR 02"},
                                     {"TARIH", day("05.03.2024")},
                                     {"CIKISYAPILANTANKER", tanker},
                                     {"ALINANLITRE", 0.0001},
                                     {"TUTARI", huge},
                                     {"ILK_SAAT", 1},
                                     {"SON_SAAT", 2147483647},
                                     {"FARK_SAAT", 2147483646}});
    }
    // A periodic kind; each record below sits at reading 1 with period 1000, so its next due
    // reading is 1001.
    const qint64 kind =
        w.insert("SERVIS_TANIM", {{"BAKIM_ONARIM", "Yağ"}, {"PERIYODIK", 1}, {"KM_SAAT", 1}});
    w.insert("SERVIS", {{"PLAKA", "34 SNR 02"},
                        {"TARIH", day("01.03.2024")},
                        {"SERVIS_TANIM_ID", kind},
                        {"KM_SAAT", 1},
                        {"PERIYOD_KM_SAAT", 1000},
                        {"PERIYODIK", 1}});
    // This plate's only reading is the huge km value.
    w.vehicle("34 SNR 03", 0);
    w.insert("AKARYAKIT_CIKIS",
             {{"ARACPLAKANO", "34 SNR 03"}, {"TARIH", day("05.03.2024")}, {"ARACKM", huge}});
    w.insert("SERVIS", {{"PLAKA", "34 SNR 03"},
                        {"TARIH", day("01.03.2024")},
                        {"SERVIS_TANIM_ID", kind},
                        {"KM_SAAT", 1},
                        {"PERIYOD_KM_SAAT", 1000},
                        {"PERIYODIK", 1}});
    w.insert("SERVIS", {{"PLAKA", "34 SNR 01"},
                        {"TARIH", day("01.03.2024")},
                        {"SERVIS_TANIM_ID", kind},
                        {"KM_SAAT", 1},
                        {"PERIYOD_KM_SAAT", 1000},
                        {"PERIYODIK", 1}});

    // Each report procedure, with and without dates, must return at least one row. An engine error
    // fails the case with the statement and the engine's own text.
    for (const char* sql : {"SELECT * FROM SP_RAPOR1('34 SNR 01', NULL, NULL)",
                            "SELECT * FROM SP_RAPOR1('34 SNR 01', '01.03.2024', '31.03.2024')",
                            "SELECT * FROM SP_RAPOR1('34 SNR 02', '01.03.2024', '31.03.2024')",
                            "SELECT * FROM SP_RAPOR2('01.03.2024', '31.03.2024')",
                            "SELECT * FROM SP_RAPOR2(NULL, NULL)",
                            "SELECT * FROM SP_RAPOR3('01.03.2024', '31.03.2024')",
                            "SELECT * FROM SP_RAPOR4(NULL, NULL)",
                            "SELECT * FROM SP_RAPOR4('01.03.2024', '31.03.2024')",
                            "SELECT * FROM SP_RAPOR5('01.03.2024', '31.03.2024')",
                            "SELECT * FROM SP_RAPOR6('05.03.2024')",
                            "SELECT * FROM SP_RAPOR6(NULL)", "SELECT * FROM SP_SERVIS",
                            "SELECT * FROM SP_DONEM_ARACLAR('01.03.2024', '31.03.2024')"}) {
        try {
            QVERIFY(!w.rows(sql).isEmpty());
        } catch (const DbError& e) {
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(sql, e.engineText())));
        }
    }
    // Sums beyond their columns are empty, figures within them are as stored.
    CHECK_ROW(w.rows("SELECT * FROM SP_RAPOR1('34 SNR 01', NULL, NULL)").value(0),
              (QVariantMap{{"TOPLAMMIKTAR", Null}, {"TOPLAMKM", Null}, {"ENSONALINANKM", 1.0001}}));
    // For the hour vehicle the litres, 2 × 0.0001 = 0.0002, fit. The summed hours are empty, and
    // the latest reading stays 2147483647.
    CHECK_ROW(
        w.rows("SELECT * FROM SP_RAPOR1('34 SNR 02', NULL, NULL)").value(0),
        (QVariantMap{{"TOPLAMMIKTAR", 0.0002}, {"TOPLAMSAAT", Null}, {"SON_SAAT", 2147483647}}));
    // The third argument restricts the stock to this tanker.
    const QVariantMap stock =
        w.rows("SELECT * FROM SP_RAPOR4(NULL, NULL, :T)", {{"T", tanker}}).value(0);
    // Both movement sums are beyond their columns, so they come back empty.
    CHECK_ROW(stock, (QVariantMap{{"GIRIS_LT", Null}, {"CIKIS_LT", Null}}));
    // The exact stock is 1000 + 2 × huge − 2 × (huge + 0.0001 + 0.0001) = 999.9996, so the opening
    // amount is all that remains.
    QVERIFY(qAbs(stock.value("MEVCUTLT").toDouble() - 1000) < 1); // a double's steps at 1e15
    // TEKRAR = 1 + 1000 = 1001, and KALAN = 1001 − 2147483647 = −2147482646. That still fits a
    // 32-bit integer, so it is returned, and the state reads as overdue.
    CHECK_ROW(w.rows("SELECT * FROM SP_SERVIS WHERE PLAKA = '34 SNR 02'").value(0),
              (QVariantMap{{"GUNCEL", 2147483647},
                           {"TEKRAR", 1001},
                           {"KALAN", -2147482646},
                           {"DURUM", QStringLiteral("BAKIM ZAMANI GEÇTİ")}}));
    // The huge odometer reading comes back as no GUNCEL, and KALAN is then empty, while DURUM
    // still gives the overdue state.
    CHECK_ROW(w.rows("SELECT * FROM SP_SERVIS WHERE PLAKA = '34 SNR 03'").value(0),
              (QVariantMap{{"GUNCEL", Null},
                           {"TEKRAR", 1001},
                           {"KALAN", Null},
                           {"DURUM", QStringLiteral("BAKIM ZAMANI GEÇTİ")}}));

    // Figures a trigger computes are refused beyond their columns, in Turkish.
    const auto refusal = [&](const char* sql) {
        try {
            w.exec(sql);
        } catch (const DbError& e) {
            return e.refusal();
        }
        return QString();
    };
    // 2147483000 plus the period 1000 would be 2147484000, above 2147483647. Computing the next
    // due reading is therefore refused with the message checked here.
    QVERIFY(refusal("UPDATE SERVIS SET KM_SAAT = 2147483000 WHERE PLAKA = '34 SNR 01'")
                .contains("sınırlarını aşıyor"));
    // ROWS 1 changes only one of the two matching issues. The figures recomputed from these litres
    // must be refused with the same message.
    QVERIFY(refusal("UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = -900000000000000 "
                    "WHERE ALINANLITRE = 900000000000000 ROWS 1")
                .contains("sınırlarını aşıyor"));
}

// A transfer is a purchase into the target and an issue out of the source,
// changed with it and gone with it.
void TstSchema::transferKeepsPurchaseAndIssue()
{
    Work w(m_company);
    const qint64 a = w.tanker("A", 10000, 0);
    const qint64 b = w.tanker("B", 10000, 0);
    const qint64 c = w.tanker("C", 10000, 0);
    // One transfer of 500 litres from A to B; tanker C is used only by the update below.
    const qint64 id = w.transfer(a, b, 500, day("05.03.2024"), "TR-1");

    // Both queries select by TA_ID, the link from each generated row back to its transfer.
    const QString purchases =
        "SELECT ID, DOKULENTANKER, ALINANLITRE, TARIH, BELGENO, ISLEM_YERI, ALINDIGIYER "
        "FROM AKARYAKIT_ALIM WHERE TA_ID = :ID";
    const QString issues =
        "SELECT ID, CIKISYAPILANTANKER, ALINANLITRE, TARIH, BELGENO, ISLEM_YERI, ARACPLAKANO, "
        "LT_KM, LT_SAAT FROM AKARYAKIT_CIKIS WHERE TA_ID = :ID";

    QList<QVariantMap> in = w.rows(purchases, {{"ID", id}});
    QList<QVariantMap> out = w.rows(issues, {{"ID", id}});
    // Exactly one purchase and one issue per transfer.
    QCOMPARE(in.size(), 1);
    QCOMPARE(out.size(), 1);
    // The purchase goes into the target tanker with the transfer's litres, date and document.
    // ISLEM_YERI 1 marks it as made by a transfer, and it names no station.
    CHECK_ROW(in.first(), (QVariantMap{{"DOKULENTANKER", b},
                                       {"ALINANLITRE", 500},
                                       {"TARIH", day("05.03.2024")},
                                       {"BELGENO", "TR-1"},
                                       {"ISLEM_YERI", 1},
                                       {"ALINDIGIYER", Null}}));
    // The issue comes out of the source tanker with no plate, so no consumption figures are formed
    // for it.
    CHECK_ROW(out.first(), (QVariantMap{{"CIKISYAPILANTANKER", a},
                                        {"ALINANLITRE", 500},
                                        {"TARIH", day("05.03.2024")},
                                        {"BELGENO", "TR-1"},
                                        {"ISLEM_YERI", 1},
                                        {"ARACPLAKANO", Null},
                                        {"LT_KM", Null},
                                        {"LT_SAAT", Null}}));
    // The IDs are kept to show that the update below changes these same rows rather than replacing
    // them.
    const QVariant purchaseId = in.first().value("ID");
    const QVariant issueId = out.first().value("ID");

    // Every field changes at once: source, target, amount, date and document.
    w.exec("UPDATE TANKER_AKTARIM SET KAYNAK_TANKER = :K, HEDEF_TANKER = :H, MIKTAR = 320.5, "
           "TARIH = '06.03.2024', BELGENO = 'TR-2' WHERE ID = :ID",
           {{"K", b}, {"H", c}, {"ID", id}});
    in = w.rows(purchases, {{"ID", id}});
    out = w.rows(issues, {{"ID", id}});
    QCOMPARE(in.size(), 1);
    QCOMPARE(out.size(), 1);
    CHECK_ROW(in.first(), (QVariantMap{{"ID", purchaseId},
                                       {"DOKULENTANKER", c},
                                       {"ALINANLITRE", 320.5},
                                       {"TARIH", day("06.03.2024")},
                                       {"BELGENO", "TR-2"},
                                       {"ISLEM_YERI", 1}}));
    CHECK_ROW(out.first(), (QVariantMap{{"ID", issueId},
                                        {"CIKISYAPILANTANKER", b},
                                        {"ALINANLITRE", 320.5},
                                        {"TARIH", day("06.03.2024")},
                                        {"BELGENO", "TR-2"},
                                        {"ISLEM_YERI", 1}}));

    // Deleting the transfer must take both generated rows with it.
    w.exec("DELETE FROM TANKER_AKTARIM WHERE ID = :ID", {{"ID", id}});
    // No other transfer exists in this case's transaction, so no row with a TA_ID may remain.
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM AKARYAKIT_ALIM WHERE TA_ID IS NOT NULL").toInt(), 0);
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM AKARYAKIT_CIKIS WHERE TA_ID IS NOT NULL").toInt(), 0);
}

void TstSchema::masterInUseCannotBeDeleted_data()
{
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("user"); // statement that refers to the master row :M, or none

    // The control case: an unused tanker can be deleted.
    QTest::newRow("unused tanker") << "AKARYAKIT_TANKERLER"
                                   << "";
    QTest::newRow("tanker filled by a purchase")
        << "AKARYAKIT_TANKERLER"
        << "INSERT INTO AKARYAKIT_ALIM (ID, DOKULENTANKER) VALUES (NEXT VALUE FOR "
           "GEN_AKARYAKIT_ALIM_ID, :M)";
    QTest::newRow("tanker of an issue")
        << "AKARYAKIT_TANKERLER"
        << "INSERT INTO AKARYAKIT_CIKIS (ID, CIKISYAPILANTANKER) VALUES (NEXT VALUE FOR "
           "GEN_AKARYAKIT_CIKIS_ID, :M)";
    QTest::newRow("source of a transfer")
        << "AKARYAKIT_TANKERLER"
        << "INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, MIKTAR) VALUES (NEXT VALUE FOR "
           "GEN_TANKER_AKTARIM_ID, :M, 10)";
    QTest::newRow("target of a transfer")
        << "AKARYAKIT_TANKERLER"
        << "INSERT INTO TANKER_AKTARIM (ID, HEDEF_TANKER, MIKTAR) VALUES (NEXT VALUE FOR "
           "GEN_TANKER_AKTARIM_ID, :M, 10)";
    QTest::newRow("station of a purchase")
        << "AKARYAKIT_CARI"
        << "INSERT INTO AKARYAKIT_ALIM (ID, ALINDIGIYER) VALUES (NEXT VALUE FOR "
           "GEN_AKARYAKIT_ALIM_ID, :M)";
    QTest::newRow("station of an issue")
        << "AKARYAKIT_CARI"
        << "INSERT INTO AKARYAKIT_CIKIS (ID, ALINANCARI) VALUES (NEXT VALUE FOR "
           "GEN_AKARYAKIT_CIKIS_ID, :M)";
    QTest::newRow("site of an issue") << "SANTIYE"
                                      << "INSERT INTO AKARYAKIT_CIKIS (ID, SANTIYE_ID) VALUES "
                                         "(NEXT VALUE FOR GEN_AKARYAKIT_CIKIS_ID, :M)";
    QTest::newRow("subcontractor of an issue")
        << "TASERON"
        << "INSERT INTO AKARYAKIT_CIKIS (ID, TASERON_ID) VALUES (NEXT VALUE FOR "
           "GEN_AKARYAKIT_CIKIS_ID, :M)";
    QTest::newRow("part of a maintenance record")
        << "PARCALAR"
        << "INSERT INTO SERVIS_PARCA (ID, PARCA_ID) VALUES (NEXT VALUE FOR GEN_SERVIS_PARCA_ID, "
           ":M)";
}

void TstSchema::masterInUseCannotBeDeleted()
{
    QFETCH(QString, master);
    QFETCH(QString, user);

    Work w(m_company);
    // A bare master row holding only its ID.
    const qint64 id = w.insert(master, {});
    // The user statement names the new row through :M, so the reference is fresh in every case.
    if (!user.isEmpty())
        w.exec(user, {{"M", id}});
    const QString remove = QStringLiteral("DELETE FROM %1 WHERE ID = :ID").arg(master);
    if (user.isEmpty()) {
        w.exec(remove, {{"ID", id}});
    } else {
        try {
            w.exec(remove, {{"ID", id}});
            // Reached only if the delete went through.
            QFAIL("the row still in use was deleted");
        } catch (const DbError& e) {
            // Compared as ints, so QCOMPARE needs no printer for the enum.
            QCOMPARE(int(e.kind()), int(DbError::Kind::ForeignKeyInUse));
        }
    }
    const int left =
        w.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = :ID").arg(master), {{"ID", id}})
            .toInt();
    // The unused row is gone; a row still referred to remains after the refusal.
    QCOMPARE(left, user.isEmpty() ? 0 : 1);
}

void TstSchema::deletingRecordRemovesItsParts()
{
    Work w(m_company);
    const qint64 part = w.insert("PARCALAR", {{"PARCA_ADI", "Yağ filtresi"}});
    // Two records of the same vehicle; only the first is deleted.
    const qint64 gone = w.insert("SERVIS", {{"PLAKA", "34 ABC 04"}});
    const qint64 kept = w.insert("SERVIS", {{"PLAKA", "34 ABC 04"}});
    // The deleted record gets two part lines, so every one of its lines must go, while the kept
    // record's line stays.
    for (qint64 record : {gone, gone, kept})
        w.insert("SERVIS_PARCA",
                 {{"SERVIS_ID", record}, {"PARCA_ID", part}, {"PLAKA", "34 ABC 04"}});

    // Only the SERVIS row is deleted; its lines are left to the database.
    w.exec("DELETE FROM SERVIS WHERE ID = :ID", {{"ID", gone}});
    QCOMPARE(
        w.scalar("SELECT COUNT(*) FROM SERVIS_PARCA WHERE SERVIS_ID = :ID", {{"ID", gone}}).toInt(),
        0);
    QCOMPARE(
        w.scalar("SELECT COUNT(*) FROM SERVIS_PARCA WHERE SERVIS_ID = :ID", {{"ID", kept}}).toInt(),
        1);
}

// ---------------------------------------------------------------------------
// Tanker stock, maintenance warnings, part changes

void TstSchema::tankerStock_data()
{
    // Tanker A (capacity, opening stock given) and tanker B (5000 litres, empty).
    // Movements of A: "alım N dd.mm.yyyy" (purchase into A), "çıkış N ..." (issue
    // to a vehicle out of A), "giden N ..." (transfer A to B), "gelen N ..." (B to A).
    QTest::addColumn<QVariant>("capacity");
    QTest::addColumn<QVariant>("opening");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<QVariantMap>("a");
    QTest::addColumn<QVariant>("stockOfB");

    // Figures expected for A: litres in and litres out within the period, current stock, and level
    // as a percentage of capacity.
    const auto figures = [](double in, double out, double now, double level) {
        return QVariantMap{
            {"GIRIS_LT", in}, {"CIKIS_LT", out}, {"MEVCUTLT", now}, {"KALANLT", level}};
    };
    // 1000 litres in a 10000-litre tanker is a 10 % level.
    QTest::newRow("opening stock only") << QVariant(10000) << QVariant(1000) << QStringList{}
                                        << Null << Null << figures(0, 0, 1000, 10) << QVariant(0);
    // 1000 + 3000 − 500 = 3500 litres, 35 % of 10000.
    QTest::newRow("purchase and issue")
        << QVariant(10000) << QVariant(1000)
        << QStringList{"alım 3000 01.03.2024", "çıkış 500 02.03.2024"} << Null << Null
        << figures(3000, 500, 3500, 35) << QVariant(0);
    // Transfers count as movements: 1000 − 400 + 100 = 700 litres (7 %). B holds 400 − 100 = 300.
    QTest::newRow("transfers out and in")
        << QVariant(10000) << QVariant(1000)
        << QStringList{"giden 400 03.03.2024", "gelen 100 04.03.2024"} << Null << Null
        << figures(100, 400, 700, 7) << QVariant(300);
    // The stock may go negative (−500.5), but the level stops at 0.
    QTest::newRow("more issued than held")
        << QVariant(10000) << QVariant(1000) << QStringList{"çıkış 1500.5 02.03.2024"} << Null
        << Null << figures(0, 1500.5, -500.5, 0) << QVariant(0);
    // 11000 litres in a 10000-litre tanker: the level stops at 100.
    QTest::newRow("above capacity")
        << QVariant(10000) << QVariant(1000) << QStringList{"alım 10000 01.03.2024"} << Null << Null
        << figures(10000, 0, 11000, 100) << QVariant(0);
    // Without capacity or opening amount, the stock is the purchase alone and the level is 0.
    QTest::newRow("no capacity") << Null << Null << QStringList{"alım 250.25 01.03.2024"} << Null
                                 << Null << figures(250.25, 0, 250.25, 0) << QVariant(0);
    // Only the moves of 10.03, 20.03 and 31.03 fall in March: 50 in and 300 + 200 = 500 out. The
    // stock counts every move: 1000 + 2000 − 300 − 200 + 50 + 1000 = 3550 litres, 35.5 %. B holds
    // 200 − 50 = 150.
    QTest::newRow("period limits movements, not the stock")
        << QVariant(10000) << QVariant(1000)
        << QStringList{"alım 2000 01.02.2024", "çıkış 300 10.03.2024", "giden 200 20.03.2024",
                       "gelen 50 31.03.2024", "alım 1000 01.04.2024"}
        << QVariant("01.03.2024") << QVariant("31.03.2024") << figures(50, 500, 3550, 35.5)
        << QVariant(150);
    // No end date. The February purchase lies before the start, so 0 in and 300 out; the stock is
    // 1000 + 2000 − 300 = 2700.
    QTest::newRow("open end") << QVariant(10000) << QVariant(1000)
                              << QStringList{"alım 2000 01.02.2024", "çıkış 300 10.03.2024"}
                              << QVariant("01.03.2024") << Null << figures(0, 300, 2700, 27)
                              << QVariant(0);
}

void TstSchema::tankerStock()
{
    QFETCH(QVariant, capacity);
    QFETCH(QVariant, opening);
    QFETCH(QStringList, moves);
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(QVariantMap, a);
    QFETCH(QVariant, stockOfB);

    Work w(m_company);
    const qint64 ta = w.tanker("A", capacity, opening);
    // B exists in every case, so transfers always have another tanker.
    const qint64 tb = w.tanker("B", 5000, 0);
    // Issues need a plate; this vehicle row makes it a km vehicle.
    w.vehicle("34 ABC 05", 0);
    // p[0] is the kind of move, p[1] the litres and p[2] the date. Any kind not matched is a
    // transfer from B into A.
    for (const QString& move : moves) {
        const QStringList p = move.split(' ');
        const double litres = p[1].toDouble();
        const QDate date = QDate::fromString(p[2], "dd.MM.yyyy");
        if (p[0] == "alım")
            w.insert("AKARYAKIT_ALIM",
                     {{"DOKULENTANKER", ta}, {"ALINANLITRE", litres}, {"TARIH", date}});
        else if (p[0] == "çıkış")
            w.insert("AKARYAKIT_CIKIS", {{"CIKISYAPILANTANKER", ta},
                                         {"ARACPLAKANO", "34 ABC 05"},
                                         {"ALINANLITRE", litres},
                                         {"TARIH", date}});
        else if (p[0] == "giden")
            w.transfer(ta, tb, litres, date, "TR");
        else
            w.transfer(tb, ta, litres, date, "TR");
    }

    // The tanker look-up of the issue entry, with the dates as the screens pass them.
    const QString sql = "Select * from SP_RAPOR4(:p1,:p2) where 1=1 and OP_ID=:tanker"
                        " order by tankeradi ";
    // Called with two arguments and filtered on OP_ID, exactly as the entry screen calls it.
    const QList<QVariantMap> ra = w.rows(sql, {{"p1", from}, {"p2", to}, {"tanker", ta}});
    QCOMPARE(ra.size(), 1);
    // The expected map gains the tanker's name, so the row is known to be A's.
    a.insert("TANKERADI", "A");
    CHECK_ROW(ra.first(), a);
    // B's stock is always asked for over all time, so it counts every transfer.
    const QList<QVariantMap> rb = w.rows(sql, {{"p1", Null}, {"p2", Null}, {"tanker", tb}});
    CHECK_ROW(rb.value(0), (QVariantMap{{"MEVCUTLT", stockOfB}}));

    // Naming the tanker in the call gives the same row without summing every other tanker.
    const QList<QVariantMap> one =
        w.rows("Select * from SP_RAPOR4(:p1,:p2,:tanker) where 1=1 and OP_ID=:tanker",
               {{"p1", from}, {"p2", to}, {"tanker", ta}});
    // Naming A in the call still yields exactly one row, with the same figures.
    QCOMPARE(one.size(), 1);
    CHECK_ROW(one.first(), a);
    // With B named and no dates, exactly its one row comes back.
    QCOMPARE(w.rows("Select * from SP_RAPOR4(null,null,:tanker)", {{"tanker", tb}}).size(), 1);
}

void TstSchema::maintenanceWarnings_data()
{
    // One vehicle "34 BKM 01" in the given mode with fuel readings (odometer for
    // km vehicles; engine hours, with a wild odometer beside them, for hour
    // vehicles) and maintenance records of one kind:
    // "dd.mm.yyyy reading period box" where box is 1, 0 or - (never touched).
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariant>("margin"); // KM_SAAT_UYARI; NULL = no settings row
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("kindPeriodic");
    QTest::addColumn<QVariantMap>("row"); // empty: no row expected
    QTest::addColumn<bool>("listed");     // shown by the warnings screen

    // Builds an expected row: current reading, reading at the record, period, next due reading,
    // remaining amount, margin, and state text.
    const auto row = [](int current, int came, int period, QVariant next, QVariant left, int margin,
                        const char* state) {
        return QVariantMap{{"GUNCEL", current},
                           {"GELIS", came},
                           {"PERIYOD", period},
                           {"TEKRAR", next},
                           {"KALAN", left},
                           {"UYARI", margin},
                           {"DURUM", QString::fromUtf8(state)}};
    };
    // A record at 10000 with period 5000 and the box set, so it is due at 15000.
    const QStringList oneRecord{"01.01.2024 10000 5000 1"};

    // 15000 − 14500 = 500 left, exactly the margin. The state is the approaching one, and the
    // screen lists it because KALAN <= UYARI.
    QTest::newRow("remaining equals the margin")
        << 0 << QVariant(500) << QList<int>{14000, 14500} << oneRecord << 1
        << row(14500, 10000, 5000, 15000, 500, 500, "BAKIM ZAMANI YAKLAŞTI") << true;
    // 501 left, one above the margin: NORMAL and not listed.
    QTest::newRow("one more than the margin")
        << 0 << QVariant(500) << QList<int>{14499} << oneRecord << 1
        << row(14499, 10000, 5000, 15000, 501, 500, "NORMAL") << false;
    // Nothing left: the due state.
    QTest::newRow("due now") << 0 << QVariant(500) << QList<int>{15000} << oneRecord << 1
                             << row(15000, 10000, 5000, 15000, 0, 500, "BAKIM ZAMANI GELDİ")
                             << true;
    // The reading of 15200 is past 15000 by 200, so KALAN is −200.
    QTest::newRow("overdue") << 0 << QVariant(500) << QList<int>{14000, 15200} << oneRecord << 1
                             << row(15200, 10000, 5000, 15000, -200, 500, "BAKIM ZAMANI GEÇTİ")
                             << true;
    // Hours: 1000 + 250 = 1250 against 1200, so 50 left, equal to the margin of 50.
    QTest::newRow("hour vehicle reads engine hours")
        << 1 << QVariant(50) << QList<int>{1100, 1200} << QStringList{"01.01.2024 1000 250 1"} << 1
        << row(1200, 1000, 250, 1250, 50, 50, "BAKIM ZAMANI YAKLAŞTI") << true;
    // The 01.02 record at 10000 decides, not the 01.01 record at 5000, which would have been due
    // at 10000.
    QTest::newRow("latest record of the kind decides")
        << 0 << QVariant(500) << QList<int>{12000}
        << QStringList{"01.02.2024 10000 5000 1", "01.01.2024 5000 5000 1"} << 1
        << row(12000, 10000, 5000, 15000, 3000, 500, "NORMAL") << false;
    // The record on 01.04 is later than the issue on 01.03, so its 20000 is current: 21000 − 20000
    // = 1000 left.
    QTest::newRow("reading of a later maintenance record is current")
        << 0 << QVariant(1000) << QList<int>{15000} << QStringList{"01.04.2024 20000 1000 1"} << 1
        << row(20000, 20000, 1000, 21000, 1000, 1000, "BAKIM ZAMANI YAKLAŞTI") << true;
    // The 01.01 record precedes the 01.03 issue, so the issue's 15000 is current: 21000 − 15000 =
    // 6000 left.
    QTest::newRow("an earlier maintenance record's higher reading is not current")
        << 0 << QVariant(1000) << QList<int>{15000} << QStringList{"01.01.2024 20000 1000 1"} << 1
        << row(15000, 20000, 1000, 21000, 6000, 1000, "NORMAL") << false;
    // Both readings fall on the same day. The one inserted later, 14000, is current, leaving 1000.
    QTest::newRow("the latest issue's reading, not the highest")
        << 0 << QVariant(500) << QList<int>{15200, 14000} << oneRecord << 1
        << row(14000, 10000, 5000, 15000, 1000, 500, "NORMAL") << false;
    // An untouched box follows the kind, which is periodic here, so the record is watched.
    QTest::newRow("box never touched, periodic kind")
        << 0 << QVariant(500) << QList<int>{14800} << QStringList{"01.01.2024 10000 5000 -"} << 1
        << row(14800, 10000, 5000, 15000, 200, 500, "BAKIM ZAMANI YAKLAŞTI") << true;
    // An untouched box with a kind that is not periodic yields no row at all.
    QTest::newRow("box never touched, kind not periodic")
        << 0 << QVariant(500) << QList<int>{14800} << QStringList{"01.01.2024 10000 5000 -"} << 0
        << QVariantMap{} << false;
    // A box set to 0 stops the watch even though the kind is periodic.
    QTest::newRow("box ticked off")
        << 0 << QVariant(500) << QList<int>{14800} << QStringList{"01.01.2024 10000 5000 0"} << 1
        << QVariantMap{} << false;
    // Without a settings row the margin is 0, so 1 left is NORMAL and not listed.
    QTest::newRow("no settings row: no margin")
        << 0 << Null << QList<int>{14999} << oneRecord << 1
        << row(14999, 10000, 5000, 15000, 1, 0, "NORMAL") << false;
    // The kind's period (9999) when the record has none.
    QTest::newRow("no period of its own")
        << 0 << QVariant(500) << QList<int>{14800} << QStringList{"01.01.2024 10000 0 1"} << 1
        << row(14800, 10000, 9999, 19999, 5199, 500, "NORMAL") << false;
}

void TstSchema::maintenanceWarnings()
{
    QFETCH(int, mode);
    QFETCH(QVariant, margin);
    QFETCH(QList<int>, readings);
    QFETCH(QStringList, records);
    QFETCH(int, kindPeriodic);
    QFETCH(QVariantMap, row);
    QFETCH(bool, listed);

    Work w(m_company);
    // An invalid margin means deleting the settings row, which the rollback restores after the
    // case.
    if (margin.isValid())
        w.exec("UPDATE TANIMLAR SET KM_SAAT_UYARI = :U", {{"U", margin}});
    else
        w.exec("DELETE FROM TANIMLAR");
    const QString plate = "34 BKM 01";
    w.vehicle(plate, mode);
    // All issues are dated 01.03, so the order among them comes only from the order of insertion.
    for (int r : readings) {
        QVariantMap issue{{"ARACPLAKANO", plate}, {"TARIH", day("01.03.2024")}};
        if (mode == 1) {
            issue.insert("SON_SAAT", r);
            issue.insert("ARACKM", 99999); // an hour vehicle's odometer is not its reading
        } else {
            issue.insert("ARACKM", r);
        }
        w.insert("AKARYAKIT_CIKIS", issue);
    }
    // The kind's own period, 9999, serves when a record has none.
    const qint64 kind =
        w.insert("SERVIS_TANIM",
                 {{"BAKIM_ONARIM", "Motor yağı"}, {"PERIYODIK", kindPeriodic}, {"KM_SAAT", 9999}});
    qint64 latest = 0;
    for (const QString& rec : records) {
        const QStringList p = rec.split(' ');
        const qint64 id =
            w.insert("SERVIS", {{"PLAKA", plate},
                                {"TARIH", QDate::fromString(p[0], "dd.MM.yyyy")},
                                {"SERVIS_TANIM_ID", kind},
                                {"KM_SAAT", p[1].toInt()},
                                {"PERIYOD_KM_SAAT", p[2].toInt()},
                                {"PERIYODIK", p[3] == "-" ? QVariant() : QVariant(p[3].toInt())}});
        if (latest == 0)
            latest = id; // the first record of each case is the latest by date
    }

    // The procedure's rows before the screen's filter and join.
    const QList<QVariantMap> all = w.rows("SELECT * FROM SP_SERVIS");
    if (row.isEmpty()) {
        QCOMPARE(all.size(), 0);
    } else {
        QCOMPARE(all.size(), 1);
        row.insert("PLAKA", plate);
        row.insert("SERVIS_TANIM_ID", kind);
        row.insert("SERVIS_ID", latest);
        CHECK_ROW(all.first(), row);
        // The test asks only that ACIKLAMA is not empty.
        QVERIFY(!all.first().value("ACIKLAMA").toString().isEmpty());
    }

    // The warnings screen's own statement.
    const QList<QVariantMap> shown =
        w.rows("SELECT SP_SERVIS.*,servis_tanim.bakim_onarim FROM SP_SERVIS "
               " inner join servis_tanim on (SP_SERVIS.servis_tanim_id = servis_tanim.id)"
               " WHERE KALAN<=UYARI"
               " ORDER BY PLAKA");
    // The screen lists only rows with KALAN <= UYARI, joined to their kind's name.
    QCOMPARE(shown.size(), listed ? 1 : 0);
    if (listed)
        QCOMPARE(shown.first().value("BAKIM_ONARIM").toString(), QStringLiteral("Motor yağı"));
}

void TstSchema::partChangeCount_data()
{
    // Records as "PLATE:part,part"; the parts are "yağ" and "hava".
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("count");

    // A record with only the other part counts 0.
    QTest::newRow("never changed") << QStringList{"A:hava"} << "A"
                                   << "yağ" << 0;
    QTest::newRow("first change counts itself") << QStringList{"A:yağ"} << "A"
                                                << "yağ" << 1;
    // Three records of A hold the oil part, one of them together with the air part: 3.
    QTest::newRow("three records") << QStringList{"A:yağ", "A:yağ,hava", "A:yağ"} << "A"
                                   << "yağ" << 3;
    // The first record lists the part twice but counts once, so the total is 2.
    QTest::newRow("two lines of one record count once") << QStringList{"A:yağ,yağ", "A:yağ"} << "A"
                                                        << "yağ" << 2;
    // Other plates' records and A's air-only record do not count, so only 1.
    QTest::newRow("other vehicles and parts do not count")
        << QStringList{"A:yağ", "B:yağ", "B:yağ", "A:hava"} << "A"
        << "yağ" << 1;
}

void TstSchema::partChangeCount()
{
    QFETCH(QStringList, records);
    QFETCH(QString, plate);
    QFETCH(QString, part);
    QFETCH(int, count);

    Work w(m_company);
    // Two parts, which the record strings refer to by short name.
    const QMap<QString, qint64> parts{
        {"yağ", w.insert("PARCALAR", {{"PARCA_ADI", "Yağ filtresi"}})},
        {"hava", w.insert("PARCALAR", {{"PARCA_ADI", "Hava filtresi"}})}};
    // Each record is one SERVIS row holding only its plate, plus one SERVIS_PARCA line for every
    // part listed.
    for (const QString& rec : records) {
        const QString p = rec.section(':', 0, 0);
        const qint64 record = w.insert("SERVIS", {{"PLAKA", p}});
        for (const QString& name : rec.section(':', 1).split(','))
            w.insert("SERVIS_PARCA",
                     {{"SERVIS_ID", record}, {"PARCA_ID", parts.value(name)}, {"PLAKA", p}});
    }

    // The count for one plate and one part, asked directly.
    const QList<QVariantMap> r = w.rows("SELECT * FROM sp_parca_degisim(:plaka, :parca)",
                                        {{"plaka", plate}, {"parca", parts.value(part)}});
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().value("OP_DEGISIM").toInt(), count);

    // As the maintenance entry reads it, beside each part row of the last record.
    const qint64 last =
        w.scalar("SELECT MAX(ID) FROM SERVIS WHERE PLAKA = :P", {{"P", plate}}).toLongLong();
    // Each line of the last record, with the count beside it taken from the procedure in a
    // subselect.
    for (const QVariantMap& line :
         w.rows("SELECT SERVIS_PARCA.*,parcalar.parca_adi, (SELECT * FROM "
                "sp_parca_degisim(SERVIS_PARCA.plaka,SERVIS_PARCA.parca_id)) FROM SERVIS_PARCA "
                "inner join parcalar on (servis_parca.parca_id = parcalar.id) where "
                "SERVIS_PARCA.servis_id=:id",
                {{"id", last}})) {
        // Only lines of the part asked about are compared; in "never changed" the last record has
        // none, so the loop checks nothing.
        if (line.value("PARCA_ID").toLongLong() == parts.value(part))
            QCOMPARE(line.value("OP_DEGISIM").toInt(), count);
    }
}

// ---------------------------------------------------------------------------
// Reports over one small month
//
// Vehicles: "34 KM 01" (km, reference 0.25 l/km, share 10 %, owner Ahmet
// Yılmaz), "34 KM 02" (empty mode = km, reference 0.3 l/km, share 20 %),
// "06 IS 01" (engine hours). Every litre costs 40.
//
//  day      time  plate     readings            litres  amount  source
//  28.02.24 08:00 34 KM 01  km 0 -> 10000          40     1600  TANKER 1 (first reading)
//  05.03.24 08:00 34 KM 01  km 10000 -> 10400     100     4000  TANKER 1, 4 trips, full, site
//  05.03.24 07:00 06 IS 01  h 0 -> 1000            50     2000  TANKER 1 (first reading)
//  05.03.24       transfer TANKER 1 -> TANKER 2, 300 litres, TR-1
//  10.03.24 12:00 34 KM 02  km 5000 -> 5500       100     4000  TANKER 2
//  12.03.24 09:30 34 KM 01  km 10400 -> 10800     120     4800  station
//  15.03.24 16:00 06 IS 01  h 1000 -> 1020        200     8000  TANKER 2
//  20.03.24 10:00 34 KM 01  km 10800 -> 11000      60     2400  TANKER 1
//  02.04.24 08:00 34 KM 01  km 11000 -> 11500     150     6000  TANKER 1

void TstSchema::buildMonth(Work& w)
{
    // TANKER 1 opens with 2000 litres, TANKER 2 with none.
    const qint64 t1 = w.tanker("TANKER 1", 10000, 2000);
    const qint64 t2 = w.tanker("TANKER 2", 5000, 0);
    const qint64 station = w.insert("AKARYAKIT_CARI", {{"ADI", "İSTASYON A"}});
    const qint64 site = w.insert("SANTIYE", {{"SANTIYE_ADI", "ŞANTİYE A"}});
    const qint64 sub = w.insert("TASERON", {{"TASERON_ADI", "TAŞERON A"}});
    w.vehicle("34 KM 01", 0, 0.25, 10, "Ahmet Yılmaz");
    w.vehicle("34 KM 02", Null, 0.3, 20);
    w.vehicle("06 IS 01", 1);

    // Fills the km columns and an amount of litres × 40; extra adds or overrides columns, e.g.
    // SEFER_SAYISI.
    const auto km = [&](const char* date, const char* time, const char* plate, double before,
                        double now, double litres, const QVariant& tanker,
                        const QVariantMap& extra = {}) {
        QVariantMap row{{"TARIH", day(date)},    {"SAAT", QTime::fromString(time, "HH:mm")},
                        {"ARACPLAKANO", plate},  {"ONCEKIKM", before},
                        {"ARACKM", now},         {"KMFARK", now - before},
                        {"ALINANLITRE", litres}, {"LITREFIYATI", 40},
                        {"TUTARI", litres * 40}, {"CIKISYAPILANTANKER", tanker}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        w.insert("AKARYAKIT_CIKIS", row);
    };
    // The same for engine hours, with no km columns filled.
    const auto hours = [&](const char* date, const char* time, const char* plate, int before,
                           int now, double litres, const QVariant& tanker) {
        w.insert("AKARYAKIT_CIKIS", {{"TARIH", day(date)},
                                     {"SAAT", QTime::fromString(time, "HH:mm")},
                                     {"ARACPLAKANO", plate},
                                     {"ILK_SAAT", before},
                                     {"SON_SAAT", now},
                                     {"FARK_SAAT", now - before},
                                     {"ALINANLITRE", litres},
                                     {"LITREFIYATI", 40},
                                     {"TUTARI", litres * 40},
                                     {"CIKISYAPILANTANKER", tanker}});
    };

    // The February issue is the plate's first reading, with previous 0.
    km("28.02.2024", "08:00", "34 KM 01", 0, 10000, 40, t1);
    km("05.03.2024", "08:00", "34 KM 01", 10000, 10400, 100, t1,
       {{"SEFER_SAYISI", 4}, {"DEPO_FULL", true}, {"SANTIYE_ID", site}, {"TASERON_ID", sub}});
    hours("05.03.2024", "07:00", "06 IS 01", 0, 1000, 50, t1);
    // 300 litres move from TANKER 1 to TANKER 2 on the same day as two issues.
    w.transfer(t1, t2, 300, day("05.03.2024"), "TR-1");
    km("10.03.2024", "12:00", "34 KM 02", 5000, 5500, 100, t2);
    // Bought at the station: no tanker, and ALINANCARI is set.
    km("12.03.2024", "09:30", "34 KM 01", 10400, 10800, 120, Null, {{"ALINANCARI", station}});
    hours("15.03.2024", "16:00", "06 IS 01", 1000, 1020, 200, t2);
    km("20.03.2024", "10:00", "34 KM 01", 10800, 11000, 60, t1);
    // April, outside every March report, but inside the all-time ones.
    km("02.04.2024", "08:00", "34 KM 01", 11000, 11500, 150, t1);
}

void TstSchema::vehicleAnalysis_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<QVariantMap>("row");

    // Builds the expected SP_RAPOR1 row from its nine figures, in the order of the row's columns.
    const auto totals = [](double litres, double money, double km, double perKm, int hours,
                           double kmPerLt, double ltPerKm, double hPerLt, double ltPerH) {
        return QVariantMap{{"TOPLAMMIKTAR", litres}, {"TOPLAMTUTAR", money}, {"TOPLAMKM", km},
                           {"KMHARCAMA", perKm},     {"TOPLAMSAAT", hours},  {"KM_LT", kmPerLt},
                           {"LT_KM", ltPerKm},       {"SAAT_LT", hPerLt},    {"LT_SAAT", ltPerH}};
    };
    // 280 litres and 11200 over 1000 km; the February first reading is outside.
    QTest::newRow("km vehicle, March")
        << "34 KM 01" << QVariant("01.03.2024") << QVariant("31.03.2024")
        << totals(280, 11200, 1000, 11.2, 0, 1000.0 / 280, 0.28, 0, 0);
    // Reversed dates give the same March totals.
    QTest::newRow("dates the wrong way round")
        << "34 KM 01" << QVariant("31.03.2024") << QVariant("01.03.2024")
        << totals(280, 11200, 1000, 11.2, 0, 1000.0 / 280, 0.28, 0, 0);
    // 250 litres in all; only the 200 litres over 20 hours have hours.
    QTest::newRow("hour vehicle, March")
        << "06 IS 01" << QVariant("01.03.2024") << QVariant("31.03.2024")
        << totals(250, 10000, 0, 0, 20, 0, 0, 0.1, 10);
    // All 470 litres; the first reading's 40 litres carry no distance.
    QTest::newRow("no date limits")
        << "34 KM 01" << Null << Null
        << totals(470, 18800, 1500, 17200.0 / 1500, 0, 1500.0 / 430, 430.0 / 1500, 0, 0);
    // May has no issues, so every figure is 0 rather than empty.
    QTest::newRow("no fuel in the period")
        << "34 KM 01" << QVariant("01.05.2024") << QVariant("31.05.2024")
        << totals(0, 0, 0, 0, 0, 0, 0, 0, 0);
    // An unknown plate still yields one row of zeros.
    QTest::newRow("unknown plate") << "99 YOK 99" << QVariant("01.03.2024")
                                   << QVariant("31.03.2024") << totals(0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void TstSchema::vehicleAnalysis()
{
    QFETCH(QString, plate);
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(QVariantMap, row);

    Work w(m_company);
    buildMonth(w);
    const QList<QVariantMap> r = w.rows(" select * FROM SP_RAPOR1(:plaka, :p1, :p2)",
                                        {{"plaka", plate}, {"p1", from}, {"p2", to}});
    // SP_RAPOR1 returns one row per call, whatever the plate and dates.
    QCOMPARE(r.size(), 1);
    CHECK_ROW(r.first(), row);
}

// March figures for each vehicle from SP_RAPOR2; ENSONALINANKM is the last March reading, 11000,
// not April's 11500.
void TstSchema::kilometreCost_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QVariantMap>("row");

    // March. 34 KM 01: 1000 km on 280 litres against a reference of 0.25 l/km
    // = 250 litres: 30 litres over, 1200 lost, no share. 34 KM 02: 500 km on
    // 100 litres against 0.3 l/km = 150 litres: 50 litres saved = 2000, 20 %
    // of it = 400 for the driver.
    QTest::newRow("34 KM 01") << "34 KM 01"
                              << QVariantMap{{"ENSONALINANKM", 11000},
                                             {"YAPILANKM", 1000},
                                             {"SON_SAAT", 0},
                                             {"TOPLAM_SAAT", 0},
                                             {"ALINANTUTAR", 11200},
                                             {"ALINANLITRE", 280},
                                             {"KM_TL", 11.2},
                                             {"KM_LT", 1000.0 / 280},
                                             {"ORTALAMALITRE", 0.28},
                                             {"SAAT_LT", 0},
                                             {"LT_SAAT", 0},
                                             {"ARAC_LT_KM", 0.25},
                                             {"FARK", -30},
                                             {"YAKIT_KAR", -1200},
                                             {"SURUCU_KAR_ORANI", 10},
                                             {"SURUCU_PAYI", 0},
                                             {"ORTALAMA_DURUM", 2}};
    // KM_TL = 4000/500 = 8 and ORTALAMALITRE = 100/500 = 0.2. ORTALAMA_DURUM is 1 here, 2 for the
    // vehicle above that used more than its reference, and 0 for the hour vehicle.
    QTest::newRow("34 KM 02") << "34 KM 02"
                              << QVariantMap{{"ENSONALINANKM", 5500},
                                             {"YAPILANKM", 500},
                                             {"ALINANTUTAR", 4000},
                                             {"ALINANLITRE", 100},
                                             {"KM_TL", 8},
                                             {"KM_LT", 5},
                                             {"ORTALAMALITRE", 0.2},
                                             {"ARAC_LT_KM", 0.3},
                                             {"FARK", 50},
                                             {"YAKIT_KAR", 2000},
                                             {"SURUCU_KAR_ORANI", 20},
                                             {"SURUCU_PAYI", 400},
                                             {"ORTALAMA_DURUM", 1}};
    // The hour vehicle has no km reference, so the km figures, FARK, YAKIT_KAR and SURUCU_PAYI are
    // all 0. Its hours give SAAT_LT = 20/200 = 0.1 and LT_SAAT = 10.
    QTest::newRow("06 IS 01")
        << "06 IS 01"
        << QVariantMap{{"ENSONALINANKM", 0}, {"YAPILANKM", 0},       {"SON_SAAT", 1020},
                       {"TOPLAM_SAAT", 20},  {"ALINANTUTAR", 10000}, {"ALINANLITRE", 250},
                       {"KM_TL", 0},         {"KM_LT", 0},           {"ORTALAMALITRE", 0},
                       {"SAAT_LT", 0.1},     {"LT_SAAT", 10},        {"ARAC_LT_KM", 0},
                       {"FARK", 0},          {"YAKIT_KAR", 0},       {"SURUCU_KAR_ORANI", 0},
                       {"SURUCU_PAYI", 0},   {"ORTALAMA_DURUM", 0}};
}

void TstSchema::kilometreCost()
{
    QFETCH(QString, plate);
    QFETCH(QVariantMap, row);

    Work w(m_company);
    buildMonth(w);
    const QVariantMap march{{"p1", "01.03.2024"}, {"p2", "31.03.2024"}};
    // Three vehicles; the transfer's issue row has no plate and makes no row.
    QCOMPARE(w.rows("Select * from SP_RAPOR2(:p1,:p2) ", march).size(), 3);
    QVariantMap p = march;
    p.insert("plaka", plate);
    // Filtered on AracPlakaNo as the screen writes it; unquoted names in Firebird ignore case, so
    // it matches ARACPLAKANO.
    const QList<QVariantMap> r =
        w.rows("Select * from SP_RAPOR2(:p1,:p2)  where AracPlakaNo=:plaka", p);
    QCOMPARE(r.size(), 1);
    CHECK_ROW(r.first(), row);
}

void TstSchema::allVehiclesAnalysis_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QVariantMap>("row");

    // March counts 30 days (the 1st to the 31st).
    QTest::newRow("34 KM 01, March") << "01.03.2024"
                                     << "31.03.2024"
                                     << "34 KM 01"
                                     << QVariantMap{{"ARACSAHIBI", "Ahmet Yılmaz"},
                                                    {"RAPOR_GUN", 30},
                                                    {"TOPLAMMIKTAR", 280},
                                                    {"ORTMIK", 9.3333},
                                                    {"TOPLAMTUTAR", 11200},
                                                    {"ORTTUTAR", 373.3333},
                                                    {"TOPLAMKM", 1000},
                                                    {"TOPLAMSAAT", 0},
                                                    {"KMHARCAMA", 11.2},
                                                    {"KM_LT", 1000.0 / 280},
                                                    {"LT_KM", 0.28},
                                                    {"SAAT_LT", 0},
                                                    {"LT_SAAT", 0}};
    // 250/30 = 8.3333 litres and 10000/30 = 333.3333 per day; no owner was given for this vehicle,
    // so ARACSAHIBI is empty. For 34 KM 01 the same gives 280/30 and 11200/30.
    QTest::newRow("06 IS 01, March")
        << "01.03.2024"
        << "31.03.2024"
        << "06 IS 01"
        << QVariantMap{{"ARACSAHIBI", Null}, {"RAPOR_GUN", 30},      {"TOPLAMMIKTAR", 250},
                       {"ORTMIK", 8.3333},   {"TOPLAMTUTAR", 10000}, {"ORTTUTAR", 333.3333},
                       {"TOPLAMKM", 0},      {"TOPLAMSAAT", 20},     {"KMHARCAMA", 0},
                       {"KM_LT", 0},         {"LT_KM", 0},           {"SAAT_LT", 0.1},
                       {"LT_SAAT", 10}};
    // A one-day period divides by 1, so the averages equal the totals of 05.03.
    QTest::newRow("one day counts one day")
        << "05.03.2024"
        << "05.03.2024"
        << "34 KM 01"
        << QVariantMap{{"RAPOR_GUN", 1},      {"TOPLAMMIKTAR", 100}, {"ORTMIK", 100},
                       {"TOPLAMTUTAR", 4000}, {"ORTTUTAR", 4000},    {"TOPLAMKM", 400},
                       {"LT_KM", 0.25}};
}

void TstSchema::allVehiclesAnalysis()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, plate);
    QFETCH(QVariantMap, row);

    Work w(m_company);
    buildMonth(w);
    // The screen's own statement.
    const QList<QVariantMap> all = w.rows(
        " select SP_RAPOR3.*,akaryakit_araclar.aracsahibi FROM SP_RAPOR3(:P1,:P2)"
        "   left join akaryakit_araclar on (akaryakit_araclar.plakano = SP_RAPOR3.ARACPLAKANO )",
        {{"P1", from}, {"P2", to}});
    // Found by plate, since the statement sets no order.
    const auto it = std::find_if(all.begin(), all.end(), [&](const QVariantMap& r) {
        return r.value("ARACPLAKANO").toString() == plate;
    });
    QVERIFY(it != all.end());
    CHECK_ROW(*it, row);
    // No row lacks a plate, so the transfer's issue without a plate is left out.
    for (const QVariantMap& r : all)
        QVERIFY(!isNullValue(r.value("ARACPLAKANO")));
}

void TstSchema::fuelMovements_data()
{
    QTest::addColumn<QString>("plate"); // the screen's plate filter, or empty
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QVariantMap>("row");

    // For an hour vehicle every km figure is empty and KM is 0.
    const QVariantMap noKmFigures{{"KM", 0},       {"LT_KM", Null},       {"ORT_LT_100", Null},
                                  {"KM_LT", Null}, {"ORT_TUKETIM", Null}, {"ORT_100", Null}};
    // Copies b over a, so a shared base gains the columns of one case.
    const auto with = [](QVariantMap a, const QVariantMap& b) {
        for (auto it = b.begin(); it != b.end(); ++it)
            a.insert(it.key(), it.value());
        return a;
    };

    // March, ordered by date and plate; the transfer is not a movement of a vehicle.
    QTest::newRow("hour vehicle, first reading") << "" << 6 << 0
                                                 << with(noKmFigures, {{"PLAKA", "06 IS 01"},
                                                                       {"TARIH", day("05.03.2024")},
                                                                       {"ILK_SAAT", 0},
                                                                       {"SON_SAAT", 1000},
                                                                       {"FARK_SAAT", 0},
                                                                       {"LT", 50},
                                                                       {"LT_FIYAT", 40},
                                                                       {"TUTAR", 2000},
                                                                       {"LT_SAAT", Null},
                                                                       {"SAAT_LT", Null}});
    // ORT_TUKETIM 10 agrees with 4000 over 400 km, ORT_100 is a hundred times it, and ORT_LT_100
    // is 0.25 × 100.
    QTest::newRow("km vehicle with site") << "" << 6 << 1
                                          << QVariantMap{{"PLAKA", "34 KM 01"},
                                                         {"TARIH", day("05.03.2024")},
                                                         {"SANTIYE_ADI", "ŞANTİYE A"},
                                                         {"TASERON_ADI", "TAŞERON A"},
                                                         {"ONCEKI_KM", 10000},
                                                         {"SIMDIKI_KM", 10400},
                                                         {"KM", 400},
                                                         {"FARK_SAAT", 0},
                                                         {"LT", 100},
                                                         {"LT_FIYAT", 40},
                                                         {"TUTAR", 4000},
                                                         {"ORT_TUKETIM", 10},
                                                         {"LT_KM", 0.25},
                                                         {"ORT_LT_100", 25},
                                                         {"KM_LT", 4},
                                                         {"SAAT_LT", Null},
                                                         {"LT_SAAT", Null},
                                                         {"ORT_100", 1000}};
    // 500 km on 100 litres: 0.2 litres per km and 5 km per litre; there is no site, so SANTIYE_ADI
    // is empty.
    QTest::newRow("empty mode is km")
        << "" << 6 << 2 << QVariantMap{{"PLAKA", "34 KM 02"}, {"TARIH", day("10.03.2024")},
                                       {"SANTIYE_ADI", Null}, {"KM", 500},
                                       {"ORT_TUKETIM", 8},    {"LT_KM", 0.2},
                                       {"ORT_LT_100", 20},    {"KM_LT", 5},
                                       {"ORT_100", 800}};
    // 120 litres over 400 km is 0.3 per km; a purchase at a station is still a movement of the
    // vehicle.
    QTest::newRow("bought at a station")
        << "" << 6 << 3
        << QVariantMap{{"PLAKA", "34 KM 01"}, {"TARIH", day("12.03.2024")}, {"KM", 400},
                       {"LT", 120},           {"ORT_TUKETIM", 12},          {"LT_KM", 0.3},
                       {"ORT_LT_100", 30},    {"KM_LT", 400.0 / 120},       {"ORT_100", 1200}};
    // 200 litres over 20 hours: 10 litres per hour and 0.1 hours per litre.
    QTest::newRow("hour vehicle") << "" << 6 << 4
                                  << with(noKmFigures, {{"PLAKA", "06 IS 01"},
                                                        {"TARIH", day("15.03.2024")},
                                                        {"ILK_SAAT", 1000},
                                                        {"SON_SAAT", 1020},
                                                        {"FARK_SAAT", 20},
                                                        {"LT", 200},
                                                        {"TUTAR", 8000},
                                                        {"LT_SAAT", 10},
                                                        {"SAAT_LT", 0.1}});
    // 60 litres over 200 km is 0.3 per km.
    QTest::newRow("last of the month")
        << "" << 6 << 5 << QVariantMap{{"PLAKA", "34 KM 01"}, {"TARIH", day("20.03.2024")},
                                       {"KM", 200},           {"LT", 60},
                                       {"LT_KM", 0.3},        {"ORT_100", 1200}};
    // 34 KM 01 has three March issues, and the last by date is on 20.03.
    QTest::newRow("plate filter") << "34 KM 01" << 3 << 2
                                  << QVariantMap{{"PLAKA", "34 KM 01"},
                                                 {"TARIH", day("20.03.2024")}};
}

void TstSchema::fuelMovements()
{
    QFETCH(QString, plate);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QVariantMap, row);

    Work w(m_company);
    buildMonth(w);
    // where 1=1 lets the plate condition be appended with and.
    QString sql = "Select SP_RAPOR5.*,santiye.santiye_adi,taseron.taseron_adi from "
                  "SP_RAPOR5(:p1,:p2) "
                  "   LEFT join santiye on (SP_RAPOR5.santiye_id = santiye.id)   "
                  "   LEFT join TASERON on (SP_RAPOR5.taseron_id = taseron.id)   "
                  "where 1=1 ";
    QVariantMap params{{"p1", "01.03.2024"}, {"p2", "31.03.2024"}};
    // The plate condition is added only when the case names a plate, as the screen does.
    if (!plate.isEmpty()) {
        sql += " and PLAKA=:plaka";
        params.insert("plaka", plate);
    }
    sql += " order by tarih,plaka ";
    const QList<QVariantMap> r = w.rows(sql, params);
    QCOMPARE(r.size(), count);
    // Past the end of the list r.value() gives an empty map, which fails on every expected column.
    CHECK_ROW(r.value(position), row);
}

void TstSchema::dailyTanker_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QVariantMap>("row");

    // 05.03: two issues out of TANKER 1 by time; the transfer out of it is not listed.
    QTest::newRow("hour vehicle, first reading") << "05.03.2024" << 2 << 0
                                                 << QVariantMap{{"OP_TARIH", day("05.03.2024")},
                                                                {"TANKERADI", "TANKER 1"},
                                                                {"OP_PLAKA", "06 IS 01"},
                                                                {"OP_FULL", false},
                                                                {"OP_ILKSAAT", 0},
                                                                {"OP_SONSAAT", 1000},
                                                                {"OP_FARKSAAT", 0},
                                                                {"OP_FARKKM", 0},
                                                                {"OP_LTSAAT", Null},
                                                                {"OP_LTKM", Null},
                                                                {"OP_SEFER", Null},
                                                                {"OP_LT_SEFER", Null},
                                                                {"OP_LT", 50},
                                                                {"OP_FIYAT", 40},
                                                                {"OP_LT_TUTAR", 2000},
                                                                {"OP_KMSAAT_TUTAR", Null}};
    // 100 litres over 4 trips is 25 per trip, and 4000 over 400 km is 10 per km.
    QTest::newRow("km vehicle, full tank, trips")
        << "05.03.2024" << 2 << 1
        << QVariantMap{
               {"TANKERADI", "TANKER 1"}, {"OP_PLAKA", "34 KM 01"}, {"OP_FULL", true},
               {"OP_ILKKM", 10000},       {"OP_SONKM", 10400},      {"OP_FARKKM", 400},
               {"OP_FARKSAAT", 0},        {"OP_LTKM", 0.25},        {"OP_LTSAAT", Null},
               {"OP_SEFER", 4},           {"OP_LT_SEFER", 25},      {"OP_LT", 100},
               {"OP_FIYAT", 40},          {"OP_LT_TUTAR", 4000},    {"OP_KMSAAT_TUTAR", 10}};
    // No issue of 12.03 comes out of a tanker; the only one was bought at a station.
    QTest::newRow("station purchase is no tanker issue") << "12.03.2024" << 0 << 0 << QVariantMap{};
    // 8000 over 20 hours is 400 per hour.
    QTest::newRow("hour vehicle") << "15.03.2024" << 1 << 0
                                  << QVariantMap{
                                         {"TANKERADI", "TANKER 2"}, {"OP_PLAKA", "06 IS 01"},
                                         {"OP_FARKSAAT", 20},       {"OP_LTSAAT", 10},
                                         {"OP_LT_TUTAR", 8000},     {"OP_KMSAAT_TUTAR", 400}};
}

void TstSchema::dailyTanker()
{
    // Inside this method the fetched string day hides the helper day(), so the date goes to the
    // procedure as text.
    QFETCH(QString, day);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QVariantMap, row);

    Work w(m_company);
    buildMonth(w);
    const QList<QVariantMap> r = w.rows(
        "Select SP_RAPOR6.*,AKARYAKIT_TANKERLER.TANKERADI from SP_RAPOR6(:p1) "
        "   LEFT join AKARYAKIT_TANKERLER on (SP_RAPOR6.OP_TANKER = AKARYAKIT_TANKERLER.id)   "
        "where 1=1 ",
        {{"p1", day}});
    QCOMPARE(r.size(), count);
    // With a count of 0 there is no row to compare.
    if (count > 0)
        CHECK_ROW(r.value(position), row);
}

// Runs the class without a GUI application object.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
