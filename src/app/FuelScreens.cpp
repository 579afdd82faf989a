/*
 * Registers the three fuel operation screens under their command-table class names, each through a
 * factory lambda that creates that dialog with the given context and parent.
 */
#include "app/Commands.h"
#include "fuel/TFrmAkaryakit_Alim.h"
#include "fuel/TFrmAkaryakit_Cikis.h"
#include "fuel/TFrm_Tanker_Aktar.h"

namespace app {

// The fuel operation screens, by their class names in the command table.
void registerFuelScreens()
{
    // The name must match a command's className exactly, or that command stays disabled.
    registerScreen(QStringLiteral("TFrmAkaryakit_Alim"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new fuel::TFrmAkaryakit_Alim(ctx, parent);
                   });
    registerScreen(QStringLiteral("TFrmAkaryakit_Cikis"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new fuel::TFrmAkaryakit_Cikis(ctx, parent);
                   });
    registerScreen(QStringLiteral("TFrm_Tanker_Aktar"), [](data::AppContext& ctx, QWidget* parent) {
        return new fuel::TFrm_Tanker_Aktar(ctx, parent);
    });
}

} // namespace app
