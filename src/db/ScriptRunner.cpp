/*
 * Splits an SQL script into single statements and runs them one by one on a Database.
 * splitScript() walks the text, copying string literals and comments whole through
 * skipLiteralOrComment() so that a terminator inside them does not end a statement. At each
 * terminator the collected text loses its leading comments, SET TERM changes the terminator, and
 * client-only commands are dropped. runScript() passes each remaining statement to
 * executeImmediate(); the file variants read the script as UTF-8 first.
 */
#include "db/ScriptRunner.h"

#include <QFile>
#include <QRegularExpression>

#include "db/DbError.h"
#include "db/NamedParams.h"

namespace db {

namespace {

// The statement without leading blanks and comments, for recognising commands.
QString withoutLeadingComments(const QString& s)
{
    // Stops at a quote because a literal is statement text, not a comment. Also stops where
    // skipLiteralOrComment() does not move, which is ordinary text.
    int i = 0;
    for (;;) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (i >= s.size() || s[i] == QLatin1Char('\'') || s[i] == QLatin1Char('"'))
            break;
        const int j = skipLiteralOrComment(s, i);
        if (j == i)
            break;
        i = j;
    }
    return s.mid(i).trimmed();
}

// isql's own commands, which the engine does not know.
bool isClientCommand(const QString& statement)
{
    // The lookahead keeps SET GENERATOR and SET STATISTICS, which the engine runs; COMMIT is
    // dropped only when it is the whole statement.
    static const QRegularExpression re(
        QStringLiteral("^(SET\\s+(?!GENERATOR\\b|STATISTICS\\b)\\w+|COMMIT(\\s+WORK)?$|"
                       "CREATE\\s+(DATABASE|SCHEMA)\\b|CONNECT\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

} // namespace

QStringList splitScript(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const int n = script.size();
    int i = 0;

    // SET TERM is tested before isClientCommand(), which would otherwise drop it as one more SET
    // command. With "SET TERM ^ ;" the ";" ends that command, and from then on "^" ends
    // statements.
    auto finish = [&]() {
        const QString stmt = withoutLeadingComments(current);
        current.clear();
        if (stmt.isEmpty())
            return;
        const QRegularExpressionMatch m = setTerm.match(stmt);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (!isClientCommand(stmt))
            statements.append(stmt);
    };

    while (i < n) {
        const QChar c = script[i];
        const int skipped = skipLiteralOrComment(script, i);
        if (skipped != i) {
            current += script.midRef(i, skipped - i);
            i = skipped;
            continue;
        }
        if (script.midRef(i, terminator.size()) == terminator) {
            i += terminator.size();
            finish();
            continue;
        }
        current += c;
        ++i;
    }
    // A last statement with no terminator is still kept.
    finish();
    return statements;
}

void runScript(Database& database, const QString& script)
{
    for (const QString& statement : splitScript(script)) {
        try {
            database.executeImmediate(statement);
        } catch (const DbError& e) {
            // Rethrown with the first 300 characters of the failing statement and the same codes;
            // statements before it have already run.
            throw DbError(e.engineText() + QStringLiteral("\nSQL: ") + statement.left(300),
                          e.codes(), e.sqlCode());
        }
    }
}

void runScriptFile(Database& database, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError::usage(QStringLiteral("Betik dosyası açılamadı: %1").arg(path));
    runScript(database, QString::fromUtf8(f.readAll()));
}

void createDatabaseFromScript(Database& database, const ConnectionParams& params,
                              const QString& scriptPath)
{
    // The file is read before the database is created, so a missing script leaves no new empty
    // database behind.
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError::usage(QStringLiteral("Betik dosyası açılamadı: %1").arg(scriptPath));
    const QString script = QString::fromUtf8(f.readAll());
    database.create(params);
    runScript(database, script);
}

} // namespace db
