#pragma once

#include <QVariant>
#include <QVector>

#include <cstdint>
#include <string>
#include <vector>

#include "db/Query.h"

namespace db {

// Rows of a dataset, column by column: every cell takes 8 bytes and a null bit;
// text lives in one shared byte arena. Half a million rows of 40 columns stay
// in a few hundred megabytes instead of one QVariant per cell.
class RowStore
{
public:
    void setFields(const QVector<FieldInfo>& fields);
    const QVector<FieldInfo>& fields() const { return m_fields; }
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_fields.size(); }

    // Appends the query's current row.
    void appendFromQuery(const Query& q);
    void insertRow(int at, const QVector<QVariant>& values);
    void setRow(int row, const QVector<QVariant>& values);
    void removeRow(int row);
    void clear();
    // Gives back the spare room left by growing, once all rows are read.
    void squeeze();

    bool isNull(int row, int column) const;
    QVariant value(int row, int column) const;
    QVector<QVariant> row(int row) const;
    void setValue(int row, int column, const QVariant& value);

    // Bytes held, for the benchmarks and the memory test.
    std::size_t memoryBytes() const;

    // Converts a value to what a column of the given kind holds (an invalid
    // QVariant for NULL); the same conversion that setValue() applies.
    static QVariant normalise(const FieldInfo& field, const QVariant& value);

private:
    struct Column
    {
        std::vector<std::int64_t> cells;
        std::vector<bool> nulls;
    };
    std::int64_t storeText(const QByteArray& utf8);
    QByteArray loadText(std::int64_t offset) const;
    void writeCell(int row, int column, const QVariant& value);

    QVector<FieldInfo> m_fields;
    std::vector<Column> m_columns;
    std::string m_arena;
    int m_rows = 0;
};

} // namespace db
