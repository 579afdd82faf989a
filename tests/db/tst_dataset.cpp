// The dataset over real embedded databases: keys, posting, re-reading,
// signals, and the size of its rows.

#include <QtTest>

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "support/TempDb.h"

using namespace db;
using testsupport::embeddedParams;

class TstDataset : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appendDrawsKeyAndPostShowsTriggerValues();
    void postedRowsFollowTheTransaction();
    void reopenKeepsCurrentRowByKey();
    void cancelAndRemove();
    void changedRowGoneMeanwhileIsReported();
    void concurrentSave_data();
    void concurrentSave();
    void untouchedEditWritesNothing();
    void untouchedNewRowIsDropped();
    void refreshRowReadsOtherUsersChanges();
    void refreshKeyReadsOneRowAlone();
    void readInSteps();
    void parametersWithQuotesTurkishLettersAndNull();
    void locate_data();
    void locate();
    void signalsForViews();
    void memoryTable();
    void rowsAreCompact();
    void objectsMayEndInAnyOrder();
    void updateTableBuildsMissingStatements();
    void statementsFollowANewTransaction();
    void writtenRowComesBackUnderItsFieldNames();

private:
    Dataset* makeDataset(const QString& select = QStringLiteral("select * from URUN order by ID"));
    testsupport::TempFolder* m_dir = nullptr;
    Database* m_db = nullptr;
    Transaction* m_edit = nullptr;
};

void TstDataset::init()
{
    m_dir = new testsupport::TempFolder;
    m_db = new Database;
    m_db->create(embeddedParams(m_dir->path("ds.fdb")));
    runScript(*m_db, QStringLiteral(R"(
        CREATE TABLE URUN (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(100),
            FIYAT NUMERIC(18,4), MIKTAR NUMERIC(18,4), TUTAR NUMERIC(18,4),
            TARIH DATE, NOTLAR BLOB SUB_TYPE TEXT, DOLU BOOLEAN);
        CREATE GENERATOR GEN_URUN_ID;
        SET GENERATOR GEN_URUN_ID TO 100;
        SET TERM ^ ;
        CREATE TRIGGER URUN_TUTAR FOR URUN BEFORE INSERT OR UPDATE AS
        BEGIN
          NEW.TUTAR = COALESCE(NEW.FIYAT, 0) * COALESCE(NEW.MIKTAR, 0);
        END^
        SET TERM ; ^
        INSERT INTO URUN (ID, AD, FIYAT, MIKTAR) VALUES (1, 'MOTORİN', 40.5, 2);
        INSERT INTO URUN (ID, AD, FIYAT, MIKTAR) VALUES (2, 'BENZİN', 45, 1);
        INSERT INTO URUN (ID, AD, FIYAT, MIKTAR) VALUES (3, 'IŞIK YAĞI', 10, 3);
    )"));
    m_edit = new Transaction(*m_db, Transaction::EndAction::Commit);
}

void TstDataset::cleanup()
{
    delete m_edit;
    delete m_db;
    delete m_dir;
}

Dataset* TstDataset::makeDataset(const QString& select)
{
    auto* ds = new Dataset(m_edit, this);
    ds->setSelectSql(select);
    ds->setGenerator("GEN_URUN_ID");
    ds->open();
    ds->generateStatements("URUN");
    return ds;
}

void TstDataset::appendDrawsKeyAndPostShowsTriggerValues()
{
    Dataset* ds = makeDataset();
    QCOMPARE(ds->rowCount(), 3);
    ds->append();
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(ds->value("ID").toInt(), 101); // drawn before anything is typed
    QCOMPARE(ds->currentRow(), 3);
    ds->setValue("AD", "YENİ");
    ds->setValue("FIYAT", 2.5);
    ds->setValue("MIKTAR", 40);
    QVERIFY(!ds->value("TUTAR").isValid());
    ds->post();
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QCOMPARE(ds->value("TUTAR").toDouble(), 100.0); // set by the trigger, read back at once

    ds->setValue("MIKTAR", 10); // browsing: goes into edit by itself
    QCOMPARE(ds->state(), Dataset::State::Edit);
    ds->post();
    QCOMPARE(ds->value("TUTAR").toDouble(), 25.0);
    QCOMPARE(ds->rowCount(), 4);
}

void TstDataset::postedRowsFollowTheTransaction()
{
    Dataset* ds = makeDataset();
    Transaction other(*m_db);
    auto countOther = [&] { return Query::scalar(other, "select count(*) from URUN").toInt(); };

    ds->append();
    ds->setValue("AD", "A");
    ds->post();
    QCOMPARE(countOther(), 3); // posted, not yet committed
    m_edit->commitRetaining();
    QVERIFY(ds->isOpen());
    QCOMPARE(countOther(), 4);

    ds->append();
    ds->setValue("AD", "B");
    ds->post();
    ds->first();
    ds->setValue("AD", "DEĞİŞTİ");
    ds->post();
    m_edit->rollbackRetaining();
    ds->reopen();
    QCOMPARE(ds->rowCount(), 4);
    QVERIFY(!ds->locate("AD", "B"));
    QVERIFY(ds->locate("AD", "MOTORİN"));
}

void TstDataset::reopenKeepsCurrentRowByKey()
{
    Dataset* ds = makeDataset("select * from URUN order by AD");
    QVERIFY(ds->locate("ID", 3)); // "IŞIK YAĞI", second by name
    const int before = ds->currentRow();
    Transaction other(*m_db);
    Query::exec(other, "insert into URUN (ID, AD) values (50, 'AAA')");
    other.commit();
    ds->reopen();
    QCOMPARE(ds->rowCount(), 4);
    QCOMPARE(ds->value("ID").toInt(), 3);
    QCOMPARE(ds->currentRow(), before + 1);
}

void TstDataset::cancelAndRemove()
{
    Dataset* ds = makeDataset();
    ds->append();
    ds->setValue("AD", "vazgeçilen");
    ds->cancel();
    QCOMPARE(ds->rowCount(), 3);
    QCOMPARE(ds->state(), Dataset::State::Browse);

    ds->first();
    ds->setValue("AD", "geri alınan");
    ds->cancel();
    QCOMPARE(ds->value("AD").toString(), QStringLiteral("MOTORİN"));

    ds->remove();
    QCOMPARE(ds->rowCount(), 2);
    QCOMPARE(ds->value("ID").toInt(), 2);
    QCOMPARE(Query::scalar(*m_edit, "select count(*) from URUN where ID = 1").toInt(), 0);
}

void TstDataset::changedRowGoneMeanwhileIsReported()
{
    Dataset* ds = makeDataset();
    Transaction other(*m_db);
    Query::exec(other, "delete from URUN where ID = 1");
    other.commit();
    ds->first();
    ds->setValue("AD", "X");
    try {
        ds->post();
        QFAIL("a save over a deleted row went through");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::DeletedByOther);
    }
    // Nothing to write it into: the row leaves the list, the edit ends.
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QCOMPARE(ds->rowCount(), 2);
    QCOMPARE(ds->findKey(1), -1);
}

// Another user commits a change to row 1 after this dataset read it; then this user
// changes a field of the same row and saves. Both the generated statements and a
// statement written by hand must neither put back the other's columns nor overwrite
// a column the other changed.
void TstDataset::concurrentSave_data()
{
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("otherSql");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("refused"); // -1 saved, else the DbError::Kind
    QTest::addColumn<QString>("committedAd");
    QTest::addColumn<double>("committedMiktar");

    const int saved = -1;
    const int changed = int(DbError::Kind::ChangedByOther);
    for (bool byHand : {false, true}) {
        const char* how = byHand ? "by hand: " : "generated: ";
        QTest::addRow("%sother column", how) << byHand << "update URUN set MIKTAR = 4 where ID = 1"
                                             << "AD" << QVariant("X") << saved << "X" << 4.0;
        QTest::addRow("%ssame column", how) << byHand << "update URUN set AD = 'Y' where ID = 1"
                                            << "AD" << QVariant("X") << changed << "Y" << 2.0;
        QTest::addRow("%ssame number column", how)
            << byHand << "update URUN set MIKTAR = 5 where ID = 1"
            << "MIKTAR" << QVariant(7) << changed << "MOTORİN" << 5.0;
        QTest::addRow("%smemo changed by both", how)
            << byHand << "update URUN set NOTLAR = 'onun notu' where ID = 1"
            << "NOTLAR" << QVariant("benim notum") << changed << "MOTORİN" << 2.0;
        QTest::addRow("%snobody else", how)
            << byHand << ""
            << "FIYAT" << QVariant(41.25) << saved << "MOTORİN" << 2.0;
    }
}

void TstDataset::concurrentSave()
{
    QFETCH(bool, byHand);
    QFETCH(QString, otherSql);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, refused);
    QFETCH(QString, committedAd);
    QFETCH(double, committedMiktar);

    Dataset* ds = makeDataset();
    if (byHand) {
        ds->setUpdateSql("update URUN set AD = :AD, FIYAT = :FIYAT, MIKTAR = :MIKTAR, "
                         "NOTLAR = :NOTLAR where ID = :OLD_ID");
        ds->setRefreshSql("select * from URUN where ID = :OLD_ID");
    }
    if (!otherSql.isEmpty()) {
        Transaction other(*m_db);
        Query::exec(other, otherSql);
        other.commit();
    }
    ds->first();
    ds->setValue(field, value);
    if (refused < 0) {
        ds->post();
        QCOMPARE(ds->value(field), ds->value(0, ds->fieldIndex(field)));
    } else {
        try {
            ds->post();
            QFAIL("the save overwrote another user's change");
        } catch (const DbError& e) {
            QCOMPARE(int(e.kind()), refused);
            QVERIFY(describeError(e).contains(QStringLiteral("başka bir kullanıcı")));
        }
        QCOMPARE(ds->state(), Dataset::State::Browse);
    }
    m_edit->commit();
    const QVector<QVariantList> rows = testsupport::committedRows(
        embeddedParams(m_dir->path("ds.fdb")), "select AD, MIKTAR, FIYAT from URUN where ID = 1");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), committedAd);
    QCOMPARE(rows[0][1].toDouble(), committedMiktar);
    // What the dataset shows is what is stored, the other user's change included.
    QCOMPARE(ds->value("AD").toString(), committedAd);
    QCOMPARE(ds->value("MIKTAR").toDouble(), committedMiktar);
    if (field == QLatin1String("FIYAT"))
        QCOMPARE(rows[0][2].toDouble(), 41.25);
}

void TstDataset::untouchedEditWritesNothing()
{
    Dataset* ds = makeDataset();
    // Another user holds an uncommitted change of row 1: any write of it would
    // fail at once with a lock conflict.
    Transaction other(*m_db, Transaction::EndAction::Rollback);
    Query::exec(other, "update URUN set MIKTAR = 9 where ID = 1");
    ds->first();
    ds->edit();
    ds->setValue("AD", QStringLiteral("MOTORİN")); // the same value again
    ds->post();
    QCOMPARE(ds->state(), Dataset::State::Browse);

    ds->setValue("AD", "X");
    try {
        ds->post();
        QFAIL("a row locked by another user was written");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::LockConflict);
    }
    // Refused by the lock: the edit stays open with what was typed.
    QCOMPARE(ds->state(), Dataset::State::Edit);
    QCOMPARE(ds->value("AD").toString(), QStringLiteral("X"));
    other.rollback();
    ds->post();
    QCOMPARE(ds->value("AD").toString(), QStringLiteral("X"));
}

void TstDataset::untouchedNewRowIsDropped()
{
    Dataset* ds = makeDataset();
    const auto stored = [this] {
        return Query::scalar(*m_edit, "select count(*) from URUN").toInt();
    };
    ds->append();
    ds->first(); // moving on drops the untouched row
    QCOMPARE(ds->rowCount(), 3);
    QCOMPARE(ds->currentRow(), 0);
    ds->append();
    ds->append(); // so does adding another
    QCOMPARE(ds->rowCount(), 4);
    ds->reopen(); // and reading again
    QCOMPARE(ds->rowCount(), 3);
    QCOMPARE(stored(), 3);

    // Defaults a screen fills in do not count as the user's work.
    ds->append();
    ds->setValue("MIKTAR", 1);
    ds->clearModified();
    QVERIFY(!ds->isModified());
    ds->setCurrentRow(1);
    QCOMPARE(ds->rowCount(), 3);
    QCOMPARE(ds->currentRow(), 1);

    // A typed row is posted by the same moves.
    ds->append();
    ds->setValue("AD", "YAZILAN");
    QVERIFY(ds->isModified());
    ds->first();
    QCOMPARE(ds->rowCount(), 4);
    QCOMPARE(stored(), 4);
    // An explicit post still writes an untouched new row: the caller asked for it.
    ds->append();
    ds->post();
    QCOMPARE(stored(), 5);
}

void TstDataset::refreshRowReadsOtherUsersChanges()
{
    Dataset* ds = makeDataset();
    Transaction other(*m_db);
    Query::exec(other, "update URUN set MIKTAR = 4 where ID = 1");
    Query::exec(other, "delete from URUN where ID = 2");
    other.commit();
    ds->first();
    ds->refreshRow();
    QCOMPARE(ds->value("TUTAR").toDouble(), 162.0);
    ds->next();
    ds->refreshRow(); // gone: it leaves the rows
    QCOMPARE(ds->rowCount(), 2);
}

void TstDataset::refreshKeyReadsOneRowAlone()
{
    // A list of the rows with a price under a bound, the bound a parameter of both
    // statements: a row leaves the list when it no longer passes.
    Dataset* ds = new Dataset(m_edit, this);
    ds->setSelectSql("select * from URUN where FIYAT < :SINIR order by FIYAT desc");
    ds->setRefreshSql("select * from URUN where FIYAT < :SINIR and ID = :OLD_ID");
    ds->setParam("SINIR", 100);
    ds->open();
    ds->setCurrentRow(1); // 40,5
    QSignalSpy reset(ds, &Dataset::rowsReset);
    QSignalSpy inserted(ds, &Dataset::rowInserted);
    Transaction other(*m_db);
    Query::exec(other, "insert into URUN (ID, AD, FIYAT, MIKTAR) values (7, 'YENİ', 42, 1)");
    Query::exec(other, "update URUN set FIYAT = 20 where ID = 1");
    Query::exec(other, "update URUN set AD = 'ELDE DEĞİL' where ID = 3");
    Query::exec(other, "update URUN set FIYAT = 500 where ID = 2");
    other.commit();

    // A new key goes where the caller places it; the current row stays the same row.
    const Dataset::RowPlace byPrice = [ds](const QVector<QVariant>& values) {
        const int price = ds->fieldIndex("FIYAT");
        int at = 0;
        while (at < ds->rowCount() && ds->value(at, price).toDouble() > values[price].toDouble())
            ++at;
        return at;
    };
    QCOMPARE(ds->refreshKey(7, byPrice), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(ds->value("ID").toInt(), 1);
    QCOMPARE(ds->value("TUTAR").toDouble(), 81.0); // as read first, not refreshed
    QCOMPARE(ds->refreshKey(1), 2);
    QCOMPARE(ds->value("TUTAR").toDouble(), 40.0);
    // The row no longer passes: it leaves the rows, the database keeps it.
    QCOMPARE(ds->refreshKey(2), -1);
    QCOMPARE(ds->rowCount(), 3);
    QCOMPARE(ds->findKey(2), -1);
    QCOMPARE(ds->refreshKey(8), -1); // no such key
    // Nothing else was read again: another user's change to row 3 is not on show.
    QCOMPARE(ds->value(ds->findKey(3), ds->fieldIndex("AD")).toString(), QString("IŞIK YAĞI"));
    QCOMPARE(reset.count(), 0);
    QVector<int> keys;
    for (int r = 0; r < ds->rowCount(); ++r)
        keys << ds->value(r, 0).toInt();
    QCOMPARE(keys, (QVector<int>{7, 1, 3}));
    QCOMPARE(ds->value("ID").toInt(), 1);
    // Removing the current row moves the cursor to the row that takes its place.
    Query::exec(other, "delete from URUN where ID = 1");
    other.commit();
    QCOMPARE(ds->refreshKey(1), -1);
    QCOMPARE(ds->value("ID").toInt(), 3);

    // With a place, a row held out of its place moves there (a new entry started at the
    // end, saved), and stays the current row.
    Query::exec(other, "update URUN set FIYAT = 99 where ID = 3");
    other.commit();
    QCOMPARE(ds->refreshKey(3, byPrice), 0);
    keys.clear();
    for (int r = 0; r < ds->rowCount(); ++r)
        keys << ds->value(r, 0).toInt();
    QCOMPARE(keys, (QVector<int>{3, 7}));
    QCOMPARE(ds->value("ID").toInt(), 3);
    QCOMPARE(ds->currentRow(), 0);
}

void TstDataset::readInSteps()
{
    Dataset* ds = new Dataset(m_edit, this);
    ds->setSelectSql("select * from URUN order by ID");
    QSignalSpy appended(ds, &Dataset::rowsAppended);
    QSignalSpy finished(ds, &Dataset::readFinished);
    ds->startRead(2);
    QVERIFY(ds->isReading());
    QCOMPARE(ds->rowCount(), 2);
    QCOMPARE(ds->currentRow(), 0);
    QVERIFY(ds->fetchMore(1)); // the last row; the end is not known yet
    QCOMPARE(appended.count(), 1);
    QCOMPARE(appended.first(), (QVariantList{2, 2}));
    QVERIFY(!ds->fetchMore(5));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!ds->isReading());
    QCOMPARE(ds->rowCount(), 3);
    QVERIFY(!ds->fetchMore(5));

    // Fewer rows than the first step: read out at once.
    ds->startRead(10);
    QVERIFY(!ds->isReading());
    QCOMPARE(finished.count(), 2);
    QCOMPARE(ds->rowCount(), 3);

    // Closing stops the read; adding a row reads the rest first.
    ds->startRead(1);
    ds->close();
    QVERIFY(!ds->isReading() && !ds->fetchMore(5));
    ds->setGenerator("GEN_URUN_ID");
    ds->setUpdateTable("URUN");
    ds->startRead(1);
    ds->append();
    QVERIFY(!ds->isReading());
    QCOMPARE(ds->rowCount(), 4);
    QCOMPARE(ds->currentRow(), 3);
    ds->cancel();
}

void TstDataset::parametersWithQuotesTurkishLettersAndNull()
{
    Dataset* ds = makeDataset();
    ds->append();
    const QString name = QStringLiteral("O'Reilly \"ĞÜŞİÖÇ\" ışık");
    ds->setValue("AD", name);
    ds->setValue("TARIH", QDate(2026, 12, 13));
    ds->setValue("NOTLAR", QString(70000, QChar(0x015F))); // a long text of "ş"
    ds->setValue("DOLU", true);
    ds->post();
    const int id = ds->value("ID").toInt();

    Dataset byName(m_edit);
    byName.setSelectSql("select * from URUN where AD = :ad or ID = :ad2");
    byName.setParam("ad", name);
    byName.setParam("ad2", QVariant());
    byName.open();
    QCOMPARE(byName.rowCount(), 1);
    QCOMPARE(byName.value("ID").toInt(), id);
    QCOMPARE(byName.value("NOTLAR").toString().size(), 70000);
    QCOMPARE(byName.value("DOLU").toBool(), true);
    QCOMPARE(byName.value("TARIH").toDate(), QDate(2026, 12, 13));
    QVERIFY(!byName.value("FIYAT").isValid()); // NULL stays NULL

    // Emptying a value posts NULL.
    ds->setValue("TARIH", QVariant());
    ds->setValue("FIYAT", QString());
    ds->post();
    QVERIFY(
        !Query::scalar(*m_edit, "select TARIH from URUN where ID = :id", {{"id", id}}).isValid());
}

void TstDataset::locate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expectedId");
    QTest::newRow("exact") << "AD" << QVariant("BENZİN") << 0 << 2;
    QTest::newRow("case differs, exact") << "AD" << QVariant("benzin") << 0 << -1;
    QTest::newRow("turkish fold i/İ")
        << "AD" << QVariant("benzin") << int(Dataset::CaseInsensitive) << 2;
    QTest::newRow("turkish fold ı/I")
        << "AD" << QVariant("ışık yağı") << int(Dataset::CaseInsensitive) << 3;
    QTest::newRow("partial") << "AD" << QVariant("mot")
                             << int(Dataset::CaseInsensitive | Dataset::PartialKey) << 1;
    QTest::newRow("number") << "FIYAT" << QVariant(45) << 0 << 2;
    QTest::newRow("number as text") << "ID" << QVariant("3") << 0 << 3;
    QTest::newRow("not found") << "AD" << QVariant("YOK") << 0 << -1;
}

void TstDataset::locate()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, options);
    QFETCH(int, expectedId);
    Dataset* ds = makeDataset();
    ds->last();
    const bool found = ds->locate(field, value, Dataset::LocateOptions(options));
    QCOMPARE(found, expectedId >= 0);
    if (found)
        QCOMPARE(ds->value("ID").toInt(), expectedId);
    else
        QCOMPARE(ds->value("ID").toInt(), 3); // stays where it was
}

void TstDataset::signalsForViews()
{
    Dataset* ds = makeDataset();
    QSignalSpy inserted(ds, &Dataset::rowInserted);
    QSignalSpy removed(ds, &Dataset::rowRemoved);
    QSignalSpy changed(ds, &Dataset::rowChanged);
    QSignalSpy current(ds, &Dataset::currentRowChanged);
    QSignalSpy state(ds, &Dataset::stateChanged);
    QSignalSpy field(ds, &Dataset::fieldChanged);
    QSignalSpy reset(ds, &Dataset::rowsReset);

    ds->append();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().first().toInt(), 3);
    ds->setValue("AD", "x");
    ds->setValue("AD", "x"); // the same value again is no change
    QCOMPARE(field.count(), 1);
    ds->post();
    QCOMPARE(changed.count(), 1);
    ds->remove();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(state.count(), 2); // insert, browse
    QVERIFY(current.count() >= 2);
    ds->reopen();
    QCOMPARE(reset.count(), 1);
}

void TstDataset::memoryTable()
{
    Dataset filter;
    FieldInfo from, to, plate;
    from.name = "FTARIH";
    from.type = FieldType::Date;
    to.name = "ETARIH";
    to.type = FieldType::Date;
    plate.name = "PLAKA";
    plate.type = FieldType::Text;
    filter.createFields({from, to, plate});
    filter.append();
    filter.setValue("FTARIH", QDate(2026, 12, 1));
    filter.setValue("PLAKA", "34 ABC 12");
    filter.post();
    filter.edit();
    QCOMPARE(filter.value("FTARIH").toDate(), QDate(2026, 12, 1));
    QVERIFY(!filter.value("ETARIH").isValid());
    QVERIFY_EXCEPTION_THROWN(filter.setValue("FTARIH", "not a date"), DbError);
}

void TstDataset::rowsAreCompact()
{
    // 40 columns: numbers, dates and short texts, as in the issue list.
    QStringList cols, values;
    for (int c = 0; c < 40; ++c) {
        const int kind = c % 4;
        cols << QStringLiteral("C%1 %2").arg(c).arg(kind == 0   ? "INTEGER"
                                                    : kind == 1 ? "NUMERIC(18,4)"
                                                    : kind == 2 ? "DATE"
                                                                : "VARCHAR(60)");
        values << (kind == 0   ? QStringLiteral(":i")
                   : kind == 1 ? QStringLiteral(":i * 1.25")
                   : kind == 2 ? QStringLiteral("dateadd(mod(:i, 365) day to date '2026-01-01')")
                               : QStringLiteral("'34 ABC ' || :i"));
    }
    runScript(*m_db, QStringLiteral("CREATE TABLE GENIS (%1);").arg(cols.join(", ")));
    const int rows = 50000;
    Query::exec(*m_edit, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                                        "WHILE (i < %1) DO BEGIN INSERT INTO GENIS VALUES (%2); "
                                        "i = i + 1; END END")
                             .arg(rows)
                             .arg(values.join(", ")));
    Dataset ds(m_edit);
    ds.setSelectSql("select * from GENIS");
    ds.open();
    QCOMPARE(ds.rowCount(), rows);
    QCOMPARE(ds.value(rows - 1, 3).toString(), QStringLiteral("34 ABC %1").arg(rows - 1));
    // Eight bytes a cell, a null bit, and the text itself: far less than one QVariant
    // (16 bytes plus a heap block for text) per cell, which would pass 1,000 bytes here.
    const double perRow = double(ds.memoryBytes()) / rows;
    QVERIFY2(perRow < 520, qPrintable(QString::number(perRow)));
}

void TstDataset::objectsMayEndInAnyOrder()
{
    // Screens keep datasets that may outlive the connection of a closing module.
    auto* db = new Database;
    db->attach(embeddedParams(m_dir->path("ds.fdb")));
    auto* t = new Transaction(*db);
    auto* ds = new Dataset(t);
    ds->setSelectSql("select * from URUN");
    ds->open();
    ds->generateStatements("URUN");
    ds->first();
    ds->setValue("AD", "X");
    ds->post(); // prepares and keeps the update and refresh statements
    auto* q = new Query(*t, "select count(*) from URUN");
    delete db;
    QVERIFY_EXCEPTION_THROWN(q->execute(), DbError);
    delete t;
    ds->setValue("AD", "Y");
    QVERIFY_EXCEPTION_THROWN(ds->post(), DbError);
    QVERIFY_EXCEPTION_THROWN(ds->reopen(), DbError);
    delete ds;
    delete q;
}

void TstDataset::updateTableBuildsMissingStatements()
{
    // A list with a joined name column, written back to its own table only.
    Dataset ds(m_edit);
    ds.setSelectSql("select u.*, (select count(*) from URUN) as ADET from URUN u order by u.ID");
    ds.setUpdateTable("URUN");
    ds.setGenerator("GEN_URUN_ID");
    ds.setDeleteSql("delete from URUN where ID = :OLD_ID and 1 = 1");
    ds.open();
    QVERIFY(ds.insertSql().startsWith("INSERT INTO URUN ("));
    QVERIFY(!ds.insertSql().contains("ADET"));
    QCOMPARE(ds.deleteSql(), QStringLiteral("delete from URUN where ID = :OLD_ID and 1 = 1"));
    ds.append();
    ds.setValue("AD", "YENİ");
    ds.setValue("FIYAT", 3);
    ds.setValue("MIKTAR", 3);
    ds.post();
    QCOMPARE(ds.value("TUTAR").toDouble(), 9.0);
    ds.remove();
    QCOMPARE(Query::scalar(*m_edit, "select count(*) from URUN").toInt(), 3);
}

void TstDataset::statementsFollowANewTransaction()
{
    // The statements a dataset keeps prepared (its select, each changed-columns update)
    // run in the transaction it has now, never in the one they were first made in.
    Dataset ds(m_edit);
    ds.setSelectSql("select * from URUN where ID = :ID");
    ds.setUpdateTable("URUN");
    ds.setParam("ID", 1);
    ds.open();
    ds.setValue("AD", "İLK");
    ds.post();
    m_edit->commitRetaining();
    ds.close();
    Transaction other(*m_db, Transaction::EndAction::Rollback);
    ds.setTransaction(&other);
    ds.open();
    QCOMPARE(ds.value("AD").toString(), QStringLiteral("İLK"));
    ds.setValue("AD", "İKİNCİ");
    ds.post();
    QCOMPARE(Query::scalar(*m_edit, "select AD from URUN where ID = 1").toString(),
             QStringLiteral("İLK"));
    ds.close();
    other.rollback();
}

void TstDataset::writtenRowComesBackUnderItsFieldNames()
{
    // Fields named otherwise than their columns, in another order: what the trigger made
    // of an inserted or changed row reaches the right fields without a separate re-read,
    // and another user's change meanwhile is still refused.
    Dataset ds(m_edit);
    ds.setSelectSql("select TUTAR as TOPLAM, AD as URUN_ADI, ID, MIKTAR as ADET, FIYAT "
                    "from URUN order by ID");
    ds.setGenerator("GEN_URUN_ID");
    ds.open();
    ds.generateStatements("URUN");
    ds.append();
    ds.setValue("URUN_ADI", "ŞEKER");
    ds.setValue("FIYAT", 3);
    ds.setValue("ADET", 4);
    ds.post();
    QCOMPARE(ds.value("TOPLAM").toDouble(), 12.0);
    QCOMPARE(ds.value("URUN_ADI").toString(), QStringLiteral("ŞEKER"));
    ds.setValue("ADET", 5);
    ds.post();
    QCOMPARE(ds.value("TOPLAM").toDouble(), 15.0);
    QCOMPARE(ds.value("ADET").toDouble(), 5.0);
    QCOMPARE(ds.value("ID").toInt(), 101);
    m_edit->commitRetaining();

    Transaction other(*m_db);
    Query::exec(other, "update URUN set MIKTAR = 7 where ID = 101");
    other.commit();
    ds.setValue("ADET", 6);
    QVERIFY_EXCEPTION_THROWN(ds.post(), DbError);
    QCOMPARE(ds.value("ADET").toDouble(), 7.0); // read again as the other user left it
    QCOMPARE(ds.value("TOPLAM").toDouble(), 21.0);
}

QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
