// A company added while the database folder lies on a Firebird server: the server
// makes its database, and a second one in the same second gets another name.

#include <QtTest>

#include "app/NewCompanyDatabase.h"
#include "data/DbSettings.h"
#include "data/InstallPaths.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"

class TstServerFirma : public QObject
{
    Q_OBJECT

private slots:
    void companyDatabaseMadeByTheServer();
};

void TstServerFirma::companyDatabaseMadeByTheServer()
{
    const QString server = qEnvironmentVariable("VEK_FB_SERVER");
    if (server.isEmpty())
        QFAIL("VEK_FB_SERVER is not set: run through CTest, which starts the server");
    testsupport::TempFolder dir;
    // The server process opens the files itself: the folder must be open to it.
    QFile::setPermissions(dir.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    const QString folder = server + QLatin1Char(':') + dir.root();
    data::InstallPaths paths(dir.path(QStringLiteral("program")), folder);
    QVERIFY(paths.isRemote());
    data::DbSettings settings(dir.path(QStringLiteral("Db_Ayar.ini")));
    settings.setValue(data::DbSetting::DbPassword, qEnvironmentVariable("VEK_FB_PASSWORD"));

    const QDateTime moment(QDate(2025, 1, 2), QTime(9, 7, 5));
    app::NewCompanyDatabase first(paths, settings);
    QVERIFY2(first.create(moment), qPrintable(first.error()));
    QCOMPARE(first.dataYol(), QStringLiteral("2025_09_07_05"));
    app::NewCompanyDatabase second(paths, settings);
    QVERIFY2(second.create(moment), qPrintable(second.error()));
    QCOMPARE(second.dataYol(), QStringLiteral("2025_09_07_05_2"));

    // A real company database, reached through the server.
    db::Database company;
    db::ConnectionParams p;
    p.databaseName = paths.companyDatabase(second.dataYol());
    p.password = settings.dbPassword();
    company.attach(p);
    db::Transaction t(company);
    QCOMPARE(db::Query::scalar(t, QStringLiteral("select count(*) from rdb$procedures "
                                                 "where rdb$procedure_name starting with 'SP_'"))
                 .toInt(),
             13); // the report procedures, sp_parca_degisim, the two of the kept stock and the
                  // recomputation of the next issue
    t.commit();
    company.detach();
    second.discard();
    first.discard();
}

QTEST_GUILESS_MAIN(TstServerFirma)
#include "tst_server_firma.moc"
