/*
 * Copies a db::Dataset into the table that TableSource formats. rowsOf reads the column names and
 * raw values, taking every row or only the current one. The constructor hands these to setColumns
 * and addRow, so formatting happens once, when the source is built. A closed dataset gives a
 * source with no columns and no rows.
 */
#include "reports/DatasetSource.h"

#include "db/Dataset.h"

namespace reports {

DatasetSource::DatasetSource(const db::Dataset& dataset, const SourceOptions& options)
{
    if (!dataset.isOpen())
        return;
    QStringList names;
    const QVector<Row> rows = rowsOf(dataset, options, &names);
    // setColumns comes before the rows because it clears m_rows.
    setColumns(names, options);
    for (const Row& row : rows)
        addRow(row);
}

QVector<TableSource::Row> DatasetSource::rowsOf(const db::Dataset& dataset,
                                                const SourceOptions& options, QStringList* names)
{
    names->clear();
    if (!dataset.isOpen())
        return {};
    const auto& fields = dataset.fields();
    for (const auto& field : fields)
        *names << field.name;
    int first = 0;
    // For an empty dataset last is -1, so the loop below runs zero times.
    int last = dataset.rowCount() - 1;
    if (options.currentRowOnly) {
        // A dataset with no current row (a negative index) gives no rows, but names still holds
        // every column.
        first = last = dataset.currentRow();
        if (first < 0)
            return {};
    }
    QVector<Row> rows;
    rows.reserve(last - first + 1);
    for (int r = first; r <= last; ++r) {
        Row values(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            values[c] = dataset.value(r, c);
        rows.append(values);
    }
    return rows;
}

QString DatasetSource::sourceName() const
{
    return QStringLiteral("dataset");
}

} // namespace reports
