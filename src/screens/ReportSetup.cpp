#include "screens/ReportSetup.h"

namespace screens {

ReportSource ReportSource::query(const QString& select, const QString& orderBy)
{
    ReportSource s;
    s.select = select;
    s.orderBy = orderBy;
    return s;
}

ReportSource ReportSource::procedure(const QString& name, const QStringList& arguments,
                                     const QString& orderBy)
{
    QStringList named;
    for (const QString& a : arguments)
        named.append(QLatin1Char(':') + a);
    return query(QStringLiteral("select * from %1(%2) where 1=1")
                     .arg(name, named.join(QStringLiteral(", "))),
                 orderBy);
}

QString ReportSource::statement(const QStringList& conditions) const
{
    QString sql = select;
    for (const QString& c : conditions)
        sql += QLatin1Char('\n') + c;
    if (!orderBy.isEmpty())
        sql += QLatin1Char('\n') + orderBy;
    return sql;
}

} // namespace screens
