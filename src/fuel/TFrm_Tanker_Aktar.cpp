/*
 * Lists tanker transfers on a MovementListScreen and hands single rows to the transfer entry.
 * setup() describes the grid, the period and document-number filters and the query, which joins
 * the tanker table twice, the second time under an alias, to get both the source and the target
 * name. For an edit, readTransferRow reopens Tbl_Tanker_Aktar with the same query narrowed to one
 * ID. For a new transfer, startNewTransfer appends a row there. openTransferEntry then works on
 * that prepared row.
 */
#include "fuel/TFrm_Tanker_Aktar.h"

#include "data/AppContext.h"
#include "fuel/TransferEntry.h"
#include "screens/ListLook.h"

namespace fuel {

namespace {

// Transfers with the names of the source and the target tanker.
const char* const kSelectList =
    "    tanker_aktarim.*,\n"
    "    akaryakit_tankerler.tankeradi as kaynak,\n"
    "    akaryakit_tankerler1.tankeradi as hedef\n"
    "from tanker_aktarim\n"
    "   left join akaryakit_tankerler on (tanker_aktarim.kaynak_tanker = "
    "akaryakit_tankerler.id)\n"
    "   left join akaryakit_tankerler akaryakit_tankerler1 on (tanker_aktarim.hedef_tanker = "
    "akaryakit_tankerler1.id)";

} // namespace

void readTransferRow(db::Dataset& transfers, const QVariant& key)
{
    // The shared list has no leading "select", so it is added here. The key is bound as P1, so a
    // key that matches no row leaves the dataset empty.
    transfers.openWith(QStringLiteral("select\n") + QString::fromUtf8(kSelectList) +
                           QStringLiteral("\nwhere tanker_aktarim.id = :P1"),
                       {{QStringLiteral("P1"), key}});
}

void startNewTransfer(db::Dataset& transfers)
{
    transfers.append();
    transfers.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    // Clearing the change flag makes a new transfer start unmodified, so its default date alone is
    // not a change that Esc or "İptal" would ask about.
    transfers.clearModified();
}

TFrm_Tanker_Aktar::TFrm_Tanker_Aktar(data::AppContext& ctx, QWidget* parent)
    : TFrm_Tanker_Aktar(ctx, new db::Dataset(&ctx.dm.Tr_List), parent)
{
}

TFrm_Tanker_Aktar::TFrm_Tanker_Aktar(data::AppContext& ctx, db::Dataset* rows, QWidget* parent)
    : screens::MovementListScreen(setup(ctx), parent), m_ctx(ctx)
{
    // The transfer entry over the row prepared in Tbl_Tanker_Aktar.
    setOpener(ctx, &openTransferEntry);
    setObjectName(QStringLiteral("TFrm_Tanker_Aktar"));
    // The list dataset, including the one the other constructor creates, becomes a child of the
    // screen and is deleted with it.
    rows->setParent(this);
    // A transfer deleted from the list is removed by the ID the row held before any edit.
    rows->setDeleteSql(QStringLiteral("DELETE FROM TANKER_AKTARIM WHERE ID = :OLD_ID"));
    setRows(rows, &ctx.dm.Tr_List);
    setAllowed(ctx.firma.rights());
}

TFrm_Tanker_Aktar::~TFrm_Tanker_Aktar()
{
    // Tbl_Tanker_Aktar belongs to the shared data module, so it is closed here to keep the last
    // prepared transfer from staying open after the list is gone.
    m_ctx.dm.Tbl_Tanker_Aktar.close();
}

screens::MovementListSetup TFrm_Tanker_Aktar::setup(data::AppContext& ctx)
{
    using grid::Band;
    using C = grid::GridColumn;
    screens::MovementListSetup s;
    s.caption = QStringLiteral("Tanker Transfer Listesi");
    s.heading = QStringLiteral("TANKER TRANSFER LİSTESİ");
    s.headingIcon = QIcon(QStringLiteral(":/icons/transfer.png"));
    s.buttonColor = screens::listlook::fuelStripColor();
    s.panel.note = QStringLiteral("Bilgi :\nDetaylı gruplandırma, arama ve filtreleme için alt "
                                  "bölümedeki arama ve filtreleme bölümünü kullanabilirsiniz.");
    s.searchField = QStringLiteral("BELGENO");
    s.columns = {
        C::date("TARIH", "İşlem Tarihi").in(Band::Left).counted(),
        C::text("BELGENO", "Belge No", 110).in(Band::Left),
        C::text("KAYNAK", "Kaynak Tanker", 200),
        C::text("HEDEF", "Hedef Tanker", 200),
        C::number("MIKTAR", "Miktar(Litre)", ctx.dm.miktar_liste_format).in(Band::Right).summed(),
    };

    s.selectList = QString::fromUtf8(kSelectList);
    s.dateColumn = QStringLiteral("tanker_aktarim.tarih");
    s.dateField = QStringLiteral("TARIH");
    s.keyColumn = QStringLiteral("tanker_aktarim.id");
    // Oldest transfers first.
    s.newestFirst = false;
    s.panel.period.label = QStringLiteral("Tarih (İlk/Son) :");
    s.panel.countChoice = false;
    s.groupPanel = true;
    s.panel.filters = {screens::PanelFilter::text("F_BELGENO", "Belge No :", 0,
                                                  " and tanker_aktarim.belgeno = :F_BELGENO", 140)};
    s.entryRows = &ctx.dm.Tbl_Tanker_Aktar;
    s.readEntryRow = &readTransferRow;
    s.startEntryRow = &startNewTransfer;
    return s;
}

} // namespace fuel
