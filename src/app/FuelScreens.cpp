#include "app/Commands.h"
#include "fuel/TFrmAkaryakit_Cikis.h"

namespace app {

// The fuel operation screens, by their class names in the command table.
void registerFuelScreens()
{
    registerScreen(QStringLiteral("TFrmAkaryakit_Cikis"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new fuel::TFrmAkaryakit_Cikis(ctx, parent);
                   });
}

} // namespace app
