#pragma once

#include "charts/ChartDeclaration.h"

#include <QImage>
#include <QPair>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QPushButton;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotMultiBarChart;

namespace charts {

class CategoryScaleDraw;

// A chart that a report screen shows beside its grid, drawn by Qwt from the rows the grid
// shows: its title above the plot, category labels along one axis, values with the
// program's thousands separator along the other, a legend beneath, and "PNG Kaydet".
// Grouped bars and lines put the categories along the bottom; a ranked list puts them
// down the left side, the largest at the top.
class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(const ChartDeclaration& decl, QWidget* parent = nullptr);
    ~ChartPanel() override;

    const ChartDeclaration& declaration() const { return m_decl; }

    // The rows the grid shows, in its order: field names and values (numbers as numbers).
    // The chart is drawn again from them at once; no rows draw an empty chart.
    void setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows);

    // What is drawn, read back from the plot: series captions and, per series, its
    // (category, value) points in the order along the axis. A bar with no row behind it
    // stands at 0; a line leaves such a point out.
    QStringList seriesCaptions() const;
    QVector<QPair<QString, double>> points(int series) const;

    // The chart drawn for printing at the given size in pixels, on white.
    QImage picture(const QSize& size) const;
    // "PNG Kaydet": asks for a file through ui::FileDialog (offering the title as its
    // name) and writes the chart as a PNG picture; a failure is told in a message box.
    // False when nothing was written.
    bool savePng();
    // The name the save dialog offers: the title without characters a file name may not
    // hold, or "Grafik", with ".png".
    QString suggestedFileName() const;

private:
    void redraw();
    void clearItems();
    QSize pngSize() const;

    ChartDeclaration m_decl;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;

    QwtPlot* m_plot = nullptr;
    CategoryScaleDraw* m_categoryDraw = nullptr; // owned by m_plot
    QwtPlotMultiBarChart* m_bars = nullptr;      // owned by m_plot while attached
    QVector<QwtPlotCurve*> m_curves;             // owned by m_plot while attached
    QPushButton* m_saveButton = nullptr;
};

} // namespace charts
