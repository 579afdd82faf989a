// A connection that dies while a screen holds unsaved edits (the server went away,
// or an administrator shut the connection down): whatever the user presses, the
// window can be left, he is told the edits are lost, and the program connects again.

#include <QPushButton>
#include <QtTest>

#include "app/Reconnect.h"
#include "data/AppContext.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/ConnectionWatch.h"
#include "ui/MessageBox.h"

using testsupport::TempInstallation;

// Each row opens the vehicle screen modally over the shared m_ctx. Inside the modal callback it
// adds a row with a plate, ends the company attachment and leaves by one of four ways. It then
// checks that the window closed itself, that the lost-connection message was shown and that the
// handler ran once. Finally it reconnects m_ctx and checks that the plate was never stored.
class TstBaglanti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWayOutEnds_data();
    void everyWayOutEnds();

private:
    // Shuts the company connection down from a second connection, as a server does.
    void dropCompanyConnection();
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TstBaglanti::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    // Test mode lets leaving answer boxes through enqueueAnswer, and lets the test read them back
    // through takeShown.
    ui::MessageBox::setTestMode(true);
}

void TstBaglanti::cleanupTestCase()
{
    // Clears the handler, which captured a local counter by reference, before the context goes
    // away.
    ui::ConnectionWatch::setHandler({});
    m_ctx.reset();
}

void TstBaglanti::dropCompanyConnection()
{
    // The id is read over the company connection itself, so the delete hits that attachment and
    // not the second one opened below.
    db::Transaction mine(m_ctx->dm.IBDatabase);
    const QVariant id =
        db::Query::scalar(mine, QStringLiteral("select current_connection from rdb$database"));
    mine.commit();
    db::Database admin;
    admin.attach(testsupport::embeddedParams(m_inst->companyDatabase()));
    db::Transaction t(admin);
    // Deleting a mon$attachments row makes the Firebird server end that attachment.
    db::Query::exec(t, QStringLiteral("delete from mon$attachments where mon$attachment_id = :id"),
                    {{QStringLiteral("id"), id}});
    t.commit();
}

void TstBaglanti::everyWayOutEnds_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Kaydet") << "Kaydet";
    QTest::newRow("İptal") << "İptal";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
}

void TstBaglanti::everyWayOutEnds()
{
    QFETCH(QString, action);
    int handled = 0;
    ui::ConnectionWatch::setHandler([&handled] { ++handled; });

    masterdata::TFrmAkaryakit_Araclar screen(*m_ctx, nullptr);
    bool reached = false;
    bool closedByItself = false;
    testsupport::onModal<masterdata::TFrmAkaryakit_Araclar>(
        [&](masterdata::TFrmAkaryakit_Araclar* w) {
            w->kayitEkle();
            w->dataset()->setValue(QStringLiteral("PLAKANO"), QStringLiteral("34 KOP 01"));
            try {
                // If the drop fails, the engine text is logged and nothing is pressed, so
                // closedByItself stays false and the row fails.
                dropCompanyConnection();
            } catch (const db::DbError& e) {
                qWarning("%s", qPrintable(e.engineText()));
                return;
            }
            // Discards messages shown so far, so the check after exec sees only what the exit
            // action raised.
            ui::MessageBox::takeShown();
            // "Vazgeçilsin mi ?" is answered Evet: the user gives the edits up.
            if (action != QLatin1String("Kaydet"))
                ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            if (action == QLatin1String("Kaydet"))
                w->kaydetButton()->click();
            else if (action == QLatin1String("İptal"))
                w->iptalButton()->click();
            else if (action == QLatin1String("Esc"))
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->close();
            // Read inside the callback, right after the action, so it records whether the action
            // alone closed the window.
            closedByItself = !w->isVisible();
        },
        &reached);
    try {
        // An exception leaving the modal loop fails this row with its text instead of ending the
        // whole run.
        screen.exec();
    } catch (const std::exception& e) {
        QFAIL(qPrintable(QStringLiteral("escaped: ") + QString::fromUtf8(e.what())));
    }
    QVERIFY(reached);
    QVERIFY2(closedByItself, "the window stayed open on a dead connection");

    bool said = false;
    for (const auto& shown : ui::MessageBox::takeShown())
        said = said || shown.text.contains(QStringLiteral("bağlantı koptu"));
    QVERIFY(said);
    QVERIFY(ui::ConnectionWatch::lost());
    // QTRY_COMPARE keeps processing events until the count matches, so a handler called later from
    // the event loop still counts.
    QTRY_COMPARE(handled, 1);

    // Connecting again gives a working program; the lost row was never stored.
    QString why;
    // All rows share m_ctx, so it must be live again here; why carries the reason if reconnecting
    // fails.
    QVERIFY2(app::reconnect(*m_ctx, &why), qPrintable(why));
    ui::ConnectionWatch::reset();
    db::Transaction t(m_ctx->dm.IBDatabase);
    QCOMPARE(db::Query::scalar(t, QStringLiteral("select count(*) from AKARYAKIT_ARACLAR where "
                                                 "PLAKANO = '34 KOP 01'"))
                 .toInt(),
             0);
}

QTEST_MAIN(TstBaglanti)
#include "tst_baglanti.moc"
