#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>

#include "app/Commands.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace data {
class AppContext;
}

namespace app {

// The main window: the toolbar and the panel of tiles through which every screen
// of the program is reached, each shown modally for one visit. Creating it sets the
// program-wide number and date conventions, places it on the work area and turns
// Caps Lock on; showing it applies the general settings to the shared number formats.
class TFrm_Ana_Form : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrm_Ana_Form(data::AppContext& ctx, QWidget* parent = nullptr);

    // The window's geometry on a work area: its left and top edges, and one pixel more
    // than its width and height, as the program has always sized itself (the work
    // area's right and bottom are taken as the first pixel past it).
    static QRect placement(const QRect& workArea);
    // "." for thousands and "," for decimals in every widget that asks QLocale.
    static void applyProgramFormats();

    QToolBar* toolBar() const { return m_toolBar; }
    // The action of the command that opens className (shared by its toolbar button,
    // tile and menu entry), or nullptr.
    QAction* commandAction(const QString& className) const { return m_actions.value(className); }
    QAction* exitAction() const { return m_exit; }
    QMenu* menu(Menu which) const { return m_menus.value(which); }
    // The toolbar's large button with the given caption, or nullptr.
    QToolButton* toolButton(const QString& caption) const;
    // The panel's tiles, row by row.
    const QList<QToolButton*>& tiles() const { return m_tiles; }

    // Enables the commands whose screens are registered, disables the others.
    void updateCommandStates();

    // "Programdan Çıkış": asks, then disconnects the company database and closes.
    void programdanCikis();
    // Opens className's screen modally; nothing when it has none.
    void openCommand(const QString& className);

    // Counts the periodic maintenance warnings and shows the figure on the command's
    // toolbar button and tile ("Periyodik Bakım Takip (3)"); the plain caption when there
    // is none or the count failed, which never stops the window. Done when the window is
    // first shown and after a maintenance screen closes.
    void countMaintenanceWarnings();
    // The last count; -1 when it was not taken or failed.
    int maintenanceWarnings() const { return m_maintenanceWarnings; }

    // The toolbar cannot be hidden or customised: no context menu for it.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildPanel();
    void loadFormats();
    QToolButton* addLargeButton(const QString& caption, const QString& picture);
    QToolButton* addSplitButton(const QString& caption, const QString& picture, Menu which);
    QToolButton* makeTile(const QString& lines, const QString& picture, QWidget* parent);

    data::AppContext& m_ctx;
    QToolBar* m_toolBar = nullptr;
    QMap<QString, QAction*> m_actions;
    QMap<Menu, QMenu*> m_menus;
    QAction* m_exit = nullptr;
    QList<QToolButton*> m_tiles;
    QMap<QToolButton*, QString> m_tileCommands; // tile -> class name of its command
    bool m_formatsLoaded = false;
    QToolButton* m_warningsTile = nullptr;
    int m_maintenanceWarnings = -1;
};

} // namespace app
