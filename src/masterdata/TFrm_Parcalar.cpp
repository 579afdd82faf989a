/*
 * Sets up the shared parts dataset as a MasterListScreen: part name, a hidden key column and the
 * amount in the program's money decimal format.
 */
#include "masterdata/TFrm_Parcalar.h"

#include "data/AppContext.h"

namespace masterdata {

namespace {
screens::MasterListSetup setup(data::AppContext& ctx)
{
    screens::MasterListSetup s;
    s.caption = QStringLiteral("Parça Tanımları");
    s.dataset = &ctx.dm.Tbl_Parcalar;
    s.columns = {
        grid::GridColumn::text(QStringLiteral("PARCA_ADI"), QStringLiteral("Parça Adı"), 300),
        grid::GridColumn::hiddenKey(),
        grid::GridColumn::number(QStringLiteral("TUTAR"), QStringLiteral("Tutar"),
                                 ctx.dm.para_ondalik_format, 90)};
    // Sorted by the hidden key, lowest first. closeOnExit is left at the setup's default, unlike
    // in the fuel lists.
    s.sortField = QStringLiteral("ID");
    s.sortOrder = Qt::AscendingOrder;
    // Taller than the other lookup lists.
    s.size = QSize(440, 520);
    return s;
}
} // namespace

TFrm_Parcalar::TFrm_Parcalar(data::AppContext& ctx, QWidget* parent)
    : screens::MasterListScreen(ctx, setup(ctx), parent)
{
}

} // namespace masterdata
