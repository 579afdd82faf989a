// Two office PCs entering fuel issues against one tanker on a real Firebird server at the
// same time, each in a process of its own, while a third office changes and deletes some of
// those issues (see IssueLoad.h). Afterwards no issue is lost or doubled, the kept stock
// equals the opening amount plus the purchase and the transfers less every issue, the two
// issuing offices met no conflict at all, and each conflict the third office met is the
// Turkish sentence telling the user someone else changed or deleted the issue.
//
// VEK_YUK_ADET sets the issues per office (default 1000, about a minute; by hand: 10000, about
// ten minutes on a two-core machine).

#include <QtTest>

#include "../data/StockCheck.h"
#include "IssueLoad.h"
#include "ServerCompany.h"

namespace {

constexpr int kTanker = 1, kOtherTanker = 2;
constexpr double kOpening = 1000000, kPurchase = 5000, kIn = 3000, kOut = 1000;

} // namespace

class TstServerYuk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoOfficesIssueWhileAThirdChanges();

private:
    servertest::ServerCompany m_company;
};

void TstServerYuk::initTestCase()
{
    const QString failed = m_company.make(QStringLiteral("2026_12_00_00.FDB"));
    if (!failed.isEmpty())
        QFAIL(qPrintable(failed));
    QString error;
    QVERIFY2(m_company.settings->save(&error), qPrintable(error));
    // The folds kept the tanker's rows few while both offices posted.
    const auto kept = testsupport::committedRows(
        m_company.params(),
        QStringLiteral("select count(*) from TANKER_STOK where TANKER_ID = %1").arg(kTanker));
    QVERIFY2(kept[0][0].toInt() <= 3 * 128, qPrintable(kept[0][0].toString()));
    db::Database db;
    db.attach(m_company.params());
    db::Transaction t(db);
    auto exec = [&](const QString& sql, const QVariantMap& params = {}) {
        db::Query::exec(t, sql, params);
    };
    exec(QStringLiteral("insert into AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                        "BASLANGICMIKTARI) values (:ID, :AD, 2000000, :ACILIS)"),
         {{QStringLiteral("ID"), kTanker},
          {QStringLiteral("AD"), QStringLiteral("TANKER 1")},
          {QStringLiteral("ACILIS"), kOpening}});
    exec(
        QStringLiteral("insert into AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                       "BASLANGICMIKTARI) values (:ID, :AD, 100000, 50000)"),
        {{QStringLiteral("ID"), kOtherTanker}, {QStringLiteral("AD"), QStringLiteral("TANKER 2")}});
    int vehicle = 0;
    for (int client : {1, 2})
        for (int i = 0; i < 5; ++i)
            exec(QStringLiteral("insert into AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, "
                                "DEPO_KAPASITE) values (:ID, :PLAKA, 0, 500)"),
                 {{QStringLiteral("ID"), ++vehicle},
                  {QStringLiteral("PLAKA"), issueload::plateOf(client, i)}});
    exec(QStringLiteral("insert into AKARYAKIT_ALIM (ID, TARIH, DOKULENTANKER, ALINANLITRE) "
                        "values (next value for GEN_AKARYAKIT_ALIM_ID, current_date, :T, :L)"),
         {{QStringLiteral("T"), kTanker}, {QStringLiteral("L"), kPurchase}});
    const QString transfer =
        QStringLiteral("insert into TANKER_AKTARIM (ID, TARIH, KAYNAK_TANKER, HEDEF_TANKER, "
                       "MIKTAR, BELGENO) values (:ID, current_date, :K, :H, :M, :ID)");
    exec(transfer, {{QStringLiteral("ID"), 1},
                    {QStringLiteral("K"), kOtherTanker},
                    {QStringLiteral("H"), kTanker},
                    {QStringLiteral("M"), kIn}});
    exec(transfer, {{QStringLiteral("ID"), 2},
                    {QStringLiteral("K"), kTanker},
                    {QStringLiteral("H"), kOtherTanker},
                    {QStringLiteral("M"), kOut}});
    t.commit();
}

void TstServerYuk::twoOfficesIssueWhileAThirdChanges()
{
    const int count = qEnvironmentVariableIsSet("VEK_YUK_ADET")
                          ? qEnvironmentVariableIntValue("VEK_YUK_ADET")
                          : 1000;
    const QString settings = m_company.settings->filePath();
    const QString stop = m_company.dir.path(QStringLiteral("dur"));
    auto out = [&](int i) { return m_company.dir.path(QStringLiteral("ofis%1.txt").arg(i)); };

    auto changer = issueload::startClient(
        {QStringLiteral("degistir"), m_company.name, settings, out(3), stop});
    std::unique_ptr<QProcess> issuers[2];
    for (int i : {1, 2})
        issuers[i - 1] = issueload::startClient({QStringLiteral("kes"), m_company.name, settings,
                                                 out(i), QString::number(count), QString::number(i),
                                                 QString::number(kTanker)});
    for (auto& p : issuers)
        QVERIFY(p->waitForFinished(-1));
    QFile(stop).open(QIODevice::WriteOnly);
    QVERIFY(changer->waitForFinished(-1));
    for (int i : {1, 2, 3})
        QVERIFY2((i == 3 ? changer : issuers[i - 1])->exitCode() == 0,
                 qPrintable(issueload::readReport(out(i)).messages.join('\n')));

    // The issuing offices: every issue saved, none met a conflict.
    QSet<qlonglong> saved;
    for (int i : {1, 2}) {
        const issueload::Report r = issueload::readReport(out(i));
        QVERIFY(r.read);
        QVERIFY2(r.conflicts == 0 && r.failures == 0, qPrintable(r.messages.join('\n')));
        QCOMPARE(r.ids.size(), count);
        for (qlonglong id : r.ids)
            saved << id;
    }
    QCOMPARE(saved.size(), 2 * count);

    // The changing office: each conflict it was built to meet came, each with its sentence.
    const issueload::Report c = issueload::readReport(out(3));
    QVERIFY(c.read);
    QVERIFY2(c.failures == 0, qPrintable(c.messages.join('\n')));
    QVERIFY(c.conflicts >= 9);
    QCOMPARE(c.messages.size(), c.conflicts);
    for (const QString& m : c.messages)
        QVERIFY2(m.startsWith(QStringLiteral("Bu kayıt ")) &&
                     m.contains(QStringLiteral("başka bir kullanıcı tarafından")),
                 qPrintable(m));
    QVERIFY(!c.deleted.isEmpty());

    // In the books: the saved issues less the deleted ones, each once.
    QSet<qlonglong> expected = saved;
    for (qlonglong id : c.deleted) {
        QVERIFY(saved.contains(id));
        expected.remove(id);
    }
    const auto rows = testsupport::committedRows(
        m_company.params(), QStringLiteral("select ID from AKARYAKIT_CIKIS where TA_ID is null"));
    QSet<qlonglong> stored;
    for (const QVariantList& row : rows)
        stored << row[0].toLongLong();
    QCOMPARE(rows.size(), stored.size());
    QCOMPARE(stored, expected);

    // The stock: opening + purchase + transfer in - transfer out - every issue, in the report
    // procedure and in the kept rows, and every tanker agreeing with its raw rows.
    const auto sums = testsupport::committedRows(
        m_company.params(),
        QStringLiteral("select (select MEVCUTLT from SP_RAPOR4(null, null, %1)), "
                       "(select T.BASLANGICMIKTARI + sum(S.GIRIS_LT) - sum(S.CIKIS_LT) "
                       "   from TANKER_STOK S join AKARYAKIT_TANKERLER T on T.ID = S.TANKER_ID "
                       "   where S.TANKER_ID = %1 group by T.BASLANGICMIKTARI), "
                       "(select sum(ALINANLITRE) from AKARYAKIT_CIKIS "
                       "   where CIKISYAPILANTANKER = %1 and TA_ID is null) "
                       "from RDB$DATABASE")
            .arg(kTanker));
    const double issued = sums[0][2].toDouble();
    const double stock = kOpening + kPurchase + kIn - kOut - issued;
    QCOMPARE(sums[0][0].toDouble(), stock);
    QCOMPARE(sums[0][1].toDouble(), stock);
    // The folds kept the tanker's rows few while both offices posted.
    const auto kept = testsupport::committedRows(
        m_company.params(),
        QStringLiteral("select count(*) from TANKER_STOK where TANKER_ID = %1").arg(kTanker));
    QVERIFY2(kept[0][0].toInt() <= 3 * 128, qPrintable(kept[0][0].toString()));
    db::Database db;
    db.attach(m_company.params());
    db::Transaction t(db);
    const QStringList mismatches = stockcheck::mismatches(t);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join('\n')));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int client = issueload::runIfClient(app.arguments());
    if (client >= 0)
        return client;
    // The full run by hand takes longer than Qt Test's five minutes for one function.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");
    TstServerYuk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_yuk.moc"
