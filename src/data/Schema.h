#pragma once

#include <QString>

#include "db/Database.h"

namespace data {

// The SQL scripts of the two databases, carried inside the program.
QString directorySchemaScript(); // FIRMA.FDB
QString companySchemaScript();   // the template Bos_Data/DATA.FDB and every company database

// Creates an empty directory or company database with its whole schema; stays attached.
void createDirectoryDatabase(db::Database& database, const db::ConnectionParams& params);
void createCompanyDatabase(db::Database& database, const db::ConnectionParams& params);

// Brings the index statistics up to date; the engine chooses its plans by them, so
// after a bulk load (demo or benchmark data) the reports would otherwise go slow.
void recomputeIndexStatistics(db::Database& database);

} // namespace data
