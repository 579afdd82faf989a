#pragma once

// The name columns that sort the Turkish way, and names that show whether they do.

#include <QPair>
#include <QStringList>
#include <QVector>

#include "db/Query.h"
#include "db/Transaction.h"

namespace namecolumns {

// Table and column of every name a list or a drop-down orders by, and of every text that
// refers to one.
inline const QVector<QPair<QString, QString>>& all()
{
    static const QVector<QPair<QString, QString>> columns{
        {"AKARYAKIT_TANKERLER", "TANKERADI"},
        {"AKARYAKIT_ARACLAR", "PLAKANO"},
        {"AKARYAKIT_ARACLAR", "ARACSAHIBI"},
        {"AKARYAKIT_ARACLAR", "ARACIKULLANAN"},
        {"AKARYAKIT_CARI", "ADI"},
        {"AKARYAKIT_TURU", "AKARYAKIT_TURU"},
        {"SANTIYE", "SANTIYE_ADI"},
        {"TASERON", "TASERON_ADI"},
        {"SERVIS_TANIM", "BAKIM_ONARIM"},
        {"PARCALAR", "PARCA_ADI"},
        {"AKARYAKIT_ALIM", "AKARYAKITTURU"},
        {"AKARYAKIT_CIKIS", "ARACPLAKANO"},
        {"AKARYAKIT_CIKIS", "AKARYAKITTURU"},
        {"AKARYAKIT_CIKIS", "SOFOR"},
        {"AKARYAKIT_CIKIS", "GUZERGAH"},
        {"SERVIS", "PLAKA"},
        {"SERVIS_PARCA", "PLAKA"},
    };
    return columns;
}

// In the Turkish alphabet: c < ç, ı < i, o < ö, s < ş, u < ü, all before z.
inline QStringList turkishOrder()
{
    return {"Cam", "Çelik", "Ilgaz", "İnci", "Oya", "Ömer", "Su", "Şahin", "Uğur", "Ünal", "Zafer"};
}

// The first key of the rows the names are put in; the books' own rows lie below it.
const int kFirstId = 900001;

// Puts the names into the column, one row each, in an order of no use to anyone; the columns
// of one table share the rows.
inline void insertNames(db::Transaction& t, const QString& table, const QString& column)
{
    const QStringList names = turkishOrder();
    for (int i = 0; i < names.size(); ++i)
        db::Query::exec(
            t,
            QStringLiteral("UPDATE OR INSERT INTO %1 (ID, %2) VALUES (:ID, :AD) MATCHING (ID)")
                .arg(table, column),
            {{QStringLiteral("ID"), kFirstId + i},
             {QStringLiteral("AD"), names.at((i * 7 + 3) % names.size())}});
}

// The names of those rows in the column's own order on the server.
inline QStringList serverOrder(db::Transaction& t, const QString& table, const QString& column)
{
    QStringList out;
    db::Query q(t, QStringLiteral("SELECT %2 FROM %1 WHERE ID >= %3 ORDER BY %2")
                       .arg(table, column)
                       .arg(kFirstId));
    q.execute();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Every row's text in every name column, by key: what must never change.
inline QStringList texts(db::Transaction& t)
{
    QStringList out;
    for (const auto& [table, column] : all()) {
        db::Query q(t, QStringLiteral("SELECT ID, %2 FROM %1 ORDER BY ID").arg(table, column));
        q.execute();
        while (q.next())
            out << QStringLiteral("%1.%2 %3=%4")
                       .arg(table, column, q.value(0).toString(), q.value(1).toString());
    }
    return out;
}

// Every column of the program's tables and every parameter of its procedures, with its type,
// length, character set and collation.
inline QStringList columnTypes(db::Transaction& t)
{
    QStringList out;
    db::Query q(t,
                QStringLiteral(
                    "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), "
                    "  F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME), "
                    "  TRIM(CO.RDB$COLLATION_NAME) "
                    "FROM RDB$RELATION_FIELDS RF "
                    "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                    "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = "
                    "  F.RDB$CHARACTER_SET_ID "
                    "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = "
                    "  F.RDB$CHARACTER_SET_ID AND CO.RDB$COLLATION_ID = "
                    "  COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
                    "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
                    "UNION ALL "
                    "SELECT TRIM(P.RDB$PROCEDURE_NAME) || ':' || TRIM(P.RDB$PARAMETER_NAME), "
                    "  F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME), "
                    "  TRIM(CO.RDB$COLLATION_NAME) "
                    "FROM RDB$PROCEDURE_PARAMETERS P "
                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                    "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = "
                    "  F.RDB$CHARACTER_SET_ID "
                    "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = "
                    "  F.RDB$CHARACTER_SET_ID AND CO.RDB$COLLATION_ID = "
                    "  COALESCE(P.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
                    "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 "
                    "ORDER BY 1"));
    q.execute();
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString());
    return out;
}

} // namespace namecolumns
