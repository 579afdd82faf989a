#pragma once

#include "screens/SavedLayout.h"

namespace reports {

// The reports' saved grid layouts (the fuel issue list's chooser has 1).
inline constexpr screens::SavedLayout kFuelMovementLayout{"YakitHareket", 2};
inline constexpr screens::SavedLayout kKmCostLayout{"Maliyet", 3};
inline constexpr screens::SavedLayout kAllVehiclesLayout{"Analiz", 4};
inline constexpr screens::SavedLayout kDailyTankerLayout{"TankerDetay", 5};

} // namespace reports
