#pragma once

#include "screens/MasterListScreen.h"

namespace masterdata {

// Parts on the shared Tbl_Parcalar in the order of their keys, with their amounts.
class TFrm_Parcalar : public screens::MasterListScreen
{
    Q_OBJECT
public:
    explicit TFrm_Parcalar(data::AppContext& ctx, QWidget* parent = nullptr);
};

} // namespace masterdata
