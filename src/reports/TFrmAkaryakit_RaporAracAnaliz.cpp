/*
 * Builds the vehicle analysis report screen by filling a ReportFiguresSetup for the
 * ReportFiguresScreen base. The setup has a period and a plate chooser, all three required,
 * feeding the SP_RAPOR1 procedure; its row is shown as figures and printed through the 2.fr3
 * template. The public constructor creates the vehicle dataset and two format items and passes
 * them to the second constructor, which needs them inside declare before the base class exists.
 * Afterwards they are reparented to the screen, which then deletes them along with itself. perDay
 * adds the day count and per-day averages to each row.
 */
#include "reports/TFrmAkaryakit_RaporAracAnaliz.h"

#include <QDate>

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "data/NumberFormat.h"
#include "data/ReportPeriod.h"
#include "screens/FilterPanel.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"

namespace reports {

namespace {

// Panel field names, also used as the query's parameter names and as panel sources for printing.
const QString Start = QStringLiteral("F_BASLANGIC");
const QString End = QStringLiteral("F_BITIS");
const QString Plate = QStringLiteral("F_PLAKA");

// The per-day figures over the days of the period, both ends counted; nothing is
// divided when the total is 0.
QVariantMap perDay(const QVariantMap& row, const QVariantMap& panel)
{
    const int days = data::periodDays(panel.value(Start).toDate(), panel.value(End).toDate());
    const double litres = row.value(QStringLiteral("TOPLAMMIKTAR")).toDouble();
    const double amount = row.value(QStringLiteral("TOPLAMTUTAR")).toDouble();
    // Example: 250 litres and 4000 in amount over a 10-day period give GUN "10 GÜN", ORT_MIKTAR 25
    // and ORT_TUTAR 400; zero totals give 0 without a division.
    return {{QStringLiteral("GUN"), QStringLiteral("%1 GÜN").arg(days)},
            {QStringLiteral("ORT_MIKTAR"), litres == 0 ? 0.0 : litres / days},
            {QStringLiteral("ORT_TUTAR"), amount == 0 ? 0.0 : amount / days}};
}

// A fixed picture as an item, so the report prints the figure as the box shows it.
data::FormatItem* fixedItem(int decimals, const QString& display, const QString& edit)
{
    // The caller owns the new item; the constructor below reparents it to the screen.
    auto* item = new data::FormatItem(data::FormatItem::Kind::Editor, decimals);
    item->set(decimals, display, edit);
    return item;
}

} // namespace

TFrmAkaryakit_RaporAracAnaliz::TFrmAkaryakit_RaporAracAnaliz(data::AppContext& ctx, QWidget* parent)
    : TFrmAkaryakit_RaporAracAnaliz(
          ctx, new db::Dataset(&ctx.dm.tr),
          fixedItem(2, data::pictures::TwoDecimalsSpaced, data::pictures::TwoDecimals),
          fixedItem(0, data::pictures::Hours, data::pictures::Whole), parent)
{
}

TFrmAkaryakit_RaporAracAnaliz::TFrmAkaryakit_RaporAracAnaliz(data::AppContext& ctx,
                                                             db::Dataset* vehicles,
                                                             data::FormatItem* tutar,
                                                             data::FormatItem* saat,
                                                             QWidget* parent)
    : screens::ReportFiguresScreen(declare(ctx, vehicles, *tutar, *saat), ctx, parent),
      m_vehicles(vehicles), m_tutarFormat(tutar), m_saatFormat(saat)
{
    setObjectName(QStringLiteral("TFrmAkaryakit_RaporAracAnaliz"));
    // Parenting to the screen hands ownership to Qt, so the three objects live as long as the
    // screen whose setup refers to them.
    vehicles->setParent(this);
    tutar->setParent(this);
    saat->setParent(this);
}

TFrmAkaryakit_RaporAracAnaliz::~TFrmAkaryakit_RaporAracAnaliz() = default;

screens::ReportFiguresSetup TFrmAkaryakit_RaporAracAnaliz::declare(data::AppContext& ctx,
                                                                   db::Dataset* vehicles,
                                                                   const data::FormatItem& tutar,
                                                                   const data::FormatItem& saat)
{
    namespace p = data::pictures;
    // The vehicle choice list is declared on the dataset here, before the plate filter is built
    // over it.
    data::choicelists::declare(*vehicles, data::choicelists::vehicles());

    screens::ReportFiguresSetup s;
    s.caption = QStringLiteral("Araç Analiz");
    s.filters.period.label = QStringLiteral("Tarih (Başlangıç/Bitiş) ");
    s.filters.period.start = screens::PanelPeriod::Start::Today;
    // The plate chosen is what the procedure takes.
    screens::PanelFilter plate = screens::PanelFilter::choice(
        Plate, QStringLiteral("Plaka No"), 1, vehicles, data::choicelists::vehicles(), QString());
    plate.width = 220;
    s.filters.filters = {plate};
    // All three fields are required, with one warning text and the plate box as the focus target.
    s.required.names = QStringList{Plate, Start, End};
    s.required.warning = QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!");
    s.required.focus = Plate;
    // The :F_PLAKA, :F_BASLANGIC and :F_BITIS parameters carry the same names as the panel fields
    // above.
    s.source = screens::ReportSource::query(
        QStringLiteral("select * from SP_RAPOR1(:F_PLAKA, :F_BASLANGIC, :F_BITIS)"));

    using F = screens::ReportFigure;
    const data::FormatItem& quantity = ctx.dm.miktar_ondalik_format;
    // Quantities and ratios use the context's quantity format, the amount totals the fixed
    // two-decimal item, hours the whole-number item, and KMHARCAMA the context's money format.
    s.figures = {
        F::text("PLAKA", "Araç Plaka No ").stressed(),
        F::number("TOPLAMMIKTAR", "Toplam Miktar", quantity),
        F::number("ORT_MIKTAR", "Günlük Ort.Mik.", quantity),
        F::number("TOPLAMTUTAR", "Toplam Tutar", tutar),
        F::number("ORT_TUTAR", "Günlük Ort.Tutar", tutar),
        F::number("TOPLAMKM", "Toplam Km.", p::Kilometres, p::Whole),
        F::number("KMHARCAMA", "Km.Harcama", ctx.dm.para_ondalik_format),
        F::number("TOPLAMSAAT", "Toplam SAAT", saat),
        F::text("GUN", "Rapor Gün").rightAligned(),
        F::number("KM_LT", "KM/LT", quantity),
        F::number("LT_KM", "LT/KM", quantity),
        F::number("SAAT_LT", "SAAT/LT", quantity),
        F::number("LT_SAAT", "LT/SAAT", quantity),
    };
    // PLAKA is filled from the plate chosen in the panel.
    s.fromPanel = {{QStringLiteral("PLAKA"), Plate}};
    // perDay fills GUN, ORT_MIKTAR and ORT_TUTAR from the row and the panel's period.
    s.workOut = &perDay;

    using P = screens::ReportPrintField;
    s.templateName = QStringLiteral("2.fr3");
    // Each entry pairs a template field name with its source: a figure's value, a text, a shown
    // figure, or a panel date for BTARIH and STARIH.
    s.printFields = {
        P::text("PLAKA", "PLAKA", 15),
        P::value("MIKTAR", "TOPLAMMIKTAR"),
        P::value("ORT_MIKTAR", "ORT_MIKTAR"),
        P::value("TUTAR", "TOPLAMTUTAR"),
        P::value("ORT_TUTAR", "ORT_TUTAR"),
        P::value("KM_HARCAMA", "KMHARCAMA"),
        P::text("GUN", "GUN", 50),
        P::shown("KM", "TOPLAMKM", 50),
        P::panelDate("BTARIH", Start, 20),
        P::panelDate("STARIH", End, 20),
        P::value("KM_LT", "KM_LT"),
        P::value("LT_KM", "LT_KM"),
        P::value("SAAT_LT", "SAAT_LT"),
        P::value("LT_SAAT", "LT_SAAT"),
        P::value("TOPLAM_SAAT", "TOPLAMSAAT"),
    };
    s.printNeeds = QStringLiteral("PLAKA");
    return s;
}

ui::DateBox* TFrmAkaryakit_RaporAracAnaliz::startBox() const
{
    return filterPanel()->startBox();
}

ui::DateBox* TFrmAkaryakit_RaporAracAnaliz::endBox() const
{
    return filterPanel()->endBox();
}

ui::LookupCombo* TFrmAkaryakit_RaporAracAnaliz::plateBox() const
{
    // The plate filter is declared as a choice, and this cast takes its editor to be a
    // LookupCombo.
    return static_cast<ui::LookupCombo*>(filterPanel()->editor(Plate));
}

} // namespace reports
