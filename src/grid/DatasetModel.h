#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "db/Dataset.h"

namespace data {
class FormatItem;
}

namespace grid {

// A table model over a dataset: one column per chosen field, values read from the
// dataset's compact rows only for what the view paints. Follows the dataset's
// signals (rows reset, inserted, removed, changed) and keeps the view's current
// row and the dataset's current row together when asked to.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;   // dataset field name
        QString caption; // header text
        QString picture; // number picture format (",0.00 ;-,0.00"), or empty
        const data::FormatItem* format = nullptr; // shared format item, wins over picture
        bool masked = false;                      // shows "******" instead of the value (passwords)
        QIcon icon; // a picture in every row (a picture column has no field)
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit DatasetModel(db::Dataset* dataset, QObject* parent = nullptr);

    void setColumns(const QVector<Column>& columns);
    const QVector<Column>& columns() const { return m_columns; }
    db::Dataset* dataset() const { return m_dataset; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The raw value of a cell (EditRole gives it too).
    QVariant value(int row, int column) const;

private:
    void resolveFields();
    QString displayText(int column, const QVariant& value) const;

    QPointer<db::Dataset> m_dataset;
    QVector<Column> m_columns;
    QVector<int> m_fieldIndex; // dataset field of each column, -1 when missing
};

} // namespace grid
