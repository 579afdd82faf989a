#pragma once

#include <QString>

namespace reports {

// A report's saved grid layout: its file under Ayarlar and the number its column
// chooser is reached by (the fuel issue list has 1).
struct ReportLayout
{
    const char* name;
    int chooser;
    QString fileName() const { return QString::fromLatin1(name); }
};

inline constexpr ReportLayout kFuelMovementLayout{"YakitHareket", 2};
inline constexpr ReportLayout kKmCostLayout{"Maliyet", 3};
inline constexpr ReportLayout kAllVehiclesLayout{"Analiz", 4};
inline constexpr ReportLayout kDailyTankerLayout{"TankerDetay", 5};

} // namespace reports
