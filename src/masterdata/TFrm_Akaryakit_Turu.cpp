/*
 * Sets up the shared fuel-type dataset as a MasterListScreen with a single name column. That
 * column is given no width, so the column's default width applies.
 */
#include "masterdata/TFrm_Akaryakit_Turu.h"

#include "data/AppContext.h"

namespace masterdata {

namespace {
screens::MasterListSetup setup(data::AppContext& ctx)
{
    screens::MasterListSetup s;
    s.caption = QStringLiteral("Akaryakıt Türü Tanımları");
    s.dataset = &ctx.dm.Tbl_Akaryakit_Turu;
    s.columns = {
        grid::GridColumn::text(QStringLiteral("AKARYAKIT_TURU"), QStringLiteral("Akaryakıt Türü"))};
    // Kept open on exit, as the tanker and vehicle lists are.
    s.closeOnExit = false;
    s.size = QSize(370, 400);
    return s;
}
} // namespace

TFrm_Akaryakit_Turu::TFrm_Akaryakit_Turu(data::AppContext& ctx, QWidget* parent)
    : screens::MasterListScreen(ctx, setup(ctx), parent)
{
}

} // namespace masterdata
