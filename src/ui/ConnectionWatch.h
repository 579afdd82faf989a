#pragma once

#include <functional>

class QWidget;

namespace db {
class DbError;
}

namespace ui {

// A lost connection (the server went away or shut the connection down) cannot be
// answered screen by screen: every later statement fails the same way, so a window
// whose "Kaydet", "İptal" or close box needs the database could never be left.
// The first error box that meets such a failure says once that the unsaved work is
// lost, closes every open modal window without asking them anything, and then hands
// over to the handler the main window installs (reconnect, or end the program).
class ConnectionWatch
{
public:
    // Whether a lost connection was reported and not yet mended.
    static bool lost();
    // Tells the user (once), closes the modal windows and schedules the handler.
    static void report(QWidget* parent, const db::DbError& error);
    // The connection works again.
    static void reset();

    using Handler = std::function<void()>;
    static void setHandler(Handler handler);
};

} // namespace ui
