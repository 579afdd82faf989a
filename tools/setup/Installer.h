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
    bool demo = false;
    int issueCount = -1; // fuel issues of the demo data; -1 for a year's worth
    QDateTime now;       // names the company database; invalid for the current time
    QDate demoEndDate;   // last day of the demo year; invalid for today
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
// every target is checked before anything is created, and a failure half-way removes
// the local files this run has made.
class Installer
{
public:
    using Progress = std::function<void(const QString&)>;

    explicit Installer(const InstallOptions& options);

    const data::InstallPaths& paths() const { return m_paths; }
    const QString& dataYol() const { return m_dataYol; }

    // Targets that exist already; the set-up goes ahead only when this is empty.
    QStringList existingTargets() const;

    InstallResult run(const Progress& progress = {});

private:
    void validate() const;
    db::ConnectionParams params(const QString& databaseName) const;
    bool databaseExists(const QString& databaseName) const;
    void createDirectory(const Progress& progress);
    void createTemplateAndCompany(const Progress& progress);
    void writeSettings();

    InstallOptions m_options;
    data::InstallPaths m_paths;
    QString m_dataYol;
    QString m_companyDatabase;
    QString m_dbUser;
    QString m_dbPassword;
    QStringList m_createdFiles;  // local files of this run, removed if it fails
    QStringList m_createdRemote; // databases made over a server, dropped if it fails
};

} // namespace setup
