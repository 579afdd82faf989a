/*
 * Builds a keyText reader giving Turkish month names for keys 1 to 12 of the listed fields,
 * compared case-insensitively. Any other key gets a null text, leaving it to the default reading.
 */
#include "charts/ChartDeclaration.h"

#include <QLocale>

namespace charts {

std::function<QString(const QString& field, const QVariant& key)>
monthNames(const QStringList& monthFields)
{
    return [monthFields](const QString& field, const QVariant& key) -> QString {
        if (!monthFields.contains(field, Qt::CaseInsensitive))
            return QString();
        bool ok = false;
        const int month = key.toInt(&ok);
        if (!ok || month < 1 || month > 12)
            return QString();
        return QLocale(QLocale::Turkish).standaloneMonthName(month, QLocale::LongFormat);
    };
}

} // namespace charts
