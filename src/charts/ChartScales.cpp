#include "charts/ChartScales.h"

#include "data/NumberFormat.h"

#include <cmath>

namespace charts {

CategoryScaleDraw::CategoryScaleDraw(const QStringList& labels) : m_labels(labels)
{
}

void CategoryScaleDraw::setLabels(const QStringList& labels)
{
    m_labels = labels;
    // The axis keeps the texts it laid out; new categories need new ones.
    invalidateCache();
}

QwtText CategoryScaleDraw::label(double value) const
{
    const double index = std::round(value);
    if (std::abs(value - index) > 1e-6 || index < 0 || index >= m_labels.size())
        return QwtText();
    return QwtText(m_labels.at(static_cast<int>(index)));
}

QwtText ValueScaleDraw::label(double value) const
{
    // A tick that lands next to zero through rounding reads as zero, not "-0".
    if (std::abs(value) < 1e-9)
        value = 0;
    return QwtText(data::formatNumber(value, QStringLiteral(",0.###;-,0.###")));
}

} // namespace charts
