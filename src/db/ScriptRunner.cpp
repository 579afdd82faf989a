#include "db/ScriptRunner.h"

#include <QFile>
#include <QRegularExpression>

#include "db/DbError.h"

namespace db {

namespace {

// The statement without leading blanks and comments, for recognising commands.
QString withoutLeadingComments(const QString& s)
{
    int i = 0;
    const int n = s.size();
    for (;;) {
        while (i < n && s[i].isSpace())
            ++i;
        if (s.midRef(i, 2) == QLatin1String("--")) {
            const int j = s.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j + 1;
        } else if (s.midRef(i, 2) == QLatin1String("/*")) {
            const int j = s.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else {
            break;
        }
    }
    return s.mid(i).trimmed();
}

// isql's own commands, which the engine does not know.
bool isClientCommand(const QString& statement)
{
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
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = qMin(j + 1, n);
            current += script.midRef(i, end - i);
            i = end;
            continue;
        }
        if (script.midRef(i, 2) == QLatin1String("--")) {
            int j = script.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            current += script.midRef(i, j - i);
            i = j;
            continue;
        }
        if (script.midRef(i, 2) == QLatin1String("/*")) {
            int j = script.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += script.midRef(i, j - i);
            i = j;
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
    finish();
    return statements;
}

void runScript(Database& database, const QString& script)
{
    for (const QString& statement : splitScript(script)) {
        try {
            database.executeImmediate(statement);
        } catch (const DbError& e) {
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
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError::usage(QStringLiteral("Betik dosyası açılamadı: %1").arg(scriptPath));
    const QString script = QString::fromUtf8(f.readAll());
    database.create(params);
    runScript(database, script);
}

} // namespace db
