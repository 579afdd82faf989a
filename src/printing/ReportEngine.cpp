/*
 * Loads a report template (an XML document rooted at report:content) from a file or a string,
 * checks that its "=" field expressions parse, and reads or rewrites its page style. A data source
 * is bound either as a dataset or as a table of rows; each binding keeps a factory that makes a
 * fresh KReport data source and a function that gives the rows as a plain table. The usual order
 * is load() or loadContent(), then setSource(), then prepare() or writePdf(). prepare() renders a
 * scaled copy of the template through KReportPreRenderer, answers the library's message boxes, and
 * honours a progress callback that can stop the run. Errors collect in m_error, and a failed
 * load's reason is kept in m_loadError for later runs.
 */
#include "printing/ReportEngine.h"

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
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "data/FormatItem.h"
#include "db/Dataset.h"

#include <algorithm>
#include <functional>

namespace printing {

namespace {

// The attribute holding an item's data source; expressions() treats a value starting with '=' as
// an expression and any other value as a plain field.
const QString kDataSourceAttr = QStringLiteral("report:item-data-source");

// Boxes the report library opens by itself while it prepares a document (a script
// error asks whether to suppress further messages): each is answered "Yes" as soon
// as it shows, so it asks no more and nothing waits for a user; their text is kept
// for the caller's message.
class ModalGuard : public QObject
{
public:
    // Filters events for the whole application, so it sees the Show event of every widget. Without
    // an application instance it watches nothing.
    ModalGuard()
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    // Removing the filter here limits the answering to the guard's scope, which in prepare() is
    // the generateDocument() call.
    ~ModalGuard() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }
    const QStringList& texts() const { return m_texts; }

protected:
    // The answer is posted through a zero timer so that the box has finished showing and its own
    // event loop is running before the click arrives. QPointer skips the answer if the box is
    // already gone. The event is always passed on, never swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                m_texts << box->text();
                QPointer<QMessageBox> guarded(box);
                QTimer::singleShot(0, this, [guarded] {
                    if (!guarded)
                        return;
                    // A box with no Yes button is rejected instead, so no box is left open either
                    // way.
                    if (QAbstractButton* yes = guarded->button(QMessageBox::Yes))
                        yes->click();
                    else
                        guarded->reject();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_texts;
};

// Whether a field's expression at least parses: wrapped in a function that is never
// called, so nothing of it runs here.
QString syntaxError(const QString& expression)
{
    // Trailing semicolons are dropped because the body goes inside "return ( ... )"; "a+b;" would
    // become "return (a+b;" and fail to parse.
    QString body = expression.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body = body.chopped(1).trimmed();
    // A fresh engine per check. The newline before ")" keeps a trailing // comment in the
    // expression from swallowing the closing brackets. Only the function expression is evaluated,
    // so the result is either a function value or a SyntaxError, whose text is returned.
    QJSEngine engine;
    const QJSValue v =
        engine.evaluate(QStringLiteral("(function(){ return (") + body + QStringLiteral("\n); })"));
    return v.isError() ? v.toString() : QString();
}

// The primary screen's logical horizontal DPI, or 96 when there is no GUI application or no
// screen.
double screenDpi()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->logicalDotsPerInchX();
    return 96.0;
}

// The source handed to the renderer, telling the engine's progress how far the run
// has come; when the progress says stop, the rows end there.
class ProgressSource : public KReportDataSource
{
public:
    // Owns the inner source through a unique_ptr. The cancelled flag points at the engine's
    // m_cancelled, so prepare() can tell a stop from a normal end.
    ProgressSource(KReportDataSource* inner, ReportEngine::Progress progress, bool* cancelled)
        : m_inner(inner), m_progress(std::move(progress)), m_cancelled(cancelled)
    {
    }

    bool open() override { return m_inner->open(); }
    bool close() override { return m_inner->close(); }
    // Progress is reported on every 200th call, as the next row number and the total. For example,
    // on the 200th call with the inner source at 199, it reports 200 of recordCount(). A false
    // answer sets the flag; from then on this call and moveFirst() return false, which ends every
    // further pass over the rows.
    bool moveNext() override
    {
        if (*m_cancelled)
            return false;
        if (++m_steps % kEvery == 0 && !m_progress(m_inner->at() + 1, m_inner->recordCount())) {
            *m_cancelled = true;
            return false;
        }
        return m_inner->moveNext();
    }
    bool movePrevious() override { return m_inner->movePrevious(); }
    bool moveFirst() override { return !*m_cancelled && m_inner->moveFirst(); }
    bool moveLast() override { return m_inner->moveLast(); }
    qint64 at() const override { return m_inner->at(); }
    qint64 recordCount() const override { return m_inner->recordCount(); }
    int fieldNumber(const QString& field) const override { return m_inner->fieldNumber(field); }
    QStringList fieldNames() const override { return m_inner->fieldNames(); }
    QVariant value(int pos) const override { return m_inner->value(pos); }
    QVariant value(const QString& field) const override { return m_inner->value(field); }
    QStringList dataSourceNames() const override { return m_inner->dataSourceNames(); }
    QString sourceName() const override { return m_inner->sourceName(); }

private:
    static constexpr qint64 kEvery = 200;
    std::unique_ptr<KReportDataSource> m_inner;
    ReportEngine::Progress m_progress;
    bool* m_cancelled;
    qint64 m_steps = 0;
};

// A length of the template ("1cm", "10mm", "0.5in", "28pt", a bare number in points)
// in millimetres; -1 when it cannot be read.
double toMm(const QString& text)
{
    // Accepts an optional integer part and an optional point before digits, then unit letters.
    // "0.5in" gives 12.7 and a bare "28" gives 28·25.4/72 ≈ 9.88 mm. A negative value, "1,5cm" or
    // a unit such as "px" gives -1.
    static const QRegularExpression length(
        QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*([a-zA-Z]*)\\s*$"));
    const auto m = length.match(text);
    if (!m.hasMatch())
        return -1;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("mm"))
        return v;
    if (unit == QLatin1String("cm"))
        return v * 10;
    if (unit == QLatin1String("in"))
        return v * 25.4;
    if (unit.isEmpty() || unit == QLatin1String("pt"))
        return v * 25.4 / 72;
    return -1;
}

// The library turns a named paper sideways on the printed page but still breaks the
// pages at the upright paper's height. A sideways named paper is therefore given to it
// as a custom paper of the turned size, upright.
void landscapeAsCustom(QDomElement& style)
{
    // Only a landscape style whose text is "predefined" is changed; a custom or portrait style
    // stays as it is.
    if (style.attribute(QStringLiteral("report:print-orientation")) != QLatin1String("landscape") ||
        style.text().trimmed() != QLatin1String("predefined"))
        return;
    static const QHash<QString, QPageSize::PageSizeId> papers = {
        {QStringLiteral("A3"), QPageSize::A3},       {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},       {QStringLiteral("Letter"), QPageSize::Letter},
        {QStringLiteral("Legal"), QPageSize::Legal},
    };
    // A missing page-size counts as A4, the same default emptyTemplate() writes. A paper not in
    // the table is left sideways.
    const auto it =
        papers.find(style.attribute(QStringLiteral("report:page-size"), QStringLiteral("A4")));
    if (it == papers.end())
        return;
    // The upright size in points goes in swapped. A4 is 595×842 pt, so the custom width becomes
    // 842 and the height 595, now marked portrait.
    const QSize upright = QPageSize(it.value()).sizePoints();
    style.setAttribute(QStringLiteral("report:print-orientation"), QStringLiteral("portrait"));
    style.setAttribute(QStringLiteral("report:custom-page-width"), upright.height());
    style.setAttribute(QStringLiteral("report:custom-page-height"), upright.width());
    // The style's text is replaced by "custom" so that the custom width and height attributes are
    // the ones read.
    while (style.hasChildNodes())
        style.removeChild(style.firstChild());
    style.appendChild(style.ownerDocument().createTextNode(QStringLiteral("custom")));
}

// The picture format a column's numbers are shown with, by the options' format items.
QString pictureOf(const QString& column, const Formats& options)
{
    // The item's display format wins; an empty display format falls back to the item's default
    // picture. A column without an item asks the options directly.
    if (const data::FormatItem* item = options.formatOf(column))
        return item->displayFormat().isEmpty() ? item->defaultPicture() : item->displayFormat();
    return options.pictureOf(column);
}

// A dataset's rows as plain values, with the pictures of the columns' format items.
ReportTable datasetTable(const db::Dataset& dataset, const Formats& options)
{
    ReportTable table;
    // rowsOf() fills table.names through the pointer. Pictures are then added in the same order,
    // one per column.
    table.rows = DatasetSource::rowsOf(dataset, options, &table.names);
    for (const QString& name : qAsConst(table.names))
        table.pictures << pictureOf(name, options);
    return table;
}

// Margin attributes in the same order as the sides arrays in pageSetup() and setPageSetup(): top,
// bottom, left, right.
const char* const kMarginAttrs[] = {"fo:margin-top", "fo:margin-bottom", "fo:margin-left",
                                    "fo:margin-right"};

} // namespace

// ---------------------------------------------------------------------------

QStringList PageSetup::papers()
{
    // The papers offered, in this order with A4 first; each also has an entry in
    // landscapeAsCustom()'s table.
    return {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"),
            QStringLiteral("Letter"), QStringLiteral("Legal")};
}

bool PageSetup::operator==(const PageSetup& o) const
{
    // Paper and orientation must match exactly; the four margins are compared with qFuzzyCompare.
    return paper == o.paper && landscape == o.landscape && qFuzzyCompare(topMm, o.topMm) &&
           qFuzzyCompare(bottomMm, o.bottomMm) && qFuzzyCompare(leftMm, o.leftMm) &&
           qFuzzyCompare(rightMm, o.rightMm);
}

// ---------------------------------------------------------------------------

PreparedReport::PreparedReport(std::unique_ptr<KReportPreRenderer> renderer)
    : m_renderer(std::move(renderer))
{
}

PreparedReport::~PreparedReport() = default;

// The document belongs to the renderer this object holds, so the pointer lives only as long as
// this PreparedReport.
ORODocument* PreparedReport::document() const
{
    return m_renderer->document();
}

int PreparedReport::pageCount() const
{
    // A report without a rendered document has zero pages.
    ORODocument* d = document();
    return d ? d->pageCount() : 0;
}

// An out-of-range page, or no document, gives an empty list.
QStringList PreparedReport::pageLines(int page) const
{
    ORODocument* d = document();
    if (!d || page < 0 || page >= d->pageCount())
        return {};
    const OROPage* p = d->page(page);
    struct Box
    {
        QPointF pos;
        QString text;
    };
    QVector<Box> boxes;
    // Only text boxes are collected; lines, images and other primitives are ignored.
    for (int i = 0; i < p->primitiveCount(); ++i)
        if (auto* t = dynamic_cast<const OROTextBox*>(p->primitive(i)))
            boxes.append({t->position(), t->text()});
    // Boxes whose y values differ by at most 0.5 count as one row and are ordered by x. The sort
    // is stable, so boxes at the same place keep their drawing order.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        if (qAbs(a.pos.y() - b.pos.y()) > 0.5)
            return a.pos.y() < b.pos.y();
        return a.pos.x() < b.pos.x();
    });
    QStringList lines;
    // A far-off sentinel; together with the isEmpty() test, it makes the first box always open a
    // line.
    double y = -1e9;
    for (const Box& b : boxes) {
        // Compared against the y of the box that opened the line. For boxes "Ad" at y 10.0,
        // "Tutar" at y 10.3 and "Ali" at y 20, the lines are "Ad\tTutar" and "Ali".
        if (lines.isEmpty() || qAbs(b.pos.y() - y) > 0.5) {
            lines << b.text;
            y = b.pos.y();
        } else {
            lines.last() += QLatin1Char('\t') + b.text;
        }
    }
    return lines;
}

void PreparedReport::setUpPrinter(QPrinter& printer) const
{
    // Full-page mode puts the origin at the paper's corner, so the margins are the ones laid out
    // in the template.
    printer.setFullPage(true);
    // Size and orientation follow the rendered document's layout; without a document, only
    // full-page mode is set.
    if (ORODocument* d = document()) {
        const QPageLayout layout = d->pageLayout();
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
    }
}

// Lines of every page in page order, with nothing marking where a page ends.
QStringList PreparedReport::lines() const
{
    QStringList all;
    for (int i = 0; i < pageCount(); ++i)
        all << pageLines(i);
    return all;
}

// ---------------------------------------------------------------------------

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

// The load failure's message is copied to m_loadError, which load() had just cleared, so that
// prepare() can repeat it later. The source is bound even when loading failed.
ReportEngine::ReportEngine(const QString& fileName, const db::Dataset& dataset,
                           const Formats& options)
{
    if (!load(fileName))
        m_loadError = m_error;
    setSource(dataset, options);
}

// Returns false so callers can write "return fail(...)".
bool ReportEngine::fail(const QString& message)
{
    m_error = message;
    return false;
}

// The library's icon resource in the generic data location serves as the test that its data
// package is installed. The message pointer may be null.
bool ReportEngine::checkInstallation(QString* message)
{
    const QString icons = QStringLiteral("kreport3/icons/kreport_breeze.rcc");
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, icons).isEmpty())
        return true;
    if (message)
        *message = QStringLiteral("Rapor bileşenleri eksik kurulmuş (%1 bulunamadı). "
                                  "Rapor yazdırmak için libkreport-data paketini kurun.")
                       .arg(icons);
    return false;
}

// Every field is reset first, so a failed load keeps nothing of an earlier template.
bool ReportEngine::load(const QString& fileName)
{
    m_fileName = fileName;
    m_doc = QDomDocument();
    m_root = QDomElement();
    m_error.clear();
    m_loadError.clear();
    m_notice.clear();
    m_missing = false;
    m_made.clear();
    const QString shown = QDir::toNativeSeparators(fileName);

    QString parseError;
    int line = 0;
    int column = 0;
    QDomDocument doc;
    // A missing file is not an error: the empty template is loaded, m_missing and m_notice are
    // set, m_error stays empty, and the result is true.
    if (!QFileInfo::exists(fileName)) {
        // Nothing to show yet: an empty report, which the designer can fill and save.
        m_missing = true;
        m_notice =
            QStringLiteral("Rapor şablonu bulunamadı:\n%1\nBoş bir rapor gösteriliyor.").arg(shown);
        doc.setContent(emptyTemplate());
        m_doc = doc;
        m_root = doc.documentElement();
        return true;
    }
    QFile file(fileName);
    // A directory or other non-file gets its own text; otherwise the message shows the file's open
    // error.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Rapor şablonu okunamadı:\n%1\n%2")
                        .arg(shown, QFileInfo(fileName).isFile()
                                        ? file.errorString()
                                        : QStringLiteral("Bu bir dosya değil.")));
    if (!doc.setContent(&file, false, &parseError, &line, &column))
        return fail(QStringLiteral("Rapor şablonu okunamadı:\n%1\nSatır %2, sütun %3: %4")
                        .arg(shown)
                        .arg(line)
                        .arg(column)
                        .arg(parseError));
    const QDomElement root = doc.documentElement();
    // Well-formed XML that is not rooted at report:content is refused.
    if (root.tagName() != QLatin1String("report:content"))
        return fail(QStringLiteral("Rapor şablonu okunamadı:\n%1\nDosya bir rapor şablonu değil.")
                        .arg(shown));
    m_doc = doc;
    m_root = root;

    // Every expression is parsed now. If any fails, the document is dropped so the template counts
    // as not loaded, and the failing items are listed in the message.
    const QStringList bad = expressions(true);
    if (!bad.isEmpty()) {
        m_doc = QDomDocument();
        m_root = QDomElement();
        return fail(QStringLiteral("Rapor şablonundaki bir alan hesaplanamadı:\n%1\n%2")
                        .arg(shown, bad.join(QLatin1Char('\n'))));
    }
    return true;
}

// Resets the same state as load(). The XML is kept in m_made, and fileName serves only for the
// report name and messages; expressions are not checked here.
bool ReportEngine::loadContent(const QString& xml, const QString& fileName)
{
    m_fileName = fileName;
    m_doc = QDomDocument();
    m_root = QDomElement();
    m_error.clear();
    m_loadError.clear();
    m_notice.clear();
    m_missing = false;
    m_made.clear();
    QDomDocument doc;
    QString parseError;
    // When the XML parses but the root tag is wrong, parseError is empty, so the message shows
    // only the name.
    if (!doc.setContent(xml, false, &parseError) ||
        doc.documentElement().tagName() != QLatin1String("report:content"))
        return fail(QStringLiteral("Rapor şablonu oluşturulamadı:\n%1\n%2")
                        .arg(QDir::toNativeSeparators(fileName), parseError));
    m_doc = doc;
    m_root = doc.documentElement();
    m_made = xml;
    return true;
}

QString ReportEngine::emptyTemplate()
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">\n"
        " <report:title>Rapor</report:title>\n"
        " <report:page-style report:print-orientation=\"portrait\" fo:margin-top=\"1cm\" "
        "fo:margin-bottom=\"1cm\" fo:margin-left=\"1cm\" fo:margin-right=\"1cm\" "
        "report:page-size=\"A4\">predefined</report:page-style>\n"
        " <report:body/>\n"
        "</report:content>\n");
}

// Anything absent from the template keeps PageSetup's defaults: an empty page-size keeps the
// default paper, and unreadable margins keep their default values.
PageSetup ReportEngine::pageSetup() const
{
    PageSetup setup;
    const QDomElement style = m_root.firstChildElement(QStringLiteral("report:page-style"));
    if (style.isNull())
        return setup;
    const QString paper = style.attribute(QStringLiteral("report:page-size"));
    if (!paper.isEmpty())
        setup.paper = paper;
    setup.landscape =
        style.attribute(QStringLiteral("report:print-orientation")) == QLatin1String("landscape");
    double* sides[] = {&setup.topMm, &setup.bottomMm, &setup.leftMm, &setup.rightMm};
    for (int i = 0; i < 4; ++i) {
        const double mm = toMm(style.attribute(QLatin1String(kMarginAttrs[i])));
        if (mm >= 0)
            *sides[i] = mm;
    }
    return setup;
}

// Does nothing without a loaded root. A new style is created with the text "predefined" and
// inserted before the body.
void ReportEngine::setPageSetup(const PageSetup& setup)
{
    if (m_root.isNull())
        return;
    QDomElement style = m_root.firstChildElement(QStringLiteral("report:page-style"));
    if (style.isNull()) {
        style = m_doc.createElement(QStringLiteral("report:page-style"));
        style.appendChild(m_doc.createTextNode(QStringLiteral("predefined")));
        m_root.insertBefore(style, m_root.firstChildElement(QStringLiteral("report:body")));
    }
    style.setAttribute(QStringLiteral("report:page-size"), setup.paper);
    style.setAttribute(QStringLiteral("report:print-orientation"),
                       setup.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    const double sides[] = {setup.topMm, setup.bottomMm, setup.leftMm, setup.rightMm};
    // Margins are written in centimetres with three decimals; 12.5 mm becomes "1.250cm", which
    // toMm() reads back as 12.5.
    for (int i = 0; i < 4; ++i)
        style.setAttribute(QLatin1String(kMarginAttrs[i]),
                           QString::number(sides[i] / 10.0, 'f', 3) + QStringLiteral("cm"));
}

// The bound table function is used when there is one. Otherwise the values come from a new source
// from the factory, with empty pictures, and with no factory the table is empty.
ReportTable ReportEngine::table() const
{
    if (m_table)
        return m_table();
    ReportTable table;
    if (!m_factory)
        return table;
    // The texts the report itself would print.
    std::unique_ptr<KReportDataSource> source(m_factory());
    if (!source || !source->open())
        return table;
    table.names = source->fieldNames();
    for (int c = 0; c < table.names.size(); ++c)
        table.pictures << QString();
    // Walks the rows from moveFirst() until moveNext() fails, reading each column by its index.
    for (bool ok = source->moveFirst(); ok; ok = source->moveNext()) {
        QVector<QVariant> row(table.names.size());
        for (int c = 0; c < table.names.size(); ++c)
            row[c] = source->value(c);
        table.rows.append(row);
    }
    source->close();
    return table;
}

// A recursive walk over every element under the root. Items appear as "name: =expr"; with onlyBad,
// only those that fail to parse are listed, each with its error in parentheses.
QStringList ReportEngine::expressions(bool onlyBad) const
{
    QStringList found;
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

// The table is copied into the lambda, so table() returns this snapshot of the rows; the factory
// is built from the same names and rows.
void ReportEngine::setSource(const QStringList& names, const QVector<QVector<QVariant>>& rows,
                             const Formats& options)
{
    m_factory = TableSource::factory(names, rows, options);
    ReportTable table;
    table.names = names;
    for (const QString& name : names)
        table.pictures << pictureOf(name, options);
    table.rows = rows;
    m_table = [table] { return table; };
}

// Only a pointer to the dataset is kept, so the dataset must outlive the engine's use of it. Each
// call reads the rows afresh.
void ReportEngine::setSource(const db::Dataset& dataset, const Formats& options)
{
    const db::Dataset* d = &dataset;
    m_factory = [d, options]() -> KReportDataSource* { return new DatasetSource(*d, options); };
    m_table = [d, options]() { return datasetTable(*d, options); };
}

// Works on a deep copy, so m_doc and pageSetup() keep the values as written. The factory is
// DPI/72: at 96 DPI, "1cm" becomes "1.3333cm" with its unit kept. Landscape papers are also
// rewritten as custom papers in the copy only.
QDomElement ReportEngine::renderCopy() const
{
    // The library takes page margins in points for screen pixels; give it margins
    // scaled so that the printed margin is the one written in the template.
    QDomDocument copy = m_doc.cloneNode(true).toDocument();
    QDomElement root = copy.documentElement();
    const double factor = screenDpi() / 72.0;
    const QDomNodeList styles = root.elementsByTagName(QStringLiteral("report:page-style"));
    // Unlike toMm(), any run of non-digit characters counts as the unit and is written back
    // unchanged.
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*(\\D*)$"));
    for (int i = 0; i < styles.size(); ++i) {
        QDomElement s = styles.at(i).toElement();
        landscapeAsCustom(s);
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

// Refuses an unloaded template, repeating the load's reason when there is one. It then checks the
// installation and renders the scaled copy with a fresh source from the factory.
std::unique_ptr<PreparedReport> ReportEngine::prepare()
{
    const QString shown = QDir::toNativeSeparators(m_fileName);
    if (!isLoaded()) {
        // The reason the template did not load stands; else none was asked for.
        if (m_loadError.isEmpty())
            fail(QStringLiteral("Rapor şablonu yüklenmedi:\n%1").arg(shown));
        else
            fail(m_loadError);
        return nullptr;
    }
    // Cleared only after the loaded check, so an earlier run's error does not linger into this
    // one.
    m_error.clear();
    QString missing;
    if (!checkInstallation(&missing)) {
        fail(missing);
        return nullptr;
    }
    auto renderer = std::make_unique<KReportPreRenderer>(renderCopy());
    if (!renderer->isValid()) {
        fail(QStringLiteral("Rapor şablonu okunamadı:\n%1\nŞablon geçerli bir rapor değil.")
                 .arg(shown));
        return nullptr;
    }
    renderer->setName(QFileInfo(m_fileName).completeBaseName());
    // Reset before every run. The progress wrapper is added only when a progress callback is set.
    m_cancelled = false;
    if (m_factory) {
        KReportDataSource* source = m_factory();
        if (m_progress)
            source = new ProgressSource(source, m_progress, &m_cancelled);
        renderer->setDataSource(source);
    }

    // Any message box shown while the document is generated counts as a failure, even if
    // generateDocument() reports success.
    ModalGuard guard;
    const bool ok = renderer->generateDocument();
    if (!guard.texts().isEmpty()) {
        // The library's own text: "Cannot evaluate script. Error: <reason>" and a question.
        static const QRegularExpression reason(QStringLiteral("Error: ([^\n]*)"));
        QStringList details;
        for (const QString& text : guard.texts()) {
            const auto m = reason.match(text);
            details << QStringLiteral("Hata: %1").arg(m.hasMatch() ? m.captured(1) : text);
        }
        // The same script error can repeat once per row; duplicates are removed, and the
        // template's expressions are added to help find the field.
        details.removeDuplicates();
        const QStringList expressions = this->expressions();
        if (!expressions.isEmpty())
            details << QStringLiteral("Şablondaki ifadeler:") << expressions;
        fail(QStringLiteral("Rapor şablonundaki bir alan hesaplanamadı:\n%1\n%2")
                 .arg(shown, details.join(QLatin1Char('\n'))));
        return nullptr;
    }
    // A stop from the progress callback gives null with m_error left empty, which tells a cancel
    // apart from a failure.
    if (m_cancelled)
        return nullptr;
    if (!ok || !renderer->document()) {
        fail(QStringLiteral("Rapor hazırlanamadı:\n%1").arg(shown));
        return nullptr;
    }
    return std::make_unique<PreparedReport>(std::move(renderer));
}

bool ReportEngine::writePdf(const QString& pdfFile)
{
    // When preparing fails, prepare()'s message in m_error stands.
    std::unique_ptr<PreparedReport> prepared = prepare();
    if (!prepared)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setDocName(QFileInfo(m_fileName).completeBaseName());
    prepared->setUpPrinter(printer);
    // Not begun here; the print renderer begins it on the printer.
    QPainter painter; // the renderer begins it on the printer
    KReportRendererContext context;
    context.setPrinter(&printer);
    context.setPainter(&painter);
    KReportRendererFactory factory;
    std::unique_ptr<KReportRendererBase> renderer(factory.createInstance(QStringLiteral("print")));
    if (!renderer || !renderer->render(context, prepared->document()))
        return fail(
            QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(QDir::toNativeSeparators(pdfFile)));
    // The painter is ended if the renderer left it active, so the PDF is finished before the file
    // is checked.
    if (painter.isActive())
        painter.end();
    // Rendering can report success without producing a file, so the file's presence is checked
    // too.
    if (!QFileInfo(pdfFile).isFile())
        return fail(
            QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(QDir::toNativeSeparators(pdfFile)));
    return true;
}

} // namespace printing
