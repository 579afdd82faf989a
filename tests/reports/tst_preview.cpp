// The report preview over a real company database: page moves and the page label over
// a three-page report, PDF and spreadsheet output through the save dialog, the page
// setup, a missing template, a long report that keeps the window alive, and Esc.

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "ReportTesting.h"
#include "data/AppContext.h"
#include "db/Query.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPreview.h"
#include "support/TempInstallation.h"
#include "support/XlsxReading.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using namespace reports;
using namespace reportstest;

// Qt Test fixture for the report preview. Each private slot is one test and each _data slot fills
// the row table for its namesake. One temporary installation, its company context and one
// temporary directory with the template are shared by every test.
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
    void missingTemplate();
    void pageSetup_data();
    void pageSetup();
    void pageSetupDialog();
    void exportXlsx();
    void longReportKeepsPainting_data();
    void longReportKeepsPainting();

private:
    // Gives each test its own engine over the shared template and the tanker table, so a page
    // setup or page position from one test does not reach the next.
    std::unique_ptr<ReportEngine> engine();

    // Owns the temporary installation that m_ctx was opened from; cleanupTestCase drops the
    // context before this.
    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    // Holds the template and every PDF and xlsx the tests write, and goes away with the fixture.
    QTemporaryDir m_dir;
};

void TstPreview::initTestCase()
{
    // Every template and output path below is built from this directory, so nothing can run
    // without it.
    QVERIFY(m_dir.isValid());
    // Switched on before anything can raise a box; the tests then read what was shown through
    // takeShown.
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    QVERIFY(m_ctx);
    // 30 tankers at 13 rows a page: three pages.
    db::Transaction& t = m_ctx->dm.Tr_Edit1;
    // The dataset is closed while its rows are replaced and reopened after the commit, so it reads
    // the 30 new rows and not the installation's own.
    m_ctx->dm.tblTankerler.close();
    db::Query::exec(t, QStringLiteral("DELETE FROM AKARYAKIT_TANKERLER"));
    // Names are zero-padded to three digits: i = 7 gives "Tanker 007", and the export test
    // compares the first and last as "Tanker 001" and "Tanker 030".
    for (int i = 1; i <= 30; ++i)
        db::Query::exec(
            t,
            QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                           "BASLANGICMIKTARI) VALUES (:ID, :AD, 1000, 0)"),
            {{QStringLiteral("ID"), i},
             {QStringLiteral("AD"), QStringLiteral("Tanker %1").arg(i, 3, 10, QLatin1Char('0'))}});
    t.commit();
    m_ctx->dm.tblTankerler.open();
    // Written once for the whole run; pageSetup checks that its bytes stay the same after a layout
    // change.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("tankerler.fr3")), tankerTemplate().toUtf8()));
}

void TstPreview::cleanupTestCase()
{
    // Drops any answer still queued for the save dialog.
    ui::FileDialog::clearAnswer();
    // The company context goes before the installation it came from.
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
    // The keys pressed on the preview in order; label is the page text expected after them.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("label");
    QTest::newRow("opens on the first") << QList<int>{} << "Sayfa 1 / 3";
    QTest::newRow("next") << QList<int>{Qt::Key_PageDown} << "Sayfa 2 / 3";
    // Three PageDowns from page 1 reach page 3 and stop there, with no wrap back to page 1.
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
    // Pages are made before the window shows, so the label is already right when the keys arrive.
    QVERIFY(preview.prepare());
    QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone again
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    for (int key : keys)
        QTest::keyClick(&preview, Qt::Key(key));
    QCOMPARE(preview.pageText(), label);
    QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(), label);
    // Character 6 of the label is the current page: "Sayfa 2 / 3" gives 2. This works only because
    // the page number has one digit here.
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
    // On page 1 "<" is off; on page 3 ">|" is off; on page 2 both are on.
    QCOMPARE(enabled(QStringLiteral("<")), page > 1);
    QCOMPARE(enabled(QStringLiteral(">|")), page < 3);
    // Setting VEK_PREVIEW_GRAB saves a picture of the freshly opened preview, taken only in the
    // row without keys.
    if (!qEnvironmentVariableIsEmpty("VEK_PREVIEW_GRAB") && keys.isEmpty())
        preview.grab().save(qEnvironmentVariable("VEK_PREVIEW_GRAB"));
    // Moving between pages raises no message.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

void TstPreview::zoom()
{
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    // Resized after prepare: the check below shows that the fit follows the shown size, not the
    // size at preparation.
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Opens fitted to the width, whatever the window's size when it was prepared.
    QVERIFY2(preview.fittedWidthShare() > 0.9 && preview.fittedWidthShare() <= 1.0,
             qPrintable(QString::number(preview.fittedWidthShare())));
    // A fitted page needs no sideways scrolling.
    auto* view = preview.findChild<QGraphicsView*>();
    QVERIFY(view);
    // QTRY_VERIFY polls, because the scroll bar only settles once the layout events have run.
    QTRY_VERIFY(!view->horizontalScrollBar()->isVisible());
    // fitPage first, so fitWidth is read after a real switch and not from the opening state.
    preview.fitPage();
    preview.fitWidth();
    const double width = preview.zoom();
    preview.fitPage();
    const double page = preview.zoom();
    QTRY_VERIFY(!view->horizontalScrollBar()->isVisible());
    // A portrait page in a landscape window: the whole page is smaller than its width.
    QVERIFY2(page < width, qPrintable(QStringLiteral("%1 %2").arg(page).arg(width)));
    // One Plus step goes above the fit-page zoom; two Minus steps from there must end below it.
    QTest::keyClick(&preview, Qt::Key_Plus);
    QVERIFY(preview.zoom() > page);
    QTest::keyClick(&preview, Qt::Key_Minus);
    QTest::keyClick(&preview, Qt::Key_Minus);
    QVERIFY(preview.zoom() < page);
}

void TstPreview::savePdf_data()
{
    // answer is the path the save dialog returns, and an empty one stands for Cancel; written says
    // whether a PDF is expected, error whether one message box is.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("error");
    // No suffix typed: the preview must add one, so "rapor" is expected as rapor.pdf.
    QTest::newRow("typed without a suffix") << "rapor" << true << false;
    QTest::newRow("with a suffix") << "tankerler.pdf" << true << false;
    QTest::newRow("cancelled") << "" << false << false;
    // The subfolder does not exist in the temporary directory, so the write fails and the message
    // must name the file.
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

    // An empty answer becomes a null QString, which the dialog hands back as Cancel.
    const QString file = answer.isEmpty() ? QString() : m_dir.filePath(answer);
    // An old file from an earlier row is removed, so pdfPages reads only what this click wrote.
    if (!file.isEmpty())
        QFile::remove(file);
    ui::FileDialog::setAnswer(file);
    // The count is read and thrown away to zero it, so the compare below counts only this click.
    ui::FileDialog::takeAskedCount();
    QPushButton* button = nullptr;
    for (auto* b : preview.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("PDF Kaydet"))
            button = b;
    QVERIFY(button);
    button->click();
    ui::FileDialog::clearAnswer();
    // Exactly one dialog per click, whether the save then succeeds, is cancelled or fails.
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), QStringLiteral("pdf"));
    if (written) {
        // The same suffix rule the preview follows: a name without ".pdf" gets it added.
        const QString pdf =
            file.endsWith(QStringLiteral(".pdf")) ? file : file + QStringLiteral(".pdf");
        QCOMPARE(pdfPages(pdf), 3);
    }
    // The busy cursor is gone even after a failed write.
    QVERIFY(!QApplication::overrideCursor());
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), error ? 1 : 0);
    if (error)
        QVERIFY2(shown.first().text.contains(QStringLiteral("rapor.pdf")),
                 qPrintable(shown.first().text));
    // Saving leaves the shown page where End put it.
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa 3 / 3"));
    // A second output after the first is whole too.
    if (written) {
        const QString again = m_dir.filePath(QStringLiteral("again.pdf"));
        ui::FileDialog::setAnswer(again);
        // A second save from the same prepared preview must again hold all 3 pages.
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
    // The key press is queued at delay 0 so it runs inside exec's own event loop once the dialog
    // is up; sent before exec, it would reach no open window.
    QTimer::singleShot(0, &preview, [&] { QTest::keyClick(&preview, Qt::Key_Escape); });
    QCOMPARE(preview.exec(), int(QDialog::Rejected));
    QVERIFY(!preview.isVisible());
}

void TstPreview::failedTemplate()
{
    // A cut-off template that cannot be read.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("bozuk.fr3")), "<report:content><"));
    ReportEngine e(m_dir.filePath(QStringLiteral("bozuk.fr3")), m_ctx->dm.tblTankerler);
    ReportPreview preview(e);
    QVERIFY(!preview.prepare());
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    // The box shows the engine's own error text, and that text names the broken file.
    QCOMPARE(shown.first().text, e.error());
    QVERIFY(shown.first().text.contains(QStringLiteral("bozuk.fr3")));
    // A failed preparation leaves no pages, so the label reads zero of zero.
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa 0 / 0"));
}

// A template nobody has made yet: an empty page and a word in the window naming the
// file, no message box.
void TstPreview::missingTemplate()
{
    const QString file = m_dir.filePath(QStringLiteral("yok.fr3"));
    ReportEngine e(file, m_ctx->dm.tblTankerler);
    // The engine already knows the file is missing before any preview exists.
    QVERIFY(e.isMissing());
    ReportPreview preview(e);
    QVERIFY(preview.prepare());
    // The missing template still yields one empty page, so the label reads one of one.
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa 1 / 1"));
    // The path in the notice uses native separators, so on Windows it is compared with
    // backslashes.
    QVERIFY2(preview.noticeText().contains(QDir::toNativeSeparators(file)),
             qPrintable(preview.noticeText()));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(file)); // nothing is written for it

    // A template that is there says nothing.
    auto good = engine();
    ReportPreview other(*good);
    QVERIFY(other.prepare());
    QCOMPARE(other.noticeText(), QString());
}

// Width and height of the first page of a PDF, in points.
QSizeF pdfPageSize(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty size, which then fails the size compare in pageSetup.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Matches only a MediaBox whose origin is 0 0 and captures its width and height; being static,
    // it is compiled once.
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
    const QByteArray bytes = f.readAll(); // binary: past the first zero byte too
    // Latin-1 maps each byte to one character, so binary data neither stops the match nor shifts
    // its offsets.
    const auto m = box.match(QString::fromLatin1(bytes.constData(), bytes.size()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

void TstPreview::pageSetup_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("topMm");
    QTest::addColumn<int>("pages");
    // Sizes are in points: A4 portrait is 595 × 842, and landscape swaps the two.
    QTest::addColumn<QSizeF>("pointSize"); // of the PDF's pages
    // 30 rows of 2 cm under a 1.7 cm header.
    QTest::newRow("as the template says") << "A4" << false << 10.0 << 3 << QSizeF(595, 842);
    // A landscape page is shorter, so the same 30 rows need a fourth page.
    QTest::newRow("landscape") << "A4" << true << 10.0 << 4 << QSizeF(842, 595);
    QTest::newRow("A3") << "A3" << false << 10.0 << 2 << QSizeF(842, 1191);
    // A 70 mm top margin leaves less room for rows, and the report grows to four pages.
    QTest::newRow("wide top margin") << "A4" << false << 70.0 << 4 << QSizeF(595, 842);
}

// A page layout chosen in the preview reaches the pages on screen and in the PDF; the
// template file stays as it was.
void TstPreview::pageSetup()
{
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(double, topMm);
    QFETCH(int, pages);
    QFETCH(QSizeF, pointSize);
    const QString file = m_dir.filePath(QStringLiteral("tankerler.fr3"));
    // The template's bytes before the change, compared at the end to show that applyPageSetup
    // never writes the file.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    auto e = engine();
    // A fresh engine starts from the default layout, so no row's setup has reached the template.
    QCOMPARE(e->pageSetup(), PageSetup());
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    // Moving to page 2 first lets the check below show that the page count changes without the
    // current page moving.
    QTest::keyClick(&preview, Qt::Key_PageDown);
    PageSetup setup;
    setup.paper = paper;
    setup.landscape = landscape;
    setup.topMm = topMm;
    QVERIFY(preview.applyPageSetup(setup));
    QCOMPARE(e->pageSetup(), setup);
    QCOMPARE(preview.pageCount(), pages);
    QCOMPARE(preview.currentPage(), 2); // the user stays where he was

    const QString pdf = m_dir.filePath(QStringLiteral("duzen.pdf"));
    QFile::remove(pdf);
    ui::FileDialog::setAnswer(pdf);
    QVERIFY(preview.savePdf());
    ui::FileDialog::clearAnswer();
    QCOMPARE(pdfPages(pdf), pages);
    const QSizeF size = pdfPageSize(pdf);
    // Up to 2 points apart is accepted, to allow for rounding between millimetres and points.
    QVERIFY2(qAbs(size.width() - pointSize.width()) < 2 &&
                 qAbs(size.height() - pointSize.height()) < 2,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

// The dialog behind "Sayfa Yapısı" shows the template's layout and gives back what the
// user chose; cancelled, nothing changes.
void TstPreview::pageSetupDialog()
{
    // Runs once cancelled and once accepted, each over a fresh engine and preview.
    for (bool accept : {false, true}) {
        auto e = engine();
        ReportPreview preview(*e);
        QVERIFY(preview.prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        bool seen = false;
        // Queued before the click, the lambda runs inside the page setup dialog's modal loop,
        // where that dialog is the active modal widget; it returns early if nothing else is modal.
        QTimer::singleShot(0, &preview, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == &preview)
                return;
            seen = dialog->windowTitle() == QStringLiteral("Sayfa Yapısı");
            auto* top = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("top"));
            // The top field must show the template's 10 mm.
            seen = seen && top && qFuzzyCompare(top->value(), 10.0);
            // Landscape is picked even in the cancelled run, so that run shows the choice being
            // dropped.
            dialog->findChild<QRadioButton*>(QStringLiteral("landscape"))->setChecked(true);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        for (auto* b : preview.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Sayfa Yapısı"))
                b->click();
        QVERIFY(seen);
        QCOMPARE(e->pageSetup().landscape, accept);
        // Landscape gives four pages, as in pageSetup's landscape row.
        QCOMPARE(preview.pageCount(), accept ? 4 : 3);
    }
}

// "Excel'e Aktar" writes the report's rows with their values, not their printed text.
void TstPreview::exportXlsx()
{
    SourceOptions options;
    // KAPASITESI is printed through the quantity list format; the export must still hold the raw
    // number.
    options.format({QStringLiteral("KAPASITESI")}, &m_ctx->dm.miktar_liste_format);
    ReportEngine e(m_dir.filePath(QStringLiteral("tankerler.fr3")), m_ctx->dm.tblTankerler,
                   options);
    ReportPreview preview(e);
    QVERIFY(preview.prepare());
    const QString file = m_dir.filePath(QStringLiteral("tankerler.xlsx"));
    QFile::remove(file);
    // Answered without a suffix, so the file is expected as tankerler.xlsx.
    ui::FileDialog::setAnswer(m_dir.filePath(QStringLiteral("tankerler")));
    ui::FileDialog::takeAskedCount();
    for (auto* b : preview.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Excel'e Aktar"))
            b->click();
    ui::FileDialog::clearAnswer();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), QStringLiteral("xlsx"));
    const auto rows = testsupport::readSheet(file);
    // Row 0 holds the captions, so the tankers are rows 1 to 30.
    QCOMPARE(rows.size(), 31); // the captions and 30 tankers
    int name = -1;
    int capacity = -1;
    // Columns are found by caption, so the test does not depend on their order in the sheet.
    for (int c = 0; c < rows[0].size(); ++c) {
        if (rows[0][c].text == QStringLiteral("TANKERADI"))
            name = c;
        if (rows[0][c].text == QStringLiteral("KAPASITESI"))
            capacity = c;
    }
    QVERIFY(name >= 0 && capacity >= 0);
    QCOMPARE(rows[1][name].text, QStringLiteral("Tanker 001"));
    QCOMPARE(rows[30][name].text, QStringLiteral("Tanker 030"));
    QCOMPARE(rows[1][capacity].type, QString()); // a number, not text
    QCOMPARE(rows[1][capacity].text.toDouble(), 1000.0);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());

    // A table a screen built exports its values too, though the report prints them as
    // formatted text.
    ReportEngine t;
    QVERIFY(t.load(m_dir.filePath(QStringLiteral("tankerler.fr3"))));
    t.setSource({QStringLiteral("TANKERADI"), QStringLiteral("KAPASITESI")},
                {{QStringLiteral("Tek"), 1234.5}}, options);
    ReportPreview tablePreview(t);
    QVERIFY(tablePreview.prepare());
    ui::FileDialog::setAnswer(m_dir.filePath(QStringLiteral("tablo.xlsx")));
    QVERIFY(tablePreview.exportXlsx());
    ui::FileDialog::clearAnswer();
    const auto table = testsupport::readSheet(m_dir.filePath(QStringLiteral("tablo.xlsx")));
    // The caption row and the single data row.
    QCOMPARE(table.size(), 2);
    QCOMPARE(table[1][1].type, QString());
    QCOMPARE(table[1][1].text.toDouble(), 1234.5);
}

void TstPreview::longReportKeepsPainting_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("prepared to the end") << false;
    QTest::newRow("stopped from the progress box") << true;
}

// 20,000 rows: the progress box shows, the event loop keeps running while the pages are
// made (a timer fires), and "İptal" there stops it without a message.
void TstPreview::longReportKeepsPainting()
{
    QFETCH(bool, cancel);
    db::Dataset rows(&m_ctx->dm.Tr_List);
    // A cross join of a system table with itself gives enough rows, and FIRST 20000 caps them; the
    // check below fails if fewer come back.
    rows.setSelectSql(QStringLiteral(
        "SELECT FIRST 20000 'Satır ' || (A.RDB$TYPE * 1000 + B.RDB$TYPE) AS TANKERADI, "
        "A.RDB$TYPE AS KAPASITESI, B.RDB$TYPE AS BASLANGICMIKTARI "
        "FROM RDB$TYPES A CROSS JOIN RDB$TYPES B"));
    rows.open();
    QCOMPARE(rows.rowCount(), 20000);
    ReportEngine e(m_dir.filePath(QStringLiteral("tankerler.fr3")), rows);
    ReportPreview preview(e);
    // With 0 the progress box is expected for this run; the hook below counts how often it opens.
    preview.setProgressAfter(0);
    int shown = 0;
    // The hook is static and receives the progress box. In the cancel row, Cancel is queued 100 ms
    // later with the box as context, so the call is dropped if the box is gone by then.
    ReportPreview::setProgressHook([&](QProgressDialog* box) {
        ++shown;
        if (cancel)
            QTimer::singleShot(100, box, &QProgressDialog::cancel);
    });
    int ticks = 0;
    // A zero-interval timer only ticks when the event loop runs, so more than 10 ticks shows that
    // prepare kept handling events.
    QTimer timer;
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const bool prepared = preview.prepare();
    timer.stop();
    // Cleared because the hook is static and would otherwise reach later previews.
    ReportPreview::setProgressHook({});
    QCOMPARE(prepared, !cancel);
    // Exactly one progress box per prepare, even when it is cancelled.
    QCOMPARE(shown, 1);
    QVERIFY(preview.progressShown());
    QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    if (!cancel)
        QCOMPARE(preview.pageCount(), 20000 / 13 + 1);
    else
        QCOMPARE(preview.pageCount(), 0);
}

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
