#pragma once

#include <QGridLayout>
#include <QScrollBar>

#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "grid/GridParts.h"

namespace grid {

struct DataGrid::Private
{
    explicit Private(DataGrid* grid) : q(grid) {}

    int bandOf(int logical) const
    {
        return banded ? int(columns[logical].band) : int(Band::Middle);
    }
    GridView* viewOf(int logical) const { return views[bandOf(logical)]; }
    // Columns shown, in their order on screen over all bands.
    QVector<int> shownColumns() const;
    // Puts order, visibility, widths and bands into the three headers.
    void applyLayout();
    void updateBandWidths();
    // A grid that fills its width shares the scrolling band's room among the shown
    // columns in proportion to their designed widths.
    void fitColumns(GridView* view);
    void syncFromHeader(GridView* view);
    void followDataset(int row);
    // After the filter changed: when the focused row is no longer shown, focus moves
    // to the first row shown and the dataset follows, as on a click.
    void focusShownRow();
    void selectViewRow(int viewRow, int logical);
    // Moves the cursor to the next (or previous) shown cell, on to the next row.
    void moveCursor(bool forward);
    void currentChanged(const QModelIndex& current);
    void headerClicked(int logical);
    void refreshFooters();
    void updateScrollBars();
    // Tells the screen (errorOccurred) or, when no screen listens, shows the error box.
    void reportError(const QString& message);

    DataGrid* q;
    QPointer<db::Dataset> dataset;
    QVector<GridColumn> columns;
    QVector<int> order; // logical indexes in view order
    QVector<bool> visible;
    QVector<int> widths;
    GridView* views[3] = {nullptr, nullptr, nullptr};
    FooterBar* footers[3] = {nullptr, nullptr, nullptr};
    QWidget* boxes[3] = {nullptr, nullptr, nullptr};
    QScrollBar* vbar = nullptr;
    QScrollBar* hbar = nullptr;
    GroupPanel* groupPanel = nullptr;
    QItemSelectionModel* selection = nullptr;
    QStringList groupFields;
    QVector<QString> filterTexts; // as typed
    QString hint = QStringLiteral("Arama ve filtreleme için tıklayınız ...");
    bool banded = true;
    bool fillWidth = true;
    bool readOnly = true;
    bool enterMovesToNextCell = false;
    bool filterRow = true;
    bool footer = true;
    bool syncing = false;
    bool applying = false;
    bool newRow = false;
    int headerHeight = 0;
};

} // namespace grid
