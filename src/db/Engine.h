#pragma once

#include <QString>

namespace db::engine {

// The engine's root folder of this program: links to the files of the machine's
// Firebird installation and a firebird.conf of our own that runs the embedded engine
// in its shared mode (SuperClassic). In that mode a second copy of the program, or the
// engine's own tools started with FIREBIRD set to this folder, open a database file
// while we hold it; in the default mode the first process holds the file alone.
// Every process that opens the same file embedded must use the same mode.
//
// The client library reads the folder from the FIREBIRD variable when it is first
// used, so the folder is prepared and the variable set before that: the database
// layer calls prepareRoot() before its first call into the library. Idempotent;
// returns the folder.
QString prepareRoot();

// Where the folder lies: $XDG_CACHE_HOME (or ~/.cache)/vek-akaryakit/firebird.
QString rootFolder();

// The Firebird installation whose files the folder links to: FIREBIRD as it was
// when the process started (unless it already named our folder), else the
// installation the program was built against.
QString systemRoot();

// The line our firebird.conf adds after the installation's own settings.
inline constexpr const char* sharedModeLine = "ServerMode = SuperClassic";

// Shuts the engine down from the calling thread: every connection still open is
// closed and its open work rolled back. Harmless when the library was never used;
// runs once. Never throws; false when the engine reported a failure.
bool shutdown(int timeoutMs = 5000) noexcept;
// Whether shutdown() has run.
bool isShutDown();

} // namespace db::engine
