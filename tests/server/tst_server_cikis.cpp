// Two office PCs entering fuel issues against the same tanker on a real Firebird server,
// through the steps the issue entry takes (start the row, choose the plate and the
// tanker, type the litres, post and re-read, commit), with their work open at the same
// time: neither waits on the other or meets a conflict, no issue is lost or doubled, and
// the tanker's stock equals its opening amount less every issue. Two offices changing
// the litres of one issue: the second save is refused with the stored value shown. Two
// offices issuing from one tanker at once: at "Kaydet" the second finds the first's
// issue, takes the counter and stock after it, and saves on its next "Kaydet".

#include <QtTest>

#include "ServerCompany.h"
#include "data/CompanyModule.h"
#include "data/DbSettings.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "fuel/IssueComputations.h"
#include "fuel/IssueEntry.h"
#include "support/TempDb.h"

namespace {

constexpr int kTanker = 1;
constexpr double kOpening = 100000;

// One issue typed in the entry and posted, not committed yet; its ID.
QVariant enterIssue(data::CompanyModule& dm, fuel::IssueComputations& comp, const QString& plate,
                    double litres)
{
    db::Dataset& issue = dm.Tbl_Cikis;
    fuel::readIssueRow(issue, QVariant());
    fuel::startNewIssue(issue);
    issue.setValue(QStringLiteral("ARACPLAKANO"), plate);
    comp.plateChosen();
    issue.setValue(QStringLiteral("CIKISYAPILANTANKER"), kTanker);
    comp.tankerChosen();
    issue.setValue(QStringLiteral("ALINANLITRE"), litres);
    issue.setValue(QStringLiteral("LITREFIYATI"), 50.0);
    comp.capacityExceeded(); // posts and re-reads, as changing the litres does
    comp.litresLeft();
    comp.postAndReread();
    return issue.value(QStringLiteral("ID"));
}

} // namespace

class TstServerCikis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoOfficesIssueFromOneTanker();
    void twoOfficesChangeOneIssue();
    void secondOfficeFollowsTheFirstAtKaydet();

private:
    servertest::ServerCompany m_company;
};

void TstServerCikis::initTestCase()
{
    const QString failed = m_company.make(QStringLiteral("2026_12_00_00.FDB"));
    if (!failed.isEmpty())
        QFAIL(qPrintable(failed));
    db::Database db;
    db.attach(m_company.params());
    db::Transaction t(db);
    db::Query::exec(t,
                    QStringLiteral("insert into AKARYAKIT_TANKERLER (ID, TANKERADI, "
                                   "KAPASITESI, BASLANGICMIKTARI) values (:ID, 'TANKER 1', "
                                   "200000, :ACILIS)"),
                    {{QStringLiteral("ID"), kTanker}, {QStringLiteral("ACILIS"), kOpening}});
    db::Query::exec(t, QStringLiteral("insert into AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, "
                                      "DEPO_KAPASITE) values (1, '34 OFS 01', 0, 500)"));
    db::Query::exec(t, QStringLiteral("insert into AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, "
                                      "DEPO_KAPASITE) values (2, '34 OFS 02', 0, 500)"));
    t.commit();
}

void TstServerCikis::twoOfficesIssueFromOneTanker()
{
    data::CompanyModule office1, office2;
    office1.connect(m_company.name, *m_company.settings);
    office2.connect(m_company.name, *m_company.settings);
    fuel::IssueComputations comp1(office1), comp2(office2);

    constexpr int kRounds = 25;
    QSet<qlonglong> ids;
    double issued = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Both entries are open with their issue posted when either is saved.
        const QVariant a = enterIssue(office1, comp1, QStringLiteral("34 OFS 01"), 10 + round);
        const QVariant b = enterIssue(office2, comp2, QStringLiteral("34 OFS 02"), 20 + round);
        // Each saw the stock as committed before it: never the other's open issue.
        QVERIFY(office1.Tbl_Cikis.value(QStringLiteral("TANKER_MEVCUT")).toDouble() <=
                kOpening - issued + 0.001);
        if (round % 2) {
            office2.Tr_Edit.commit();
            office1.Tr_Edit.commit();
        } else {
            office1.Tr_Edit.commit();
            office2.Tr_Edit.commit();
        }
        ids << a.toLongLong() << b.toLongLong();
        issued += (10 + round) + (20 + round);
    }
    QCOMPARE(ids.size(), 2 * kRounds);

    const auto stored = testsupport::committedRows(
        office1.IBDatabase.params(),
        QStringLiteral("select count(*), sum(ALINANLITRE), count(distinct ID) from "
                       "AKARYAKIT_CIKIS where CIKISYAPILANTANKER = %1")
            .arg(kTanker));
    QCOMPARE(stored[0][0].toInt(), 2 * kRounds);
    QCOMPARE(stored[0][2].toInt(), 2 * kRounds);
    QCOMPARE(stored[0][1].toDouble(), issued);
    const auto stock = testsupport::committedRows(
        office2.IBDatabase.params(),
        QStringLiteral("select MEVCUTLT, CIKIS_LT from SP_RAPOR4(null, null, %1)").arg(kTanker));
    QCOMPARE(stock[0][0].toDouble(), kOpening - issued);
    QCOMPARE(stock[0][1].toDouble(), issued);
}

void TstServerCikis::twoOfficesChangeOneIssue()
{
    data::CompanyModule office1, office2;
    office1.connect(m_company.name, *m_company.settings);
    office2.connect(m_company.name, *m_company.settings);
    fuel::IssueComputations comp1(office1), comp2(office2);
    const QVariant id = enterIssue(office1, comp1, QStringLiteral("34 OFS 01"), 40);
    office1.Tr_Edit.commit();

    // Both open the issue for "Düzenle".
    fuel::readIssueRow(office1.Tbl_Cikis, id);
    fuel::readIssueRow(office2.Tbl_Cikis, id);
    office1.Tbl_Cikis.edit();
    office2.Tbl_Cikis.edit();
    office1.Tbl_Cikis.setValue(QStringLiteral("ALINANLITRE"), 45.0);
    comp1.litresLeft();
    comp1.postAndReread();
    office1.Tr_Edit.commit();

    // The second office changes the same litres from what it read: refused, the stored
    // litres are shown, nothing of the first office's save is lost.
    office2.Tbl_Cikis.setValue(QStringLiteral("ALINANLITRE"), 50.0);
    try {
        comp2.postAndReread();
        QFAIL("the second office overwrote the first office's litres");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::DbError::Kind::ChangedByOther);
        QVERIFY2(db::describeError(e).contains(QStringLiteral("başka bir kullanıcı")),
                 qPrintable(db::describeError(e)));
    }
    QCOMPARE(office2.Tbl_Cikis.value(QStringLiteral("ALINANLITRE")).toDouble(), 45.0);
    office2.Tr_Edit.rollback();
    const auto stored = testsupport::committedRows(
        office1.IBDatabase.params(),
        QStringLiteral("select ALINANLITRE from AKARYAKIT_CIKIS where ID = %1")
            .arg(id.toLongLong()));
    QCOMPARE(stored[0][0].toDouble(), 45.0);
}

void TstServerCikis::secondOfficeFollowsTheFirstAtKaydet()
{
    {
        db::Database db;
        db.attach(m_company.params());
        db::Transaction t(db);
        db::Query::exec(t,
                        QStringLiteral("insert into AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, "
                                       "CIKISYAPILANTANKER, SAYAC_SON, ALINANLITRE) values "
                                       "(NEXT VALUE FOR GEN_AKARYAKIT_CIKIS_ID, "
                                       "CURRENT_DATE - 1, '34 OFS 01', :T, 183084, 5)"),
                        {{QStringLiteral("T"), kTanker}});
        t.commit();
    }
    data::CompanyModule office1, office2;
    office1.connect(m_company.name, *m_company.settings);
    office2.connect(m_company.name, *m_company.settings);
    fuel::IssueComputations comp1(office1), comp2(office2);
    // Both read the tanker's last counter and stock before either saved.
    const QVariant a = enterIssue(office1, comp1, QStringLiteral("34 OFS 01"), 40);
    const QVariant b = enterIssue(office2, comp2, QStringLiteral("34 OFS 02"), 60);
    db::Dataset& first = office1.Tbl_Cikis;
    db::Dataset& second = office2.Tbl_Cikis;
    QCOMPARE(first.value(QStringLiteral("SAYAC_ILK")).toInt(), 183084);
    QCOMPARE(second.value(QStringLiteral("SAYAC_ILK")).toInt(), 183084);
    const double stock = first.value(QStringLiteral("TANKER_MEVCUT")).toDouble();
    QCOMPARE(second.value(QStringLiteral("TANKER_MEVCUT")).toDouble(), stock);

    // "Kaydet" of the first office: nothing new, committed.
    QCOMPARE(comp1.recheckTanker(), QString());
    office1.Tr_Edit.commit();
    // "Kaydet" of the second: the first office's issue is found, the figures after it are
    // put in and the save stops; the next "Kaydet" finds nothing new and commits.
    const QString said = comp2.recheckTanker();
    QVERIFY2(said.contains(QStringLiteral("183.084 yerine 183.124")), qPrintable(said));
    QCOMPARE(second.value(QStringLiteral("SAYAC_ILK")).toInt(), 183124);
    QCOMPARE(second.value(QStringLiteral("SAYAC_SON")).toInt(), 183184);
    QCOMPARE(second.value(QStringLiteral("TANKER_MEVCUT")).toDouble(), stock - 40);
    QCOMPARE(second.value(QStringLiteral("TANKER_KALAN")).toDouble(), stock - 100);
    QCOMPARE(comp2.recheckTanker(), QString());
    office2.Tr_Edit.commit();

    const auto stored = testsupport::committedRows(
        office1.IBDatabase.params(),
        QStringLiteral("select SAYAC_ILK, SAYAC_SON, TANKER_MEVCUT, TANKER_KALAN from "
                       "AKARYAKIT_CIKIS where ID in (%1, %2) order by SAYAC_ILK")
            .arg(a.toLongLong())
            .arg(b.toLongLong()));
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[1][0].toInt(), stored[0][1].toInt());       // counters follow on
    QCOMPARE(stored[1][2].toDouble(), stored[0][3].toDouble()); // and so does the stock
}

QTEST_GUILESS_MAIN(TstServerCikis)
#include "tst_server_cikis.moc"
