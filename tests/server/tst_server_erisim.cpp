// An office server set up with a database user of the program's own instead of SYSDBA: the
// set-up tool creates it with SYSDBA's password given once, the databases are its own, the
// program logs in as it and works, and it cannot do what only the server's administrator may.

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

#include "Installer.h"
#include "app/NewCompanyDatabase.h"
#include "app/TFrm_Giris.h"
#include "data/AppContext.h"
#include "data/CompanyModule.h"
#include "db/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueComputations.h"
#include "fuel/IssueEntry.h"
#include "support/TempDb.h"
#include "ui/MessageBox.h"

namespace {

// Every read, write and execute bit of owner, user, group and others. It is set on folders the
// server process must reach, and used as a mask so a file's permissions are compared on these bits
// alone.
const auto kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                   QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::WriteGroup |
                   QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Every line the program logs while a test runs.
QStringList g_logged;
// Message handler that keeps each logged text and ignores type and context. g_logged is global
// because qInstallMessageHandler takes a plain function; wrongPasswordsLeaveNoTrace clears it and
// installs this handler.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_logged << message;
}

// First column of the first committed row, as text. QList::value gives a default for a missing
// index, so no rows yields an empty text; trimmed drops the padding of fixed-width name columns.
QString scalarText(const db::ConnectionParams& p, const QString& sql)
{
    return testsupport::committedRows(p, sql).value(0).value(0).toString().trimmed();
}

} // namespace

// initTestCase runs the set-up once with the program's own user and keeps what it made in
// m_result, which the later slots read. Users made along the way are collected in m_usersMade, and
// databases under the temp folder are dropped in cleanupTestCase.
class TstServerErisim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Before each slot, message boxes go into test mode, so takeShown can report what the program
    // would have shown instead of waiting on a user.
    void init() { ui::MessageBox::setTestMode(true); }
    void setUpWithItsOwnUser();
    void programLogsInAndWorks();
    void userCannot_data();
    void userCannot();
    void refusedBeforeAnything_data();
    void refusedBeforeAnything();
    void administratorIsRefused();
    void cutOffAfterTheUserRunsAgain();
    void wrongPasswordsLeaveNoTrace_data();
    void wrongPasswordsLeaveNoTrace();

private:
    db::ConnectionParams sysdba(const QString& database) const;
    db::ConnectionParams asUser(const QString& database) const;
    setup::InstallOptions options(const QString& programDir) const;
    void dropUser(const QString& user);

    QString m_server;
    QString m_sysdbaPassword;
    QString m_user;
    // The user's password holds a quote, a semicolon and a Turkish letter, so it must pass
    // unchanged through SQL, the settings file and the tool's command line.
    const QString m_userPassword = QStringLiteral("Pr0g'ram;şifre");
    testsupport::TempFolder m_tmp;
    QString m_dataDir;
    setup::InstallResult m_result;
    QString m_foreignDatabase; // SYSDBA's own
    // Every user this run creates, dropped by cleanupTestCase. m_user is added before the set-up
    // runs, so it is dropped even when the set-up fails halfway.
    QStringList m_usersMade;
};

db::ConnectionParams TstServerErisim::sysdba(const QString& database) const
{
    db::ConnectionParams p;
    p.databaseName = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = m_sysdbaPassword;
    return p;
}

db::ConnectionParams TstServerErisim::asUser(const QString& database) const
{
    db::ConnectionParams p;
    p.databaseName = database;
    p.user = m_user;
    p.password = m_userPassword;
    return p;
}

setup::InstallOptions TstServerErisim::options(const QString& programDir) const
{
    setup::InstallOptions o;
    o.programDir = programDir;
    o.dataDir = m_dataDir;
    o.companyCode = QStringLiteral("OFIS");
    o.password = QStringLiteral("yonetici1");
    // Given to the set-up in lower case; setUpWithItsOwnUser expects the stored name in capitals,
    // as m_user is.
    o.dbUser = m_user.toLower(); // kept as the server keeps it: in capitals
    o.dbPassword = m_userPassword;
    o.sysdbaPassword = m_sysdbaPassword;
    // A fixed time, so the set-up gets the same clock on every run.
    o.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    return o;
}

// The drop runs over an attachment: a throwaway database named after the user is made as SYSDBA.
// Then the CREATE DATABASE right is revoked (an error there only means it was never granted), the
// user is dropped, and the database is dropped again.
void TstServerErisim::dropUser(const QString& user)
{
    db::Database scratch;
    const QString name = m_dataDir + QStringLiteral("/silme_") + user + QStringLiteral(".fdb");
    scratch.create(sysdba(name));
    try {
        scratch.executeImmediate(QStringLiteral("REVOKE CREATE DATABASE FROM USER ") + user);
    } catch (const db::DbError&) {
        // never granted
    }
    scratch.executeImmediate(QStringLiteral("DROP USER ") + user);
    scratch.drop();
}

void TstServerErisim::initTestCase()
{
    m_server = qEnvironmentVariable("VEK_FB_SERVER");
    m_sysdbaPassword = qEnvironmentVariable("VEK_FB_PASSWORD");
    // QSKIP in initTestCase skips every slot, and cleanupTestCase then returns at once on the
    // empty m_server. The user name is built from the process ID, so PID 4242 gives VEK_T4242, and
    // the K and A suffixes of later slots extend it.
    if (m_server.isEmpty())
        QSKIP("VEK_FB_SERVER is not set: CTest starts the server for this test");
    // A name of this run alone: users live in the server's security database.
    m_user = QStringLiteral("VEK_T%1").arg(QCoreApplication::applicationPid());
    const QString data = m_tmp.path(QStringLiteral("veri"));
    // Bos_Data is made before the set-up runs, and every folder down to it is opened so the server
    // process may write there.
    QVERIFY(QDir().mkpath(data + QStringLiteral("/Bos_Data")));
    for (const QString& d : {m_tmp.root(), data, data + QStringLiteral("/Bos_Data")})
        QVERIFY(QFile::setPermissions(d, kOpen));
    // m_dataDir carries the server prefix, so databases under it are created by the server and not
    // opened locally.
    m_dataDir = m_server + QLatin1Char(':') + data;

    // Users an earlier run left when it was stopped dead go first.
    {
        // Leftover users are listed from SEC$USERS through a scratch database. The inner block
        // ends the query and transaction before the scratch database is dropped. Only then is each
        // user dropped, each through its own scratch database in dropUser.
        db::Database scratch;
        const QString name = m_dataDir + QStringLiteral("/kalanlar.fdb");
        scratch.create(sysdba(name));
        QStringList left;
        {
            db::Transaction t(scratch);
            db::Query q(t);
            q.prepare(QStringLiteral("SELECT SEC$USER_NAME FROM SEC$USERS "
                                     "WHERE SEC$USER_NAME STARTING WITH 'VEK_T'"));
            q.execute();
            while (q.next())
                left << q.value(0).toString().trimmed();
        }
        scratch.drop();
        for (const QString& user : qAsConst(left))
            dropUser(user);
    }

    // The set-up reports its progress through the callback, and those lines must name the user and
    // hold neither password. SetupError and DbError both become a failure with their text, so no
    // slot runs after a failed set-up.
    QStringList said;
    m_usersMade << m_user;
    try {
        m_result = setup::Installer(options(m_tmp.path(QStringLiteral("bin"))))
                       .run([&said](const QString& line) { said << line; });
    } catch (const setup::SetupError& e) {
        QFAIL(qPrintable(e.message()));
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(db::describeError(e)));
    }
    const QString all = said.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(m_user), qPrintable(all));
    QVERIFY2(!all.contains(m_sysdbaPassword) && !all.contains(m_userPassword), qPrintable(all));

    // A database made and owned by SYSDBA, with a table GIZLI, which userCannot tries to reach as
    // the program's user; it is detached before the slots run.
    db::Database foreign;
    m_foreignDatabase = m_dataDir + QStringLiteral("/SYSDBA_AIT.FDB");
    foreign.create(sysdba(m_foreignDatabase));
    foreign.executeImmediate(QStringLiteral("CREATE TABLE GIZLI (A INTEGER)"));
    foreign.detach();
}

void TstServerErisim::cleanupTestCase()
{
    // Nothing was made if initTestCase skipped.
    if (m_server.isEmpty())
        return;
    // Every database file under the temp folder, including those of later slots in subfolders.
    // QDir::CaseSensitive is not given, so the filter also matches .fdb names. Each file is
    // dropped as SYSDBA, and abandon is called when the attach or the drop throws.
    QDirIterator it(m_tmp.root(), {QStringLiteral("*.FDB")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        db::Database d;
        try {
            d.attach(sysdba(m_server + QLatin1Char(':') + it.next()));
            d.drop();
        } catch (const db::DbError&) {
            d.abandon();
        }
    }
    // A user that cannot be dropped is only reported as a warning, so cleanup goes on with the
    // rest.
    for (const QString& user : qAsConst(m_usersMade)) {
        try {
            dropUser(user);
        } catch (const db::DbError& e) {
            qWarning("user %s left on the test server: %s", qPrintable(user),
                     qPrintable(e.engineText()));
        }
    }
}

void TstServerErisim::setUpWithItsOwnUser()
{
    // The settings the set-up wrote must load and hold the program's user and password. Masked by
    // kOpen, the file's permissions must be read and write for its owner and nothing more.
    data::DbSettings s(m_result.settingsFile);
    QVERIFY(s.load());
    QCOMPARE(s.dbUser(), m_user);
    QCOMPARE(s.dbPassword(), m_userPassword);
    // The file holds a password: its owner alone reads and writes it.
    QCOMPARE(QFile::permissions(m_result.settingsFile) & kOpen,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // SYSDBA's password was used, not kept, anywhere in the program's folder.
    QDirIterator it(m_tmp.path(QStringLiteral("bin")), QDir::Files, QDirIterator::Subdirectories);
    // Every file under the program folder is read whole and searched for SYSDBA's password as
    // UTF-8 bytes.
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains(m_sysdbaPassword.toUtf8()), qPrintable(f.fileName()));
    }
    // Nor left a database of its own behind.
    QVERIFY(!QFileInfo::exists(m_tmp.path(QStringLiteral("veri/Kurulum_kullanici.fdb"))));

    // Each of the three databases the set-up made must be owned by the program's user, as
    // MON$DATABASE tells SYSDBA.
    for (const QString& database :
         {m_result.directoryDatabase, m_result.templateDatabase, m_result.companyDatabase}) {
        QCOMPARE(scalarText(sysdba(database), QStringLiteral("SELECT MON$OWNER FROM MON$DATABASE")),
                 m_user);
    }
    // Not the server's administrator.
    QCOMPARE(testsupport::committedRows(
                 sysdba(m_result.directoryDatabase),
                 QStringLiteral("SELECT SEC$ADMIN FROM SEC$USERS WHERE SEC$USER_NAME = '%1'")
                     .arg(m_user))
                 .value(0)
                 .value(0)
                 .toBool(),
             false);
}

void TstServerErisim::programLogsInAndWorks()
{
    // Program context on the installed folder. The login form is filled in as a user would type
    // it, and setShowMainWindow gets an empty function so no main window opens. tamam must succeed
    // without any message box.
    data::AppContext ctx(m_tmp.path(QStringLiteral("bin")));
    {
        app::TFrm_Giris login(ctx);
        login.setShowMainWindow([] {});
        login.show();
        login.firmaKodu()->setEditText(QStringLiteral("OFIS"));
        login.kullaniciAdi()->setText(QStringLiteral("YONETICI"));
        login.sifre()->setText(QStringLiteral("yonetici1"));
        QVERIFY(login.tamam());
        QVERIFY(ui::MessageBox::takeShown().isEmpty());
    }
    // The login leaves the data module attached as the program's user, which CURRENT_USER on the
    // server confirms.
    QCOMPARE(ctx.dm.IBDatabase.params().user, m_user);
    {
        db::Transaction t(ctx.dm.IBDatabase);
        QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"))
                     .toString()
                     .trimmed(),
                 m_user);
    }

    // A new company: the server makes its database, owned by the program's user.
    app::NewCompanyDatabase company(ctx.paths, ctx.dbSettings);
    // NewCompanyDatabase makes a company from the same paths and settings at a fixed time, and its
    // file must be owned by the program's user too.
    QVERIFY2(company.create(QDateTime(QDate(2026, 3, 5), QTime(1, 2, 3))),
             qPrintable(company.error()));
    QCOMPARE(
        scalarText(sysdba(company.file()), QStringLiteral("SELECT MON$OWNER FROM MON$DATABASE")),
        m_user);

    // An issue posted and committed as the entry does it.
    data::CompanyModule dm;
    // A separate data module on the new company. Tanker 1 is added holding 10000 litres of a 20000
    // capacity, along with vehicle '34 SNC 01', and both are committed before the entry starts.
    dm.connect(company.file(), ctx.dbSettings);
    {
        db::Transaction t(dm.IBDatabase);
        db::Query::exec(t, QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, "
                                          "KAPASITESI, BASLANGICMIKTARI) VALUES (1, 'TANKER 1', "
                                          "20000, 10000)"));
        db::Query::exec(t, QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, "
                                          "DEPO_KAPASITE) VALUES (1, '34 SNC 01', 0, 500)"));
        t.commit();
    }
    fuel::IssueComputations comp(dm);
    db::Dataset& issue = dm.Tbl_Cikis;
    // The same calls as the issue entry, in its order: read an empty row, start a new issue,
    // choose plate then tanker, type the litres, then litresLeft and postAndReread before the
    // commit.
    fuel::readIssueRow(issue, QVariant());
    fuel::startNewIssue(issue);
    issue.setValue(QStringLiteral("ARACPLAKANO"), QStringLiteral("34 SNC 01"));
    comp.plateChosen();
    issue.setValue(QStringLiteral("CIKISYAPILANTANKER"), 1);
    comp.tankerChosen();
    issue.setValue(QStringLiteral("ALINANLITRE"), 120.0);
    comp.litresLeft();
    comp.postAndReread();
    dm.Tr_Edit.commit();
    // Read as SYSDBA, exactly one issue of 120 litres must be stored.
    const auto stock = testsupport::committedRows(
        sysdba(company.file()),
        QStringLiteral("SELECT COUNT(*), SUM(ALINANLITRE) FROM AKARYAKIT_CIKIS"));
    QCOMPARE(stock.value(0).value(0).toInt(), 1);
    QCOMPARE(stock.value(0).value(1).toDouble(), 120.0);
    // Disconnecting must not show any box either.
    dm.disconnect();
    QVERIFY(ui::MessageBox::takeShown().isEmpty());

    // Its backup, as Yedek Al takes it: the owner may.
    const QString backup = m_tmp.path(QStringLiteral("veri/yedek.fbk"));
    // The backup is taken with the login connection's parameters, so as the owner; a non-empty
    // file shows it went through.
    db::backupDatabase(ctx.dm.IBDatabase.params(), backup);
    QVERIFY(QFileInfo(backup).size() > 0);
}

void TstServerErisim::userCannot_data()
{
    QTest::addColumn<QString>("database"); // "own" or "foreign"
    QTest::addColumn<QString>("sql");      // empty: drop the database
    QTest::addColumn<QString>("check");    // run as SYSDBA afterwards: must give 0
    // Each row is an act only the server's administrator or a database's owner may do; userCannot
    // fills in %1 with the program's user.
    QTest::newRow("create a user") << "own"
                                   << "CREATE USER VEK_BASKA PASSWORD 'x'"
                                   << "SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = "
                                      "'VEK_BASKA'";
    QTest::newRow("make itself administrator")
        << "own"
        << "ALTER USER %1 GRANT ADMIN ROLE"
        << "SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = '%1' AND SEC$ADMIN";
    QTest::newRow("let another create databases")
        << "own"
        << "GRANT CREATE DATABASE TO USER SYSDBA_YARDIMCI"
        << "SELECT COUNT(*) FROM RDB$DB_CREATORS WHERE RDB$USER = 'SYSDBA_YARDIMCI'";
    // This check always gives 0: the refusal of the SELECT is itself what is tested.
    QTest::newRow("read a database it does not own") << "foreign"
                                                     << "SELECT COUNT(*) FROM GIZLI"
                                                     << "SELECT 0 FROM RDB$DATABASE";
    // 1 - COUNT(*) is 0 while GIZLI still exists in the foreign database, and 1 if the drop went
    // through.
    QTest::newRow("drop a database it does not own")
        << "foreign"
        << ""
        << "SELECT 1 - COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
           "'GIZLI'";
}

void TstServerErisim::userCannot()
{
    QFETCH(QString, database);
    QFETCH(QString, sql);
    QFETCH(QString, check);
    // %1 in either text becomes the program's user; texts without it stay as they are.
    for (QString* text : {&sql, &check}) {
        if (text->contains(QLatin1String("%1")))
            *text = text->arg(m_user);
    }
    const QString name =
        database == QLatin1String("own") ? m_result.companyDatabase : m_foreignDatabase;
    db::Database d;
    d.attach(asUser(name));
    // An empty sql drops the attached database, a SELECT runs in a transaction of its own, and
    // anything else runs directly; each of them must throw.
    try {
        if (sql.isEmpty())
            d.drop();
        else if (sql.startsWith(QLatin1String("SELECT"))) {
            db::Transaction t(d);
            db::Query::scalar(t, sql);
        } else {
            d.executeImmediate(sql);
        }
        QFAIL("the server let the program's user do it");
    } catch (const db::DbError& e) {
        // The refusal must be one of the server's permission errors: a text with "permission", or
        // "not a member of SQL role" for the admin role.
        QVERIFY2(e.engineText().contains(QLatin1String("permission")) ||
                     e.engineText().contains(QLatin1String("not a member of SQL role")),
                 qPrintable(e.engineText()));
    }
    // After a refused act the attachment may still be open, so it is detached only if it is.
    if (d.isAttached())
        d.detach();
    // RDB$RELATIONS lists the tables of the database it is read in, so that check runs in the
    // foreign database; the other checks run in the directory database, all as SYSDBA.
    const QString checkedIn = check.contains(QLatin1String("RDB$RELATIONS"))
                                  ? m_foreignDatabase
                                  : m_result.directoryDatabase;
    QCOMPARE(scalarText(sysdba(checkedIn), check), QStringLiteral("0"));
}

void TstServerErisim::refusedBeforeAnything_data()
{
    QTest::addColumn<QString>("dbUser");
    QTest::addColumn<QString>("dbPassword");
    QTest::addColumn<QString>("sysdbaPassword");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("message");
    // Each row breaks one rule the set-up checks before touching anything: SYSDBA or no user, a
    // name with a space and a semicolon, a name with Turkish letters, no password, a data folder
    // without the server prefix, or a wrong SYSDBA password.
    QTest::newRow("SYSDBA itself") << "SYSDBA"
                                   << "x" << m_sysdbaPassword << false << "SYSDBA olamaz";
    QTest::newRow("no user") << ""
                             << "x" << m_sysdbaPassword << false << "SYSDBA olamaz";
    QTest::newRow("a name that is no plain identifier")
        << "VEK PROGRAM; DROP"
        << "x" << m_sysdbaPassword << false << "bir harfle başlamalı";
    QTest::newRow("a Turkish letter") << "VEK_ŞOFÖR"
                                      << "x" << m_sysdbaPassword << false << "bir harfle başlamalı";
    QTest::newRow("no password") << "VEK_YOK"
                                 << "" << m_sysdbaPassword << false << "--db-sifre";
    QTest::newRow("a local folder") << "VEK_YOK"
                                    << "x" << m_sysdbaPassword << true << "yalnızca veri klasörü";
    QTest::newRow("wrong SYSDBA password") << "VEK_YOK"
                                           << "x" << (m_sysdbaPassword + QStringLiteral("yanlis"))
                                           << false << "SYSDBA şifresini kabul etmedi";
}

void TstServerErisim::refusedBeforeAnything()
{
    QFETCH(QString, dbUser);
    QFETCH(QString, dbPassword);
    QFETCH(QString, sysdbaPassword);
    QFETCH(bool, local);
    QFETCH(QString, message);
    // A fresh folder for each row, so the checks below see only what this row could have made.
    testsupport::TempFolder tmp;
    const QString data = tmp.path(QStringLiteral("veri"));
    QVERIFY(QDir().mkpath(data));
    for (const QString& d : {tmp.root(), data})
        QVERIFY(QFile::setPermissions(d, kOpen));
    setup::InstallOptions o = options(tmp.path(QStringLiteral("bin")));
    // local gives the bare path; the other rows give the server-qualified one.
    o.dataDir = local ? data : m_server + QLatin1Char(':') + data;
    o.dbUser = dbUser;
    o.dbPassword = dbPassword;
    o.sysdbaPassword = sysdbaPassword;
    try {
        setup::Installer(o).run();
        QFAIL("the set-up went ahead");
    } catch (const setup::SetupError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        // Even when it refuses, the message must not contain SYSDBA's password.
        QVERIFY2(!e.message().contains(m_sysdbaPassword), qPrintable(e.message()));
    }
    // Nothing may be in the data folder, no settings file may exist, and no VEK_YOK user may
    // exist, VEK_YOK being the name most rows use.
    QCOMPARE(QDir(data).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(!QFileInfo::exists(tmp.path(QStringLiteral("bin/Ayarlar/Db_Ayar.ini"))));
    QCOMPARE(scalarText(sysdba(m_result.directoryDatabase),
                        QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = "
                                       "'VEK_YOK'")),
             QStringLiteral("0"));
}

void TstServerErisim::administratorIsRefused()
{
    // A user given without SYSDBA's password is taken as it is, unless it holds the
    // server's administrator rights.
    const QString admin = m_user + QStringLiteral("A");
    {
        // The administrator user is made as SYSDBA with the admin role and the right to create
        // databases, then recorded for cleanup.
        db::Database d;
        d.attach(sysdba(m_result.directoryDatabase));
        d.executeImmediate(
            QStringLiteral("CREATE USER %1 PASSWORD 'yonet1' GRANT ADMIN ROLE").arg(admin));
        d.executeImmediate(QStringLiteral("GRANT CREATE DATABASE TO USER %1").arg(admin));
        d.detach();
    }
    m_usersMade << admin;
    testsupport::TempFolder tmp;
    const QString data = tmp.path(QStringLiteral("veri"));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/Bos_Data")));
    for (const QString& d : {tmp.root(), data, data + QStringLiteral("/Bos_Data")})
        QVERIFY(QFile::setPermissions(d, kOpen));
    setup::InstallOptions o = options(tmp.path(QStringLiteral("bin")));
    o.dataDir = m_server + QLatin1Char(':') + data;
    o.dbUser = admin;
    o.dbPassword = QStringLiteral("yonet1");
    // With no SYSDBA password the set-up takes the given user as it is. It must stop with a
    // message naming RDB$ADMIN before anything is made in Bos_Data or the settings.
    o.sysdbaPassword.clear();
    try {
        setup::Installer(o).run();
        QFAIL("the set-up went ahead with an administrator");
    } catch (const setup::SetupError& e) {
        QVERIFY2(e.message().contains(QLatin1String("RDB$ADMIN")), qPrintable(e.message()));
    }
    QCOMPARE(
        QDir(data + QStringLiteral("/Bos_Data")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
    QVERIFY(!QFileInfo::exists(tmp.path(QStringLiteral("bin/Ayarlar/Db_Ayar.ini"))));
}

void TstServerErisim::cutOffAfterTheUserRunsAgain()
{
    // The tool stopped dead right after making the user: the same command completes.
    const QString user = m_user + QStringLiteral("K");
    // Recorded before the tool runs, since the tool is what makes this user.
    m_usersMade << user;
    const QString data = m_tmp.path(QStringLiteral("kesik/veri"));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/Bos_Data")));
    for (const QString& d :
         {m_tmp.path(QStringLiteral("kesik")), data, data + QStringLiteral("/Bos_Data")})
        QVERIFY(QFile::setPermissions(d, kOpen));
    const QString bin = m_tmp.path(QStringLiteral("kesik/bin"));
    // Runs the set-up executable in its own process; VEK_KURULUM_DUR names the step where it
    // stops, and an empty value lets it run through. SYSDBA's password is given as "-", written on
    // standard input with a newline, and then the channel is closed. The wait is up to 120 s, and
    // a crash maps to -1 because exitCode means nothing then.
    const auto runTool = [&](const QByteArray& stopAt) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEK_KURULUM_DUR"), QString::fromLatin1(stopAt));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(VEK_KURULUM_EXE),
                   {QStringLiteral("--program-klasoru"), bin, QStringLiteral("--veri-klasoru"),
                    m_server + QLatin1Char(':') + data, QStringLiteral("--sifre"),
                    QStringLiteral("yonetici1"), QStringLiteral("--db-kullanici"), user,
                    QStringLiteral("--db-sifre"), m_userPassword, QStringLiteral("--sysdba-sifre"),
                    QStringLiteral("-")});
        tool.waitForStarted();
        tool.write(m_sysdbaPassword.toUtf8() + '\n');
        tool.closeWriteChannel();
        tool.waitForFinished(120000);
        return tool.exitStatus() == QProcess::CrashExit ? -1 : tool.exitCode();
    };
    // Stopped at "kullanici", the tool crashes, leaving Kurulum_kullanici.fdb in the data folder
    // and no settings written yet.
    QCOMPARE(runTool("kullanici"), -1);
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/Kurulum_kullanici.fdb")));
    QVERIFY(!QFileInfo::exists(bin + QStringLiteral("/Ayarlar/Db_Ayar.ini")));

    // The same command run again must exit with 0, remove the leftover file, write settings naming
    // this user and make FIRMA.FDB owned by it.
    QCOMPARE(runTool(""), 0);
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/Kurulum_kullanici.fdb")));
    data::DbSettings s(bin + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
    QVERIFY(s.load());
    QCOMPARE(s.dbUser(), user);
    QCOMPARE(scalarText(sysdba(m_server + QLatin1Char(':') + data + QStringLiteral("/FIRMA.FDB")),
                        QStringLiteral("SELECT MON$OWNER FROM MON$DATABASE")),
             user);
}

void TstServerErisim::wrongPasswordsLeaveNoTrace_data()
{
    QTest::addColumn<QString>("where");    // login, database or setup
    QTest::addColumn<QString>("password"); // the wrong one typed or written
    QTest::addColumn<QString>("shows");    // what is said instead
    // The three places a wrong password can come in, each with the text expected instead: the
    // login form, the settings file, and SYSDBA's password on the set-up tool's command line.
    QTest::newRow("the user's password at the login") << "login"
                                                      << "Yanl1ş-kullanıcı"
                                                      << "Yanlış Şifre";
    QTest::newRow("the database password of Db_Ayar.ini")
        << "database"
        << "Yanl1ş-veritabanı"
        << "Ayarlar/Db_Ayar.ini dosyasındaki değerleri";
    QTest::newRow("SYSDBA's password given to the set-up tool") << "setup"
                                                                << "Yanl1ş-sysdba"
                                                                << "SYSDBA şifresini kabul etmedi";
}

void TstServerErisim::wrongPasswordsLeaveNoTrace()
{
    QFETCH(QString, where);
    QFETCH(QString, password);
    QFETCH(QString, shows);
    testsupport::TempFolder tmp;
    QString output;
    g_logged.clear();
    // Every line logged until the handler is restored is kept in g_logged, so the log is searched
    // for secrets too.
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    // The tool must exit with 1 within 60 s. Its standard output and error are searched, and no
    // message box is required of it.
    if (where == QLatin1String("setup")) {
        QProcess tool;
        tool.start(QStringLiteral(VEK_KURULUM_EXE),
                   {QStringLiteral("--program-klasoru"), tmp.path(QStringLiteral("bin")),
                    QStringLiteral("--veri-klasoru"), m_dataDir + QStringLiteral("/yeni"),
                    QStringLiteral("--sifre"), QStringLiteral("yonetici1"),
                    QStringLiteral("--db-kullanici"), QStringLiteral("VEK_YOK"),
                    QStringLiteral("--db-sifre"), m_userPassword, QStringLiteral("--sysdba-sifre"),
                    password});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    } else {
        // A copy of the installation's program folder, its settings as the program wrote them.
        const QString bin = tmp.path(QStringLiteral("bin"));
        // A settings file written as the program writes it, pointing at the installed data folder;
        // only the password under test is wrong, and the other stays right.
        QVERIFY(QDir().mkpath(bin + QStringLiteral("/Ayarlar")));
        data::DbSettings settings(bin + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
        settings.setValue(data::DbSetting::DatabaseFolder, m_dataDir);
        settings.setValue(data::DbSetting::DbUser, m_user);
        settings.setValue(data::DbSetting::DbPassword,
                          where == QLatin1String("database") ? password : m_userPassword);
        QVERIFY(settings.save());
        data::AppContext ctx(bin);
        app::TFrm_Giris login(ctx);
        login.setShowMainWindow([] {});
        login.show();
        login.firmaKodu()->setEditText(QStringLiteral("OFIS"));
        login.kullaniciAdi()->setText(QStringLiteral("YONETICI"));
        login.sifre()->setText(where == QLatin1String("login") ? password
                                                               : QStringLiteral("yonetici1"));
        // The login must fail, and at least one box must have been shown.
        QVERIFY(!login.tamam());
    }
    // The handler is restored before the results are gathered, so only the program's own lines are
    // searched.
    qInstallMessageHandler(previous);
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    if (where != QLatin1String("setup"))
        QVERIFY(!shown.isEmpty());
    for (const ui::MessageBox::Shown& box : shown)
        output += QLatin1Char('\n') + box.caption + QLatin1Char('\n') + box.text;
    output += QLatin1Char('\n') + g_logged.join(QLatin1Char('\n'));
    // The gathered text (tool output or boxes, plus the log) must hold the expected message.
    QVERIFY2(output.contains(shows), qPrintable(output));
    // Neither the wrong password nor any right one, nor the stored hash of the user's.
    const QString hash = scalarText(sysdba(m_result.directoryDatabase),
                                    QStringLiteral("SELECT SIFRE FROM KULLANICI"));
    // The user's stored SIFRE from KULLANICI in the directory database, checked to be non-empty
    // before it is searched for.
    QVERIFY(!hash.isEmpty());
    // The gathered text must contain none of these: the wrong password, the user's, SYSDBA's, the
    // login password or the hash.
    for (const QString& secret :
         {password, m_userPassword, m_sysdbaPassword, QStringLiteral("yonetici1"), hash})
        QVERIFY2(!output.contains(secret), qPrintable(output));
}

QTEST_MAIN(TstServerErisim)
#include "tst_server_erisim.moc"
