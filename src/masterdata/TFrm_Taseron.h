#pragma once

#include "screens/MasterListScreen.h"

namespace masterdata {

// Subcontractors on the shared Tbl_Taseron, the newest first.
class TFrm_Taseron : public screens::MasterListScreen
{
    Q_OBJECT
public:
    explicit TFrm_Taseron(data::AppContext& ctx, QWidget* parent = nullptr);
};

} // namespace masterdata
