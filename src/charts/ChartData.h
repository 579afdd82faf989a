#pragma once

#include "charts/ChartDeclaration.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace charts {

// The numbers a chart shows, taken from the rows of its grid: the categories along the
// axis and, per series, a value for each category.
struct ChartData
{
    QStringList categories;
    QStringList captions;            // one per series, as the legend names them
    QVector<QVector<double>> values; // [series][category]; NaN where no row gave one

    bool isEmpty() const { return categories.isEmpty() || captions.isEmpty(); }
};

// Rows with the same category (and series key) are summed. Categories keep the order in
// which the rows bring them, so a chart follows its grid's sorting; series named by a
// series field come in ascending order of their keys when these are numbers (years),
// else in the rows' order. A ranked chart sorts its categories by the first value
// column, the largest first (ties in the rows' order), and keeps the top N. A field
// the rows lack gives no data.
ChartData chartData(const ChartDeclaration& decl, const QStringList& fields,
                    const QVector<QVector<QVariant>>& rows);

// How a category or series key reads on the chart.
QString keyText(const ChartDeclaration& decl, const QString& field, const QVariant& key);

} // namespace charts
