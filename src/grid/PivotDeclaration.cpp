/*
 * Answers what a pivot asks of its declaration: a row field's header, the text of a key and the
 * SQL expression of a field. Each falls back to the field's own name or the key's own text when
 * nothing is declared for it.
 */
#include "grid/PivotDeclaration.h"

#include <QDate>
#include <QDateTime>

#include "data/NumberFormat.h"

namespace grid {

QString PivotDeclaration::caption(const QString& field) const
{
    const QString c = captions.value(field);
    return c.isEmpty() ? field : c;
}

QString PivotDeclaration::textOf(const QString& field, const QVariant& key) const
{
    if (keyText) {
        const QString text = keyText(field, key);
        if (!text.isEmpty())
            return text;
    }
    // A null or invalid key has no text, so its header cell stays empty.
    if (!key.isValid() || key.isNull())
        return QString();
    switch (static_cast<QMetaType::Type>(key.type())) {
    case QMetaType::QDate:
        return data::formatDate(key);
    case QMetaType::QDateTime:
        return data::formatDate(key) + QLatin1Char(' ') + data::formatTime(key);
    case QMetaType::Double:
    case QMetaType::Float:
        return data::formatNumber(key, QStringLiteral("0.####"));
    default:
        return key.toString();
    }
}

QString PivotDeclaration::expression(const QString& field) const
{
    const QString e = expressions.value(field);
    return e.isEmpty() ? field : e;
}

QString monthName(int month)
{
    static const char* const names[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    // The check keeps names[month - 1] inside the twelve names; 0 or 13 give an empty string.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(names[month - 1]);
}

} // namespace grid
