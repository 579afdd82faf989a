/*
 * Sets up the purchase list screen, handing its columns, joined select, period and record-count
 * panel, two choice filters, refusal rule and entry-row steps to MovementListScreen as one setup.
 * The public constructor creates the panel's tanker list in tr_Alim and passes it to the private
 * one, which makes the screen its parent. The list rows are read into tblAkaryakit_Alim in
 * Tr_List, and that dataset is closed when the screen is destroyed.
 */
#include "fuel/TFrmAkaryakit_Alim.h"

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "fuel/FuelRowRules.h"
#include "fuel/PurchaseEntry.h"
#include "screens/ListLook.h"

namespace fuel {

namespace {

// Purchases with the station's and the tanker's names.
const char* const kSelectList =
    "    akaryakit_alim.*,\n"
    "    akaryakit_cari.adi,\n"
    "    akaryakit_tankerler.tankeradi\n"
    "from akaryakit_alim\n"
    "   left join akaryakit_cari on (akaryakit_alim.alindigiyer = akaryakit_cari.id)\n"
    "   left join akaryakit_tankerler on (akaryakit_alim.dokulentanker = "
    "akaryakit_tankerler.id)";

} // namespace

TFrmAkaryakit_Alim::TFrmAkaryakit_Alim(data::AppContext& ctx, QWidget* parent)
    : TFrmAkaryakit_Alim(ctx, new db::Dataset(&ctx.dm.tr_Alim), parent)
{
}

TFrmAkaryakit_Alim::TFrmAkaryakit_Alim(data::AppContext& ctx, db::Dataset* tankers, QWidget* parent)
    : screens::MovementListScreen(setup(ctx, tankers), parent), m_ctx(ctx), m_tankers(tankers)
{
    // The purchase entry over the row prepared in Tbl_Giris.
    setOpener(ctx, &openPurchaseEntry);
    setObjectName(QStringLiteral("TFrmAkaryakit_Alim"));
    // With the screen as its parent, the tanker dataset is deleted along with the screen.
    tankers->setParent(this);
    setRows(&ctx.dm.tblAkaryakit_Alim, &ctx.dm.Tr_List);
    setAllowed(ctx.firma.rights());
}

TFrmAkaryakit_Alim::~TFrmAkaryakit_Alim()
{
    // The list rows are closed with the screen, so the dataset does not keep them after it.
    m_ctx.dm.tblAkaryakit_Alim.close();
}

screens::MovementListSetup TFrmAkaryakit_Alim::setup(data::AppContext& ctx, db::Dataset* tankers)
{
    // This runs before the base constructor, because setup() is called in the initializer list.
    data::choicelists::declare(*tankers, data::choicelists::tankers());

    using grid::Band;
    using C = grid::GridColumn;
    screens::MovementListSetup s;
    s.caption = QStringLiteral("Akaryakıt Alım Listesi");
    s.heading = QStringLiteral("AKARYAKIT ALIM LİSTESİ");
    s.headingIcon = QIcon(QStringLiteral(":/icons/alim.png"));
    s.buttonColor = screens::listlook::fuelStripColor();
    s.stripNote = QStringLiteral("Bilgi : Bu bölümde elimizdeki tankere  petrolcülerden alınan\n"
                                 "akaryakıt girişleri yapabilirsiniz.");
    s.searchField = QStringLiteral("ADI");

    const data::FormatItem& paraListe = ctx.dm.para_liste_format;
    s.columns = {
        C::date("TARIH", "İşlem Tarihi").in(Band::Left).counted(),
        C::text("ADI", "Alındığı Yer", 160),
        C::text("AKARYAKITTURU", "Akaryakıt Türü"),
        C::text("TANKERADI", "Dökülen Tanker", 140),
        C::text("BELGENO", "Belge No"),
        C::memo("ACIKLAMALAR", "Açıklamalar", 200),
        C::dateTime("KAYITTARIHI", "Kayıt Tarihi", 120),
        // Litres bought are shown with the money decimals.
        C::number("ALINANLITRE", "Alınan Litre", paraListe).in(Band::Right).summed(),
        C::number("LITREFIYATI", "Litre Fiyatı", paraListe).in(Band::Right),
        C::number("ISKONTO", "İsk.%").in(Band::Right),
        // The amount in the money list format like the price, so its sum reads as money.
        C::number("TUTARI", "Tutarı", paraListe).in(Band::Right).summed(),
    };

    s.selectList = QString::fromUtf8(kSelectList);
    // The period is filtered on the qualified column in SQL and on TARIH in the rows.
    s.dateColumn = QStringLiteral("akaryakit_alim.tarih");
    s.dateField = QStringLiteral("TARIH");
    s.keyColumn = QStringLiteral("akaryakit_alim.id");
    s.panel.period.label = QStringLiteral("Tarih (İlk/Son) :");
    // A limit always applies.
    s.panel.countAll = false;
    s.panel.countLabel = QStringLiteral("Listele :");
    s.panel.countRow = 1;

    using F = screens::PanelFilter;
    s.panel.filters = {
        F::choice("F_TANKER", "Dökülen Tanker :", 0, tankers, data::choicelists::tankers(),
                  " and akaryakit_alim.dokulentanker = :F_TANKER"),
        F::choice("F_CARI", "Alındığı Yer :", 1, &ctx.dm.tblCariler, data::choicelists::stations(),
                  " and akaryakit_alim.alindigiyer = :F_CARI"),
    };
    s.refusal = &fuel::transferRowRefusal;
    // The list prepares Tbl_Giris with these steps before opening the entry: read back for
    // Düzenle, new for Kayıt Ekle, copy for Kopyala.
    s.entryRows = &ctx.dm.Tbl_Giris;
    s.readEntryRow = &readPurchaseRow;
    s.startEntryRow = &startNewPurchase;
    s.copyEntryRow = &copyPurchase;
    return s;
}

} // namespace fuel
