/*
 * Shows a prepared report in a modal dialog with page moves, zoom, printing, PDF and spreadsheet
 * export, all driven by a ReportEngine the caller owns. prepareDocument runs the engine under a
 * busy cursor and a progress window that appears only after a delay. prepare then makes that
 * result the shown document while keeping the page the user was on. Printing prepares a separate
 * document because it rescales what it renders, and PDF output goes through the engine's writePdf.
 * The zoom either follows a fit mode, reapplied on every resize of the view's viewport, or is set
 * by the +/- steps, which switch fitting off.
 */
#include "reports/ReportPreview.h"

#include <KReportRenderObjects>
#include <KReportRendererBase>
#include <KReportView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "grid/DisVeri.h"
#include "reports/PageSetupDialog.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTableTarget.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace reports {

namespace {

// Zoom is clamped to 0.1–8.0 and each step multiplies or divides by 1.25, so from 1.0 three steps
// in give about 1.95 and the eleventh step out is clamped to the 0.1 floor.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr double kZoomStep = 1.25;

// Shows the wait cursor for its lifetime; override cursors stack, so nested instances each undo
// only their own.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Function-local static, so the hook outlives any one preview; when set, it receives each progress
// window right after it is shown.
std::function<void(QProgressDialog*)>& progressHook()
{
    static std::function<void(QProgressDialog*)> hook;
    return hook;
}

} // namespace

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
    // Toolbar buttons never take focus or act as default, so Enter does not fire one and Home,
    // End, Page Up/Down and +/- reach keyPressEvent.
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
    // PDF and Excel are connected through lambdas because savePdf and exportXlsx return bool and
    // do not fit the void member pointer the helper takes.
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
    button(QStringLiteral("Sayfa Yapısı"), QString(), &ReportPreview::pageSetup);
    bar->addStretch();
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
    // With no document yet this reads Sayfa 0 / 0 and disables the four page buttons.
    updatePageLabel();
}

ReportPreview::~ReportPreview()
{
    // The view holds on to the document's pages: let go of them first.
    delete m_view;
    m_view = nullptr;
}

std::unique_ptr<PreparedReport> ReportPreview::prepareDocument()
{
    std::unique_ptr<PreparedReport> prepared;
    // Reset on each run, so it tells whether this run's progress window appeared.
    m_progressShown = false;
    {
        BusyCursor busy;
        // A long report keeps the window painting and, past a short wait, shows how far
        // it has come, with a button that stops it.
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProgressDialog> progress;
        m_engine.setProgress([&](qint64 done, qint64 total) {
            // The window is created on the first callback after m_progressAfter milliseconds, so
            // short runs never show it.
            if (!progress && clock.elapsed() >= m_progressAfter) {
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
                progress->setValue(int(qMin<qint64>(done, progress->maximum())));
                // Once cancel is pressed, every later callback returns false.
                if (progress->wasCanceled())
                    return false;
            }
            // Lets pending paints run during a long preparation while keyboard and mouse input
            // waits.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
        prepared = m_engine.prepare();
        // Clears the callback, which captures locals of this block, before they go out of scope.
        m_engine.setProgress({});
    }
    // A cancelled run ends silently; any other failure shows the engine's error.
    if (!prepared && !m_engine.wasCancelled())
        ui::MessageBox::error(this, m_engine.error());
    return prepared;
}

bool ReportPreview::prepare()
{
    std::unique_ptr<PreparedReport> prepared = prepareDocument();
    if (!prepared)
        return false;
    // Keeps the user's page across a re-prepare, such as after page setup. From page 3 with a new
    // two-page document the loop moves once, to page 2; the first prepare starts on page 1.
    const int page = m_prepared ? m_view->currentPage() : 1;
    m_view->setDocument(prepared->document());
    m_prepared = std::move(prepared);
    m_view->moveToFirstPage();
    for (int p = 1; p < qMin(page, m_view->pageCount()); ++p)
        m_view->moveToNextPage();
    m_notice->setText(m_engine.notice());
    m_notice->setVisible(!m_engine.notice().isEmpty());
    applyFit();
    updatePageLabel();
    return true;
}

QString ReportPreview::noticeText() const
{
    // isVisibleTo checks against the dialog, so the notice is reported even before the dialog
    // itself is shown.
    return m_notice->isVisibleTo(this) ? m_notice->text() : QString();
}

int ReportPreview::currentPage() const
{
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
    // The bounds checks keep the buttons and keys from moving past either end.
    if (m_prepared && m_view->currentPage() > 1)
        m_view->moveToPreviousPage();
    updatePageLabel();
}

void ReportPreview::nextPage()
{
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
    m_fit = Fit::None;
    // Any manual zoom drops the fit mode, so later resizes leave the zoom alone.
    setZoom(m_zoom * kZoomStep);
}

void ReportPreview::zoomOut()
{
    m_fit = Fit::None;
    setZoom(m_zoom / kZoomStep);
}

void ReportPreview::setZoom(double zoom)
{
    // Scaling the view's transform zooms the whole scene; the clamp also bounds fitted zooms on
    // very small or very large viewports.
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea()))
        view->setTransform(QTransform::fromScale(m_zoom, m_zoom));
}

void ReportPreview::applyFit()
{
    auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea());
    // Nothing is fitted while zoom is manual or before a document is set; the size check below
    // keeps an empty scene rect from being divided by.
    if (m_fit == Fit::None || !view || !view->scene() || !m_prepared)
        return;
    // The scene is the page with the view's own border around it.
    const QRectF page = view->sceneRect();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    // Leave room for the vertical scroll bar a page wider than it is high will need.
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example with a 16-pixel scroll bar: an 800×600 viewport leaves 780×596, and a 600×800 page
    // gives 1.3 by width and 0.745 by height, so fit width uses 1.3 and whole page uses 0.745.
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
    m_first->setEnabled(current > 1);
    m_previous->setEnabled(current > 1);
    m_next->setEnabled(current < count);
    m_last->setEnabled(current < count);
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_engine.fileName()).completeBaseName());
    // A shown document sets up the printer's page; without one the printer just uses the full
    // page.
    if (m_prepared)
        m_prepared->setUpPrinter(printer);
    else
        printer.setFullPage(true);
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
            // Ended here if the renderer left it active, so the print job is finished before the
            // printer is destroyed.
            QPainter painter; // the renderer begins it on the printer
            KReportRendererContext context;
            context.setPrinter(&printer);
            context.setPainter(&painter);
            KReportRendererFactory factory;
            std::unique_ptr<KReportRendererBase> renderer(
                factory.createInstance(QStringLiteral("print")));
            ok = renderer && renderer->render(context, prepared->document());
            if (painter.isActive())
                painter.end();
        }
    }
    // A renderer failure leaves no engine error, so the fixed message is shown instead.
    if (!ok)
        ui::MessageBox::error(this, m_engine.error().isEmpty()
                                        ? QStringLiteral("Rapor yazdırılamadı.")
                                        : m_engine.error());
}

bool ReportPreview::exportXlsx()
{
    // The immediately invoked lambda keeps the busy cursor only while the table is fetched, not
    // during the export dialogs.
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
    // An unchanged setup returns true without preparing again.
    if (setup == m_engine.pageSetup())
        return true;
    m_engine.setPageSetup(setup);
    return prepare();
}

bool ReportPreview::savePdf()
{
    const QString base = QFileInfo(m_engine.fileName()).completeBaseName();
    const QString file = ui::FileDialog::getSaveFileName(
        this, QStringLiteral("PDF Kaydet"), base + QStringLiteral(".pdf"),
        QStringLiteral("PDF dosyaları (*.pdf)"), QStringLiteral("pdf"));
    if (file.isEmpty())
        return false;
    bool ok = false;
    {
        BusyCursor busy;
        // writePdf prepares its own document, so the one on screen is left as it is.
        ok = m_engine.writePdf(file);
    }
    if (!ok)
        ui::MessageBox::error(this, m_engine.error());
    return ok;
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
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
        // All other keys keep QDialog's handling.
        QDialog::keyPressEvent(event); // Esc closes
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Viewport resizes, the first layout included, reapply the fit mode so the fitted zoom follows
    // the space available.
    if (event->type() == QEvent::Resize && watched == m_view->scrollArea()->viewport())
        applyFit();
    return QDialog::eventFilter(watched, event);
}

double ReportPreview::fittedWidthShare() const
{
    auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea());
    if (!view || !view->scene())
        return 0;
    // Example: a 600-wide scene at zoom 1.3 in an 800-wide viewport gives 0.975; the result is 0
    // before a scene exists.
    return view->sceneRect().width() * m_zoom / view->viewport()->width();
}

void previewReport(QWidget* parent, const data::InstallPaths& paths, const QString& name,
                   const db::Dataset& dataset, const SourceOptions& options)
{
    // templatePath first writes the built-in template if the file is missing; the dialog opens
    // only when preparing succeeded, any failure having already been shown.
    ReportEngine engine(ReportFiles::templatePath(paths, name), dataset, options);
    ReportPreview preview(engine, parent);
    if (preview.prepare())
        preview.exec();
}

} // namespace reports
