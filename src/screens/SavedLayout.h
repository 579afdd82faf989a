#pragma once

#include <QString>

namespace screens {

// A screen's saved grid layout, as the screen declares it: its file under Ayarlar and
// the number its column chooser is reached by.
struct SavedLayout
{
    const char* name;
    int chooser;
    QString fileName() const { return QString::fromLatin1(name); }
};

} // namespace screens
