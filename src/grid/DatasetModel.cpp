#include "grid/DatasetModel.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "data/FormatItem.h"
#include "data/NumberFormat.h"

namespace grid {

DatasetModel::DatasetModel(db::Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    connect(dataset, &db::Dataset::rowsReset, this, [this] {
        beginResetModel();
        resolveFields();
        endResetModel();
    });
    connect(dataset, &db::Dataset::rowInserted, this, [this](int row) {
        beginInsertRows(QModelIndex(), row, row);
        endInsertRows();
    });
    connect(dataset, &db::Dataset::rowRemoved, this, [this](int row) {
        beginRemoveRows(QModelIndex(), row, row);
        endRemoveRows();
    });
    connect(dataset, &db::Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataset, &db::Dataset::fieldChanged, this, [this](int field) {
        const int row = m_dataset->currentRow();
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_fieldIndex.value(c) == field && row >= 0)
                emit dataChanged(index(row, c), index(row, c));
    });
}

void DatasetModel::setColumns(const QVector<Column>& columns)
{
    beginResetModel();
    for (const Column& c : qAsConst(m_columns))
        if (c.format)
            disconnect(c.format, nullptr, this, nullptr);
    m_columns = columns;
    for (const Column& c : qAsConst(m_columns)) {
        if (c.format)
            connect(c.format, &data::FormatItem::changed, this, [this] {
                if (rowCount() > 0)
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            });
    }
    resolveFields();
    endResetModel();
}

void DatasetModel::resolveFields()
{
    m_fieldIndex.resize(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        m_fieldIndex[c] = m_dataset ? m_dataset->fieldIndex(m_columns[c].field) : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen())
        return 0;
    return m_dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DatasetModel::value(int row, int column) const
{
    const int field = m_fieldIndex.value(column, -1);
    if (!m_dataset || field < 0 || row < 0 || row >= m_dataset->rowCount())
        return QVariant();
    return m_dataset->value(row, field);
}

QString DatasetModel::displayText(int column, const QVariant& v) const
{
    const Column& c = m_columns[column];
    if (!v.isValid())
        return QString();
    if (c.masked)
        return QString(v.toString().isEmpty() ? 0 : 6, QLatin1Char('*'));
    if (c.format)
        return c.format->display(v);
    if (!c.picture.isEmpty())
        return data::formatNumber(v, c.picture);
    switch (static_cast<int>(v.type())) {
    case QMetaType::QDate:
        return data::formatDate(v);
    case QMetaType::QTime:
        return data::formatTime(v);
    case QMetaType::QDateTime:
        return data::formatDate(v) + QLatin1Char(' ') + data::formatTime(v);
    case QMetaType::Double:
        return data::formatNumber(v, QStringLiteral("0.####"));
    default:
        return v.toString();
    }
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), value(index.row(), index.column()));
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::DecorationRole:
        if (!m_columns[index.column()].icon.isNull())
            return m_columns[index.column()].icon;
        return QVariant();
    case Qt::TextAlignmentRole:
        return static_cast<int>(m_columns[index.column()].alignment);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace grid
