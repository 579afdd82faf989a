// A long list read keeps its window painting and shows how far it got.

#include <QtTest>

#include <QProgressDialog>
#include <QTimer>

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "support/TempDb.h"
#include "ui/LoadProgress.h"

// Both tests share one temporary embedded database and one transaction, which fill creates on its
// first call and reuses afterwards.
class TstLoadProgress : public QObject
{
    Q_OBJECT

private slots:
    void longReadKeepsTheWindowAlive();
    void shortReadShowsNothing();

private:
    void fill(int rows);
    testsupport::TempFolder m_dir;
    db::Database m_db;
    std::unique_ptr<db::Transaction> m_t;
};

void TstLoadProgress::fill(int rows)
{
    // The database, the table L and m_t are made only once, so the second test gets the same
    // transaction with the table emptied and refilled.
    if (!m_db.isAttached()) {
        m_db.create(testsupport::embeddedParams(m_dir.path("liste.fdb")));
        db::runScript(m_db, "CREATE TABLE L (ID INTEGER, AD VARCHAR(20));");
        m_t = std::make_unique<db::Transaction>(m_db);
    }
    db::Query::exec(*m_t, "delete from L");
    // One EXECUTE BLOCK inserts all rows in a single statement. With rows = 500 it writes IDs 0 to
    // 499, each with the text 'SATIR ' followed by its ID.
    db::Query::exec(*m_t, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                                         "WHILE (i < %1) DO BEGIN INSERT INTO L VALUES (:i, "
                                         "'SATIR ' || :i); i = i + 1; END END")
                              .arg(rows));
}

void TstLoadProgress::longReadKeepsTheWindowAlive()
{
    fill(20000);
    QWidget window;
    window.show();
    db::Dataset list(m_t.get());
    list.setSelectSql("select * from L order by ID");

    // A timer due during the read fires before the read is over: the loop kept turning.
    bool timerFired = false;
    int rowsWhenFired = -1;
    QTimer::singleShot(0, [&] {
        timerFired = true;
        rowsWhenFired = list.rowCount();
    });
    QString label;
    {
        ui::LoadProgress progress(&window, list);
        // With zero delay the dialog is expected to be up by the time the queued timer below runs
        // inside open().
        progress.setShowAfter(0);
        QTimer::singleShot(0, [&] {
            if (auto* d = window.findChild<QProgressDialog*>())
                label = d->labelText();
        });
        list.open();
        QVERIFY(progress.wasShown());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(timerFired);
    QCOMPARE(rowsWhenFired, 0); // the rows on show change only when the read is done
    QVERIFY2(label.startsWith(QStringLiteral("Kayıtlar okunuyor... (")), qPrintable(label));
    QCOMPARE(list.rowCount(), 20000);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!window.findChild<QProgressDialog*>());
}

void TstLoadProgress::shortReadShowsNothing()
{
    fill(500);
    QWidget window;
    db::Dataset list(m_t.get());
    list.setSelectSql("select * from L");
    // The static open reads all 500 rows. A read this short is expected to leave neither a dialog
    // nor a wait cursor behind.
    ui::LoadProgress::open(&window, list);
    QCOMPARE(list.rowCount(), 500);
    QVERIFY(!window.findChild<QProgressDialog*>());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TstLoadProgress)
#include "tst_loadprogress.moc"
