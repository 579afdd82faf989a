#include "data/DbSettings.h"

#include "data/IniFile.h"
#include "data/TurkishText.h"

namespace data {

const QVector<DbSettingInfo>& DbSettings::table()
{
    // SYSDBA with "plovdunix" is what every installation of the program has always used.
    static const QVector<DbSettingInfo> t = {
        {DbSetting::DatabaseFolder, "DB_YOL", "Veri Tabani Yol", ""},
        {DbSetting::DbUser, "DB_YOL", "Kullanici", "SYSDBA"},
        {DbSetting::DbPassword, "DB_YOL", "Sifre", "plovdunix"},
    };
    return t;
}

const DbSettingInfo& DbSettings::info(DbSetting setting)
{
    for (const DbSettingInfo& i : table()) {
        if (i.setting == setting)
            return i;
    }
    Q_UNREACHABLE();
}

DbSettings::DbSettings(const QString& filePath) : m_filePath(filePath)
{
}

bool DbSettings::load()
{
    m_values.clear();
    IniFile ini(m_filePath);
    if (!ini.load())
        return false;
    for (const DbSettingInfo& i : table()) {
        const QByteArray v = ini.value(i.section, i.key);
        if (!v.isNull())
            m_values.insert(i.setting, textOfFile(v));
    }
    return true;
}

bool DbSettings::save(QString* error) const
{
    IniFile ini(m_filePath);
    ini.load(); // keeps keys of others; a missing file starts empty
    for (const DbSettingInfo& i : table())
        ini.setValue(i.section, i.key, value(i.setting).toUtf8());
    // The file holds the database password: IniFile writes it for its owner only.
    return ini.save(error);
}

QString DbSettings::value(DbSetting setting) const
{
    const QString v = m_values.value(setting);
    return v.isEmpty() ? QString::fromUtf8(info(setting).defaultValue) : v;
}

void DbSettings::setValue(DbSetting setting, const QString& value)
{
    m_values.insert(setting, value);
}

} // namespace data
