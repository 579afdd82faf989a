/*
 * Copies a dataset into a TableSource once, in the constructor: column names first, then every
 * row.
 */
#include "printing/DatasetSource.h"

#include "db/Dataset.h"
#include "printing/Printing.h"

namespace printing {

DatasetSource::DatasetSource(const db::Dataset& dataset, const Formats& options)
{
    if (!dataset.isOpen())
        return;
    QStringList names;
    // rowsOf fills names, so it must run before setColumns.
    const QVector<Row> rows = rowsOf(dataset, options, &names);
    setColumns(names, options);
    for (const Row& row : rows)
        addRow(row);
}

QVector<TableSource::Row> DatasetSource::rowsOf(const db::Dataset& dataset, const Formats& options,
                                                QStringList* names)
{
    return datasetRows(dataset, options.currentRowOnly, names);
}

QString DatasetSource::sourceName() const
{
    return QStringLiteral("dataset");
}

} // namespace printing
