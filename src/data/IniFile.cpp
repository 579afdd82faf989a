/*
 * Reads and writes INI files through SimpleIni, kept behind a private Impl so that callers never
 * include the library header. load() parses the whole file from its bytes, value and setValue work
 * on that parsed copy, and save() writes all of it back through QSaveFile, so the file on disk is
 * replaced only when every step succeeds.
 */
#include "data/IniFile.h"

#include <QFile>
#include <QSaveFile>

// Values are kept as bytes, so no wide-character conversion is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // the packaged header keeps its member definitions behind this
#include <SimpleIni.h>

#include <string>

namespace data {

struct IniFile::Impl
{
    CSimpleIniA ini{true /* UTF-8 */};
};

IniFile::IniFile(const QString& filePath) : m_filePath(filePath), m_impl(std::make_unique<Impl>())
{
    m_impl->ini.SetSpaces(false); // "Veri Tabani Yol=..." as Windows writes it
}

IniFile::~IniFile() = default;

bool IniFile::load()
{
    // Cleared first, so a failed read leaves no values from an earlier load.
    m_impl->ini.Reset();
    QFile f(m_filePath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    return m_impl->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) >= 0;
}

QByteArray IniFile::value(const char* section, const char* key) const
{
    const char* v = m_impl->ini.GetValue(section, key, nullptr);
    // A key without a value comes back as a null array.
    return v ? QByteArray(v) : QByteArray();
}

void IniFile::setValue(const char* section, const char* key, const QByteArray& value)
{
    m_impl->ini.SetValue(section, key, value.constData());
}

bool IniFile::save(QString* error) const
{
    std::string text;
    QSaveFile f(m_filePath);
    // Any failed step leaves the old file untouched, since QSaveFile replaces it only at commit;
    // the owner-only permissions are set before any byte is written.
    if (m_impl->ini.Save(text) < 0 || !f.open(QIODevice::WriteOnly) ||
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

} // namespace data
