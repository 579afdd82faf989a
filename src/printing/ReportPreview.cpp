/*
 * A modal preview dialog over a ReportEngine the caller owns. prepare() asks the engine for a
 * document, hands its pages to a KReportView and keeps the PreparedReport alive in m_prepared
 * while the view shows it. Paging, zoom and find work on that document. Printing and the PNG,
 * text, HTML and ODT exports ask the engine for a fresh document of their own, while PDF and mail
 * go through the engine's writePdf(). Page setup and the designer change the engine and then call
 * prepare() again, which keeps the current page where it can. The mail program, the mail folder
 * and the progress hook are process-wide and shared by every preview.
 */
#include "printing/ReportPreview.h"

#include <KReportRenderObjects>
#include <KReportRendererBase>
#include <KReportView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "grid/DisVeri.h"
#include "printing/PageSetupDialog.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportExports.h"
#include "printing/ReportFiles.h"
#include "printing/ReportTableTarget.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace printing {

namespace {

// Zoom is a plain scale factor on the graphics view, kept between 0.1 and 8. Each step multiplies
// or divides by 1.25, so two steps in from 1.0 give 1.5625.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr double kZoomStep = 1.25;

// Sets the wait cursor for its lifetime and restores it on every way out of the scope, early
// returns included.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Function-local statics hold one setting for every preview in the process; the static setters
// below change them.
std::function<void(QProgressDialog*)>& progressHook()
{
    static std::function<void(QProgressDialog*)> hook;
    return hook;
}

QString& mailProgram()
{
    static QString program;
    return program;
}

QString& mailFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void ReportPreview::setMailProgram(const QString& program)
{
    mailProgram() = program;
}

void ReportPreview::setMailFolder(const QString& folder)
{
    mailFolder() = folder;
}

void ReportPreview::setProgressHook(std::function<void(QProgressDialog*)> hook)
{
    progressHook() = std::move(hook);
}

ReportPreview::ReportPreview(ReportEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setWindowTitle(QStringLiteral("Baskı Önizleme"));
    setModal(true);
    resize(900, 700);

    auto* bar = new QHBoxLayout;
    // Every toolbar button is made without auto-default and without focus, so Enter in the find
    // box only searches and keys stay with the dialog's own handling.
    auto button = [&](const QString& text, const QString& tip, void (ReportPreview::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    m_first =
        button(QStringLiteral("|<"), QStringLiteral("İlk sayfa (Home)"), &ReportPreview::firstPage);
    m_previous = button(QStringLiteral("<"), QStringLiteral("Önceki sayfa (Page Up)"),
                        &ReportPreview::previousPage);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumWidth(100);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = button(QStringLiteral(">"), QStringLiteral("Sonraki sayfa (Page Down)"),
                    &ReportPreview::nextPage);
    m_last =
        button(QStringLiteral(">|"), QStringLiteral("Son sayfa (End)"), &ReportPreview::lastPage);
    bar->addSpacing(16);
    button(QStringLiteral("Sayfa Genişliği"), QString(), &ReportPreview::fitWidth);
    button(QStringLiteral("Tüm Sayfa"), QString(), &ReportPreview::fitPage);
    button(QStringLiteral("+"), QStringLiteral("Büyüt"), &ReportPreview::zoomIn);
    button(QStringLiteral("-"), QStringLiteral("Küçült"), &ReportPreview::zoomOut);
    bar->addSpacing(16);
    button(QStringLiteral("Yazdır"), QString(), &ReportPreview::print);
    auto* pdf = new QPushButton(QStringLiteral("PDF Kaydet"), this);
    pdf->setAutoDefault(false);
    pdf->setFocusPolicy(Qt::NoFocus);
    connect(pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    bar->addWidget(pdf);
    auto* xlsx = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
    xlsx->setAutoDefault(false);
    xlsx->setFocusPolicy(Qt::NoFocus);
    connect(xlsx, &QPushButton::clicked, this, [this] { exportXlsx(); });
    bar->addWidget(xlsx);
    auto* more = new QPushButton(QStringLiteral("Dışa Aktar"), this);
    more->setObjectName(QStringLiteral("exportButton"));
    more->setAutoDefault(false);
    more->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(more);
    const QVector<QPair<QString, Export>> kinds{
        {QStringLiteral("CSV (noktalı virgülle ayrılmış)"), Export::Csv},
        {QStringLiteral("HTML"), Export::Html},
        {QStringLiteral("Resim (sayfa başına PNG)"), Export::Png},
        {QStringLiteral("OpenDocument Metin (ODT)"), Export::Odt},
        {QStringLiteral("Düz Metin"), Export::Text},
    };
    for (const auto& kind : kinds) {
        // The kind is copied into each lambda by value, so every action exports its own kind.
        const Export k = kind.second;
        menu->addAction(kind.first, this, [this, k] { exportAs(k); });
    }
    more->setMenu(menu);
    bar->addWidget(more);
    auto* mail = new QPushButton(QStringLiteral("E-posta"), this);
    mail->setObjectName(QStringLiteral("mailButton"));
    mail->setAutoDefault(false);
    mail->setFocusPolicy(Qt::NoFocus);
    connect(mail, &QPushButton::clicked, this, [this] { email(); });
    bar->addWidget(mail);
    button(QStringLiteral("Sayfa Yapısı"), QString(), &ReportPreview::pageSetup);
    button(QStringLiteral("Tasarla"), QStringLiteral("Raporu tasarımcıda aç"),
           &ReportPreview::design);
    bar->addSpacing(16);
    m_findBox = new QLineEdit(this);
    m_findBox->setObjectName(QStringLiteral("findBox"));
    m_findBox->setPlaceholderText(QStringLiteral("Aranacak metin"));
    m_findBox->setMinimumWidth(120);
    m_findBox->setMaximumWidth(180);
    // Taken only by a click: the page keys (Home, End) stay with the pages.
    m_findBox->setFocusPolicy(Qt::ClickFocus);
    connect(m_findBox, &QLineEdit::returnPressed, this, [this] { find(m_findBox->text()); });
    bar->addWidget(m_findBox);
    auto* findButton = new QPushButton(QStringLiteral("Bul"), this);
    findButton->setAutoDefault(false);
    findButton->setFocusPolicy(Qt::NoFocus);
    connect(findButton, &QPushButton::clicked, this, [this] { find(m_findBox->text()); });
    bar->addWidget(findButton);
    bar->addStretch();
    // Closing rejects the dialog, the same as Esc.
    button(QStringLiteral("Kapat"), QString(), &ReportPreview::reject);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: #800000; "
                                           "border: 1px solid #c0c0c0; padding: 4px; }"));
    m_notice->setWordWrap(true);
    m_notice->hide();

    m_view = new KReportView(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_notice);
    layout->addWidget(m_view, 1);
    // The library keeps a horizontal bar for page moves of its own; ours are above.
    if (auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea()))
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The fitted zooms follow the room the pages have, which is known only once laid out.
    m_view->scrollArea()->viewport()->installEventFilter(this);
    // Before any document is prepared, the label reads page 0 of 0 and all four page buttons are
    // disabled.
    updatePageLabel();
}

ReportPreview::~ReportPreview()
{
    // The view holds on to the document's pages: let go of them first.
    delete m_view;
    // m_prepared, a member, is destroyed only after this body runs, so deleting the view here
    // keeps the view from outliving the pages it draws.
    m_view = nullptr;
}

std::unique_ptr<PreparedReport> ReportPreview::prepareDocument()
{
    std::unique_ptr<PreparedReport> prepared;
    // Reset on each run, so afterwards it tells whether this run showed a progress dialog.
    m_progressShown = false;
    {
        BusyCursor busy;
        // A long report keeps the window painting and, past a short wait, shows how far
        // it has come, with a button that stops it.
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProgressDialog> progress;
        // The callback holds the local clock and dialog by reference. It is cleared right after
        // prepare() returns, so the engine never calls it once these locals are gone.
        m_engine.setProgress([&](qint64 done, qint64 total) {
            // The dialog appears on the first call after m_progressAfter milliseconds have passed.
            // Its parent is this dialog once it is visible, and otherwise the caller's window, as
            // when prepare() runs before exec().
            if (!progress && clock.elapsed() >= m_progressAfter) {
                // The total is clamped to INT_MAX because QProgressDialog takes an int range.
                progress = std::make_unique<QProgressDialog>(
                    QStringLiteral("Rapor hazırlanıyor..."), QStringLiteral("İptal"), 0,
                    int(qMin<qint64>(total, INT_MAX)), isVisible() ? this : parentWidget());
                progress->setWindowTitle(QStringLiteral("Bilgi"));
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setMinimumDuration(0);
                progress->show();
                m_progressShown = true;
                if (progressHook())
                    progressHook()(progress.get());
            }
            if (progress) {
                // done is clamped to the same maximum. Returning false once the user has cancelled
                // makes prepare() stop, with wasCancelled() set.
                progress->setValue(int(qMin<qint64>(done, progress->maximum())));
                if (progress->wasCanceled())
                    return false;
            }
            // Keeps the windows repainting between rows while mouse and keyboard input is left
            // unhandled.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
        prepared = m_engine.prepare();
        m_engine.setProgress({});
    }
    // The busy cursor is already restored here, and a cancelled run shows no error because the
    // user stopped it.
    if (!prepared && !m_engine.wasCancelled())
        ui::MessageBox::error(this, m_engine.error());
    return prepared;
}

bool ReportPreview::prepare()
{
    std::unique_ptr<PreparedReport> prepared = prepareDocument();
    if (!prepared)
        return false;
    // This is the page to return to: the current one if a document was shown before, else the
    // first. For example, from page 7 with a new five-page document the loop steps four times and
    // lands on page 5.
    const int page = m_prepared ? m_view->currentPage() : 1;
    // The view is switched to the new document before the move below releases the old
    // PreparedReport, so the view never points at freed pages.
    m_view->setDocument(prepared->document());
    m_prepared = std::move(prepared);
    m_view->moveToFirstPage();
    for (int p = 1; p < qMin(page, m_view->pageCount()); ++p)
        m_view->moveToNextPage();
    m_notice->setText(m_engine.notice());
    m_notice->setVisible(!m_engine.notice().isEmpty());
    // The fit is applied again, since the new pages may have another size.
    applyFit();
    updatePageLabel();
    return true;
}

QString ReportPreview::noticeText() const
{
    // isVisibleTo(this) answers even while the dialog itself is hidden, as it is before exec().
    return m_notice->isVisibleTo(this) ? m_notice->text() : QString();
}

int ReportPreview::currentPage() const
{
    // Zero until a document has been prepared, the same as pageCount().
    return m_prepared ? m_view->currentPage() : 0;
}

int ReportPreview::pageCount() const
{
    return m_prepared ? m_view->pageCount() : 0;
}

QString ReportPreview::pageText() const
{
    return m_pageLabel->text();
}

void ReportPreview::firstPage()
{
    if (m_prepared)
        m_view->moveToFirstPage();
    updatePageLabel();
}

void ReportPreview::previousPage()
{
    // The guard keeps the view from stepping past the first page; the label is refreshed either
    // way.
    if (m_prepared && m_view->currentPage() > 1)
        m_view->moveToPreviousPage();
    updatePageLabel();
}

void ReportPreview::nextPage()
{
    // The same guard at the last page.
    if (m_prepared && m_view->currentPage() < m_view->pageCount())
        m_view->moveToNextPage();
    updatePageLabel();
}

void ReportPreview::lastPage()
{
    if (m_prepared)
        m_view->moveToLastPage();
    updatePageLabel();
}

void ReportPreview::fitWidth()
{
    m_fit = Fit::Width;
    applyFit();
}

void ReportPreview::fitPage()
{
    m_fit = Fit::Page;
    applyFit();
}

void ReportPreview::zoomIn()
{
    // Any manual zoom drops the fit mode, so resizing the window no longer changes the zoom.
    m_fit = Fit::None;
    setZoom(m_zoom * kZoomStep);
}

void ReportPreview::zoomOut()
{
    m_fit = Fit::None;
    setZoom(m_zoom / kZoomStep);
}

void ReportPreview::setZoom(double zoom)
{
    // Out-of-range values are clamped; for example, zooming out from 0.1 stays at 0.1.
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea()))
        view->setTransform(QTransform::fromScale(m_zoom, m_zoom));
}

void ReportPreview::applyFit()
{
    auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea());
    // There is nothing to fit without a fit mode, a graphics view, a scene and a prepared
    // document.
    if (m_fit == Fit::None || !view || !view->scene() || !m_prepared)
        return;
    // The scene is the page with the view's own border around it.
    const QRectF page = view->sceneRect();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    // Leave room for the vertical scroll bar a page wider than it is high will need.
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Worked numbers: an 800x600 viewport with a 16-pixel bar gives 780x596 of room. For a 600x850
    // page that is 1.3 by width and about 0.70 by height, so Fit::Width uses 1.3 and Fit::Page
    // uses the smaller 0.70.
    const QSize room = view->viewport()->size() - QSize(bar + 4, 4);
    const double byWidth = room.width() / page.width();
    const double byHeight = room.height() / page.height();
    setZoom(m_fit == Fit::Width ? byWidth : qMin(byWidth, byHeight));
}

void ReportPreview::updatePageLabel()
{
    const int count = pageCount();
    const int current = currentPage();
    m_pageLabel->setText(QStringLiteral("Sayfa %1 / %2").arg(current).arg(count));
    // On page 1 of 1 all four buttons are off; on page 2 of 3 all four are on.
    m_first->setEnabled(current > 1);
    m_previous->setEnabled(current > 1);
    m_next->setEnabled(current < count);
    m_last->setEnabled(current < count);
}

void ReportPreview::print()
{
    // The printer takes the shown document's paper and orientation; with no document it only
    // switches to full-page mode.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_engine.fileName()).completeBaseName());
    if (m_prepared)
        m_prepared->setUpPrinter(printer);
    else
        printer.setFullPage(true);
    // The print dialog comes before preparing, so cancelling it costs no preparation.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool ok = false;
    {
        // Printing rescales the document it is given: print a fresh one.
        std::unique_ptr<PreparedReport> prepared = prepareDocument();
        if (!prepared)
            return; // told already, or stopped by the user
        BusyCursor busy;
        {
            QPainter painter; // the renderer begins it on the printer
            KReportRendererContext context;
            context.setPrinter(&printer);
            context.setPainter(&painter);
            KReportRendererFactory factory;
            std::unique_ptr<KReportRendererBase> renderer(
                factory.createInstance(QStringLiteral("print")));
            ok = renderer && renderer->render(context, prepared->document());
            // Ending a painter that is still active here finishes the print job before the printer
            // goes out of scope.
            if (painter.isActive())
                painter.end();
        }
    }
    // With no engine error, a general message is shown.
    if (!ok)
        ui::MessageBox::error(this, m_engine.error().isEmpty()
                                        ? QStringLiteral("Rapor yazdırılamadı.")
                                        : m_engine.error());
}

bool ReportPreview::exportXlsx()
{
    // The table is built in a lambda that is called at once, so the busy cursor is restored before
    // grid::DisVeri runs.
    ReportTableTarget target([this] {
        BusyCursor busy;
        return m_engine.table();
    }());
    return grid::DisVeri(this, target);
}

void ReportPreview::pageSetup()
{
    PageSetupDialog dialog(m_engine.pageSetup(), this);
    if (dialog.exec() == QDialog::Accepted)
        applyPageSetup(dialog.setup());
}

bool ReportPreview::applyPageSetup(const PageSetup& setup)
{
    // An unchanged setup needs no new preparation and counts as success.
    if (setup == m_engine.pageSetup())
        return true;
    m_engine.setPageSetup(setup);
    // The result is whether the new document could be prepared.
    return prepare();
}

bool ReportPreview::savePdf()
{
    const QString base = QFileInfo(m_engine.fileName()).completeBaseName();
    const QString file = ui::FileDialog::getSaveFileName(
        this, QStringLiteral("PDF Kaydet"), base + QStringLiteral(".pdf"),
        QStringLiteral("PDF dosyaları (*.pdf)"), QStringLiteral("pdf"));
    // An empty name means the file dialog was cancelled, and nothing is written.
    if (file.isEmpty())
        return false;
    bool ok = false;
    {
        BusyCursor busy;
        ok = m_engine.writePdf(file);
    }
    if (!ok)
        ui::MessageBox::error(this, m_engine.error());
    return ok;
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    // Paging and zoom keys are handled here and not passed on.
    switch (event->key()) {
    case Qt::Key_Home:
        firstPage();
        return;
    case Qt::Key_End:
        lastPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_Plus:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    default:
        QDialog::keyPressEvent(event); // Esc closes
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the view's viewport trigger a new fit; every event still goes on to the base
    // filter.
    if (event->type() == QEvent::Resize && watched == m_view->scrollArea()->viewport())
        applyFit();
    return QDialog::eventFilter(watched, event);
}

double ReportPreview::fittedWidthShare() const
{
    auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea());
    if (!view || !view->scene())
        return 0;
    // This is the page's share of the viewport width at the current zoom. After Fit::Width in an
    // 800-pixel viewport with a 16-pixel bar it is 780/800 = 0.975. It is 0 without a view or
    // scene.
    return view->sceneRect().width() * m_zoom / view->viewport()->width();
}

bool ReportPreview::exportAs(Export kind)
{
    struct Kind
    {
        QString caption;
        QString filter;
        QString suffix;
    };
    static const QHash<int, Kind> kinds{
        {int(Export::Csv),
         {QStringLiteral("CSV Olarak Kaydet"), QStringLiteral("CSV dosyaları (*.csv)"),
          QStringLiteral("csv")}},
        {int(Export::Html),
         {QStringLiteral("HTML Olarak Kaydet"), QStringLiteral("HTML dosyaları (*.html *.htm)"),
          QStringLiteral("html")}},
        {int(Export::Png),
         {QStringLiteral("Resim Olarak Kaydet"), QStringLiteral("PNG resimleri (*.png)"),
          QStringLiteral("png")}},
        {int(Export::Odt),
         {QStringLiteral("OpenDocument Metin Olarak Kaydet"),
          QStringLiteral("OpenDocument metinleri (*.odt)"), QStringLiteral("odt")}},
        {int(Export::Text),
         {QStringLiteral("Düz Metin Olarak Kaydet"), QStringLiteral("Metin dosyaları (*.txt)"),
          QStringLiteral("txt")}},
    };
    // kinds.value() gives an empty Kind, with empty caption, filter and suffix, for a value not in
    // the table.
    const Kind k = kinds.value(int(kind));
    const QString base = QFileInfo(m_engine.fileName()).completeBaseName();
    const QString file = ui::FileDialog::getSaveFileName(
        this, k.caption, base + QLatin1Char('.') + k.suffix, k.filter, k.suffix);
    if (file.isEmpty())
        return false;
    QString error;
    bool ok = false;
    {
        BusyCursor busy;
        ok = writeExport(kind, file, &error);
    }
    // No message box is shown when the writer left no reason.
    if (!ok && !error.isEmpty())
        ui::MessageBox::error(this, error);
    return ok;
}

bool ReportPreview::writeExport(Export kind, const QString& fileName, QString* error)
{
    // A null error pointer is allowed; the reason then goes into a local that is dropped.
    QString ignored;
    if (!error)
        error = &ignored;
    if (kind == Export::Csv)
        return writeCsv(m_engine.table(), fileName, error);
    // The other kinds are written from a document of their own.
    std::unique_ptr<PreparedReport> prepared = m_engine.prepare();
    if (!prepared) {
        *error = m_engine.error();
        return false;
    }
    switch (kind) {
    case Export::Text:
        return writeText(*prepared, fileName, error);
    case Export::Png:
        // m_pictures lists only the files of the latest PNG export; after a failure it holds the
        // pages written before it.
        m_pictures.clear();
        return writePictures(*prepared, fileName, &m_pictures, error);
    case Export::Html:
    case Export::Odt:
        return writeDocument(*prepared, QFileInfo(m_engine.fileName()).completeBaseName(),
                             kind == Export::Html, fileName, error);
    case Export::Csv:
        break;
    }
    // Reached only by a kind the switch does not return for.
    return false;
}

void ReportPreview::design()
{
    QString file = m_engine.fileName();
    bool saved = false;
    {
        // The designer lives in this block, so it is destroyed before the engine reloads the file.
        // It is given the engine's made template, which is empty when there is none.
        ReportDesigner designer(file, m_engine.newSource(), this);
        designer.startFrom(m_engine.madeContent());
        if (!designer.load())
            return;
        designer.exec();
        saved = designer.wasSaved();
        // The designer may have saved under another name; the preview follows that file.
        if (!designer.fileName().isEmpty())
            file = designer.fileName();
    }
    // Nothing is reloaded unless the designer saved.
    if (!saved)
        return;
    // What the designer wrote is what the preview shows from now on.
    const PageSetup setup = m_engine.pageSetup();
    // On a failed load the error is shown, and the old document stays on screen.
    if (!m_engine.load(file)) {
        ui::MessageBox::error(this, m_engine.error());
        return;
    }
    Q_UNUSED(setup);
    prepare();
}

bool ReportPreview::find(const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty() || !m_prepared)
        return false;
    const int count = pageCount();
    // A repeated search goes on from the page after the one found last.
    const int from = (wanted == m_lastFound ? currentPage() : currentPage() - 1) % count;
    for (int i = 0; i < count; ++i) {
        const int page = (from + i) % count;
        if (m_prepared->pageLines(page)
                .join(QLatin1Char('\n'))
                .contains(wanted, Qt::CaseInsensitive)) {
            // pageLines() counts from 0 while the view counts from 1, so stepping page times from
            // the first page shows the page that was found.
            m_view->moveToFirstPage();
            for (int p = 0; p < page; ++p)
                m_view->moveToNextPage();
            updatePageLabel();
            m_lastFound = wanted;
            return true;
        }
    }
    // A miss forgets the last text, so the next search starts again at the current page.
    m_lastFound.clear();
    ui::MessageBox::information(this, QStringLiteral("\"%1\" raporda bulunamadı.").arg(wanted));
    return false;
}

QString ReportPreview::email()
{
    // The folder comes from setMailFolder(), then the documents folder, then the home folder.
    QString folder = mailFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    const QString base = QFileInfo(m_engine.fileName()).completeBaseName();
    // The time stamp gives each mail a new file; dots replace colons, which Windows file names do
    // not allow.
    const QString pdf = QDir(folder).filePath(
        QStringLiteral("%1 %2.pdf")
            .arg(base,
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))));
    bool ok = false;
    {
        BusyCursor busy;
        ok = m_engine.writePdf(pdf);
    }
    if (!ok) {
        ui::MessageBox::error(this, m_engine.error());
        return QString();
    }
    const QString shown = QDir::toNativeSeparators(pdf);
    // Without a set program, xdg-email is looked up on the PATH. If there is still no program, the
    // PDF stays saved and its path is returned.
    const QString program = mailProgram().isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("xdg-email"))
                                : mailProgram();
    if (program.isEmpty()) {
        ui::MessageBox::information(this,
                                    QStringLiteral("Bu bilgisayarda e-posta programı bulunamadı.\n"
                                                   "Rapor PDF olarak kaydedildi:\n%1")
                                        .arg(shown));
        return pdf;
    }
    // The mail program may outlive this window: the process belongs to the application.
    auto* process = new QProcess(qApp);
    // The preview may close before the program ends; the QPointer then becomes null, so no signal
    // is emitted from a deleted dialog.
    QPointer<ReportPreview> self(this);
    auto failed = [self, shown](const QString& why) {
        ui::MessageBox::information(self, QStringLiteral("E-posta programı raporu alamadı (%1).\n"
                                                         "Rapor PDF olarak kaydedildi:\n%2")
                                              .arg(why, shown));
        if (self)
            emit self->mailHandedOver(false);
    };
    connect(process, &QProcess::errorOccurred, process,
            [process, failed](QProcess::ProcessError error) {
                // Only a failed start is handled here, since Qt emits no finished() for it; other
                // errors end in finished() with a crash status.
                if (error != QProcess::FailedToStart)
                    return;
                failed(QStringLiteral("program başlatılamadı"));
                process->deleteLater();
            });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
            [process, failed, self](int code, QProcess::ExitStatus status) {
                // A crash or a nonzero exit code counts as failure; either way the process object
                // deletes itself afterwards.
                if (status != QProcess::NormalExit || code != 0)
                    failed(QStringLiteral("çıkış kodu %1").arg(code));
                else if (self)
                    emit self->mailHandedOver(true);
                process->deleteLater();
            });
    process->start(program, {QStringLiteral("--subject"), base, QStringLiteral("--attach"), pdf});
    // Returns at once with the PDF path; the mail program's result arrives later through
    // mailHandedOver().
    return pdf;
}

void previewReport(QWidget* parent, const data::InstallPaths& paths, const QString& name,
                   const db::Dataset& dataset, const Formats& options)
{
    // templatePath() first writes the shipped copy when the template is missing or is an unchanged
    // earlier copy.
    ReportEngine engine(ReportFiles::templatePath(paths, name), dataset, options);
    ReportPreview preview(engine, parent);
    // exec() runs only after a successful prepare(); prepareDocument() has already shown any
    // failure.
    if (preview.prepare())
        preview.exec();
}

} // namespace printing
