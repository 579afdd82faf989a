#pragma once

#include "reports/TableSource.h"

namespace db {
class Dataset;
}

namespace reports {

// A report's rows taken from a db::Dataset when the source is made: every column by
// its name, values shown as a TableSource shows them. The rows are copied, so the
// renderer may step back and forth without moving the dataset. The pre-renderer
// deletes its source after one run: make a new one for each run.
class DatasetSource : public TableSource
{
public:
    DatasetSource(const db::Dataset& dataset, const SourceOptions& options = {});

    QString sourceName() const override;
};

} // namespace reports
