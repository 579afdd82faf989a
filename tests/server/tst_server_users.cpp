// Two office PCs editing the same vehicle through the program's own vehicle dataset,
// over a real Firebird server: neither save puts back what the other stored, and a
// save over the other's change of the same field is refused with the stored value shown.

#include <QtTest>

#include "ServerCompany.h"
#include "data/CompanyModule.h"
#include "data/DbSettings.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempDb.h"

class TstServerUsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoUsersEditOneVehicle();

private:
    servertest::ServerCompany m_company;
};

void TstServerUsers::initTestCase()
{
    const QString failed = m_company.make(QStringLiteral("2026_11_00_00.FDB"));
    if (!failed.isEmpty())
        QFAIL(qPrintable(failed));
    db::Database db;
    db.attach(m_company.params());
    db::Transaction t(db);
    db::Query::exec(t, QStringLiteral("insert into AKARYAKIT_ARACLAR (ID, PLAKANO, ARACSAHIBI, "
                                      "ARACIKULLANAN, ORTALAMA_TUKETIM) values "
                                      "(1, '34 ABC 01', 'ŞİRKET', 'ALİ', 0.35)"));
    t.commit();
}

void TstServerUsers::twoUsersEditOneVehicle()
{
    data::CompanyModule office1, office2;
    office1.connect(m_company.name, *m_company.settings);
    office2.connect(m_company.name, *m_company.settings);
    db::Dataset& a = office1.tblAraclar;
    db::Dataset& b = office2.tblAraclar;
    a.open();
    b.open();
    QVERIFY(a.locate(QStringLiteral("ID"), 1));
    QVERIFY(b.locate(QStringLiteral("ID"), 1));

    // Office 1 changes the driver and saves.
    a.setValue(QStringLiteral("ARACIKULLANAN"), QStringLiteral("VELİ"));
    a.post();
    office1.Tr_Edit1.commitRetaining();

    // Office 2 read the row before that; it changes the consumption and saves.
    b.setValue(QStringLiteral("ORTALAMA_TUKETIM"), 0.42);
    b.post();
    office2.Tr_Edit1.commitRetaining();
    // The driver office 1 stored is kept, and office 2 now shows it.
    QCOMPARE(b.value(QStringLiteral("ARACIKULLANAN")).toString(), QStringLiteral("VELİ"));

    // Office 1 still shows the old consumption; changing that field too is refused,
    // and the stored value is shown instead.
    QCOMPARE(a.value(QStringLiteral("ORTALAMA_TUKETIM")).toDouble(), 0.35);
    a.setValue(QStringLiteral("ORTALAMA_TUKETIM"), 0.30);
    try {
        a.post();
        QFAIL("office 1 overwrote office 2's consumption");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::DbError::Kind::ChangedByOther);
    }
    QCOMPARE(a.value(QStringLiteral("ORTALAMA_TUKETIM")).toDouble(), 0.42);
    office1.Tr_Edit1.commitRetaining();

    // Each screen opening reads again and shows what the other committed.
    b.setValue(QStringLiteral("ARACSAHIBI"), QStringLiteral("TAŞERON"));
    b.post();
    office2.Tr_Edit1.commitRetaining();
    a.reopen();
    QCOMPARE(a.value(QStringLiteral("ARACSAHIBI")).toString(), QStringLiteral("TAŞERON"));

    const QVector<QVariantList> stored = testsupport::committedRows(
        office2.IBDatabase.params(),
        QStringLiteral("select ARACSAHIBI, ARACIKULLANAN, ORTALAMA_TUKETIM "
                       "from AKARYAKIT_ARACLAR where ID = 1"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toString(), QStringLiteral("TAŞERON"));
    QCOMPARE(stored[0][1].toString(), QStringLiteral("VELİ"));
    QCOMPARE(stored[0][2].toDouble(), 0.42);
}

QTEST_GUILESS_MAIN(TstServerUsers)
#include "tst_server_users.moc"
