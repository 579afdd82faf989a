/*
 * Turns a 0–6 decimals setting into display and edit pictures, and holds such pictures in a
 * QObject that formats values through formatNumber. When a picture is empty, display() and edit()
 * fall back to a grouped picture built from the item's decimals. set() stores the new values and
 * emits changed() only when one of them differs.
 */
#include "data/FormatItem.h"

#include "data/NumberFormat.h"

namespace data {

std::optional<DecimalFormats> decimalFormats(int setting)
{
    if (setting < 0 || setting > 6)
        return std::nullopt;
    const QString digits =
        setting == 0 ? QString() : QLatin1Char('.') + QString(setting, QLatin1Char('0'));
    const QString shown = QStringLiteral(",0%1 ;-,0%1 ").arg(digits);
    // Whole numbers are typed without the trailing blank.
    return DecimalFormats{setting, shown, setting == 0 ? QStringLiteral(",0;-,0") : shown};
}

FormatItem::FormatItem(Kind kind, int decimals, QObject* parent)
    : QObject(parent), m_kind(kind), m_decimals(decimals)
{
}

void FormatItem::set(int decimals, const QString& displayFormat, const QString& editFormat)
{
    // A call with the same values emits nothing, so listeners repaint only on a real change.
    if (decimals == m_decimals && displayFormat == m_displayFormat && editFormat == m_editFormat)
        return;
    m_decimals = decimals;
    m_displayFormat = displayFormat;
    m_editFormat = editFormat;
    emit changed();
}

QString FormatItem::defaultPicture() const
{
    // A zero or negative decimals value gives plain grouping with no decimal places.
    return m_decimals > 0 ? QStringLiteral(",0.") + QString(m_decimals, QLatin1Char('0'))
                          : QStringLiteral(",0");
}

QString FormatItem::display(const QVariant& value) const
{
    return formatNumber(value, m_displayFormat.isEmpty() ? defaultPicture() : m_displayFormat);
}

QString FormatItem::edit(const QVariant& value) const
{
    return formatNumber(value, m_editFormat.isEmpty() ? defaultPicture() : m_editFormat);
}

} // namespace data
