#pragma once

#include "screens/EntryListScreen.h"

namespace data {
class AppContext;
}

namespace maintenance {

// "Servis Bakım Onarım Tanımları": the list of maintenance and repair kinds over the
// shared Tbl_BakimTanim (Tr_Edit1), read afresh each time the window is shown. Rows are
// added, changed and copied in TFrm_BakimTanim_Ekle; deletions are committed at once.
class TFrm_BakimTanim : public screens::EntryListScreen
{
    Q_OBJECT
public:
    explicit TFrm_BakimTanim(data::AppContext& ctx, QWidget* parent = nullptr);

protected:
    void readRows() override;
    std::unique_ptr<screens::EntryWindow> makeEntry() override;

private:
    data::AppContext& m_ctx;
};

} // namespace maintenance
