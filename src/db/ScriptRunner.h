#pragma once

#include <QString>
#include <QStringList>

#include "db/Database.h"

namespace db {

// Splits an SQL script into statements. Understands "SET TERM", comments and
// string literals; drops isql's own commands (SET TERM, SET SQL DIALECT,
// SET NAMES, COMMIT, CREATE DATABASE, CONNECT).
QStringList splitScript(const QString& script);

// Runs every statement of the script, each committed on its own.
void runScript(Database& database, const QString& script);
void runScriptFile(Database& database, const QString& path);

// Creates the database and runs the script over it; the database stays attached.
void createDatabaseFromScript(Database& database, const ConnectionParams& params,
                              const QString& scriptPath);

} // namespace db
