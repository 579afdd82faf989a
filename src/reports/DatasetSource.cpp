#include "reports/DatasetSource.h"

#include "db/Dataset.h"

namespace reports {

DatasetSource::DatasetSource(const db::Dataset& dataset, const SourceOptions& options)
{
    if (!dataset.isOpen())
        return;
    const auto& fields = dataset.fields();
    QStringList names;
    for (const auto& field : fields)
        names << field.name;
    setColumns(names, options);
    int first = 0;
    int last = dataset.rowCount() - 1;
    if (options.currentRowOnly) {
        first = last = dataset.currentRow();
        if (first < 0)
            return;
    }
    Row values(fields.size());
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < fields.size(); ++c)
            values[c] = dataset.value(r, c);
        addRow(values);
    }
}

QString DatasetSource::sourceName() const
{
    return QStringLiteral("dataset");
}

} // namespace reports
