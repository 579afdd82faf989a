#include "data/AcilisSettings.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

// Values are kept as UTF-8 bytes, so no wide-character conversion is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // the packaged header keeps its member definitions behind this
#include <SimpleIni.h>

#include <string>

#include "data/InstallPaths.h"
#include "data/LoginEncoding.h"

namespace data {

namespace {

const char* const kSection = "ACILIS";
const char* const kAnimsa = "ANIMSA";
const char* const kFirma = "FIRMA";
const char* const kKullanici = "KULLANICI";
const char* const kSifre = "SIFRE";

// UTF-8 when the bytes are UTF-8; otherwise the Windows Turkish code page.
QString textOf(const char* bytes)
{
    if (!bytes)
        return QString();
    const QByteArray b(bytes);
    QTextCodec::ConverterState state;
    const QString s = QTextCodec::codecForName("UTF-8")->toUnicode(b.constData(), b.size(), &state);
    if (state.invalidChars == 0)
        return s;
    if (QTextCodec* cp1254 = QTextCodec::codecForName("windows-1254"))
        return cp1254->toUnicode(b);
    return QString::fromLatin1(b);
}

bool readIni(const QString& path, CSimpleIniA& ini)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    return ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) >= 0;
}

} // namespace

AcilisSettings::AcilisSettings(const QString& filePath) : m_filePath(filePath)
{
}

QString AcilisSettings::defaultFilePath(const InstallPaths& paths)
{
    return InstallPaths::join(paths.settingsDir(), QStringLiteral("Acilis.ini"));
}

bool AcilisSettings::load()
{
    m_animsa.clear();
    m_company.clear();
    m_user.clear();
    m_encodedPassword.clear();
    // Without conversion the reader keeps the bytes as they are, whatever the code page.
    CSimpleIniA ini(true);
    if (!readIni(m_filePath, ini))
        return false;
    m_animsa = textOf(ini.GetValue(kSection, kAnimsa, nullptr));
    m_company = textOf(ini.GetValue(kSection, kFirma, nullptr));
    m_user = textOf(ini.GetValue(kSection, kKullanici, nullptr));
    m_encodedPassword = textOf(ini.GetValue(kSection, kSifre, nullptr));
    return true;
}

bool AcilisSettings::save(QString* error) const
{
    CSimpleIniA ini(true);
    ini.SetSpaces(false);     // "ANIMSA=True" as Windows writes it
    readIni(m_filePath, ini); // keeps keys of others; a missing file starts empty
    ini.SetValue(kSection, kAnimsa, m_animsa.toUtf8().constData());
    ini.SetValue(kSection, kFirma, m_company.toUtf8().constData());
    ini.SetValue(kSection, kKullanici, m_user.toUtf8().constData());
    ini.SetValue(kSection, kSifre, m_encodedPassword.toUtf8().constData());
    std::string text;
    QSaveFile f(m_filePath);
    // The file holds a password, however lightly hidden: readable by its owner only.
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

void AcilisSettings::setRemember(bool remember)
{
    m_animsa = remember ? QStringLiteral("True") : QStringLiteral("False");
}

QString AcilisSettings::password() const
{
    return LoginEncoding::decode(m_encodedPassword);
}

void AcilisSettings::setPassword(const QString& password)
{
    m_encodedPassword = LoginEncoding::encode(password);
}

void AcilisSettings::setLogin(bool remember, const QString& company, const QString& user,
                              const QString& password)
{
    setRemember(remember);
    m_company = remember ? company : QString();
    m_user = remember ? user : QString();
    setPassword(remember ? password : QString());
}

} // namespace data
