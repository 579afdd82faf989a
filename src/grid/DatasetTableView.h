#pragma once

#include <QColor>
#include <QPointer>
#include <QTableView>

#include "grid/DatasetModel.h"

namespace grid {

// A read-only list over a dataset: whole rows selected, columns filling the width,
// every second row tinted, the view's current row and the dataset's current row kept
// together both ways. Picture columns (a column with an icon and no field) stay narrow.
class DatasetTableView : public QTableView
{
    Q_OBJECT
public:
    explicit DatasetTableView(db::Dataset* dataset, QWidget* parent = nullptr);

    DatasetModel* datasetModel() const { return m_model; }
    void setColumns(const QVector<DatasetModel::Column>& columns);
    void setHeaderHeight(int pixels);
    void setAlternateRowColor(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void followDataset(int row);

    DatasetModel* m_model;
    QPointer<db::Dataset> m_dataset;
    bool m_syncing = false;
};

} // namespace grid
