#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>
#include <stdexcept>

#include "db/Database.h"

namespace data {

// The SQL scripts of the two databases, carried inside the program.
QString directorySchemaScript(); // FIRMA.FDB
QString companySchemaScript();   // the template Bos_Data/DATA.FDB and every company database

// Told after each statement of a schema script: how many have run, of how many.
using ScriptProgress = std::function<void(int done, int total)>;

// Creates an empty directory or company database with its whole schema; stays attached.
void createDirectoryDatabase(db::Database& database, const db::ConnectionParams& params,
                             const ScriptProgress& progress = {});
void createCompanyDatabase(db::Database& database, const db::ConnectionParams& params,
                           const ScriptProgress& progress = {});

// Runs a schema script over an attached database, each statement committed on its own.
void runSchema(db::Database& database, const QString& script, const ScriptProgress& progress = {});

// What a company database (or the template) lacks of the schema: every table, sequence,
// index, trigger and procedure the script creates, and the row of TANIMLAR. Empty for a
// whole database. A template cut short holds only the first objects of the script, and
// every company copied from it would be as short.
QStringList missingCompanyParts(db::Database& database);
QStringList missingDirectoryParts(db::Database& database);
// Throws when a company database opens but cannot be read through: a file cut short (its
// catalogue names pages past its end), or a table whose first rows cannot be read. A
// damaged file attaches like a good one and would show empty lists, as if the data were lost.
void checkCompanyReadable(db::Database& database);

// The objects a script creates, as "TABLE NAME", "PROCEDURE NAME" and so on.
QStringList createdObjects(const QString& script);

// One change of the company schema after the first version: the statements that bring a
// database of version - 1 to this version (";"-separated, SET TERM allowed as in the script).
// They run in one transaction, and the engine lets no statement use a table or column made
// in a transaction still open: data work over new objects goes into the next step.
struct SchemaStep
{
    int version;
    QString script;
};

// The upgrade steps of the company schema, oldest first, numbered 2, 3, ... without gaps.
const QVector<SchemaStep>& companySchemaSteps();
// The version the steps lead to: 1 without steps. The company script makes this version.
int companySchemaVersion(const QVector<SchemaStep>& steps = companySchemaSteps());
// The version a company database (or the template) holds; 1 for one made before versions
// were kept (no SEMA_SURUM table). Reads only.
int readCompanySchemaVersion(db::Database& database);

// A database the program must not open: made or upgraded by a newer program. Nothing was
// written to it.
class SchemaTooNewError : public std::runtime_error
{
public:
    SchemaTooNewError(int found, int known);
    int found() const { return m_found; }
    int known() const { return m_known; }
    // The Turkish sentence for the user.
    QString message() const;

private:
    int m_found;
    int m_known;
};

// Brings an older company database (or the template) up to the steps' version. Each step
// runs in one transaction together with its version number, all or nothing, so a database is
// always at a whole version and a failed step leaves it at the last one done. A database made
// before versions were kept gets its SEMA_SURUM table first. A current database is only
// read. Of two programs opening the same older database at once, one runs a step while the
// other waits (up to waitMs) and then finds it done. Returns the version found before.
// A database without version table that lacks parts of the first version (a template whose
// script was cut short) is left untouched: upgrading it would fail on parts it already has,
// and missingCompanyParts() names what it lacks.
// Throws SchemaTooNewError for a newer database (nothing written), db::DbError when a step
// fails or the wait runs out.
int upgradeCompanyDatabase(db::Database& database,
                           const QVector<SchemaStep>& steps = companySchemaSteps(),
                           int waitMs = 120000);

// The kept stock of the tankers (TANKER_STOK) gathers one row per change of a tanker's
// stock; a fold puts each tanker's committed rows into one, in a transaction of its own.
// A tanker whose rows another program holds at that moment is left for the next fold, never
// waited for. The movements fold a tanker now and then by themselves; a bulk load (demo or
// benchmark data) folds everything once at its end.
struct TankerStockFold
{
    int rowsFolded = 0;
    int tankersSkipped = 0; // -1: the whole fold gave way to another program
};
// Folds one tanker, or every tanker for a null tanker.
TankerStockFold foldTankerStock(db::Database& database, const QVariant& tanker = QVariant());

// Brings the index statistics up to date; the engine chooses its plans by them, so
// after a bulk load (demo or benchmark data) the reports would otherwise go slow. Stops
// between two indexes once *stop is set.
void recomputeIndexStatistics(db::Database& database, const std::atomic<bool>* stop = nullptr);

} // namespace data
