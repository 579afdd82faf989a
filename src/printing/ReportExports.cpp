/*
 * Turns a prepared report or its table into files other than PDF. CSV comes from the ReportTable
 * rows. Plain text, PNG pages and HTML or ODT documents are built from a PreparedReport, the text
 * kinds from its pageLines(). Every writer returns false and puts its reason into *error, which
 * must not be null. Byte outputs go through writeBytes, so a failed write leaves any earlier file
 * as it was.
 */
#include "printing/ReportExports.h"

#include <KReportRenderObjects>
#include <KReportRendererBase>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

#include <memory>

#include "data/NumberFormat.h"

namespace printing {

namespace {

// A field of the comma-separated export: numbers with a decimal comma and no grouping,
// dates and times as the program shows them, text quoted when it holds a separator.
QString csvField(const QVariant& v)
{
    // Invalid and null values both give an empty field, so a missing cell and a null cell look the
    // same.
    if (!v.isValid() || v.isNull())
        return QString();
    QString text;
    switch (static_cast<int>(v.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Every integer and floating type goes through the same pattern, so a field's look does
        // not depend on the stored numeric type.
        text = data::formatNumber(v, QStringLiteral("0.##########"));
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        text = data::formatDate(v);
        // A date-time gets its date and time joined by one space; a plain date gets no time part.
        if (v.type() == QVariant::DateTime)
            text += QLatin1Char(' ') + data::formatTime(v);
        break;
    case QMetaType::QTime:
        text = data::formatTime(v);
        break;
    case QMetaType::Bool:
        text = v.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
        break;
    case QMetaType::QByteArray:
    case QMetaType::QImage:
        // Returns before the quoting step, so raw bytes and pictures always give an empty field.
        return QString(); // a picture has no text
    default:
        text = v.toString();
    }
    // Inner quotes are doubled and the whole field is wrapped, so a;"b" becomes "a;""b""".
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

bool writeBytes(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit(). The && chain
    // stops at the first failing step, and a short write also counts as failure.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("\"%1\" dosyası yazılamadı.\n%2")
                 .arg(QDir::toNativeSeparators(fileName), file.errorString());
    return false;
}

double screenDpi()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    // Without a primary screen the pages are drawn at 96 dpi.
    return 96.0;
}

} // namespace

bool writeCsv(const ReportTable& table, const QString& fileName, QString* error)
{
    // The first line is the column names with the same separator as the rows.
    QStringList lines{table.names.join(QLatin1Char(';'))};
    for (const auto& row : table.rows) {
        QStringList fields;
        // Fields are taken per column name, so a short row gets empty trailing fields and cells
        // past the names are dropped.
        for (int c = 0; c < table.names.size(); ++c)
            fields << csvField(row.value(c));
        lines << fields.join(QLatin1Char(';'));
    }
    // Every line, the last one included, ends in CRLF, and the whole text is written as UTF-8.
    return writeBytes(
        fileName, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error);
}

bool writeText(const PreparedReport& prepared, const QString& fileName, QString* error)
{
    QStringList pages;
    for (int p = 0; p < prepared.pageCount(); ++p)
        pages << prepared.pageLines(p).join(QStringLiteral("\r\n"));
    return writeBytes(
        fileName, (pages.join(QStringLiteral("\r\n\f")) + QStringLiteral("\r\n")).toUtf8(), error);
}

bool writePictures(const PreparedReport& prepared, const QString& fileName, QStringList* written,
                   QString* error)
{
    ORODocument* document = prepared.document();
    // One page rectangle, in pixels at the screen's dpi, sizes every image; the prepared document
    // must be non-null.
    const QRect page = document->pageLayout().fullRectPixels(int(screenDpi()));
    KReportRendererFactory factory;
    std::unique_ptr<KReportRendererBase> renderer(factory.createInstance(QStringLiteral("screen")));
    const QFileInfo info(fileName);
    // With no pages nothing is written and the call still succeeds.
    for (int p = 0; p < prepared.pageCount(); ++p) {
        QImage image(page.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives in this inner block so painting is finished before the image is
            // saved.
            QPainter painter(&image);
            KReportRendererContext context;
            context.setPainter(&painter);
            if (!renderer || !renderer->render(context, document, p)) {
                *error = QStringLiteral("Sayfa %1 resme dönüştürülemedi.").arg(p + 1);
                return false;
            }
        }
        // For example, out.png over three pages gives out-1.png, out-2.png and out-3.png in the
        // same folder, and a name without a suffix gets .png. A single page keeps the chosen name
        // even with another suffix, though it is still saved as PNG.
        const QString file =
            prepared.pageCount() == 1
                ? fileName
                : info.dir().filePath(
                      QStringLiteral("%1-%2.%3")
                          .arg(info.completeBaseName())
                          .arg(p + 1)
                          .arg(info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix()));
        if (!image.save(file, "PNG")) {
            *error =
                QStringLiteral("\"%1\" dosyası yazılamadı.").arg(QDir::toNativeSeparators(file));
            return false;
        }
        *written << file;
    }
    return true;
}

bool writeDocument(const PreparedReport& prepared, const QString& title, bool html,
                   const QString& fileName, QString* error)
{
    QTextDocument document;
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(&document);
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const QStringList lines = prepared.pageLines(p);
        // Each page's table is as wide as its line with the most tabs, plus one; shorter lines
        // leave their last cells empty.
        int columns = 1;
        for (const QString& line : lines)
            columns = qMax(columns, line.count(QLatin1Char('\t')) + 1);
        // Every page after the first starts with a block that forces a page break, even when that
        // page has no lines.
        if (p > 0) {
            QTextBlockFormat pageBreak;
            pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(pageBreak);
        }
        if (lines.isEmpty())
            continue;
        QTextTableFormat format;
        format.setBorder(0);
        format.setCellPadding(2);
        QTextTable* table = cursor.insertTable(lines.size(), columns, format);
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines[r].split(QLatin1Char('\t'));
            for (int c = 0; c < cells.size(); ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(cells[c]);
        }
        // Moves the cursor out of the table, so the next page's break block follows the table
        // instead of landing in a cell.
        cursor.movePosition(QTextCursor::End);
    }
    // HTML goes out as UTF-8 bytes through writeBytes. ODT goes through Qt's own writer, whose
    // device error, if there is a device, is added to the reason.
    if (html)
        return writeBytes(fileName, document.toHtml("utf-8").toUtf8(), error);
    QTextDocumentWriter writer(fileName, "odf");
    if (!writer.write(&document)) {
        *error = QStringLiteral("\"%1\" dosyası yazılamadı.\n%2")
                     .arg(QDir::toNativeSeparators(fileName),
                          writer.device() ? writer.device()->errorString() : QString());
        return false;
    }
    return true;
}

} // namespace printing
