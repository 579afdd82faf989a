#include "fuel/PurchaseComputations.h"

#include "db/Dataset.h"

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
    purchase.setValue(amount, number(QStringLiteral("LITREFIYATI")) *
                                  number(QStringLiteral("ALINANLITRE")));
    const QVariant discount = purchase.value(QStringLiteral("ISKONTO"));
    if (discount.isNull())
        return;
    // The amount as the column holds it (its decimals), less the discount.
    const double stored = number(amount);
    purchase.setValue(amount, stored - (discount.toDouble() / 100.0) * stored);
}

} // namespace fuel
