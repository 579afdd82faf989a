/*
 * Registers six master-data screens through a small template, so each line names only the screen
 * class and its command-table class name.
 */
#include "app/Commands.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "masterdata/TFrmAkaryakit_Tanker.h"
#include "masterdata/TFrm_Akaryakit_Turu.h"
#include "masterdata/TFrm_Parcalar.h"
#include "masterdata/TFrm_Santiye.h"
#include "masterdata/TFrm_Taseron.h"

namespace app {

namespace {
// Screen must be constructible from (AppContext&, QWidget*) and convertible to QDialog* to fit
// ScreenFactory; the lambda captures nothing, and its type comes from the template argument alone.
template <class Screen> void add(const char* className)
{
    // fromLatin1 is enough because every name passed here is plain ASCII.
    registerScreen(QString::fromLatin1(className),
                   [](data::AppContext& ctx, QWidget* parent) { return new Screen(ctx, parent); });
}
} // namespace

// Tankers, vehicles and the four lookup lists, by the class names of the command table.
void registerMasterDataScreens()
{
    add<masterdata::TFrmAkaryakit_Tanker>("TFrmAkaryakit_Tanker");
    add<masterdata::TFrmAkaryakit_Araclar>("TFrmAkaryakit_Araclar");
    add<masterdata::TFrm_Akaryakit_Turu>("TFrm_Akaryakit_Turu");
    add<masterdata::TFrm_Santiye>("TFrm_Santiye");
    add<masterdata::TFrm_Taseron>("TFrm_Taseron");
    add<masterdata::TFrm_Parcalar>("TFrm_Parcalar");
}

} // namespace app
