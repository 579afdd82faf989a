#include "maintenance/TFrm_BakimTanim.h"

#include "data/AppContext.h"
#include "maintenance/TFrm_BakimTanim_Ekle.h"

namespace maintenance {

namespace {

grid::EntryListSetup setup()
{
    grid::GridColumn id;
    id.field = QStringLiteral("ID");
    id.caption = QStringLiteral("ID");
    id.visible = false;
    grid::GridColumn ad;
    ad.field = QStringLiteral("BAKIM_ONARIM");
    ad.caption = QStringLiteral("Bakım Onarım");
    ad.width = 215;
    grid::GridColumn km;
    km.field = QStringLiteral("KM_SAAT");
    km.caption = QStringLiteral("Periyod KM/Saat");
    km.kind = grid::ColumnKind::Number;
    km.picture = QStringLiteral(",0;-,0");
    km.width = 140;
    grid::GridColumn per;
    per.field = QStringLiteral("PERIYODIK");
    per.caption = QStringLiteral("Periyodik Bakım");
    per.kind = grid::ColumnKind::Check;
    per.checkedValue = 1;
    per.uncheckedValue = 0;
    per.width = 140;
    per.alignment = Qt::AlignCenter;
    grid::GridColumn acik;
    acik.field = QStringLiteral("ACIKLAMA");
    acik.caption = QStringLiteral("Açıklama");
    acik.kind = grid::ColumnKind::Memo;
    acik.width = 241;

    grid::EntryListSetup s;
    s.caption = QStringLiteral("Servis Bakım Onarım Tanımları");
    s.columns = {id, ad, km, per, acik};
    s.searchField = QStringLiteral("BAKIM_ONARIM");
    s.size = QSize(760, 460);
    return s;
}

} // namespace

TFrm_BakimTanim::TFrm_BakimTanim(data::AppContext& ctx, QWidget* parent)
    : grid::EntryListScreen(setup(), parent), m_ctx(ctx)
{
    setRows(&ctx.dm.Tbl_BakimTanim, &ctx.dm.Tr_Edit1);
    setAllowed(ctx.firma.rights());
}

void TFrm_BakimTanim::readRows()
{
    db::Dataset& rows = m_ctx.dm.Tbl_BakimTanim;
    rows.close();
    rows.setSelectSql(QStringLiteral("SELECT * FROM SERVIS_TANIM"));
    rows.open();
}

std::unique_ptr<ui::EntryWindow> TFrm_BakimTanim::makeEntry()
{
    return std::make_unique<TFrm_BakimTanim_Ekle>(m_ctx, this);
}

} // namespace maintenance
