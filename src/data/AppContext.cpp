#include "data/AppContext.h"

namespace data {

AppContext::AppContext(const QString& programDir)
    : paths(programDir), dbSettings(paths.dbSettingsFile())
{
}

void AppContext::loadDbSettings()
{
    // A missing file leaves the defaults: an empty folder, SYSDBA and the usual password.
    dbSettings.load();
    paths.setDataDir(dbSettings.databaseFolder());
}

} // namespace data
