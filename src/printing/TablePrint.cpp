// A report printed from the columns a grid shows: the template made from the columns
// (unless the user saved one under the report's name), and the rows it reads.

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "data/InstallPaths.h"
#include "data/NumberFormat.h"
#include "printing/JobSource.h"
#include "printing/Printing.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFiles.h"
#include "printing/ReportPreview.h"
#include "ui/MessageBox.h"

namespace printing {

namespace {

// A4 with 1 cm margins: the width the columns have, upright and on its side (cm).
constexpr double PortraitWidth = 19.0;
constexpr double LandscapeWidth = 27.7;
// Column widths arrive in pixels at this density and become centimetres through 2.54 / ScreenDpi;
// for example 96 px gives 2.54 cm.
constexpr double ScreenDpi = 96.0;
// Height in cm of every detail row, caption row and filter line, and the default height of a Box.
constexpr double RowHeight = 0.5;
// Point size of the captions, rows and totals; on a landscape page it shrinks with the columns,
// but never below SmallestFont.
constexpr double TextFont = 8;
constexpr double SmallestFont = 6;
// The tallest the chart's band grows (cm), so that it fits a page with the footers.
constexpr double ChartMaxHeight = 12.0;

// Three decimals and the unit, e.g. 0.5 becomes "0.500cm", so every coordinate in the template is
// written the same way.
QString cm(double value)
{
    return QString::number(value, 'f', 3) + QStringLiteral("cm");
}

// The style that is appended inside every label and field: the font size in points and bold or
// normal weight.
QString textStyle(double points, bool bold)
{
    return QStringLiteral("<report:text-style fo:font-family=\"DejaVu Sans\" fo:font-size=\"%1\" "
                          "fo:font-weight=\"%2\" fo:foreground-color=\"#000000\" "
                          "fo:background-color=\"#ffffff\" fo:background-opacity=\"0%\"/>"
                          "<report:line-style report:line-color=\"#000000\" "
                          "report:line-weight=\"0\" report:line-style=\"nopen\"/>")
        .arg(points)
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

// Right wins over horizontal centre; every other alignment, including none, prints as left.
QString alignOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

// Position and size in cm, measured from the top left of the section the item sits in.
struct Box
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = RowHeight;
};

// Labels carry their text in report:caption and fields carry the column they read in
// report:item-data-source. Only the binding is HTML-escaped, so a caption with quotes or "&" still
// gives valid XML, while name and align go in as given.
QString itemOf(const char* tag, const QString& name, const QString& binding, const Box& box,
               const QString& align, double font, bool bold)
{
    // qstrcmp compares the characters, so any tag other than "label" is written as a data-bound
    // item.
    const bool label = qstrcmp(tag, "label") == 0;
    return QStringLiteral("<report:%1 report:name=\"%2\" %3=\"%4\" svg:x=\"%5\" svg:y=\"%6\" "
                          "svg:width=\"%7\" svg:height=\"%8\" report:horizontal-align=\"%9\" "
                          "report:vertical-align=\"center\" report:z-index=\"1\">%10</report:%1>\n")
        .arg(QLatin1String(tag), name,
             label ? QStringLiteral("report:caption") : QStringLiteral("report:item-data-source"),
             binding.toHtmlEscaped(), cm(box.x), cm(box.y), cm(box.width), cm(box.height), align)
        .arg(textStyle(font, bold));
}

QString field(const QString& name, const QString& source, const Box& box, const QString& align,
              double font, bool bold = false)
{
    return itemOf("field", name, source, box, align, font, bold);
}

QString label(const QString& name, const QString& caption, const Box& box, const QString& align,
              double font, bool bold = false)
{
    return itemOf("label", name, caption, box, align, font, bold);
}

// A horizontal rule across the section from x 0 to width at height y; weight is the pen width
// written into the line style.
QString line(const QString& name, double y, double width, int weight)
{
    return QStringLiteral("<report:line report:name=\"%1\" svg:x1=\"0cm\" svg:y1=\"%2\" "
                          "svg:x2=\"%3\" svg:y2=\"%2\" report:z-index=\"0\"><report:line-style "
                          "report:line-color=\"#000000\" report:line-weight=\"%4\" "
                          "report:line-style=\"solid\"/></report:line>\n")
        .arg(name, cm(y), cm(width))
        .arg(weight);
}

QString section(const char* type, double height, const QString& items)
{
    return QStringLiteral("<report:section svg:height=\"%1\" fo:background-color=\"#ffffff\" "
                          "report:section-type=\"%2\">\n%3</report:section>\n")
        .arg(cm(height), QLatin1String(type), items);
}

// Where the columns lie on the page and in what type.
struct Layout
{
    bool landscape = false;
    double width = PortraitWidth; // what the columns take together
    double font = TextFont;
    QVector<double> x;
    QVector<double> widths;
};

// Example: three columns of 100 px give 3 × 100 × 2.54 / 96 = 7.94 cm, which fits portrait, so
// scale stays 1. Ten such columns give 26.46 cm, which goes landscape with scale 27.7 / 26.46 ≈
// 1.05 and a font of floor(8.4) capped to 8. A natural width of 55.4 cm gives scale 0.5 and
// floor(4), raised to 6. A width of zero or less counts as 1 px.
Layout layoutOf(const TablePrint& table)
{
    Layout layout;
    double natural = 0;
    for (const TableColumn& c : table.columns)
        natural += std::max(c.width, 1) * 2.54 / ScreenDpi;
    double scale = 1;
    if (natural > PortraitWidth) {
        // On its side and fitted to the page width.
        layout.landscape = true;
        scale = LandscapeWidth / natural;
        layout.font = std::max(SmallestFont, std::min(TextFont, std::floor(TextFont * scale)));
    }
    double x = 0;
    for (const TableColumn& c : table.columns) {
        const double w = std::max(c.width, 1) * 2.54 / ScreenDpi * scale;
        layout.x << x;
        layout.widths << w;
        x += w;
    }
    // In portrait the band width is at least 19 cm even for narrow columns, so the heading and
    // rules still span the page. In landscape the scaled columns add up to the full 27.7 cm.
    layout.width = layout.landscape ? LandscapeWidth : std::max(x, PortraitWidth);
    return layout;
}

// The data names of the columns: their fields, or a made name where a field is missing
// or repeated (a template binds by name).
QStringList columnNames(const TablePrint& table)
{
    // Repeats are found ignoring letter case, and a made name uses the 1-based column position.
    // For example, fields "A", "a" and "" become "A", "KOLON2" and "KOLON3".
    QStringList names;
    for (int c = 0; c < table.columns.size(); ++c) {
        const QString f = table.columns[c].field;
        names << (f.isEmpty() || names.contains(f, Qt::CaseInsensitive)
                      ? QStringLiteral("KOLON%1").arg(c + 1)
                      : f);
    }
    return names;
}

// A column past the end of footers yields an invalid QVariant, so it has no total, the same as a
// null one.
bool hasFooter(const TablePrint& table, int column)
{
    const QVariant v = table.footers.value(column);
    return v.isValid() && !v.isNull();
}

// The leading "=" makes the field's source an expression rather than a column name; it prints, for
// example, "Sayfa 2 / 5".
QString pageNumbers()
{
    return QStringLiteral("='Sayfa ' + constants.PageNumber() + ' / ' + constants.PageTotal()");
}

} // namespace

// An empty or all-blank name gives an empty string, which loadTable takes to mean there is no
// saved template. " Stok " becomes "Stok.fr3".
QString tableTemplateName(const TablePrint& table)
{
    const QString name = table.reportName.trimmed();
    return name.isEmpty() ? QString() : name + QStringLiteral(".fr3");
}

// Builds the whole template as XML text. The parts are a first-page header (company, date, title,
// filters, captions), a caption header for the other pages, a page footer with page numbers, an
// optional report footer with totals and chart, and one detail band whose fields bind by
// columnNames.
QString generatedTemplate(const TablePrint& table)
{
    const Layout layout = layoutOf(table);
    const QStringList names = columnNames(table);
    const double font = layout.font;
    const double W = layout.width;

    // The column captions, on the first page under the heading and on every page after.
    auto captions = [&](const QString& prefix, double y) {
        QString items;
        for (int c = 0; c < table.columns.size(); ++c)
            items += label(QStringLiteral("%1%2").arg(prefix).arg(c + 1), table.columns[c].caption,
                           {layout.x[c] + 0.05, y, layout.widths[c] - 0.1, RowHeight},
                           alignOf(table.columns[c].alignment), font, true);
        items += line(prefix + QStringLiteral("Cizgi"), y + RowHeight + 0.05, W, 1);
        return items;
    };

    QString first;
    // The company field stops 5 cm short of the right edge. The date label (W-3.7 to W-2.2) and
    // the date field (W-2.2 to W) fill that gap.
    first += field(QStringLiteral("firma"), tablefields::Company, {0, 0.1, W - 5.0, 0.6},
                   QStringLiteral("left"), 10, true);
    first += label(QStringLiteral("tarihEtiket"), QStringLiteral("Tarih :"),
                   {W - 3.7, 0.1, 1.5, 0.6}, QStringLiteral("right"), 8);
    first += field(QStringLiteral("tarih"), tablefields::PrintDate, {W - 2.2, 0.1, 2.2, 0.6},
                   QStringLiteral("right"), 8);
    first += field(QStringLiteral("baslik"), tablefields::Title, {0, 0.8, W, 0.9},
                   QStringLiteral("left"), 14, true);
    // Filter lines start under the title, which ends at 0.8 + 0.9 = 1.7 cm, and each one takes a
    // row.
    double y = 1.8;
    for (int i = 0; i < table.filterLines.size(); ++i, y += RowHeight)
        first += field(QStringLiteral("filtre%1").arg(i + 1), tablefields::filter(i + 1),
                       {0, y, W, RowHeight}, QStringLiteral("left"), 8);
    y += 0.2;
    first += captions(QStringLiteral("baslikIlk"), y);
    // With two filters: y = 1.8 + 2 × 0.5 + 0.2 = 3.0, so captions sit at 3.0 cm and the band is
    // 3.0 + 0.5 + 0.25 = 3.75 cm tall.
    const double firstHeight = y + RowHeight + 0.25;

    QString detail;
    // Each field is inset 0.05 cm on both sides of its column so that neighbouring texts do not
    // touch.
    for (int c = 0; c < table.columns.size(); ++c)
        detail += field(QStringLiteral("kolon%1").arg(c + 1), names[c],
                        {layout.x[c] + 0.05, 0, layout.widths[c] - 0.1, RowHeight},
                        alignOf(table.columns[c].alignment), font);

    QString totals;
    bool anyFooter = false;
    for (int c = 0; c < table.columns.size(); ++c)
        if (hasFooter(table, c)) {
            anyFooter = true;
            totals += field(QStringLiteral("toplam%1").arg(c + 1), tablefields::footer(names[c]),
                            {layout.x[c] + 0.05, 0.15, layout.widths[c] - 0.1, RowHeight},
                            alignOf(table.columns[c].alignment), font, true);
        }
    double reportFooter = 0;
    if (anyFooter) {
        // The heavier rule (weight 2) goes in front of the totals, and the totals row gets a 0.8
        // cm band.
        totals = line(QStringLiteral("toplamCizgi"), 0.05, W, 2) + totals;
        reportFooter = 0.8;
    }
    // The aspect ratio is kept. A 800×600 chart on W = 19 wants h = 14.25 cm; that is capped to
    // 12, so w = 19 × 12 / 14.25 = 16 cm, centred at x = 1.5. It sits 0.3 cm under the totals (or
    // under the top when there are none), and the band grows by h + 0.5.
    if (!table.chart.isNull() && table.chart.width() > 0) {
        // The chart on a band of its own under the rows, as wide as the page allows.
        double h = W * table.chart.height() / table.chart.width();
        double w = W;
        if (h > ChartMaxHeight) {
            w = W * ChartMaxHeight / h;
            h = ChartMaxHeight;
        }
        totals += QStringLiteral("<report:image report:name=\"grafik\" "
                                 "report:item-data-source=\"%1\" report:resize-mode=\"stretch\" "
                                 "svg:x=\"%2\" svg:y=\"%3\" svg:width=\"%4\" svg:height=\"%5\" "
                                 "report:z-index=\"2\"/>\n")
                      .arg(ChartField, cm((W - w) / 2), cm(reportFooter + 0.3), cm(w), cm(h));
        reportFooter += h + 0.5;
    }

    QString pageFoot = line(QStringLiteral("altCizgi"), 0.1, W, 1);
    pageFoot += field(QStringLiteral("sayfa"), pageNumbers(), {W - 6.0, 0.2, 6.0, 0.5},
                      QStringLiteral("right"), 8);

    // Only the report footer is optional: it is left out when there are neither totals nor a
    // chart.
    QString body = section("header-page-first", firstHeight, first);
    body += section("header-page-any", RowHeight + 0.35, captions(QStringLiteral("baslik"), 0.05));
    body += section("footer-page-any", 0.8, pageFoot);
    if (reportFooter > 0)
        body += section("footer-report", reportFooter, totals);
    body += QStringLiteral("<report:detail>\n") + section("detail", RowHeight, detail) +
            QStringLiteral("</report:detail>\n");

    // The page is A4 with 1 cm margins, which is what PortraitWidth and LandscapeWidth assume. The
    // title is escaped for the XML.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">\n"
               " <report:title>%1</report:title>\n"
               " <report:page-style report:print-orientation=\"%2\" fo:margin-top=\"1cm\" "
               "fo:margin-bottom=\"1cm\" fo:margin-left=\"1cm\" fo:margin-right=\"1cm\" "
               "report:page-size=\"A4\">predefined</report:page-style>\n"
               " <report:body>\n%3 </report:body>\n"
               "</report:content>\n")
        .arg(table.title.toHtmlEscaped(),
             layout.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"), body);
}

// Each row holds the column values padded or cut to names.size(), followed by the extra values.
// Those go in the same order their names are appended: title, company, date, the filters, then
// each total. The two lists must stay in step, since a template binds by name. A column's picture
// also formats its total.
PrintJob tableJob(const TablePrint& table)
{
    PrintJob job;
    job.templateName = tableTemplateName(table);
    const QStringList names = columnNames(table);
    job.names = names;
    QStringList footerNames;
    QVector<QVariant> extra;
    job.names << tablefields::Title << tablefields::Company << tablefields::PrintDate;
    // The print date is today's date at the time the job is built.
    extra << table.title << table.companyTitle << data::formatDate(QDate::currentDate());
    for (int i = 0; i < table.filterLines.size(); ++i) {
        job.names << tablefields::filter(i + 1);
        extra << table.filterLines[i];
    }
    for (int c = 0; c < table.columns.size(); ++c) {
        const QString picture = table.columns[c].picture;
        if (!picture.isEmpty())
            job.formats.picture({names[c]}, picture);
        if (hasFooter(table, c)) {
            const QString total = tablefields::footer(names[c]);
            job.names << total;
            extra << table.footers[c];
            if (!picture.isEmpty())
                job.formats.picture({total}, picture);
        }
    }
    // Without rows the heading, filters and footers still print, over one empty row.
    const QVector<QVector<QVariant>> rows =
        table.rows.isEmpty() ? QVector<QVector<QVariant>>{QVector<QVariant>()} : table.rows;
    job.rows.reserve(rows.size());
    // The row is taken by value, so resizing it leaves table.rows untouched.
    for (QVector<QVariant> row : rows) {
        row.resize(names.size());
        row += extra;
        job.rows.append(row);
    }
    job.chart = table.chart;
    return job;
}

namespace {

// The engine over the table's saved template, else the one made from its columns.
bool loadTable(ReportEngine& engine, const data::InstallPaths& paths, const TablePrint& table,
               const PrintJob& job)
{
    // A table without a report name has no saved template: it always prints the made one.
    const QString file =
        job.templateName.isEmpty() ? QString() : ReportFiles::templatePath(paths, job.templateName);
    // A saved template is used only when the name gives a path and the file exists. Otherwise the
    // made template is loaded under that same path, which is empty for an unnamed table.
    const bool loaded = !file.isEmpty() && QFileInfo::exists(file)
                            ? engine.load(file)
                            : engine.loadContent(generatedTemplate(table), file);
    if (!loaded)
        return false;
    // The rows are attached only after a template loaded; on failure engine.error() holds the
    // reason for the callers.
    setJobSource(engine, job);
    return true;
}

} // namespace

// Load errors are shown here. The dialog opens only when prepare() succeeds, and prepare() shows
// its own error otherwise.
void previewTable(QWidget* parent, const data::InstallPaths& paths, const TablePrint& table)
{
    ReportEngine engine;
    if (!loadTable(engine, paths, table, tableJob(table))) {
        ui::MessageBox::error(parent, engine.error());
        return;
    }
    ReportPreview preview(engine, parent);
    if (preview.prepare())
        preview.exec();
}

// The designer starts from the content the engine made. The result is true only when the user
// saved; a failed designer load returns false without a message from here.
bool designTable(QWidget* parent, const data::InstallPaths& paths, const TablePrint& table)
{
    ReportEngine engine;
    if (!loadTable(engine, paths, table, tableJob(table))) {
        ui::MessageBox::error(parent, engine.error());
        return false;
    }
    ReportDesigner designer(engine.fileName(), engine.newSource(), parent);
    designer.startFrom(engine.madeContent());
    if (!designer.load())
        return false;
    designer.exec();
    return designer.wasSaved();
}

// Returns the text lines of each prepared page. On a load or preparation failure it returns an
// empty list and, when error is given, the engine's reason.
QVector<QStringList> printedPages(const data::InstallPaths& paths, const TablePrint& table,
                                  QString* error)
{
    ReportEngine engine;
    QVector<QStringList> pages;
    if (loadTable(engine, paths, table, tableJob(table))) {
        if (const auto prepared = engine.prepare()) {
            for (int p = 0; p < prepared->pageCount(); ++p)
                pages.append(prepared->pageLines(p));
            return pages;
        }
    }
    if (error)
        *error = engine.error();
    return pages;
}

// Loads and writes the PDF in one step; either failure leaves the engine's reason in *error when
// error is given.
bool writePdf(const data::InstallPaths& paths, const TablePrint& table, const QString& pdfFile,
              QString* error)
{
    ReportEngine engine;
    if (loadTable(engine, paths, table, tableJob(table)) && engine.writePdf(pdfFile))
        return true;
    if (error)
        *error = engine.error();
    return false;
}

} // namespace printing
