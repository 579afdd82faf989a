#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace charts {

// A value column of the rows a chart is drawn from.
struct ChartSeries
{
    QString field;
    QString caption; // the legend's text
};

// What a report asks its chart to show; the rows come later, from its grid.
struct ChartDeclaration
{
    enum class Kind
    {
        GroupedBars, // one group of bars per category, a bar per series
        Lines,       // one line per series through the categories
        RankedBars   // horizontal bars, the largest first, summed per category
    };
    Kind kind = Kind::GroupedBars;
    QString title;               // printed and shown above the plot
    QString categoryField;       // the labels along the axis (PLAKA, AY, ...)
    QString seriesField;         // optional: one series per distinct value of it (YIL)
    QVector<ChartSeries> values; // value columns; with seriesField exactly one
    QString valueAxisTitle;      // "Litre", "TL/Km"
    int maxCategories = 0;       // RankedBars: the top N (0 = all)
    // How a category or series key reads (AY 1 -> "Ocak"); optional. Without it, or
    // where it gives a null text, a key reads as it stands: dates as dd.MM.yyyy, whole
    // numbers as plain digits (a year reads 2025, a code 1200), others with two decimals.
    std::function<QString(const QString& field, const QVariant& key)> keyText;
};

// A keyText that names the months 1..12 of the given fields ("Ocak" ... "Aralık") and
// leaves every other key to the default reading.
std::function<QString(const QString& field, const QVariant& key)>
monthNames(const QStringList& monthFields);

} // namespace charts
