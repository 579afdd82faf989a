/*
 * Builds the paths of an installation's folders and databases from a program folder and a database
 * folder, both kept without trailing separators. Every path goes through join, which puts one "/"
 * between folder and name. companyDatabase chooses between two spellings of a company file by
 * checking which one exists.
 */
#include "data/InstallPaths.h"

#include <QFileInfo>

#include "db/Database.h"

namespace data {

static QString withoutTrailingSeparator(QString folder)
{
    // The loop stops at one character, so "/data//" becomes "/data" while "/" stays the root.
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

InstallPaths::InstallPaths(const QString& programDir, const QString& dataDir)
    : m_programDir(withoutTrailingSeparator(programDir)),
      m_dataDir(withoutTrailingSeparator(dataDir))
{
}

void InstallPaths::setDataDir(const QString& dataDir)
{
    m_dataDir = withoutTrailingSeparator(dataDir);
}

QString InstallPaths::settingsDir() const
{
    return join(m_programDir, QStringLiteral("Ayarlar"));
}

QString InstallPaths::reportDir() const
{
    return join(m_programDir, QStringLiteral("Rapor"));
}

QString InstallPaths::dbSettingsFile() const
{
    return join(settingsDir(), QStringLiteral("Db_Ayar.ini"));
}

bool InstallPaths::isRemote() const
{
    return db::Database::isRemoteName(m_dataDir);
}

QString InstallPaths::directoryDatabase() const
{
    return join(m_dataDir, QStringLiteral("FIRMA.FDB"));
}

QString InstallPaths::templateDir() const
{
    return join(m_dataDir, QStringLiteral("Bos_Data"));
}

QString InstallPaths::templateDatabase() const
{
    return join(templateDir(), QStringLiteral("DATA.FDB"));
}

QString InstallPaths::companyDatabase(const QString& dataYol) const
{
    const QString upper = join(m_dataDir, dataYol + QStringLiteral(".FDB"));
    // A remote name cannot be checked on the local file system, so the upper-case spelling is used
    // as it stands.
    if (isRemote() || QFileInfo::exists(upper))
        return upper;
    const QString mixed = join(m_dataDir, dataYol + QStringLiteral(".Fdb"));
    // When neither file exists the upper-case name is returned.
    return QFileInfo::exists(mixed) ? mixed : upper;
}

QString InstallPaths::join(const QString& folder, const QString& name)
{
    const QString f = withoutTrailingSeparator(folder);
    // A root folder already ends in its separator: join("/", "x") gives "/x", not "//x".
    if (f == QLatin1String("/") || f == QLatin1String("\\"))
        return f + name;
    return f + QLatin1Char('/') + name;
}

QString InstallPaths::newDataYol(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy_HH_mm_ss"));
}

} // namespace data
