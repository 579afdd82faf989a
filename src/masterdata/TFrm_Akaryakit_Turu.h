#pragma once

#include "screens/MasterListScreen.h"

namespace masterdata {

// Fuel types on the shared Tbl_Akaryakit_Turu, which stays open after the window
// closes so the fuel entry windows keep the rows as read.
class TFrm_Akaryakit_Turu : public screens::MasterListScreen
{
    Q_OBJECT
public:
    explicit TFrm_Akaryakit_Turu(data::AppContext& ctx, QWidget* parent = nullptr);
};

} // namespace masterdata
