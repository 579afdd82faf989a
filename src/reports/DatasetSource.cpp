#include "reports/DatasetSource.h"

#include "data/FormatItem.h"
#include "data/NumberFormat.h"
#include "db/Dataset.h"

namespace reports {

DatasetSource::DatasetSource(const db::Dataset& dataset, const SourceOptions& options)
{
    if (!dataset.isOpen())
        return;
    const auto& fields = dataset.fields();
    QVector<const data::FormatItem*> formats(fields.size(), nullptr);
    for (int c = 0; c < fields.size(); ++c) {
        m_names << fields[c].name;
        for (auto it = options.formats.begin(); it != options.formats.end(); ++it)
            if (it.key().compare(fields[c].name, Qt::CaseInsensitive) == 0)
                formats[c] = it.value();
    }
    int first = 0;
    int last = dataset.rowCount() - 1;
    if (options.currentRowOnly) {
        first = last = dataset.currentRow();
        if (first < 0)
            return;
    }
    for (int r = first; r <= last; ++r) {
        QVector<QVariant> row(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            row[c] = display(dataset.value(r, c), formats[c]);
        m_rows.append(row);
    }
}

QString DatasetSource::display(const QVariant& value, const data::FormatItem* format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.type()) {
    case QVariant::Date:
    case QVariant::DateTime:
        return data::formatDate(value);
    case QVariant::Time:
        return data::formatTime(value);
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Double:
        if (format)
            return format->display(value);
        if (value.type() == QVariant::Double)
            return data::formatNumber(value, QStringLiteral("0.##########"));
        return value.toString();
    default:
        return value.toString();
    }
}

bool DatasetSource::open()
{
    m_at = 0;
    return true;
}

bool DatasetSource::close()
{
    return true;
}

bool DatasetSource::moveNext()
{
    if (m_at + 1 >= m_rows.size())
        return false;
    ++m_at;
    return true;
}

bool DatasetSource::movePrevious()
{
    if (m_at <= 0)
        return false;
    --m_at;
    return true;
}

bool DatasetSource::moveFirst()
{
    m_at = 0;
    return !m_rows.isEmpty();
}

bool DatasetSource::moveLast()
{
    m_at = qMax(0, m_rows.size() - 1);
    return !m_rows.isEmpty();
}

qint64 DatasetSource::at() const
{
    return m_at;
}

qint64 DatasetSource::recordCount() const
{
    return m_rows.size();
}

int DatasetSource::fieldNumber(const QString& field) const
{
    for (int c = 0; c < m_names.size(); ++c)
        if (m_names[c].compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QStringList DatasetSource::fieldNames() const
{
    return m_names;
}

QVariant DatasetSource::value(int pos) const
{
    if (m_at < 0 || m_at >= m_rows.size() || pos < 0 || pos >= m_names.size())
        return QVariant();
    return m_rows[m_at][pos];
}

QVariant DatasetSource::value(const QString& field) const
{
    return value(fieldNumber(field));
}

QStringList DatasetSource::dataSourceNames() const
{
    return {};
}

QString DatasetSource::sourceName() const
{
    return QStringLiteral("dataset");
}

} // namespace reports
