/*
 * Builds the maintenance and repair record list on MovementListScreen. setup() declares the
 * vehicle and kind choice lists, then describes the columns, the select with each record's kind
 * name, the date and key columns, and the panel's filters. The constructor binds the rows to
 * Tbl_BakimListesi in Tr_List and applies the firm user's rights. Adding and editing go through
 * runMaintenanceRecord, and the keys it returns go back to the base screen. When Düzenle is
 * disabled, a double click opens the record read-only through inspect().
 */
#include "maintenance/TFrm_BakimListesi.h"

#include <QPushButton>

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "data/NumberFormat.h"
#include "grid/DataGrid.h"
#include "maintenance/MaintenanceRecordEntry.h"
#include "screens/ListActions.h"
#include "screens/ListLook.h"

namespace maintenance {

namespace {

// Records with the name of their kind (none for a kind deleted or never chosen).
const char* const kSelectList =
    "    SERVIS.*,\n"
    "    servis_tanim.bakim_onarim\n"
    "from SERVIS\n"
    "   left join servis_tanim on (servis.servis_tanim_id = servis_tanim.id)";

// One static list shared by the dataset declaration and the kind filter. BAKIM_ONARIM is shown, ID
// is the value and entries are ordered by name.
const data::ChoiceList& kindsList()
{
    static const data::ChoiceList list{
        QStringLiteral("SELECT ID, BAKIM_ONARIM FROM SERVIS_TANIM ORDER BY BAKIM_ONARIM"),
        QStringLiteral("BAKIM_ONARIM"), QStringLiteral("ID")};
    return list;
}

} // namespace

// Two datasets are created in tr_Alim and passed on. The other constructor needs the same pointers
// both for setup(), which runs before the base is built, and for the members.
TFrm_BakimListesi::TFrm_BakimListesi(data::AppContext& ctx, QWidget* parent)
    : TFrm_BakimListesi(ctx, new db::Dataset(&ctx.dm.tr_Alim), new db::Dataset(&ctx.dm.tr_Alim),
                        parent)
{
}

TFrm_BakimListesi::TFrm_BakimListesi(data::AppContext& ctx, db::Dataset* vehicles,
                                     db::Dataset* kinds, QWidget* parent)
    : screens::MovementListScreen(setup(ctx, vehicles, kinds), parent), m_ctx(ctx),
      m_vehicles(vehicles), m_kinds(kinds)
{
    setObjectName(QStringLiteral("TFrm_BakimListesi"));
    // Until now the datasets have no parent. Parenting them ties their lifetime to the screen.
    vehicles->setParent(this);
    kinds->setParent(this);
    setRows(&ctx.dm.Tbl_BakimListesi, &ctx.dm.Tr_List);
    setAllowed(ctx.firma.rights());
    // A record is copied by nobody: the list has no "Kopyala".
    kopyalaButton()->hide();
    // "Düzenle" is disabled for a user who may not change records (setAllowed); his
    // double click opens the record to be looked at.
    connect(grid(), &grid::DataGrid::doubleClicked, this, [this] {
        // When Düzenle is enabled, this handler does nothing.
        if (!duzenleButton()->isEnabled())
            inspect();
    });
}

TFrm_BakimListesi::~TFrm_BakimListesi()
{
    // The shared list dataset is closed when the screen goes.
    m_ctx.dm.Tbl_BakimListesi.close();
}

screens::MovementListSetup TFrm_BakimListesi::setup(data::AppContext&, db::Dataset* vehicles,
                                                    db::Dataset* kinds)
{
    data::choicelists::declare(*vehicles, data::choicelists::vehicles());
    data::choicelists::declare(*kinds, kindsList());

    using C = grid::GridColumn;
    const QString whole = data::pictures::Whole;
    screens::MovementListSetup s;
    s.caption = QStringLiteral("Servis Bakım Onarım");
    s.heading = QStringLiteral("SERVİS BAKIM ONARIM LİSTESİ");
    s.headingIcon = QIcon(QStringLiteral(":/icons/bakim.png"));
    s.buttonColor = screens::listlook::fuelStripColor();
    s.searchField = QStringLiteral("BAKIM_ONARIM");
    s.columns = {
        C::hiddenKey(),
        C::date("TARIH", "Tarih", 85).counted(),
        C::text("PLAKA", "Plaka", 110),
        C::text("BAKIM_ONARIM", "Bakım Onarım", 180),
        C::number("KM_SAAT", "Geliş Km/Saat", whole, 95),
        C::number("PERIYOD_KM_SAAT", "Periyod", whole, 80),
        C::number("SONRAKI_KM_SAAT", "Sonraki Bakım Km/Saat", whole, 130),
        C::check("PERIYODIK", "Periyodik Bakım", 1, 0, 95),
        C::text("ISLEM_YERI", "İşlem Yeri", 140),
        C::memo("ACIKLAMA", "Açıklama", 200),
        C::number("TUTAR", "Bakım Ücreti", data::pictures::TwoDecimals, 100).summed(),
        C::date("ODEME_TARIHI", "Ödeme Tarihi", 85),
        C::check("ODEME_DURUMU", "Ödendi", 1, 0, 60),
    };

    s.selectList = QString::fromUtf8(kSelectList);
    s.dateColumn = QStringLiteral("servis.tarih");
    s.dateField = QStringLiteral("TARIH");
    s.keyColumn = QStringLiteral("servis.id");
    // Oldest records come first.
    s.newestFirst = false;
    s.panel.period.label = QStringLiteral("Tarih (Başlangıç/Bitiş) :");
    // Every record until the user asks for fewer.
    s.panel.period.start = screens::PanelPeriod::Start::Empty;
    s.panel.countDefault = -1;

    using F = screens::PanelFilter;
    // Each filter's SQL fragment begins with " and " and uses its named parameter, so it is joined
    // to the list's other conditions.
    s.panel.filters = {
        F::choice("F_PLAKA", "Plaka :", 0, vehicles, data::choicelists::vehicles(),
                  " and servis.plaka = :F_PLAKA"),
        F::choice("F_TANIM", "Bakım Onarım :", 1, kinds, kindsList(),
                  " and servis.servis_tanim_id = :F_TANIM"),
        F::check("F_PERIYODIK", "Periyodik Bakım", 0, " and servis.periyodik = 1"),
    };
    return s;
}

QVector<QVariant> TFrm_BakimListesi::addRow()
{
    // An invalid QVariant asks for a new record, opened for editing.
    return runMaintenanceRecord(m_ctx, this, QVariant(), false);
}

QVector<QVariant> TFrm_BakimListesi::editRow(const QVariant& key)
{
    return runMaintenanceRecord(m_ctx, this, key, false);
}

void TFrm_BakimListesi::inspect()
{
    // haveRow decides whether a row is available; without one nothing opens.
    if (!screens::listactions::haveRow(this, grid(), *rows()))
        return;
    // The current row's key is opened read-only. The returned keys are ignored because nothing can
    // be saved, and focus goes back to the grid.
    runMaintenanceRecord(m_ctx, this, rows()->value(rows()->keyField()), true);
    grid()->setFocus();
}

} // namespace maintenance
