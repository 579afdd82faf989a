// Names sort the Turkish way: on the server, by the collation of every name column of a new
// company database, and in a grid the user sorts by a click on its header. A name is still
// found only as written.

#include <QtTest>

#include "NameColumns.h"
#include "data/Schema.h"
#include "data/TurkishText.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "grid/DatasetModel.h"
#include "grid/GridColumn.h"
#include "support/TempDb.h"

using namespace db;

// Every case that writes names does so in a transaction that ends in rollback, so all cases share
// the one database without seeing each other's rows.
class TstSira : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverOrder_data();
    void serverOrder();
    void procedureOrder();
    void gridOrder_data();
    void gridOrder();
    void textOrder_data();
    void textOrder();

private:
    // Declared before m_db, so the folder exists before the database in it is made and outlives it
    // when the object is destroyed.
    testsupport::TempFolder m_dir;
    Database m_db;
};

void TstSira::initTestCase()
{
    // Made once for the whole run; every case relies on the collation the company script gives the
    // name columns.
    data::createCompanyDatabase(m_db, testsupport::embeddedParams(m_dir.path("DATA.FDB")));
}

void TstSira::cleanupTestCase()
{
    m_db.drop();
}

void TstSira::serverOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // One data row per name column, named "TABLE.COLUMN", so a failing row names the column at
    // fault.
    for (const auto& [table, column] : namecolumns::all())
        QTest::newRow(qPrintable(table + QLatin1Char('.') + column)) << table << column;
}

void TstSira::serverOrder()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    Transaction t(m_db, Transaction::EndAction::Rollback);
    namecolumns::insertNames(t, table, column);
    QCOMPARE(namecolumns::serverOrder(t, table, column), namecolumns::turkishOrder());
    // A search finds the name as written, and only so: a plate or a name is not matched in
    // another case.
    const auto found = [&](const QString& name) {
        // The first arg fills %1 and %2; the second fills the lowest placeholder left, %3, so only
        // the names inserted from kFirstId on are counted.
        return Query::scalar(t,
                             QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID >= %3 AND %2 = :AD")
                                 .arg(table, column)
                                 .arg(namecolumns::kFirstId),
                             {{QStringLiteral("AD"), name}})
            .toInt();
    };
    // Equality is exact: the dotted capital matches, while dotless "Inci" and lower "inci" find
    // nothing, as "Sahin" does not find "Şahin".
    QCOMPARE(found(QStringLiteral("İnci")), 1);
    QCOMPARE(found(QStringLiteral("Inci")), 0);
    QCOMPARE(found(QStringLiteral("inci")), 0);
    QCOMPARE(found(QStringLiteral("Şahin")), 1);
    QCOMPARE(found(QStringLiteral("Sahin")), 0);
}

void TstSira::procedureOrder()
{
    // The tanker stock ordered by tanker name, the maintenance follow-up by plate.
    Transaction t(m_db, Transaction::EndAction::Rollback);
    // Tanker names feed SP_RAPOR4; plates in SERVIS and the vehicle list feed SP_SERVIS.
    namecolumns::insertNames(t, QStringLiteral("AKARYAKIT_TANKERLER"), QStringLiteral("TANKERADI"));
    namecolumns::insertNames(t, QStringLiteral("SERVIS"), QStringLiteral("PLAKA"));
    // The follow-up follows the vehicles of the vehicle list.
    namecolumns::insertNames(t, QStringLiteral("AKARYAKIT_ARACLAR"), QStringLiteral("PLAKANO"));
    // One maintenance definition with ID 1, which the UPDATE below gives to every SERVIS row so
    // the inner join in the third query keeps them all.
    Query::exec(t, QStringLiteral("INSERT INTO SERVIS_TANIM (ID, BAKIM_ONARIM, PERIYODIK) VALUES "
                                  "(1, 'YAĞ BAKIMI', 1)"));
    Query::exec(t, QStringLiteral("UPDATE SERVIS SET SERVIS_TANIM_ID = 1, KM_SAAT = 100, "
                                  "PERIYOD_KM_SAAT = 1000"));
    const auto column = [&](const QString& sql) {
        QStringList out;
        Query q(t, sql);
        q.execute();
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // With an ORDER BY and a redundant WHERE, as the report sends it.
    QCOMPARE(column(QStringLiteral("Select TANKERADI from SP_RAPOR4(NULL, NULL) where 1=1 "
                                   "order by tankeradi ")),
             namecolumns::turkishOrder());
    // Without ORDER BY, the procedure's own output order must already be the Turkish one.
    QCOMPARE(column(QStringLiteral("SELECT TANKERADI FROM SP_RAPOR4(NULL, NULL)")),
             namecolumns::turkishOrder());
    QCOMPARE(column(QStringLiteral("SELECT SP_SERVIS.PLAKA FROM SP_SERVIS inner join servis_tanim "
                                   "on (SP_SERVIS.servis_tanim_id = servis_tanim.id) ORDER BY "
                                   "PLAKA")),
             namecolumns::turkishOrder());
}

void TstSira::gridOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("ascending") << int(Qt::AscendingOrder);
    QTest::newRow("descending") << int(Qt::DescendingOrder);
}

void TstSira::gridOrder()
{
    QFETCH(int, order);
    Transaction t(m_db, Transaction::EndAction::Rollback);
    namecolumns::insertNames(t, QStringLiteral("AKARYAKIT_TANKERLER"), QStringLiteral("TANKERADI"));
    // Selected by ID, so any Turkish order seen afterwards comes from the model's sort, not from
    // the server.
    Dataset ds(&t);
    ds.setSelectSql(QStringLiteral("SELECT ID, TANKERADI FROM AKARYAKIT_TANKERLER ORDER BY ID"));
    ds.open();
    grid::DatasetModel model(&ds);
    model.setColumns(
        {grid::GridColumn::text(QStringLiteral("TANKERADI"), QStringLiteral("Tanker Adı"))});
    // Column 0 is TANKERADI, the model's only column.
    model.sort(0, Qt::SortOrder(order));
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 0).data().toString();
    QStringList expected = namecolumns::turkishOrder();
    // Descending expects exactly the ascending list reversed.
    if (order == Qt::DescendingOrder)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(shown, expected);
}

void TstSira::textOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Each row gives a pair in which first must sort before second.
    QTest::newRow("c before ç") << "cam"
                                << "çelik";
    QTest::newRow("ç before d") << "çelik"
                                << "dağ";
    QTest::newRow("ı before i") << "ılgaz"
                                << "inci";
    QTest::newRow("o before ö") << "oya"
                                << "ömer";
    QTest::newRow("s before ş") << "su"
                                << "şahin";
    QTest::newRow("u before ü") << "uğur"
                                << "ünal";
    QTest::newRow("ü before z") << "ünal"
                                << "zafer";
    // If â counted as a, "kâmil" against "kaya" is decided by m before y, so it comes first;
    // ranking â after a would put it last.
    QTest::newRow("â as a") << "kâmil"
                            << "kaya";
    // With î as i, "mill" meets "mily" and l before y decides; likewise "ûmit" before "uzun" by m
    // before z.
    QTest::newRow("î as i") << "millî"
                            << "milyon";
    QTest::newRow("û as u") << "ûmit"
                            << "uzun";
}

void TstSira::textOrder()
{
    // The grid's own comparison of folded texts, as the server orders the same names.
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Checked both ways, so a comparison that always returns a negative value fails.
    QVERIFY(data::compareTurkish(first, second) < 0);
    QVERIFY(data::compareTurkish(second, first) > 0);
    Transaction t(m_db, Transaction::EndAction::Rollback);
    // Both values are cast to VARCHAR(20) with the TR_UNICODE collation; RDB$DATABASE has one row,
    // so the scalar is 1 only when the server puts first before second.
    QCOMPARE(Query::scalar(t,
                           QStringLiteral("SELECT IIF(CAST(:A AS VARCHAR(20)) COLLATE TR_UNICODE < "
                                          "CAST(:B AS VARCHAR(20)) COLLATE TR_UNICODE, 1, 0) "
                                          "FROM RDB$DATABASE"),
                           {{QStringLiteral("A"), first}, {QStringLiteral("B"), second}})
                 .toInt(),
             1);
}

QTEST_MAIN(TstSira)
#include "tst_sira.moc"
