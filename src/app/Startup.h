#pragma once

namespace app {

// The whole program: title, Turkish texts of Qt, the context with its three data
// modules, the login, the main window, the message loop. Returns the exit code.
int run(int argc, char** argv);

} // namespace app
