// Upkeep of a company database that the program does by itself at login: the unique index of
// plates (made where the vehicles allow it, refusing a plate two users add at once) and the
// daily refresh of every index's statistics on a connection of its own.

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "data/IndexStatistics.h"
#include "data/PlateIndex.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/MessageBox.h"

using testsupport::TempInstallation;

class TstBakim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void plateIndex_data();
    void plateIndex();
    void secondUserGetsThePlateMessage();
    void statisticsRefreshedOnceADay();
    void statisticsRefreshInTheBackground();

private:
    void exec(const QString& sql);
    double selectivity(const QString& index);
    void addVehicles(int from, int count);

    std::unique_ptr<TempInstallation> m_inst;
    db::ConnectionParams m_params;
};

void TstBakim::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_params = testsupport::embeddedParams(m_inst->companyDatabase());
}

void TstBakim::init()
{
    ui::MessageBox::setTestMode(true);
    db::Database d;
    d.attach(m_params);
    {
        db::Transaction t(d);
        if (db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                                "RDB$INDEX_NAME = 'UX_ARACLAR_PLAKA'"))
                .toInt() > 0) {
            t.commit();
            d.executeImmediate(QStringLiteral("DROP INDEX UX_ARACLAR_PLAKA"));
        }
    }
    db::Transaction t(d);
    db::Query::exec(t, QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR"));
    t.commit();
}

void TstBakim::exec(const QString& sql)
{
    testsupport::commitElsewhere(m_params, sql);
}

void TstBakim::plateIndex_data()
{
    QTest::addColumn<QStringList>("plates"); // the vehicles before the login
    QTest::addColumn<QStringList>("doubled");
    QTest::newRow("no vehicles") << QStringList() << QStringList();
    QTest::newRow("all different")
        << QStringList{"35 DUP 01", "34 ABI 99", "34 ABİ 99", "06AB01", "06 AB 01"}
        << QStringList();
    QTest::newRow("letter case") << QStringList{"35 DUP 01", "06 X 1", "35 dup 01"}
                                 << QStringList{"35 DUP 01, 35 dup 01"};
    QTest::newRow("Turkish letters, spaces around")
        << QStringList{"34 IŞİ 99", " 34 ışi 99 ", "34 ışi 99", "06 AB 01", "06 AB 01 "}
        << QStringList{"34 IŞİ 99, 34 ışi 99, 34 ışi 99", "06 AB 01, 06 AB 01"};
    QTest::newRow("empty plates name no vehicle") << QStringList{"", "", "  "} << QStringList();
}

// At login the index is made where no plate is doubled, as the vehicle list's own check
// compares plates; otherwise the doubled plates are listed, and the index comes at the first
// login after they are gone.
void TstBakim::plateIndex()
{
    QFETCH(QStringList, plates);
    QFETCH(QStringList, doubled);
    for (const QString& plate : plates)
        exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                            "GEN_AKARYAKIT_ARACLAR_ID, '%1')")
                 .arg(plate));
    db::Database d;
    d.attach(m_params);
    data::PlateIndexState state = data::ensurePlateIndex(d);
    QCOMPARE(state.doubled, doubled);
    QCOMPARE(state.present, doubled.isEmpty());
    QVERIFY2(state.error.isEmpty(), qPrintable(state.error));
    if (!doubled.isEmpty()) {
        // The doubles put right (only the first of each stays), the next login makes it.
        exec(QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR A WHERE EXISTS (SELECT 1 FROM "
                            "AKARYAKIT_ARACLAR B WHERE B.ID < A.ID AND %1 = %2)")
                 .arg(data::foldedPlateSql(QStringLiteral("B.PLAKANO")),
                      data::foldedPlateSql(QStringLiteral("A.PLAKANO"))));
        state = data::ensurePlateIndex(d);
        QVERIFY(state.present);
        QVERIFY(state.doubled.isEmpty());
    }
    // Made once: a second login finds it.
    QVERIFY(data::ensurePlateIndex(d).present);
    // A plate again, as the vehicle list's check would find it: refused by the database too.
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                        "GEN_AKARYAKIT_ARACLAR_ID, '99 YENİ 01')"));
    try {
        exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                            "GEN_AKARYAKIT_ARACLAR_ID, ' 99 yeni 01')"));
        QFAIL("a doubled plate was stored");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::DbError::Kind::UniqueViolation);
        QVERIFY(e.engineText().contains(QLatin1String(data::kPlateIndex)));
    }
    // Empty plates are left to the vehicle list (it stores none).
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                        "GEN_AKARYAKIT_ARACLAR_ID, '')"));
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                        "GEN_AKARYAKIT_ARACLAR_ID, ' ')"));
}

// Two users add one plate at the same moment: neither sees the other's vehicle at the check,
// and the second to write gets the vehicle list's plate message, not the engine's error; the
// row stays on his screen.
void TstBakim::secondUserGetsThePlateMessage()
{
    {
        db::Database d;
        d.attach(m_params);
        QVERIFY(data::ensurePlateIndex(d).present);
    }
    auto first = m_inst->openCompany();
    auto second = m_inst->openCompany();
    // The first user's vehicle is written, not yet saved with "Kaydet".
    db::Query::exec(first->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE "
                                   "FOR GEN_AKARYAKIT_ARACLAR_ID, '35 DUP 01')"));

    masterdata::TFrmAkaryakit_Araclar screen(*second, nullptr);
    bool reached = false;
    QList<ui::MessageBox::Shown> shown;
    QString heldPlate;
    bool stillEditing = false;
    testsupport::onModal<masterdata::TFrmAkaryakit_Araclar>(
        [&](masterdata::TFrmAkaryakit_Araclar* w) {
            w->kayitEkle();
            w->dataset()->setValue(QStringLiteral("PLAKANO"), QStringLiteral("35 dup 01"));
            w->kaydetButton()->click();
            shown = ui::MessageBox::takeShown();
            heldPlate = w->dataset()->value(QStringLiteral("PLAKANO")).toString();
            stillEditing = w->dataset()->isEditing() && w->isVisible();
            // Once the first user has saved, the check itself names his vehicle.
            first->dm.Tr_Edit1.commitRetaining();
            w->kaydetButton()->click();
            shown += ui::MessageBox::takeShown();
            // "Vazgeçilsin mi ?": Evet.
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->iptalButton()->click();
            ui::MessageBox::takeShown();
            if (w->isVisible())
                w->reject();
        },
        &reached);
    screen.exec();
    QVERIFY(reached);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("\"35 dup 01\" plakalı bir araç zaten "
                                                     "kayıtlı. Bir plaka yalnızca bir araca")),
             qPrintable(shown[0].text));
    QVERIFY2(shown[1].text.startsWith(
                 QStringLiteral("\"35 dup 01\" plakası \"35 DUP 01\" olarak zaten kayıtlı.")),
             qPrintable(shown[1].text));
    QCOMPARE(heldPlate, QStringLiteral("35 dup 01"));
    QVERIFY(stillEditing);
    const auto rows = testsupport::committedRows(
        m_params, QStringLiteral("SELECT PLAKANO FROM AKARYAKIT_ARACLAR"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), QStringLiteral("35 DUP 01"));
}

double TstBakim::selectivity(const QString& index)
{
    const auto rows = testsupport::committedRows(
        m_params, QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE "
                                 "RDB$INDEX_NAME = '%1'")
                      .arg(index));
    return rows.isEmpty() ? -1 : rows[0][0].toDouble();
}

void TstBakim::addVehicles(int from, int count)
{
    db::Database d;
    d.attach(m_params);
    db::Transaction t(d);
    db::Query q(t, QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE "
                                  "FOR GEN_AKARYAKIT_ARACLAR_ID, :P)"));
    for (int i = from; i < from + count; ++i) {
        q.setParam(QStringLiteral("P"), QStringLiteral("34 T %1").arg(i));
        q.execute();
    }
    t.commit();
}

// The template's indexes were made on empty tables; a day's first refresh gives them the
// figures of the rows there now, and a second one the same day leaves them alone.
void TstBakim::statisticsRefreshedOnceADay()
{
    const QString index = QStringLiteral("IX_ARACLAR_PLAKANO");
    const double made = selectivity(index);
    addVehicles(0, 200);
    QCOMPARE(selectivity(index), made); // rows alone change nothing

    const QDate day(2026, 3, 2);
    db::Database d;
    d.attach(m_params);
    QVERIFY(data::refreshIndexStatisticsIfDue(d, day));
    const double first = selectivity(index);
    // About one in 200 (rows deleted by earlier tests and not yet collected may still count).
    QVERIFY2(qAbs(first * 200 - 1) < 0.05, qPrintable(QString::number(first)));

    addVehicles(200, 200);
    QVERIFY(!data::refreshIndexStatisticsIfDue(d, day));
    QCOMPARE(selectivity(index), first);

    QVERIFY(data::refreshIndexStatisticsIfDue(d, day.addDays(1)));
    const double next = selectivity(index);
    QVERIFY2(qAbs(next * 400 - 1) < 0.05, qPrintable(QString::number(next)));
}

// At login: on a connection of its own, while the program's connection stays usable.
void TstBakim::statisticsRefreshInTheBackground()
{
    const QString index = QStringLiteral("IX_ARACLAR_PLAKANO");
    addVehicles(1000, 50);
    auto ctx = m_inst->openCompany();
    data::IndexStatisticsRefresh refresh;
    refresh.start(ctx->dm.IBDatabase.params(), QDate(2030, 1, 1));
    db::Transaction t(ctx->dm.IBDatabase);
    QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_ARACLAR")).toInt(),
             50);
    refresh.wait();
    QVERIFY2(refresh.error().isEmpty(), qPrintable(refresh.error()));
    QVERIFY(refresh.refreshed());
    QVERIFY2(qAbs(selectivity(index) * 50 - 1) < 0.05,
             qPrintable(QString::number(selectivity(index))));
    // The same day again: nothing to do.
    refresh.start(ctx->dm.IBDatabase.params(), QDate(2030, 1, 1));
    refresh.wait();
    QVERIFY(!refresh.refreshed());
    // Stopped at once (the program ends): the thread is gone and the connection closed.
    refresh.start(ctx->dm.IBDatabase.params(), QDate(2030, 1, 2));
    refresh.stop();
    QVERIFY(!refresh.refreshed() || refresh.error().isEmpty());
}

QTEST_MAIN(TstBakim)
#include "tst_bakim.moc"
