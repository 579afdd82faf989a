#pragma once

class QString;
class QWidget;

namespace data {
class AppContext;
}

namespace app {

// After a lost connection has closed the open windows: ask whether to connect again
// (the company and the directory database, the same names and user as at login) or
// to end the program, and do it. Installed once the main window is up.
void installReconnect(data::AppContext& ctx, QWidget* mainWindow);

// Connects both databases again; false with the reason when that fails.
bool reconnect(data::AppContext& ctx, QString* error);

} // namespace app
