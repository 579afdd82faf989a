/*
 * Computes the purchase amount on the current row, writing each result through setFigure so an
 * amount its column cannot hold is refused.
 */
#include "fuel/PurchaseComputations.h"

#include "db/Dataset.h"
#include "fuel/FigureBounds.h"

namespace fuel {

void tutarhesapla(db::Dataset& purchase)
{
    auto number = [&](const QString& field) {
        const QVariant v = purchase.value(field);
        return v.isNull() ? 0.0 : v.toDouble();
    };
    if (!purchase.isEditing())
        purchase.edit();
    const QString amount = QStringLiteral("TUTARI");
    const QString caption = QStringLiteral("Tutarı");
    setFigure(purchase, amount, caption,
              number(QStringLiteral("LITREFIYATI")) * number(QStringLiteral("ALINANLITRE")));
    const QVariant discount = purchase.value(QStringLiteral("ISKONTO"));
    // Example: price 10 and litres 5 give 50, and an ISKONTO of 10 then gives 50 - 5 = 45.
    if (discount.isNull())
        return;
    // The amount as the column holds it (its decimals), less the discount.
    const double stored = number(amount);
    setFigure(purchase, amount, caption, stored - (discount.toDouble() / 100.0) * stored);
}

} // namespace fuel
