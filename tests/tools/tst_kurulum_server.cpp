// The set-up tool against a real Firebird server: an installation whose database folder
// is "host/port:/path", where the company database is built over the server.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "Installer.h"
#include "data/DbSettings.h"
#include "data/PasswordHash.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"

namespace {
const auto kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                   QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::WriteGroup |
                   QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
}

class TstKurulumServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsOverTheServer();
    void secondRunRefuses();
    void missingFolderOnAnotherHostIsNamed();

private:
    db::ConnectionParams remote(const QString& name) const;
    setup::InstallOptions options() const;

    QString m_server;
    QString m_password;
    testsupport::TempFolder m_tmp;
    setup::InstallResult m_result;
};

db::ConnectionParams TstKurulumServer::remote(const QString& name) const
{
    db::ConnectionParams p;
    p.databaseName = name;
    p.user = QStringLiteral("SYSDBA");
    p.password = m_password;
    return p;
}

setup::InstallOptions TstKurulumServer::options() const
{
    setup::InstallOptions o;
    o.programDir = m_tmp.path(QStringLiteral("bin"));
    o.dataDir = m_server + QLatin1Char(':') + m_tmp.path(QStringLiteral("veri"));
    o.companyCode = QStringLiteral("SUNUCU");
    o.password = QStringLiteral("gizli");
    o.dbPassword = m_password;
    o.now = QDateTime(QDate(2025, 1, 2), QTime(9, 8, 7));
    o.demo = true;
    o.issueCount = 50;
    return o;
}

void TstKurulumServer::initTestCase()
{
    m_server = qEnvironmentVariable("VEK_FB_SERVER");
    m_password = qEnvironmentVariable("VEK_FB_PASSWORD");
    if (m_server.isEmpty())
        QSKIP("VEK_FB_SERVER is not set: CTest starts the server for this test");
    // The server process writes the files, so the folder must be its to write in. Bos_Data
    // is not made here: the server cannot make folders, the tool makes it beside the
    // folder above it.
    const QString data = m_tmp.path(QStringLiteral("veri"));
    QVERIFY(QDir().mkpath(data));
    for (const QString& d : {m_tmp.root(), data})
        QVERIFY(QFile::setPermissions(d, kOpen));
    m_result = setup::Installer(options()).run();
    QVERIFY(QFileInfo(data + QStringLiteral("/Bos_Data")).isDir());
    QCOMPARE(QFileInfo(data + QStringLiteral("/Bos_Data")).permissions(), kOpen);
}

void TstKurulumServer::installsOverTheServer()
{
    const QString folder = options().dataDir;
    QCOMPARE(m_result.companyDatabase, folder + QStringLiteral("/2025_09_08_07.FDB"));

    data::DbSettings s(m_result.settingsFile);
    QVERIFY(s.load());
    QCOMPARE(s.databaseFolder(), folder);
    QCOMPARE(s.dbPassword(), m_password);

    db::Database directory;
    directory.attach(remote(m_result.directoryDatabase));
    {
        db::Transaction t(directory);
        QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM "
                                                     "WHERE FIRMA_KODU = 'SUNUCU'"))
                     .toString(),
                 QStringLiteral("2025_09_08_07"));
        QVERIFY(data::PasswordHash::verify(
            QStringLiteral("gizli"),
            db::Query::scalar(t, QStringLiteral("SELECT SIFRE FROM KULLANICI")).toString()));
    }

    // Built from the same script as the template, and filled through the server.
    db::Database company;
    company.attach(remote(m_result.companyDatabase));
    db::Transaction t(company);
    QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES "
                                                 "WHERE RDB$SYSTEM_FLAG = 0"))
                 .toInt(),
             13);
    QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM TANIMLAR")).toInt(), 1);
    QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS "
                                                 "WHERE ISLEM_YERI = 0"))
                 .toInt(),
             50);
}

void TstKurulumServer::secondRunRefuses()
{
    // The databases lie behind the server: the tool finds them by attaching.
    setup::InstallOptions o = options();
    o.programDir = m_tmp.path(QStringLiteral("bin2")); // no settings file there
    const QStringList existing = setup::Installer(o).existingTargets();
    QCOMPARE(existing, (QStringList{m_result.directoryDatabase, m_result.templateDatabase,
                                    m_result.companyDatabase}));
    QVERIFY_EXCEPTION_THROWN(setup::Installer(o).run(), setup::SetupError);
    QVERIFY(!QFile::exists(m_tmp.path(QStringLiteral("bin2/Ayarlar/Db_Ayar.ini"))));
}

void TstKurulumServer::missingFolderOnAnotherHostIsNamed()
{
    // A folder the tool may not make (as on another computer): the message says which
    // folder to make on which host, and nothing is left behind on the server.
    testsupport::TempFolder tmp;
    const QString data = tmp.path(QStringLiteral("veri"));
    QVERIFY(QDir().mkpath(data));
    for (const QString& d : {tmp.root(), data})
        QVERIFY(QFile::setPermissions(d, kOpen));
    setup::InstallOptions o = options();
    o.programDir = tmp.path(QStringLiteral("bin"));
    o.dataDir = m_server + QLatin1Char(':') + data;
    o.makeLocalServerFolders = false;
    try {
        setup::Installer(o).run();
        QFAIL("the set-up went ahead without its template folder");
    } catch (const setup::SetupError& e) {
        const QString host = m_server.section(QLatin1Char('/'), 0, 0);
        QVERIFY2(
            e.message().contains(QStringLiteral("%1 bilgisayarında %2/Bos_Data").arg(host, data)),
            qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/Bos_Data")));
    QCOMPARE(QDir(data).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(!QFileInfo::exists(tmp.path(QStringLiteral("bin/Ayarlar/Db_Ayar.ini"))));
    QVERIFY(!QFileInfo::exists(tmp.path(QStringLiteral("bin/Ayarlar/Kurulum.yarim"))));
}

QTEST_GUILESS_MAIN(TstKurulumServer)
#include "tst_kurulum_server.moc"
