#include "app/Icons.h"

// Q_INIT_RESOURCE has to be called outside any namespace.
static void registerIconResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace app {

QIcon icon(const QString& name)
{
    return QIcon(QPixmap(picture(name)));
}

QPixmap picture(const QString& name)
{
    registerIconResources();
    return QPixmap(QStringLiteral(":/icons/%1.png").arg(name));
}

} // namespace app
