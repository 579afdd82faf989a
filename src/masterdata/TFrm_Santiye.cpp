/*
 * Sets up the shared construction-site dataset as a MasterListScreen with one name column. Sort
 * order and closeOnExit are left at the setup's defaults.
 */
#include "masterdata/TFrm_Santiye.h"

#include "data/AppContext.h"

namespace masterdata {

namespace {
screens::MasterListSetup setup(data::AppContext& ctx)
{
    screens::MasterListSetup s;
    s.caption = QStringLiteral("Şantiye Tanımları");
    s.dataset = &ctx.dm.Tbl_Santiye;
    s.columns = {
        grid::GridColumn::text(QStringLiteral("SANTIYE_ADI"), QStringLiteral("Şantiye Adı"))};
    // The same 370 by 400 window as the fuel-type and subcontractor lists.
    s.size = QSize(370, 400);
    return s;
}
} // namespace

TFrm_Santiye::TFrm_Santiye(data::AppContext& ctx, QWidget* parent)
    : screens::MasterListScreen(ctx, setup(ctx), parent)
{
}

} // namespace masterdata
