#pragma once

#include <QDialog>
#include <QMap>

#include "data/FormatItem.h"
#include "db/Dataset.h"
#include "printing/Formats.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace data {
class AppContext;
}
namespace ui {
class DateBox;
class LookupCombo;
class NumberBox;
class TextBox;
} // namespace ui

namespace reports {

// The vehicle analysis screen: one vehicle's fuel over a date range, in litres and
// money in total and per day, its distance, hours, cost per kilometre and the four
// consumption ratios, shown in read-only boxes. "Yazdır" previews the template "2.fr3"
// over the figures shown, "Çıktı Tasarla" opens it in the designer; "Kapat" and Esc
// close the screen.
class TFrmAkaryakit_RaporAracAnaliz : public QDialog
{
    Q_OBJECT
public:
    TFrmAkaryakit_RaporAracAnaliz(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmAkaryakit_RaporAracAnaliz() override;

    ui::DateBox* startBox() const { return m_start; }
    ui::DateBox* endBox() const { return m_end; }
    ui::LookupCombo* plateBox() const { return m_plate; }
    QPushButton* sorgulaButton() const { return m_sorgula; }
    QPushButton* kapatButton() const { return m_kapat; }
    QPushButton* yazdirButton() const { return m_yazdir; }
    QPushButton* tasarlaButton() const { return m_tasarla; }
    QGroupBox* resultsGroup() const { return m_results; }

    // The result box showing a column of the result row (PLAKA, TOPLAMMIKTAR, GUN,
    // ORT_MIKTAR, TOPLAMTUTAR, ORT_TUTAR, TOPLAMKM, KMHARCAMA, TOPLAMSAAT, KM_LT, LT_KM,
    // SAAT_LT, LT_SAAT); null for another name.
    QWidget* resultBox(const QString& column) const { return m_boxes.value(column); }
    // What that box shows as long as it does not have the focus (numbers without the
    // space their picture may end in).
    QString resultText(const QString& column) const;

    // The vehicles offered in the plate drop-down.
    db::Dataset& vehicles() { return m_vehicles; }
    // The one-row table the report is printed from, as the last print or design left it.
    const db::Dataset& printTable() const { return m_print; }
    // How the print table's numbers read in the report.
    printing::Formats printOptions() const;

    // "Sorgula": the chosen vehicle's figures over the two dates.
    void query();
    // "Yazdır": after a query, the figures shown in the preview of "2.fr3".
    void print();
    // "Çıktı Tasarla": "2.fr3" in the designer over the figures shown (empty before a query).
    void design();

private:
    void buildTopPanel(QLayout* outer);
    void buildResults(QLayout* outer);
    ui::NumberBox* numberBox(const QString& column);
    // Empties the print table and fills its one row from the result boxes.
    void fillPrintTable();

    data::AppContext& m_ctx;
    db::Dataset m_vehicles;
    db::Dataset m_filter; // the dates and the plate of the top panel
    db::Dataset m_result; // the figures the result boxes show
    db::Dataset m_print;
    // The fixed pictures of the money and hour boxes, as items so the report uses them too.
    data::FormatItem m_tutarFormat{data::FormatItem::Kind::Editor, 2};
    data::FormatItem m_saatFormat{data::FormatItem::Kind::Editor, 0};

    ui::DateBox* m_start = nullptr;
    ui::DateBox* m_end = nullptr;
    ui::LookupCombo* m_plate = nullptr;
    QPushButton* m_sorgula = nullptr;
    QPushButton* m_kapat = nullptr;
    QGroupBox* m_results = nullptr;
    QPushButton* m_yazdir = nullptr;
    QPushButton* m_tasarla = nullptr;
    QMap<QString, QWidget*> m_boxes;
};

} // namespace reports
