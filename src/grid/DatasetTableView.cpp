/*
 * Shows a dataset in a read-only table: the constructor creates the DatasetModel, selects whole
 * single rows, turns editing off and keeps the view's current row and the dataset's current row in
 * step both ways. A selection change moves the dataset through setCurrentRow. The dataset's
 * currentRowChanged signal, every model reset and setColumns call followDataset to move the view.
 * m_syncing is raised during either move so that the other side's echo is ignored. setColumns
 * fixes picture-only columns at a narrow width and stretches the rest across the view.
 */
#include "grid/DatasetTableView.h"

#include <QEvent>
#include <QHeaderView>

#include "db/DbError.h"
#include "ui/MessageBox.h"

namespace grid {

namespace {
const int kPictureColumnWidth = 24;
}

DatasetTableView::DatasetTableView(db::Dataset* dataset, QWidget* parent)
    : QTableView(parent), m_model(new DatasetModel(dataset, this)), m_dataset(dataset)
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Ignores the selection changes that followDataset makes itself, changes while the
                // dataset is closed, and a cleared current index.
                if (m_syncing || !m_dataset || !m_dataset->isOpen() || !current.isValid())
                    return;
                const int row = m_model->datasetRow(current.row());
                // Group rows map to -1 and leave the dataset where it is; a row that is already
                // current needs no move.
                if (row < 0 || row == m_dataset->currentRow())
                    return;
                m_syncing = true;
                try {
                    // Moving posts the row being edited; a refusal keeps it current.
                    m_dataset->setCurrentRow(row);
                } catch (const db::DbError& e) {
                    // The flag is cleared before queuing. The queued call re-selects the dataset's
                    // current row and shows the error once control returns to the event loop,
                    // after this selection change has finished, so the view goes back to the row
                    // the dataset kept.
                    m_syncing = false;
                    QMetaObject::invokeMethod(
                        this,
                        [this, e] {
                            if (m_dataset)
                                followDataset(m_dataset->currentRow());
                            ui::MessageBox::databaseError(this, e);
                        },
                        Qt::QueuedConnection);
                    return;
                }
                m_syncing = false;
            });
    connect(dataset, &db::Dataset::currentRowChanged, this, &DatasetTableView::followDataset);
    // A reset (sort, filter, group) renumbers view rows, so the selection is placed again from the
    // dataset's row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_dataset)
            followDataset(m_dataset->currentRow());
    });
    followDataset(dataset->currentRow());
}

void DatasetTableView::setColumns(const QVector<DatasetModel::Column>& columns)
{
    m_model->setColumns(columns);
    QHeaderView* header = horizontalHeader();
    // Header section c belongs to columns[c], since the model has one column for each declared
    // column.
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].isPictureOnly()) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, kPictureColumnWidth);
        } else {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
    // Re-selects the dataset's row, because new columns can leave the view without a current
    // index.
    if (m_dataset)
        followDataset(m_dataset->currentRow());
}

void DatasetTableView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The header in the window's own font, not the larger one the style gives headers.
    if (event->type() == QEvent::FontChange)
        horizontalHeader()->setFont(font());
}

void DatasetTableView::setHeaderHeight(int pixels)
{
    horizontalHeader()->setFixedHeight(pixels);
}

void DatasetTableView::setAlternateRowColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, color);
    setPalette(p);
}

void DatasetTableView::followDataset(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    // Turns the dataset row into a view row. -1 (filtered out or in a collapsed group) clears the
    // selection instead of leaving a stale row highlighted.
    row = m_model->viewRow(row);
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else if (currentIndex().row() != row) {
        // Keeps the column the user was in, or column 0 when there is no current index.
        const int column = qMax(0, currentIndex().column());
        setCurrentIndex(m_model->index(row, column));
        scrollTo(currentIndex());
    }
    m_syncing = false;
}

} // namespace grid
