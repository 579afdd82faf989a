#pragma once

#include "data/FormatItem.h"
#include "db/Dataset.h"
#include "printing/Formats.h"
#include "screens/ReportFiguresScreen.h"

namespace data {
class AppContext;
}
namespace ui {
class DateBox;
class LookupCombo;
} // namespace ui

namespace reports {

// The vehicle analysis screen: one vehicle's fuel over a date range, in litres and
// money in total and per day, its distance, hours, cost per kilometre and the four
// consumption ratios (SP_RAPOR1), a report of one row of figures. "Yazdır" previews the
// template "2.fr3" over the figures shown, "Çıktı Tasarla" opens it in the designer;
// "Kapat" and Esc close the screen.
class TFrmAkaryakit_RaporAracAnaliz : public screens::ReportFiguresScreen
{
    Q_OBJECT
public:
    TFrmAkaryakit_RaporAracAnaliz(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmAkaryakit_RaporAracAnaliz() override;

    ui::DateBox* startBox() const;
    ui::DateBox* endBox() const;
    ui::LookupCombo* plateBox() const;

    // The result box showing a column of the result row (PLAKA, TOPLAMMIKTAR, GUN,
    // ORT_MIKTAR, TOPLAMTUTAR, ORT_TUTAR, TOPLAMKM, KMHARCAMA, TOPLAMSAAT, KM_LT, LT_KM,
    // SAAT_LT, LT_SAAT); null for another name.
    QWidget* resultBox(const QString& column) const { return figureBox(column); }
    // What that box shows as long as it does not have the focus.
    QString resultText(const QString& column) const { return figureText(column); }

    // The vehicles offered in the plate drop-down.
    db::Dataset& vehicles() { return *m_vehicles; }
    // How the print table's numbers read in the report: as the figures they come from.
    printing::Formats printOptions() const { return printFormats(); }

private:
    TFrmAkaryakit_RaporAracAnaliz(data::AppContext& ctx, db::Dataset* vehicles,
                                  data::FormatItem* tutar, data::FormatItem* saat, QWidget* parent);
    static screens::ReportFiguresSetup declare(data::AppContext& ctx, db::Dataset* vehicles,
                                               const data::FormatItem& tutar,
                                               const data::FormatItem& saat);

    db::Dataset* m_vehicles;
    // The fixed pictures of the money and hour figures, as items so the report uses them too.
    data::FormatItem* m_tutarFormat;
    data::FormatItem* m_saatFormat;
};

} // namespace reports
