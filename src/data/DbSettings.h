#pragma once

#include <QMap>
#include <QString>
#include <QVector>

namespace data {

// The keys of Ayarlar/Db_Ayar.ini: where the databases lie and how to log in to them.
enum class DbSetting
{
    DatabaseFolder,
    DbUser,
    DbPassword
};

struct DbSettingInfo
{
    DbSetting setting;
    const char* section;
    const char* key;
    const char* defaultValue; // also used when the file leaves the key empty
};

// Ayarlar/Db_Ayar.ini, a Windows-style INI file in UTF-8 (keys may hold spaces;
// CRLF and LF line ends both read). Keys the program does not know are kept when
// the file is written again.
class DbSettings
{
public:
    // Every key with its section and default.
    static const QVector<DbSettingInfo>& table();
    static const DbSettingInfo& info(DbSetting setting);

    explicit DbSettings(const QString& filePath);
    const QString& filePath() const { return m_filePath; }

    // Reads the file; a missing file or key reads as the default. False when the file
    // is missing or cannot be read (the values are then the defaults).
    bool load();
    // Writes every key; false with a Turkish reason in *error when the file cannot be written.
    bool save(QString* error = nullptr) const;

    QString value(DbSetting setting) const;
    void setValue(DbSetting setting, const QString& value);

    QString databaseFolder() const { return value(DbSetting::DatabaseFolder); }
    QString dbUser() const { return value(DbSetting::DbUser); }
    QString dbPassword() const { return value(DbSetting::DbPassword); }

private:
    QString m_filePath;
    QMap<DbSetting, QString> m_values;
};

} // namespace data
