#include "app/Commands.h"
#include "app/TFrm_Firma_Tanimlari.h"
#include "app/TFrm_Kullanici.h"
#include "app/TFrm_Tanimlar.h"

namespace app {

// Users, companies and general settings, by the class names of the command table.
void registerShellScreens()
{
    registerScreen(QStringLiteral("TFrm_Tanimlar"), [](data::AppContext& ctx, QWidget* parent) {
        return new TFrm_Tanimlar(ctx, parent);
    });
    registerScreen(QStringLiteral("TFrm_Kullanici"), [](data::AppContext& ctx, QWidget* parent) {
        return new TFrm_Kullanici(ctx, parent);
    });
    registerScreen(QStringLiteral("TFrm_Firma_Tanimlari"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new TFrm_Firma_Tanimlari(ctx, parent);
                   });
}

} // namespace app
