// How the program ends and what it shares: signals and a lost display end it cleanly,
// a second process and the engine's tools work beside it, a backup is taken while it
// holds the database, and a silent server is given up on after a few seconds.
//
// Some cases run a child process: the real program (under Xvfb, when installed), or
// this test program itself in one of the helper modes at the bottom.
#include <signal.h>
#include <sys/types.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include "app/CleanExit.h"
#include "app/Commands.h"
#include "app/TFrm_Ana_Form.h"
#include "app/TFrm_Giris.h"
#include "app/TFrm_Yedek_Al.h"
#include "data/AcilisSettings.h"
#include "data/AppContext.h"
#include "data/DbSettings.h"
#include "db/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Engine.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using testsupport::committedRows;
using testsupport::embeddedParams;

namespace {

constexpr int committedId = 9001;   // saved by the program before it is told to end
constexpr int uncommittedId = 9002; // posted, never saved
constexpr int otherProcessId = 9100;

QString firmaDb(const testsupport::TempInstallation& inst)
{
    return inst.dataDir() + QStringLiteral("/FIRMA.FDB");
}

// Attachments of another process to a database, as the monitoring tables of the
// shared engine report them.
int attachmentsOf(qint64 pid, const QString& database)
{
    try {
        const auto rows = committedRows(
            embeddedParams(database),
            QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$SERVER_PID = %1 "
                           "and MON$ATTACHMENT_ID <> CURRENT_CONNECTION")
                .arg(pid));
        return rows.value(0).value(0).toInt();
    } catch (const db::DbError& e) {
        // Said once for each new reason, so that a failed wait shows why.
        static QString last;
        if (e.engineText() != last) {
            last = e.engineText();
            qWarning("monitoring query failed: %s", qPrintable(last));
        }
        return -1;
    }
}

// Whether a process has a file open, as /proc tells. The engine inside the program
// opens the database file itself, so this says the program has attached; the
// monitoring tables cannot tell it reliably, since a snapshot taken in another process
// does not always include the program's attachments.
bool hasFileOpen(qint64 pid, const QString& file)
{
    const QString wanted = QFileInfo(file).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == wanted)
            return true;
    return false;
}

QVector<int> santiyeIds(const QString& database)
{
    QVector<int> ids;
    for (const auto& row :
         committedRows(embeddedParams(database),
                       QStringLiteral("select ID from SANTIYE where ID >= 9000 order by ID")))
        ids.append(row.value(0).toInt());
    return ids;
}

// Ends a child by its id: SIGTERM, then SIGKILL after a grace period.
void endChild(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    if (!p.waitForFinished(5000)) {
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(5000);
    }
}

// An X server of our own for the real program.
class XServer
{
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        m_process.setProgram(xvfb);
        m_process.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1280x1024x24")});
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        QByteArray out;
        while (!out.contains('\n') && t.elapsed() < 10000) {
            m_process.waitForReadyRead(200);
            out += m_process.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_display = QStringLiteral(":%1").arg(number);
        return true;
    }
    QString display() const { return m_display; }
    void kill()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
    ~XServer() { endChild(m_process); }

private:
    QProcess m_process;
    QString m_display;
};

QProcessEnvironment childEnvironment(const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    return env;
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

class TestExit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void engineRootRunsSharedMode();
    void secondProcessBesideOpenDatabase();
    void backupWhileOpen();
    void silentServerGivenUp();
    void silentServerAtLogin();

    void signalRollsBackOpenWork_data();
    void signalRollsBackOpenWork();
    void exitAfterLostConnection();

    void programEndsOnSignal_data();
    void programEndsOnSignal();
    void programEndsOnLostDisplay();

private:
    void startProgram(QProcess& program, const QString& display, bool login);
    void expectCleanEnd(QProcess& program, qint64 pid);
    std::unique_ptr<testsupport::TempInstallation> m_inst;
    QString m_program; // the real program, copied beside the installation's settings
};

void TestExit::initTestCase()
{
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    // The program finds Ayarlar beside its executable.
    m_program = m_inst->programDir() + QStringLiteral("/vek-akaryakit");
    QVERIFY(QFile::copy(QStringLiteral(VEK_PROGRAM), m_program));
    QFile::setPermissions(m_program, QFile::permissions(m_program) | QFileDevice::ExeOwner);

    data::AcilisSettings acilis(m_inst->programDir() + QStringLiteral("/Ayarlar/Acilis.ini"));
    acilis.setLogin(true, testsupport::TempInstallation::companyCode(),
                    testsupport::TempInstallation::user(),
                    testsupport::TempInstallation::password());
    QVERIFY(acilis.save());
}

void TestExit::init()
{
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
}

void TestExit::cleanup()
{
    ui::FileDialog::clearAnswer();
    ui::MessageBox::setTestMode(false);
    // Rows of one case do not reach the next.
    db::Database d;
    d.attach(embeddedParams(m_inst->companyDatabase()));
    d.executeImmediate(QStringLiteral("delete from SANTIYE where ID >= 9000"));
}

void TestExit::engineRootRunsSharedMode()
{
    const QString root = db::engine::prepareRoot();
    QCOMPARE(QString::fromLocal8Bit(qgetenv("FIREBIRD")), root);
    QFile conf(root + QStringLiteral("/firebird.conf"));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = conf.readAll().split('\n');
    QVERIFY(lines.contains(QByteArray(db::engine::sharedModeLine)));
    int modeLines = 0;
    for (const QByteArray& line : lines)
        modeLines += line.trimmed().startsWith("ServerMode") ? 1 : 0;
    QCOMPARE(modeLines, 1);
    QVERIFY(QFileInfo(root + QStringLiteral("/plugins/libEngine12.so")).exists());
    QVERIFY(QFileInfo(root + QStringLiteral("/firebird.msg")).exists());
}

void TestExit::secondProcessBesideOpenDatabase()
{
    auto ctx = m_inst->openCompany();
    db::Query held(ctx->dm.Tr_List, QStringLiteral("select count(*) from SANTIYE"));
    held.execute();

    QProcess writer;
    writer.setProcessEnvironment(childEnvironment(QString()));
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--yaz"), m_inst->companyDatabase()});
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitCode(), 0);
    QVERIFY2(writer.readAllStandardOutput().contains("YAZILDI"),
             writer.readAllStandardError().constData());

    // The row the other process committed, as this connection reads it.
    db::Query q(ctx->dm.Tr_Edit1, QStringLiteral("select count(*) from SANTIYE where ID = :id"));
    q.setParam(QStringLiteral("id"), otherProcessId);
    q.execute();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);

    // The engine's own tool with the same root folder reads it too.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        QSKIP("isql-fb is not installed");
    QProcess tool;
    tool.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                      m_inst->companyDatabase()});
    QVERIFY(tool.waitForStarted());
    tool.write("select 'SAYI=' || count(*) from SANTIYE where ID = 9100;\n");
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(30000));
    const QByteArray out = tool.readAllStandardOutput() + tool.readAllStandardError();
    QVERIFY2(out.contains("SAYI=1"), out.constData());
}

void TestExit::backupWhileOpen()
{
    auto ctx = m_inst->openCompany();
    {
        db::Query q(ctx->dm.Tr_Edit1, QStringLiteral("insert into SANTIYE (ID, SANTIYE_ADI) "
                                                     "values (9001, 'KAYDEDİLDİ')"));
        q.execute();
        ctx->dm.Tr_Edit1.commitRetaining();
        db::Query open(ctx->dm.Tr_Edit, QStringLiteral("insert into SANTIYE (ID, SANTIYE_ADI) "
                                                       "values (9002, 'BEKLİYOR')"));
        open.execute();
    }

    testsupport::TempFolder folder;
    app::TFrm_Yedek_Al window(*ctx);
    QVERIFY(window.dosya()->text().endsWith(QStringLiteral(".fbk")));
    // Without a suffix the file gets ".fbk".
    ui::FileDialog::setAnswer(folder.path(QStringLiteral("yedek")));
    window.gozatButton()->click();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    const QString file = folder.path(QStringLiteral("yedek.fbk"));
    QCOMPARE(window.yedekAl(), file);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(file).size() > 0);
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().caption, QStringLiteral("Bilgi"));
    QVERIFY2(shown.first().text.startsWith(QStringLiteral("Yedek alındı:")),
             qPrintable(shown.first().text));
    // The program's work goes on afterwards.
    ctx->dm.Tr_Edit.rollbackRetaining();

    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty())
        QSKIP("gbak is not installed");
    const QString restored = folder.path(QStringLiteral("geri.fdb"));
    QProcess tool;
    tool.start(gbak, {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), file,
                      restored});
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    QCOMPARE(santiyeIds(restored), QVector<int>{committedId});
}

void TestExit::silentServerGivenUp()
{
    // Takes the connection (the system's backlog does) and never says a word.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    db::ConnectionParams p;
    p.databaseName = QStringLiteral("127.0.0.1/%1:/tmp/yok/DATA.FDB").arg(silent.serverPort());
    p.password = QStringLiteral("x");
    p.connectTimeoutSeconds = 2;
    QElapsedTimer t;
    t.start();
    db::Database d;
    try {
        d.attach(p);
        QFAIL("a silent server was taken for a database");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::DbError::Kind::ServerNotAnswering);
    }
    QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
}

void TestExit::silentServerAtLogin()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    testsupport::TempFolder folder;
    const QString programDir = folder.path(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(programDir + QStringLiteral("/Ayarlar")));
    data::DbSettings settings(programDir + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
    settings.setValue(data::DbSetting::DatabaseFolder,
                      QStringLiteral("127.0.0.1/%1:/tmp/yok").arg(silent.serverPort()));
    QVERIFY(settings.save());

    data::AppContext ctx(programDir);
    app::TFrm_Giris login(ctx);
    QElapsedTimer t;
    t.start();
    QVERIFY(!login.prepare());
    QVERIFY2(t.elapsed() < 15000, qPrintable(QString::number(t.elapsed())));
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.contains(QStringLiteral("yanıt vermedi")),
             qPrintable(shown.first().text));
}

void TestExit::signalRollsBackOpenWork_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A program with saved and unsaved work and a modal screen open is told to end.
void TestExit::signalRollsBackOpenWork()
{
    QFETCH(int, sig);
    QProcess child;
    child.setProcessEnvironment(childEnvironment(QString()));
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--acik-is"), m_inst->programDir(), m_inst->companyDatabase()});
    QVERIFY(child.waitForStarted());
    QVERIFY2(waitFor(
                 [&] {
                     return child.readAllStandardOutput().contains("HAZIR") ||
                            child.state() == QProcess::NotRunning;
                 },
                 60000),
             "the child did not get ready");
    QCOMPARE(child.state(), QProcess::Running);
    QTest::qWait(300); // the modal screen is open now
    const qint64 pid = child.processId();
    ::kill(static_cast<pid_t>(pid), sig);
    expectCleanEnd(child, pid);
    QCOMPARE(santiyeIds(m_inst->companyDatabase()), QVector<int>{committedId});
}

// The connection is gone under the main window (the engine shut down); leaving through
// "Programdan Çıkış" still ends the program normally.
void TestExit::exitAfterLostConnection()
{
    QProcess child;
    child.setProcessEnvironment(childEnvironment(QString()));
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--baglanti-koptu"), m_inst->programDir(), m_inst->companyDatabase()});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    QVERIFY(child.readAllStandardOutput().contains("CIKTI"));
    QCOMPARE(santiyeIds(m_inst->companyDatabase()), QVector<int>{});
}

void TestExit::startProgram(QProcess& program, const QString& display, bool login)
{
    QProcessEnvironment env = childEnvironment(display);
    if (login)
        env.insert(QStringLiteral("VEK_ANIMSANAN_GIRIS"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.start(m_program, QStringList());
    QVERIFY(program.waitForStarted());
    // Logged in: the company database is open; at the login, the directory database.
    const QString database = login ? m_inst->companyDatabase() : firmaDb(*m_inst);
    const qint64 pid = program.processId();
    QVERIFY2(
        waitFor(
            [&] { return hasFileOpen(pid, database) || program.state() == QProcess::NotRunning; },
            60000),
        "the program did not open its database");
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
}

void TestExit::expectCleanEnd(QProcess& program, qint64 pid)
{
    QElapsedTimer t;
    t.start();
    const bool ended = program.waitForFinished(10000);
    if (!ended)
        endChild(program);
    QVERIFY2(ended, "the program was still running ten seconds later");
    QVERIFY2(program.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("ended by signal %1").arg(program.exitCode())));
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    // Nothing of it is left in the databases, and they open at once.
    t.restart();
    QCOMPARE(attachmentsOf(pid, m_inst->companyDatabase()), 0);
    QCOMPARE(attachmentsOf(pid, firmaDb(*m_inst)), 0);
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
}

void TestExit::programEndsOnSignal_data()
{
    QTest::addColumn<int>("sig");
    QTest::addColumn<bool>("login");
    for (bool login : {false, true}) {
        const char* where = login ? "main window" : "login";
        QTest::addRow("SIGTERM at the %s", where) << int(SIGTERM) << login;
        QTest::addRow("SIGINT at the %s", where) << int(SIGINT) << login;
        QTest::addRow("SIGHUP at the %s", where) << int(SIGHUP) << login;
    }
}

void TestExit::programEndsOnSignal()
{
    QFETCH(int, sig);
    QFETCH(bool, login);
    XServer x;
    if (!x.start())
        QSKIP("Xvfb is not installed");
    QProcess program;
    startProgram(program, x.display(), login);
    if (QTest::currentTestFailed())
        return endChild(program);
    const qint64 pid = program.processId();
    ::kill(static_cast<pid_t>(pid), sig);
    expectCleanEnd(program, pid);
}

void TestExit::programEndsOnLostDisplay()
{
    XServer x;
    if (!x.start())
        QSKIP("Xvfb is not installed");
    QProcess program;
    startProgram(program, x.display(), true);
    if (QTest::currentTestFailed())
        return endChild(program);
    const qint64 pid = program.processId();
    x.kill();
    expectCleanEnd(program, pid);
}

// --- Helper modes -----------------------------------------------------------------

namespace {

void openContext(data::AppContext& ctx, const QString& companyDb)
{
    ctx.loadDbSettings();
    ctx.firma.connect(ctx.paths, ctx.dbSettings);
    ctx.dm.connect(companyDb, ctx.dbSettings);
}

void insertSantiye(db::Transaction& t, int id)
{
    db::Query q(t, QStringLiteral("insert into SANTIYE (ID, SANTIYE_ADI) values (:id, 'X')"));
    q.setParam(QStringLiteral("id"), id);
    q.execute();
}

// --yaz <database>: another process writes a row and commits.
int writeRow(const QString& database)
{
    db::Database d;
    d.attach(embeddedParams(database));
    db::Transaction t(d);
    insertSantiye(t, otherProcessId);
    t.commit();
    d.detach();
    db::engine::shutdown();
    std::printf("YAZILDI\n");
    return 0;
}

// --acik-is <program dir> <company database>: the main window over the company with a
// saved row and an unsaved one, and a modal screen open; waits to be told to end.
int holdOpenWork(const QString& programDir, const QString& companyDb)
{
    app::CleanExit::install();
    app::registerScreens();
    data::AppContext ctx(programDir);
    openContext(ctx, companyDb);
    insertSantiye(ctx.dm.Tr_Edit1, committedId);
    ctx.dm.Tr_Edit1.commitRetaining();
    // Tr_Edit commits what is open when the program ends through its own exit.
    insertSantiye(ctx.dm.Tr_Edit, uncommittedId);
    app::TFrm_Ana_Form window(ctx);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        std::printf("HAZIR\n");
        std::fflush(stdout);
        window.openCommand(QStringLiteral("TFrm_Santiye"));
    });
    QApplication::exec();
    app::CleanExit::finish();
    return 3; // not reached: the signal ends the process
}

// --baglanti-koptu <program dir> <company database>: the engine goes away under the main
// window with work open; "Programdan Çıkış", "Evet".
int exitAfterLostConnection(const QString& programDir, const QString& companyDb)
{
    app::CleanExit::install();
    data::AppContext ctx(programDir);
    openContext(ctx, companyDb);
    insertSantiye(ctx.dm.Tr_Edit, uncommittedId);
    app::TFrm_Ana_Form window(ctx);
    window.show();
    db::engine::shutdown();
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    window.programdanCikis();
    std::printf("CIKTI\n");
    std::fflush(stdout);
    return 0;
}

int helperMain(int argc, char** argv)
{
    app::CleanExit::takeSignals();
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    try {
        if (args.value(1) == QLatin1String("--yaz"))
            return writeRow(args.value(2));
        if (args.value(1) == QLatin1String("--acik-is"))
            return holdOpenWork(args.value(2), args.value(3));
        if (args.value(1) == QLatin1String("--baglanti-koptu"))
            return exitAfterLostConnection(args.value(2), args.value(3));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(db::describeError(e)));
        return 2;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (QByteArray(argv[1]) == "--yaz" || QByteArray(argv[1]) == "--acik-is" ||
                     QByteArray(argv[1]) == "--baglanti-koptu"))
        return helperMain(argc, argv);
    QApplication application(argc, argv);
    TestExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exit.moc"
