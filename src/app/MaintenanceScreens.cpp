#include "app/Commands.h"
#include "maintenance/MaintenanceRecordEntry.h"
#include "maintenance/TFrm_BakimListesi.h"
#include "maintenance/TFrm_BakimTanim.h"
#include "maintenance/TFrm_BakimUyari.h"

namespace app {

// The maintenance screens, by the class names of the command table.
void registerMaintenanceScreens()
{
    registerScreen(QStringLiteral("TFrm_BakimTanim"), [](data::AppContext& ctx, QWidget* parent) {
        return new maintenance::TFrm_BakimTanim(ctx, parent);
    });
    registerScreen(QStringLiteral("TFrm_BakimUyari"), [](data::AppContext& ctx, QWidget* parent) {
        return new maintenance::TFrm_BakimUyari(ctx, parent);
    });
    // A warning opens the maintenance record behind it in the record entry.
    maintenance::TFrm_BakimUyari::setRecordOpener(&maintenance::openMaintenanceRecord);
    registerScreen(QStringLiteral("TFrm_BakimListesi"), [](data::AppContext& ctx, QWidget* parent) {
        return new maintenance::TFrm_BakimListesi(ctx, parent);
    });
}

} // namespace app
