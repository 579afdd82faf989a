/*
 * Sets up the shared tanker dataset as a MasterListScreen: a name column and two litre columns. No
 * sort field is given here, so rows stay in the order the dataset reads them.
 */
#include "masterdata/TFrmAkaryakit_Tanker.h"

#include "data/AppContext.h"

namespace masterdata {

namespace {
screens::MasterListSetup setup(data::AppContext& ctx)
{
    screens::MasterListSetup s;
    s.caption = QStringLiteral("Tanker Tanımları");
    s.dataset = &ctx.dm.tblTankerler;
    // Both litre columns are shown through the same quantity format item,
    // ctx.dm.miktar_ondalik_format.
    s.columns = {
        grid::GridColumn::text(QStringLiteral("TANKERADI"), QStringLiteral("Tanker Adı"), 220),
        grid::GridColumn::number(QStringLiteral("BASLANGICMIKTARI"),
                                 QStringLiteral("Başlangıç Miltarı (Lt)"),
                                 ctx.dm.miktar_ondalik_format, 130),
        grid::GridColumn::number(QStringLiteral("KAPASITESI"), QStringLiteral("Kapasite (Lt)"),
                                 ctx.dm.miktar_ondalik_format, 130)};
    // Read ordered by name; new rows stay where they were added until the next read.
    s.closeOnExit = false;
    s.size = QSize(540, 360);
    return s;
}
} // namespace

TFrmAkaryakit_Tanker::TFrmAkaryakit_Tanker(data::AppContext& ctx, QWidget* parent)
    : screens::MasterListScreen(ctx, setup(ctx), parent)
{
}

} // namespace masterdata
