#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// Brings the index statistics up to date; the engine chooses its plans by them, so
// after a bulk load (demo or benchmark data) the reports would otherwise go slow.
void recomputeIndexStatistics(db::Database& database);

} // namespace data
