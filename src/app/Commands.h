#pragma once

#include <functional>
#include <vector>

#include <QFlags>
#include <QString>
#include <QStringList>

#include "data/DirectoryModule.h"

class QDialog;
class QWidget;

namespace data {
class AppContext;
}

namespace app {

// Every command of the main window: what it is called, which screen class it opens,
// that screen's caption and where the user reaches it.
struct Command
{
    enum Place
    {
        Toolbar = 0x1,      // a large button of the toolbar
        Panel = 0x2,        // a tile of the main window's panel
        MenuTanimlar = 0x4, // an entry of the "Tanımlar" menu
        MenuSirketim = 0x8, // an entry of the "Şirketim" menu
        MenuRaporlar = 0x10 // an entry of the "Raporlar" menu
    };
    Q_DECLARE_FLAGS(Places, Place)

    QString caption;       // "Akaryakıt Alım"
    QString className;     // "TFrmAkaryakit_Alim"; empty for the exit command
    QString windowCaption; // "Akaryakıt Alım Listesi"
    Places places;
};

// The table, in the order of the toolbar and then of the menus.
const std::vector<Command>& commands();
// The command that opens className, or nullptr.
const Command* findCommand(const QString& className);

enum class Menu
{
    Tanimlar,
    Sirketim,
    Raporlar
};
// The class names of a drop-down menu's entries in their order; an empty name
// stands for a separator line.
QStringList menuEntries(Menu menu);

// A screen of the program: created for one visit, shown modally, destroyed after.
using ScreenFactory = std::function<QDialog*(data::AppContext& ctx, QWidget* parent)>;

// Makes className's command available; a command whose screen is not registered
// is shown disabled. A later registration under the same name replaces the earlier.
void registerScreen(const QString& className, ScreenFactory factory);
void unregisterScreen(const QString& className);
bool isScreenRegistered(const QString& className);
ScreenFactory screenFactory(const QString& className);

// Registers every screen the program has; runs once however often it is called.
void registerScreens();
// The screens of the application shell: login's neighbours users, companies and
// general settings (ShellScreens.cpp).
void registerShellScreens();

// What the logged-in user needs to open className's screen: the user and company
// screens and the backup are the administrators'; the general settings are there to be changed;
// every other list and report is for viewing. Nothing for the About box.
bool needsRight(const QString& className, data::UserRights::Right* right);
// Whether rights open className's screen.
bool mayOpen(const QString& className, const data::UserRights& rights);

// Creates className's screen, shows it modally and destroys it when it closes.
// Returns the dialog's result, or -1 when no screen is registered under the name, the
// logged-in user may not open it, or the screen failed on the database while it was
// made (then a message says so).
int openScreen(const QString& className, data::AppContext& ctx, QWidget* parent);

} // namespace app

Q_DECLARE_OPERATORS_FOR_FLAGS(app::Command::Places)
