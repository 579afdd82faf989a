#pragma once

#include "screens/MasterListScreen.h"

namespace masterdata {

// Tankers on the shared tblTankerler, by name as read: name, starting quantity and
// capacity in litres. The dataset stays open after the window closes.
class TFrmAkaryakit_Tanker : public screens::MasterListScreen
{
    Q_OBJECT
public:
    explicit TFrmAkaryakit_Tanker(data::AppContext& ctx, QWidget* parent = nullptr);
};

} // namespace masterdata
