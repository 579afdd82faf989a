#include "Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <csignal>
#include <ibase.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DbSettings.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "printing/ReportFiles.h"

namespace setup {

SetupError::SetupError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

const QString kBuildingSuffix = QStringLiteral(".kurulum");

// A test stops the tool dead at a named step (VEK_KURULUM_DUR=<step>), as a kill or a
// power cut would, to prove that no such moment leaves anything half made.
void step(const char* name)
{
    static const QByteArray stopAt = qgetenv("VEK_KURULUM_DUR");
    if (!stopAt.isEmpty() && stopAt == name)
        ::raise(SIGKILL);
}

// "host/port:/path" → host and path.
struct ServerName
{
    QString host;
    QString path;
};

ServerName splitServerName(const QString& name)
{
    int colon = name.indexOf(QLatin1Char(':'));
    while (colon == 1) // a drive letter is no host
        colon = name.indexOf(QLatin1Char(':'), colon + 1);
    ServerName s;
    s.host = name.left(colon).section(QLatin1Char('/'), 0, 0);
    s.path = name.mid(colon + 1);
    return s;
}

bool isThisMachine(const QString& host)
{
    const QString h = host.toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("::1") ||
           h.startsWith(QLatin1String("127."));
}

// Makes a folder and the missing ones above it, each owned and opened like the nearest
// folder that exists: a server that may write there may write in the new ones too.
bool makeFolderLikeParent(const QString& folder)
{
    QString existing = QDir::cleanPath(folder);
    QStringList missing;
    while (!QFileInfo(existing).isDir()) {
        missing.prepend(existing);
        const QString up = QFileInfo(existing).path();
        if (up == existing)
            return false;
        existing = up;
    }
    struct stat parent;
    if (::stat(QFile::encodeName(existing).constData(), &parent) != 0)
        return false;
    for (const QString& dir : qAsConst(missing)) {
        const QByteArray native = QFile::encodeName(dir);
        if (::mkdir(native.constData(), parent.st_mode & 07777) != 0)
            return false;
        ::chmod(native.constData(), parent.st_mode & 07777); // past the umask
        if (::chown(native.constData(), parent.st_uid, parent.st_gid) != 0) {
            // Not ours to give away: the folder stays ours, opened as its parent is.
        }
    }
    return true;
}

bool isSysdba(const QString& user)
{
    return user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0;
}

// A user's name goes into the statements that create it, where names cannot be parameters:
// it is held to a plain identifier.
bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    return re.match(name).hasMatch();
}

// A text as an SQL string literal, for the statements that take no parameters.
QString sqlLiteral(QString text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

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
    // The server keeps unquoted names in capitals; Db_Ayar.ini names the user as it is kept.
    if (!m_options.sysdbaPassword.isEmpty())
        m_dbUser = m_dbUser.toUpper();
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
    if (m_options.sysdbaPassword.isEmpty())
        return;
    if (!m_paths.isRemote())
        throw SetupError(QStringLiteral(
            "--sysdba-sifre yalnızca veri klasörü bir Firebird sunucusundayken kullanılır; "
            "yerel veritabanları şifre sorulmadan açılır."));
    if (m_options.dbUser.isEmpty() || isSysdba(m_options.dbUser))
        throw SetupError(QStringLiteral(
            "Oluşturulacak veritabanı kullanıcısının adını --db-kullanici ile veriniz "
            "(SYSDBA olamaz)."));
    if (!isPlainIdentifier(m_options.dbUser))
        throw SetupError(
            QStringLiteral("Veritabanı kullanıcısının adı bir harfle başlamalı; yalnızca İngiliz "
                           "alfabesinin harflerini, rakam ve _ içerebilir (en çok 31 "
                           "karakter): %1")
                .arg(m_options.dbUser));
    if (m_options.dbPassword.isEmpty())
        throw SetupError(QStringLiteral(
            "Oluşturulacak veritabanı kullanıcısının şifresini --db-sifre ile veriniz."));
}

QString Installer::userScratchDatabase() const
{
    return data::InstallPaths::join(m_paths.dataDir(), QStringLiteral("Kurulum_kullanici.fdb"));
}

void Installer::prepareProgramUser(const Progress& say)
{
    if (m_options.sysdbaPassword.isEmpty())
        return;
    // SYSDBA needs a database to run the statements in: a scratch one in the database
    // folder, dropped again at once (or by the next run, if this one is cut off).
    db::ConnectionParams admin = params(userScratchDatabase());
    admin.user = QStringLiteral("SYSDBA");
    admin.password = m_options.sysdbaPassword;
    db::Database scratch;
    try {
        try {
            scratch.attach(admin);
        } catch (const db::DbError& e) {
            if (e.kind() != db::DbError::Kind::DatabaseNotFound || e.hasCode(isc_bad_db_format))
                throw;
            scratch.create(admin);
        }
        // The name is a plain identifier (validate) and the password a quoted literal: these
        // statements take no parameters.
        scratch.executeImmediate(
            QStringLiteral("CREATE OR ALTER USER %1 PASSWORD %2 REVOKE ADMIN ROLE")
                .arg(m_dbUser, sqlLiteral(m_dbPassword)));
        // Owning what it creates, it needs no other right in its databases.
        scratch.executeImmediate(QStringLiteral("GRANT CREATE DATABASE TO USER %1").arg(m_dbUser));
        step("kullanici");
        scratch.drop();
    } catch (const db::DbError& e) {
        if (scratch.isAttached()) {
            try {
                scratch.drop();
            } catch (const db::DbError&) {
                scratch.abandon();
            }
        }
        if (e.kind() == db::DbError::Kind::LoginFailed)
            throw SetupError(QStringLiteral("Sunucu SYSDBA şifresini kabul etmedi; veritabanı "
                                            "kullanıcısı oluşturulamadı."));
        throw SetupError(QStringLiteral("Veritabanı kullanıcısı %1 oluşturulamadı:\n%2")
                             .arg(m_dbUser, db::describeError(e)));
    }
    say(QStringLiteral("Veritabanı kullanıcısı hazır: %1 (kendi veritabanlarını oluşturur ve "
                       "açar, başka yetkisi yoktur)")
            .arg(m_dbUser));
}

void Installer::checkProgramUser(db::Database& database) const
{
    db::Transaction t(database);
    const int admins =
        db::Query::scalar(t, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE "
                                            "SEC$USER_NAME = CURRENT_USER AND SEC$ADMIN"))
            .toInt();
    if (admins > 0)
        throw SetupError(QStringLiteral("Veritabanı kullanıcısı %1 sunucunun yönetici yetkisine "
                                        "(RDB$ADMIN) sahip. Program için bu yetkisi olmayan bir "
                                        "kullanıcı veriniz.")
                             .arg(m_dbUser));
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

QString Installer::journalFile() const
{
    return data::InstallPaths::join(m_paths.settingsDir(), QStringLiteral("Kurulum.yarim"));
}

QString Installer::dataJournalFile() const
{
    if (m_paths.isRemote())
        return QString();
    return data::InstallPaths::join(m_paths.dataDir(), QStringLiteral("Kurulum.yarim"));
}

void Installer::removeJournals() const
{
    QFile::remove(journalFile());
    if (!dataJournalFile().isEmpty())
        QFile::remove(dataJournalFile());
}

QString Installer::building(const QString& target) const
{
    return db::Database::isRemoteName(target) ? target : target + kBuildingSuffix;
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

QStringList Installer::plannedFiles() const
{
    // Final names too: a run cut off between two renames has put some of them in place.
    QStringList files;
    for (const QString& target :
         {m_paths.templateDatabase(), m_companyDatabase, m_paths.directoryDatabase()}) {
        if (building(target) != target)
            files << building(target);
        files << target;
    }
    files << building(m_paths.dbSettingsFile());
    return files;
}

void Installer::writeJournal(const QStringList& files) const
{
    QStringList notes{journalFile()};
    if (!dataJournalFile().isEmpty())
        notes << dataJournalFile();
    for (const QString& note : notes) {
        QSaveFile f(note);
        if (f.open(QIODevice::WriteOnly)) {
            QTextStream out(&f);
            out.setCodec("UTF-8");
            out << QStringLiteral("# vek-kurulum: yarım kalan kurulumun dosyaları; kurulum "
                                  "yeniden çalıştırıldığında silinir.\n");
            // The settings file that makes the installation whole: once it is there, the
            // files below are the installation's own and stay.
            out << QStringLiteral("#ayar ") << m_paths.dbSettingsFile() << '\n';
            for (const QString& file : files)
                out << file << '\n';
            out.flush();
            if (f.commit())
                continue;
        }
        throw SetupError(
            QStringLiteral("Kurulum kaydı yazılamadı: %1\n%2").arg(note, f.errorString()));
    }
}

bool Installer::removeFiles(const QStringList& files, QStringList* left) const
{
    // Last made, first removed: the directory row goes before the database it names.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        const QString& file = *it;
        if (!db::Database::isRemoteName(file)) {
            if (QFileInfo::exists(file) && !QFile::remove(file))
                *left << file;
            continue;
        }
        try {
            db::Database doomed;
            doomed.attach(params(file));
            doomed.drop();
        } catch (const db::DbError& e) {
            // Never made, or made so little that it is no database: the latter must go by hand.
            if (e.kind() != db::DbError::Kind::DatabaseNotFound || e.hasCode(isc_bad_db_format))
                *left << file;
        }
    }
    return left->isEmpty();
}

void Installer::resumeInterruptedRun(const Progress& say)
{
    resumeFrom(journalFile(), say);
    if (!dataJournalFile().isEmpty())
        resumeFrom(dataJournalFile(), say);
}

void Installer::resumeFrom(const QString& journalPath, const Progress& say)
{
    QFile journal(journalPath);
    if (!journal.exists())
        return;
    QStringList files;
    QString settings = m_paths.dbSettingsFile();
    if (journal.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("#ayar ")))
                settings = line.mid(6);
            else if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
                files << line;
        }
        journal.close();
    }
    if (QFileInfo::exists(settings)) {
        // Cut off after the settings file: the installation was whole, only the note stayed.
        journal.remove();
        return;
    }
    say(QStringLiteral("Yarıda kalmış bir kurulum bulundu; ondan kalan dosyalar siliniyor."));
    QStringList left;
    if (!removeFiles(files, &left)) {
        throw SetupError(
            QStringLiteral("Yarıda kalmış bir kurulumdan kalan şu dosyalar silinemedi:\n  %1\n"
                           "Lütfen bunları silip kurulumu yeniden çalıştırınız.")
                .arg(left.join(QStringLiteral("\n  "))));
    }
    journal.remove();
}

InstallResult Installer::run(const Progress& progress)
{
    const Progress say = progress ? progress : [](const QString&) {};
    validate();
    prepareProgramUser(say);
    resumeInterruptedRun(say);
    const QStringList existing = existingTargets();
    if (!existing.isEmpty()) {
        throw SetupError(QStringLiteral("Bu dosyalar zaten var; üzerlerine yazılmaz:\n  %1\n"
                                        "Kurulum yapılmadı, hiçbir dosya değiştirilmedi.")
                             .arg(existing.join(QStringLiteral("\n  "))));
    }

    for (const QString& dir : {m_paths.settingsDir(), m_paths.reportDir()}) {
        if (!QDir().mkpath(dir))
            throw SetupError(QStringLiteral("Klasör oluşturulamadı: %1").arg(dir));
    }
    // The program's own report templates; one already there is kept as it is.
    QString reportError;
    if (!printing::ReportFiles::writeMissing(m_paths.reportDir(), &reportError))
        throw SetupError(reportError);
    const QStringList planned = plannedFiles();
    // Leftovers of a run whose note was lost carry names only this tool gives.
    for (const QString& f : planned)
        if (f.endsWith(kBuildingSuffix))
            QFile::remove(f);
    if (!m_paths.isRemote() && !QDir().mkpath(m_paths.dataDir()))
        throw SetupError(QStringLiteral("Klasör oluşturulamadı: %1").arg(m_paths.dataDir()));
    writeJournal(planned);
    step("kayit");
    try {
        if (!m_paths.isRemote() && !QDir().mkpath(m_paths.templateDir()))
            throw SetupError(
                QStringLiteral("Klasör oluşturulamadı: %1").arg(m_paths.templateDir()));

        createTemplate(say);
        createCompany(say);
        createDirectory(say);
        for (const QString& target :
             {m_paths.templateDatabase(), m_companyDatabase, m_paths.directoryDatabase()})
            moveIntoPlace(target, say);

        // Written last: an installation with a settings file is a finished one.
        writeSettings();
        say(QStringLiteral("Ayar dosyası yazıldı: %1").arg(m_paths.dbSettingsFile()));
        step("ayar");
        removeJournals();
    } catch (...) {
        QStringList left;
        if (removeFiles(planned, &left))
            removeJournals();
        throw;
    }

    InstallResult result;
    result.settingsFile = m_paths.dbSettingsFile();
    result.directoryDatabase = m_paths.directoryDatabase();
    result.templateDatabase = m_paths.templateDatabase();
    result.companyDatabase = m_companyDatabase;
    result.dataYol = m_dataYol;
    result.demoFilled = m_demoFilled;
    result.demo = m_demo;
    return result;
}

void Installer::moveIntoPlace(const QString& target, const Progress& say)
{
    const QString from = building(target);
    if (from == target)
        return;
    // A rename never replaces an existing file, and is whole or not at all.
    if (!QFile::rename(from, target))
        throw SetupError(QStringLiteral("Veritabanı yerine taşınamadı: %1 → %2").arg(from, target));
    if (target == m_paths.templateDatabase())
        step("yerlesti-sablon");
    else if (target == m_companyDatabase)
        step("yerlesti-firma");
    else
        step("yerlesti-liste");
    say(QStringLiteral("Yerine kondu: %1").arg(target));
}

void Installer::createServerDatabase(db::Database& database, const QString& file)
{
    // The server makes files but no folders; the template's folder is the first it needs.
    try {
        database.create(params(file));
        return;
    } catch (const db::DbError& e) {
        if (!e.hasCode(isc_io_create_err))
            throw;
        const ServerName where = splitServerName(file);
        const QString folder = QFileInfo(where.path).path();
        if (m_options.makeLocalServerFolders && isThisMachine(where.host) &&
            !QFileInfo(folder).isDir() && makeFolderLikeParent(folder)) {
            database.create(params(file));
            return;
        }
        throw SetupError(
            QStringLiteral("Sunucu şu klasörde veritabanı oluşturamadı:\n  %1 bilgisayarında "
                           "%2\nFirebird sunucusu klasör açamaz. Lütfen bu klasörü (üst "
                           "klasörleriyle birlikte) %1 bilgisayarında oluşturup Firebird "
                           "sunucusunun yazabileceği izinleri veriniz, sonra kurulumu yeniden "
                           "çalıştırınız.\n\n%3")
                .arg(where.host, folder, db::describeError(e)));
    }
}

void Installer::createTemplate(const Progress& say)
{
    const QString file = building(m_paths.templateDatabase());
    {
        db::Database templ;
        if (m_paths.isRemote())
            createServerDatabase(templ, file);
        else
            templ.create(params(file));
        // A user of its own (not SYSDBA) must not be the server's administrator either.
        if (m_paths.isRemote() && !isSysdba(m_dbUser))
            checkProgramUser(templ);
        data::runSchema(templ, data::companySchemaScript(), [](int done, int total) {
            if (done == total / 2)
                step("sablon-yarim");
        });
        const QStringList missing = data::missingCompanyParts(templ);
        templ.detach();
        if (!missing.isEmpty())
            throw SetupError(QStringLiteral("Boş şablon eksik kuruldu (%1): %2")
                                 .arg(file, missing.join(QStringLiteral(", "))));
    }
    step("sablon");
    say(QStringLiteral("Boş şablon oluşturuldu: %1").arg(file));
}

void Installer::createCompany(const Progress& say)
{
    const QString file = building(m_companyDatabase);
    db::Database company;
    if (m_paths.isRemote()) {
        // A server's files cannot be copied from here; the same script gives the same database.
        data::createCompanyDatabase(company, params(file));
    } else {
        if (!QFile::copy(building(m_paths.templateDatabase()), file))
            throw SetupError(
                QStringLiteral("Şablon firma veritabanına kopyalanamadı: %1").arg(file));
        company.attach(params(file));
    }
    step("firma");
    if (m_options.demo || m_options.issueCount >= 0) {
        DemoOptions demo;
        demo.companyTitle =
            m_options.companyTitle.isEmpty() ? m_options.companyCode : m_options.companyTitle;
        demo.years = qMax(1, m_options.demoYears);
        // Without a count, a year's usual volume for each year.
        demo.issueCount =
            m_options.issueCount >= 0 ? m_options.issueCount : demo.issueCount * demo.years;
        demo.endDate =
            m_options.demoEndDate.isValid() ? m_options.demoEndDate : m_options.now.date();
        bool movementsStarted = false;
        demo.progress = [&](const QString& line) {
            say(line);
            if (!movementsStarted && line.contains(QStringLiteral("yakıt çıkışı"))) {
                movementsStarted = true;
                step("ornek-veri");
            }
        };
        m_demo = DemoData::fill(company, demo);
        m_demoFilled = true;
        // The rows went in one by one: each tanker's kept stock ends as one row.
        data::foldTankerStock(company);
        data::recomputeIndexStatistics(company);
    }
    company.detach();
    say(QStringLiteral("Firma veritabanı oluşturuldu: %1").arg(file));
}

void Installer::createDirectory(const Progress& say)
{
    const QString file = building(m_paths.directoryDatabase());
    db::Database directory;
    data::createDirectoryDatabase(directory, params(file));
    step("liste-bos");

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
    // The first user is the installation's administrator, with every right.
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
    step("liste");
    say(QStringLiteral("Firma listesi oluşturuldu: %1 (firma %2, kullanıcı %3)")
            .arg(file, m_options.companyCode, m_options.user));
}

void Installer::writeSettings()
{
    const QString file = m_paths.dbSettingsFile();
    const QString temporary = building(file);
    data::DbSettings settings(temporary);
    settings.setValue(data::DbSetting::DatabaseFolder, m_paths.dataDir());
    settings.setValue(data::DbSetting::DbUser, m_dbUser);
    settings.setValue(data::DbSetting::DbPassword, m_dbPassword);
    QString error;
    if (!settings.save(&error))
        throw SetupError(error);
    if (!QFile::rename(temporary, file))
        throw SetupError(QStringLiteral("Ayar dosyası yerine konamadı: %1").arg(file));
}

} // namespace setup
