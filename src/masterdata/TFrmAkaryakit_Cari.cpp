#include "masterdata/TFrmAkaryakit_Cari.h"

#include "data/AppContext.h"
#include "db/DbError.h"
#include "masterdata/TFrmAkaryakit_CariGiris.h"
#include "ui/MessageBox.h"

namespace masterdata {

namespace {

screens::EntryListSetup setup()
{
    using C = grid::GridColumn;
    screens::EntryListSetup s;
    s.caption = QStringLiteral("Cari Hesap Listesi");
    s.heading = QStringLiteral("CARİ HESAP LİSTESİ");
    s.headingIcon = QIcon(QStringLiteral(":/icons/firma.png"));
    s.columns = {C::text("CARIKODU", "Cari Kodu", 80).hidden(), C::text("ADI", "Adı/Ünvanı", 220),
                 C::text("OZELALAN", "Özel Alan", 120),         C::text("ISTEL", "Telefonu", 130),
                 C::text("CEPTEL", "Cep Telefonu", 130),        C::memo("ADRES", "Adres", 226)};
    s.searchField = QStringLiteral("ADI");
    s.size = QSize(850, 500);
    return s;
}

} // namespace

TFrmAkaryakit_Cari::TFrmAkaryakit_Cari(data::AppContext& ctx, QWidget* parent)
    : screens::EntryListScreen(setup(), parent), m_ctx(ctx), m_tbl(&ctx.dm.tr_Alim)
{
    // No key generator here: the insert leaves ID empty and the database's trigger
    // fills it; RETURNING brings it back so the row can be read again at once.
    m_tbl.setSelectSql(QStringLiteral("SELECT * FROM AKARYAKIT_CARI "));
    m_tbl.setInsertSql(QStringLiteral(
        "INSERT INTO AKARYAKIT_CARI (ID, CARIKODU, ADI, ISTEL, CEPTEL, ADRES, OZELALAN) "
        "VALUES (:ID, :CARIKODU, :ADI, :ISTEL, :CEPTEL, :ADRES, :OZELALAN) RETURNING ID"));
    m_tbl.setUpdateSql(QStringLiteral(
        "UPDATE AKARYAKIT_CARI SET CARIKODU = :CARIKODU, ADI = :ADI, ISTEL = :ISTEL, "
        "CEPTEL = :CEPTEL, ADRES = :ADRES, OZELALAN = :OZELALAN WHERE ID = :OLD_ID"));
    m_tbl.setDeleteSql(QStringLiteral("DELETE FROM AKARYAKIT_CARI WHERE ID = :OLD_ID"));
    m_tbl.setRefreshSql(QStringLiteral("SELECT * FROM AKARYAKIT_CARI WHERE ID = :OLD_ID"));
    setRows(&m_tbl, &ctx.dm.tr_Alim);
    setAllowed(ctx.firma.rights());
}

bool TFrmAkaryakit_Cari::prepareNew()
{
    // The whole station table again, so the new row has every column to fill.
    try {
        m_tbl.close();
        m_tbl.setSelectSql(QStringLiteral("SELECT * FROM AKARYAKIT_CARI"));
        m_tbl.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    m_adding = true;
    return true;
}

std::unique_ptr<screens::EntryWindow> TFrmAkaryakit_Cari::makeEntry()
{
    auto entry = std::make_unique<TFrmAkaryakit_CariGiris>(m_ctx, m_tbl, this);
    if (m_adding) {
        m_adding = false;
        // Saved: the new station is the current row, its key read back by the insert.
        connect(entry.get(), &QDialog::accepted, this,
                [this] { m_addedId = m_tbl.value(QStringLiteral("ID")); });
    }
    return entry;
}

} // namespace masterdata
