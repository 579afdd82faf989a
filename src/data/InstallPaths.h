#pragma once

#include <QDateTime>
#include <QString>

namespace data {

// Where the files of an installation lie. The program folder holds the settings
// folder "Ayarlar" and the report templates "Rapor"; the database folder (a local
// folder, or "host:/path" on a Firebird server) holds the directory database, the
// template and every company database. Names are joined with "/", which the
// engine accepts for local and remote names alike.
class InstallPaths
{
public:
    explicit InstallPaths(const QString& programDir, const QString& dataDir = QString());

    const QString& programDir() const { return m_programDir; }
    const QString& dataDir() const { return m_dataDir; }
    void setDataDir(const QString& dataDir);

    QString settingsDir() const;    // <program>/Ayarlar
    QString reportDir() const;      // <program>/Rapor
    QString dbSettingsFile() const; // <program>/Ayarlar/Db_Ayar.ini

    bool isRemote() const;             // the database folder lies on a server
    QString directoryDatabase() const; // <data>/FIRMA.FDB
    QString templateDir() const;       // <data>/Bos_Data
    QString templateDatabase() const;  // <data>/Bos_Data/DATA.FDB
    // <data>/<DATA_YOL>.FDB. A local file written "<DATA_YOL>.Fdb" is found too, as
    // older installations name it so and the file system here tells case apart.
    QString companyDatabase(const QString& dataYol) const;

    // "folder/name", without doubling a separator at the folder's end.
    static QString join(const QString& folder, const QString& name);
    // Name of a new company database: year, hour, minute, second ("2024_14_05_33").
    static QString newDataYol(const QDateTime& moment);

private:
    QString m_programDir;
    QString m_dataDir;
};

} // namespace data
