#include "data/Schema.h"

#include <QFile>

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

static void createWith(db::Database& database, const db::ConnectionParams& params,
                       const QString& script)
{
    database.create(params);
    db::runScript(database, script);
}

void createDirectoryDatabase(db::Database& database, const db::ConnectionParams& params)
{
    createWith(database, params, directorySchemaScript());
}

void createCompanyDatabase(db::Database& database, const db::ConnectionParams& params)
{
    createWith(database, params, companySchemaScript());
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
