#include "support/TempInstallation.h"

#include <QDir>

#include "Installer.h"

namespace testsupport {

TempInstallation::TempInstallation(bool demo)
    : m_dir(QDir::tempPath() + QStringLiteral("/vek-kurulum-XXXXXX"))
{
    setup::InstallOptions o;
    o.programDir = programDir();
    o.dataDir = dataDir();
    o.companyCode = companyCode();
    o.companyTitle = QStringLiteral("TEST İNŞAAT A.Ş.");
    o.user = user();
    o.password = password();
    o.demo = demo;
    if (demo)
        o.issueCount = 300;
    try {
        setup::Installer installer(o);
        const setup::InstallResult r = installer.run();
        m_companyDatabase = r.companyDatabase;
        m_dataYol = r.dataYol;
        m_ok = true;
    } catch (const std::exception& e) {
        qWarning("Temporary installation failed: %s", e.what());
    }
}

QString TempInstallation::programDir() const
{
    return m_dir.filePath(QStringLiteral("program"));
}

QString TempInstallation::dataDir() const
{
    return m_dir.filePath(QStringLiteral("veri"));
}

} // namespace testsupport
