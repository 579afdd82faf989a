#include "app/NewCompanyDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"

namespace app {

namespace {

// Far more than one second of the day ever sees; a folder that full has another fault.
const int kMaxSuffix = 99;

QString serverError(const QString& target, const db::DbError& e)
{
    return QStringLiteral("Firma veri tabanı sunucuda oluşturulamadı:\n%1\n\n%2\n\nFirma "
                          "kaydedilmedi.")
        .arg(target, db::describeError(e));
}

} // namespace

NewCompanyDatabase::NewCompanyDatabase(const data::InstallPaths& paths,
                                       const data::DbSettings& settings)
    : m_paths(paths), m_settings(settings)
{
}

void NewCompanyDatabase::setTakenNames(const QStringList& names)
{
    m_taken.clear();
    for (const QString& n : names)
        if (!n.trimmed().isEmpty())
            m_taken.insert(n.trimmed().toUpper());
}

QString NewCompanyDatabase::target(const QString& name) const
{
    return data::InstallPaths::join(m_paths.dataDir(), name + QStringLiteral(".FDB"));
}

bool NewCompanyDatabase::isTaken(const QString& name)
{
    if (m_taken.contains(name.toUpper()))
        return true;
    if (m_paths.isRemote())
        return false; // the server refuses to create over an existing file
    // Older installations name the files "<name>.Fdb"; both spellings count.
    return QFileInfo::exists(target(name)) ||
           QFileInfo::exists(
               data::InstallPaths::join(m_paths.dataDir(), name + QStringLiteral(".Fdb")));
}

bool NewCompanyDatabase::create(const QDateTime& moment)
{
    m_dataYol.clear();
    m_file.clear();
    m_error.clear();
    if (m_paths.dataDir().trimmed().isEmpty()) {
        m_error = QStringLiteral("Veri tabanı klasörü belirtilmemiş (Ayarlar/Db_Ayar.ini, "
                                 "\"Veri Tabani Yol\"). Firma veri tabanı oluşturulamadı.");
        return false;
    }
    if (!m_paths.isRemote() && !QFileInfo::exists(m_paths.templateDatabase())) {
        m_error = QStringLiteral("Boş firma şablonu bulunamadı:\n%1\n\nFirma veri tabanı "
                                 "oluşturulamadı; firma kaydedilmedi.")
                      .arg(QDir::toNativeSeparators(m_paths.templateDatabase()));
        return false;
    }
    if (!m_paths.isRemote() && !templateIsWhole())
        return false;
    const QString base = data::InstallPaths::newDataYol(moment);
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1_%2").arg(base).arg(n);
        if (isTaken(name))
            continue;
        const bool made = m_paths.isRemote() ? createOnServer(name) : copyTemplate(name);
        if (made) {
            m_dataYol = name;
            return true;
        }
        if (!m_error.isEmpty())
            return false;
        // Taken between the look and the copy: on to the next name.
    }
    m_error = QStringLiteral("%1 adıyla boş bir firma veri tabanı adı bulunamadı; firma "
                             "kaydedilmedi.")
                  .arg(base);
    return false;
}

bool NewCompanyDatabase::templateIsWhole()
{
    // Every company is a copy of the template: one cut short would make them all short.
    const QString file = QDir::toNativeSeparators(m_paths.templateDatabase());
    db::ConnectionParams params;
    params.databaseName = m_paths.templateDatabase();
    params.user = m_settings.dbUser();
    params.password = m_settings.dbPassword();
    QStringList missing;
    try {
        db::Database templ;
        templ.attach(params);
        // A template of an older schema version is brought up to date first, so the company
        // copied from it starts current.
        data::upgradeCompanyDatabase(templ);
        missing = data::missingCompanyParts(templ);
        templ.detach();
    } catch (const data::SchemaTooNewError& e) {
        m_error = QStringLiteral("Boş firma şablonu kullanılamıyor:\n%1\n\n%2\n\nFirma veri "
                                 "tabanı oluşturulamadı; firma kaydedilmedi.")
                      .arg(file, e.message());
        return false;
    } catch (const db::DbError& e) {
        m_error = QStringLiteral("Boş firma şablonu açılamadı:\n%1\n\n%2\n\nFirma veri tabanı "
                                 "oluşturulamadı; firma kaydedilmedi.")
                      .arg(file, db::describeError(e));
        return false;
    }
    if (missing.isEmpty())
        return true;
    m_error = QStringLiteral("Boş firma şablonu eksik:\n%1\n\nŞablonda bulunmayanlar: %2\n\n"
                             "Şablon yarıda kalmış bir kurulumdan kalmış olabilir. Sağlam bir "
                             "şablonu bu adla yerine koyunuz ya da kurulumu vek-kurulum ile "
                             "yeniden yapınız. Firma veri tabanı oluşturulamadı; firma "
                             "kaydedilmedi.")
                  .arg(file, missing.join(QStringLiteral(", ")));
    return false;
}

bool NewCompanyDatabase::copyTemplate(const QString& name)
{
    const QString target = this->target(name);
    QFile source(m_paths.templateDatabase());
    // QFile::copy writes to a temporary file first and never replaces an existing target.
    if (source.copy(target)) {
        m_file = target;
        return true;
    }
    if (QFileInfo::exists(target))
        return false; // someone else took the name
    m_error = QStringLiteral("Boş firma şablonu kopyalanamadı:\n%1\n→ %2\n%3\n\nFirma "
                             "kaydedilmedi.")
                  .arg(QDir::toNativeSeparators(m_paths.templateDatabase()),
                       QDir::toNativeSeparators(target), source.errorString());
    return false;
}

bool NewCompanyDatabase::createOnServer(const QString& name)
{
    const QString target = this->target(name);
    db::ConnectionParams params;
    params.databaseName = target;
    params.user = m_settings.dbUser();
    params.password = m_settings.dbPassword();
    // A database that lets us attach is there already; so is a file that is no database.
    try {
        db::Database probe;
        probe.attach(params);
        probe.detach();
        return false;
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::DatabaseNotFound) {
            m_error = serverError(target, e);
            return false;
        }
        if (e.hasCode(isc_bad_db_format))
            return false;
    }
    db::Database database;
    try {
        data::createCompanyDatabase(database, params);
        database.detach();
    } catch (const db::DbError& e) {
        // A schema that failed half-way leaves a database that must not stay.
        if (database.isAttached()) {
            try {
                database.drop();
            } catch (const db::DbError&) {
            }
        }
        m_error = serverError(target, e);
        return false;
    }
    m_file = target;
    return true;
}

void NewCompanyDatabase::discard()
{
    if (m_file.isEmpty())
        return;
    if (m_paths.isRemote()) {
        db::ConnectionParams params;
        params.databaseName = m_file;
        params.user = m_settings.dbUser();
        params.password = m_settings.dbPassword();
        try {
            db::Database doomed;
            doomed.attach(params);
            doomed.drop();
        } catch (const db::DbError&) {
            // Out of reach now: an unused, empty database is all that stays.
        }
    } else {
        QFile::remove(m_file);
    }
    m_file.clear();
    m_dataYol.clear();
}

} // namespace app
