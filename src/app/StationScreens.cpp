#include "app/Commands.h"
#include "masterdata/TFrmAkaryakit_Cari.h"

namespace app {

// The station list, by its class name in the command table.
void registerStationScreens()
{
    registerScreen(QStringLiteral("TFrmAkaryakit_Cari"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new masterdata::TFrmAkaryakit_Cari(ctx, parent);
                   });
}

} // namespace app
