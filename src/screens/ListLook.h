#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QDialog;
class QWidget;

namespace grid {
class DataGrid;
}

namespace screens {

// The look the lists and entry windows share: their face, the yellow of the fuel
// movement lists' button strip, the grid's header height and filter-row hint. A
// screen takes these from here rather than writing them again.
namespace listlook {

// The face and size of the program's windows (the main window sets its own).
QFont windowFont();
// The button strip of the fuel movement lists.
QColor fuelStripColor();
constexpr int HeaderHeight = 23;
// The hint the filter row shows in its empty cells.
QString filterHint();

// A list or report window: only the system menu and the close box in its title bar
// (and the maximize box where asked), over the desktop's whole work area.
void fillWorkArea(QDialog* window, bool maximizable);

// Makes the widget's text bold.
void makeBold(QWidget* w);
// A list's read-only grid: header height, the filter row with its hint; no editing.
void applyToListGrid(grid::DataGrid* grid);

} // namespace listlook
} // namespace screens
