#pragma once

#include "screens/MasterListScreen.h"

namespace masterdata {

// Construction sites on the shared Tbl_Santiye; the list is read afresh on each visit.
class TFrm_Santiye : public screens::MasterListScreen
{
    Q_OBJECT
public:
    explicit TFrm_Santiye(data::AppContext& ctx, QWidget* parent = nullptr);
};

} // namespace masterdata
