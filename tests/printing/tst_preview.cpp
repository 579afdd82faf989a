// The report preview over a real company database: page moves and the page label over
// a three-page report, PDF and spreadsheet output through the save dialog, the page
// setup, a missing template, a long report that keeps the window alive, and Esc.

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "ReportTesting.h"
#include "data/AppContext.h"
#include "db/Query.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPreview.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "support/XlsxReading.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using namespace printing;
using namespace printingtest;

// Each test prepares the 30-row tanker template in a ReportPreview and drives it by keys, buttons
// or direct calls. Save dialogs and message boxes are answered by the ui kit's test hooks; outputs
// are checked by reading the files back.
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
    void exports_data();
    void exports();
    void csvOfATable();
    void pageKeysWhereTheFocusIs();
    void findText_data();
    void findText();
    void designerOnTheReport();
    void email_data();
    void email();
    void longReportKeepsPainting_data();
    void longReportKeepsPainting();

private:
    // Each call builds a fresh engine on the same template and dataset, so a page setup applied in
    // one test is not seen by the next.
    std::unique_ptr<ReportEngine> engine();

    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    // Holds tankerler.fr3 and every file written by the tests.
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
    // The dataset is closed while all tankers are replaced, and reopened after the commit to read
    // the 30 new rows.
    m_ctx->dm.tblTankerler.close();
    db::Query::exec(t, QStringLiteral("DELETE FROM AKARYAKIT_TANKERLER"));
    // IDs 1 to 30; names are padded to three digits, "Tanker 001" to "Tanker 030", so a full name
    // such as "Tanker 014" matches a single row.
    for (int i = 1; i <= 30; ++i)
        db::Query::exec(
            t,
            QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                           "BASLANGICMIKTARI) VALUES (:ID, :AD, 1000, 0)"),
            {{QStringLiteral("ID"), i},
             {QStringLiteral("AD"), QStringLiteral("Tanker %1").arg(i, 3, 10, QLatin1Char('0'))}});
    t.commit();
    m_ctx->dm.tblTankerler.open();
    // Written once; every engine() reads this file.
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
    // Keys are pressed in the order given. For example, three PageDowns from page 1 reach 2, then
    // 3, and the third stays on 3.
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
    // prepare builds every page before the window is shown, and the busy cursor has to be restored
    // by the time it returns.
    QVERIFY(preview.prepare());
    QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone again
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    for (int key : keys)
        QTest::keyClick(&preview, Qt::Key(key));
    QCOMPARE(preview.pageText(), label);
    QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(), label);
    // "Sayfa " is six characters, so mid(6, 1) is the current page digit; one digit is enough for
    // three pages.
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
    // "<" is on only past page 1 and ">|" only before page 3.
    QCOMPARE(enabled(QStringLiteral("<")), page > 1);
    QCOMPARE(enabled(QStringLiteral(">|")), page < 3);
    // A screenshot of the first page when the variable names a path.
    if (!qEnvironmentVariableIsEmpty("VEK_PREVIEW_GRAB") && keys.isEmpty())
        preview.grab().save(qEnvironmentVariable("VEK_PREVIEW_GRAB"));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

void TstPreview::zoom()
{
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    // The window is resized after prepare, so the width fit has to be computed for the size it is
    // shown at.
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Opens fitted to the width, whatever the window's size when it was prepared.
    QVERIFY2(preview.fittedWidthShare() > 0.9 && preview.fittedWidthShare() <= 1.0,
             qPrintable(QString::number(preview.fittedWidthShare())));
    // A fitted page needs no sideways scrolling.
    auto* view = preview.findChild<QGraphicsView*>();
    QVERIFY(view);
    // QTRY_VERIFY retries because the scroll bar's visibility changes only after the view has been
    // laid out.
    QTRY_VERIFY(!view->horizontalScrollBar()->isVisible());
    // Going through fitPage before fitWidth makes the width zoom computed from another zoom, not
    // just left as it was at opening.
    preview.fitPage();
    preview.fitWidth();
    const double width = preview.zoom();
    preview.fitPage();
    const double page = preview.zoom();
    QTRY_VERIFY(!view->horizontalScrollBar()->isVisible());
    // A portrait page in a landscape window: the whole page is smaller than its width.
    QVERIFY2(page < width, qPrintable(QStringLiteral("%1 %2").arg(page).arg(width)));
    // One Plus has to go above the page fit; two Minus presses from there have to go below it.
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
    // "answer" is a name relative to the temporary folder; an empty one stands for a cancelled
    // dialog; "error" expects one message naming the file.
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
    // On the last page before saving; the label has to read page 3 of 3 afterwards as well.
    QTest::keyClick(&preview, Qt::Key_End); // the shown document is left alone

    // An empty answer is passed on as it is and the dialog counts as cancelled; any earlier file
    // is removed so that only this save can produce it.
    const QString file = answer.isEmpty() ? QString() : m_dir.filePath(answer);
    if (!file.isEmpty())
        QFile::remove(file);
    ui::FileDialog::setAnswer(file);
    // Drained so the count read after the click is this click's alone.
    ui::FileDialog::takeAskedCount();
    QPushButton* button = nullptr;
    for (auto* b : preview.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("PDF Kaydet"))
            button = b;
    QVERIFY(button);
    button->click();
    ui::FileDialog::clearAnswer();
    // Exactly one dialog, with "pdf" as its default suffix.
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
    // The zero-time timer fires inside the event loop that exec starts, so Esc reaches the dialog
    // while it is open and exec returns Rejected.
    QTimer::singleShot(0, &preview, [&] { QTest::keyClick(&preview, Qt::Key_Escape); });
    QCOMPARE(preview.exec(), int(QDialog::Rejected));
    QVERIFY(!preview.isVisible());
}

void TstPreview::failedTemplate()
{
    // An element cut off mid-tag, so the template fails to parse.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("bozuk.fr3")), "<report:content><"));
    ReportEngine e(m_dir.filePath(QStringLiteral("bozuk.fr3")), m_ctx->dm.tblTankerler);
    ReportPreview preview(e);
    QVERIFY(!preview.prepare());
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    // The message shown is the engine's own error text, and that text names the file.
    QCOMPARE(shown.first().text, e.error());
    QVERIFY(shown.first().text.contains(QStringLiteral("bozuk.fr3")));
    // Nothing was prepared, so the label counts zero pages.
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa 0 / 0"));
}

// A template nobody has made yet: an empty page and a word in the window naming the
// file, no message box.
void TstPreview::missingTemplate()
{
    const QString file = m_dir.filePath(QStringLiteral("yok.fr3"));
    ReportEngine e(file, m_ctx->dm.tblTankerler);
    // The engine reports the file missing before anything is prepared.
    QVERIFY(e.isMissing());
    ReportPreview preview(e);
    QVERIFY(preview.prepare());
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa 1 / 1"));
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
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only a MediaBox whose origin is 0 0 is matched; the first match in the file gives the size,
    // and a file without one gives an empty QSizeF.
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
    const QByteArray bytes = f.readAll(); // binary: past the first zero byte too
    // Latin-1 maps each byte to exactly one character, so the binary streams cannot break the
    // decoding or shift the match.
    const auto m = box.match(QString::fromLatin1(bytes.constData(), bytes.size()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

void TstPreview::pageSetup_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("topMm");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("pointSize"); // of the PDF's pages
    // 30 rows of 2 cm under a 1.7 cm header.
    QTest::newRow("as the template says") << "A4" << false << 10.0 << 3 << QSizeF(595, 842);
    QTest::newRow("landscape") << "A4" << true << 10.0 << 4 << QSizeF(842, 595);
    QTest::newRow("A3") << "A3" << false << 10.0 << 2 << QSizeF(842, 1191);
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
    // The template's bytes before the test, compared at the end to show that the layout is never
    // written into the file.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    auto e = engine();
    // A fresh engine starts from the default PageSetup, so rows run earlier leave nothing behind.
    QCOMPARE(e->pageSetup(), PageSetup());
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    // Moved to page 2 so the test can show that applying a layout keeps the current page.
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
    // A margin of 2 points allows for rounding when millimetres are turned into points.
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
    // Run once cancelled and once accepted, each time with a fresh engine, so the cancelled pass
    // cannot leave landscape set.
    for (bool accept : {false, true}) {
        auto e = engine();
        ReportPreview preview(*e);
        QVERIFY(preview.prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        bool seen = false;
        // Fires once the page-setup dialog runs modally; it returns early when the modal widget is
        // the preview itself, and "seen" then stays false.
        QTimer::singleShot(0, &preview, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == &preview)
                return;
            seen = dialog->windowTitle() == QStringLiteral("Sayfa Yapısı");
            auto* top = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("top"));
            // The dialog has to show the template's 10 mm top margin before anything is changed.
            seen = seen && top && qFuzzyCompare(top->value(), 10.0);
            // Landscape is chosen in both passes, so only accepting can carry it into the engine.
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
        // Landscape gives 4 pages, as in the landscape row of pageSetup; a cancelled dialog leaves
        // the 3.
        QCOMPARE(preview.pageCount(), accept ? 4 : 3);
    }
}

// "Excel'e Aktar" writes the report's rows with their values, not their printed text.
void TstPreview::exports_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("suffix");
    // The number is used as an index into the export menu's actions, so the enum's order has to
    // match the menu's order.
    QTest::newRow("csv") << int(ReportPreview::Export::Csv) << "csv";
    QTest::newRow("html") << int(ReportPreview::Export::Html) << "html";
    QTest::newRow("png") << int(ReportPreview::Export::Png) << "png";
    QTest::newRow("odt") << int(ReportPreview::Export::Odt) << "odt";
    QTest::newRow("txt") << int(ReportPreview::Export::Text) << "txt";
}

// Each export from the "Dışa Aktar" menu, through the save dialog, over three pages.
void TstPreview::exports()
{
    QFETCH(int, kind);
    QFETCH(QString, suffix);
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    auto* button = preview.findChild<QPushButton*>(QStringLiteral("exportButton"));
    // The menu belongs to the button found by its object name, and it holds exactly five actions.
    QVERIFY(button && button->menu());
    const QList<QAction*> actions = button->menu()->actions();
    QCOMPARE(actions.size(), 5);
    // The answer has no suffix; the file is expected at the base name plus "." and the default
    // suffix.
    const QString base = m_dir.filePath(QStringLiteral("disari-") + suffix);
    ui::FileDialog::setAnswer(base);
    ui::FileDialog::takeAskedCount();
    actions[kind]->trigger();
    ui::FileDialog::clearAnswer();
    // Exactly one dialog, with the suffix of this kind as its default.
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), suffix);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());

    const QString file = base + QLatin1Char('.') + suffix;
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    switch (ReportPreview::Export(kind)) {
    case ReportPreview::Export::Csv: {
        // Lines end with CRLF; empty pieces are dropped, so a final line break does not count as a
        // row.
        const QStringList lines = read(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 31); // the column names and 30 tankers
        const QStringList names = lines[0].split(QLatin1Char(';'));
        const int name = names.indexOf(QStringLiteral("TANKERADI"));
        const int capacity = names.indexOf(QStringLiteral("KAPASITESI"));
        QVERIFY(name >= 0 && capacity >= 0);
        QCOMPARE(lines[1].split(QLatin1Char(';')).value(name), QStringLiteral("Tanker 001"));
        QCOMPARE(lines[30].split(QLatin1Char(';')).value(capacity), QStringLiteral("1000"));
        break;
    }
    case ReportPreview::Export::Html: {
        const QString html = read(file);
        QVERIFY(html.contains(QStringLiteral("utf-8"), Qt::CaseInsensitive));
        for (const char* text : {"Tanker Listesi", "Tanker 001", "Tanker 030"})
            QVERIFY2(html.contains(QLatin1String(text)), text);
        break;
    }
    case ReportPreview::Export::Png: {
        // One picture a page, of the page's size, with something drawn on it.
        QCOMPARE(preview.writtenPictures().size(), 3);
        for (int p = 1; p <= 3; ++p) {
            const QString picture = base + QStringLiteral("-%1.png").arg(p);
            QCOMPARE(preview.writtenPictures().value(p - 1), picture);
            QImage image(picture);
            QVERIFY2(!image.isNull(), qPrintable(picture));
            QVERIFY(image.height() > image.width()); // A4 upright
            int dark = 0;
            // Every second pixel in each direction is sampled, and a gray value below 128 counts
            // as dark; more than 100 shows that something was drawn on the page.
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    dark += qGray(image.pixel(x, y)) < 128;
            QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
        }
        const QString grabs = qEnvironmentVariable("VEK_GRAB_DIR");
        if (!grabs.isEmpty())
            QFile::copy(preview.writtenPictures().first(), grabs + QStringLiteral("/sayfa-1.png"));
        break;
    }
    case ReportPreview::Export::Odt: {
        // In an ODF package the "mimetype" entry holds the document type, and content.xml holds
        // the text.
        const QByteArray mime = testsupport::zipPart(file, QStringLiteral("mimetype"));
        QCOMPARE(mime, QByteArray("application/vnd.oasis.opendocument.text"));
        const QString content =
            QString::fromUtf8(testsupport::zipPart(file, QStringLiteral("content.xml")));
        // The first row, the first row of page 2 (the 14th at 13 a page) and the last row have to
        // appear.
        for (const char* text : {"Tanker 001", "Tanker 014", "Tanker 030"})
            QVERIFY2(content.contains(QLatin1String(text)), text);
        break;
    }
    case ReportPreview::Export::Text: {
        const QString text = read(file);
        // A form feed separates pages, so three pages give two; the 14th tanker opens page 2.
        QCOMPARE(text.count(QLatin1Char('\f')), 2); // three pages
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages[0].contains(QStringLiteral("Tanker 001")));
        QVERIFY(pages[1].contains(QStringLiteral("Tanker 014")));
        QVERIFY(pages[2].contains(QStringLiteral("Tanker 030")));
        break;
    }
    }
}

// The data rows with ";" between fields, decimals with a comma, a field holding the
// separator quoted.
void TstPreview::csvOfATable()
{
    // An engine built without a file or dataset; load and setSource supply the template and the
    // in-memory rows.
    ReportEngine e;
    QVERIFY(e.load(m_dir.filePath(QStringLiteral("tankerler.fr3"))));
    e.setSource({QStringLiteral("TANKERADI"), QStringLiteral("KAPASITESI"), QStringLiteral("TARIH"),
                 QStringLiteral("NOT")},
                {{QStringLiteral("Tek"), 1234.5, QDate(2026, 3, 5), QStringLiteral("a;b \"c\"")},
                 {QStringLiteral("Çift"), 12, QVariant(), QVariant()}});
    ReportPreview preview(e);
    QVERIFY(preview.prepare());
    QString error;
    const QString file = m_dir.filePath(QStringLiteral("tablo.csv"));
    QVERIFY2(preview.writeExport(ReportPreview::Export::Csv, file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Following the rows: 1234.5 is written "1234,5", the date "05.03.2026", null values as empty
    // fields, and the note with ";" is quoted with its inner quotes doubled.
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QStringLiteral("TANKERADI;KAPASITESI;TARIH;NOT\r\n"
                            "Tek;1234,5;05.03.2026;\"a;b \"\"c\"\"\"\r\n"
                            "Çift;12;;\r\n"));
}

// The keys move the pages from wherever the window puts the focus when it opens; the
// find box takes it only when clicked.
void TstPreview::pageKeysWhereTheFocusIs()
{
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    preview.show();
    QApplication::setActiveWindow(&preview);
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    // The find box must not take the focus when the window opens, or the page keys would go to it.
    QVERIFY(!preview.findBox()->hasFocus());
    // The preview itself is used when no widget has the focus.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &preview;
    QTest::keyClick(focus, Qt::Key_End);
    QCOMPARE(preview.currentPage(), 3);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &preview,
                    Qt::Key_Home);
    QCOMPARE(preview.currentPage(), 1);
}

void TstPreview::findText_data()
{
    // Each row types its texts in turn. Repeating "Tanker" walks through its pages: 1, then 2,
    // then 3, and the fourth search wraps back to 1.
    QTest::addColumn<QStringList>("searches"); // typed into the box, each with Enter
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("told"); // a "not found" message
    QTest::newRow("on the second page") << QStringList{"Tanker 014"} << 2 << false;
    QTest::newRow("any letter case") << QStringList{"tanker 027"} << 3 << false;
    QTest::newRow("again goes on") << QStringList{"Tanker", "Tanker"} << 2 << false;
    QTest::newRow("round to the first")
        << QStringList{"Tanker", "Tanker", "Tanker", "Tanker"} << 1 << false;
    // An unknown text after "Tanker 014" leaves page 2 as it was and gives one message.
    QTest::newRow("nowhere") << QStringList{"Tanker 014", "Yok boyle"} << 2 << true;
}

void TstPreview::findText()
{
    QFETCH(QStringList, searches);
    QFETCH(int, page);
    QFETCH(bool, told);
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Drained so that only messages from the searches are counted.
    ui::MessageBox::takeShown();
    for (const QString& text : searches) {
        // The box is cleared before each text, so the searches do not run together.
        preview.findBox()->clear();
        QTest::keyClicks(preview.findBox(), text);
        QTest::keyClick(preview.findBox(), Qt::Key_Return);
    }
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(preview.pageText(), QStringLiteral("Sayfa %1 / 3").arg(page));
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), told ? 1 : 0);
    if (told)
        QVERIFY(shown.first().text.contains(QStringLiteral("bulunamadı")));
    QVERIFY(preview.isVisible()); // Enter in the box does not close the preview
}

// "Tasarla" opens the designer on the report previewed, over its rows; what is saved
// there is what the preview shows next.
void TstPreview::designerOnTheReport()
{
    const QString file = m_dir.filePath(QStringLiteral("tasarla.fr3"));
    QVERIFY(writeFile(file, tankerTemplate().toUtf8()));
    ReportEngine e(file, m_ctx->dm.tblTankerler);
    ReportPreview preview(e);
    QVERIFY(preview.prepare());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QString opened;
    int fields = 0;
    bool reached = false;
    // The callback runs while the designer is modal and sets "reached" once it has run; the
    // designer's save then writes its own copy over the "Depolar" file.
    testsupport::onModal<ReportDesigner>(
        [&](ReportDesigner* d) {
            opened = d->fileName();
            fields = d->fieldList()->count();
            // Another heading, as a user would type it, saved in place.
            QVERIFY(writeFile(
                file, tankerTemplate()
                          .replace(QStringLiteral("Tanker Listesi"), QStringLiteral("Depolar"))
                          .toUtf8()));
            // Saved in place to the file the preview reads.
            QVERIFY(d->save());
        },
        &reached);
    QPushButton* tasarla = nullptr;
    for (auto* b : preview.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Tasarla"))
            tasarla = b;
    QVERIFY(tasarla);
    QTest::mouseClick(tasarla, Qt::LeftButton);
    QVERIFY(reached);
    QCOMPARE(opened, file);
    // The designer lists one field per column of the tankers dataset.
    QCOMPARE(fields, m_ctx->dm.tblTankerler.fields().size());
    // The designer wrote its own copy of the template back; the preview shows that.
    QVERIFY(preview.prepared());
    QCOMPARE(preview.pageCount(), 3);
    QVERIFY(preview.prepared()->lines().contains(QStringLiteral("Tanker Listesi")));
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

void TstPreview::email_data()
{
    // A script body ending in "exit 0" counts as a handover and "exit 3" as a failure.
    QTest::addColumn<QString>("program"); // script body; empty: none on the path
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("mail program takes it") << "exit 0" << true;
    QTest::newRow("mail program fails") << "exit 3" << false;
    QTest::newRow("no mail program") << "" << false;
}

void TstPreview::email()
{
    QFETCH(QString, program);
    QFETCH(bool, handedOver);
    QTemporaryDir bin;
    QTemporaryDir folder;
    const QString args = bin.filePath(QStringLiteral("args"));
    QString script;
    if (!program.isEmpty()) {
        script = bin.filePath(QStringLiteral("xdg-email"));
        QVERIFY(writeFile(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; "
                                                 "done > '%1'\n%2\n")
                                      .arg(args, program)
                                      .toUtf8()));
        // Owner execute permission is needed for the shell to run it from PATH.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The program is looked for on the path, as on a desktop.
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the temporary bin, so no mail program other than the script can be found,
    // and none at all in the "no mail program" row.
    qputenv("PATH", bin.path().toUtf8());
    // The PDF to attach is written into this folder.
    ReportPreview::setMailFolder(folder.path());
    auto e = engine();
    ReportPreview preview(*e);
    QVERIFY(preview.prepare());
    // mailHandedOver carries whether the program took the mail; it is waited for up to 20 seconds
    // only when a script exists.
    QSignalSpy done(&preview, &ReportPreview::mailHandedOver);
    ui::MessageBox::takeShown();
    QPushButton* mail = preview.findChild<QPushButton*>(QStringLiteral("mailButton"));
    QVERIFY(mail);
    QTest::mouseClick(mail, Qt::LeftButton);
    if (!program.isEmpty())
        QVERIFY(done.wait(20000));
    // The original PATH and the default mail folder are put back.
    qputenv("PATH", path);
    ReportPreview::setMailFolder(QString());

    const QStringList pdfs = QDir(folder.path()).entryList({QStringLiteral("*.pdf")});
    // Exactly one PDF in the folder, named after the template and carrying all three pages.
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = folder.filePath(pdfs.first());
    QVERIFY(pdfs.first().startsWith(QStringLiteral("tankerler ")));
    QCOMPARE(pdfPages(pdf), 3);
    if (!program.isEmpty()) {
        QCOMPARE(done.first().first().toBool(), handedOver);
        QFile f(args);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList given = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // The program gets the subject and the attached PDF's full path as separate arguments.
        QCOMPARE(given, (QStringList{QStringLiteral("--subject"), QStringLiteral("tankerler"),
                                     QStringLiteral("--attach"), pdf}));
    }
    const auto shown = ui::MessageBox::takeShown();
    if (handedOver) {
        QVERIFY(shown.isEmpty());
    } else {
        // Where there is no mail program to take it, the user learns where the PDF is.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(QDir::toNativeSeparators(pdf)),
                 qPrintable(shown.first().text));
    }
}

void TstPreview::exportXlsx()
{
    Formats options;
    // KAPASITESI is formatted with miktar_liste_format for print; the sheet still has to hold the
    // raw number.
    options.format({QStringLiteral("KAPASITESI")}, &m_ctx->dm.miktar_liste_format);
    ReportEngine e(m_dir.filePath(QStringLiteral("tankerler.fr3")), m_ctx->dm.tblTankerler,
                   options);
    ReportPreview preview(e);
    QVERIFY(preview.prepare());
    const QString file = m_dir.filePath(QStringLiteral("tankerler.xlsx"));
    QFile::remove(file);
    // Given without a suffix; the file is expected as "tankerler.xlsx".
    ui::FileDialog::setAnswer(m_dir.filePath(QStringLiteral("tankerler")));
    ui::FileDialog::takeAskedCount();
    for (auto* b : preview.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Excel'e Aktar"))
            b->click();
    ui::FileDialog::clearAnswer();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), QStringLiteral("xlsx"));
    const auto rows = testsupport::readSheet(file);
    // A caption row and 30 data rows; columns are found by caption text.
    QCOMPARE(rows.size(), 31); // the captions and 30 tankers
    int name = -1;
    int capacity = -1;
    for (int c = 0; c < rows[0].size(); ++c) {
        if (rows[0][c].text == QStringLiteral("TANKERADI"))
            name = c;
        if (rows[0][c].text == QStringLiteral("KAPASITESI"))
            capacity = c;
    }
    QVERIFY(name >= 0 && capacity >= 0);
    QCOMPARE(rows[1][name].text, QStringLiteral("Tanker 001"));
    QCOMPARE(rows[30][name].text, QStringLiteral("Tanker 030"));
    // An empty cell type means a numeric cell, so 1000 is stored as a number and not as formatted
    // text.
    QCOMPARE(rows[1][capacity].type, QString()); // a number, not text
    QCOMPARE(rows[1][capacity].text.toDouble(), 1000.0);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());

    // A table a screen built exports its values too, though the report prints them as
    // formatted text.
    ReportEngine t;
    QVERIFY(t.load(m_dir.filePath(QStringLiteral("tankerler.fr3"))));
    // An in-memory table with the same formats; 1234.5 has to come back as the raw number in row
    // 1, column 1.
    t.setSource({QStringLiteral("TANKERADI"), QStringLiteral("KAPASITESI")},
                {{QStringLiteral("Tek"), 1234.5}}, options);
    ReportPreview tablePreview(t);
    QVERIFY(tablePreview.prepare());
    ui::FileDialog::setAnswer(m_dir.filePath(QStringLiteral("tablo.xlsx")));
    QVERIFY(tablePreview.exportXlsx());
    ui::FileDialog::clearAnswer();
    const auto table = testsupport::readSheet(m_dir.filePath(QStringLiteral("tablo.xlsx")));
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
    // Firebird's FIRST 20000 caps a cross join of the RDB$TYPES system table with itself; the row
    // count checked next makes sure the join was big enough.
    rows.setSelectSql(QStringLiteral(
        "SELECT FIRST 20000 'Satır ' || (A.RDB$TYPE * 1000 + B.RDB$TYPE) AS TANKERADI, "
        "A.RDB$TYPE AS KAPASITESI, B.RDB$TYPE AS BASLANGICMIKTARI "
        "FROM RDB$TYPES A CROSS JOIN RDB$TYPES B"));
    rows.open();
    QCOMPARE(rows.rowCount(), 20000);
    ReportEngine e(m_dir.filePath(QStringLiteral("tankerler.fr3")), rows);
    ReportPreview preview(e);
    // A delay of 0 makes the progress box appear at once.
    preview.setProgressAfter(0);
    int shown = 0;
    // Runs once for each progress box: counts it, and in the cancel row presses Cancel 100 ms
    // later, while the pages are still being made.
    ReportPreview::setProgressHook([&](QProgressDialog* box) {
        ++shown;
        if (cancel)
            QTimer::singleShot(100, box, &QProgressDialog::cancel);
    });
    int ticks = 0;
    QTimer timer;
    // A zero-interval timer fires on each pass of the event loop; more than 10 ticks during
    // prepare show that the loop kept running.
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const bool prepared = preview.prepare();
    timer.stop();
    // The hook is cleared so later tests get no hook.
    ReportPreview::setProgressHook({});
    QCOMPARE(prepared, !cancel);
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
