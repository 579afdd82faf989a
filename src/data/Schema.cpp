#include "data/Schema.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <ibase.h>

#include "db/DbError.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"

static void initResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace data {

static QString readResource(const QString& path)
{
    initResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError::usage(QStringLiteral("Şema dosyası okunamadı: %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString directorySchemaScript()
{
    return readResource(QStringLiteral(":/sql/firma.sql"));
}

QString companySchemaScript()
{
    return readResource(QStringLiteral(":/sql/data.sql"));
}

void runSchema(db::Database& database, const QString& script, const ScriptProgress& progress)
{
    if (!progress) {
        db::runScript(database, script);
        return;
    }
    // Statement by statement, each committed on its own, as the script runner does.
    const QStringList statements = db::splitScript(script);
    for (int i = 0; i < statements.size(); ++i) {
        try {
            database.executeImmediate(statements.at(i));
        } catch (const db::DbError& e) {
            throw db::DbError(e.engineText() + QStringLiteral("\nSQL: ") +
                                  statements.at(i).left(300),
                              e.codes(), e.sqlCode());
        }
        progress(i + 1, statements.size());
    }
}

static void createWith(db::Database& database, const db::ConnectionParams& params,
                       const QString& script, const ScriptProgress& progress)
{
    database.create(params);
    runSchema(database, script, progress);
}

void createDirectoryDatabase(db::Database& database, const db::ConnectionParams& params,
                             const ScriptProgress& progress)
{
    createWith(database, params, directorySchemaScript(), progress);
}

void createCompanyDatabase(db::Database& database, const db::ConnectionParams& params,
                           const ScriptProgress& progress)
{
    createWith(database, params, companySchemaScript(), progress);
}

QStringList createdObjects(const QString& script)
{
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:OR\\s+ALTER\\s+)?(?:(?:UNIQUE|ASCENDING|DESCENDING)\\s+)*"
                       "(TABLE|SEQUENCE|GENERATOR|INDEX|TRIGGER|PROCEDURE|VIEW|EXCEPTION)\\s+"
                       "\"?([A-Z0-9_$]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList objects;
    auto it = create.globalMatch(script);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString kind = m.captured(1).toUpper();
        if (kind == QLatin1String("GENERATOR"))
            kind = QStringLiteral("SEQUENCE");
        objects << kind + QLatin1Char(' ') + m.captured(2).toUpper();
    }
    return objects;
}

// The system table that lists each kind of object, and its name column.
static QString catalogQuery(const QString& kind)
{
    static const QHash<QString, QString> catalogs{
        {QStringLiteral("TABLE"), QStringLiteral("RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL AND "
                                                 "TRIM(RDB$RELATION_NAME)")},
        {QStringLiteral("VIEW"), QStringLiteral("RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL AND "
                                                "TRIM(RDB$RELATION_NAME)")},
        {QStringLiteral("SEQUENCE"),
         QStringLiteral("RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME)")},
        {QStringLiteral("INDEX"), QStringLiteral("RDB$INDICES WHERE TRIM(RDB$INDEX_NAME)")},
        {QStringLiteral("TRIGGER"), QStringLiteral("RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME)")},
        {QStringLiteral("PROCEDURE"),
         QStringLiteral("RDB$PROCEDURES WHERE TRIM(RDB$PROCEDURE_NAME)")},
        {QStringLiteral("EXCEPTION"),
         QStringLiteral("RDB$EXCEPTIONS WHERE TRIM(RDB$EXCEPTION_NAME)")},
    };
    return QStringLiteral("SELECT COUNT(*) FROM %1 = :NAME").arg(catalogs.value(kind));
}

static QStringList missingParts(db::Database& database, const QString& script)
{
    QStringList missing;
    db::Transaction t(database, db::Transaction::EndAction::Rollback);
    for (const QString& object : createdObjects(script)) {
        const int space = object.indexOf(QLatin1Char(' '));
        const QVariant found = db::Query::scalar(t, catalogQuery(object.left(space)),
                                                 {{QStringLiteral("NAME"), object.mid(space + 1)}});
        if (found.toInt() == 0)
            missing << object;
    }
    return missing;
}

QStringList missingCompanyParts(db::Database& database)
{
    QStringList missing = missingParts(database, companySchemaScript());
    if (!missing.contains(QStringLiteral("TABLE TANIMLAR"))) {
        db::Transaction t(database, db::Transaction::EndAction::Rollback);
        if (db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM TANIMLAR")).toInt() == 0)
            missing << QStringLiteral("TANIMLAR satırı");
    }
    return missing;
}

void checkCompanyReadable(db::Database& database)
{
    db::Transaction t(database, db::Transaction::EndAction::Rollback);
    const qint64 pages =
        db::Query::scalar(t, QStringLiteral("SELECT MON$PAGES FROM MON$DATABASE")).toLongLong();
    const qint64 highest =
        db::Query::scalar(t, QStringLiteral("SELECT MAX(RDB$PAGE_NUMBER) FROM RDB$PAGES"))
            .toLongLong();
    if (pages > 0 && highest >= pages)
        throw db::DbError(QStringLiteral("Dosya kısalmış: %1 sayfa tutuyor, veri tabanı %2. "
                                         "sayfasını kullanıyor.")
                              .arg(pages)
                              .arg(highest + 1),
                          {isc_db_corrupt});
    // The first rows of each table, and the newest ones: those lie on the pages written
    // last, nearest the end of the file, where a file cut short loses them first.
    const QStringList objects = createdObjects(companySchemaScript());
    for (const QString& object : objects) {
        if (!object.startsWith(QLatin1String("TABLE ")))
            continue;
        const QString table = object.mid(6);
        db::Query::scalar(
            t, QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 10 * FROM %1)").arg(table));
        const QString generator = QStringLiteral("GEN_%1_ID").arg(table);
        if (objects.contains(QStringLiteral("SEQUENCE ") + generator))
            db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID > "
                                                "GEN_ID(%2, 0) - 200")
                                     .arg(table, generator));
    }
}

QStringList missingDirectoryParts(db::Database& database)
{
    return missingParts(database, directorySchemaScript());
}

void recomputeIndexStatistics(db::Database& database)
{
    QStringList indexes;
    {
        db::Transaction t(database, db::Transaction::EndAction::Rollback);
        db::Query q(t, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        q.execute();
        while (q.next())
            indexes << q.value(0).toString();
    }
    for (const QString& name : indexes) {
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        database.executeImmediate(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(quoted));
    }
}

} // namespace data
