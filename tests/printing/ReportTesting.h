/*
 * Provides helpers for the printing tests: a report template string built from a shared style and
 * three detail fields, a whole-buffer file writer, and a page counter that scans a PDF's raw
 * bytes. The template and the writer are independent; a test writes the template or other output
 * with writeFile and checks the printed result with pdfPages.
 */
#pragma once

// What the report tests share: a small tanker template written by the test, a file
// writer and a page count read from a PDF.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace printingtest {

// A4 with 1 cm margins, a 1.7 cm page header and 2 cm detail rows: 13 rows a page.
inline QString tankerTemplate(const QString& nameSource = QStringLiteral("TANKERADI"))
{
    // The same style markup goes inside the header label and each of the three fields, so every
    // item gets this font, colour and line style.
    const QString style =
        QStringLiteral("<report:text-style fo:font-family=\"DejaVu Sans\" fo:font-size=\"10\" "
                       "fo:font-weight=\"normal\" fo:foreground-color=\"#000000\" "
                       "fo:background-color=\"#ffffff\" fo:background-opacity=\"0%\"/>"
                       "<report:line-style report:line-color=\"#000000\" report:line-weight=\"0\" "
                       "report:line-style=\"nopen\"/>");
    // Builds one report:field element. The source is HTML-escaped because it is placed inside an
    // attribute value, so a source containing a quote or an ampersand still gives well-formed XML.
    auto field = [&](const QString& name, const QString& source, const QString& x) {
        // The multi-argument arg fills %1 to %4 in one pass, so a percent sign inside the name or
        // source is not expanded again.
        return QStringLiteral("<report:field report:name=\"%1\" report:item-data-source=\"%2\" "
                              "svg:x=\"%3\" svg:y=\"0.2cm\" svg:width=\"5cm\" svg:height=\"0.8cm\" "
                              "report:horizontal-align=\"left\" report:vertical-align=\"center\" "
                              "report:z-index=\"1\">%4</report:field>")
            .arg(name, source.toHtmlEscaped(), x, style);
    };
    // %1 takes the header label's style; %2 to %4 take the three fields at x 0, 6 and 12 cm, each
    // 5 cm wide, so the row spans 17 cm.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
               "<report:title>Tankerler</report:title>"
               "<report:page-style report:print-orientation=\"portrait\" fo:margin-top=\"1cm\" "
               "fo:margin-bottom=\"1cm\" fo:margin-left=\"1cm\" fo:margin-right=\"1cm\" "
               "report:page-size=\"A4\">predefined</report:page-style>"
               "<report:body>"
               "<report:section svg:height=\"1.7cm\" fo:background-color=\"#ffffff\" "
               "report:section-type=\"header-page-any\">"
               "<report:label report:name=\"baslik\" report:caption=\"Tanker Listesi\" "
               "svg:x=\"0cm\" svg:y=\"0.2cm\" svg:width=\"8cm\" svg:height=\"1cm\" "
               "report:horizontal-align=\"left\" report:vertical-align=\"center\" "
               "report:z-index=\"0\">%1</report:label>"
               "</report:section>"
               "<report:detail><report:section svg:height=\"2cm\" fo:background-color=\"#ffffff\" "
               "report:section-type=\"detail\">%2%3%4</report:section></report:detail>"
               "</report:body></report:content>\n")
        .arg(style, field(QStringLiteral("ad"), nameSource, QStringLiteral("0cm")),
             field(QStringLiteral("kapasite"), QStringLiteral("KAPASITESI"), QStringLiteral("6cm")),
             field(QStringLiteral("baslangic"), QStringLiteral("BASLANGICMIKTARI"),
                   QStringLiteral("12cm")));
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Returns true only when the file opens and every byte is written; a short write returns
    // false. WriteOnly replaces any existing content.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns -1 when the file cannot be opened; otherwise returns the number of page objects found.
inline int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The negative lookahead skips "/Type /Pages" tree nodes, so only single page dictionaries are
    // counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    const QByteArray bytes = f.readAll();
    int count = 0;
    // Latin-1 maps each byte to exactly one character, so the binary parts of the PDF decode
    // without loss or error.
    for (auto it = page.globalMatch(QString::fromLatin1(bytes.constData(), bytes.size()));
         it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace printingtest
