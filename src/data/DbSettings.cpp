#include "data/DbSettings.h"

#include <QFile>
#include <QSaveFile>

// Values are kept as UTF-8 bytes, so no wide-character conversion is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // the packaged header keeps its member definitions behind this
#include <SimpleIni.h>

#include <string>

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

static bool readIni(const QString& path, CSimpleIniA& ini)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    return ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) >= 0;
}

bool DbSettings::load()
{
    m_values.clear();
    CSimpleIniA ini(true /* UTF-8 */);
    if (!readIni(m_filePath, ini))
        return false;
    for (const DbSettingInfo& i : table()) {
        const char* v = ini.GetValue(i.section, i.key, nullptr);
        if (v)
            m_values.insert(i.setting, QString::fromUtf8(v));
    }
    return true;
}

bool DbSettings::save(QString* error) const
{
    CSimpleIniA ini(true /* UTF-8 */);
    ini.SetSpaces(false);     // "Veri Tabani Yol=..." as Windows writes it
    readIni(m_filePath, ini); // keeps keys of others; a missing file starts empty
    for (const DbSettingInfo& i : table()) {
        ini.SetValue(i.section, i.key, value(i.setting).toUtf8().constData());
    }
    std::string text;
    QSaveFile f(m_filePath);
    // The file holds the database password: readable by its owner only.
    if (ini.Save(text) < 0 || !f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !f.commit()) {
        if (error)
            *error =
                QStringLiteral("Ayar dosyası yazılamadı: %1 (%2)").arg(m_filePath, f.errorString());
        return false;
    }
    return true;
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
