/*
 * Builds a whole installation in a temporary folder by running the set-up tool's own Installer
 * with a fixed company code, user and password, optionally with demo books of 300 issues. A
 * failing run is logged and leaves isValid false instead of throwing, so a test must check it
 * first. openCompany then builds the program's context over the program folder, reads its settings
 * and connects to the company database the installer reported.
 */
#include "support/TempInstallation.h"

#include "data/AppContext.h"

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

std::unique_ptr<data::AppContext> TempInstallation::openCompany() const
{
    auto ctx = std::make_unique<data::AppContext>(programDir());
    ctx->loadDbSettings();
    ctx->dm.connect(m_companyDatabase, ctx->dbSettings);
    return ctx;
}

} // namespace testsupport
