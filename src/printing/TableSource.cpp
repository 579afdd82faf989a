/*
 * Turns column names and rows of values into a KReportDataSource that the report library can walk.
 * setColumns fixes the columns and takes each column's format item and picture from the options.
 * addRow then converts each incoming row once, so later value() calls return text, picture bytes
 * or, for a value the row lacked, an invalid QVariant, instead of the original numbers. The move
 * methods and value() share the cursor m_at, which starts at 0. Subclasses use the protected
 * default constructor and must call setColumns before addRow, because setColumns clears the rows.
 */
#include "printing/TableSource.h"

#include "data/FormatItem.h"
#include "data/NumberFormat.h"

#include <QBuffer>
#include <QImage>

namespace printing {

TableSource::TableSource(const QStringList& names, const QVector<Row>& rows, const Formats& options)
{
    // Columns are set first because setColumns empties m_rows, and reserving after that keeps the
    // space.
    setColumns(names, options);
    m_rows.reserve(rows.size());
    for (const Row& row : rows)
        addRow(row);
}

std::function<KReportDataSource*()>
TableSource::factory(const QStringList& names, const QVector<Row>& rows, const Formats& options)
{
    // The lambda holds its own copies of the table, so it stays usable after the caller's vectors
    // are gone; each call returns a fresh source whose cursor starts at the first row.
    return [names, rows, options]() -> KReportDataSource* {
        return new TableSource(names, rows, options);
    };
}

void TableSource::setColumns(const QStringList& names, const Formats& options)
{
    m_names = names;
    // Both vectors are sized to the column count, so m_formats[c] and m_pictures[c] line up with
    // m_names[c].
    m_formats = QVector<const data::FormatItem*>(names.size(), nullptr);
    m_pictures = QVector<QString>(names.size());
    for (int c = 0; c < names.size(); ++c) {
        m_formats[c] = options.formatOf(names[c]);
        m_pictures[c] = options.pictureOf(names[c]);
    }
    // Changing the columns drops every row already added, along with the cursor position.
    m_rows.clear();
    m_at = 0;
}

void TableSource::addRow(const Row& values)
{
    // The row always has one cell per column: extra incoming values are dropped and missing ones
    // stay invalid QVariants. For example, three columns and a two-value row leave cell 2 invalid.
    Row row(m_names.size());
    for (int c = 0; c < m_names.size() && c < values.size(); ++c) {
        const QVariant& v = values[c];
        // A QImage is stored as PNG bytes, the form an image item prints from.
        if (v.type() == QVariant::Image)
            row[c] = pictureData(v.value<QImage>());
        else if (v.type() == QVariant::ByteArray)
            row[c] = v; // picture bytes for an image item, as they are
        else
            row[c] = display(v, m_formats[c], m_pictures[c]);
    }
    m_rows.append(row);
}

QByteArray TableSource::pictureData(const QImage& image)
{
    // The buffer writes straight into bytes, which is returned once save has run.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString TableSource::display(const QVariant& value, const data::FormatItem* format,
                             const QString& picture)
{
    // A null value of any type, including a null number, reads as empty text rather than 0.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.type()) {
    case QVariant::Date:
    case QVariant::DateTime:
        return data::formatDate(value);
    case QVariant::Time:
        return data::formatTime(value);
    case QVariant::Bool:
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Double:
        // The column's format item wins over its picture. With neither, a double goes through the
        // 0.########## picture and integers go through plain toString.
        if (format)
            return format->display(value);
        if (!picture.isEmpty())
            return data::formatNumber(value, picture);
        if (value.type() == QVariant::Double)
            return data::formatNumber(value, QStringLiteral("0.##########"));
        return value.toString();
    default:
        return value.toString();
    }
}

bool TableSource::open()
{
    m_at = 0;
    return true;
}

bool TableSource::close()
{
    return true;
}

bool TableSource::moveNext()
{
    // With no rows m_at stays 0 and this returns false; on the last row the cursor stays put.
    if (m_at + 1 >= m_rows.size())
        return false;
    ++m_at;
    return true;
}

bool TableSource::movePrevious()
{
    if (m_at <= 0)
        return false;
    --m_at;
    return true;
}

bool TableSource::moveFirst()
{
    m_at = 0;
    // The cursor goes to 0 even when there are no rows; the return value says whether a row is
    // there.
    return !m_rows.isEmpty();
}

bool TableSource::moveLast()
{
    // qMax keeps the cursor at 0 for an empty table, where size() - 1 would be -1.
    m_at = qMax(0, m_rows.size() - 1);
    return !m_rows.isEmpty();
}

qint64 TableSource::at() const
{
    return m_at;
}

qint64 TableSource::recordCount() const
{
    return m_rows.size();
}

int TableSource::fieldNumber(const QString& field) const
{
    // Names match regardless of case, and the first of two equal names wins; no match gives -1,
    // which value() turns into an invalid QVariant.
    for (int c = 0; c < m_names.size(); ++c)
        if (m_names[c].compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QStringList TableSource::fieldNames() const
{
    return m_names;
}

QVariant TableSource::value(int pos) const
{
    // An out-of-range cursor (as in an empty table) or column gives an invalid QVariant instead of
    // indexing past the vectors.
    if (m_at < 0 || m_at >= m_rows.size() || pos < 0 || pos >= m_names.size())
        return QVariant();
    return m_rows[m_at][pos];
}

QVariant TableSource::value(const QString& field) const
{
    return value(fieldNumber(field));
}

QStringList TableSource::dataSourceNames() const
{
    return {};
}

QString TableSource::sourceName() const
{
    return QStringLiteral("table");
}

} // namespace printing
