/*
 * Turns a chart declaration and a grid's rows into the category labels, series captions and
 * per-series value lines that a chart draws. chartData resolves the declared field names to
 * columns through fieldIndex, then walks the rows once. As it goes, Keys gives each distinct
 * category and series text an index, and values are summed into a grid of cells grown on demand.
 * Afterwards it fixes the series order and, for a ranked chart, the category order and cut, then
 * copies the cells out in those orders. keyText decides how each key reads, and that text is also
 * what makes two keys the same category.
 */
#include "charts/ChartData.h"

#include "data/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace charts {

namespace {

// An exact match is tried first, so a name that differs only in case from another field still
// finds its exact twin. Otherwise the first case-insensitive match wins, and an empty or unknown
// name gives -1.
int fieldIndex(const QStringList& fields, const QString& name)
{
    if (name.isEmpty())
        return -1;
    const int exact = fields.indexOf(name);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

double valueOf(const QVariant& v)
{
    // A null or invalid variant, or one that does not convert to a number (text such as "abc"),
    // becomes NaN, which plus() then skips, so the cell keeps the sum it had.
    if (v.isNull() || !v.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

// Adds b to a, where NaN stands for "no value yet".
double plus(double a, double b)
{
    if (std::isnan(b))
        return a;
    // Example: plus(NaN, 5) is 5, plus(5, NaN) stays 5 and plus(NaN, NaN) stays NaN, so a cell
    // that no row gave a number stays NaN rather than 0.
    return std::isnan(a) ? b : a + b;
}

// The distinct keys of one field in the rows' order, with the text each reads as.
struct Keys
{
    QStringList texts;
    QVector<QVariant> first; // the first key that read as each text
    QHash<QString, int> index;

    // Returns the index of text, appending it when new. Two different keys that read as the same
    // text (2025 and 2025.0) share one index, and first keeps the earlier of them.
    int add(const QString& text, const QVariant& key)
    {
        const auto it = index.constFind(text);
        if (it != index.constEnd())
            return it.value();
        texts.append(text);
        first.append(key);
        index.insert(text, texts.size() - 1);
        return texts.size() - 1;
    }
};

} // namespace

QString keyText(const ChartDeclaration& decl, const QString& field, const QVariant& key)
{
    // The declaration's own reader wins unless it returns a null text; an empty but non-null text
    // is kept as the label.
    if (decl.keyText) {
        const QString text = decl.keyText(field, key);
        if (!text.isNull())
            return text;
    }
    if (key.isNull() || !key.isValid())
        return QString();
    switch (static_cast<QMetaType::Type>(key.type())) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return data::formatDate(key);
    default:
        break;
    }
    if (data::isNumber(key)) {
        const double d = key.toDouble();
        // Whole numbers below 1e15 read as plain digits, e.g. 2025.0 becomes "2025"; the bound
        // keeps the cast within qint64. A value such as 12.5 goes through the two-decimal picture
        // instead.
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return data::formatNumber(d, data::pictures::TwoDecimals);
    }
    // Surrounding spaces are dropped, so "34 ABC " and "34 ABC" fall into one category.
    return key.toString().trimmed();
}

ChartData chartData(const ChartDeclaration& decl, const QStringList& fields,
                    const QVector<QVector<QVariant>>& rows)
{
    ChartData out;
    const int categoryColumn = fieldIndex(fields, decl.categoryField);
    // A missing category field or an empty list of value columns yields an empty ChartData, which
    // isEmpty() reports.
    if (categoryColumn < 0 || decl.values.isEmpty())
        return out;
    QVector<int> valueColumns;
    for (const ChartSeries& s : decl.values) {
        // A single value field that does not resolve gives empty data rather than a chart with
        // some of its series.
        const int c = fieldIndex(fields, s.field);
        if (c < 0)
            return out;
        valueColumns.append(c);
    }
    const bool ranked = decl.kind == ChartDeclaration::Kind::RankedBars;
    // A ranked list sums each category over every series; its bars are the value columns.
    const int seriesColumn = ranked ? -1 : fieldIndex(fields, decl.seriesField);
    if (!ranked && !decl.seriesField.isEmpty() && seriesColumn < 0)
        return out;

    Keys categories;
    Keys seriesKeys;
    // [series][category], grown as keys appear.
    QVector<QVector<double>> sums;
    // cell grows sums until the indexed slot exists, padding with NaN, and returns a reference so
    // that callers add in place. Because it grows lazily, a series may stay shorter than the
    // category count until it is read through cell again.
    const auto cell = [&sums](int series, int category) -> double& {
        if (sums.size() <= series)
            sums.resize(series + 1);
        QVector<double>& line = sums[series];
        while (line.size() <= category)
            line.append(std::numeric_limits<double>::quiet_NaN());
        return line[category];
    };
    for (const QVector<QVariant>& row : rows) {
        // A row shorter than the column gives an invalid QVariant here, which keyText reads as a
        // null text, so such rows all land in that one category.
        const QVariant categoryKey = row.value(categoryColumn);
        const int category =
            categories.add(keyText(decl, fields.at(categoryColumn), categoryKey), categoryKey);
        if (seriesColumn >= 0) {
            const QVariant key = row.value(seriesColumn);
            const int series = seriesKeys.add(keyText(decl, fields.at(seriesColumn), key), key);
            double& sum = cell(series, category);
            // With a series field only the first value column is summed.
            sum = plus(sum, valueOf(row.value(valueColumns.first())));
        } else {
            // Without a series field (and always for a ranked chart) each value column is its own
            // series s, in the declaration's order.
            for (int s = 0; s < valueColumns.size(); ++s) {
                double& sum = cell(s, category);
                sum = plus(sum, valueOf(row.value(valueColumns.at(s))));
            }
        }
    }
    const int categoryCount = categories.texts.size();

    // The order of the series: keys that are all numbers ascend (years), others keep the
    // rows' order.
    QVector<int> seriesOrder;
    if (seriesColumn >= 0) {
        seriesOrder.resize(seriesKeys.texts.size());
        std::iota(seriesOrder.begin(), seriesOrder.end(), 0);
        // Series sort by value only when every first key is a number: keys 2025, 2023, 2024 give
        // captions "2023", "2024", "2025". A single text key keeps the rows' order for all of
        // them.
        const bool numeric = std::all_of(seriesKeys.first.cbegin(), seriesKeys.first.cend(),
                                         [](const QVariant& k) { return data::isNumber(k); });
        if (numeric) {
            std::stable_sort(seriesOrder.begin(), seriesOrder.end(), [&seriesKeys](int a, int b) {
                return seriesKeys.first.at(a).toDouble() < seriesKeys.first.at(b).toDouble();
            });
        }
        for (int s : seriesOrder)
            out.captions.append(seriesKeys.texts.at(s));
    } else {
        for (int s = 0; s < decl.values.size(); ++s) {
            seriesOrder.append(s);
            out.captions.append(decl.values.at(s).caption);
        }
    }
    // With no rows the captions are already filled but the categories are empty, so isEmpty()
    // still reports empty data.
    if (categoryCount == 0)
        return out;

    QVector<int> categoryOrder(categoryCount);
    std::iota(categoryOrder.begin(), categoryOrder.end(), 0);
    if (ranked) {
        // The rank uses series 0 only. A category with no number ranks as minus infinity, so it
        // sinks below every real value, negatives included.
        const auto rankValue = [&cell](int category) {
            const double v = cell(0, category);
            return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
        };
        std::stable_sort(categoryOrder.begin(), categoryOrder.end(),
                         [&rankValue](int a, int b) { return rankValue(a) > rankValue(b); });
        // A maxCategories of 0 or less keeps all; 15 categories with a maxCategories of 10 keep
        // the ten largest.
        if (decl.maxCategories > 0 && categoryOrder.size() > decl.maxCategories)
            categoryOrder.resize(decl.maxCategories);
    }
    for (int c : categoryOrder)
        out.categories.append(categories.texts.at(c));
    for (int s : seriesOrder) {
        QVector<double> line;
        line.reserve(categoryOrder.size());
        // Reading through cell fills NaN where a series never reached a category, so each line has
        // exactly one entry per kept category.
        for (int c : categoryOrder)
            line.append(cell(s, c));
        out.values.append(line);
    }
    return out;
}

} // namespace charts
