#include "masterdata/TFrm_Parcalar.h"

#include "data/AppContext.h"

namespace masterdata {

namespace {
MasterListSetup setup(data::AppContext& ctx)
{
    MasterListSetup s;
    s.caption = QStringLiteral("Parça Tanımları");
    s.dataset = &ctx.dm.Tbl_Parcalar;
    s.columns = {textColumn(QStringLiteral("PARCA_ADI"), QStringLiteral("Parça Adı"), 300),
                 hiddenKeyColumn(),
                 numberColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 90,
                              &ctx.dm.para_ondalik_format)};
    s.sortField = QStringLiteral("ID");
    s.sortOrder = Qt::AscendingOrder;
    // Taller than the other lookup lists.
    s.size = QSize(440, 520);
    return s;
}
} // namespace

TFrm_Parcalar::TFrm_Parcalar(data::AppContext& ctx, QWidget* parent)
    : MasterListScreen(ctx, setup(ctx), parent)
{
}

} // namespace masterdata
