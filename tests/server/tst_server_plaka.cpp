// Two office PCs adding the same plate at the same moment through the vehicle list, over the
// server: the second gets the list's plate message, and one vehicle is stored.

#include <QPushButton>
#include <QtTest>

#include <memory>

#include "ServerCompany.h"
#include "data/AppContext.h"
#include "data/PlateIndex.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "support/Typing.h"
#include "ui/MessageBox.h"

// Checks that a second office adding a plate the first is still storing gets the vehicle list's
// plate message and stores no vehicle. Each office has its own context and connection to one
// server database. The first inserts the plate directly; the second drives the vehicle screen
// through a callback run once the screen is modal, then cancels.
class TstServerPlaka : public QObject
{
    Q_OBJECT

private slots:
    void secondOfficeGetsThePlateMessage();
};

void TstServerPlaka::secondOfficeGetsThePlateMessage()
{
    servertest::ServerCompany company;
    // make returns an empty string on success, otherwise the reason it failed.
    const QString why = company.make(QStringLiteral("PLAKA.FDB"));
    if (!why.isEmpty())
        QFAIL(qPrintable(why));
    auto office = [&company] {
        auto ctx = std::make_unique<data::AppContext>(company.dir.path(QStringLiteral("program")));
        ctx->dm.connect(company.name, *company.settings);
        return ctx;
    };
    auto first = office();
    auto second = office();
    // The plate check depends on this index, so the test stops if it is absent.
    QVERIFY(data::ensurePlateIndex(first->dm.IBDatabase).present);
    // Message boxes are recorded and answered from a queue instead of waiting for a user.
    ui::MessageBox::setTestMode(true);

    // This insert stays uncommitted until after the screen closes, so the second office saves
    // against a row still inside another transaction.
    db::Query::exec(first->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES (NEXT VALUE "
                                   "FOR GEN_AKARYAKIT_ARACLAR_ID, '35 DUP 01')"));
    masterdata::TFrmAkaryakit_Araclar screen(*second, nullptr);
    bool reached = false;
    QList<ui::MessageBox::Shown> shown;
    testsupport::onModal<masterdata::TFrmAkaryakit_Araclar>(
        [&](masterdata::TFrmAkaryakit_Araclar* w) {
            w->kayitEkle();
            w->dataset()->setValue(QStringLiteral("PLAKANO"), QStringLiteral("35 DUP 01"));
            w->kaydetButton()->click();
            // Only the save's messages are kept; those raised while cancelling are taken and
            // dropped below.
            shown = ui::MessageBox::takeShown();
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->iptalButton()->click();
            ui::MessageBox::takeShown();
        },
        &reached);
    screen.exec();
    first->dm.Tr_Edit1.commitRetaining();
    QVERIFY(reached);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(
                 QStringLiteral("\"35 DUP 01\" plakalı bir araç zaten kayıtlı. Bir plaka")),
             qPrintable(shown[0].text));
    db::Transaction t(second->dm.IBDatabase);
    // A count of one means the second office's row was not stored.
    QCOMPARE(db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_ARACLAR")).toInt(),
             1);
    t.commit();
    ui::MessageBox::setTestMode(false);
}

QTEST_MAIN(TstServerPlaka)
#include "tst_server_plaka.moc"
