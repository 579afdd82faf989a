// Company databases of an older schema version are brought up to the program's version, each
// step in one transaction with its version number; a newer one is refused untouched; two programs
// opening the same older database at once run the steps once. The database "from before versions
// were kept" is made by data_surumsuz.sql, the company script as it stood then, and carries a year
// of demo books.

#include <QtTest>

#include <QComboBox>
#include <QLineEdit>

#include <thread>

#include "DemoData.h"
#include "NameColumns.h"
#include "StockCheck.h"
#include "app/NewCompanyDatabase.h"
#include "app/TFrm_Giris.h"
#include "data/AppContext.h"
#include "data/DbSettings.h"
#include "data/InstallPaths.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/MessageBox.h"

using namespace db;

Q_DECLARE_METATYPE(QVector<data::SchemaStep>)

namespace {

QString oldScript()
{
    QFile f(QStringLiteral(VEK_TEST_DATA_DIR "/data_surumsuz.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// What the books hold: the rows of every table and each tanker's stock figures.
QStringList books(Database& d)
{
    QStringList out;
    Transaction t(d, Transaction::EndAction::Rollback);
    for (const QString& object : data::createdObjects(oldScript())) {
        if (object.startsWith(QLatin1String("TABLE ")))
            out << object + QLatin1Char('=') +
                       Query::scalar(t,
                                     QStringLiteral("SELECT COUNT(*) FROM %1").arg(object.mid(6)))
                           .toString();
    }
    Query q(t, QStringLiteral("SELECT OP_ID, GIRIS_LT, CIKIS_LT, MEVCUTLT, KALANLT FROM "
                              "SP_RAPOR4('01.01.1900', '31.12.2100') ORDER BY OP_ID"));
    q.execute();
    while (q.next())
        out << QStringLiteral("tanker %1: %2 %3 %4 %5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString());
    return out;
}

int count(Database& d, const QString& sql)
{
    Transaction t(d, Transaction::EndAction::Rollback);
    return Query::scalar(t, sql).toInt();
}

bool hasColumn(Database& d, const QString& table, const QString& column)
{
    return count(d, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                   "TRIM(RDB$RELATION_NAME) = '%1' AND TRIM(RDB$FIELD_NAME) = '%2'")
                        .arg(table, column)) > 0;
}

// The definitions of a company database as its system tables hold them, one line each,
// sorted: tables, columns with their types, nullability, defaults and collations, indexes with
// their columns, uniqueness and direction, constraints, triggers' and procedures' sources (with
// runs of white space made one space), procedure parameters, generators, exceptions, domains
// and collations. Two databases with the same lines have the same schema.
QStringList definitions(Database& d)
{
    static const QStringList queries{
        QStringLiteral(
            "SELECT 'table', TRIM(R.RDB$RELATION_NAME), IIF(R.RDB$VIEW_BLR IS NULL, 'T', 'V'), "
            "R.RDB$VIEW_SOURCE FROM RDB$RELATIONS R WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral(
            "SELECT 'column', TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), "
            "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_PRECISION, "
            "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID, "
            "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID), "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
            "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), F.RDB$COMPUTED_SOURCE, "
            "IIF(F.RDB$FIELD_NAME STARTING WITH 'RDB$', '', TRIM(F.RDB$FIELD_NAME)) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
            "RF.RDB$FIELD_SOURCE "
            "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral(
            "SELECT 'index', TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), "
            "COALESCE(I.RDB$UNIQUE_FLAG, 0), COALESCE(I.RDB$INDEX_TYPE, 0), "
            "COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$EXPRESSION_SOURCE, "
            "TRIM(I.RDB$FOREIGN_KEY), (SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM "
            "(SELECT S2.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = "
            "I.RDB$INDEX_NAME ORDER BY S2.RDB$FIELD_POSITION) S) "
            "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral(
            "SELECT 'constraint', TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$CONSTRAINT_TYPE), "
            "TRIM(C.RDB$RELATION_NAME), TRIM(C.RDB$INDEX_NAME), TRIM(R.RDB$CONST_NAME_UQ), "
            "TRIM(R.RDB$UPDATE_RULE), TRIM(R.RDB$DELETE_RULE), "
            "(SELECT FIRST 1 T.RDB$TRIGGER_SOURCE FROM RDB$CHECK_CONSTRAINTS K JOIN RDB$TRIGGERS T "
            "ON T.RDB$TRIGGER_NAME = K.RDB$TRIGGER_NAME WHERE K.RDB$CONSTRAINT_NAME = "
            "C.RDB$CONSTRAINT_NAME AND C.RDB$CONSTRAINT_TYPE = 'CHECK') "
            "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS R ON "
            "R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
            "WHERE C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'"),
        QStringLiteral(
            "SELECT 'trigger', TRIM(T.RDB$TRIGGER_NAME), TRIM(T.RDB$RELATION_NAME), "
            "T.RDB$TRIGGER_TYPE, T.RDB$TRIGGER_SEQUENCE, COALESCE(T.RDB$TRIGGER_INACTIVE, 0), "
            "T.RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS T WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'procedure', TRIM(P.RDB$PROCEDURE_NAME), P.RDB$PROCEDURE_TYPE, "
                       "P.RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES P "
                       "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral(
            "SELECT 'parameter', TRIM(P.RDB$PROCEDURE_NAME), P.RDB$PARAMETER_TYPE, "
            "P.RDB$PARAMETER_NUMBER, TRIM(P.RDB$PARAMETER_NAME), F.RDB$FIELD_TYPE, "
            "F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, "
            "F.RDB$CHARACTER_SET_ID, COALESCE(P.RDB$COLLATION_ID, F.RDB$COLLATION_ID), "
            "COALESCE(P.RDB$NULL_FLAG, 0), COALESCE(P.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) "
            "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON "
            "F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'generator', TRIM(G.RDB$GENERATOR_NAME) FROM RDB$GENERATORS G "
                       "WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'exception', TRIM(E.RDB$EXCEPTION_NAME), E.RDB$MESSAGE FROM "
                       "RDB$EXCEPTIONS E WHERE COALESCE(E.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'domain', TRIM(F.RDB$FIELD_NAME) FROM RDB$FIELDS F WHERE "
                       "COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0 AND NOT F.RDB$FIELD_NAME STARTING "
                       "WITH 'RDB$'"),
        QStringLiteral("SELECT 'collation', TRIM(C.RDB$COLLATION_NAME), C.RDB$CHARACTER_SET_ID, "
                       "TRIM(C.RDB$BASE_COLLATION_NAME), C.RDB$SPECIFIC_ATTRIBUTES FROM "
                       "RDB$COLLATIONS C WHERE COALESCE(C.RDB$SYSTEM_FLAG, 0) = 0"),
    };
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList lines;
    Transaction t(d, Transaction::EndAction::Rollback);
    for (const QString& sql : queries) {
        Query q(t, sql);
        q.execute();
        while (q.next()) {
            QStringList parts;
            for (int i = 0; i < q.fieldCount(); ++i)
                parts
                    << (q.isNull(i)
                            ? QStringLiteral("<null>")
                            : q.value(i).toString().replace(space, QStringLiteral(" ")).trimmed());
            lines << parts.join(QLatin1Char('|'));
        }
    }
    lines.sort();
    return lines;
}

// Steps for the tests: a column and a procedure whose body uses its own :variables; then data,
// also in the column the step before made.
const QVector<data::SchemaStep> kTestSteps{
    {2, QStringLiteral("ALTER TABLE AKARYAKIT_TANKERLER ADD DENEME_STOK NUMERIC(18,4);\n"
                       "SET TERM ^ ;\n"
                       "CREATE PROCEDURE SP_DENEME (A INTEGER) RETURNS (B INTEGER) AS\n"
                       "BEGIN B = :A + 1; SUSPEND; END^\n"
                       "SET TERM ; ^\n")},
    {3, QStringLiteral("INSERT INTO AKARYAKIT_TURU (ID, AKARYAKIT_TURU) VALUES "
                       "(NEXT VALUE FOR GEN_AKARYAKIT_TURU_ID, 'ADIM 3');\n"
                       "UPDATE AKARYAKIT_TANKERLER SET DENEME_STOK = BASLANGICMIKTARI;")},
};

// Marks a database as a newer program leaves it.
void markVersion(const QString& file, int version)
{
    Database d;
    d.attach(testsupport::embeddedParams(file));
    const bool marked = data::missingCompanyParts(d).filter(QStringLiteral("SEMA_SURUM")).isEmpty();
    if (!marked)
        d.executeImmediate(QStringLiteral("CREATE TABLE SEMA_SURUM (ID INTEGER NOT NULL PRIMARY "
                                          "KEY, SURUM INTEGER NOT NULL)"));
    d.executeImmediate(QStringLiteral("UPDATE OR INSERT INTO SEMA_SURUM (ID, SURUM) VALUES (1, %1) "
                                      "MATCHING (ID)")
                           .arg(version));
    d.detach();
}

int versionOf(const QString& file)
{
    Database d;
    d.attach(testsupport::embeddedParams(file));
    const int v = data::readCompanySchemaVersion(d);
    d.detach();
    return v;
}

const QString kStepRows =
    QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_TURU WHERE AKARYAKIT_TURU = 'ADIM 3'");

} // namespace

class TstUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void olderDatabaseUpgraded_data();
    void olderDatabaseUpgraded();
    void newDatabaseIsCurrent();
    void upgradedEqualsCreated();
    void storedSelfTransferStays();
    void olderDatabaseSortsTurkish();
    void newerDatabaseRefused_data();
    void newerDatabaseRefused();
    void failingStepStopsAtLastVersion();
    void secondOpenerWaits_data();
    void secondOpenerWaits();
    void twoOpenersAtOnce();
    void loginUpgradesOrRefuses_data();
    void loginUpgradesOrRefuses();
    void newCompanyFromOlderTemplate_data();
    void newCompanyFromOlderTemplate();

private:
    // A copy of the older database with its books, in its own folder.
    QString olderCopy(testsupport::TempFolder& folder);

    testsupport::TempFolder m_dir;
    QString m_older; // made once: the demo books take a while
    QStringList m_books;
};

void TstUpgrade::initTestCase()
{
    const QString script = oldScript();
    QVERIFY(!script.isEmpty());
    QVERIFY(!data::createdObjects(script).contains(QStringLiteral("TABLE SEMA_SURUM")));
    m_older = m_dir.path(QStringLiteral("ESKI.FDB"));
    Database d;
    d.create(testsupport::embeddedParams(m_older));
    runScript(d, script);
    setup::DemoOptions demo;
    demo.companyTitle = QStringLiteral("DENEME");
    demo.issueCount = 600;
    demo.endDate = QDate(2025, 6, 30);
    const setup::DemoSummary summary = setup::DemoData::fill(d, demo);
    QVERIFY(summary.issues > 0 && summary.transfers > 0 && summary.purchases > 0);
    m_books = books(d);
    d.detach();
}

QString TstUpgrade::olderCopy(testsupport::TempFolder& folder)
{
    const QString file = folder.path(QStringLiteral("DATA.FDB"));
    if (!QFile::copy(m_older, file))
        return QString();
    return file;
}

// The program's steps and the two test steps after them, as a later program would have them.
QVector<data::SchemaStep> programAndTestSteps()
{
    QVector<data::SchemaStep> steps = data::companySchemaSteps();
    const int program = data::companySchemaVersion();
    for (const data::SchemaStep& step : kTestSteps)
        steps << data::SchemaStep{program + step.version - 1, step.script};
    return steps;
}

void TstUpgrade::olderDatabaseUpgraded_data()
{
    QTest::addColumn<QVector<data::SchemaStep>>("steps");
    QTest::newRow("the program's steps") << data::companySchemaSteps();
    QTest::newRow("two more steps") << programAndTestSteps();
}

void TstUpgrade::olderDatabaseUpgraded()
{
    QFETCH(QVector<data::SchemaStep>, steps);
    testsupport::TempFolder folder;
    const QString file = olderCopy(folder);
    QVERIFY(!file.isEmpty());
    Database d;
    d.attach(testsupport::embeddedParams(file));
    QCOMPARE(data::readCompanySchemaVersion(d), 1);
    QVERIFY(data::missingCompanyParts(d).contains(QStringLiteral("TABLE SEMA_SURUM")));

    QCOMPARE(data::upgradeCompanyDatabase(d, steps), 1);
    const int version = data::companySchemaVersion(steps);
    QCOMPARE(data::readCompanySchemaVersion(d), version);
    QCOMPARE(data::missingCompanyParts(d), QStringList());
    const int extra = version - data::companySchemaVersion(); // test steps run
    QCOMPARE(hasColumn(d, QStringLiteral("AKARYAKIT_TANKERLER"), QStringLiteral("DENEME_STOK")),
             extra >= 1);
    QCOMPARE(count(d, kStepRows), extra >= 2 ? 1 : 0);
    if (extra >= 1)
        QCOMPARE(count(d, QStringLiteral("SELECT B FROM SP_DENEME(41)")), 42);
    // The books are as they were; the test steps' own row is the one more fuel type.
    QStringList expected = m_books;
    if (extra >= 2)
        for (QString& line : expected)
            if (line.startsWith(QLatin1String("TABLE AKARYAKIT_TURU=")))
                line = QStringLiteral("TABLE AKARYAKIT_TURU=%1")
                           .arg(line.section(QLatin1Char('='), 1).toInt() + 1);
    QCOMPARE(books(d), expected);
    // The kept tanker stock was filled from the books: it equals the sums over the rows, and
    // the movements keep it so from now on.
    {
        Transaction t(d, Transaction::EndAction::Rollback);
        QCOMPARE(stockcheck::mismatches(t), QStringList());
        QVERIFY(Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM TANKER_STOK")).toInt() > 0);
        Query::exec(
            t, QStringLiteral("UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = ALINANLITRE + 1 "
                              "WHERE CIKISYAPILANTANKER IS NOT NULL AND TA_ID IS NULL ROWS 5"));
        Query::exec(t, QStringLiteral("DELETE FROM TANKER_AKTARIM ROWS 1"));
        QCOMPARE(stockcheck::mismatches(t), QStringList());
    }
    // An absurd reading leaves its consumption figure empty instead of failing the save.
    {
        Transaction t(d, Transaction::EndAction::Rollback);
        Query::exec(t,
                    QStringLiteral("UPDATE AKARYAKIT_CIKIS SET ONCEKIKM = 1, KMFARK = 999999999, "
                                   "ALINANLITRE = 0.0001 WHERE ISLEM_YERI = 0 AND ARACPLAKANO IN "
                                   "(SELECT PLAKANO FROM AKARYAKIT_ARACLAR WHERE "
                                   "COALESCE(KM_SAAT, 0) = 0) ROWS 1"));
        QCOMPARE(Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS WHERE "
                                                 "KMFARK = 999999999 AND KM_LT IS NULL AND "
                                                 "LT_KM IS NOT NULL"))
                     .toInt(),
                 1);
    }

    // Opening it again changes nothing more.
    QCOMPARE(data::upgradeCompanyDatabase(d, steps), version);
    QCOMPARE(count(d, kStepRows), extra >= 2 ? 1 : 0);
    d.detach();
}

void TstUpgrade::newDatabaseIsCurrent()
{
    testsupport::TempFolder folder;
    Database d;
    data::createCompanyDatabase(d, testsupport::embeddedParams(folder.path("YENI.FDB")));
    QCOMPARE(data::readCompanySchemaVersion(d), data::companySchemaVersion());
    QCOMPARE(data::upgradeCompanyDatabase(d), data::companySchemaVersion());
    // The steps are numbered 2, 3, ... without gaps.
    int expected = 2;
    for (const data::SchemaStep& step : data::companySchemaSteps())
        QCOMPARE(step.version, expected++);
    d.drop();
}

void TstUpgrade::upgradedEqualsCreated()
{
    // A company database made by the schema as it stands and one from before versions were
    // kept, brought up step by step, have the same definitions.
    testsupport::TempFolder folder;
    Database created;
    data::createCompanyDatabase(created, testsupport::embeddedParams(folder.path("YENI.FDB")));
    const QStringList fresh = definitions(created);
    created.detach();

    Database upgraded;
    upgraded.create(testsupport::embeddedParams(folder.path("ESKI.FDB")));
    runScript(upgraded, oldScript());
    data::upgradeCompanyDatabase(upgraded);
    QCOMPARE(data::readCompanySchemaVersion(upgraded), data::companySchemaVersion());
    const QStringList stepped = definitions(upgraded);
    upgraded.detach();

    // Every kind of definition is read.
    for (const char* kind : {"table", "column", "index", "constraint", "trigger", "procedure",
                             "parameter", "generator", "exception", "collation"})
        QVERIFY2(!fresh.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(kind))).isEmpty(),
                 kind);
    QStringList onlyCreated, onlyUpgraded;
    for (const QString& line : fresh)
        if (!stepped.contains(line))
            onlyCreated << line;
    for (const QString& line : stepped)
        if (!fresh.contains(line))
            onlyUpgraded << line;
    QVERIFY2(onlyCreated.isEmpty() && onlyUpgraded.isEmpty(),
             qPrintable(QStringLiteral("\nonly in a created database:\n  %1\nonly in an upgraded "
                                       "one:\n  %2")
                            .arg(onlyCreated.join(QStringLiteral("\n  ")),
                                 onlyUpgraded.join(QStringLiteral("\n  ")))));
}

void TstUpgrade::storedSelfTransferStays()
{
    // A transfer from a tanker to itself stored before the rule stays after the upgrade and
    // can be deleted; it cannot be changed, and no new one can be made.
    testsupport::TempFolder folder;
    const QString file = olderCopy(folder);
    QVERIFY(!file.isEmpty());
    Database d;
    d.attach(testsupport::embeddedParams(file));
    d.executeImmediate(QStringLiteral(
        "INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, HEDEF_TANKER, MIKTAR, TARIH, BELGENO) "
        "SELECT NEXT VALUE FOR GEN_TANKER_AKTARIM_ID, T.ID, T.ID, 250, DATE '2025-06-01', "
        "'KENDI-1' FROM AKARYAKIT_TANKERLER T ROWS 1"));
    data::upgradeCompanyDatabase(d);
    const QString self = QStringLiteral("SELECT COUNT(*) FROM TANKER_AKTARIM WHERE BELGENO = "
                                        "'KENDI-1' AND KAYNAK_TANKER = HEDEF_TANKER");
    QCOMPARE(count(d, self), 1);
    const auto refusal = [&d](const QString& sql) {
        try {
            d.executeImmediate(sql);
        } catch (const DbError& e) {
            return e.refusal();
        }
        return QString();
    };
    QVERIFY(refusal(QStringLiteral("UPDATE TANKER_AKTARIM SET MIKTAR = 300 WHERE BELGENO = "
                                   "'KENDI-1'"))
                .contains(QStringLiteral("kendisine transfer edilemez")));
    QVERIFY(refusal(QStringLiteral(
                        "INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, HEDEF_TANKER, MIKTAR) "
                        "SELECT NEXT VALUE FOR GEN_TANKER_AKTARIM_ID, T.ID, T.ID, 10 FROM "
                        "AKARYAKIT_TANKERLER T ROWS 1"))
                .contains(QStringLiteral("kendisine transfer edilemez")));
    d.executeImmediate(QStringLiteral("DELETE FROM TANKER_AKTARIM WHERE BELGENO = 'KENDI-1'"));
    QCOMPARE(count(d, self), 0);
    {
        Transaction t(d, Transaction::EndAction::Rollback);
        QCOMPARE(stockcheck::mismatches(t), QStringList());
    }
    d.detach();
}

void TstUpgrade::olderDatabaseSortsTurkish()
{
    // Names with the Turkish letters in every name column of the older books, sorted the
    // binary way there (Ç after Z).
    testsupport::TempFolder folder;
    const QString file = olderCopy(folder);
    QVERIFY(!file.isEmpty());
    Database d;
    d.attach(testsupport::embeddedParams(file));
    QStringList before;
    {
        Transaction t(d, Transaction::EndAction::Rollback);
        for (const auto& [table, column] : namecolumns::all())
            namecolumns::insertNames(t, table, column);
        QVERIFY(
            namecolumns::serverOrder(t, QStringLiteral("SANTIYE"), QStringLiteral("SANTIYE_ADI")) !=
            namecolumns::turkishOrder());
        t.commit();
        t.start();
        before = namecolumns::texts(t);
    }
    QVERIFY(before.size() > 1000);

    data::upgradeCompanyDatabase(d);
    Transaction t(d, Transaction::EndAction::Rollback);
    // Every text as it was, each column now in the Turkish order, and every column of the
    // tables as a new database has it.
    QCOMPARE(namecolumns::texts(t), before);
    for (const auto& [table, column] : namecolumns::all())
        QCOMPARE(namecolumns::serverOrder(t, table, column), namecolumns::turkishOrder());
    QCOMPARE(count(d, QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME "
                                     "STARTING WITH 'D_TR_SIRA_'")),
             0);
    t.rollback();

    testsupport::TempFolder newFolder;
    Database fresh;
    data::createCompanyDatabase(fresh, testsupport::embeddedParams(newFolder.path("YENI.FDB")));
    Transaction f(fresh, Transaction::EndAction::Rollback);
    t.start();
    const QStringList types = namecolumns::columnTypes(t);
    QCOMPARE(types, namecolumns::columnTypes(f));
    // The name columns, the tanker stock's tanker name, the maintenance follow-up's plate and
    // the plate whose next issue a saved issue recomputes.
    QCOMPARE(types.filter(QStringLiteral(" TR_UNICODE")).size(), namecolumns::all().size() + 3);
    f.rollback();
    fresh.drop();
    t.rollback();
    d.detach();
}

void TstUpgrade::newerDatabaseRefused_data()
{
    QTest::addColumn<QVector<data::SchemaStep>>("steps");
    QTest::addColumn<int>("version");
    QTest::newRow("one above the program")
        << data::companySchemaSteps() << data::companySchemaVersion() + 1;
    QTest::newRow("above the test steps") << kTestSteps << 7;
}

void TstUpgrade::newerDatabaseRefused()
{
    QFETCH(QVector<data::SchemaStep>, steps);
    QFETCH(int, version);
    testsupport::TempFolder folder;
    const QString file = olderCopy(folder);
    Database d;
    d.attach(testsupport::embeddedParams(file));
    // As a newer program would leave it: marked, and its own steps done.
    d.executeImmediate(QStringLiteral("CREATE TABLE SEMA_SURUM (ID INTEGER NOT NULL PRIMARY KEY, "
                                      "SURUM INTEGER NOT NULL)"));
    d.executeImmediate(QStringLiteral("INSERT INTO SEMA_SURUM VALUES (1, %1)").arg(version));
    try {
        data::upgradeCompanyDatabase(d, steps);
        QFAIL("a newer database was opened");
    } catch (const data::SchemaTooNewError& e) {
        QCOMPARE(e.found(), version);
        QCOMPARE(e.known(), data::companySchemaVersion(steps));
        QVERIFY2(e.message().contains(QStringLiteral("daha yeni bir sürümüyle")),
                 qPrintable(e.message()));
        QVERIFY(e.message().contains(QString::number(version)));
    }
    QCOMPARE(data::readCompanySchemaVersion(d), version);
    QVERIFY(!hasColumn(d, QStringLiteral("AKARYAKIT_TANKERLER"), QStringLiteral("DENEME_STOK")));
    QCOMPARE(count(d, kStepRows), 0);
    QCOMPARE(books(d), m_books);
    d.detach();
}

void TstUpgrade::failingStepStopsAtLastVersion()
{
    testsupport::TempFolder folder;
    const QString file = olderCopy(folder);
    Database d;
    d.attach(testsupport::embeddedParams(file));
    QVector<data::SchemaStep> steps = kTestSteps;
    steps << data::SchemaStep{4, QStringLiteral("UPDATE AKARYAKIT_TANKERLER SET TANKERADI = "
                                                "NULL;\nALTER TABLE YOK_BOYLE ADD X INTEGER;")};
    try {
        data::upgradeCompanyDatabase(d, steps);
        QFAIL("a failing step was not reported");
    } catch (const DbError& e) {
        QVERIFY2(e.engineText().contains(QStringLiteral("3. şema sürümünden 4. sürüme")),
                 qPrintable(e.engineText()));
        QVERIFY(e.engineText().contains(QStringLiteral("YOK_BOYLE")));
    }
    // The steps before it stay done; none of the failed step's work is kept.
    QCOMPARE(data::readCompanySchemaVersion(d), 3);
    QVERIFY(hasColumn(d, QStringLiteral("AKARYAKIT_TANKERLER"), QStringLiteral("DENEME_STOK")));
    QCOMPARE(count(d, kStepRows), 1);
    QCOMPARE(count(d, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_TANKERLER WHERE TANKERADI IS "
                                     "NULL")),
             0);
    QCOMPARE(count(d, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_TANKERLER WHERE "
                                     "DENEME_STOK IS DISTINCT FROM BASLANGICMIKTARI")),
             0);

    // A program whose step 4 works goes on from there.
    steps.last().script = QStringLiteral("ALTER TABLE AKARYAKIT_TANKERLER ADD DENEME_2 INTEGER;");
    QCOMPARE(data::upgradeCompanyDatabase(d, steps), 3);
    QCOMPARE(data::readCompanySchemaVersion(d), 4);
    QVERIFY(hasColumn(d, QStringLiteral("AKARYAKIT_TANKERLER"), QStringLiteral("DENEME_2")));
    QCOMPARE(count(d, kStepRows), 1);
    d.detach();
}

void TstUpgrade::secondOpenerWaits_data()
{
    QTest::addColumn<bool>("marked");
    QTest::newRow("version table there") << true;
    QTest::newRow("from before versions") << false;
}

void TstUpgrade::secondOpenerWaits()
{
    // The first program is in the middle of step 2 (it holds the version row) when the second
    // opens the database: the second waits, finds step 2 done and runs only step 3.
    QFETCH(bool, marked);
    testsupport::TempFolder folder;
    const QString file = olderCopy(folder);
    Database first;
    first.attach(testsupport::embeddedParams(file));
    Database second;
    second.attach(testsupport::embeddedParams(file));
    first.executeImmediate(QStringLiteral("CREATE TABLE SEMA_SURUM (ID INTEGER NOT NULL PRIMARY "
                                          "KEY, SURUM INTEGER NOT NULL)"));
    if (marked)
        first.executeImmediate(QStringLiteral("INSERT INTO SEMA_SURUM VALUES (1, 1)"));
    {
        Transaction t(first, Transaction::EndAction::Rollback);
        if (marked)
            Query::scalar(t, QStringLiteral("SELECT SURUM FROM SEMA_SURUM WHERE ID = 1 WITH LOCK"));
        else
            Query::exec(t, QStringLiteral("INSERT INTO SEMA_SURUM VALUES (1, 1)"));
        Query::exec(t, QStringLiteral("ALTER TABLE AKARYAKIT_TANKERLER ADD DENEME_STOK "
                                      "NUMERIC(18,4)"));
        Query::exec(t, QStringLiteral("UPDATE SEMA_SURUM SET SURUM = 2 WHERE ID = 1"));

        // A short wait runs out while the first still works, with a message, and nothing done.
        try {
            data::upgradeCompanyDatabase(second, kTestSteps, 300);
            QFAIL("the second program did not wait");
        } catch (const DbError& e) {
            QVERIFY2(e.engineText().contains(QStringLiteral("başka bir kullanıcı")),
                     qPrintable(e.engineText()));
        }
        // A longer one sees the first finish.
        std::thread finisher([&t] {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            t.commit();
        });
        QElapsedTimer waited;
        waited.start();
        QString failed;
        int found = -1;
        try {
            found = data::upgradeCompanyDatabase(second, kTestSteps, 20000);
        } catch (const DbError& e) {
            failed = e.engineText();
        }
        finisher.join();
        QCOMPARE(failed, QString());
        QVERIFY(waited.elapsed() >= 500);
        QCOMPARE(found, 1);
    }
    QCOMPARE(data::readCompanySchemaVersion(second), 3);
    QCOMPARE(count(second, kStepRows), 1);
    QCOMPARE(count(second, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE "
                                          "TRIM(RDB$PROCEDURE_NAME) = 'SP_DENEME'")),
             0); // the simulated step 2 made none; the second program did not run it again
    second.detach();
    first.detach();
}

void TstUpgrade::twoOpenersAtOnce()
{
    // Two programs upgrade the same older database at the same moment: both succeed, and
    // the steps ran once.
    testsupport::TempFolder folder;
    const QString file = olderCopy(folder);
    Database a;
    a.attach(testsupport::embeddedParams(file));
    Database b;
    b.attach(testsupport::embeddedParams(file));
    QString failedA, failedB;
    const auto run = [](Database& d, QString& failed) {
        try {
            data::upgradeCompanyDatabase(d, kTestSteps, 20000);
        } catch (const DbError& e) {
            failed = e.engineText();
        }
    };
    std::thread other([&] { run(b, failedB); });
    run(a, failedA);
    other.join();
    QCOMPARE(failedA, QString());
    QCOMPARE(failedB, QString());
    QCOMPARE(data::readCompanySchemaVersion(a), 3);
    QCOMPARE(count(a, kStepRows), 1);
    b.detach();
    a.detach();
}

void TstUpgrade::loginUpgradesOrRefuses_data()
{
    QTest::addColumn<bool>("newer");
    QTest::newRow("older database") << false;
    QTest::newRow("newer database") << true;
}

void TstUpgrade::loginUpgradesOrRefuses()
{
    // The login brings an older company database up to date before the main window opens,
    // and refuses a newer one with its own message, the login window staying open.
    QFETCH(bool, newer);
    testsupport::TempInstallation inst;
    QVERIFY(inst.isValid());
    QVERIFY(QFile::remove(inst.companyDatabase()));
    QVERIFY(QFile::copy(m_older, inst.companyDatabase()));
    const int newerVersion = data::companySchemaVersion() + 1;
    if (newer)
        markVersion(inst.companyDatabase(), newerVersion);

    ui::MessageBox::setTestMode(true);
    int mainWindows = 0;
    {
        data::AppContext ctx(inst.programDir());
        app::TFrm_Giris w(ctx);
        w.setShowMainWindow([&mainWindows] { ++mainWindows; });
        w.show();
        testsupport::retype(w.firmaKodu()->lineEdit(), inst.companyCode());
        testsupport::retype(w.kullaniciAdi(), inst.user());
        testsupport::retype(w.sifre(), inst.password());
        QCOMPARE(w.tamam(), !newer);
        QCOMPARE(w.loggedIn(), !newer);
        const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
        if (newer) {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].text.contains(QStringLiteral("daha yeni bir sürümüyle")),
                     qPrintable(shown[0].text));
            QVERIFY(!ctx.dm.IBDatabase.isAttached());
        } else {
            QCOMPARE(shown.size(), 0);
            Transaction t(ctx.dm.IBDatabase, Transaction::EndAction::Rollback);
            QCOMPARE(Query::scalar(t, QStringLiteral("SELECT SURUM FROM SEMA_SURUM")).toInt(),
                     data::companySchemaVersion());
        }
    }
    ui::MessageBox::setTestMode(false);
    QCOMPARE(mainWindows, newer ? 0 : 1);
    QCOMPARE(versionOf(inst.companyDatabase()),
             newer ? newerVersion : data::companySchemaVersion());
    Database d;
    d.attach(testsupport::embeddedParams(inst.companyDatabase()));
    QCOMPARE(books(d), m_books);
    d.detach();
}

void TstUpgrade::newCompanyFromOlderTemplate_data()
{
    QTest::addColumn<bool>("newer");
    QTest::newRow("older template") << false;
    QTest::newRow("newer template") << true;
}

void TstUpgrade::newCompanyFromOlderTemplate()
{
    // The template is brought up to date before a company is copied from it, so the new
    // company starts current; a newer template is refused and nothing is copied.
    QFETCH(bool, newer);
    testsupport::TempFolder tmp;
    data::InstallPaths paths(tmp.path(QStringLiteral("program")), tmp.path(QStringLiteral("veri")));
    QVERIFY(QDir().mkpath(paths.templateDir()));
    {
        Database d;
        d.create(testsupport::embeddedParams(paths.templateDatabase()));
        runScript(d, oldScript());
        d.detach();
    }
    const int newerVersion = data::companySchemaVersion() + 1;
    if (newer)
        markVersion(paths.templateDatabase(), newerVersion);
    app::NewCompanyDatabase maker(paths, data::DbSettings(paths.dbSettingsFile()));
    const bool made = maker.create(QDateTime(QDate(2025, 9, 1), QTime(9, 7, 5)));
    QCOMPARE(made, !newer);
    QCOMPARE(QDir(paths.dataDir()).entryList({QStringLiteral("*.FDB")}, QDir::Files).size(),
             newer ? 0 : 1);
    if (newer) {
        QVERIFY2(maker.error().contains(QStringLiteral("daha yeni bir sürümüyle")),
                 qPrintable(maker.error()));
        QCOMPARE(versionOf(paths.templateDatabase()), newerVersion);
        return;
    }
    QCOMPARE(versionOf(paths.templateDatabase()), data::companySchemaVersion());
    Database company;
    company.attach(testsupport::embeddedParams(maker.file()));
    QCOMPARE(data::readCompanySchemaVersion(company), data::companySchemaVersion());
    QCOMPARE(data::missingCompanyParts(company), QStringList());
    company.detach();
}

QTEST_MAIN(TstUpgrade)
#include "tst_upgrade.moc"
