/*
 * Turns long rows into a pivot table. setRows finds the declared row, column and value fields
 * among the given field names, collects the distinct row and column keys by identity, sorts and
 * indexes them, then adds every row's figures into flat Sum arrays for cells, row totals, column
 * totals and grand totals. The table methods (figure, text, headerPath, data) compute everything
 * from column arithmetic over keyColumnCount() and valueCount() and read those arrays. A change in
 * a value's format item only re-announces the display text of the whole table.
 */
#include "grid/PivotModel.h"

#include <QDate>
#include <QDateTime>
#include <QFont>

#include <algorithm>

#include "data/FormatItem.h"
#include "data/NumberFormat.h"
#include "data/TurkishText.h"

namespace grid {

namespace {

const QString kTotal = QStringLiteral("Toplam");

bool isEmpty(const QVariant& v)
{
    // A part counts as empty when it is invalid or null; both kinds end up as the same empty key
    // part.
    return !v.isValid() || v.isNull();
}

// Orders two parts of keys: empty first, then numbers by value, dates and times by
// time, text the Turkish way.
int comparePart(const QVariant& a, const QVariant& b)
{
    // An empty part sorts before a filled one: a empty and b filled gives 0 - 1 = -1, and two
    // empty parts compare equal.
    if (isEmpty(a) || isEmpty(b))
        return int(!isEmpty(a)) - int(!isEmpty(b));
    // Parts of different kinds, such as a number and a text, fall through to the text comparison.
    if (data::isNumber(a) && data::isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.type() == QVariant::Date && b.type() == QVariant::Date)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (a.type() == QVariant::DateTime && b.type() == QVariant::DateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    const int folded =
        data::compareTurkish(data::foldTurkish(a.toString()), data::foldTurkish(b.toString()));
    // When the folded texts compare equal, the raw strings break the tie so that differing texts
    // still get a fixed order.
    return folded != 0 ? folded : a.toString().compare(b.toString());
}

bool keyLess(const PivotModel::Key& a, const PivotModel::Key& b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        const int c = comparePart(a[i], b[i]);
        if (c != 0)
            return c < 0;
    }
    // Only when every shared part is equal does length decide, so a key that is a prefix of a
    // longer one comes first.
    return a.size() < b.size();
}

// The identity of a key for look-ups: its parts with their kind, so 1 and "1" differ
// and a whole number read as 1 and as 1.0 do not.
QString identity(const PivotModel::Key& key)
{
    QString id;
    for (const QVariant& part : key) {
        // Numbers are written with 17 significant digits so that distinct doubles keep distinct
        // identities. Other parts carry their variant type, so a date and the same date as text do
        // not collide.
        if (isEmpty(part))
            id += QLatin1String("n|");
        else if (data::isNumber(part))
            id += QLatin1String("d") + QString::number(part.toDouble(), 'g', 17) + QLatin1Char('|');
        else
            id += QString::number(int(part.type())) + QLatin1Char(':') + part.toString() +
                  QChar(0x1f);
    }
    return id;
}

// A figure as a double, invalid when empty.
QVariant number(const QVariant& v)
{
    if (isEmpty(v))
        return QVariant();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that does not convert to a double becomes invalid, and setRows then skips it just
    // like an empty one.
    return ok ? QVariant(d) : QVariant();
}

} // namespace

PivotModel::PivotModel(PivotDeclaration declaration, QObject* parent)
    : QAbstractTableModel(parent), m_declaration(std::move(declaration))
{
    // Sized before any rows arrive so that grandTotal() can index the array on a model that
    // setRows has not filled.
    m_grandTotals.resize(valueCount());
    for (const PivotValue& v : m_declaration.values) {
        if (!v.format)
            continue;
        connect(v.format, &data::FormatItem::changed, this, [this] {
            // Only the shown text depends on the format, so one DisplayRole change covers the
            // whole table. An empty table is skipped because index(0, 0) would be invalid there.
            if (rowCount() > 0 && columnCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                                 {Qt::DisplayRole});
        });
    }
}

void PivotModel::setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows)
{
    // Names match without regard to case; a declared field missing from the names gets -1 and is
    // read as empty.
    const auto indexOf = [&fields](const QString& name) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    QVector<int> rowParts;
    for (const QString& f : m_declaration.rowFields)
        rowParts << indexOf(f);
    QVector<int> columnParts;
    for (const QString& f : m_declaration.columnFields)
        columnParts << indexOf(f);
    QVector<int> valueParts;
    for (const PivotValue& v : m_declaration.values)
        valueParts << indexOf(v.field);
    const auto keyOf = [](const QVector<QVariant>& row, const QVector<int>& parts) {
        Key key;
        key.reserve(parts.size());
        for (int p : parts)
            key << (p >= 0 && p < row.size() && !isEmpty(row[p]) ? row[p] : QVariant());
        return key;
    };

    beginResetModel();
    // The keys, sorted, then every row summed into its cell.
    QHash<QString, Key> rowKeys;
    QHash<QString, Key> columnKeys;
    for (const QVector<QVariant>& row : rows) {
        const Key r = keyOf(row, rowParts);
        rowKeys.insert(identity(r), r);
        const Key c = keyOf(row, columnParts);
        columnKeys.insert(identity(c), c);
    }
    m_rowKeys = rowKeys.values().toVector();
    m_columnKeys = columnKeys.values().toVector();
    // The hashes give no order, so sorting alone decides the order of the table's rows and
    // columns.
    std::sort(m_rowKeys.begin(), m_rowKeys.end(), keyLess);
    std::sort(m_columnKeys.begin(), m_columnKeys.end(), keyLess);
    m_rowIndex.clear();
    m_columnIndex.clear();
    for (int i = 0; i < m_rowKeys.size(); ++i)
        m_rowIndex.insert(identity(m_rowKeys[i]), i);
    for (int i = 0; i < m_columnKeys.size(); ++i)
        m_columnIndex.insert(identity(m_columnKeys[i]), i);

    const int values = valueCount();
    // The arrays are flat and cellIndex lays them out as [row key][column key][value]. With 3 row
    // keys, 4 column keys and 2 values there are 24 cells, and cell (1, 2, 1) sits at (1*4+2)*2+1
    // = 13.
    m_cells = QVector<Sum>(m_rowKeys.size() * m_columnKeys.size() * values);
    m_rowTotals = QVector<Sum>(m_rowKeys.size() * values);
    m_columnTotals = QVector<Sum>(m_columnKeys.size() * values);
    m_grandTotals = QVector<Sum>(values);
    for (const QVector<QVariant>& row : rows) {
        // The second pass rebuilds each row's keys. The first pass indexed the same identities, so
        // these look-ups find their keys.
        const int r = m_rowIndex.value(identity(keyOf(row, rowParts)));
        const int c = m_columnIndex.value(identity(keyOf(row, columnParts)));
        for (int v = 0; v < values; ++v) {
            const int p = valueParts[v];
            const QVariant figure = p >= 0 && p < row.size() ? number(row[p]) : QVariant();
            // A missing or non-numeric figure leaves the Sums untouched; present stays false, and
            // the cell shows as empty rather than zero.
            if (!figure.isValid())
                continue;
            const double x = figure.toDouble();
            m_cells[cellIndex(r, c, v)].add(x);
            m_rowTotals[r * values + v].add(x);
            m_columnTotals[c * values + v].add(x);
            m_grandTotals[v].add(x);
        }
    }
    endResetModel();
}

void PivotModel::clear()
{
    // With no rows there are no keys, so rowCount() becomes 0 and only the key columns and any
    // total columns remain.
    setRows({}, {});
}

int PivotModel::cellIndex(int rowKey, int columnKey, int value) const
{
    return (rowKey * m_columnKeys.size() + columnKey) * valueCount() + value;
}

int PivotModel::rowKeyIndex(const Key& key) const
{
    return m_rowIndex.value(identity(key), -1);
}

int PivotModel::columnKeyIndexOf(const Key& key) const
{
    return m_columnIndex.value(identity(key), -1);
}

QVariant PivotModel::cell(const Key& rowKey, const Key& columnKey, int value) const
{
    const int r = rowKeyIndex(rowKey);
    const int c = columnKeyIndexOf(columnKey);
    if (r < 0 || c < 0 || value < 0 || value >= valueCount())
        return QVariant();
    return m_cells[cellIndex(r, c, value)].figure();
}

QVariant PivotModel::rowTotal(const Key& rowKey, int value) const
{
    const int r = rowKeyIndex(rowKey);
    if (r < 0 || value < 0 || value >= valueCount())
        return QVariant();
    return m_rowTotals[r * valueCount() + value].figure();
}

QVariant PivotModel::columnTotal(const Key& columnKey, int value) const
{
    const int c = columnKeyIndexOf(columnKey);
    if (c < 0 || value < 0 || value >= valueCount())
        return QVariant();
    return m_columnTotals[c * valueCount() + value].figure();
}

QVariant PivotModel::grandTotal(int value) const
{
    if (value < 0 || value >= valueCount())
        return QVariant();
    return m_grandTotals[value].figure();
}

bool PivotModel::isTotalColumn(int column) const
{
    // Total columns follow the key and cell columns. With 1 row field, 4 column keys and 2 values
    // they are columns 9 and 10.
    const int first = keyColumnCount() + m_columnKeys.size() * valueCount();
    return !m_declaration.columnFields.isEmpty() && column >= first && column < columnCount();
}

int PivotModel::columnKeyIndex(int column) const
{
    const int c = column - keyColumnCount();
    // Cell columns run value by value inside each column key. With 2 values and 1 key column,
    // column 6 gives c = 5 and key 5 / 2 = 2. Total columns give c at or past keys times values,
    // which yields -1.
    if (c < 0 || valueCount() == 0 || c >= m_columnKeys.size() * valueCount())
        return -1;
    return c / valueCount();
}

int PivotModel::valueIndex(int column) const
{
    const int c = column - keyColumnCount();
    if (c < 0 || column >= columnCount() || valueCount() == 0)
        return -1;
    // The modulo also fits total columns, which hold one column per value in order: column 9 gives
    // c = 8, which is value 0.
    return c % valueCount();
}

QString PivotModel::columnName(int column) const
{
    if (isKeyColumn(column))
        return m_declaration.rowFields[column].toUpper();
    const int v = valueIndex(column);
    if (v < 0)
        return QString();
    const QString value = m_declaration.values[v].field.toUpper();
    if (isTotalColumn(column))
        return value + QLatin1Char('@') + kTotal;
    QStringList parts;
    for (const QVariant& part : m_columnKeys[columnKeyIndex(column)])
        parts << (isEmpty(part) ? QString() : part.toString());
    // An empty key part leaves an empty text between the dots.
    return value + QLatin1Char('@') + parts.join(QLatin1Char('.'));
}

QVariant PivotModel::figure(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    const bool totalRow = isTotalRow(row);
    if (isKeyColumn(column))
        return totalRow ? QVariant() : m_rowKeys[row][column];
    const int v = valueIndex(column);
    if (isTotalColumn(column))
        return totalRow ? m_grandTotals[v].figure() : m_rowTotals[row * valueCount() + v].figure();
    const int c = columnKeyIndex(column);
    return totalRow ? m_columnTotals[c * valueCount() + v].figure()
                    : m_cells[cellIndex(row, c, v)].figure();
}

QString PivotModel::picture(int value) const
{
    if (value < 0 || value >= valueCount())
        return QString();
    const PivotValue& v = m_declaration.values[value];
    // A format item's display format wins, then its default picture; the declared picture is used
    // only when the value has no item.
    if (v.format)
        return v.format->displayFormat().isEmpty() ? v.format->defaultPicture()
                                                   : v.format->displayFormat();
    return v.picture;
}

QString PivotModel::valueText(int value, const QVariant& figure) const
{
    if (!figure.isValid())
        return QString();
    const PivotValue& v = m_declaration.values[value];
    if (v.format)
        return v.format->display(figure);
    // Without an item or a declared picture, a fixed default picture formats the figure.
    return data::formatNumber(figure, v.picture.isEmpty() ? QStringLiteral(",0.##") : v.picture);
}

QString PivotModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    if (isKeyColumn(column)) {
        if (isTotalRow(row))
            return column == 0 ? kTotal : QString();
        return m_declaration.textOf(m_declaration.rowFields[column], m_rowKeys[row][column]);
    }
    return valueText(valueIndex(column), figure(row, column));
}

int PivotModel::headerLevels() const
{
    // Two column fields with 3 values give 3 lines; no column fields and one value still give 1.
    return std::max(1, int(m_declaration.columnFields.size()) + (valueCount() > 1 ? 1 : 0));
}

QStringList PivotModel::headerPath(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    if (isKeyColumn(column))
        return {m_declaration.caption(m_declaration.rowFields[column])};
    const int v = valueIndex(column);
    QStringList path;
    if (isTotalColumn(column)) {
        path << kTotal;
    } else {
        const Key& key = m_columnKeys[columnKeyIndex(column)];
        for (int i = 0; i < key.size(); ++i)
            path << m_declaration.textOf(m_declaration.columnFields[i], key[i]);
    }
    // With one value its caption is added only when the path is otherwise empty, as with no column
    // fields, where the key has no parts. With 2 values the column key {2025} gives ["2025", value
    // caption].
    if (valueCount() > 1 || path.isEmpty())
        path << m_declaration.values[v].caption;
    return path;
}

bool PivotModel::sharesHeaderCell(int a, int b, int level) const
{
    if (a == b)
        return true;
    if (isKeyColumn(a) || isKeyColumn(b) || a < 0 || b < 0 || a >= columnCount() ||
        b >= columnCount())
        return false;
    if (isTotalColumn(a) || isTotalColumn(b))
        return isTotalColumn(a) && isTotalColumn(b) && level == 0 && valueCount() > 1;
    const int fields = m_declaration.columnFields.size();
    if (level >= fields)
        return false; // the value captions: one per column
    const Key& x = m_columnKeys[columnKeyIndex(a)];
    const Key& y = m_columnKeys[columnKeyIndex(b)];
    // Columns share a line when every part down to it matches: {2025, 3} and {2025, 4} share level
    // 0 but not level 1. Comparing identities lets 1 and 1.0 match.
    for (int i = 0; i <= level; ++i)
        if (identity({x[i]}) != identity({y[i]}))
            return false;
    return true;
}

int PivotModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The totals row exists only once a row key does.
    return m_rowKeys.isEmpty() ? 0 : m_rowKeys.size() + 1;
}

int PivotModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int totals = m_declaration.columnFields.isEmpty() ? 0 : valueCount();
    // Without column fields every row carries the same empty column key, whose cells already are
    // the row totals, so no separate total columns are added.
    return keyColumnCount() + m_columnKeys.size() * valueCount() + totals;
}

QVariant PivotModel::data(const QModelIndex& index, int role) const
{
    // The check rejects indexes that are invalid, belong to another model or lie out of range, and
    // indexes that have a valid parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::EditRole:
        return figure(row, column);
    case Qt::TextAlignmentRole:
        if (isKeyColumn(column))
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (isTotalRow(row) || isTotalColumn(column)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant PivotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section >= 0 && section < rowCount() ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= columnCount())
        return QVariant();
    return headerPath(section).join(QLatin1Char(' '));
}

} // namespace grid
