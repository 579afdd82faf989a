#pragma once

#include <QVariant>
#include <QVector>

#include <functional>

#include "db/Dataset.h"
#include "screens/MovementListScreen.h"

namespace data {
class AppContext;
}

namespace fuel {

// "Akaryakıt Alım Listesi": the fuel bought into the tankers over a period, filtered by
// the tanker filled and the station, newest first, always limited to a record count.
// The purchases tanker transfers made are listed with the others but refused by
// "Düzenle", "Kopyala" and "Sil": they change with their transfer alone. Purchases are
// added, changed and copied in the purchase entry; what it commits is read again alone.
// The list keeps no grid layout between openings.
class TFrmAkaryakit_Alim : public screens::MovementListScreen
{
    Q_OBJECT
public:
    TFrmAkaryakit_Alim(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmAkaryakit_Alim() override;

    // The panel's own tanker list, read in tr_Alim.
    db::Dataset& tankers() { return *m_tankers; }

private:
    // The tanker list is made before the screen, which then owns it.
    TFrmAkaryakit_Alim(data::AppContext& ctx, db::Dataset* tankers, QWidget* parent);
    static screens::MovementListSetup setup(data::AppContext& ctx, db::Dataset* tankers);

    data::AppContext& m_ctx;
    db::Dataset* m_tankers;
};

} // namespace fuel
