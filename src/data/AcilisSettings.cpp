/*
 * Reads and writes the remembered login in one INI section through IniFile. The values are kept as
 * QString in memory, and the password only in its LoginEncoding form. load clears every value
 * before reading, so a failed load leaves them empty. save reads the file first so that its other
 * keys survive, then writes the four keys as UTF-8.
 */
#include "data/AcilisSettings.h"

#include "data/IniFile.h"
#include "data/InstallPaths.h"
#include "data/LoginEncoding.h"
#include "data/TurkishText.h"

namespace data {

namespace {

const char* const kSection = "ACILIS";
const char* const kAnimsa = "ANIMSA";
const char* const kFirma = "FIRMA";
const char* const kKullanici = "KULLANICI";
const char* const kSifre = "SIFRE";

// UTF-8 when the bytes are UTF-8; otherwise the Windows Turkish code page.
QString textOf(const QByteArray& b)
{
    // A null byte array, from a key the file lacks, stays a null text instead of passing through
    // the decoder.
    return b.isNull() ? QString() : textOfFile(b);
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
    // Cleared before reading so that a missing file leaves nothing from an earlier load.
    m_animsa.clear();
    m_company.clear();
    m_user.clear();
    m_encodedPassword.clear();
    IniFile ini(m_filePath);
    if (!ini.load())
        return false;
    m_animsa = textOf(ini.value(kSection, kAnimsa));
    m_company = textOf(ini.value(kSection, kFirma));
    m_user = textOf(ini.value(kSection, kKullanici));
    m_encodedPassword = textOf(ini.value(kSection, kSifre));
    return true;
}

bool AcilisSettings::save(QString* error) const
{
    IniFile ini(m_filePath);
    ini.load(); // keeps keys of others; a missing file starts empty
    ini.setValue(kSection, kAnimsa, m_animsa.toUtf8());
    ini.setValue(kSection, kFirma, m_company.toUtf8());
    ini.setValue(kSection, kKullanici, m_user.toUtf8());
    ini.setValue(kSection, kSifre, m_encodedPassword.toUtf8());
    // The file holds a password, however lightly hidden: IniFile writes it for its owner only.
    return ini.save(error);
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
    // When not remembered, company, user and password are all emptied, so the next save wipes the
    // stored login.
    m_company = remember ? company : QString();
    m_user = remember ? user : QString();
    setPassword(remember ? password : QString());
}

} // namespace data
