#include "app/Commands.h"
#include "app/TFrm_Firma_Tanimlari.h"
#include "app/TFrm_Kullanici.h"

namespace app {

// Users, companies and general settings. Their screens register here by class name
// once they exist; until then their commands stay disabled.
void registerShellScreens()
{
    registerScreen(QStringLiteral("TFrm_Kullanici"), [](data::AppContext& ctx, QWidget* parent) {
        return new TFrm_Kullanici(ctx, parent);
    });
    registerScreen(QStringLiteral("TFrm_Firma_Tanimlari"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new TFrm_Firma_Tanimlari(ctx, parent);
                   });
}

} // namespace app
