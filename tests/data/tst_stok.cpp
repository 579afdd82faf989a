// The kept tanker stock: the figures SP_RAPOR4 gives over all dates come from TANKER_STOK, kept
// by the movements' triggers and folded now and then, and must always equal the sums over the
// raw purchase and issue rows (transfers included), whatever was inserted, changed, deleted or
// rolled back. Two users posting issues to one tanker at once must never meet a lock conflict
// from this bookkeeping.

#include <QtTest>

#include "StockCheck.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"

using namespace db;

namespace {

// Two tankers, A (opening 1.000 L) and B (opening 500 L), and a station.
const QStringList kFixture{
    QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, BASLANGICMIKTARI) "
                   "VALUES (1, 'A', 20000, 1000)"),
    QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, BASLANGICMIKTARI) "
                   "VALUES (2, 'B', 10000, 500)"),
    QStringLiteral("INSERT INTO AKARYAKIT_CARI (ID, ADI) VALUES (1, 'İSTASYON')"),
    // The rows a transfer makes draw their keys past the ones the cases give.
    QStringLiteral("ALTER SEQUENCE GEN_AKARYAKIT_ALIM_ID RESTART WITH 100000"),
    QStringLiteral("ALTER SEQUENCE GEN_AKARYAKIT_CIKIS_ID RESTART WITH 100000"),
};

QString purchase(int id, int tanker, const QString& litres, const QString& date = "10.01.2026")
{
    return QStringLiteral("INSERT INTO AKARYAKIT_ALIM (ID, TARIH, DOKULENTANKER, ALINANLITRE) "
                          "VALUES (%1, '%2', %3, %4)")
        .arg(id)
        .arg(date)
        .arg(tanker)
        .arg(litres);
}

QString issue(int id, const QString& tanker, const QString& litres,
              const QString& date = "12.01.2026")
{
    return QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, "
                          "CIKISYAPILANTANKER, ALINANLITRE) VALUES (%1, '%2', '34 AB 1', %3, %4)")
        .arg(id)
        .arg(date)
        .arg(tanker)
        .arg(litres);
}

QString transfer(int id, int from, int to, const QString& litres)
{
    return QStringLiteral("INSERT INTO TANKER_AKTARIM (ID, KAYNAK_TANKER, HEDEF_TANKER, MIKTAR, "
                          "TARIH, BELGENO) VALUES (%1, %2, %3, %4, '15.01.2026', 'AKT-%1')")
        .arg(id)
        .arg(from)
        .arg(to)
        .arg(litres);
}

// MEVCUTLT of a tanker over all dates.
double stock(Transaction& t, int tanker)
{
    return Query::scalar(t,
                         QStringLiteral("SELECT MEVCUTLT FROM SP_RAPOR4(NULL, NULL) WHERE "
                                        "OP_ID = :T"),
                         {{QStringLiteral("T"), tanker}})
        .toDouble();
}

int keptRows(Transaction& t, int tanker)
{
    return Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM TANKER_STOK WHERE TANKER_ID = :T"),
                         {{QStringLiteral("T"), tanker}})
        .toInt();
}

// A period's figures of SP_RAPOR4 against the raw rows of that period, for every tanker.
QStringList periodMismatches(Transaction& t, const QString& from, const QString& to)
{
    QStringList out;
    Query q(t, QStringLiteral(
                   "SELECT R.OP_ID, R.GIRIS_LT, R.CIKIS_LT, "
                   "  CAST((SELECT COALESCE(SUM(A.ALINANLITRE), 0) FROM AKARYAKIT_ALIM A "
                   "    WHERE A.DOKULENTANKER = R.OP_ID AND A.TARIH BETWEEN :D1 AND :D2) "
                   "    AS NUMERIC(18,4)), "
                   "  CAST((SELECT COALESCE(SUM(C.ALINANLITRE), 0) FROM AKARYAKIT_CIKIS C "
                   "    WHERE C.CIKISYAPILANTANKER = R.OP_ID AND C.TARIH BETWEEN :D1 AND :D2) "
                   "    AS NUMERIC(18,4)), "
                   "  R.MEVCUTLT, (SELECT MEVCUTLT FROM SP_RAPOR4(NULL, NULL, R.OP_ID)) "
                   "FROM SP_RAPOR4(:D1, :D2) R"));
    q.setParams({{QStringLiteral("D1"), from}, {QStringLiteral("D2"), to}});
    q.execute();
    while (q.next())
        if (q.rawInteger(1) != q.rawInteger(3) || q.rawInteger(2) != q.rawInteger(4) ||
            q.rawInteger(5) != q.rawInteger(6))
            out << QStringLiteral("tanker %1: %2 / %3 against %4 / %5, stock %6 against %7")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                            q.value(6).toString());
    return out;
}

// Every purchase and issue row as the books hold it, and each tanker's stock.
QStringList bookRows(Transaction& t)
{
    QStringList out;
    Query q(t, QStringLiteral(
                   "SELECT 'ALIM', ID, TARIH, DOKULENTANKER, ALINANLITRE, BELGENO, ISLEM_YERI, "
                   "  TA_ID, CAST(ACIKLAMALAR AS VARCHAR(200)) FROM AKARYAKIT_ALIM "
                   "UNION ALL "
                   "SELECT 'CIKIS', ID, TARIH, CIKISYAPILANTANKER, ALINANLITRE, BELGENO, "
                   "  ISLEM_YERI, TA_ID, ARACPLAKANO FROM AKARYAKIT_CIKIS "
                   "UNION ALL "
                   "SELECT 'STOK', OP_ID, NULL, NULL, MEVCUTLT, NULL, NULL, NULL, NULL "
                   "FROM SP_RAPOR4(NULL, NULL) ORDER BY 1, 2"));
    q.execute();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 9; ++i)
            cells << q.value(i).toString();
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

// The purchase and the issue row a transfer keeps: tanker, litres, date, number, ISLEM_YERI.
QStringList keptRowsOf(Transaction& t, int transfer)
{
    QStringList out;
    Query q(t, QStringLiteral("SELECT 'ALIM', DOKULENTANKER, ALINANLITRE, TARIH, BELGENO, "
                              "ISLEM_YERI FROM AKARYAKIT_ALIM WHERE TA_ID = :T "
                              "UNION ALL SELECT 'CIKIS', CIKISYAPILANTANKER, ALINANLITRE, TARIH, "
                              "BELGENO, ISLEM_YERI FROM AKARYAKIT_CIKIS WHERE TA_ID = :T "
                              "ORDER BY 1"));
    q.setParam(QStringLiteral("T"), transfer);
    q.execute();
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(q.value(0).toString(), q.value(1).toString(),
                        QString::number(q.value(2).toDouble()),
                        q.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                        q.value(4).toString(), q.value(5).toString());
    return out;
}

} // namespace

class TstStok : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keptEqualsRows_data();
    void keptEqualsRows();
    void checkSeesAWrongFigure();
    void foldKeepsFiguresAndGivesWay();
    void manyChangesStayFew();
    void twoWritersOneTanker();
    void transferRowsFollow();
    void transferRowRefused_data();
    void transferRowRefused();

private:
    // Runs the statements in one transaction of its own and commits them.
    void commit(const QStringList& statements);

    testsupport::TempFolder m_templateDir;
    QString m_template;
    testsupport::TempFolder* m_dir = nullptr;
    Database* m_db = nullptr;
    QString m_file;
};

void TstStok::initTestCase()
{
    // Made once by the company script, as the template is, with the two tankers; each case
    // works on a copy.
    m_template = m_templateDir.path(QStringLiteral("SABLON.FDB"));
    m_db = new Database;
    data::createCompanyDatabase(*m_db, testsupport::embeddedParams(m_template));
    commit(kFixture);
    m_db->detach();
    delete m_db;
    m_db = nullptr;
}

void TstStok::init()
{
    m_dir = new testsupport::TempFolder;
    m_file = m_dir->path(QStringLiteral("DATA.FDB"));
    QVERIFY(QFile::copy(m_template, m_file));
    m_db = new Database;
    m_db->attach(testsupport::embeddedParams(m_file));
}

void TstStok::cleanup()
{
    m_db->drop();
    delete m_db;
    delete m_dir;
}

void TstStok::commit(const QStringList& statements)
{
    // A change of the schema on its own, committed, so that the statements after it see it.
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    for (const QString& sql : statements) {
        if (sql.startsWith(QLatin1String("ALTER TRIGGER"))) {
            t.commit();
            m_db->executeImmediate(sql);
            t.start();
        } else {
            Query::exec(t, sql);
        }
    }
    t.commit();
}

void TstStok::keptEqualsRows_data()
{
    QTest::addColumn<QStringList>("before"); // committed first
    QTest::addColumn<QStringList>("change"); // then run, and committed or rolled back
    QTest::addColumn<bool>("rolledBack");
    QTest::addColumn<double>("stockA");
    QTest::addColumn<double>("stockB");

    const QStringList books{purchase(1, 1, "2000"), purchase(2, 2, "300.5"),
                            issue(1, "1", "150.25"), issue(2, "2", "40")};
    // A: 1000 + 2000 - 150,25 = 2849,75; B: 500 + 300,5 - 40 = 760,5
    QTest::newRow("inserts") << QStringList() << books << false << 2849.75 << 760.5;
    QTest::newRow("inserts rolled back") << QStringList() << books << true << 1000.0 << 500.0;
    QTest::newRow("issue litres changed")
        << books << QStringList{"UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 200 WHERE ID = 1"}
        << false << 2800.0 << 760.5;
    QTest::newRow("purchase litres emptied")
        << books << QStringList{"UPDATE AKARYAKIT_ALIM SET ALINANLITRE = NULL WHERE ID = 1"}
        << false << 849.75 << 760.5;
    QTest::newRow("issue moved to the other tanker")
        << books << QStringList{"UPDATE AKARYAKIT_CIKIS SET CIKISYAPILANTANKER = 2 WHERE ID = 1"}
        << false << 3000.0 << 610.25;
    QTest::newRow("purchase moved and changed")
        << books
        << QStringList{"UPDATE AKARYAKIT_ALIM SET DOKULENTANKER = 1, ALINANLITRE = 100 WHERE ID = "
                       "2"}
        << false << 2949.75 << 460.0;
    QTest::newRow("issue bought at a station instead")
        << books
        << QStringList{"UPDATE AKARYAKIT_CIKIS SET CIKISYAPILANTANKER = NULL, ALINANCARI = 1 "
                       "WHERE ID = 1"}
        << false << 3000.0 << 760.5;
    QTest::newRow("dates changed")
        << books
        << QStringList{"UPDATE AKARYAKIT_CIKIS SET TARIH = '03.03.2026'",
                       "UPDATE AKARYAKIT_ALIM SET TARIH = NULL WHERE ID = 2"}
        << false << 2849.75 << 760.5;
    QTest::newRow("deletes") << books
                             << QStringList{"DELETE FROM AKARYAKIT_CIKIS WHERE ID = 1",
                                            "DELETE FROM AKARYAKIT_ALIM WHERE ID = 2"}
                             << false << 3000.0 << 460.0;
    QTest::newRow("edits rolled back")
        << books
        << QStringList{"UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 1, CIKISYAPILANTANKER = 2",
                       "DELETE FROM AKARYAKIT_ALIM WHERE ID = 1"}
        << true << 2849.75 << 760.5;
    QTest::newRow("transfer") << books << QStringList{transfer(1, 1, 2, "700")} << false << 2149.75
                              << 1460.5;
    QTest::newRow("transfer changed")
        << (books + QStringList{transfer(1, 1, 2, "700")})
        << QStringList{"UPDATE TANKER_AKTARIM SET MIKTAR = 50, KAYNAK_TANKER = 2, "
                       "HEDEF_TANKER = 1, TARIH = '20.02.2026' WHERE ID = 1"}
        << false << 2899.75 << 710.5;
    QTest::newRow("transfer deleted")
        << (books + QStringList{transfer(1, 1, 2, "700")})
        << QStringList{"DELETE FROM TANKER_AKTARIM WHERE ID = 1"} << false << 2849.75 << 760.5;
    QTest::newRow("transfer rolled back")
        << books << QStringList{transfer(1, 1, 2, "700")} << true << 2849.75 << 760.5;
    // A row lost in a database from before the rows were guarded.
    QTest::newRow("transfer's lost row brought back")
        << (books + QStringList{transfer(1, 1, 2, "700"),
                                "ALTER TRIGGER AKARYAKIT_CIKIS_TRANSFER INACTIVE",
                                "DELETE FROM AKARYAKIT_CIKIS WHERE TA_ID = 1",
                                "ALTER TRIGGER AKARYAKIT_CIKIS_TRANSFER ACTIVE"})
        << QStringList{"UPDATE TANKER_AKTARIM SET BELGENO = 'AKT-X' WHERE ID = 1"} << false
        << 2149.75 << 1460.5;
    QTest::newRow("tanker's opening stock changed")
        << books << QStringList{"UPDATE AKARYAKIT_TANKERLER SET BASLANGICMIKTARI = 0 WHERE ID = 2"}
        << false << 2849.75 << 260.5;
}

void TstStok::keptEqualsRows()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, change);
    QFETCH(bool, rolledBack);
    QFETCH(double, stockA);
    QFETCH(double, stockB);

    commit(before);
    {
        Transaction t(*m_db, Transaction::EndAction::Rollback);
        for (const QString& sql : change)
            Query::exec(t, sql);
        // The transaction's own work counts in its own reads.
        QCOMPARE(stockcheck::mismatches(t), QStringList());
        if (rolledBack)
            t.rollback();
        else
            t.commit();
    }
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    QCOMPARE(periodMismatches(t, QStringLiteral("01.01.2026"), QStringLiteral("31.01.2026")),
             QStringList());
    QCOMPARE(periodMismatches(t, QStringLiteral("01.02.2026"), QStringLiteral("31.12.2026")),
             QStringList());
    QCOMPARE(stock(t, 1), stockA);
    QCOMPARE(stock(t, 2), stockB);
    t.rollback();

    // Folded: one row per tanker, the same figures.
    const data::TankerStockFold fold = data::foldTankerStock(*m_db);
    QCOMPARE(fold.tankersSkipped, 0);
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    QVERIFY(keptRows(t, 1) <= 1);
    QVERIFY(keptRows(t, 2) <= 1);
    QCOMPARE(stock(t, 1), stockA);
    QCOMPARE(stock(t, 2), stockB);
}

void TstStok::checkSeesAWrongFigure()
{
    // The comparison the other cases rely on does see a kept figure that went wrong.
    commit({purchase(1, 1, "10")});
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    Query::exec(t, QStringLiteral("INSERT INTO TANKER_STOK (ID, TANKER_ID, GIRIS_LT, CIKIS_LT) "
                                  "VALUES (NEXT VALUE FOR GEN_TANKER_STOK_ID, 2, 0, 0.0001)"));
    QCOMPARE(stockcheck::mismatches(t).size(), 1);
    QVERIFY(stockcheck::mismatches(t).constFirst().startsWith(QStringLiteral("tanker 2:")));
}

void TstStok::foldKeepsFiguresAndGivesWay()
{
    commit({purchase(1, 1, "2000"), issue(1, "1", "10"), issue(2, "1", "20"), issue(3, "2", "5")});
    // Another user's issue not committed yet stays out of the fold and counts once committed.
    Database other;
    other.attach(testsupport::embeddedParams(m_file));
    Transaction pending(other, Transaction::EndAction::Rollback);
    Query::exec(pending, issue(4, "1", "7"));

    data::TankerStockFold fold = data::foldTankerStock(*m_db);
    QCOMPARE(fold.tankersSkipped, 0);
    QCOMPARE(fold.rowsFolded, 3); // tanker 1's three rows; tanker 2 has one
    {
        Transaction t(*m_db, Transaction::EndAction::Rollback);
        QCOMPARE(keptRows(t, 1), 1);
        QCOMPARE(stock(t, 1), 2970.0);
        QCOMPARE(stockcheck::mismatches(t), QStringList());
    }
    pending.commit();

    // A fold that meets another fold at work leaves that tanker alone, without waiting or
    // failing, and changes nothing of it.
    commit({issue(5, "1", "3")});
    Transaction holder(other, Transaction::EndAction::Rollback);
    Query::exec(holder, QStringLiteral("EXECUTE PROCEDURE SP_TANKER_STOK_TOPLA(1)"));
    QElapsedTimer timer;
    timer.start();
    fold = data::foldTankerStock(*m_db);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(fold.tankersSkipped, 1);
    holder.rollback();
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    QCOMPARE(stock(t, 1), 2960.0);
    t.rollback();
    other.detach();
}

void TstStok::manyChangesStayFew()
{
    // Issues committed one by one over months: the movements fold their tanker now and then,
    // so its rows stay few however many issues there are.
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    for (int i = 1; i <= 1200; ++i) {
        Query::exec(t, issue(i, QString::number(1 + i % 2), "1.5"));
        if (i % 300 == 0)
            Query::exec(t,
                        QStringLiteral("UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 2 WHERE ID = %1")
                            .arg(i - 1));
        t.commitRetaining();
    }
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    QVERIFY2(keptRows(t, 1) < 300, qPrintable(QString::number(keptRows(t, 1))));
    QVERIFY2(keptRows(t, 2) < 300, qPrintable(QString::number(keptRows(t, 2))));
    QCOMPARE(stock(t, 1), 1000 - 600 * 1.5);
    QCOMPARE(stock(t, 2), 500 - 600 * 1.5 - 4 * 0.5);
}

void TstStok::twoWritersOneTanker()
{
    // Two users post issues to tanker 1 in open transactions at the same time, each reading the
    // stock after every post as the entry window does, while a fold runs beside them. The
    // transactions never wait, so a conflict would be an error here, not a hang.
    commit({purchase(1, 1, "100000")});
    Database first, second;
    first.attach(testsupport::embeddedParams(m_file));
    second.attach(testsupport::embeddedParams(m_file));
    Transaction t1(first, Transaction::EndAction::Rollback);
    Transaction t2(second, Transaction::EndAction::Rollback);
    QString failed;
    try {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 150; ++i) {
                const int id = round * 1000 + i * 2 + 1;
                Query::exec(t1, issue(id, "1", "2"));
                Query::exec(t2, issue(id + 1, "1", "3"));
                if (i % 10 == 0) {
                    Query::exec(t1, QStringLiteral("UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 1 "
                                                   "WHERE ID = %1")
                                        .arg(id));
                    Query::exec(
                        t2,
                        QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ID = %1").arg(id + 1));
                }
                stock(t1, 1);
                stock(t2, 1);
            }
            QCOMPARE(data::foldTankerStock(*m_db).tankersSkipped, 0);
            // Each sees its own issues, not yet the other's.
            QCOMPARE(stockcheck::mismatches(t1), QStringList());
            QCOMPARE(stockcheck::mismatches(t2), QStringList());
            t1.commitRetaining();
            t2.commitRetaining();
        }
        t1.commit();
        t2.commit();
    } catch (const DbError& e) {
        failed = e.engineText();
    }
    QCOMPARE(failed, QString());
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    // 3 x 150 issues each; every tenth of the first's is 1 L, every tenth of the second's gone.
    QCOMPARE(stock(t, 1), 101000 - 3 * (135 * 2 + 15 * 1) - 3 * (135 * 3));
    t.rollback();
    second.detach();
    first.detach();
}

void TstStok::transferRowsFollow()
{
    commit({purchase(1, 1, "2000"), transfer(1, 1, 2, "700")});
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    QCOMPARE(keptRowsOf(t, 1),
             (QStringList{"ALIM 2 700 15.01.2026 AKT-1 1", "CIKIS 1 700 15.01.2026 AKT-1 1"}));
    QCOMPARE(stock(t, 1), 2300.0);
    QCOMPARE(stock(t, 2), 1200.0);

    // Changed: both rows take every changed value at once.
    Query::exec(t, QStringLiteral("UPDATE TANKER_AKTARIM SET MIKTAR = 50, KAYNAK_TANKER = 2, "
                                  "HEDEF_TANKER = 1, TARIH = '20.02.2026', BELGENO = 'AKT-Y' "
                                  "WHERE ID = 1"));
    QCOMPARE(keptRowsOf(t, 1),
             (QStringList{"ALIM 1 50 20.02.2026 AKT-Y 1", "CIKIS 2 50 20.02.2026 AKT-Y 1"}));
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    QCOMPARE(stock(t, 1), 3050.0);
    QCOMPARE(stock(t, 2), 450.0);
    t.commitRetaining();

    // Deleted: both rows go with it, and the stock is as before the transfer.
    Query::exec(t, QStringLiteral("DELETE FROM TANKER_AKTARIM WHERE ID = 1"));
    QCOMPARE(keptRowsOf(t, 1), QStringList());
    t.commit();
    t.start();
    QCOMPARE(keptRowsOf(t, 1), QStringList());
    QCOMPARE(stockcheck::mismatches(t), QStringList());
    QCOMPARE(stock(t, 1), 3000.0);
    QCOMPARE(stock(t, 2), 500.0);
}

void TstStok::transferRowRefused_data()
{
    QTest::addColumn<QString>("first"); // run before, in the same transaction
    QTest::addColumn<QString>("statement");

    const QString none;
    const QString changed = QStringLiteral("UPDATE TANKER_AKTARIM SET MIKTAR = 600 WHERE ID = 1");
    QTest::newRow("purchase row's litres")
        << none << "UPDATE AKARYAKIT_ALIM SET ALINANLITRE = 1 WHERE TA_ID = 1";
    QTest::newRow("purchase row's note only")
        << none << "UPDATE AKARYAKIT_ALIM SET ACIKLAMALAR = 'elle' WHERE TA_ID = 1";
    QTest::newRow("purchase row cut loose")
        << none << "UPDATE AKARYAKIT_ALIM SET TA_ID = NULL, ISLEM_YERI = 0 WHERE TA_ID = 1";
    QTest::newRow("purchase row deleted") << none << "DELETE FROM AKARYAKIT_ALIM WHERE TA_ID = 1";
    QTest::newRow("issue row's tanker")
        << none << "UPDATE AKARYAKIT_CIKIS SET CIKISYAPILANTANKER = 2 WHERE TA_ID = 1";
    QTest::newRow("issue row given a plate")
        << none << "UPDATE AKARYAKIT_CIKIS SET ARACPLAKANO = '34 AB 1' WHERE TA_ID = 1";
    QTest::newRow("issue row deleted") << none << "DELETE FROM AKARYAKIT_CIKIS WHERE TA_ID = 1";
    QTest::newRow("every issue deleted") << none << "DELETE FROM AKARYAKIT_CIKIS";
    QTest::newRow("purchase made a transfer's row")
        << none << "UPDATE AKARYAKIT_ALIM SET TA_ID = 1 WHERE ID = 1";
    QTest::newRow("issue made a transfer's row")
        << none << "UPDATE AKARYAKIT_CIKIS SET TA_ID = 1, ISLEM_YERI = 1 WHERE ID = 1";
    // The transfer's own change lets nothing else through after it.
    QTest::newRow("issue row after its transfer changed")
        << changed << "UPDATE AKARYAKIT_CIKIS SET ALINANLITRE = 1 WHERE TA_ID = 1";
    QTest::newRow("purchase row deleted after its transfer changed")
        << changed << "DELETE FROM AKARYAKIT_ALIM WHERE TA_ID = 1";
}

void TstStok::transferRowRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, statement);

    commit({purchase(1, 1, "2000"), issue(1, "1", "150"), transfer(1, 1, 2, "700")});
    QStringList before;
    {
        Transaction t(*m_db, Transaction::EndAction::Rollback);
        before = bookRows(t);
    }

    // Another user, with plain SQL on a connection of his own.
    Database other;
    other.attach(testsupport::embeddedParams(m_file));
    {
        Transaction t(other, Transaction::EndAction::Rollback);
        if (!first.isEmpty())
            Query::exec(t, first);
        const QStringList beforeStatement = bookRows(t);
        QString refusal;
        try {
            Query::exec(t, statement);
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Refused);
            refusal = e.refusal();
            // The error box shows the database's sentence as it stands.
            QCOMPARE(describeError(e), refusal);
        }
        QVERIFY2(refusal.startsWith(QStringLiteral("Tanker Transfer İşlemi ! ")),
                 qPrintable(refusal));
        QVERIFY(refusal.contains(QStringLiteral("\"Tanker Transfer\" ekranından")));
        // Nothing of the statement is left in the transaction, which goes on as it was.
        QCOMPARE(bookRows(t), beforeStatement);
        QCOMPARE(stockcheck::mismatches(t), QStringList());
        if (first.isEmpty())
            t.commit();
    }
    other.detach();
    Transaction t(*m_db, Transaction::EndAction::Rollback);
    QCOMPARE(bookRows(t), before);
    QCOMPARE(stockcheck::mismatches(t), QStringList());
}

QTEST_MAIN(TstStok)
#include "tst_stok.moc"
