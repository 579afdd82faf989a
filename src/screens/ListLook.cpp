#include "screens/ListLook.h"

#include <QWidget>

#include "grid/DataGrid.h"

namespace screens::listlook {

QFont windowFont()
{
    return QFont(QStringLiteral("Tahoma"), 8);
}

QColor fuelStripColor()
{
    return QColor(254, 213, 71);
}

QString filterHint()
{
    return QStringLiteral("Arama ve filtreleme için tıklayınız ...");
}

void makeBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

void applyToListGrid(grid::DataGrid* grid)
{
    grid->setReadOnly(true);
    grid->setHeaderHeight(HeaderHeight);
    grid->setFilterRowVisible(true);
    grid->setFilterHint(filterHint());
}

} // namespace screens::listlook
