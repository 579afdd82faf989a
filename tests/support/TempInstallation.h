#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace data {
class AppContext;
}

namespace testsupport {

// A whole installation in a temporary folder, made by the set-up tool's own code:
// <root>/program (with Ayarlar/Db_Ayar.ini, Rapor/) and <root>/veri (FIRMA.FDB with
// company "TEST" and user "YONETICI" / password "sifre", Bos_Data/DATA.FDB and the
// company database). All embedded.
class TempInstallation
{
public:
    explicit TempInstallation(bool demo = false);
    bool isValid() const { return m_ok; }
    QString programDir() const;
    QString dataDir() const;
    QString companyDatabase() const { return m_companyDatabase; }
    QString dataYol() const { return m_dataYol; }
    QString root() const { return m_dir.path(); }

    // The program's context over this installation as after a login: settings read and
    // the company database attached, no transaction started.
    std::unique_ptr<data::AppContext> openCompany() const;

    static QString companyCode() { return QStringLiteral("TEST"); }
    static QString user() { return QStringLiteral("YONETICI"); }
    static QString password() { return QStringLiteral("sifre"); }

private:
    QTemporaryDir m_dir;
    QString m_companyDatabase;
    QString m_dataYol;
    bool m_ok = false;
};

} // namespace testsupport
