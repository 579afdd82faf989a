/*
 * Provides the shared look as plain functions: a fixed font, a strip colour and a hint text.
 * Helpers set up a list window's title bar and size, and a read-only list grid. Each helper acts
 * only on the widget passed and keeps no state.
 */
#include "screens/ListLook.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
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

void fillWorkArea(QDialog* window, bool maximizable)
{
    // CustomizeWindowHint drops the default title-bar buttons, so only the hints named here show.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (maximizable)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);
    // Without a primary screen the window keeps its own geometry.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
}

void makeBold(QWidget* w)
{
    // The widget's font is copied, made bold and set back, so its face and size stay.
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
