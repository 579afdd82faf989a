#pragma once

#include "printing/TableSource.h"

namespace db {
class Dataset;
}

namespace printing {

// A report's rows taken from a db::Dataset when the source is made: every column by
// its name, values shown as a TableSource shows them. The rows are copied, so the
// renderer may step back and forth without moving the dataset. The pre-renderer
// deletes its source after one run: make a new one for each run.
class DatasetSource : public TableSource
{
public:
    DatasetSource(const db::Dataset& dataset, const Formats& options = {});

    QString sourceName() const override;

    // The rows a report takes from the dataset, as stored: every row, or the current one
    // alone when the options ask for it (none when the dataset is closed or has no
    // current row). Its column names go into *names.
    static QVector<Row> rowsOf(const db::Dataset& dataset, const Formats& options,
                               QStringList* names);
};

} // namespace printing
