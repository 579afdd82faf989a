#include "support/TempDb.h"

#include <QDir>

namespace testsupport {

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/vek-test-XXXXXX"))
{
}

QString TempFolder::path(const QString& fileName) const
{
    return m_dir.filePath(fileName);
}

db::ConnectionParams embeddedParams(const QString& file)
{
    db::ConnectionParams p;
    p.databaseName = file;
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

} // namespace testsupport
