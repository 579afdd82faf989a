/*
 * Lists the maintenance definitions on EntryListScreen. setup() gives the columns, search field
 * and window size. The constructor binds the rows to Tbl_BakimTanim in Tr_Edit1 with the user's
 * rights. readRows() reopens the table over all of SERVIS_TANIM, and makeEntry() hands the base
 * screen a TFrm_BakimTanim_Ekle working on the same rows.
 */
#include "maintenance/TFrm_BakimTanim.h"

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "maintenance/TFrm_BakimTanim_Ekle.h"

namespace maintenance {

namespace {

screens::EntryListSetup setup()
{
    using C = grid::GridColumn;
    screens::EntryListSetup s;
    s.caption = QStringLiteral("Servis Bakım Onarım Tanımları");
    s.columns = {
        C::text("ID", "ID").hidden(),
        C::text("BAKIM_ONARIM", "Bakım Onarım", 215),
        C::number("KM_SAAT", "Periyod KM/Saat", data::pictures::Whole, 140),
        C::check("PERIYODIK", "Periyodik Bakım", 1, 0, 140).aligned(Qt::AlignCenter),
        C::memo("ACIKLAMA", "Açıklama", 241),
    };
    s.searchField = QStringLiteral("BAKIM_ONARIM");
    s.size = QSize(760, 460);
    return s;
}

} // namespace

TFrm_BakimTanim::TFrm_BakimTanim(data::AppContext& ctx, QWidget* parent)
    : screens::EntryListScreen(setup(), parent), m_ctx(ctx)
{
    setRows(&ctx.dm.Tbl_BakimTanim, &ctx.dm.Tr_Edit1);
    setAllowed(ctx.firma.rights());
}

void TFrm_BakimTanim::readRows()
{
    db::Dataset& rows = m_ctx.dm.Tbl_BakimTanim;
    // The dataset is closed before its select changes, so the new statement is used when it
    // reopens. It reads every definition without an ORDER BY.
    rows.close();
    rows.setSelectSql(QStringLiteral("SELECT * FROM SERVIS_TANIM"));
    rows.open();
}

std::unique_ptr<screens::EntryWindow> TFrm_BakimTanim::makeEntry()
{
    // The entry window shares Tbl_BakimTanim, so it works on whatever row the list left current.
    return std::make_unique<TFrm_BakimTanim_Ekle>(m_ctx, this);
}

} // namespace maintenance
