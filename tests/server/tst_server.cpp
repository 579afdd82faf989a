// A company database on a real Firebird server, read and written by two
// connections as two office PCs would.

#include <QtTest>

#include "data/Schema.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"

using namespace db;

// Qt Test case against the Firebird server named by VEK_FB_SERVER, logged in as SYSDBA with
// VEK_FB_PASSWORD. initTestCase makes one company database, and every later slot attaches its own
// Database objects to it. Rows therefore stay between slots, and each slot works on IDs of its own
// (77, 81, 82) or on a generated one.
class TstServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoClientsShareACompanyDatabase();
    void editingTheSameRowIsRefused();
    void transferRowsGoOnlyWithTheirTransfer();
    void wrongPasswordIsReported();

private:
    // Gives "server:file" parameters as SYSDBA. Leaving the password out uses the environment's
    // password; only a null QString selects that default, so an explicit empty QString is passed
    // on as it is.
    ConnectionParams remote(const QString& file, const QString& password = QString()) const;
    QString m_server;
    QString m_password;
    testsupport::TempFolder m_dir;
    QString m_file;
};

ConnectionParams TstServer::remote(const QString& file, const QString& password) const
{
    ConnectionParams p;
    p.databaseName = m_server + QLatin1Char(':') + file;
    p.user = QStringLiteral("SYSDBA");
    p.password = password.isNull() ? m_password : password;
    return p;
}

void TstServer::initTestCase()
{
    m_server = qEnvironmentVariable("VEK_FB_SERVER");
    m_password = qEnvironmentVariable("VEK_FB_PASSWORD");
    // A failed initTestCase makes Qt Test skip every other slot, so none of them runs without a
    // server.
    if (m_server.isEmpty())
        QFAIL("VEK_FB_SERVER is not set: run through CTest, which starts the server");
    // The server process opens the file itself: the folder must be open to it.
    QFile::setPermissions(m_dir.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    m_file = m_dir.path(QStringLiteral("2026_10_00_00.FDB"));
    Database db;
    // The database is made by the program's own schema code under the remote name; the next check
    // confirms db kept it as a server name and not as a local path.
    data::createCompanyDatabase(db, remote(m_file));
    QVERIFY(Database::isRemoteName(db.params().databaseName));
}

void TstServer::twoClientsShareACompanyDatabase()
{
    Database office1, office2;
    office1.attach(remote(m_file));
    office2.attach(remote(m_file));
    // Two connections with one transaction each: edit1 writes for office1 and list2 reads for
    // office2, so what list2 sees is what another PC would see.
    Transaction edit1(office1), list2(office2);

    Dataset tankers(&edit1);
    tankers.setSelectSql(QStringLiteral("SELECT * FROM AKARYAKIT_TANKERLER order by tankeradi"));
    tankers.setGenerator(QStringLiteral("GEN_AKARYAKIT_TANKERLER_ID"));
    tankers.open();
    tankers.generateStatements(QStringLiteral("AKARYAKIT_TANKERLER"));
    tankers.append();
    tankers.setValue(QStringLiteral("TANKERADI"), QStringLiteral("TANKER ŞANTİYE 1"));
    tankers.setValue(QStringLiteral("KAPASITESI"), 10000);
    tankers.setValue(QStringLiteral("BASLANGICMIKTARI"), 1500);
    tankers.post();
    // post is expected to fill ID from the generator set before open; an ID of 0 or none fails the
    // check.
    const int tanker = tankers.value(QStringLiteral("ID")).toInt();
    QVERIFY(tanker > 0);

    Query::exec(edit1,
                QStringLiteral("insert into AKARYAKIT_ALIM (ID, TARIH, ALINANLITRE, "
                               "DOKULENTANKER) values (next value for GEN_AKARYAKIT_ALIM_ID, "
                               "'01.12.2026', 2500, :t)"),
                {{QStringLiteral("t"), tanker}});

    // SP_RAPOR4 is called with both leading parameters null and filtered to this tanker. The 4000
    // expected below is the opening 1500 plus the 2500 bought.
    const QString stock =
        QStringLiteral("select MEVCUTLT from SP_RAPOR4(:p1, :p2) where OP_ID = :t");
    const QVariantMap params{{QStringLiteral("p1"), QVariant()},
                             {QStringLiteral("p2"), QVariant()},
                             {QStringLiteral("t"), tanker}};
    // Before edit1 commits, list2 gets no row for the new tanker, so the scalar is an invalid
    // QVariant.
    QVERIFY(!Query::scalar(list2, stock, params).isValid()); // not committed yet
    // commitRetaining publishes the rows but keeps edit1 and the dataset on it open, as the last
    // check confirms; list2 then reads the new stock without being restarted.
    edit1.commitRetaining();
    QCOMPARE(Query::scalar(list2, stock, params).toDouble(), 4000.0);
    QVERIFY(tankers.isOpen());
}

void TstServer::editingTheSameRowIsRefused()
{
    Database office1, office2;
    office1.attach(remote(m_file));
    office2.attach(remote(m_file));
    Transaction t1(office1), t2(office2);
    // Row 77 is committed first so both transactions see it. t1's update then stays uncommitted
    // while t2 tries the same row, and t2 must get LockConflict instead of waiting.
    Query::exec(t1, QStringLiteral("insert into SANTIYE (ID, SANTIYE_ADI) values (77, 'A')"));
    t1.commitRetaining();
    Query::exec(t1, QStringLiteral("update SANTIYE set SANTIYE_ADI = 'B' where ID = 77"));
    try {
        Query::exec(t2, QStringLiteral("update SANTIYE set SANTIYE_ADI = 'C' where ID = 77"));
        QFAIL("the second office must be refused at once");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::LockConflict);
    }
}

void TstServer::transferRowsGoOnlyWithTheirTransfer()
{
    // One office makes a transfer; the other cannot delete its issue row directly and reads the
    // refusal in Turkish; deleting the transfer takes both rows. Tankers come in the Turkish
    // order.
    Database office1, office2;
    office1.attach(remote(m_file));
    office2.attach(remote(m_file));
    Transaction t1(office1), t2(office2);
    // Tankers 81 and 82 are added, then a transfer of 100 litres from 81 to 82. rows adds up the
    // AKARYAKIT_ALIM and AKARYAKIT_CIKIS rows with TA_ID 81, which should come to 2.
    for (const QString& tanker : {QStringLiteral("81, 'ŞAHİN'"), QStringLiteral("82, 'SU'")})
        Query::exec(t1,
                    QStringLiteral("insert into AKARYAKIT_TANKERLER (ID, TANKERADI) values (%1)")
                        .arg(tanker));
    Query::exec(t1, QStringLiteral("insert into TANKER_AKTARIM (ID, KAYNAK_TANKER, HEDEF_TANKER, "
                                   "MIKTAR, TARIH) values (81, 81, 82, 100, '02.12.2026')"));
    t1.commitRetaining();
    const QString rows = QStringLiteral("select (select count(*) from AKARYAKIT_ALIM where TA_ID "
                                        "= 81) + (select count(*) from AKARYAKIT_CIKIS where "
                                        "TA_ID = 81) from RDB$DATABASE");
    // t2 commits before reading so that it sees what t1 committed.
    t2.commitRetaining();
    QCOMPARE(Query::scalar(t2, rows).toInt(), 2);
    try {
        Query::exec(t2, QStringLiteral("delete from AKARYAKIT_CIKIS where TA_ID = 81"));
        QFAIL("a transfer's row must not be deleted on its own");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Refused);
        QVERIFY2(e.refusal().startsWith(QStringLiteral("Tanker Transfer İşlemi ! ")),
                 qPrintable(e.refusal()));
    }
    t2.commitRetaining();
    QCOMPARE(Query::scalar(t2, rows).toInt(), 2);
    // SU must come before ŞAHİN, because Ş follows S in Turkish order.
    QCOMPARE(Query::scalar(t2, QStringLiteral("select list(TANKERADI, ',') from (select "
                                              "TANKERADI from AKARYAKIT_TANKERLER where ID in "
                                              "(81, 82) order by tankeradi)"))
                 .toString(),
             QStringLiteral("SU,ŞAHİN"));

    // Deleting the transfer itself, from t1, takes both of its rows; t2 commits again so it reads
    // the count 0.
    Query::exec(t1, QStringLiteral("delete from TANKER_AKTARIM where ID = 81"));
    t1.commitRetaining();
    t2.commitRetaining();
    QCOMPARE(Query::scalar(t2, rows).toInt(), 0);
}

void TstServer::wrongPasswordIsReported()
{
    Database db;
    try {
        // Same server and file but a made-up password. The attach must throw LoginFailed, and
        // describeError must give the Turkish wrong user name or password text.
        db.attach(remote(m_file, QStringLiteral("yanlış-şifre")));
        QFAIL("a wrong password must be refused");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::LoginFailed);
        QVERIFY(describeError(e).startsWith(
            QStringLiteral("Veri tabanı kullanıcı adı ya da şifresi hatalı.")));
    }
}

QTEST_GUILESS_MAIN(TstServer)
#include "tst_server.moc"
