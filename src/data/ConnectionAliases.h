#pragma once

#include <QString>

namespace data {

// The alias names of the two connections.
inline QString directoryAlias()
{
    return QStringLiteral("Vek_Akaryakit_Firma_110");
}
inline QString companyAlias()
{
    return QStringLiteral("Vek_Akaryakit_110");
}

// Removes whatever connection settings were stored for an alias, so that every
// start uses the settings of Db_Ayar.ini alone. Start-up calls it for the
// directory alias, then the company alias, before the data modules are made.
//
// Our access layer stores no connection settings anywhere: the database name,
// user and password are handed to it by the program at every connect and live
// only in memory, and there is no registry on this platform. So there is
// nothing to remove and the call does nothing. It stays as the one place to
// clean up should the layer ever keep settings of its own.
void removeStoredAlias(const QString& alias);

} // namespace data
