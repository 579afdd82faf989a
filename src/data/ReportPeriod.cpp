/*
 * Counts days as the absolute day difference plus one; an invalid date gives one.
 */
#include "data/ReportPeriod.h"

#include <QDate>
#include <QtGlobal>

namespace data {

int periodDays(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 1;
    return int(qAbs(from.daysTo(to))) + 1;
}

} // namespace data
