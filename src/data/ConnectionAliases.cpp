#include "data/ConnectionAliases.h"

namespace data {

void removeStoredAlias(const QString& alias)
{
    // Nothing is stored per alias (see the header).
    Q_UNUSED(alias);
}

} // namespace data
