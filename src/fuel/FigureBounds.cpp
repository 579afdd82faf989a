/*
 * Reads the upper bounds for litre and price figures from the settings table and builds the
 * refusal messages shown when an entered figure breaks them; an empty message means the figure is
 * accepted. figureBounds() prefers the settings dataset if it is open and falls back to a one-row
 * query. setFigure() writes a computed figure into a dataset row only if it fits the column's
 * range, and otherwise clears the field and throws FigureRefused.
 */
#include "fuel/FigureBounds.h"

#include <cmath>

#include "data/CompanyModule.h"
#include "data/NumberFormat.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "ui/NumberInput.h"

namespace fuel {

namespace {

QString shown(double value)
{
    return data::formatNumber(value, data::pictures::TwoDecimals);
}

// A null, zero or negative bound gives the fallback: 0 reads as the default, 5000 as 5000.
double boundOf(const QVariant& value, double fallback)
{
    // An empty bound, and one no figure could pass, read as the default.
    return value.isNull() || value.toDouble() <= 0 ? fallback : value.toDouble();
}

QString beyond(const QString& caption, double value, double bound)
{
    // A message comes only for a figure strictly above the bound; a figure equal to the bound is
    // accepted.
    if (!(value > bound))
        return QString();
    return QStringLiteral("\"%1\" en çok %2 olabilir; girilen: %3.\n\n"
                          "Bu sınır Genel Ayarlar'da değiştirilebilir.")
        .arg(caption, shown(bound), shown(value));
}

} // namespace

FigureBounds figureBounds(data::CompanyModule& dm)
{
    FigureBounds bounds;
    const QString litres = QStringLiteral("AZAMI_LITRE");
    const QString price = QStringLiteral("AZAMI_FIYAT");
    db::Dataset& settings = dm.Tbl_Tanimlar;
    // When the settings dataset is open but has no current row, the defaults are kept and no query
    // runs.
    if (settings.isOpen() && settings.hasField(litres)) {
        if (settings.currentRow() >= 0) {
            bounds.litres = boundOf(settings.value(litres), bounds.litres);
            bounds.price = boundOf(settings.value(price), bounds.price);
        }
        return bounds;
    }
    // Otherwise the bounds come from the settings row with the lowest ID.
    db::Query q(dm.Tr_Edit,
                QStringLiteral("SELECT FIRST 1 T.AZAMI_LITRE, T.AZAMI_FIYAT FROM TANIMLAR T "
                               "ORDER BY T.ID"));
    q.execute();
    if (q.next()) {
        bounds.litres = boundOf(q.value(0), bounds.litres);
        bounds.price = boundOf(q.value(1), bounds.price);
    }
    q.close();
    return bounds;
}

QString litresBeyondBound(const QString& caption, double litres, const FigureBounds& bounds)
{
    return beyond(caption, litres, bounds.litres);
}

QString priceBeyondBound(const QString& caption, double price, const FigureBounds& bounds)
{
    return beyond(caption, price, bounds.price);
}

QString litresRefusal(const QString& caption, const QVariant& litres, const FigureBounds& bounds)
{
    // The checks run in order: empty first, then zero or negative, then the upper bound.
    if (litres.isNull() || !litres.isValid())
        return QStringLiteral("\"%1\" Bölümünü Boş Bıraktınız!").arg(caption);
    const double value = litres.toDouble();
    if (value <= 0)
        return QStringLiteral("\"%1\" sıfırdan büyük olmalıdır; girilen: %2.")
            .arg(caption, shown(value));
    return litresBeyondBound(caption, value, bounds);
}

QString tankerBelowZeroQuestion(double stock)
{
    return QStringLiteral("Tankerde %1 lt var. Yine de kaydedilsin mi ?").arg(shown(stock));
}

FigureRefused::FigureRefused(const QString& text)
    : std::runtime_error(text.toStdString()), m_text(text)
{
}

void setFigure(db::Dataset& row, const QString& field, const QString& caption, double value)
{
    const int column = row.fieldIndex(field);
    double lowest = 0;
    double highest = 0;
    if (column >= 0 && ui::fieldRange(row.fields().at(column), &lowest, &highest)) {
        const db::FieldInfo& info = row.fields().at(column);
        // Columns other than Decimal are checked as whole numbers.
        const int decimals = info.type == db::FieldType::Decimal ? info.scale : 0;
        const double f = std::pow(10.0, decimals);
        // The value is rounded the way the column stores it before the range check: 9.999 into a
        // Decimal of scale 2 is checked as 10.
        const double stored = std::round(value * f) / f;
        if (!std::isfinite(value) || stored < lowest || stored > highest) {
            // The field is left NULL so the row does not keep an older figure beside the refusal.
            row.setValue(column, QVariant());
            QString low;
            QString high;
            ui::fieldRangeText(info, &low, &high);
            throw FigureRefused(
                QStringLiteral("Hesaplanan \"%1\" (%2) bu alana sığmıyor; bu alan %3 ile %4 "
                               "arasındaki değerleri alabilir.\n\n"
                               "\"%1\" boş bırakıldı: girilen rakamları kontrol ediniz.")
                    .arg(caption,
                         data::formatNumber(value, decimals > 0 ? data::pictures::TwoDecimals
                                                                : data::pictures::Whole),
                         low, high));
        }
    }
    // Reached when the figure fits, or when the column is unknown or has no range.
    row.setValue(field, value);
}

} // namespace fuel
