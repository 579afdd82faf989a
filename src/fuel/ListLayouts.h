#pragma once

#include <QString>

namespace fuel {

// A fuel list's saved grid layout: its file under Ayarlar and the number its column
// chooser is reached by.
struct ListLayout
{
    const char* name;
    int chooser;
    QString fileName() const { return QString::fromLatin1(name); }
};

inline constexpr ListLayout kIssueListLayout{"CikisListe", 1};

} // namespace fuel
