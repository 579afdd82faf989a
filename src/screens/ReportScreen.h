#pragma once

#include <QDialog>

#include <memory>

#include "db/Dataset.h"
#include "printing/Printing.h"
#include "screens/ReportSetup.h"

class QPushButton;

namespace data {
class AppContext;
}
namespace charts {
class ChartPanel;
}
namespace grid {
class DataGrid;
class DataGridTarget;
class LayoutStore;
class PivotGrid;
} // namespace grid

namespace screens {

class ReportBusy;
class FilterPanel;
class TitleStrip;
class ReportReader;

// A report screen of many rows, made from a ReportSetup: a title strip with
// "Kolon Gizle/Göster", "Excel'e Aktar", "Yazdır" and "KAPAT", the filter panel with
// "Sorgula", and a banded read-only grid with a filter row and footer sums.
//
// The rows are read when the screen is first shown and on each "Sorgula", off the
// window's thread on a connection of its own (ReportReader): the window keeps painting,
// a strip with "İptal" shows while a read lasts, and a database error shows the error
// box and leaves the grid empty. Esc or "KAPAT" closes the screen (a read still running
// is stopped). A screen with a layout file restores its grid's layout when shown and
// stores it when closed.
class ReportScreen : public QDialog
{
    Q_OBJECT
public:
    ReportScreen(const ReportSetup& setup, data::AppContext& ctx, QWidget* parent = nullptr);
    ~ReportScreen() override;

    const ReportSetup& setup() const { return m_setup; }
    grid::DataGrid* grid() const { return m_grid; }       // none with a pivot
    grid::PivotGrid* pivot() const { return m_pivot; }    // none without one
    charts::ChartPanel* chart() const { return m_chart; } // none without one
    FilterPanel* filterPanel() const { return m_panel; }
    ReportBusy* busy() const { return m_busy; }
    QPushButton* iptalButton() const;
    QPushButton* kolonButton() const { return m_kolon; } // none without a chooser
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* yazdirButton() const { return m_yazdir; }   // none without printing
    QPushButton* tasarlaButton() const { return m_tasarla; } // none without designing
    QPushButton* kapatButton() const { return m_kapat; }
    TitleStrip* titleStrip() const { return m_titleStrip; }
    grid::LayoutStore* layoutStore() const { return m_layout.get(); }

    // The rows read (a memory table; empty before the first read ends).
    db::Dataset& rows() { return m_rows; }
    // The statement of the last query and its values.
    const QString& lastStatement() const { return m_lastStatement; }
    const QVariantMap& lastParams() const { return m_lastParams; }
    bool isReading() const;

    // "Sorgula": checks the required values, then reads the rows anew in the background.
    // False when a value was missing (the warning said so).
    bool query();
    // "İptal": stops the read under way; the grid stays empty.
    void cancelRead();
    // What "Yazdır" prints: the columns shown in their order, the rows passing the filter
    // in the grid's order, the footers, the filters used, the company.
    printing::TablePrint shownTable() const;

signals:
    // A read ended (rows in, refused, or cancelled).
    void readEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void readFinished();
    void readFailed();
    void readCancelled();
    void kolonlar();
    void excel();
    // The chart drawn again from the rows the grid shows.
    void feedChart();
    void yazdir();
    void tasarla();

    ReportSetup m_setup;
    data::AppContext& m_ctx;
    db::Dataset m_rows;
    QString m_lastStatement;
    QVariantMap m_lastParams;
    bool m_shownOnce = false;

    TitleStrip* m_titleStrip = nullptr;
    QPushButton* m_kolon = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_yazdir = nullptr;
    QPushButton* m_tasarla = nullptr;
    QPushButton* m_kapat = nullptr;
    FilterPanel* m_panel = nullptr;
    ReportBusy* m_busy = nullptr;
    grid::DataGrid* m_grid = nullptr;
    grid::PivotGrid* m_pivot = nullptr;
    charts::ChartPanel* m_chart = nullptr;
    ReportReader* m_reader = nullptr;
    std::unique_ptr<grid::DataGridTarget> m_target;
    std::unique_ptr<grid::LayoutStore> m_layout;
};

} // namespace screens
