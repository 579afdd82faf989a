#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement with its named parameters (":NAME") turned into Firebird's positional "?".
struct NamedSql
{
    QString sql;       // the statement with "?" in place of each parameter
    QStringList names; // one entry per "?", upper case; a name used twice appears twice
};

// If a string literal, a quoted identifier or a comment starts at position i,
// the position just after it; otherwise i.
int skipLiteralOrComment(const QString& sql, int i);

// Scans the statement; string literals, quoted identifiers and comments are left alone.
NamedSql parseNamedParams(const QString& sql);

} // namespace db
