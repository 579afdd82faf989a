#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace app {

// The program's pictures, built in from icons.qrc (icons/LICENSE.txt says where each
// comes from). name is the file name without ".png": "alim", "firma", "kullanici", ...
// The resources live in a static library, so they are registered on first use here.
QIcon icon(const QString& name);
QPixmap picture(const QString& name);

} // namespace app
