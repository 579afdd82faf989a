#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "DemoData.h"
#include "data/InstallPaths.h"
#include "db/Database.h"

namespace setup {

struct InstallOptions
{
    QString programDir; // Ayarlar/ and Rapor/ go here
    QString dataDir;    // a local folder or "host:/path" on a Firebird server
    QString companyCode = QStringLiteral("FIRMA");
    QString companyTitle; // empty: the company code
    QString user = QStringLiteral("YONETICI");
    QString password;
    QString dbUser;     // empty: the default of Db_Ayar.ini
    QString dbPassword; // empty: the default of Db_Ayar.ini
    // On a server: SYSDBA's password, given once so that the tool creates dbUser (or sets
    // its password) and lets it create databases. Used for that alone, never written.
    QString sysdbaPassword;
    bool demo = false;
    int issueCount = -1; // fuel issues of the demo data; -1 for a year's worth
    QDateTime now;       // names the company database; invalid for the current time
    QDate demoEndDate;   // last day of the demo books; invalid for today
    int demoYears = 1;   // years of demo books; the issues are spread over all of them
    // A Firebird server on this machine (localhost, 127.0.0.1) shares its folders with us:
    // a missing database folder is made here, owned and opened like the folder above it.
    bool makeLocalServerFolders = true;
};

// A refusal or failure, already worded in Turkish for the user.
class SetupError : public std::runtime_error
{
public:
    explicit SetupError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct InstallResult
{
    QString settingsFile;
    QString directoryDatabase;
    QString templateDatabase;
    QString companyDatabase;
    QString dataYol;
    bool demoFilled = false;
    DemoSummary demo;
};

// Creates an installation: Ayarlar/Db_Ayar.ini, Ayarlar/ and Rapor/ in the program
// folder; FIRMA.FDB with one company and one user, the template Bos_Data/DATA.FDB and
// the company database in the database folder. It never overwrites an existing file:
// every target is checked before anything is created.
//
// Nothing half made is ever left under a name the program reads. Locally each database is
// built under a temporary name ("<name>.kurulum") and renamed into place only when whole:
// the template, then the company database, then FIRMA.FDB with the row that points at it;
// Db_Ayar.ini, which makes the installation visible to the program, comes last. On a
// server, where files cannot be renamed, the databases are built in the same order under
// their own names and only Db_Ayar.ini makes them visible. Every name the run may create
// is noted first in Ayarlar/Kurulum.yarim and, for a local database folder, in a copy of
// that note beside the databases; a run that was cut off (killed, power lost) leaves the
// notes, and the next run removes what they list and starts again, even when it is given
// another program folder (or the first one is gone). A failure removes the same files at
// once.
class Installer
{
public:
    using Progress = std::function<void(const QString&)>;

    explicit Installer(const InstallOptions& options);

    const data::InstallPaths& paths() const { return m_paths; }
    const QString& dataYol() const { return m_dataYol; }

    // Targets that exist already; the set-up goes ahead only when this is empty.
    QStringList existingTargets() const;
    // Ayarlar/Kurulum.yarim: the files of a run still under way, or of one cut off.
    QString journalFile() const;
    // The same note beside the databases (a local database folder only), so a run cut off
    // is put right even when the program folder it was given is gone or another is given.
    QString dataJournalFile() const;

    InstallResult run(const Progress& progress = {});

private:
    void validate() const;
    // Creates the program's own database user on the server (SYSDBA's password given).
    void prepareProgramUser(const Progress& progress);
    // Refuses a database user with the server's administrator rights.
    void checkProgramUser(db::Database& database) const;
    // Where SYSDBA runs the statements that create the program's user.
    QString userScratchDatabase() const;
    db::ConnectionParams params(const QString& databaseName) const;
    bool databaseExists(const QString& databaseName) const;
    // Where a database is built: a temporary name beside a local target, the target itself
    // on a server.
    QString building(const QString& target) const;
    QStringList plannedFiles() const;
    void writeJournal(const QStringList& files) const;
    // Removes what a journal lists; false when something on a server could not be dropped.
    bool removeFiles(const QStringList& files, QStringList* left) const;
    void resumeInterruptedRun(const Progress& progress);
    // Removes what one note lists, unless the installation it names is whole.
    void resumeFrom(const QString& journal, const Progress& progress);
    void removeJournals() const;
    void createTemplate(const Progress& progress);
    void createServerDatabase(db::Database& database, const QString& file);
    void createCompany(const Progress& progress);
    void createDirectory(const Progress& progress);
    void moveIntoPlace(const QString& target, const Progress& progress);
    void writeSettings();

    InstallOptions m_options;
    data::InstallPaths m_paths;
    QString m_dataYol;
    QString m_companyDatabase;
    QString m_dbUser;
    QString m_dbPassword;
    bool m_demoFilled = false;
    DemoSummary m_demo;
};

} // namespace setup
