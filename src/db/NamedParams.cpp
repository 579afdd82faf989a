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
        if (procedural && (c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < n &&
            (sql[i + 1] == QLatin1Char('S') || sql[i + 1] == QLatin1Char('s')) &&
            (i == 0 || !isNameChar(sql[i - 1])) && (i + 2 >= n || !isNameChar(sql[i + 2]))) {
            out.sql += sql.mid(i);
            break;
        }
        // String literal or quoted identifier: copy through to the matching quote
        // (a doubled quote stands for one quote inside).
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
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
            const int end = qMin(j + 1, n);
            out.sql += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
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
