#pragma once

#include <QStringList>

#include <qwt_scale_draw.h>
#include <qwt_text.h>

namespace charts {

// The category axis: tick i reads as the i-th category's text.
class CategoryScaleDraw : public QwtScaleDraw
{
public:
    explicit CategoryScaleDraw(const QStringList& labels = QStringList());
    void setLabels(const QStringList& labels);
    QwtText label(double value) const override;

private:
    QStringList m_labels;
};

// The value axis: numbers as the program writes them, "." between thousands and ","
// before the decimals it needs ("12.500", "0,25").
class ValueScaleDraw : public QwtScaleDraw
{
public:
    QwtText label(double value) const override;
};

} // namespace charts
