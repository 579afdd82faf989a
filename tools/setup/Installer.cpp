#include "Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include "data/DbSettings.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace setup {

SetupError::SetupError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

static QString flag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A local folder as an absolute path: Db_Ayar.ini must name the databases wherever the
// program is started from. A server's folder is taken as given.
static QString absoluteFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty() || db::Database::isRemoteName(folder))
        return folder;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

Installer::Installer(const InstallOptions& options)
    : m_options(options),
      m_paths(absoluteFolder(options.programDir), absoluteFolder(options.dataDir))
{
    if (!m_options.now.isValid())
        m_options.now = QDateTime::currentDateTime();
    m_dataYol = data::InstallPaths::newDataYol(m_options.now);
    m_companyDatabase = m_paths.companyDatabase(m_dataYol);

    data::DbSettings defaults(m_paths.dbSettingsFile());
    m_dbUser = m_options.dbUser.isEmpty() ? defaults.dbUser() : m_options.dbUser;
    m_dbPassword = m_options.dbPassword.isEmpty() ? defaults.dbPassword() : m_options.dbPassword;
}

void Installer::validate() const
{
    if (m_options.programDir.trimmed().isEmpty())
        throw SetupError(QStringLiteral("Program klasörü boş olamaz (--program-klasoru)."));
    if (m_options.dataDir.trimmed().isEmpty())
        throw SetupError(QStringLiteral(
            "Veri klasörü verilmedi: veritabanlarının oluşturulacağı klasörü --veri-klasoru ile "
            "belirtin."));
    if (m_options.companyCode.trimmed().isEmpty())
        throw SetupError(QStringLiteral("Firma kodu boş olamaz (--firma-kodu)."));
    if (m_options.user.trimmed().isEmpty())
        throw SetupError(QStringLiteral("Kullanıcı adı boş olamaz (--kullanici)."));
    if (m_options.password.isEmpty())
        throw SetupError(QStringLiteral("Kullanıcı şifresi boş olamaz (--sifre)."));
}

db::ConnectionParams Installer::params(const QString& databaseName) const
{
    db::ConnectionParams p;
    p.databaseName = databaseName;
    p.user = m_dbUser;
    p.password = m_dbPassword;
    return p;
}

bool Installer::databaseExists(const QString& databaseName) const
{
    if (!db::Database::isRemoteName(databaseName))
        return QFileInfo::exists(databaseName);
    // On a server the files cannot be looked at; a database that lets us attach exists.
    try {
        db::Database probe;
        probe.attach(params(databaseName));
        probe.detach();
        return true;
    } catch (const db::DbError& e) {
        // A file that is there but is no database must not be taken for a free name.
        if (e.kind() == db::DbError::Kind::DatabaseNotFound && !e.hasCode(isc_bad_db_format))
            return false;
        throw SetupError(QStringLiteral("Sunucudaki veritabanı denetlenemedi: %1\n%2")
                             .arg(databaseName, db::describeError(e)));
    }
}

QStringList Installer::existingTargets() const
{
    QStringList found;
    if (QFileInfo::exists(m_paths.dbSettingsFile()))
        found << m_paths.dbSettingsFile();
    for (const QString& name :
         {m_paths.directoryDatabase(), m_paths.templateDatabase(), m_companyDatabase}) {
        if (databaseExists(name))
            found << name;
    }
    return found;
}

InstallResult Installer::run(const Progress& progress)
{
    const Progress say = progress ? progress : [](const QString&) {};
    validate();
    const QStringList existing = existingTargets();
    if (!existing.isEmpty()) {
        throw SetupError(QStringLiteral("Bu dosyalar zaten var; üzerlerine yazılmaz:\n  %1\n"
                                        "Kurulum yapılmadı, hiçbir dosya değiştirilmedi.")
                             .arg(existing.join(QStringLiteral("\n  "))));
    }

    m_createdFiles.clear();
    m_createdRemote.clear();
    try {
        for (const QString& dir : {m_paths.settingsDir(), m_paths.reportDir()}) {
            if (!QDir().mkpath(dir))
                throw SetupError(QStringLiteral("Klasör oluşturulamadı: %1").arg(dir));
        }
        if (!m_paths.isRemote() && !QDir().mkpath(m_paths.templateDir()))
            throw SetupError(
                QStringLiteral("Klasör oluşturulamadı: %1").arg(m_paths.templateDir()));

        createDirectory(say);
        createTemplateAndCompany(say);

        InstallResult result;
        if (m_options.demo || m_options.issueCount >= 0) {
            db::Database company;
            company.attach(params(m_companyDatabase));
            DemoOptions demo;
            demo.companyTitle =
                m_options.companyTitle.isEmpty() ? m_options.companyCode : m_options.companyTitle;
            if (m_options.issueCount >= 0)
                demo.issueCount = m_options.issueCount;
            demo.endDate =
                m_options.demoEndDate.isValid() ? m_options.demoEndDate : m_options.now.date();
            demo.progress = say;
            result.demo = DemoData::fill(company, demo);
            result.demoFilled = true;
            data::recomputeIndexStatistics(company);
            company.detach();
        }

        // Written last: an installation with a settings file is a finished one.
        writeSettings();
        say(QStringLiteral("Ayar dosyası yazıldı: %1").arg(m_paths.dbSettingsFile()));

        result.settingsFile = m_paths.dbSettingsFile();
        result.directoryDatabase = m_paths.directoryDatabase();
        result.templateDatabase = m_paths.templateDatabase();
        result.companyDatabase = m_companyDatabase;
        result.dataYol = m_dataYol;
        return result;
    } catch (...) {
        for (const QString& f : qAsConst(m_createdFiles))
            QFile::remove(f);
        for (const QString& name : qAsConst(m_createdRemote)) {
            try {
                db::Database doomed;
                doomed.attach(params(name));
                doomed.drop();
            } catch (const db::DbError&) {
                // Not made after all, or out of reach: nothing more to undo from here.
            }
        }
        throw;
    }
}

void Installer::createDirectory(const Progress& say)
{
    const QString file = m_paths.directoryDatabase();
    // Noted before the script runs: a failing script leaves the database behind.
    (m_paths.isRemote() ? m_createdRemote : m_createdFiles) << file;
    db::Database directory;
    data::createDirectoryDatabase(directory, params(file));

    db::Transaction t(directory, db::Transaction::EndAction::Rollback);
    db::TransactionGuard guard(t);
    // Companies and users share one sequence of keys.
    const QString generator = QStringLiteral("GEN_FIRMA_TANIM_ID");
    db::Query::exec(
        t,
        QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                       "VALUES (:ID, :FIRMA_KODU, :UNVANI, :DATA_YOL)"),
        {{QStringLiteral("ID"), db::nextGeneratorValue(t, generator)},
         {QStringLiteral("FIRMA_KODU"), m_options.companyCode},
         {QStringLiteral("UNVANI"),
          m_options.companyTitle.isEmpty() ? m_options.companyCode : m_options.companyTitle},
         {QStringLiteral("DATA_YOL"), m_dataYol}});
    db::Query::exec(t,
                    QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, "
                                   "DEGISTIR, INCELE, YONETICI) VALUES (:ID, :KULLANICI_ADI, "
                                   ":SIFRE, :EKLE, :SIL, :DEGISTIR, :INCELE, :YONETICI)"),
                    {{QStringLiteral("ID"), db::nextGeneratorValue(t, generator)},
                     {QStringLiteral("KULLANICI_ADI"), m_options.user},
                     {QStringLiteral("SIFRE"), data::PasswordHash::hash(m_options.password)},
                     {QStringLiteral("EKLE"), flag(true)},
                     {QStringLiteral("SIL"), flag(true)},
                     {QStringLiteral("DEGISTIR"), flag(true)},
                     {QStringLiteral("INCELE"), flag(true)},
                     {QStringLiteral("YONETICI"), flag(true)}});
    guard.commit();
    directory.detach();
    say(QStringLiteral("Firma listesi oluşturuldu: %1 (firma %2, kullanıcı %3)")
            .arg(file, m_options.companyCode, m_options.user));
}

void Installer::createTemplateAndCompany(const Progress& say)
{
    const QString templateFile = m_paths.templateDatabase();
    {
        (m_paths.isRemote() ? m_createdRemote : m_createdFiles) << templateFile;
        db::Database templ;
        data::createCompanyDatabase(templ, params(templateFile));
        templ.detach();
    }
    say(QStringLiteral("Boş şablon oluşturuldu: %1").arg(templateFile));

    if (m_paths.isRemote()) {
        // A server's files cannot be copied from here; the same script gives the same database.
        db::Database company;
        m_createdRemote << m_companyDatabase;
        data::createCompanyDatabase(company, params(m_companyDatabase));
        company.detach();
    } else {
        if (!QFile::copy(templateFile, m_companyDatabase))
            throw SetupError(QStringLiteral("Şablon firma veritabanına kopyalanamadı: %1")
                                 .arg(m_companyDatabase));
        m_createdFiles << m_companyDatabase;
    }
    say(QStringLiteral("Firma veritabanı oluşturuldu: %1").arg(m_companyDatabase));
}

void Installer::writeSettings()
{
    data::DbSettings settings(m_paths.dbSettingsFile());
    settings.setValue(data::DbSetting::DatabaseFolder, m_paths.dataDir());
    settings.setValue(data::DbSetting::DbUser, m_dbUser);
    settings.setValue(data::DbSetting::DbPassword, m_dbPassword);
    QString error;
    if (!settings.save(&error))
        throw SetupError(error);
    m_createdFiles << m_paths.dbSettingsFile();
}

} // namespace setup
