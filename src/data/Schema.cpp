#include "data/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

#include <ibase.h>

#include "db/DbError.h"
#include "db/FbApi.h"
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
        QStringLiteral(
            "^\\s*CREATE\\s+(?:OR\\s+ALTER\\s+)?(?:(?:UNIQUE|ASCENDING|DESCENDING)\\s+)*"
            "(TABLE|SEQUENCE|GENERATOR|INDEX|TRIGGER|PROCEDURE|VIEW|EXCEPTION|COLLATION)\\s+"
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
        {QStringLiteral("COLLATION"),
         QStringLiteral("RDB$COLLATIONS WHERE TRIM(RDB$COLLATION_NAME)")},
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

// ---------------------------------------------------------------------------
// Schema versions

const QVector<SchemaStep>& companySchemaSteps()
{
    // Version 1 is the schema of the first release. A step added here also goes into
    // data.sql, whose SEMA_SURUM row then holds the step's version. Each step's script is
    // sql/surumN.sql.
    static const QVector<SchemaStep> steps = [] {
        QVector<SchemaStep> all;
        // 2: the kept tanker stock's table; 3: filled from the books, kept by the
        // movements' triggers, read by SP_RAPOR4; 4: consumption figures that never
        // overflow, the newest issues off a descending date index; 5: a transfer's two rows
        // change and go only with their transfer; 6: names in the Turkish order; 7: bounds
        // of an issue's figures, readings in the order of time; 8: the maintenance
        // follow-up by the vehicle's unit, with a margin for hour machines.
        for (int version = 2; version <= 8; ++version)
            all.append({version, readResource(QStringLiteral(":/sql/surum%1.sql").arg(version))});
        return all;
    }();
    return steps;
}

int companySchemaVersion(const QVector<SchemaStep>& steps)
{
    return steps.isEmpty() ? 1 : steps.last().version;
}

SchemaTooNewError::SchemaTooNewError(int found, int known)
    : std::runtime_error("company schema newer than the program"), m_found(found), m_known(known)
{
}

QString SchemaTooNewError::message() const
{
    return QStringLiteral("Bu firma veri tabanı programın daha yeni bir sürümüyle "
                          "güncellenmiş (veri tabanı şema sürümü %1, bu programın tanıdığı "
                          "en yeni sürüm %2). Bu program onu açamaz; veri tabanında hiçbir "
                          "değişiklik yapılmadı.\n\nLütfen programın yeni sürümünü kurunuz.")
        .arg(m_found)
        .arg(m_known);
}

namespace {

const char* const kVersionTable = "SEMA_SURUM";

bool hasVersionTable(db::Transaction& t)
{
    return db::Query::scalar(t,
                             QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                            "TRIM(RDB$RELATION_NAME) = :NAME"),
                             {{QStringLiteral("NAME"), QLatin1String(kVersionTable)}})
               .toInt() > 0;
}

// The version row's number; 1 when the row is missing.
int versionIn(db::Transaction& t)
{
    const QVariant v =
        db::Query::scalar(t, QStringLiteral("SELECT SURUM FROM SEMA_SURUM WHERE ID = 1"));
    return v.isNull() ? 1 : v.toInt();
}

// One statement inside the given transaction, as written: a step's procedure bodies use
// ":NAME" for their own variables, which must not be taken for parameters.
void executeIn(db::Transaction& t, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    // A step changes definitions: no statement this connection keeps may hold them.
    t.database().dropKeptStatements();
    Firebird::ITransaction* handle = t.handle();
    db::fb::call([&](auto* st) {
        t.database().handle()->execute(st, handle, 0, text.constData(), 3, nullptr, nullptr,
                                       nullptr, nullptr);
    });
}

// The version table as data.sql makes it. It is made on its own, committed: the engine lets
// no statement use a table made in a transaction still open. Empty, it means version 1.
void createVersionTable(db::Database& database)
{
    database.executeImmediate(QStringLiteral(
        "CREATE TABLE SEMA_SURUM (ID INTEGER NOT NULL, SURUM INTEGER NOT NULL, CONSTRAINT "
        "PK_SEMA_SURUM PRIMARY KEY (ID), CONSTRAINT CHK_SEMA_SURUM_TEK CHECK (ID = 1))"));
}

// Another program is upgrading the same database: it holds the version row, or makes the
// version table or its row at the same moment.
bool isBusy(const db::DbError& e)
{
    return e.kind() == db::DbError::Kind::LockConflict ||
           e.kind() == db::DbError::Kind::UniqueViolation || e.hasCode(isc_no_meta_update);
}

} // namespace

// What a database from before versions were kept lacks of the first version: every object of
// the company script but those the program's steps (and the version table) add later.
static QStringList lacksFirstVersionParts(db::Database& database)
{
    QStringList later{QStringLiteral("TABLE SEMA_SURUM")};
    for (const SchemaStep& step : companySchemaSteps())
        later << createdObjects(step.script);
    QStringList missing = missingCompanyParts(database);
    for (const QString& object : later)
        missing.removeAll(object);
    return missing;
}

int readCompanySchemaVersion(db::Database& database)
{
    db::Transaction t(database, db::Transaction::EndAction::Rollback);
    return hasVersionTable(t) ? versionIn(t) : 1;
}

int upgradeCompanyDatabase(db::Database& database, const QVector<SchemaStep>& steps, int waitMs)
{
    const int target = companySchemaVersion(steps);
    bool marked;
    int found;
    {
        db::Transaction look(database, db::Transaction::EndAction::Rollback);
        marked = hasVersionTable(look);
        found = marked ? versionIn(look) : 1;
    }
    if (found > target)
        throw SchemaTooNewError(found, target);
    if (found == target && marked)
        return found;
    if (!marked && !lacksFirstVersionParts(database).isEmpty())
        return found; // made by a script cut short: left as it is for the caller's check

    // One step at a time, each in one transaction with its version number: the engine runs
    // no statement over a table or column made in the same open transaction, so a step's
    // data work can only use what earlier steps made. A database is always at a whole
    // version; after a failed step the next opening goes on from the last one done.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        db::Transaction t(database, db::Transaction::EndAction::Rollback);
        int current;
        try {
            if (!hasVersionTable(t)) {
                t.rollback();
                createVersionTable(database);
            }
            // Holding the row keeps a second program out of the step until this one ends.
            const QVariant v = db::Query::scalar(
                t, QStringLiteral("SELECT SURUM FROM SEMA_SURUM WHERE ID = 1 WITH LOCK"));
            if (v.isNull())
                db::Query::exec(t,
                                QStringLiteral("INSERT INTO SEMA_SURUM (ID, SURUM) VALUES (1, 1)"));
            current = v.isNull() ? 1 : v.toInt();
        } catch (const db::DbError& e) {
            t.rollback();
            if (!isBusy(e) || waited.elapsed() > waitMs)
                throw db::DbError(QStringLiteral("Firma veri tabanının şema sürümü okunamadı; "
                                                 "başka bir kullanıcı onu güncelliyor "
                                                 "olabilir.\n") +
                                      e.engineText(),
                                  e.codes(), e.sqlCode());
            QThread::msleep(100);
            continue;
        }
        if (current > target) {
            t.rollback();
            throw SchemaTooNewError(current, target);
        }
        if (current == target) {
            // Made current by this call or by another program meanwhile; the commit keeps a
            // row inserted just now into a version table that had none.
            t.commit();
            return found;
        }
        const auto step = std::find_if(steps.begin(), steps.end(), [current](const SchemaStep& s) {
            return s.version == current + 1;
        });
        if (step == steps.end())
            throw db::DbError::usage(
                QStringLiteral("%1. şema sürümünden sonraki yükseltme adımı yok.").arg(current));
        for (const QString& statement : db::splitScript(step->script)) {
            try {
                executeIn(t, statement);
            } catch (const db::DbError& e) {
                t.rollback();
                throw db::DbError(QStringLiteral("Firma veri tabanı %1. şema sürümünden %2. "
                                                 "sürüme yükseltilemedi; bu adımın hiçbir "
                                                 "değişikliği yazılmadı, veri tabanı %1. "
                                                 "sürümde kaldı.\nSQL: %3\n%4")
                                      .arg(current)
                                      .arg(step->version)
                                      .arg(statement.left(300), e.engineText()),
                                  e.codes(), e.sqlCode());
            }
        }
        db::Query::exec(t, QStringLiteral("UPDATE SEMA_SURUM SET SURUM = :SURUM WHERE ID = 1"),
                        {{QStringLiteral("SURUM"), step->version}});
        t.commit();
        waited.restart();
    }
}

TankerStockFold foldTankerStock(db::Database& database, const QVariant& tanker)
{
    db::Transaction t(database, db::Transaction::EndAction::Rollback);
    db::Query q(t, QStringLiteral("EXECUTE PROCEDURE SP_TANKER_STOK_TOPLA(:TANKER)"));
    q.setParam(QStringLiteral("TANKER"), tanker);
    TankerStockFold fold;
    try {
        q.execute();
        if (q.next()) {
            fold.rowsFolded = q.value(0).toInt();
            fold.tankersSkipped = q.value(1).toInt();
        }
        q.close();
        t.commit();
    } catch (const db::DbError& e) {
        t.rollback();
        // Another program folding or changing the same rows: the next fold takes them.
        if (e.kind() != db::DbError::Kind::LockConflict)
            throw;
        fold.tankersSkipped = -1;
        return fold;
    }
    // The rows folded away, and their index entries, are collected now by one read over the
    // table, rather than in the way of the first stock read after a bulk load.
    if (fold.rowsFolded > 0)
        db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM TANKER_STOK"));
    return fold;
}

void recomputeIndexStatistics(db::Database& database, const std::atomic<bool>* stop)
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
        if (stop && *stop)
            break;
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        database.executeImmediate(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(quoted));
    }
}

} // namespace data
