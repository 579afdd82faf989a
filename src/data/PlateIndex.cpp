#include "data/PlateIndex.h"

#include <QMap>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace data {

QString foldedPlateSql(const QString& column)
{
    // LOWER knows no Turkish letters: I and İ become ı and i first.
    return QStringLiteral("LOWER(REPLACE(REPLACE(TRIM(%1), 'I', 'ı'), 'İ', 'i'))").arg(column);
}

namespace {

QString indexExpression()
{
    return QStringLiteral("NULLIF(%1, '')").arg(foldedPlateSql(QStringLiteral("PLAKANO")));
}

bool indexPresent(db::Transaction& t)
{
    return db::Query::scalar(t,
                             QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                            "RDB$INDEX_NAME = :NAME"),
                             {{QStringLiteral("NAME"), QString::fromLatin1(kPlateIndex)}})
               .toInt() > 0;
}

// Every plate two or more vehicles hold, as the index would compare them.
QStringList doubledPlates(db::Transaction& t)
{
    const QString folded = indexExpression();
    // In the order the vehicles were entered.
    db::Query q(t, QStringLiteral("SELECT V.F, V.P FROM (SELECT ID, %1 AS F, TRIM(PLAKANO) AS P "
                                  "FROM AKARYAKIT_ARACLAR) V WHERE V.F IN (SELECT %1 FROM "
                                  "AKARYAKIT_ARACLAR GROUP BY %1 HAVING COUNT(*) > 1) "
                                  "ORDER BY V.ID")
                       .arg(folded));
    q.execute();
    QMap<QString, QStringList> byFold;
    QStringList order;
    while (q.next()) {
        const QString key = q.value(0).toString();
        if (!byFold.contains(key))
            order << key;
        byFold[key] << q.value(1).toString();
    }
    QStringList lines;
    for (const QString& key : order)
        lines << byFold.value(key).join(QStringLiteral(", "));
    return lines;
}

} // namespace

PlateIndexState ensurePlateIndex(db::Database& database)
{
    PlateIndexState state;
    {
        db::Transaction t(database, db::Transaction::EndAction::Rollback);
        if (indexPresent(t)) {
            state.present = true;
            return state;
        }
        state.doubled = doubledPlates(t);
        if (!state.doubled.isEmpty())
            return state;
    }
    try {
        database.executeImmediate(
            QStringLiteral("CREATE UNIQUE INDEX %1 ON AKARYAKIT_ARACLAR COMPUTED BY (%2)")
                .arg(QString::fromLatin1(kPlateIndex), indexExpression()));
        state.present = true;
    } catch (const db::DbError& e) {
        // Another program made it at the same moment, a plate was doubled meanwhile, or the
        // table is busy: the next login tries again.
        db::Transaction t(database, db::Transaction::EndAction::Rollback);
        state.present = indexPresent(t);
        if (!state.present) {
            state.doubled = doubledPlates(t);
            state.error = e.engineText();
        }
    }
    return state;
}

} // namespace data
