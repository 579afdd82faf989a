/*
 * Loads a KReport template, checks it, and prepares it over a data source. load reads and
 * validates the XML and refuses templates whose field expressions do not parse. setSource stores a
 * factory that builds a fresh DatasetSource for each run, and prepare pre-renders a margin-scaled
 * copy of the template into a PreparedReport, turning any message box the library raises into
 * error text. writePdf prepares and then paints the result into a PDF; failures set m_error
 * through fail, and a failed load's reason is kept in m_loadError for a later prepare.
 */
#include "reports/ReportEngine.h"

#include <KReportDocument>
#include <KReportPreRenderer>
#include <KReportRenderObjects>
#include <KReportRendererBase>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace reports {

namespace {

// The attribute holding an item's data source; below, a value starting with = is treated as an
// expression.
const QString kDataSourceAttr = QStringLiteral("report:item-data-source");

// Boxes the report library opens by itself while it prepares a document (a script
// error asks whether to suppress further messages): each is answered "Yes" as soon
// as it shows, so it asks no more and nothing waits for a user; their text is kept
// for the caller's message.
class ModalGuard : public QObject
{
public:
    ModalGuard()
    {
        // The filter is application-wide, so it sees boxes created anywhere while the guard lives;
        // the destructor removes it, so the guard belongs only around the call it watches.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~ModalGuard() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }
    const QStringList& texts() const { return m_texts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                m_texts << box->text();
                QPointer<QMessageBox> guarded(box);
                // The answer is queued rather than given inside the Show event, so it runs from
                // the box's own event loop. The QPointer drops the call if the box is gone by
                // then, and using this as the timer's context drops it if the guard is destroyed
                // first.
                QTimer::singleShot(0, this, [guarded] {
                    if (!guarded)
                        return;
                    // A box with no Yes button is rejected instead.
                    if (QAbstractButton* yes = guarded->button(QMessageBox::Yes))
                        yes->click();
                    else
                        guarded->reject();
                });
            }
        }
        // The event always passes on, so the box still shows.
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_texts;
};

// Whether a field's expression at least parses: wrapped in a function that is never
// called, so nothing of it runs here.
QString syntaxError(const QString& expression)
{
    QString body = expression.trimmed();
    // Trailing semicolons are stripped because "return (x;)" would not parse; for example "a + b;
    // " becomes "a + b".
    while (body.endsWith(QLatin1Char(';')))
        body = body.chopped(1).trimmed();
    QJSEngine engine;
    const QJSValue v =
        engine.evaluate(QStringLiteral("(function(){ return (") + body + QStringLiteral("\n); })"));
    return v.isError() ? v.toString() : QString();
}

double screenDpi()
{
    // Without a GUI application or a primary screen, 96 dpi is assumed.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->logicalDotsPerInchX();
    return 96.0;
}

} // namespace

// ---------------------------------------------------------------------------

PreparedReport::PreparedReport(std::unique_ptr<KReportPreRenderer> renderer)
    : m_renderer(std::move(renderer))
{
}

PreparedReport::~PreparedReport() = default;

ORODocument* PreparedReport::document() const
{
    return m_renderer->document();
}

int PreparedReport::pageCount() const
{
    ORODocument* d = document();
    // No document gives zero pages.
    return d ? d->pageCount() : 0;
}

QStringList PreparedReport::pageLines(int page) const
{
    ORODocument* d = document();
    // An out-of-range page or no document gives an empty list.
    if (!d || page < 0 || page >= d->pageCount())
        return {};
    const OROPage* p = d->page(page);
    struct Box
    {
        QPointF pos;
        QString text;
    };
    QVector<Box> boxes;
    // Only text boxes are read; every other primitive is skipped.
    for (int i = 0; i < p->primitiveCount(); ++i)
        if (auto* t = dynamic_cast<const OROTextBox*>(p->primitive(i)))
            boxes.append({t->position(), t->text()});
    // Boxes are ordered top to bottom, then left to right among those whose y values are within
    // 0.5; stable_sort keeps equal boxes in drawing order.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        if (qAbs(a.pos.y() - b.pos.y()) > 0.5)
            return a.pos.y() < b.pos.y();
        return a.pos.x() < b.pos.x();
    });
    QStringList lines;
    double y = -1e9;
    for (const Box& b : boxes) {
        // A box starts a new line when its y is more than 0.5 from the current line's first box;
        // otherwise it is joined with a tab. For example, "A" at (10,100), "B" at (50,100.3) and
        // "C" at (10,120) give "A\tB" and "C".
        if (lines.isEmpty() || qAbs(b.pos.y() - y) > 0.5) {
            lines << b.text;
            y = b.pos.y();
        } else {
            lines.last() += QLatin1Char('\t') + b.text;
        }
    }
    return lines;
}

QStringList PreparedReport::lines() const
{
    QStringList all;
    // Pages follow one another with no marker between them.
    for (int i = 0; i < pageCount(); ++i)
        all << pageLines(i);
    return all;
}

// ---------------------------------------------------------------------------

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

ReportEngine::ReportEngine(const QString& fileName, const db::Dataset& dataset,
                           const SourceOptions& options)
{
    // load clears m_loadError itself, so the reason is copied from m_error here; the source is set
    // even when loading failed.
    if (!load(fileName))
        m_loadError = m_error;
    setSource(dataset, options);
}

bool ReportEngine::fail(const QString& message)
{
    // Returns false so that callers can write return fail(...).
    m_error = message;
    return false;
}

bool ReportEngine::checkInstallation(QString* message)
{
    const QString icons = QStringLiteral("kreport3/icons/kreport_breeze.rcc");
    // The installation counts as complete when the report library's icon resource is found in a
    // generic data location.
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, icons).isEmpty())
        return true;
    // The message names the missing file and the package to install.
    if (message)
        *message = QStringLiteral("Rapor bileşenleri eksik kurulmuş (%1 bulunamadı). "
                                  "Rapor yazdırmak için libkreport-data paketini kurun.")
                       .arg(icons);
    return false;
}

bool ReportEngine::load(const QString& fileName)
{
    // All state is reset first, so a failed load never leaves an earlier template in place.
    m_fileName = fileName;
    m_doc = QDomDocument();
    m_root = QDomElement();
    m_error.clear();
    m_loadError.clear();
    const QString shown = QDir::toNativeSeparators(fileName);

    if (!QFileInfo(fileName).isFile())
        return fail(QStringLiteral("Rapor şablonu bulunamadı:\n%1").arg(shown));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(
            QStringLiteral("Rapor şablonu okunamadı:\n%1\n%2").arg(shown, file.errorString()));
    QString parseError;
    int line = 0;
    int column = 0;
    QDomDocument doc;
    // Namespace processing is off, so tag names like report:content are compared with their prefix
    // as written.
    if (!doc.setContent(&file, false, &parseError, &line, &column))
        return fail(QStringLiteral("Rapor şablonu okunamadı:\n%1\nSatır %2, sütun %3: %4")
                        .arg(shown)
                        .arg(line)
                        .arg(column)
                        .arg(parseError));
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("report:content"))
        return fail(QStringLiteral("Rapor şablonu okunamadı:\n%1\nDosya bir rapor şablonu değil.")
                        .arg(shown));
    // The document is kept before the expression check because expressions() walks m_root.
    m_doc = doc;
    m_root = root;

    const QStringList bad = expressions(true);
    if (!bad.isEmpty()) {
        // A template with an expression that does not parse is dropped again, as with the other
        // failures, and the message lists each bad item with its error.
        m_doc = QDomDocument();
        m_root = QDomElement();
        return fail(QStringLiteral("Rapor şablonundaki bir alan hesaplanamadı:\n%1\n%2")
                        .arg(shown, bad.join(QLatin1Char('\n'))));
    }
    return true;
}

QStringList ReportEngine::expressions(bool onlyBad) const
{
    QStringList found;
    // Walks every element under the root, depth first; a null root gives no items.
    std::function<void(const QDomElement&)> walk = [&](const QDomElement& e) {
        const QString source = e.attribute(kDataSourceAttr);
        if (source.startsWith(QLatin1Char('='))) {
            const QString item =
                QStringLiteral("%1: %2").arg(e.attribute(QStringLiteral("report:name")), source);
            if (!onlyBad)
                found << item;
            else if (const QString err = syntaxError(source.mid(1)); !err.isEmpty())
                found << QStringLiteral("%1 (%2)").arg(item, err);
        }
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c);
    };
    walk(m_root);
    return found;
}

void ReportEngine::setSource(const db::Dataset& dataset, const SourceOptions& options)
{
    // Only a pointer is kept, so the dataset must outlive every prepare; each run copies the rows
    // the dataset holds at that moment.
    const db::Dataset* d = &dataset;
    m_factory = [d, options]() -> KReportDataSource* { return new DatasetSource(*d, options); };
}

QDomElement ReportEngine::renderCopy() const
{
    // The library takes page margins in points for screen pixels; give it margins
    // scaled so that the printed margin is the one written in the template.
    QDomDocument copy = m_doc.cloneNode(true).toDocument();
    QDomElement root = copy.documentElement();
    // At 96 dpi the factor is 96 / 72 = 1.3333, so a margin of 1.5cm becomes 2.0000cm.
    const double factor = screenDpi() / 72.0;
    const QDomNodeList styles = root.elementsByTagName(QStringLiteral("report:page-style"));
    // Matches an unsigned decimal followed by an optional non-digit unit; values that do not
    // match, such as negative or exponent forms, stay as written.
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*(\\D*)$"));
    for (int i = 0; i < styles.size(); ++i) {
        QDomElement s = styles.at(i).toElement();
        for (const char* side :
             {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"}) {
            const QString name = QLatin1String(side);
            const auto m = number.match(s.attribute(name));
            if (m.hasMatch())
                s.setAttribute(name, QString::number(m.captured(1).toDouble() * factor, 'f', 4) +
                                         m.captured(2));
        }
    }
    return root;
}

std::unique_ptr<PreparedReport> ReportEngine::prepare()
{
    const QString shown = QDir::toNativeSeparators(m_fileName);
    // A load failure reports its own reason; an engine that never loaded says no template was
    // loaded.
    if (!isLoaded()) {
        // The reason the template did not load stands; else none was asked for.
        if (m_loadError.isEmpty())
            fail(QStringLiteral("Rapor şablonu yüklenmedi:\n%1").arg(shown));
        else
            fail(m_loadError);
        return nullptr;
    }
    // Cleared only once a document is there, so an old error does not linger into a run that may
    // succeed.
    m_error.clear();
    QString missing;
    if (!checkInstallation(&missing)) {
        fail(missing);
        return nullptr;
    }
    // The pre-renderer works on the scaled copy, never on m_doc.
    auto renderer = std::make_unique<KReportPreRenderer>(renderCopy());
    if (!renderer->isValid()) {
        fail(QStringLiteral("Rapor şablonu okunamadı:\n%1\nŞablon geçerli bir rapor değil.")
                 .arg(shown));
        return nullptr;
    }
    renderer->setName(QFileInfo(m_fileName).completeBaseName());
    // Without a factory the report is generated with no data source.
    if (m_factory)
        renderer->setDataSource(m_factory());

    // The guard is active only while the document is generated.
    ModalGuard guard;
    const bool ok = renderer->generateDocument();
    // Any message box counts as failure, even when generateDocument returned true.
    if (!guard.texts().isEmpty()) {
        // The library's own text: "Cannot evaluate script. Error: <reason>" and a question.
        static const QRegularExpression reason(QStringLiteral("Error: ([^\n]*)"));
        QStringList details;
        for (const QString& text : guard.texts()) {
            const auto m = reason.match(text);
            // Only the reason after "Error: " is kept; a text without it is kept whole.
            details << QStringLiteral("Hata: %1").arg(m.hasMatch() ? m.captured(1) : text);
        }
        details.removeDuplicates();
        // Every expression of the template, parseable or not, follows the reasons.
        const QStringList expressions = this->expressions();
        if (!expressions.isEmpty())
            details << QStringLiteral("Şablondaki ifadeler:") << expressions;
        fail(QStringLiteral("Rapor şablonundaki bir alan hesaplanamadı:\n%1\n%2")
                 .arg(shown, details.join(QLatin1Char('\n'))));
        return nullptr;
    }
    if (!ok || !renderer->document()) {
        fail(QStringLiteral("Rapor hazırlanamadı:\n%1").arg(shown));
        return nullptr;
    }
    // The PreparedReport takes over the pre-renderer, and with it the generated document.
    return std::make_unique<PreparedReport>(std::move(renderer));
}

bool ReportEngine::writePdf(const QString& pdfFile)
{
    std::unique_ptr<PreparedReport> prepared = prepare();
    // prepare has already set m_error, so this only returns false.
    if (!prepared)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setDocName(QFileInfo(m_fileName).completeBaseName());
    // Full-page mode puts the page origin at the paper's corner, so the template's margins are the
    // only margins.
    printer.setFullPage(true);
    QPainter painter; // the renderer begins it on the printer
    KReportRendererContext context;
    context.setPrinter(&printer);
    context.setPainter(&painter);
    KReportRendererFactory factory;
    std::unique_ptr<KReportRendererBase> renderer(factory.createInstance(QStringLiteral("print")));
    if (!renderer || !renderer->render(context, prepared->document()))
        return fail(
            QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(QDir::toNativeSeparators(pdfFile)));
    // The painter is ended here if the renderer left it active, which finishes the PDF before the
    // file check.
    if (painter.isActive())
        painter.end();
    // Checks after painting that the file is there.
    if (!QFileInfo(pdfFile).isFile())
        return fail(
            QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(QDir::toNativeSeparators(pdfFile)));
    return true;
}

} // namespace reports
