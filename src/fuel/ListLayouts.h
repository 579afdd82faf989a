#pragma once

#include "screens/SavedLayout.h"

namespace fuel {

// The fuel lists' saved grid layouts.
inline constexpr screens::SavedLayout kIssueListLayout{"CikisListe", 1};

} // namespace fuel
