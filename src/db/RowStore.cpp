/*
 * Keeps a dataset's rows column by column: each cell is one 64-bit integer plus a null flag, and
 * Text, Memo and Binary cells hold an offset into one shared byte arena. Rows come in either
 * straight from a Query positioned on a row, through its raw accessors, or as QVariants that
 * normalise() converts and writeCell() packs. value() unpacks a cell by its column's FieldType, so
 * a cell means something only under the FieldInfo given to setFields(). setFields() must come
 * before any row is added, since it rebuilds the columns to match the field list.
 */
#include "db/RowStore.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

#include "db/DbError.h"

namespace db {

namespace {

// Units of 1/10000 second in one day (86400 seconds times 10000), the same scale as
// Query::rawTime.
constexpr qint64 kTimeUnitsPerDay = 864000000;

// Multiplies up from 1, so n of zero or less gives 1 and a Decimal of scale 0 divides by 1; scale
// 2 gives 100.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// The double's bit pattern is copied into an integer so Double cells can share the int64 cell
// vector; doubleOf() reverses it bit for bit.
std::int64_t bitsOf(double d)
{
    std::int64_t x;
    std::memcpy(&x, &d, sizeof(x));
    return x;
}

double doubleOf(std::int64_t x)
{
    double d;
    std::memcpy(&d, &x, sizeof(d));
    return d;
}

} // namespace

// New fields drop every row, because old cells would otherwise be read under the new types.
void RowStore::setFields(const QVector<FieldInfo>& fields)
{
    m_fields = fields;
    clear();
}

void RowStore::clear()
{
    // One empty Column per field; from here on every column holds exactly m_rows cells and m_rows
    // null flags.
    m_columns.assign(static_cast<size_t>(m_fields.size()), Column());
    m_arena.clear();
    m_arena.shrink_to_fit();
    m_rows = 0;
}

void RowStore::squeeze()
{
    for (Column& col : m_columns) {
        col.cells.shrink_to_fit();
        col.nulls.shrink_to_fit();
    }
    m_arena.shrink_to_fit();
}

// Appends a 4-byte length and then the bytes, and returns the offset of the length. With an empty
// arena, "abc" gets offset 0 and the arena grows to 7 bytes; the next text gets offset 7. The
// arena only grows: rewriting a text cell stores a new copy and leaves the old bytes in place
// until clear().
std::int64_t RowStore::storeText(const QByteArray& utf8)
{
    const std::int64_t offset = static_cast<std::int64_t>(m_arena.size());
    const std::uint32_t n = static_cast<std::uint32_t>(utf8.size());
    m_arena.append(reinterpret_cast<const char*>(&n), sizeof(n));
    m_arena.append(utf8.constData(), n);
    return offset;
}

// The offset must be one that storeText() returned, so that the 4-byte length prefix sits there.
QByteArray RowStore::loadText(std::int64_t offset) const
{
    std::uint32_t n;
    std::memcpy(&n, m_arena.data() + offset, sizeof(n));
    return QByteArray(m_arena.data() + offset + sizeof(n), static_cast<int>(n));
}

// The query must be on a row and its columns must match setFields() in order and type, because
// column c is read with the raw accessor chosen by m_fields[c].type.
void RowStore::appendFromQuery(const Query& q)
{
    const int n = m_fields.size();
    for (int c = 0; c < n; ++c) {
        Column& col = m_columns[static_cast<size_t>(c)];
        if (q.isNull(c)) {
            // A null still gets a placeholder cell so this column keeps the same length as the
            // others.
            col.cells.push_back(0);
            col.nulls.push_back(true);
            continue;
        }
        std::int64_t cell = 0;
        switch (m_fields[c].type) {
        case FieldType::Integer:
        case FieldType::Decimal:
        case FieldType::Boolean:
            cell = q.rawInteger(c);
            break;
        case FieldType::Double:
            cell = bitsOf(q.rawDouble(c));
            break;
        case FieldType::Date:
            cell = q.rawDate(c);
            break;
        case FieldType::Time:
            cell = q.rawTime(c);
            break;
        case FieldType::Timestamp:
            cell = q.rawTimestamp(c);
            break;
        case FieldType::Text:
        case FieldType::Memo:
        case FieldType::Binary:
            cell = storeText(q.rawText(c));
            break;
        }
        col.cells.push_back(cell);
        col.nulls.push_back(false);
    }
    // The row count goes up only once every column has its entry.
    ++m_rows;
}

bool RowStore::isNull(int row, int column) const
{
    return m_columns[static_cast<size_t>(column)].nulls[static_cast<size_t>(row)];
}

QVariant RowStore::value(int row, int column) const
{
    const Column& col = m_columns[static_cast<size_t>(column)];
    if (col.nulls[static_cast<size_t>(row)])
        return QVariant();
    const std::int64_t cell = col.cells[static_cast<size_t>(row)];
    const FieldInfo& f = m_fields[column];
    switch (f.type) {
    // Columns not marked wide come back as int, wide ones as qlonglong.
    case FieldType::Integer:
        return f.wide ? QVariant(static_cast<qlonglong>(cell)) : QVariant(static_cast<int>(cell));
    case FieldType::Decimal:
        // The scaled integer divided by 10^scale: cell 12345 at scale 2 reads as 123.45.
        return static_cast<double>(cell) / static_cast<double>(pow10(f.scale));
    case FieldType::Boolean:
        return cell != 0;
    case FieldType::Double:
        return doubleOf(cell);
    case FieldType::Date:
        return QDate::fromJulianDay(cell);
    case FieldType::Time:
        // Dividing the time units by 10 gives milliseconds, so anything below a millisecond is
        // dropped.
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(cell / 10));
    case FieldType::Timestamp:
        // Division gives the Julian day and the remainder the time of day: a remainder of
        // 360000000 units is 36000000 ms, which is 10:00.
        return QDateTime(
            QDate::fromJulianDay(cell / kTimeUnitsPerDay),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>((cell % kTimeUnitsPerDay) / 10)));
    case FieldType::Text:
    case FieldType::Memo:
        return QString::fromUtf8(loadText(cell));
    case FieldType::Binary:
        return loadText(cell);
    }
    return QVariant();
}

QVector<QVariant> RowStore::row(int row) const
{
    QVector<QVariant> values(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c)
        values[c] = value(row, c);
    return values;
}

// Null and invalid values become NULL; a blank string counts as NULL for every column except Text
// and Memo, which keep it as text. A value that cannot be converted reaches the throw at the end.
QVariant RowStore::normalise(const FieldInfo& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    // An empty text in a non-text field means "no value".
    if (value.type() == QVariant::String && value.toString().trimmed().isEmpty() &&
        field.type != FieldType::Text && field.type != FieldType::Memo)
        return QVariant();
    bool ok = true;
    switch (field.type) {
    case FieldType::Integer: {
        // A double going into an Integer column is rounded half away from zero: 2.5 gives 3 and
        // -2.5 gives -3.
        if (value.type() == QVariant::Double)
            return field.wide ? QVariant(static_cast<qlonglong>(std::llround(value.toDouble())))
                              : QVariant(static_cast<int>(std::lround(value.toDouble())));
        const qlonglong v = value.toLongLong(&ok);
        if (!ok)
            break;
        return field.wide ? QVariant(v) : QVariant(static_cast<int>(v));
    }
    case FieldType::Decimal: {
        const double v = value.toDouble(&ok);
        if (!ok)
            break;
        const double f = static_cast<double>(pow10(field.scale));
        // Rounded to the column's decimals: 1.236 at scale 2 becomes 123.6, rounds to 124, and
        // comes back as 1.24.
        return static_cast<double>(std::llround(v * f)) / f;
    }
    case FieldType::Double: {
        const double v = value.toDouble(&ok);
        if (!ok)
            break;
        return v;
    }
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Date:
        if (value.type() == QVariant::DateTime)
            return value.toDateTime().date();
        // A string in the form dd.MM.yyyy is tried before QVariant's own date conversion.
        if (value.type() == QVariant::String) {
            const QDate d = QDate::fromString(value.toString(), QStringLiteral("dd.MM.yyyy"));
            if (d.isValid())
                return d;
        }
        if (!value.toDate().isValid())
            break;
        return value.toDate();
    case FieldType::Time:
        if (value.type() == QVariant::DateTime)
            return value.toDateTime().time();
        if (!value.toTime().isValid())
            break;
        return value.toTime();
    case FieldType::Timestamp:
        // A plain date becomes a timestamp at midnight.
        if (value.type() == QVariant::Date)
            return QDateTime(value.toDate(), QTime(0, 0));
        if (!value.toDateTime().isValid())
            break;
        return value.toDateTime();
    case FieldType::Text:
    case FieldType::Memo:
        return value.toString();
    case FieldType::Binary:
        return value.toByteArray();
    }
    // Reached only through a break: a number that does not parse, or a date, time or timestamp
    // that does not convert. Boolean, Text, Memo and Binary never get here.
    throw DbError::usage(
        QStringLiteral("\"%1\" alanına geçersiz değer: %2").arg(field.name, value.toString()));
}

// Normalises and then packs with the same layout as appendFromQuery(), so written cells read back
// like loaded ones. normalise() can throw before the cell is touched, so a refused value leaves
// the old cell as it was.
void RowStore::writeCell(int row, int column, const QVariant& raw)
{
    const FieldInfo& f = m_fields[column];
    const QVariant v = normalise(f, raw);
    Column& col = m_columns[static_cast<size_t>(column)];
    const size_t r = static_cast<size_t>(row);
    if (!v.isValid()) {
        col.cells[r] = 0;
        col.nulls[r] = true;
        return;
    }
    std::int64_t cell = 0;
    switch (f.type) {
    case FieldType::Integer:
        cell = v.toLongLong();
        break;
    case FieldType::Decimal:
        // The normalised value is already rounded, so scaling it back is exact in practice: 1.24
        // at scale 2 stores 124.
        cell = std::llround(v.toDouble() * static_cast<double>(pow10(f.scale)));
        break;
    case FieldType::Boolean:
        cell = v.toBool() ? 1 : 0;
        break;
    case FieldType::Double:
        cell = bitsOf(v.toDouble());
        break;
    case FieldType::Date:
        cell = v.toDate().toJulianDay();
        break;
    case FieldType::Time:
        // Milliseconds times 10 give the 1/10000-second units that value() divides back.
        cell = static_cast<std::int64_t>(v.toTime().msecsSinceStartOfDay()) * 10;
        break;
    case FieldType::Timestamp: {
        const QDateTime dt = v.toDateTime();
        cell = dt.date().toJulianDay() * kTimeUnitsPerDay +
               static_cast<std::int64_t>(dt.time().msecsSinceStartOfDay()) * 10;
        break;
    }
    case FieldType::Text:
    case FieldType::Memo:
        // A rewritten text appends a new copy to the arena; the old one is not reclaimed.
        cell = storeText(v.toString().toUtf8());
        break;
    case FieldType::Binary:
        cell = storeText(v.toByteArray());
        break;
    }
    col.cells[r] = cell;
    col.nulls[r] = false;
}

void RowStore::setValue(int row, int column, const QVariant& value)
{
    writeCell(row, column, value);
}

// Opens a NULL row in every column first and then fills it. If any value is refused, the row is
// removed again, so columns and m_rows are as before and the error goes on to the caller.
void RowStore::insertRow(int at, const QVector<QVariant>& values)
{
    for (Column& col : m_columns) {
        col.cells.insert(col.cells.begin() + at, 0);
        col.nulls.insert(col.nulls.begin() + at, true);
    }
    ++m_rows;
    try {
        setRow(at, values);
    } catch (...) {
        removeRow(at);
        throw;
    }
}

// Missing trailing values are written as NULL and extra ones are ignored. A throw part way through
// leaves the earlier columns of the row already written.
void RowStore::setRow(int row, const QVector<QVariant>& values)
{
    for (int c = 0; c < m_fields.size(); ++c)
        writeCell(row, c, c < values.size() ? values[c] : QVariant());
}

// The row's text bytes stay in the arena.
void RowStore::removeRow(int row)
{
    for (Column& col : m_columns) {
        col.cells.erase(col.cells.begin() + row);
        col.nulls.erase(col.nulls.begin() + row);
    }
    --m_rows;
}

// Counts capacities rather than sizes, and each column's null flags as capacity / 8 bytes.
std::size_t RowStore::memoryBytes() const
{
    std::size_t bytes = m_arena.capacity();
    for (const Column& col : m_columns)
        bytes += col.cells.capacity() * sizeof(std::int64_t) + col.nulls.capacity() / 8;
    return bytes;
}

} // namespace db
