#include "fuel/TFrmAkaryakit_Cikis.h"

#include <QDateTime>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "fuel/IssueEntry.h"
#include "grid/LayoutStore.h"
#include "ui/MessageBox.h"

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

const QString TransferRefused = QStringLiteral("Tanker Transfer İşlemi !");

grid::GridColumn column(const char* field, const char* caption,
                        grid::ColumnKind kind = grid::ColumnKind::Text,
                        grid::Band band = grid::Band::Middle)
{
    grid::GridColumn c;
    c.field = QLatin1String(field);
    c.caption = QString::fromUtf8(caption);
    c.kind = kind;
    c.band = band;
    return c;
}

grid::GridColumn wide(grid::GridColumn c, int width)
{
    c.width = width;
    return c;
}

grid::GridColumn number(const char* field, const char* caption,
                        const data::FormatItem* format = nullptr,
                        grid::Band band = grid::Band::Middle)
{
    grid::GridColumn c = column(field, caption, grid::ColumnKind::Number, band);
    c.format = format;
    return c;
}

// Consumption ratios are stored with six decimals; two are what a reader compares.
grid::GridColumn ratio(const char* field, const char* caption)
{
    grid::GridColumn c = number(field, caption);
    c.picture = QStringLiteral(",0.00;-,0.00");
    return c;
}

} // namespace

TFrmAkaryakit_Cikis::TFrmAkaryakit_Cikis(data::AppContext& ctx, QWidget* parent)
    : TFrmAkaryakit_Cikis(ctx, makeLists(ctx), parent)
{
}

TFrmAkaryakit_Cikis::TFrmAkaryakit_Cikis(data::AppContext& ctx, const Lists& lists, QWidget* parent)
    : grid::MovementListScreen(setup(ctx, lists), parent), m_ctx(ctx), m_lists(lists),
      m_openEntry(&openIssueEntry)
{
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
    lists.tankers->setSelectSql(
        QStringLiteral("SELECT ID, TANKERADI, KAPASITESI FROM AKARYAKIT_TANKERLER"));
    lists.sites->setSelectSql(QStringLiteral("SELECT * FROM santiye"));
    lists.subcontractors->setSelectSql(QStringLiteral("SELECT * FROM taseron"));
    return lists;
}

grid::MovementListSetup TFrmAkaryakit_Cikis::setup(data::AppContext& ctx, const Lists& lists)
{
    using grid::Band;
    using grid::ColumnKind;
    using K = grid::MovementFilter::Kind;
    grid::MovementListSetup s;
    s.caption = QStringLiteral("Akaryakıt Çıkış Listesi");
    s.heading = QStringLiteral("AKARYAKIT ÇIKIŞ LİSTESİ");
    s.headingIcon = QIcon(QStringLiteral(":/icons/cikis.png"));
    s.buttonColor = QColor(254, 213, 71);
    s.searchField = QStringLiteral("ARACPLAKANO");

    grid::GridColumn tarih = column("TARIH", "İşlem Tarihi", ColumnKind::Date, Band::Left);
    tarih.footer = grid::FooterKind::Count;
    grid::GridColumn depo = column("DEPO_FULL", "Depo Full", ColumnKind::Check);
    depo.checkedValue = true;
    depo.uncheckedValue = false;
    grid::GridColumn litre =
        number("ALINANLITRE", "Alınan Litre", &ctx.dm.miktar_liste_format, Band::Right);
    litre.footer = grid::FooterKind::Sum;
    // The amount in the money list format like the price, so its sum reads as money.
    grid::GridColumn tutar = number("TUTARI", "Tutarı", &ctx.dm.para_liste_format, Band::Right);
    tutar.footer = grid::FooterKind::Sum;
    s.columns = {
        tarih,
        wide(column("ARACPLAKANO", "Araç Plaka"), 90),
        wide(column("SOFOR", "Şöför Adı"), 140),
        wide(column("ARACSAHIBI", "Araç Sahibi"), 160),
        wide(column("GUZERGAH", "Güzergah"), 150),
        number("ONCEKIKM", "Araç Km (Önceki)"),
        number("ARACKM", "Araç Km (Şimdiki)"),
        number("KMFARK", "Araç Km Farkı"),
        ratio("KM_LT", "KM/LT"),
        ratio("LT_KM", "LT/KM"),
        number("ILK_SAAT", "İlk Saat"),
        number("SON_SAAT", "Son Saat"),
        number("FARK_SAAT", "Fark Saat"),
        ratio("LT_SAAT", "LT/SAAT"),
        ratio("SAAT_LT", "SAAT/LT"),
        depo,
        wide(column("ADI", "Akaryakıt İstasyonu"), 150),
        column("AKARYAKITTURU", "Akaryakıt Türü"),
        wide(column("SANTIYE_ADI", "Şantiye"), 140),
        wide(column("TASERON_ADI", "Taşeron"), 140),
        wide(column("TANKERADI", "Çıkış Yapılan Tanker"), 140),
        column("BELGENO", "Belge No"),
        column("SEFER_SAYISI", "Sefer Sayısı"),
        wide(column("ACIKLAMALAR", "Açıklama", ColumnKind::Memo), 200),
        wide(column("KAYITTARIHI", "Kayıt Tarihi", ColumnKind::DateTime), 110),
        number("SAYAC_ILK", "Sayac İlk"),
        number("SAYAC_SON", "Sayaç Son"),
        number("TANKER_MEVCUT", "Tanker Mevcut", &ctx.dm.miktar_ondalik_format),
        number("TANKER_KALAN", "Tanker Kalan", &ctx.dm.miktar_ondalik_format),
        litre,
        number("LITREFIYATI", "Litre Fiyatı", &ctx.dm.para_liste_format, Band::Right),
        number("ISKONTO", "İsk.%", nullptr, Band::Right),
        tutar,
    };

    s.selectList = QString::fromUtf8(kSelectList);
    s.where = QString::fromUtf8(kWhere);
    s.dateColumn = QStringLiteral("akaryakit_cikis.tarih");
    s.dateField = QStringLiteral("TARIH");
    s.keyColumn = QStringLiteral("akaryakit_cikis.id");

    auto choice = [](const char* name, const char* label, int row, db::Dataset* list,
                     const char* shown, const char* condition) {
        grid::MovementFilter f;
        f.kind = K::Choice;
        f.name = QLatin1String(name);
        f.label = QString::fromUtf8(label);
        f.row = row;
        f.list = list;
        f.listField = QLatin1String(shown);
        f.keyField = QStringLiteral("ID");
        f.condition = QLatin1String(condition);
        return f;
    };
    grid::MovementFilter plate;
    plate.kind = K::Text;
    plate.name = QStringLiteral("F_PLAKA");
    plate.label = QStringLiteral("Plaka No/Taşeron");
    plate.row = 1;
    plate.width = 120;
    plate.condition = QStringLiteral(" and akaryakit_cikis.aracplakano = :F_PLAKA");
    s.filters = {
        choice("F_TANKER", "Tanker/Şantiye", 0, lists.tankers, "TANKERADI",
               " and akaryakit_cikis.cikisyapilantanker = :F_TANKER"),
        choice("F_SANTIYE", "", 0, lists.sites, "SANTIYE_ADI",
               " and akaryakit_cikis.santiye_id = :F_SANTIYE"),
        choice("F_CARI", "Akaryakıt İstasyonu :", 1, &ctx.dm.tblCariler, "ADI",
               " and akaryakit_cikis.alinancari = :F_CARI"),
        plate,
        choice("F_TASERON", "", 1, lists.subcontractors, "TASERON_ADI",
               " and akaryakit_cikis.taseron_id = :F_TASERON"),
    };

    s.layoutFile = grid::LayoutStore::filePath(ctx.paths, grid::LayoutScreen::CikisListe);
    s.columnChooser = int(grid::LayoutScreen::CikisListe);
    s.refusal = [](const db::Dataset& rows) {
        return rows.value(QStringLiteral("ISLEM_YERI")).toInt() == 1 ? TransferRefused : QString();
    };
    return s;
}

bool TFrmAkaryakit_Cikis::readIssue(const QVariant& key)
{
    db::Dataset& issue = m_ctx.dm.Tbl_Cikis;
    readIssueRow(issue, key);
    if (key.isValid() && issue.isEmpty()) {
        // Another user deleted it since the list was read.
        ui::MessageBox::information(this, QStringLiteral("Kayıt Bulunamadı !"));
        return false;
    }
    return true;
}

QVector<QVariant> TFrmAkaryakit_Cikis::addRow()
{
    try {
        if (!readIssue(QVariant()))
            return {};
        startNewIssue(m_ctx.dm.Tbl_Cikis);
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    Form_Giris = 1;
    return m_openEntry(m_ctx, this);
}

QVector<QVariant> TFrmAkaryakit_Cikis::editRow(const QVariant& key)
{
    try {
        if (!readIssue(key))
            return {};
        m_ctx.dm.Tbl_Cikis.edit();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return m_openEntry(m_ctx, this);
}

QVector<QVariant> TFrmAkaryakit_Cikis::copyRow(const QVariant& key)
{
    db::Dataset& issue = m_ctx.dm.Tbl_Cikis;
    try {
        if (!readIssue(key))
            return {};
        QVector<QVariant> values;
        for (int c = 0; c < issue.fieldCount(); ++c)
            values.append(issue.value(c));
        const int keyColumn = issue.fieldIndex(issue.keyField());
        issue.append();
        for (int c = 0; c < values.size(); ++c)
            if (c != keyColumn)
                issue.setValue(c, values[c]);
        // Not posted; it counts as untouched until the user changes it.
        issue.clearModified();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return m_openEntry(m_ctx, this);
}

} // namespace fuel
