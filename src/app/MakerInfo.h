#pragma once

#include <QString>

namespace app {

// The maker's name and contact addresses, in one place: the login window's footer
// links and the About box read them from here.
namespace maker {

inline QString name()
{
    return QStringLiteral("VEK YAZILIM");
}
inline QString web()
{
    return QStringLiteral("https://www.vekyazilim.com.tr");
}
inline QString mail()
{
    return QStringLiteral("destek@vekyazilim.com.tr");
}
// The web address as shown, without the scheme.
inline QString webShown()
{
    QString shown = web();
    shown.remove(QStringLiteral("https://"));
    shown.remove(QStringLiteral("http://"));
    return shown;
}

} // namespace maker
} // namespace app
