#pragma once

#include <KReportDataSource>

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace data {
class FormatItem;
}
namespace db {
class Dataset;
}

namespace reports {

// How the columns of a dataset read in a report: which columns are money or quantities
// (shown through the program's format items) and whether only the current row prints.
struct SourceOptions
{
    // Column name (any case) -> the format item its numbers are shown with.
    QHash<QString, const data::FormatItem*> formats;
    // The dataset's current row alone (a receipt), instead of every row.
    bool currentRowOnly = false;

    // Shows the columns through the item: options.format({"TUTAR"}, &dm.para_liste_format).
    SourceOptions& format(const QStringList& columns, const data::FormatItem* item)
    {
        for (const QString& c : columns)
            formats.insert(c, item);
        return *this;
    }
};

// A report's rows taken from a db::Dataset when the source is made: every column by
// its name, values as the program shows them (numbers through their format item,
// dates dd.MM.yyyy, times HH:mm), nulls as empty text. The rows are copied, so the
// renderer may step back and forth without moving the dataset. The pre-renderer
// deletes its source after one run: make a new one for each run.
class DatasetSource : public KReportDataSource
{
public:
    DatasetSource(const db::Dataset& dataset, const SourceOptions& options = {});

    bool open() override;
    bool close() override;
    bool moveNext() override;
    bool movePrevious() override;
    bool moveFirst() override;
    bool moveLast() override;
    qint64 at() const override;
    qint64 recordCount() const override;
    int fieldNumber(const QString& field) const override;
    QStringList fieldNames() const override;
    QVariant value(int pos) const override;
    QVariant value(const QString& field) const override;
    QStringList dataSourceNames() const override;
    QString sourceName() const override;

    // The text a value of the dataset shows in a report (for the column's format item).
    static QString display(const QVariant& value, const data::FormatItem* format);

private:
    QStringList m_names;
    QVector<QVector<QVariant>> m_rows;
    int m_at = 0;
};

} // namespace reports
