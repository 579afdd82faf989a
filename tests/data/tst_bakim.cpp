// Upkeep of a company database that the program does by itself at login: the unique index of
// plates (made where the vehicles allow it, refusing a plate two users add at once) and the
// daily refresh of every index's statistics on a connection of its own. Then the periodic
// maintenance follow-up (SP_SERVIS) and the next due reading of a record (SERVIS_BIU) over
// hand-made vehicles, kinds and records.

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

// Qt Test case: each private slot is one test, run in the order declared against one temporary
// installation's company database. The database lives through all the tests, so init clears the
// vehicles and the plate index before each one, and the maintenance tests do their work in
// transactions that roll back.
class TstBakim : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test; whatever it sets up is shared by all of them.
    void initTestCase();
    // Runs before each test function and before each of its data rows, so every plateIndex row
    // starts with no vehicles and no unique plate index.
    void init();
    void plateIndex_data();
    void plateIndex();
    void secondUserGetsThePlateMessage();
    void statisticsRefreshedOnceADay();
    void statisticsRefreshInTheBackground();
    void maintenanceFollowUp_data();
    void maintenanceFollowUp();
    void everyVehicleAndKindFollowed();

private:
    // Runs one statement and commits it apart from any connection the test holds, so the next
    // login or check sees it as another user's saved work.
    void exec(const QString& sql);
    // Index statistics as stored in RDB$INDICES, read from committed data; -1 when no index of
    // that name exists.
    double selectivity(const QString& index);
    // Adds vehicles with plates "34 T from" up to "34 T from+count-1", all distinct, in one
    // committed transaction.
    void addVehicles(int from, int count);
    // Takes the values by copy, so the ID it may add never reaches the caller's map; returns the
    // row's ID, given or generated.
    static qint64 insert(db::Transaction& t, const QString& table, QVariantMap values);
    // Every row of the statement as a map from upper-cased field name to value.
    static QList<QVariantMap> rows(db::Transaction& t, const QString& sql);

    // Owned here and kept for the whole run; every connection the tests open goes to its company
    // database through m_params.
    std::unique_ptr<TempInstallation> m_inst;
    db::ConnectionParams m_params;
};

void TstBakim::initTestCase()
{
    // Made once for all tests rather than per test, which is why init and the Rollback
    // transactions have to undo each test's rows.
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_params = testsupport::embeddedParams(m_inst->companyDatabase());
}

void TstBakim::init()
{
    // Message boxes in test mode: the tests below read what was shown with takeShown and queue
    // answers with enqueueAnswer instead of waiting for a click.
    ui::MessageBox::setTestMode(true);
    db::Database d;
    d.attach(m_params);
    {
        db::Transaction t(d);
        // The index exists when the system table lists it; the count is 0 on a fresh database and
        // after an earlier drop.
        if (db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                                "RDB$INDEX_NAME = 'UX_ARACLAR_PLAKA'"))
                .toInt() > 0) {
            // The reading transaction is committed before the index is dropped, so it is not left
            // open over the table while the DDL runs.
            t.commit();
            d.executeImmediate(QStringLiteral("DROP INDEX UX_ARACLAR_PLAKA"));
        }
    }
    // The first transaction is ended by then, committed or left to its destructor at the closing
    // brace.
    db::Transaction t(d);
    // Committed so connections opened later, such as the ones exec uses, start from an empty
    // vehicle list.
    db::Query::exec(t, QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR"));
    t.commit();
}

void TstBakim::exec(const QString& sql)
{
    // The plates inserted through here are committed before ensurePlateIndex looks, as a login
    // would find them.
    testsupport::commitElsewhere(m_params, sql);
}

void TstBakim::plateIndex_data()
{
    // Each expected entry in doubled is one group: the plates that compare equal, joined by ", "
    // in the order they were inserted.
    QTest::addColumn<QStringList>("plates"); // the vehicles before the login
    QTest::addColumn<QStringList>("doubled");
    // With no vehicles nothing is doubled, so the index is made straight away.
    QTest::newRow("no vehicles") << QStringList() << QStringList();
    // None of these is expected to clash: "ABI" and "ABİ" differ by dotless against dotted I, and
    // "06AB01" and "06 AB 01" differ by inner spaces, which are kept.
    QTest::newRow("all different")
        << QStringList{"35 DUP 01", "34 ABI 99", "34 ABİ 99", "06AB01", "06 AB 01"}
        << QStringList();
    // Letter case alone does not tell plates apart: "35 DUP 01" and "35 dup 01" form one group,
    // "06 X 1" stands alone.
    QTest::newRow("letter case") << QStringList{"35 DUP 01", "06 X 1", "35 dup 01"}
                                 << QStringList{"35 DUP 01, 35 dup 01"};
    QTest::newRow("Turkish letters, spaces around")
        << QStringList{"34 IŞİ 99", " 34 ışi 99 ", "34 ışi 99", "06 AB 01", "06 AB 01 "}
        << QStringList{"34 IŞİ 99, 34 ışi 99, 34 ışi 99", "06 AB 01, 06 AB 01"};
    // Empty and blank plates are never listed as doubled, so the index is made over them too.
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
    // A fresh connection stands for the login that makes the index.
    db::Database d;
    d.attach(m_params);
    // The state carries the doubled groups, whether the index now exists and any error text from
    // making it.
    data::PlateIndexState state = data::ensurePlateIndex(d);
    QCOMPARE(state.doubled, doubled);
    // The index exists exactly when no plate was doubled.
    QCOMPARE(state.present, doubled.isEmpty());
    QVERIFY2(state.error.isEmpty(), qPrintable(state.error));
    // Deletes each row that has an earlier twin (lower ID) under the same folding the index uses,
    // so only the first of each group stays: in "letter case", "35 dup 01" goes and "35 DUP 01"
    // stays.
    if (!doubled.isEmpty()) {
        // The doubles put right (only the first of each stays), the next login makes it.
        exec(QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR A WHERE EXISTS (SELECT 1 FROM "
                            "AKARYAKIT_ARACLAR B WHERE B.ID < A.ID AND %1 = %2)")
                 .arg(data::foldedPlateSql(QStringLiteral("B.PLAKANO")),
                      data::foldedPlateSql(QStringLiteral("A.PLAKANO"))));
        // Same connection, second login: with the doubles gone the index is made now.
        state = data::ensurePlateIndex(d);
        QVERIFY(state.present);
        QVERIFY(state.doubled.isEmpty());
    }
    // Made once: a second login finds it.
    QVERIFY(data::ensurePlateIndex(d).present);
    // A plate again, as the vehicle list's check would find it: refused by the database too.
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                        "GEN_AKARYAKIT_ARACLAR_ID, '99 YENİ 01')"));
    // " 99 yeni 01" folds to the same key as "99 YENİ 01" (outer space dropped, YENİ to yeni), so
    // the database itself has to refuse it.
    try {
        exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                            "GEN_AKARYAKIT_ARACLAR_ID, ' 99 yeni 01')"));
        // Reached only if the second insert was stored.
        QFAIL("a doubled plate was stored");
    } catch (const db::DbError& e) {
        // The error is expected to be a unique violation whose engine text names the plate index,
        // which is how the vehicle list can tell it from other failures.
        QCOMPARE(e.kind(), db::DbError::Kind::UniqueViolation);
        QVERIFY(e.engineText().contains(QLatin1String(data::kPlateIndex)));
    }
    // Empty plates are left to the vehicle list (it stores none).
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                        "GEN_AKARYAKIT_ARACLAR_ID, '')"));
    // Neither empty-plate insert is expected to throw, so the index must let any number of empty
    // or blank plates through.
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE FOR "
                        "GEN_AKARYAKIT_ARACLAR_ID, ' ')"));
}

// Two users add one plate at the same moment: neither sees the other's vehicle at the check,
// and the second to write gets the vehicle list's plate message, not the engine's error; the
// row stays on his screen.
void TstBakim::secondUserGetsThePlateMessage()
{
    {
        // The index is made on a connection of its own, closed at the brace, before either user
        // logs in.
        db::Database d;
        d.attach(m_params);
        QVERIFY(data::ensurePlateIndex(d).present);
    }
    // Two contexts stand for two users logged in at once, each with its own connection and
    // transactions.
    auto first = m_inst->openCompany();
    auto second = m_inst->openCompany();
    // The first user's vehicle is written, not yet saved with "Kaydet".
    db::Query::exec(first->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE "
                                   "FOR GEN_AKARYAKIT_ARACLAR_ID, '35 DUP 01')"));

    // The second user's vehicle screen, opened modally below by exec.
    masterdata::TFrmAkaryakit_Araclar screen(*second, nullptr);
    bool reached = false;
    QList<ui::MessageBox::Shown> shown;
    QString heldPlate;
    bool stillEditing = false;
    // The callback runs while the dialog's exec loop is running; reached records that it ran at
    // all, so a dialog that never showed fails the test.
    testsupport::onModal<masterdata::TFrmAkaryakit_Araclar>(
        [&](masterdata::TFrmAkaryakit_Araclar* w) {
            // A new record with the first user's plate in another case: the screen's check cannot
            // see the first user's uncommitted row, so only the unique index can refuse the write.
            w->kayitEkle();
            w->dataset()->setValue(QStringLiteral("PLAKANO"), QStringLiteral("35 dup 01"));
            // The refused save must show the screen's own plate message (shown[0]) instead of the
            // engine's error.
            w->kaydetButton()->click();
            // Taken at once so the messages of each save click can be told apart.
            shown = ui::MessageBox::takeShown();
            // Read right after the refused save: the typed plate must still be in the record and
            // the screen still editing, so the user loses nothing.
            heldPlate = w->dataset()->value(QStringLiteral("PLAKANO")).toString();
            stillEditing = w->dataset()->isEditing() && w->isVisible();
            // Once the first user has saved, the check itself names his vehicle.
            first->dm.Tr_Edit1.commitRetaining();
            w->kaydetButton()->click();
            shown += ui::MessageBox::takeShown();
            // "Vazgeçilsin mi ?": Evet.
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->iptalButton()->click();
            // The confirmation's message is drained so only the two plate messages are counted.
            ui::MessageBox::takeShown();
            // Closes the dialog if cancel left it open, so screen.exec returns.
            if (w->isVisible())
                w->reject();
        },
        &reached);
    // Blocks until the callback has closed the dialog.
    screen.exec();
    QVERIFY(reached);
    // One message per save click, no more.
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
    // Read on another connection, committed data only: just the first user's vehicle was stored,
    // the second user's was never written.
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
    // -1 tells the caller the index was not found at all.
    return rows.isEmpty() ? -1 : rows[0][0].toDouble();
}

void TstBakim::addVehicles(int from, int count)
{
    db::Database d;
    d.attach(m_params);
    db::Transaction t(d);
    // Prepared once; only the parameter changes per row.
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
    // The figure the template's index was made with, before any refresh.
    const double made = selectivity(index);
    addVehicles(0, 200);
    // Inserting rows does not recompute index statistics by itself.
    QCOMPARE(selectivity(index), made); // rows alone change nothing

    // A fixed day keeps the test off the clock; the call returns true when it refreshed and false
    // when that day's refresh was already done.
    const QDate day(2026, 3, 2);
    db::Database d;
    d.attach(m_params);
    // First refresh of the day on a connection the test holds open.
    QVERIFY(data::refreshIndexStatisticsIfDue(d, day));
    // Selectivity of a unique-valued column is one over the row count: 200 distinct plates give
    // 1/200 = 0.005.
    const double first = selectivity(index);
    // About one in 200 (rows deleted by earlier tests and not yet collected may still count).
    QVERIFY2(qAbs(first * 200 - 1) < 0.05, qPrintable(QString::number(first)));

    // 200 more rows: the true figure becomes 1/400, but a second refresh on the same day must not
    // record it.
    addVehicles(200, 200);
    // Returns false: already refreshed that day.
    QVERIFY(!data::refreshIndexStatisticsIfDue(d, day));
    // Unchanged despite the new rows, so the refresh really did nothing.
    QCOMPARE(selectivity(index), first);

    // The next day counts as due: 400 distinct plates give 1/400 = 0.0025, so next × 400 ≈ 1.
    QVERIFY(data::refreshIndexStatisticsIfDue(d, day.addDays(1)));
    const double next = selectivity(index);
    QVERIFY2(qAbs(next * 400 - 1) < 0.05, qPrintable(QString::number(next)));
}

// At login: on a connection of its own, while the program's connection stays usable.
void TstBakim::statisticsRefreshInTheBackground()
{
    const QString index = QStringLiteral("IX_ARACLAR_PLAKANO");
    // init emptied the table, so these 50 plates ("34 T 1000" to "34 T 1049") are all there is.
    addVehicles(1000, 50);
    auto ctx = m_inst->openCompany();
    data::IndexStatisticsRefresh refresh;
    // The refresh gets only the connection parameters and a date, and works on a connection of its
    // own.
    refresh.start(ctx->dm.IBDatabase.params(), QDate(2030, 1, 1));
    db::Transaction t(ctx->dm.IBDatabase);
    // Queried on the program's connection while the refresh may still be running; it must answer,
    // and count 50.
    QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_ARACLAR")).toInt(),
             50);
    // wait blocks until the background work is over; only then are error and refreshed read.
    refresh.wait();
    QVERIFY2(refresh.error().isEmpty(), qPrintable(refresh.error()));
    QVERIFY(refresh.refreshed());
    // 50 distinct plates: 1/50 = 0.02, so the figure × 50 ≈ 1.
    QVERIFY2(qAbs(selectivity(index) * 50 - 1) < 0.05,
             qPrintable(QString::number(selectivity(index))));
    // The same day again: nothing to do.
    refresh.start(ctx->dm.IBDatabase.params(), QDate(2030, 1, 1));
    // Same date as the first start: the refresh runs but finds nothing due.
    refresh.wait();
    // refreshed is false because that day's refresh was already done.
    QVERIFY(!refresh.refreshed());
    // Stopped at once (the program ends): the thread is gone and the connection closed.
    refresh.start(ctx->dm.IBDatabase.params(), QDate(2030, 1, 2));
    // stop comes straight after start, so the work may or may not have refreshed; either way it
    // must end without an error.
    refresh.stop();
    QVERIFY(!refresh.refreshed() || refresh.error().isEmpty());
}

qint64 TstBakim::insert(db::Transaction& t, const QString& table, QVariantMap values)
{
    // The generator is named after the table: AKARYAKIT_ARACLAR uses GEN_AKARYAKIT_ARACLAR_ID,
    // SERVIS uses GEN_SERVIS_ID.
    if (!values.contains(QStringLiteral("ID")))
        values.insert(QStringLiteral("ID"),
                      db::Query::scalar(t, QStringLiteral("SELECT NEXT VALUE FOR GEN_%1_ID FROM "
                                                          "RDB$DATABASE")
                                               .arg(table)));
    // Columns and placeholders come from the same map walk, in the map's key order, so they line
    // up: {PLAKANO, KM_SAAT, ID} becomes "(ID,KM_SAAT,PLAKANO) VALUES (:ID,:KM_SAAT,:PLAKANO)".
    QStringList names, params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
    }
    // The whole map, ID included, is bound by name to those placeholders.
    db::Query::exec(t,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                    values);
    // The ID in the map, whether the caller gave it or the generator did.
    return values.value(QStringLiteral("ID")).toLongLong();
}

QList<QVariantMap> TstBakim::rows(db::Transaction& t, const QString& sql)
{
    db::Query q(t, sql);
    q.execute();
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row.insert(q.field(i).name.toUpper(), q.value(i));
        out << row;
    }
    return out;
}

// One vehicle "34 BKM 01" (mode 0: km, 1: engine hours) with fuel readings on 01.03.2024 and
// maintenance records of one kind, in the order of time (each later one has a higher ID):
// "dd.mm.yyyy reading period box", "-" for an empty reading or period, box 1, 0 or - (never
// touched). The km margin is 500; the hour margin is hourMargin (NULL: empty, read as 50).
// Each case name shows its arithmetic: next = reading + period, left = next - current.
void TstBakim::maintenanceFollowUp_data()
{
    // mode goes into the vehicle's KM_SAAT: 0 counts km, 1 engine hours.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariant>("hourMargin");
    // Fuel issue readings, all on 01.03.2024; their current reading is what the record's next due
    // is measured against.
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<int>("kindPeriodic");
    QTest::addColumn<QVariant>("kindPeriod");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QVariantList>("nextDue"); // SONRAKI_KM_SAAT of each record
    QTest::addColumn<QVariantMap>("row");      // empty: no row; SERVIS_ID is the latest record
    QTest::addColumn<bool>("listed");          // KALAN <= UYARI: shown by the warnings screen

    // A null QVariant, standing for an empty database value.
    const QVariant Null;
    // Builds the expected SP_SERVIS row; PLAKA, SERVIS_TANIM_ID and SERVIS_ID are only known at
    // run time and are added in maintenanceFollowUp.
    const auto row = [](QVariant current, QVariant came, QVariant period, QVariant next,
                        QVariant left, int margin, const char* state, const char* unit) {
        return QVariantMap{{"GUNCEL", current},
                           {"GELIS", came},
                           {"PERIYOD", period},
                           {"TEKRAR", next},
                           {"KALAN", left},
                           {"UYARI", margin},
                           {"DURUM", QString::fromUtf8(state)},
                           {"BIRIM", QString::fromUtf8(unit)}};
    };
    // The common single record: reading 10000, period 5000, box ticked, so its next due is 15000.
    const QStringList one{"01.01.2024 10000 5000 1"};
    const QVariantList oneNext{15000};

    // Left is exactly 0: counted as due and listed by the warnings screen.
    QTest::newRow("due: 10000+5000=15000, 15000-15000=0")
        << 0 << Null << QList<int>{15000} << 1 << QVariant(8000) << one << oneNext
        << row(15000, 10000, 5000, 15000, 0, 500, "BAKIM ZAMANI GELDİ", "Km") << true;
    QTest::newRow("approaching: 15000-14600=400 <= 500")
        << 0 << Null << QList<int>{14600} << 1 << QVariant(8000) << one << oneNext
        << row(14600, 10000, 5000, 15000, 400, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
    QTest::newRow("far off: 15000-12000=3000 > 500")
        << 0 << Null << QList<int>{12000} << 1 << QVariant(8000) << one << oneNext
        << row(12000, 10000, 5000, 15000, 3000, 500, "NORMAL", "Km") << false;
    // With readings 14000 and 15300 on one day, 15300 is expected as current, 300 past the due
    // 15000.
    QTest::newRow("overdue by km: 15000-15300=-300")
        << 0 << Null << QList<int>{14000, 15300} << 1 << QVariant(8000) << one << oneNext
        << row(15300, 10000, 5000, 15000, -300, 500, "BAKIM ZAMANI GEÇTİ", "Km") << true;
    // An hour machine with an empty hour margin: the margin is read as 50 and the unit is Saat.
    QTest::newRow("overdue by hours: 1000+250=1250, 1250-1300=-50")
        << 1 << Null << QList<int>{1300} << 1 << QVariant(500)
        << QStringList{"01.01.2024 1000 250 1"} << QVariantList{1250}
        << row(1300, 1000, 250, 1250, -50, 50, "BAKIM ZAMANI GEÇTİ", "Saat") << true;
    // With the km margin of 500 this machine would be "approaching" the moment it is serviced.
    QTest::newRow("hour machine just serviced: 1250-1000=250 > 50")
        << 1 << Null << QList<int>{1000} << 1 << QVariant(500)
        << QStringList{"01.01.2024 1000 250 1"} << QVariantList{1250}
        << row(1000, 1000, 250, 1250, 250, 50, "NORMAL", "Saat") << false;
    QTest::newRow("hour machine approaching: 1250-1210=40 <= 50")
        << 1 << Null << QList<int>{1210} << 1 << QVariant(500)
        << QStringList{"01.01.2024 1000 250 1"} << QVariantList{1250}
        << row(1210, 1000, 250, 1250, 40, 50, "BAKIM ZAMANI YAKLAŞTI", "Saat") << true;
    QTest::newRow("hour margin from the settings: 1250-1160=90 <= 100")
        << 1 << QVariant(100) << QList<int>{1160} << 1 << QVariant(500)
        << QStringList{"01.01.2024 1000 250 1"} << QVariantList{1250}
        << row(1160, 1000, 250, 1250, 90, 100, "BAKIM ZAMANI YAKLAŞTI", "Saat") << true;
    // With no fuel readings the record's own reading 10000 is expected as current.
    QTest::newRow("no fuel readings: the record's 10000 is current, 15000-10000=5000")
        << 0 << Null << QList<int>{} << 1 << QVariant(8000) << one << oneNext
        << row(10000, 10000, 5000, 15000, 5000, 500, "NORMAL", "Km") << false;
    // No reading on the record and none from fuel: current is 0 and next, left and the record's
    // SONRAKI_KM_SAAT stay NULL, so the NULL left keeps it off the warnings screen.
    QTest::newRow("no reading anywhere: nothing to count from")
        << 0 << Null << QList<int>{} << 1 << QVariant(8000) << QStringList{"01.01.2024 - 5000 1"}
        << QVariantList{Null} << row(0, Null, 5000, Null, Null, 500, "PERİYOT GİRİLMEMİŞ", "Km")
        << false;
    // No row at all: the kind is not periodic and the record's box is NULL.
    QTest::newRow("non-periodic kind, box never touched: not followed")
        << 0 << Null << QList<int>{14600} << 0 << QVariant(8000)
        << QStringList{"01.01.2024 10000 5000 -"} << oneNext << QVariantMap{} << false;
    // The kind is neither periodic nor has a period, yet the ticked record is followed with its
    // own period 5000.
    QTest::newRow("non-periodic kind ticked periodic on the record: 15000-14600=400")
        << 0 << Null << QList<int>{14600} << 0 << Null << one << oneNext
        << row(14600, 10000, 5000, 15000, 400, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
    // A periodic kind alone is not enough when the only record has its box set to 0.
    QTest::newRow("periodic kind, only a ticked-off record: not followed")
        << 0 << Null << QList<int>{14600} << 1 << QVariant(8000)
        << QStringList{"01.01.2024 10000 5000 0"} << oneNext << QVariantMap{} << false;
    // Done again at 14000 without ticking the box: the count runs from there with the last
    // periodic record's period (old count: 15000-14600=400, approaching).
    QTest::newRow("later unticked record resets: 14000+5000=19000, 19000-14600=4400")
        << 0 << Null << QList<int>{14600} << 1 << QVariant(8000)
        << QStringList{"01.01.2024 10000 5000 1", "01.02.2024 14000 - 0"}
        << QVariantList{15000, Null} << row(14600, 14000, 5000, 19000, 4400, 500, "NORMAL", "Km")
        << false;
    // Even on a non-periodic kind the later unticked record restarts the count from 14000 with the
    // ticked record's 5000: 19000 - 18700 = 300 <= 500.
    QTest::newRow("later unticked record on a non-periodic kind: 14000+5000=19000")
        << 0 << Null << QList<int>{18700} << 0 << Null
        << QStringList{"01.01.2024 10000 5000 1", "01.02.2024 14000 - 0"}
        << QVariantList{15000, Null}
        << row(18700, 14000, 5000, 19000, 300, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
    // The later record's own period wins: 14000 + 3000 = 17000, and its SONRAKI_KM_SAAT is 17000
    // too.
    QTest::newRow("later unticked record with its own period: 14000+3000=17000")
        << 0 << Null << QList<int>{16600} << 1 << QVariant(8000)
        << QStringList{"01.01.2024 10000 5000 1", "01.02.2024 14000 3000 0"}
        << QVariantList{15000, 17000}
        << row(16600, 14000, 3000, 17000, 400, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
    // Neither record has a period, so the kind's 8000 is used: the first record's next is 10000 +
    // 8000 = 18000, the row's 14000 + 8000 = 22000, and 22000 - 21000 = 1000 > 500.
    QTest::newRow("later unticked record, no period anywhere but the kind's: 14000+8000")
        << 0 << Null << QList<int>{21000} << 1 << QVariant(8000)
        << QStringList{"01.01.2024 10000 - 1", "01.02.2024 14000 - 0"} << QVariantList{18000, Null}
        << row(21000, 14000, 8000, 22000, 1000, 500, "NORMAL", "Km") << false;
    // The hour case of a reset: 1240 + 250 = 1490, 1490 - 1250 = 240 > 50, so NORMAL.
    QTest::newRow("later unticked hour record resets: 1240+250=1490, 1490-1250=240")
        << 1 << Null << QList<int>{1250} << 1 << QVariant(500)
        << QStringList{"01.01.2024 1000 250 1", "01.02.2024 1240 - 0"} << QVariantList{1250, Null}
        << row(1250, 1240, 250, 1490, 240, 50, "NORMAL", "Saat") << false;
    // No period on a ticked record: the kind's 8000 is used.
    QTest::newRow("ticked, no period of its own: the kind's, 10000+8000=18000, 18000-17600=400")
        << 0 << Null << QList<int>{17600} << 1 << QVariant(8000)
        << QStringList{"01.01.2024 10000 - 1"} << QVariantList{18000}
        << row(17600, 10000, 8000, 18000, 400, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
    // A period of 0 counts as none, so the kind's 8000 is used again: 18000 - 18100 = -100,
    // overdue.
    QTest::newRow("ticked, period 0: the kind's, 10000+8000=18000, 18000-18100=-100")
        << 0 << Null << QList<int>{18100} << 1 << QVariant(8000)
        << QStringList{"01.01.2024 10000 0 1"} << QVariantList{18000}
        << row(18100, 10000, 8000, 18000, -100, 500, "BAKIM ZAMANI GEÇTİ", "Km") << true;
    // A NULL box on a periodic kind is followed like a ticked one.
    QTest::newRow("box never touched on a periodic kind, no period: the kind's")
        << 0 << Null << QList<int>{17600} << 1 << QVariant(8000)
        << QStringList{"01.01.2024 10000 - -"} << QVariantList{18000}
        << row(17600, 10000, 8000, 18000, 400, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
    // The kind is not periodic but has a period, and the ticked record without its own period
    // takes it.
    QTest::newRow("ticked on a non-periodic kind with a period, none on the record")
        << 0 << Null << QList<int>{17600} << 0 << QVariant(8000)
        << QStringList{"01.01.2024 10000 - 1"} << QVariantList{18000}
        << row(17600, 10000, 8000, 18000, 400, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
    // No period anywhere: next and left stay NULL and the state says no period was entered, so it
    // is not listed.
    QTest::newRow("no period on the record nor the kind")
        << 0 << Null << QList<int>{17600} << 1 << Null << QStringList{"01.01.2024 10000 - 1"}
        << QVariantList{Null}
        << row(17600, 10000, Null, Null, Null, 500, "PERİYOT GİRİLMEMİŞ", "Km") << false;
    // Record period 5000 and kind period 8000 both present: 5000 is used.
    QTest::newRow("own period wins over the kind's: 10000+5000=15000")
        << 0 << Null << QList<int>{14600} << 1 << QVariant(8000) << one << oneNext
        << row(14600, 10000, 5000, 15000, 400, 500, "BAKIM ZAMANI YAKLAŞTI", "Km") << true;
}

void TstBakim::maintenanceFollowUp()
{
    QFETCH(int, mode);
    QFETCH(QVariant, hourMargin);
    QFETCH(QList<int>, readings);
    QFETCH(int, kindPeriodic);
    QFETCH(QVariant, kindPeriod);
    QFETCH(QStringList, records);
    QFETCH(QVariantList, nextDue);
    QFETCH(QVariantMap, row);
    QFETCH(bool, listed);

    db::Database d;
    d.attach(m_params);
    // EndAction::Rollback: all rows below, the deletes included, are undone when t goes out of
    // scope, so no case sees another's data.
    db::Transaction t(d, db::Transaction::EndAction::Rollback);
    for (const char* table : {"SERVIS", "SERVIS_TANIM", "AKARYAKIT_CIKIS"})
        db::Query::exec(t, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Km margin fixed at 500; the hour margin comes from the data row and may be NULL.
    db::Query::exec(t, QStringLiteral("UPDATE TANIMLAR SET KM_SAAT_UYARI = 500, SAAT_UYARI = :S"),
                    {{QStringLiteral("S"), hourMargin}});
    const QString plate = QStringLiteral("34 BKM 01");
    insert(t, QStringLiteral("AKARYAKIT_ARACLAR"),
           {{QStringLiteral("PLAKANO"), plate}, {QStringLiteral("KM_SAAT"), mode}});
    // Another vehicle's higher readings and records do not count.
    insert(
        t, QStringLiteral("AKARYAKIT_ARACLAR"),
        {{QStringLiteral("PLAKANO"), QStringLiteral("34 BKM 02")}, {QStringLiteral("KM_SAAT"), 0}});
    // Another vehicle's far higher reading, on a later day, must not become this vehicle's current
    // reading.
    insert(t, QStringLiteral("AKARYAKIT_CIKIS"),
           {{QStringLiteral("ARACPLAKANO"), QStringLiteral("34 BKM 02")},
            {QStringLiteral("TARIH"), QDate(2024, 3, 2)},
            {QStringLiteral("ARACKM"), 900000}});
    for (int r : readings) {
        QVariantMap issue{{QStringLiteral("ARACPLAKANO"), plate},
                          {QStringLiteral("TARIH"), QDate(2024, 3, 1)}};
        // An hour machine's reading goes in SON_SAAT; ARACKM gets 99999, which would give wrong
        // figures if it were read for an hour machine.
        if (mode == 1) {
            issue.insert(QStringLiteral("SON_SAAT"), r);
            issue.insert(QStringLiteral("ARACKM"), 99999); // not an hour machine's reading
        } else {
            issue.insert(QStringLiteral("ARACKM"), r);
        }
        insert(t, QStringLiteral("AKARYAKIT_CIKIS"), issue);
    }
    // One kind for all of this vehicle's records; its PERIYODIK and KM_SAAT come from the row.
    const qint64 kind = insert(t, QStringLiteral("SERVIS_TANIM"),
                               {{QStringLiteral("BAKIM_ONARIM"), QStringLiteral("Motor yağı")},
                                {QStringLiteral("PERIYODIK"), kindPeriodic},
                                {QStringLiteral("KM_SAAT"), kindPeriod}});
    // "-" becomes an empty value, anything else a number.
    const auto figure = [](const QString& text) {
        return text == QLatin1String("-") ? QVariant() : QVariant(text.toInt());
    };
    QList<qint64> ids;
    // Split at single spaces into date, reading, period and box; records are inserted in list
    // order, so each later one gets a higher ID.
    for (const QString& rec : records) {
        const QStringList p = rec.split(QLatin1Char(' '));
        ids << insert(
            t, QStringLiteral("SERVIS"),
            {{QStringLiteral("PLAKA"), plate},
             {QStringLiteral("TARIH"), QDate::fromString(p[0], QStringLiteral("dd.MM.yyyy"))},
             {QStringLiteral("SERVIS_TANIM_ID"), kind},
             {QStringLiteral("KM_SAAT"), figure(p[1])},
             {QStringLiteral("PERIYOD_KM_SAAT"), figure(p[2])},
             {QStringLiteral("PERIYODIK"), figure(p[3])}});
    }
    // Another vehicle's periodic record of the same kind, which must neither make a row for this
    // plate nor change its figures.
    insert(t, QStringLiteral("SERVIS"),
           {{QStringLiteral("PLAKA"), QStringLiteral("34 BKM 02")},
            {QStringLiteral("TARIH"), QDate(2024, 2, 1)},
            {QStringLiteral("SERVIS_TANIM_ID"), kind},
            {QStringLiteral("KM_SAAT"), 880000},
            {QStringLiteral("PERIYOD_KM_SAAT"), 10000},
            {QStringLiteral("PERIYODIK"), 1}});

    // The next due reading each record shows in the maintenance list.
    QCOMPARE(ids.size(), nextDue.size());
    // Nulls must match as nulls; otherwise the numbers must be equal.
    for (int i = 0; i < ids.size(); ++i) {
        const QVariant next = db::Query::scalar(
            t, QStringLiteral("SELECT SONRAKI_KM_SAAT FROM SERVIS WHERE ID = :ID"),
            {{QStringLiteral("ID"), ids[i]}});
        QVERIFY2(next.isNull() == nextDue[i].isNull() &&
                     (next.isNull() || next.toInt() == nextDue[i].toInt()),
                 qPrintable(QStringLiteral("record %1: SONRAKI_KM_SAAT %2, expected %3")
                                .arg(i + 1)
                                .arg(next.toString(), nextDue[i].toString())));
    }

    QList<QVariantMap> all;
    // SP_SERVIS also returns the other vehicle's row, so only this plate's rows are kept.
    for (const QVariantMap& r : rows(t, QStringLiteral("SELECT * FROM SP_SERVIS")))
        if (r.value(QStringLiteral("PLAKA")).toString() == plate)
            all << r;
    // An empty expected map means the vehicle and kind must give no row.
    if (row.isEmpty()) {
        QCOMPARE(all.size(), 0);
    } else {
        QCOMPARE(all.size(), 1);
        // Keys known only now: the plate, the kind's ID and the latest record's ID.
        row.insert(QStringLiteral("PLAKA"), plate);
        row.insert(QStringLiteral("SERVIS_TANIM_ID"), kind);
        row.insert(QStringLiteral("SERVIS_ID"), ids.last());
        QStringList wrong;
        for (auto it = row.begin(); it != row.end(); ++it) {
            const QVariant got = all.first().value(it.key());
            // Nulls are compared only on being null; other values as text, so an integer and the
            // engine's number with the same digits match.
            const bool same = got.isNull() || it.value().isNull()
                                  ? got.isNull() == it.value().isNull()
                                  : got.toString() == it.value().toString();
            // Every differing column is collected, so one failure reports them all.
            if (!same)
                wrong << QStringLiteral("%1: %2, expected %3")
                             .arg(it.key(), got.isNull() ? QStringLiteral("NULL") : got.toString(),
                                  it.value().isNull() ? QStringLiteral("NULL")
                                                      : it.value().toString());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // The warnings screen's own statement.
    int shown = 0;
    // A NULL KALAN makes KALAN<=UYARI unknown, so such rows never pass the filter; the inner join
    // also drops rows whose kind does not exist.
    for (const QVariantMap& r :
         rows(t, QStringLiteral("SELECT SP_SERVIS.*,servis_tanim.bakim_onarim FROM SP_SERVIS "
                                " inner join servis_tanim on (SP_SERVIS.servis_tanim_id = "
                                "servis_tanim.id) WHERE KALAN<=UYARI ORDER BY PLAKA")))
        shown += r.value(QStringLiteral("PLAKA")).toString() == plate ? 1 : 0;
    // listed decides whether this plate appears exactly once or not at all.
    QCOMPARE(shown, listed ? 1 : 0);
}

// Several vehicles and kinds at once, the records' order of entry mixed: each vehicle of the
// vehicle list and kind with a periodic record gives one row, no other does, and none is
// missed between them.
void TstBakim::everyVehicleAndKindFollowed()
{
    db::Database d;
    d.attach(m_params);
    // Rolled back at the end, like maintenanceFollowUp.
    db::Transaction t(d, db::Transaction::EndAction::Rollback);
    for (const char* table : {"SERVIS", "SERVIS_TANIM", "AKARYAKIT_CIKIS"})
        db::Query::exec(t, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    QList<qint64> kinds;
    // Kinds 0 and 2 are periodic, 1 and 3 are not; all share the period 1000.
    for (int periodic : {1, 0, 1, 0})
        kinds << insert(
            t, QStringLiteral("SERVIS_TANIM"),
            {{QStringLiteral("BAKIM_ONARIM"), QStringLiteral("Tür %1").arg(kinds.size())},
             {QStringLiteral("PERIYODIK"), periodic},
             {QStringLiteral("KM_SAAT"), 1000}});
    // plate, kind's place, box
    const QList<std::tuple<QString, int, QVariant>> records{
        {QStringLiteral("06 ÇA 01"), 0, 1},  {QStringLiteral("34 İZ 01"), 1, 0},
        {QStringLiteral("06 ÇA 01"), 2, {}}, {QStringLiteral("34 IZ 01"), 1, 1},
        {QStringLiteral("06 ÇA 01"), 1, 0},  {QStringLiteral("01 AA 01"), 3, {}},
        {QStringLiteral("34 İZ 01"), 2, {}}, {QStringLiteral("06 ÇA 01"), 0, 0},
        {QStringLiteral("01 AA 01"), 0, 1},  {QStringLiteral("06 ÇA 01"), 3, 1}};
    // Reading 100 and date 01.01.2024 for every record; only plate, kind and box vary.
    for (const auto& [plate, place, box] : records)
        insert(t, QStringLiteral("SERVIS"),
               {{QStringLiteral("PLAKA"), plate},
                {QStringLiteral("TARIH"), QDate(2024, 1, 1)},
                {QStringLiteral("SERVIS_TANIM_ID"), kinds[place]},
                {QStringLiteral("KM_SAAT"), 100},
                {QStringLiteral("PERIYODIK"), box}});
    // Only these four plates are on the vehicle list; "34 IZ 01" and "34 İZ 01" are different
    // vehicles.
    for (const QString& plate : {QStringLiteral("06 ÇA 01"), QStringLiteral("34 İZ 01"),
                                 QStringLiteral("34 IZ 01"), QStringLiteral("01 AA 01")})
        insert(t, QStringLiteral("AKARYAKIT_ARACLAR"), {{QStringLiteral("PLAKANO"), plate}});
    // Records without a plate or a kind are no one's, and a plate gone from the vehicle list
    // is followed no more.
    insert(t, QStringLiteral("SERVIS"),
           {{QStringLiteral("PLAKA"), QStringLiteral("34 YOK 01")},
            {QStringLiteral("SERVIS_TANIM_ID"), kinds[0]},
            {QStringLiteral("KM_SAAT"), 100},
            {QStringLiteral("PERIYODIK"), 1}});
    // A record with neither plate nor reading, expected to give no row.
    insert(t, QStringLiteral("SERVIS"),
           {{QStringLiteral("SERVIS_TANIM_ID"), kinds[0]}, {QStringLiteral("PERIYODIK"), 1}});
    // A kind ID of 0 is expected to give no row.
    insert(t, QStringLiteral("SERVIS"),
           {{QStringLiteral("PLAKA"), QStringLiteral("34 İZ 01")},
            {QStringLiteral("SERVIS_TANIM_ID"), 0},
            {QStringLiteral("PERIYODIK"), 1}});

    // Each row becomes "plate place", where place is the kind's index in kinds, or -1 for an
    // unknown ID.
    QStringList got;
    for (const QVariantMap& r : rows(t, QStringLiteral("SELECT * FROM SP_SERVIS")))
        got << QStringLiteral("%1 %2")
                   .arg(r.value(QStringLiteral("PLAKA")).toString())
                   .arg(kinds.indexOf(r.value(QStringLiteral("SERVIS_TANIM_ID")).toLongLong()));
    // Sorted so SP_SERVIS's own row order does not matter.
    got.sort();
    // The six rows traced from the records: kind 0 ticked (01 AA, 06 ÇA), periodic kind 2 with a
    // NULL box (06 ÇA, 34 İZ) and non-periodic kinds ticked (06 ÇA 3, 34 IZ 1); the unticked
    // records on kind 1 and the untouched one on kind 3 give none.
    QCOMPARE(got, (QStringList{"01 AA 01 0", "06 ÇA 01 0", "06 ÇA 01 2", "06 ÇA 01 3", "34 IZ 01 1",
                               "34 İZ 01 2"}));
}

// Creates the application object the modal screen needs and runs every private slot in declaration
// order.
QTEST_MAIN(TstBakim)
#include "tst_bakim.moc"
