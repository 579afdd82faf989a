#include "app/Commands.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"
#include "reports/TFrmAkaryakit_RaporAracAnaliz.h"
#include "reports/TFrmAkaryakit_TankerDurum.h"

namespace app {

// The report screens, by their class names in the command table.
void registerReportScreens()
{
    registerScreen(QStringLiteral("TFrmAkaryakit_TankerDurum"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new reports::TFrmAkaryakit_TankerDurum(ctx, parent);
                   });
    registerScreen(QStringLiteral("TFrmAkaryakit_RaporAracAnaliz"),
                   [](data::AppContext& ctx, QWidget* parent) {
                       return new reports::TFrmAkaryakit_RaporAracAnaliz(ctx, parent);
                   });
    // The fuel issue entry's "Tanker Durum" opens the tanker status screen over it.
    fuel::TFrmAkaryakit_CikisGiris::setTankerStatusOpener(
        [](data::AppContext& ctx, QWidget* parent) {
            reports::TFrmAkaryakit_TankerDurum screen(ctx, parent);
            screen.exec();
        });
}

} // namespace app
