#pragma once

// The kept tanker stock against the movements it stands for.

#include <QStringList>

#include "db/Query.h"
#include "db/Transaction.h"

namespace stockcheck {

// Each tanker whose figures of SP_RAPOR4 over all dates (read from the kept stock) differ from
// the sums over its raw purchase and issue rows, transfers included, as a line naming both.
// Empty when every tanker agrees. Reads in the given transaction, so its own work counts.
inline QStringList mismatches(db::Transaction& t)
{
    QStringList out;
    db::Query q(
        t, QStringLiteral("SELECT T.ID, R.GIRIS_LT, R.CIKIS_LT, R.MEVCUTLT, "
                          "  CAST((SELECT COALESCE(SUM(A.ALINANLITRE), 0) FROM AKARYAKIT_ALIM A "
                          "    WHERE A.DOKULENTANKER = T.ID) AS NUMERIC(18,4)), "
                          "  CAST((SELECT COALESCE(SUM(C.ALINANLITRE), 0) FROM AKARYAKIT_CIKIS C "
                          "    WHERE C.CIKISYAPILANTANKER = T.ID) AS NUMERIC(18,4)), "
                          "  CAST(COALESCE(T.BASLANGICMIKTARI, 0) AS NUMERIC(18,4)) "
                          "FROM AKARYAKIT_TANKERLER T "
                          "LEFT JOIN SP_RAPOR4(NULL, NULL) R ON R.OP_ID = T.ID ORDER BY T.ID"));
    q.execute();
    while (q.next()) {
        const qint64 in = q.rawInteger(4), out_ = q.rawInteger(5);
        const qint64 now = q.rawInteger(6) + in - out_;
        if (q.isNull(1) || q.rawInteger(1) != in || q.rawInteger(2) != out_ ||
            q.rawInteger(3) != now)
            out << QStringLiteral("tanker %1: kept %2 / %3 / %4, rows %5 / %6 / %7")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toString())
                       .arg(now);
    }
    return out;
}

} // namespace stockcheck
