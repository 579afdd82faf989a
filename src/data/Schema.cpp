#include "data/Schema.h"

#include <QFile>

#include "db/DbError.h"
#include "db/ScriptRunner.h"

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

} // namespace data
