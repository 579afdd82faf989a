#include "reports/ReportPreview.h"

#include <KReportRenderObjects>
#include <KReportRendererBase>
#include <KReportView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "reports/ReportEngine.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace reports {

namespace {

constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr double kZoomStep = 1.25;

class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

ReportPreview::ReportPreview(ReportEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setWindowTitle(QStringLiteral("Baskı Önizleme"));
    setModal(true);
    resize(900, 700);

    auto* bar = new QHBoxLayout;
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
    bar->addStretch();
    button(QStringLiteral("Kapat"), QString(), &ReportPreview::reject);

    m_view = new KReportView(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    // The fitted zooms follow the room the pages have, which is known only once laid out.
    m_view->scrollArea()->viewport()->installEventFilter(this);
    updatePageLabel();
}

ReportPreview::~ReportPreview()
{
    // The view holds on to the document's pages: let go of them first.
    delete m_view;
    m_view = nullptr;
}

bool ReportPreview::prepare()
{
    std::unique_ptr<PreparedReport> prepared;
    {
        BusyCursor busy;
        prepared = m_engine.prepare();
    }
    if (!prepared) {
        ui::MessageBox::error(this, m_engine.error());
        return false;
    }
    m_view->setDocument(prepared->document());
    m_prepared = std::move(prepared);
    m_view->moveToFirstPage();
    applyFit();
    updatePageLabel();
    return true;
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
    setZoom(m_zoom * kZoomStep);
}

void ReportPreview::zoomOut()
{
    m_fit = Fit::None;
    setZoom(m_zoom / kZoomStep);
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea()))
        view->setTransform(QTransform::fromScale(m_zoom, m_zoom));
}

void ReportPreview::applyFit()
{
    auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea());
    if (m_fit == Fit::None || !view || !view->scene() || !m_prepared)
        return;
    // The scene is the page with the view's own border around it.
    const QRectF page = view->sceneRect();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    // Leave room for the vertical scroll bar a page wider than it is high will need.
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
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
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool ok = false;
    {
        BusyCursor busy;
        // Printing rescales the document it is given: print a fresh one.
        std::unique_ptr<PreparedReport> prepared = m_engine.prepare();
        if (prepared) {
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
    if (!ok)
        ui::MessageBox::error(this, m_engine.error().isEmpty()
                                        ? QStringLiteral("Rapor yazdırılamadı.")
                                        : m_engine.error());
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
        QDialog::keyPressEvent(event); // Esc closes
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_view->scrollArea()->viewport())
        applyFit();
    return QDialog::eventFilter(watched, event);
}

double ReportPreview::fittedWidthShare() const
{
    auto* view = qobject_cast<QGraphicsView*>(m_view->scrollArea());
    if (!view || !view->scene())
        return 0;
    return view->sceneRect().width() * m_zoom / view->viewport()->width();
}

} // namespace reports
