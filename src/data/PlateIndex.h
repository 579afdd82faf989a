#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace data {

// A plate is a vehicle's identity: it is matched without the spaces around it and in either
// letter case, the Turkish way (I/ı, İ/i). The SQL of that fold over a column, used by the
// vehicle list's check and by the unique index alike, so the two never disagree.
QString foldedPlateSql(const QString& column);

// The unique index that keeps two vehicles from one plate even when two users add it at the
// same moment. An empty plate names no vehicle and is left out.
constexpr const char* kPlateIndex = "UX_ARACLAR_PLAKA";

struct PlateIndexState
{
    bool present = false; // the index is there (made now or before)
    // The plates that more than one vehicle holds, one line each with every spelling
    // ("35 DUP 01, 35 dup 01"); the index waits until they are gone.
    QStringList doubled;
    QString error; // the engine's text when making the index failed for another reason
};

// At login: makes the index where the vehicles allow it; otherwise says which plates stand
// in the way. Throws db::DbError only when the vehicles cannot be read.
PlateIndexState ensurePlateIndex(db::Database& database);

} // namespace data
