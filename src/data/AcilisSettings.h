#pragma once

#include <QString>

namespace data {

class InstallPaths;

// Ayarlar/Acilis.ini, the remembered login: section "ACILIS" with "ANIMSA"
// ("True"/"False"), "FIRMA", "KULLANICI" and "SIFRE" (the password under
// LoginEncoding). A Windows-style INI file; a missing file or key reads as the
// empty text. Written in UTF-8, readable by its owner only; a file in the
// Windows Turkish code page (as older installations wrote it) reads too.
class AcilisSettings
{
public:
    explicit AcilisSettings(const QString& filePath);
    // <program>/Ayarlar/Acilis.ini
    static QString defaultFilePath(const InstallPaths& paths);
    const QString& filePath() const { return m_filePath; }

    // Reads the file; false when it is missing or unreadable (every value is then empty).
    bool load();
    // Writes the four keys; keys of others are kept. False with a Turkish reason in
    // *error when the file cannot be written.
    bool save(QString* error = nullptr) const;

    // "ANIMSA" as written in the file ("True", "False", or anything else).
    const QString& animsa() const { return m_animsa; }
    // Only "True" asks to be remembered.
    bool remember() const { return m_animsa == QLatin1String("True"); }
    void setRemember(bool remember);

    const QString& company() const { return m_company; }
    void setCompany(const QString& code) { m_company = code; }
    const QString& user() const { return m_user; }
    void setUser(const QString& user) { m_user = user; }
    // The password in plain text; the file holds its encoding.
    QString password() const;
    void setPassword(const QString& password);
    const QString& encodedPassword() const { return m_encodedPassword; }

    // What a good login writes: the three values when remembered, else empty values.
    void setLogin(bool remember, const QString& company, const QString& user,
                  const QString& password);

private:
    QString m_filePath;
    QString m_animsa;
    QString m_company;
    QString m_user;
    QString m_encodedPassword;
};

} // namespace data
