// The report preview over a real company database: page moves and the page label over
// a three-page report, PDF output through the save dialog, and Esc closing the window.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "ReportTesting.h"
#include "data/AppContext.h"
#include "db/Query.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPreview.h"
#include "support/TempInstallation.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using namespace reports;
using namespace reportstest;

class TstPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pageMoves_data();
    void pageMoves();
    void zoom();
    void savePdf_data();
    void savePdf();
    void escapeCloses();
    void failedTemplate();

private:
    std::unique_ptr<ReportEngine> engine();

    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    QTemporaryDir m_dir;
};

void TstPreview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    QVERIFY(m_ctx);
    // 30 tankers at 13 rows a page: three pages.
    db::Transaction& t = m_ctx->dm.Tr_Edit1;
    m_ctx->dm.tblTankerler.close();
    db::Query::exec(t, QStringLiteral("DELETE FROM AKARYAKIT_TANKERLER"));
    for (int i = 1; i <= 30; ++i)
        db::Query::exec(
            t,
            QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                           "BASLANGICMIKTARI) VALUES (:ID, :AD, 1000, 0)"),
            {{QStringLiteral("ID"), i},
             {QStringLiteral("AD"), QStringLiteral("Tanker %1").arg(i, 3, 10, QLatin1Char('0'))}});
    t.commit();
    m_ctx->dm.tblTankerler.open();
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("tankerler.fr3")), tankerTemplate().toUtf8()));
}

void TstPreview::cleanupTestCase()
{
    ui::FileDialog::clearAnswer();
    m_ctx.reset();
    m_inst.reset();
}

std::unique_ptr<ReportEngine> TstPreview::engine()
{
    return std::make_unique<ReportEngine>(m_dir.filePath(QStringLiteral("tankerler.fr3")),
                                          m_ctx->dm.tblTankerler);
}

void TstPreview::pageMoves_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("label");
    QTest::newRow("opens on the first") << QList<int>{} << "Sayfa 1 / 3";
    QTest::newRow("next") << QList<int>{Qt::Key_PageDown} << "Sayfa 2 / 3";
    QTest::newRow("next stops at the last")
        << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown} << "Sayfa 3 / 3";
    QTest::newRow("previous stops at the first")
        << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp} << "Sayfa 1 / 3";
    QTest::newRow("last") << QList<int>{Qt::Key_End} << "Sayfa 3 / 3";
    QTest::newRow("last then first") << QList<int>{Qt::Key_End, Qt::Key_Home} << "Sayfa 1 / 3";
    QTest::newRow("last then previous") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << "Sayfa 2 / 3";
}

void TstPreview::pageMoves()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, label);
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone again
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    for (int key : keys)
        QTest::keyClick(&preview, Qt::Key(key));
    QCOMPARE(preview.pageText(), label);
    QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(), label);
    const int page = label.mid(6, 1).toInt();
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(preview.pageCount(), 3);
    // The buttons that would go nowhere are off.
    auto enabled = [&](const QString& text) {
        for (auto* b : preview.findChildren<QPushButton*>())
            if (b->text() == text)
                return b->isEnabled();
        return false;
    };
    QCOMPARE(enabled(QStringLiteral("<")), page > 1);
    QCOMPARE(enabled(QStringLiteral(">|")), page < 3);
    if (!qEnvironmentVariableIsEmpty("VEK_PREVIEW_GRAB") && keys.isEmpty())
        preview.grab().save(qEnvironmentVariable("VEK_PREVIEW_GRAB"));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

void TstPreview::zoom()
{
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Opens fitted to the width, whatever the window's size when it was prepared.
    QVERIFY2(preview.fittedWidthShare() > 0.9 && preview.fittedWidthShare() <= 1.0,
             qPrintable(QString::number(preview.fittedWidthShare())));
    preview.fitPage();
    preview.fitWidth();
    const double width = preview.zoom();
    preview.fitPage();
    const double page = preview.zoom();
    // A portrait page in a landscape window: the whole page is smaller than its width.
    QVERIFY2(page < width, qPrintable(QStringLiteral("%1 %2").arg(page).arg(width)));
    QTest::keyClick(&preview, Qt::Key_Plus);
    QVERIFY(preview.zoom() > page);
    QTest::keyClick(&preview, Qt::Key_Minus);
    QTest::keyClick(&preview, Qt::Key_Minus);
    QVERIFY(preview.zoom() < page);
}

void TstPreview::savePdf_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("error");
    QTest::newRow("typed without a suffix") << "rapor" << true << false;
    QTest::newRow("with a suffix") << "tankerler.pdf" << true << false;
    QTest::newRow("cancelled") << "" << false << false;
    QTest::newRow("folder missing") << "yok/rapor.pdf" << false << true;
}

void TstPreview::savePdf()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QFETCH(bool, error);
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QTest::keyClick(&preview, Qt::Key_End); // the shown document is left alone

    const QString file = answer.isEmpty() ? QString() : m_dir.filePath(answer);
    if (!file.isEmpty())
        QFile::remove(file);
    ui::FileDialog::setAnswer(file);
    ui::FileDialog::takeAskedCount();
    QPushButton* button = nullptr;
    for (auto* b : preview.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("PDF Kaydet"))
            button = b;
    QVERIFY(button);
    button->click();
    ui::FileDialog::clearAnswer();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), QStringLiteral("pdf"));
    if (written) {
        const QString pdf =
            file.endsWith(QStringLiteral(".pdf")) ? file : file + QStringLiteral(".pdf");
        QCOMPARE(pdfPages(pdf), 3);
    }
    QVERIFY(!QApplication::overrideCursor());
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), error ? 1 : 0);
    if (error)
        QVERIFY2(shown.first().text.contains(QStringLiteral("rapor.pdf")),
                 qPrintable(shown.first().text));
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa 3 / 3"));
    // A second output after the first is whole too.
    if (written) {
        const QString again = m_dir.filePath(QStringLiteral("again.pdf"));
        ui::FileDialog::setAnswer(again);
        QVERIFY(preview.savePdf());
        ui::FileDialog::clearAnswer();
        QCOMPARE(pdfPages(again), 3);
    }
}

void TstPreview::escapeCloses()
{
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    QTimer::singleShot(0, &preview, [&] { QTest::keyClick(&preview, Qt::Key_Escape); });
    QCOMPARE(preview.exec(), int(QDialog::Rejected));
    QVERIFY(!preview.isVisible());
}

void TstPreview::failedTemplate()
{
    ReportEngine e(m_dir.filePath(QStringLiteral("yok.fr3")), m_ctx->dm.tblTankerler);
    ReportPreview preview(e);
    QVERIFY(!preview.prepare());
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, e.error());
    QVERIFY(shown.first().text.contains(QStringLiteral("yok.fr3")));
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa 0 / 0"));
}

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
