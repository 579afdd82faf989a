/*
 * Rewrites a statement's named parameters into positional markers for the engine, recording one
 * name per marker in marker order so values can later be matched by position. String literals,
 * quoted identifiers and comments are copied through unchanged. In procedural blocks the scan for
 * parameters stops at the body.
 */
#include "db/NamedParams.h"

#include <QRegularExpression>

namespace db {

static bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

static bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// An unterminated literal or block comment runs to the end of the text. A line comment stops at
// its newline, which the caller then copies as an ordinary character.
int skipLiteralOrComment(const QString& sql, int i)
{
    const int n = sql.size();
    if (i >= n)
        return i;
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // To the matching quote; a doubled quote stands for one quote inside.
        int j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // This is the position past the closing quote; when no closing quote is found, j equals n
        // and the result is n.
        return qMin(j + 1, n);
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        const int j = sql.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        const int j = sql.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

// Blocks of procedural SQL use ":name" for their own variables; only the part
// before the body's "AS" can hold parameters (EXECUTE BLOCK (X INT = :X) AS ...).
static bool isProceduralBlock(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(EXECUTE\\s+BLOCK|((CREATE(\\s+OR\\s+ALTER)?|ALTER|RECREATE)\\s+"
                       "(PROCEDURE|TRIGGER|FUNCTION|PACKAGE)))\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

NamedSql parseNamedParams(const QString& sql)
{
    NamedSql out;
    out.sql.reserve(sql.size());
    const int n = sql.size();
    const bool procedural = isProceduralBlock(sql);
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // A standalone word AS ends the header. The rest, body included, is copied unscanned, so
        // its :variables stay as written.
        if (procedural && (c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < n &&
            (sql[i + 1] == QLatin1Char('S') || sql[i + 1] == QLatin1Char('s')) &&
            (i == 0 || !isNameChar(sql[i - 1])) && (i + 2 >= n || !isNameChar(sql[i + 2]))) {
            out.sql += sql.mid(i);
            break;
        }
        const int skipped = skipLiteralOrComment(sql, i);
        if (skipped != i) {
            out.sql += sql.midRef(i, skipped - i);
            i = skipped;
            continue;
        }
        // Example: "ID = :id OR P = :id" gives "ID = ? OR P = ?" with names ID, ID. A colon
        // followed by a digit or anything other than a letter or underscore is copied as is.
        if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.names.append(sql.mid(i + 1, j - i - 1).toUpper());
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        if (c == QLatin1Char('?')) {
            // A positional parameter written as such: it has no name.
            out.names.append(QString());
        }
        out.sql += c;
        ++i;
    }
    return out;
}

} // namespace db
