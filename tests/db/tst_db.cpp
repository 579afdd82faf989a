// Connections, transactions, parameters and value conversions over real
// embedded databases.

#include <QtTest>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/NamedParams.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "support/TempDb.h"

using namespace db;
using testsupport::embeddedParams;

class TstDb : public QObject
{
    Q_OBJECT

private slots:
    // Pure text checks that need no database: named parameter rewriting, script splitting, and
    // telling remote database names from local paths.
    void namedParams_data();
    void namedParams();
    void splitScript_data();
    void splitScript();
    void remoteNames_data();
    void remoteNames();

    // Checks against real embedded database files, each made in the shared temporary folder by
    // newFile().
    void createAttachDetach();
    void databaseFromScriptFile();
    void missingDatabaseIsReported();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void longTextAndTurkishLetters();
    void parameterUsedTwiceAndQuotesStayData();
    void selectableProcedureAndGenerator();

    // Transaction behaviour: retaining ends, read committed visibility, kept statements, and what
    // happens to open work when a transaction or connection ends.
    void commitRetainingShowsRowsToOthers();
    void rollbackRetainingDropsWork();
    void commitIntoAFileNoLongerThere_data();
    void commitIntoAFileNoLongerThere();
    void statementsKeptWhileTransactionLasts();
    void readCommittedSeesOnlyCommitted();
    void endActions_data();
    void endActions();
    void detachEndsOpenWork();

    // How engine failures map to DbError kinds and to the Turkish text that describeError builds.
    void errorsInTurkish_data();
    void errorsInTurkish();
    void lockConflictBetweenTransactions();
    void unreachableServer();

private:
    void makeSchema(Database& db);
    // Holds every database and script file the tests create; m_files only numbers the names inside
    // it.
    testsupport::TempFolder m_dir;
    int m_files = 0;
    // The counter is raised before formatting, so the first call gives db1.fdb, the next db2.fdb,
    // and no two tests share a file.
    QString newFile() { return m_dir.path(QStringLiteral("db%1.fdb").arg(++m_files)); }
};

// Builds the schema that most tests use: one table per value type, a generator, a master/detail
// pair with a unique name, and a selectable procedure.
void TstDb::makeSchema(Database& db)
{
    // SET TERM switches the terminator to '^' so that the semicolons inside the procedure body,
    // including the one in its comment, stay in one statement. SP_KARE returns one row per X from
    // 1 to N, with KARE = X*X.
    runScript(db, QStringLiteral(R"(
        CREATE TABLE T (
            ID INTEGER NOT NULL PRIMARY KEY,
            S SMALLINT, I INTEGER, B BIGINT, N NUMERIC(18,4), D DOUBLE PRECISION,
            C CHAR(10), V VARCHAR(200), M BLOB SUB_TYPE TEXT,
            DT DATE, TM TIME, TS TIMESTAMP, BO BOOLEAN);
        CREATE GENERATOR GEN_T_ID;
        CREATE TABLE MASTER (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20) UNIQUE);
        CREATE TABLE DETAIL (ID INTEGER NOT NULL PRIMARY KEY,
            MASTER_ID INTEGER REFERENCES MASTER(ID));
        SET TERM ^ ;
        CREATE PROCEDURE SP_KARE (N INTEGER) RETURNS (X INTEGER, KARE INTEGER) AS
        BEGIN
          X = 1;
          WHILE (X <= N) DO BEGIN
            KARE = X * X; -- one row per number; a ';' inside must not end the statement
            SUSPEND;
            X = X + 1;
          END
        END^
        SET TERM ; ^
    )"));
}

void TstDb::namedParams_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");
    // Names come back upper-cased, so ':id' is listed as "ID".
    QTest::newRow("plain") << "select * from t where id=:id"
                           << "select * from t where id=?" << QStringList{"ID"};
    // Every occurrence gets its own '?' and its own entry, and case does not matter, so ':P1' and
    // ':p1' both give "P1".
    QTest::newRow("twice") << "where a=:P1 or b=:p1 and c=:OLD_ID"
                           << "where a=? or b=? and c=?" << QStringList{"P1", "P1", "OLD_ID"};
    // A colon inside a string literal, a comment or a double-quoted identifier is text, not a
    // parameter; the next rows pin each case.
    QTest::newRow("string literal") << "where s=':nope' and x=:yes"
                                    << "where s=':nope' and x=?" << QStringList{"YES"};
    QTest::newRow("doubled quote") << "where s='it''s :not' and x=:a"
                                   << "where s='it''s :not' and x=?" << QStringList{"A"};
    QTest::newRow("line comment") << "select 1 -- :skip\n from t where a=:b"
                                  << "select 1 -- :skip\n from t where a=?" << QStringList{"B"};
    QTest::newRow("block comment") << "select /* :skip */ :c from rdb$database"
                                   << "select /* :skip */ ? from rdb$database" << QStringList{"C"};
    QTest::newRow("quoted identifier") << "select \":x\" from t where a=:x"
                                       << "select \":x\" from t where a=?" << QStringList{"X"};
    // In an execute block only the input list is the statement's own parameter list; ':n' and ':i'
    // in the body are block variables and stay as written.
    QTest::newRow("block variables are not parameters")
        << "execute block (n int = :n) returns (x int) as declare i int; begin i = :n; x = :i; "
           "suspend; end"
        << "execute block (n int = ?) returns (x int) as declare i int; begin i = :n; x = :i; "
           "suspend; end"
        << QStringList{"N"};
    // An existing positional '?' is kept, and its slot in names is an empty string, so names stays
    // in step with the markers.
    QTest::newRow("positional kept") << "where a=? and b=:b"
                                     << "where a=? and b=?" << QStringList{"", "B"};
}

void TstDb::namedParams()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    // parseNamedParams returns the rewritten SQL and the names in marker order.
    const NamedSql parsed = parseNamedParams(sql);
    QCOMPARE(parsed.sql, expected);
    QCOMPARE(parsed.names, names);
}

void TstDb::splitScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("two") << "create table a (x int);\n\ncreate table b (y int);"
                         << QStringList{"create table a (x int)", "create table b (y int)"};
    // Client-side commands (dialect, names, create database, commit) are dropped from the list;
    // 'set generator' goes to the engine and is kept.
    QTest::newRow("client commands dropped")
        << "SET SQL DIALECT 3;\nSET NAMES UTF8;\nCREATE DATABASE 'x.fdb';\ncommit;\n"
           "set generator g to 5;"
        << QStringList{"set generator g to 5"};
    // After SET TERM the statement ends at '^', so the ';' inside the procedure stays; the ';'
    // inside the quoted value of the insert does not split it either.
    QTest::newRow("set term") << "SET TERM ^ ;\ncreate procedure p as begin x = 1; end^\n"
                                 "SET TERM ; ^\ninsert into t values (';');"
                              << QStringList{"create procedure p as begin x = 1; end",
                                             "insert into t values (';')"};
    // Comments are removed together with any semicolons inside them.
    QTest::newRow("comments") << "-- a comment; with semicolon\n/* block; */ select 1 from d;"
                              << QStringList{"select 1 from d"};
}

void TstDb::splitScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(db::splitScript(script), statements);
}

void TstDb::remoteNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("remote");
    QTest::newRow("local path") << "/var/data/FIRMA.FDB" << false;
    QTest::newRow("relative") << "data/FIRMA.FDB" << false;
    // The colon after a drive letter does not make a name remote; a host name, a host with
    // '/port', or an address in front of the colon does.
    QTest::newRow("windows drive") << "C:\\data\\FIRMA.FDB" << false;
    QTest::newRow("host") << "localhost:/var/data/FIRMA.FDB" << true;
    QTest::newRow("host and port") << "sunucu/3050:/var/data/FIRMA.FDB" << true;
    QTest::newRow("address") << "127.0.0.1:/data/x.fdb" << true;
}

void TstDb::remoteNames()
{
    QFETCH(QString, name);
    QFETCH(bool, remote);
    QCOMPARE(Database::isRemoteName(name), remote);
}

void TstDb::createAttachDetach()
{
    // The file is created inside a scope so that the first Database object is gone before the
    // second one attaches.
    const QString file = newFile();
    {
        Database db;
        db.create(embeddedParams(file));
        QVERIFY(db.isAttached());
        makeSchema(db);
        db.detach();
        QVERIFY(!db.isAttached());
    }
    QVERIFY(QFile::exists(file));
    Database db;
    db.attach(embeddedParams(file));
    Transaction t(db);
    // The table made by makeSchema must be in the system catalog after reattaching.
    QCOMPARE(
        Query::scalar(t, "select count(*) from rdb$relations where rdb$relation_name='T'").toInt(),
        1);
    // The database character set is read from a padded CHAR field, so it is trimmed before
    // comparing with UTF8.
    QCOMPARE(
        Query::scalar(t, "select rdb$character_set_name from rdb$database").toString().trimmed(),
        QStringLiteral("UTF8"));

    // drop() both detaches and deletes the file.
    db.drop();
    QVERIFY(!db.isAttached());
    QVERIFY(!QFile::exists(file));
}

void TstDb::databaseFromScriptFile()
{
    const QString script = m_dir.path("sema.sql");
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The trigger turns a NULL ID into 7, so reading 7 back shows that the SET TERM block and the
    // insert after it both ran, in order.
    f.write("CREATE TABLE A (ID INTEGER);\nSET TERM ^ ;\n"
            "CREATE TRIGGER A_BI FOR A BEFORE INSERT AS BEGIN NEW.ID = COALESCE(NEW.ID, 7); END^\n"
            "SET TERM ; ^\nINSERT INTO A (ID) VALUES (NULL);\n");
    f.close();
    Database db;
    createDatabaseFromScript(db, embeddedParams(newFile()), script);
    Transaction t(db);
    QCOMPARE(Query::scalar(t, "select ID from A").toInt(), 7);

    Database other;
    // A script path that does not exist must raise DbError and must leave the connection detached.
    QVERIFY_EXCEPTION_THROWN(
        createDatabaseFromScript(other, embeddedParams(newFile()), m_dir.path("yok.sql")), DbError);
    QVERIFY(!other.isAttached());
}

void TstDb::missingDatabaseIsReported()
{
    Database db;
    try {
        // The folder in the path does not exist, so the engine cannot find the file.
        db.attach(embeddedParams(m_dir.path("yok/FIRMA.FDB")));
        QFAIL("attach must fail");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::DatabaseNotFound);
        const QString text = describeError(e);
        // The Turkish sentence comes first and the engine's own text is kept inside it; the engine
        // text must not be empty.
        QVERIFY(text.startsWith(QStringLiteral("Veri tabanı dosyası bulunamadı")));
        QVERIFY2(text.contains(e.engineText()), qPrintable(text));
        QVERIFY(!e.engineText().isEmpty());
    }
    QVERIFY(!db.isAttached());

    // A file that is not a database.
    const QString junk = m_dir.path("junk.fdb");
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' make a file that exists but is not a database, which must be reported as
    // damaged rather than missing.
    f.write(QByteArray(8192, 'x'));
    f.close();
    try {
        db.attach(embeddedParams(junk));
        QFAIL("attach must fail");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::DatabaseDamaged);
    }
}

void TstDb::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");
    QTest::newRow("smallint") << "S" << QVariant(-123) << QVariant(-123);
    QTest::newRow("integer") << "I" << QVariant(2000000000) << QVariant(2000000000);
    QTest::newRow("bigint") << "B" << QVariant(9000000000000LL) << QVariant(9000000000000LL);
    // 0.1 + 0.2 is 0.30000000000000004 as a double; NUMERIC(18,4) keeps four decimals, so 0.3
    // comes back.
    QTest::newRow("numeric exact") << "N" << QVariant(0.1 + 0.2) << QVariant(0.3);
    QTest::newRow("numeric 4 decimals") << "N" << QVariant(1234.5678) << QVariant(1234.5678);
    // 1.23456 is rounded to the column's scale of four decimals: 1.2346.
    QTest::newRow("numeric rounds to scale") << "N" << QVariant(1.23456) << QVariant(1.2346);
    // Text is converted to the number, and "01.12.2026" in the date row is read as day.month.year,
    // giving 1 December.
    QTest::newRow("numeric from text") << "N" << QVariant("12.5") << QVariant(12.5);
    QTest::newRow("numeric negative") << "N" << QVariant(-10.25) << QVariant(-10.25);
    QTest::newRow("double") << "D" << QVariant(3.25e-7) << QVariant(3.25e-7);
    QTest::newRow("char trimmed") << "C" << QVariant("ab") << QVariant("ab");
    QTest::newRow("varchar") << "V" << QVariant("Şantiye İğdır") << QVariant("Şantiye İğdır");
    // An empty string must stay an empty string and must not turn into NULL.
    QTest::newRow("empty text is not null") << "V" << QVariant("") << QVariant("");
    QTest::newRow("date") << "DT" << QVariant(QDate(2026, 2, 28)) << QVariant(QDate(2026, 2, 28));
    QTest::newRow("date from day.month.year text")
        << "DT" << QVariant("01.12.2026") << QVariant(QDate(2026, 12, 1));
    QTest::newRow("time") << "TM" << QVariant(QTime(23, 59, 58)) << QVariant(QTime(23, 59, 58));
    QTest::newRow("timestamp") << "TS" << QVariant(QDateTime(QDate(1999, 12, 31), QTime(8, 5, 7)))
                               << QVariant(QDateTime(QDate(1999, 12, 31), QTime(8, 5, 7)));
    QTest::newRow("boolean true") << "BO" << QVariant(true) << QVariant(true);
    QTest::newRow("boolean false") << "BO" << QVariant(false) << QVariant(false);
    QTest::newRow("null integer") << "I" << QVariant() << QVariant();
    QTest::newRow("null text") << "V" << QVariant() << QVariant();
    QTest::newRow("null date") << "DT" << QVariant() << QVariant();
}

void TstDb::valuesRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    // static keeps one database for all rows of this data-driven test, so it is created and given
    // its schema only on the first row.
    static Database db;
    // Each row inserts with a new ID.
    static int id = 0;
    if (!db.isAttached()) {
        db.create(embeddedParams(newFile()));
        makeSchema(db);
    }
    // The Rollback end action discards the row when t goes out of scope, so no row stays in T
    // between data rows.
    Transaction t(db, Transaction::EndAction::Rollback);
    ++id;
    Query::exec(t, QStringLiteral("insert into T (ID, %1) values (:id, :v)").arg(column),
                {{"id", id}, {"v", in}});
    Query q(t, QStringLiteral("select %1 from T where ID = :id").arg(column));
    q.setParam("id", id);
    q.execute();
    QVERIFY(q.next());
    const QVariant got = q.value(0);
    // For NULL only validity is compared.
    QCOMPARE(got.isValid(), out.isValid());
    if (out.type() == QVariant::Double)
        QCOMPARE(got.toDouble(), out.toDouble());
    else if (out.isValid())
        QCOMPARE(got, out);
}

void TstDb::longTextAndTurkishLetters()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction t(db);
    QString text;
    // 20000 lines of Turkish letters, each line numbered, so the text is larger than 200000 UTF-8
    // bytes and must go through the text blob M.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("Işık ğüşöç İĞÜŞÖÇ %1\n").arg(i);
    QVERIFY(text.toUtf8().size() > 200000);
    Query::exec(t, "insert into T (ID, M) values (1, :m)", {{"m", text}});
    QCOMPARE(Query::scalar(t, "select M from T where ID = 1").toString(), text);
    // All the letters used fit in one UTF-16 unit, so QString::size() equals the character count
    // that char_length gives.
    QCOMPARE(Query::scalar(t, "select char_length(M) from T where ID = 1").toInt(), text.size());
}

void TstDb::parameterUsedTwiceAndQuotesStayData()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction t(db);
    // A value full of quotes, a semicolon and a comment marker; passed as a parameter, it must be
    // stored as plain data.
    const QString hostile = QStringLiteral("34 O'NEIL'); DELETE FROM T; --");
    Query::exec(t, "insert into T (ID, V, C) values (1, :v, 'x')", {{"v", hostile}});
    Query::exec(t, "insert into T (ID, V) values (2, 'other')");
    Query q(t, "select count(*) from T where V = :v or (C = 'x' and V = :v)");
    // The statement uses :v twice, but paramNames lists the name once, so one setParam fills both
    // markers.
    QCOMPARE(q.paramNames(), QStringList{"V"});
    q.setParam("v", hostile);
    q.execute();
    QVERIFY(q.next());
    // Only row 1 matches: its V equals the value and its C is 'x'.
    QCOMPARE(q.value(0).toInt(), 1);
    // Both rows are still there, so the DELETE inside the value never ran.
    QCOMPARE(Query::scalar(t, "select count(*) from T").toInt(), 2);
    QCOMPARE(Query::scalar(t, "select V from T where ID = 1").toString(), hostile);

    // A name the statement does not use is a programming error, reported at once.
    QVERIFY_EXCEPTION_THROWN(q.setParam("nope", 1), DbError);
}

void TstDb::selectableProcedureAndGenerator()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction t(db);
    // SP_KARE(4) yields KARE 1, 4, 9, 16; the filter KARE > 1 leaves 4, 9, 16 in order of X.
    Query q(t, "select X, KARE from SP_KARE(:n) where KARE > :min order by X");
    q.setParam("n", 4);
    q.setParam("min", 1);
    q.execute();
    QList<int> squares;
    while (q.next())
        squares << q.value("KARE").toInt();
    QCOMPARE(squares, (QList<int>{4, 9, 16}));

    const qint64 a = nextGeneratorValue(t, "GEN_T_ID");
    const qint64 b = nextGeneratorValue(t, "GEN_T_ID");
    // Each call advances the generator by one.
    QCOMPARE(b, a + 1);
    // A generator name carrying more SQL must be rejected with DbError instead of being run.
    QVERIFY_EXCEPTION_THROWN(nextGeneratorValue(t, "GEN_T_ID; drop table T"), DbError);
}

void TstDb::commitRetainingShowsRowsToOthers()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction writer(db);
    Transaction reader(db);
    Query::exec(writer, "insert into T (ID, V) values (1, 'a')");
    Query cursor(writer, "select ID from T order by ID");
    cursor.execute();
    // The reader cannot see the writer's uncommitted row.
    QCOMPARE(Query::scalar(reader, "select count(*) from T").toInt(), 0);
    // commitRetaining makes the row visible to others while the writer stays active.
    writer.commitRetaining();
    QVERIFY(writer.isActive());
    // The writer's open cursor survives the commit.
    QVERIFY(cursor.next());
    QCOMPARE(cursor.value(0).toInt(), 1);
    QCOMPARE(Query::scalar(reader, "select count(*) from T").toInt(), 1);
}

// How many statements of this text the connection has prepared, as the engine sees it.
static int preparedCount(Database& db, const QString& sql)
{
    // The lookup runs in its own transaction, ended right away, so each call reads the monitoring
    // tables afresh.
    Transaction look(db);
    // MON$SQL_TEXT is cast to varchar(200), so only texts that fit are matched, and only
    // statements of this connection are counted.
    const int n = Query::scalar(look,
                                "select count(*) from MON$STATEMENTS s "
                                "where s.MON$ATTACHMENT_ID = current_connection "
                                "and cast(s.MON$SQL_TEXT as varchar(200)) = :t",
                                {{"t", sql}})
                      .toInt();
    look.commit();
    return n;
}

void TstDb::statementsKeptWhileTransactionLasts()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction t(db);
    const QString count = QStringLiteral("select count(*) from T");
    const QString insert = QStringLiteral("insert into T (ID, V) values (:id, :v)");
    // Run again and again, with other values, through retaining commits: prepared once.
    for (int i = 1; i <= 3; ++i) {
        Query::exec(t, insert, {{"id", i}, {"v", QStringLiteral("ş%1").arg(i)}});
        QCOMPARE(Query::scalar(t, count).toInt(), i);
        t.commitRetaining();
    }
    QCOMPARE(preparedCount(db, count), 1);
    // The kept insert is found under its rewritten text, with '?' in place of the named
    // parameters.
    QCOMPARE(preparedCount(db, "insert into T (ID, V) values (?, ?)"), 1);
    // A failing run leaves the kept statement usable.
    QVERIFY_EXCEPTION_THROWN(Query::exec(t, insert, {{"id", 1}, {"v", "again"}}), DbError);
    Query::exec(t, insert, {{"id", 4}, {"v", "d"}});
    QCOMPARE(Query::scalar(t, count).toInt(), 4);

    // A definition change on this connection is not refused for a statement kept on the
    // object it changes, and what is kept works afterwards.
    QCOMPARE(Query::scalar(t, "select count(*) from SP_KARE(3)").toInt(), 3);
    t.commitRetaining();
    // The procedure is dropped in a separate transaction on the same connection while t is still
    // active and holds its statements.
    Transaction ddl(db);
    Query::exec(ddl, "drop procedure SP_KARE");
    ddl.commit();
    // The kept count statement does not use SP_KARE, so it still works after the drop.
    QCOMPARE(Query::scalar(t, count).toInt(), 4);
    QVERIFY_EXCEPTION_THROWN(Query::scalar(t, "select count(*) from SP_KARE(3)"), DbError);

    // The end of the transaction lets them go.
    t.commit();
    QCOMPARE(preparedCount(db, count), 0);
    QCOMPARE(Query::scalar(t, count).toInt(), 4);
}

void TstDb::rollbackRetainingDropsWork()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction t(db);
    // Row 1 is committed; the insert of row 2 and the update of row 1 that follow are what
    // rollbackRetaining must undo.
    Query::exec(t, "insert into T (ID) values (1)");
    t.commitRetaining();
    Query::exec(t, "insert into T (ID) values (2)");
    Query::exec(t, "update T set V = 'changed' where ID = 1");
    t.rollbackRetaining();
    QVERIFY(t.isActive());
    QCOMPARE(Query::scalar(t, "select count(*) from T").toInt(), 1);
    // V of row 1 is NULL again, because the update was rolled back.
    QVERIFY(!Query::scalar(t, "select V from T where ID = 1").isValid());
}

void TstDb::commitIntoAFileNoLongerThere_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("retaining");
    // The folder case is run with both commit kinds; in the "in place" row nothing is touched and
    // the commit must succeed.
    QTest::newRow("folder removed, Kaydet") << "folder removed" << true;
    QTest::newRow("folder removed, commit") << "folder removed" << false;
    QTest::newRow("file deleted") << "file deleted" << true;
    QTest::newRow("file replaced by a copy") << "file replaced" << true;
    QTest::newRow("in place") << "" << true;
}

// A database file removed or replaced under an open embedded connection: a commit would go
// into a file nobody can open again, so it is refused with a Turkish sentence, and the work
// stays in the transaction.
void TstDb::commitIntoAFileNoLongerThere()
{
    QFETCH(QString, what);
    QFETCH(bool, retaining);
    // A temporary folder of its own, so that removing it does not touch the files of the other
    // tests.
    testsupport::TempFolder outer;
    const QString folder = outer.path(QStringLiteral("veri"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/firma.fdb");
    Database db;
    db.create(embeddedParams(file));
    makeSchema(db);
    // Row 1 is committed; row 2 is the pending work that the refused commit must keep.
    Transaction t(db, Transaction::EndAction::Rollback);
    Query::exec(t, "insert into T (ID) values (1)");
    t.commitRetaining();
    Query::exec(t, "insert into T (ID) values (2)");

    if (what == QLatin1String("folder removed")) {
        QVERIFY(QDir(folder).removeRecursively());
    } else if (what == QLatin1String("file deleted")) {
        QVERIFY(QFile::remove(file));
    } else if (what == QLatin1String("file replaced")) {
        // A copy put back under the same path: the name is the same, but the file is not the one
        // the connection opened.
        QVERIFY(QFile::copy(file, file + QStringLiteral(".kopya")));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(file + QStringLiteral(".kopya"), file));
    }
    try {
        if (retaining)
            t.commitRetaining();
        else
            t.commit();
        QVERIFY2(what.isEmpty(), "committed into a file that is gone");
    } catch (const DbError& e) {
        QVERIFY2(!what.isEmpty(), qPrintable(e.engineText()));
        QCOMPARE(e.kind(), DbError::Kind::Refused);
        const QString said = describeError(e);
        QVERIFY2(said.contains(QStringLiteral("Veri tabanı dosyası artık yerinde değil")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("kayıt yapılmadı")), qPrintable(said));
        // The work is still there, uncommitted, for the screen to keep.
        QVERIFY(t.isActive());
        // Two rows are seen: row 1, which was committed, and row 2, which is still pending.
        QCOMPARE(Query::scalar(t, "select count(*) from T").toInt(), 2);
    }
    // Ends the transaction in every row, whether the commit was refused or not.
    t.rollback();
}

void TstDb::readCommittedSeesOnlyCommitted()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    // Both transactions start before any row exists.
    Transaction a(db), b(db);
    Query::exec(a, "insert into T (ID, I) values (1, 10)");
    a.commit();
    // b started before the change and still sees committed updates (read committed).
    QCOMPARE(Query::scalar(b, "select I from T where ID = 1").toInt(), 10);
    Query::exec(a, "update T set I = 20 where ID = 1");
    // a's update is not committed yet, so b still reads 10.
    QCOMPARE(Query::scalar(b, "select I from T where ID = 1").toInt(), 10);
    a.commitRetaining();
    // After a's retaining commit, b sees 20 without restarting, which is what read committed means
    // here.
    QCOMPARE(Query::scalar(b, "select I from T where ID = 1").toInt(), 20);
}

void TstDb::endActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("commit") << int(Transaction::EndAction::Commit) << 1;
    QTest::newRow("rollback") << int(Transaction::EndAction::Rollback) << 0;
}

void TstDb::endActions()
{
    QFETCH(int, action);
    QFETCH(int, rowsAfter);
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    {
        // t is destroyed at the end of the scope without an explicit end, so its EndAction decides
        // whether row 1 stays (Commit, 1 row) or goes (Rollback, 0 rows).
        Transaction t(db, static_cast<Transaction::EndAction>(action));
        Query::exec(t, "insert into T (ID) values (1)");
    }
    Transaction check(db);
    QCOMPARE(Query::scalar(check, "select count(*) from T").toInt(), rowsAfter);
}

void TstDb::detachEndsOpenWork()
{
    const QString file = newFile();
    {
        Database db;
        db.create(embeddedParams(file));
        makeSchema(db);
        Transaction keep(db, Transaction::EndAction::Commit);
        Transaction drop(db, Transaction::EndAction::Rollback);
        Query::exec(keep, "insert into T (ID) values (1)");
        Query::exec(drop, "insert into T (ID) values (2)");
        Query open(keep, "select ID from T");
        open.execute();
        // Detaching ends each open transaction by its own EndAction.
        db.detach(); // while both are open and a cursor is still fetching
        QVERIFY(!keep.isActive());
        QVERIFY(!drop.isActive());
    }
    Database db;
    db.attach(embeddedParams(file));
    Transaction t(db);
    // list(ID) gives "1": keep's row was committed and drop's row was rolled back.
    QCOMPARE(Query::scalar(t, "select list(ID) from T").toString(), QStringLiteral("1"));
}

void TstDb::errorsInTurkish_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sentence");
    // Row 1 of DETAIL refers to MASTER 1, so MASTER 1 cannot be deleted.
    QTest::newRow("foreign key in use")
        << "delete from MASTER where ID = 1" << int(DbError::Kind::ForeignKeyInUse)
        << "Bu kayıt başka kayıtlarda kullanıldığı için silinemez.";
    QTest::newRow("foreign key target missing")
        << "insert into DETAIL (ID, MASTER_ID) values (2, 99)"
        << int(DbError::Kind::ForeignKeyMissing) << "Seçilen kayıt artık mevcut değil";
    QTest::newRow("unique") << "insert into MASTER (ID, AD) values (2, 'A')"
                            << int(DbError::Kind::UniqueViolation) << "Bu değer daha önce";
    // Both the unique AD and the primary key ID report the same kind.
    QTest::newRow("primary key") << "insert into MASTER (ID, AD) values (1, 'B')"
                                 << int(DbError::Kind::UniqueViolation) << "Bu değer daha önce";
    // 99999 does not fit in a SMALLINT, whose upper limit is 32767.
    QTest::newRow("numeric overflow")
        << "insert into T (ID, S) values (5, 99999)" << int(DbError::Kind::NumericOverflow)
        << "Girilen sayı izin verilen sınırın dışında";
    // AD is VARCHAR(20) and this text is longer.
    QTest::newRow("text too long")
        << "insert into MASTER (ID, AD) values (3, 'bu metin yirmi karakterden uzun')"
        << int(DbError::Kind::StringTruncation) << "Girilen metin bu alan için çok uzun";
    // An unknown column matches no special case and falls back to Other.
    QTest::newRow("other") << "select nope from T" << int(DbError::Kind::Other)
                           << "Veri tabanı işlemi sırasında bir hata oluştu.";
}

void TstDb::errorsInTurkish()
{
    QFETCH(QString, sql);
    QFETCH(int, kind);
    QFETCH(QString, sentence);
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction t(db);
    // The rows that the failing statements conflict with, committed with retaining so t can go on.
    Query::exec(t, "insert into MASTER (ID, AD) values (1, 'A')");
    Query::exec(t, "insert into DETAIL (ID, MASTER_ID) values (1, 1)");
    t.commitRetaining();
    try {
        Query::exec(t, sql);
        QFAIL("the statement must fail");
    } catch (const DbError& e) {
        QCOMPARE(int(e.kind()), kind);
        const QString text = describeError(e);
        QVERIFY2(text.startsWith(sentence), qPrintable(text));
        // The text starts with the Turkish sentence and ends with the engine's text; codes() must
        // also be filled in.
        QVERIFY2(text.endsWith(e.engineText()), qPrintable(text));
        QVERIFY(!e.codes().isEmpty());
    }
    // Nothing of the failed statement stays, and the transaction goes on.
    QCOMPARE(Query::scalar(t, "select count(*) from MASTER").toInt(), 1);
}

void TstDb::lockConflictBetweenTransactions()
{
    Database db;
    db.create(embeddedParams(newFile()));
    makeSchema(db);
    Transaction a(db), b(db);
    Query::exec(a, "insert into T (ID, I) values (1, 1)");
    a.commitRetaining();
    // a holds an uncommitted update of row 1 when b tries to change the same row.
    Query::exec(a, "update T set I = 2 where ID = 1");
    try {
        Query::exec(b, "update T set I = 3 where ID = 1");
        // The conflict must be raised at once rather than waiting for a to end.
        QFAIL("the second writer must not wait, it must fail");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::LockConflict);
        QVERIFY(
            describeError(e).startsWith(QStringLiteral("Bu kayıt şu anda başka bir kullanıcı")));
    }
}

void TstDb::unreachableServer()
{
    Database db;
    // Port 1 on this machine: nothing listens there.
    try {
        // A host/port name, which is treated as remote, so the attach tries the network and must
        // fail as ServerUnreachable.
        db.attach(embeddedParams(QStringLiteral("127.0.0.1/1:/tmp/yok.fdb")));
        QFAIL("attach must fail");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::ServerUnreachable);
        QVERIFY(
            describeError(e).startsWith(QStringLiteral("Veri tabanı sunucusuna bağlanılamadı")));
    }
}

QTEST_GUILESS_MAIN(TstDb)
#include "tst_db.moc"
