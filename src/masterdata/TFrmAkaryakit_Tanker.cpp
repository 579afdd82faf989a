#include "masterdata/TFrmAkaryakit_Tanker.h"

#include "data/AppContext.h"

namespace masterdata {

namespace {
grid::GridColumn litres(data::AppContext& ctx, const QString& field, const QString& caption)
{
    grid::GridColumn c;
    c.field = field;
    c.caption = caption;
    c.kind = grid::ColumnKind::Number;
    c.format = &ctx.dm.miktar_ondalik_format;
    c.width = 130;
    return c;
}

MasterListSetup setup(data::AppContext& ctx)
{
    MasterListSetup s;
    s.caption = QStringLiteral("Tanker Tanımları");
    s.dataset = &ctx.dm.tblTankerler;
    s.columns = {
        textColumn(QStringLiteral("TANKERADI"), QStringLiteral("Tanker Adı"), 220),
        litres(ctx, QStringLiteral("BASLANGICMIKTARI"), QStringLiteral("Başlangıç Miltarı (Lt)")),
        litres(ctx, QStringLiteral("KAPASITESI"), QStringLiteral("Kapasite (Lt)"))};
    // Read ordered by name; new rows stay where they were added until the next read.
    s.closeOnExit = false;
    s.size = QSize(540, 360);
    return s;
}
} // namespace

TFrmAkaryakit_Tanker::TFrmAkaryakit_Tanker(data::AppContext& ctx, QWidget* parent)
    : MasterListScreen(ctx, setup(ctx), parent)
{
}

} // namespace masterdata
