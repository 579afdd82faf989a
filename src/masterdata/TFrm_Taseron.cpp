/*
 * Sets up the shared subcontractor dataset as a MasterListScreen with a name column and a hidden
 * key column.
 */
#include "masterdata/TFrm_Taseron.h"

#include "data/AppContext.h"

namespace masterdata {

namespace {
screens::MasterListSetup setup(data::AppContext& ctx)
{
    screens::MasterListSetup s;
    s.caption = QStringLiteral("Taşeron Tanımları");
    s.dataset = &ctx.dm.Tbl_Taseron;
    s.columns = {grid::GridColumn::text(QStringLiteral("TASERON_ADI"), QStringLiteral("Taşeron")),
                 grid::GridColumn::hiddenKey()};
    s.sortField = QStringLiteral("ID");
    // Descending by ID, so keys 3, 7 and 12 list as 12, 7, 3.
    s.sortOrder = Qt::DescendingOrder;
    s.size = QSize(370, 400);
    return s;
}
} // namespace

TFrm_Taseron::TFrm_Taseron(data::AppContext& ctx, QWidget* parent)
    : screens::MasterListScreen(ctx, setup(ctx), parent)
{
}

} // namespace masterdata
