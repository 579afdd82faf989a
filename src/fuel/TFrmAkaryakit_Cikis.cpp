#include "fuel/TFrmAkaryakit_Cikis.h"

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "data/NumberFormat.h"
#include "fuel/FuelRowRules.h"
#include "fuel/IssueEntry.h"
#include "fuel/ListLayouts.h"
#include "grid/LayoutStore.h"
#include "screens/ListLook.h"

namespace fuel {

namespace {

// The issues with their names. A plate two vehicle rows share must not list an issue
// twice, so the owner comes from one vehicle row, not from a join.
const char* const kSelectList =
    "    akaryakit_cikis.*,\n"
    "    akaryakit_tankerler.tankeradi,\n"
    "    santiye.santiye_adi,\n"
    "    taseron.taseron_adi,\n"
    "    (select first 1 a.aracsahibi from akaryakit_araclar a\n"
    "      where a.plakano = akaryakit_cikis.aracplakano order by a.id) as aracsahibi,\n"
    "    akaryakit_cari.adi\n"
    "from akaryakit_cikis\n"
    "   left join akaryakit_tankerler on (akaryakit_cikis.cikisyapilantanker = "
    "akaryakit_tankerler.id)\n"
    "   left join akaryakit_cari on (akaryakit_cikis.alinancari = akaryakit_cari.id)\n"
    "   left join santiye on (akaryakit_cikis.santiye_id = santiye.id)\n"
    "   left join taseron on (akaryakit_cikis.taseron_id = taseron.id)";

// Issues a tanker transfer made stand for the transfer and are never listed here. The
// transfer key is tested as an expression: its index holds an empty entry for nearly
// every issue, and walking it beside the date index made the newest issues cost more as
// the years of issues grew.
const char* const kWhere = " and coalesce(akaryakit_cikis.islem_yeri, 0) = 0"
                           " and (akaryakit_cikis.ta_id + 0) is null";

} // namespace

QString TFrmAkaryakit_Cikis::selectList()
{
    return QString::fromUtf8(kSelectList);
}

QString TFrmAkaryakit_Cikis::fixedConditions()
{
    return QString::fromUtf8(kWhere);
}

TFrmAkaryakit_Cikis::TFrmAkaryakit_Cikis(data::AppContext& ctx, QWidget* parent)
    : TFrmAkaryakit_Cikis(ctx, makeLists(ctx), parent)
{
}

TFrmAkaryakit_Cikis::TFrmAkaryakit_Cikis(data::AppContext& ctx, const Lists& lists, QWidget* parent)
    : screens::MovementListScreen(setup(ctx, lists), parent), m_ctx(ctx), m_lists(lists)
{
    setOpener(ctx, &openIssueEntry);
    setObjectName(QStringLiteral("TFrmAkaryakit_Cikis"));
    for (db::Dataset* list : {lists.tankers, lists.sites, lists.subcontractors})
        list->setParent(this);
    setRows(&ctx.dm.tblAkaryakit_Cikis, &ctx.dm.Tr_List);
    setAllowed(ctx.firma.rights());
}

TFrmAkaryakit_Cikis::~TFrmAkaryakit_Cikis()
{
    // Half a million rows are not kept once nobody looks at them.
    m_ctx.dm.tblAkaryakit_Cikis.close();
}

TFrmAkaryakit_Cikis::Lists TFrmAkaryakit_Cikis::makeLists(data::AppContext& ctx)
{
    Lists lists{new db::Dataset(&ctx.dm.tr_Alim), new db::Dataset(&ctx.dm.tr_Alim),
                new db::Dataset(&ctx.dm.tr_Alim)};
    data::choicelists::declare(*lists.tankers, data::choicelists::tankers());
    data::choicelists::declare(*lists.sites, data::choicelists::sites());
    data::choicelists::declare(*lists.subcontractors, data::choicelists::subcontractors());
    return lists;
}

screens::MovementListSetup TFrmAkaryakit_Cikis::setup(data::AppContext& ctx, const Lists& lists)
{
    using grid::Band;
    screens::MovementListSetup s;
    s.caption = QStringLiteral("Akaryakıt Çıkış Listesi");
    s.heading = QStringLiteral("AKARYAKIT ÇIKIŞ LİSTESİ");
    s.headingIcon = QIcon(QStringLiteral(":/icons/cikis.png"));
    s.buttonColor = screens::listlook::fuelStripColor();
    s.searchField = QStringLiteral("ARACPLAKANO");

    using C = grid::GridColumn;
    const data::FormatItem& miktar = ctx.dm.miktar_ondalik_format;
    const data::FormatItem& paraListe = ctx.dm.para_liste_format;
    // Consumption ratios are stored with six decimals; two are what a reader compares.
    const QString& ratio = data::pictures::TwoDecimals;
    s.columns = {
        C::date("TARIH", "İşlem Tarihi").in(Band::Left).counted(),
        C::text("ARACPLAKANO", "Araç Plaka", 90),
        C::text("SOFOR", "Şöför Adı", 140),
        C::text("ARACSAHIBI", "Araç Sahibi", 160),
        C::text("GUZERGAH", "Güzergah", 150),
        C::number("ONCEKIKM", "Araç Km (Önceki)"),
        C::number("ARACKM", "Araç Km (Şimdiki)"),
        C::number("KMFARK", "Araç Km Farkı"),
        C::number("KM_LT", "KM/LT", ratio),
        C::number("LT_KM", "LT/KM", ratio),
        C::number("ILK_SAAT", "İlk Saat"),
        C::number("SON_SAAT", "Son Saat"),
        C::number("FARK_SAAT", "Fark Saat"),
        C::number("LT_SAAT", "LT/SAAT", ratio),
        C::number("SAAT_LT", "SAAT/LT", ratio),
        C::check("DEPO_FULL", "Depo Full", true, false),
        C::text("ADI", "Akaryakıt İstasyonu", 150),
        C::text("AKARYAKITTURU", "Akaryakıt Türü"),
        C::text("SANTIYE_ADI", "Şantiye", 140),
        C::text("TASERON_ADI", "Taşeron", 140),
        C::text("TANKERADI", "Çıkış Yapılan Tanker", 140),
        C::text("BELGENO", "Belge No"),
        C::text("SEFER_SAYISI", "Sefer Sayısı"),
        C::memo("ACIKLAMALAR", "Açıklama", 200),
        C::dateTime("KAYITTARIHI", "Kayıt Tarihi", 110),
        C::number("SAYAC_ILK", "Sayac İlk"),
        C::number("SAYAC_SON", "Sayaç Son"),
        C::number("TANKER_MEVCUT", "Tanker Mevcut", miktar),
        C::number("TANKER_KALAN", "Tanker Kalan", miktar),
        C::number("ALINANLITRE", "Alınan Litre", ctx.dm.miktar_liste_format)
            .in(Band::Right)
            .summed(),
        C::number("LITREFIYATI", "Litre Fiyatı", paraListe).in(Band::Right),
        C::number("ISKONTO", "İsk.%").in(Band::Right),
        // The amount in the money list format like the price, so its sum reads as money.
        C::number("TUTARI", "Tutarı", paraListe).in(Band::Right).summed(),
    };

    s.selectList = selectList();
    s.where = fixedConditions();
    s.dateColumn = QStringLiteral("akaryakit_cikis.tarih");
    s.dateField = QStringLiteral("TARIH");
    s.keyColumn = QStringLiteral("akaryakit_cikis.id");

    using F = screens::PanelFilter;
    s.panel.filters = {
        F::choice("F_TANKER", "Tanker/Şantiye", 0, lists.tankers, data::choicelists::tankers(),
                  " and akaryakit_cikis.cikisyapilantanker = :F_TANKER"),
        F::choice("F_SANTIYE", "", 0, lists.sites, data::choicelists::sites(),
                  " and akaryakit_cikis.santiye_id = :F_SANTIYE"),
        F::choice("F_CARI", "Akaryakıt İstasyonu :", 1, &ctx.dm.tblCariler,
                  data::choicelists::stations(), " and akaryakit_cikis.alinancari = :F_CARI"),
        F::text("F_PLAKA", "Plaka No/Taşeron", 1, " and akaryakit_cikis.aracplakano = :F_PLAKA"),
        F::choice("F_TASERON", "", 1, lists.subcontractors, data::choicelists::subcontractors(),
                  " and akaryakit_cikis.taseron_id = :F_TASERON"),
    };

    s.layoutFile = grid::LayoutStore::filePath(ctx.paths, kIssueListLayout.fileName());
    s.columnChooser = kIssueListLayout.chooser;
    s.refusal = &fuel::transferRowRefusal;
    s.entryRows = &ctx.dm.Tbl_Cikis;
    s.readEntryRow = &readIssueRow;
    s.startEntryRow = &startNewIssue;
    s.copyEntryRow = &copyIssue;
    return s;
}

QVector<QVariant> TFrmAkaryakit_Cikis::openEntry(screens::OpenMode mode)
{
    // A new issue takes the remembered defaults; an issue changed or copied does not.
    if (mode == screens::OpenMode::New)
        Form_Giris = 1;
    return screens::MovementListScreen::openEntry(mode);
}

} // namespace fuel
