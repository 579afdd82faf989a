#include "app/Commands.h"

namespace app {

// Users, companies and general settings. Their screens register here by class name
// once they exist; until then their commands stay disabled.
void registerShellScreens()
{
}

} // namespace app
