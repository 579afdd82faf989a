#pragma once

#include <QString>

#include "db/Database.h"

namespace db {

// Takes a backup of a database in the engine's own backup format (what gbak -b
// writes) through the engine's service manager, while the program and others keep
// working in it. For an embedded database the engine of this process writes the
// file; for "host:/path" the server does, so the file name is one on the server's
// machine. Returns when the backup is complete; throws DbError when it fails.
void backupDatabase(const ConnectionParams& params, const QString& backupFile);

// The service manager that serves a database name: "service_mgr" for a file opened
// embedded, "host:service_mgr" or "host/port:service_mgr" for a server.
QString serviceManagerName(const QString& databaseName);
// The database name as the service manager knows it: the path without the server part.
QString pathOnServer(const QString& databaseName);

} // namespace db
