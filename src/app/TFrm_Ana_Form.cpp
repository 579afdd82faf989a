/*
 * Builds the program's main window from the shared command table: one QAction per named command,
 * three drop-down menus of those actions, a toolbar, and a white panel of large tiles, all of
 * which lead to openCommand() and so to openScreen(). The constructor must build the actions
 * before the menus, and the menus before the toolbar and panel, because each later step looks up
 * actions and menus by key. updateCommandStates() enables each action and command tile according
 * to screen registration and the user's rights. It is rerun on every show and after every screen.
 * The maintenance warning count appears as a suffix on that command's caption and tile.
 */
#include "app/TFrm_Ana_Form.h"

#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QSizePolicy>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "data/AppContext.h"
#include "db/DbError.h"
#include "maintenance/TFrm_BakimUyari.h"
#include "ui/CapsLock.h"
#include "ui/MessageBox.h"

namespace app {

namespace {

constexpr int ToolBarHeight = 48;
constexpr int TileWidth = 110;
constexpr int TileHeight = 108;
constexpr int TileFontPixels = 15;

const char* const WarningsCommand = "TFrm_BakimUyari";
const char* const WarningsTileLines = "Periyodik Bakım\nTakip";

// The picture of each command's toolbar button and tile.
QString pictureOf(const QString& className)
{
    // Commands not listed here get an empty name, and buildActions then leaves their action
    // without an icon.
    static const QMap<QString, QString> pictures = {
        {QStringLiteral("TFrmAkaryakit_Alim"), QStringLiteral("alim")},
        {QStringLiteral("TFrmAkaryakit_Cikis"), QStringLiteral("cikis")},
        {QStringLiteral("TFrm_Tanker_Aktar"), QStringLiteral("transfer")},
        {QStringLiteral("TFrm_BakimListesi"), QStringLiteral("bakim")},
        {QStringLiteral("TFrm_BakimUyari"), QStringLiteral("periyodik")},
        {QStringLiteral("TFRMHAKKINDA"), QStringLiteral("hakkinda")},
    };
    return pictures.value(className);
}

// Tahoma where it is installed; else the condensed face of the substitute, which
// comes closer to Tahoma's width.
QFont tileFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(TileFontPixels);
    if (!QFontDatabase().families().contains(QStringLiteral("Tahoma")))
        font.setStretch(QFont::Condensed);
    return font;
}

} // namespace

TFrm_Ana_Form::TFrm_Ana_Form(data::AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFrm_Ana_Form"));
    setWindowTitle(QStringLiteral("VEK Yazılım - Akaryakıt 1.1.0.1"));
    // A fixed border with the system menu and minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Children inherit this 8 pt Tahoma unless they set their own font, as the tiles do in
    // makeTile.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowIcon(icon(QStringLiteral("alim")));

    // Runs first so every QLocale built afterwards by the screens starts from the Turkish default.
    applyProgramFormats();

    QRect workArea;
    // Without a primary screen, workArea stays a null rect, and placement() gives a 1 by 1 window
    // at the origin.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        workArea = screen->availableGeometry();
    const QRect place = placement(workArea);
    move(place.topLeft());
    setFixedSize(place.size());

    ui::ensureCapsLockOn();

    // Screens are registered before the actions are made, so the final updateCommandStates()
    // already sees which screens exist; the build steps after it depend on m_actions and m_menus
    // being filled in this order.
    registerScreens();
    buildActions();
    buildMenus();
    buildToolBar();
    buildPanel();
    updateCommandStates();
}

QRect TFrm_Ana_Form::placement(const QRect& workArea)
{
    // Keeps the work area's top-left and is one pixel larger each way: a 1920 by 1040 work area at
    // (0, 0) gives a 1921 by 1041 window.
    return QRect(workArea.topLeft(), QSize(workArea.width() + 1, workArea.height() + 1));
}

void TFrm_Ana_Form::applyProgramFormats()
{
    // The Turkish locale groups thousands with "." and separates decimals with ",";
    // dates and times the screens show through data::formatDate and formatTime.
    QLocale locale(QLocale::Turkish, QLocale::Turkey);
    // DefaultNumberOptions keeps the group separator on, so QLocale().toString(1234567) gives
    // "1.234.567".
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(locale);
}

void TFrm_Ana_Form::buildActions()
{
    for (const Command& command : commands()) {
        // Entries with no class name carry no screen and get no action.
        if (command.className.isEmpty())
            continue;
        auto* action = new QAction(command.caption, this);
        action->setToolTip(command.caption);
        const QString picture = pictureOf(command.className);
        if (!picture.isEmpty())
            action->setIcon(icon(picture));
        const QString className = command.className;
        connect(action, &QAction::triggered, this, [this, className] { openCommand(className); });
        // Keyed by class name; a second command with the same class name replaces the first in the
        // map, so only the later action is reachable from the menus, toolbar and tiles.
        m_actions.insert(className, action);
    }
    m_exit = new QAction(QStringLiteral("Programdan Çıkış"), this);
    m_exit->setToolTip(m_exit->text());
    m_exit->setIcon(icon(QStringLiteral("programdan_cikis")));
    connect(m_exit, &QAction::triggered, this, &TFrm_Ana_Form::programdanCikis);
}

void TFrm_Ana_Form::buildMenus()
{
    // Built before the toolbar and panel, which attach these menus to split buttons and tiles by
    // their Menu key.
    for (Menu which : {Menu::Tanimlar, Menu::Sirketim, Menu::Raporlar}) {
        auto* menu = new QMenu(this);
        for (const QString& className : menuEntries(which)) {
            // An empty entry in the menu list marks a separator.
            if (className.isEmpty())
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(className));
        }
        m_menus.insert(which, menu);
    }
}

QToolButton* TFrm_Ana_Form::addLargeButton(const QString& caption, const QString& picture)
{
    auto* button = new QToolButton(m_toolBar);
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(icon(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    m_toolBar->addWidget(button);
    return button;
}

QToolButton* TFrm_Ana_Form::addSplitButton(const QString& caption, const QString& picture,
                                           Menu which)
{
    QToolButton* button = addLargeButton(caption, picture);
    QMenu* menu = m_menus.value(which);
    // The arrow drops the menu under the button; the button itself pops it up
    // where the mouse is.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(button, &QToolButton::clicked, menu, [menu] { menu->popup(QCursor::pos()); });
    return button;
}

void TFrm_Ana_Form::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("AnaToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setFixedHeight(ToolBarHeight);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    auto addCommand = [this](const QString& className) {
        QAction* action = m_actions.value(className);
        auto* button = new QToolButton(m_toolBar);
        // As the default action, it makes the button follow the action's text, icon and enabled
        // state, so updateCommandStates() and countMaintenanceWarnings() reach these buttons
        // through the actions alone.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        m_toolBar->addWidget(button);
    };

    addCommand(QStringLiteral("TFrmAkaryakit_Alim"));
    addCommand(QStringLiteral("TFrmAkaryakit_Cikis"));
    addCommand(QStringLiteral("TFrm_Tanker_Aktar"));
    m_toolBar->addSeparator();
    addCommand(QStringLiteral("TFrm_BakimListesi"));
    addCommand(QStringLiteral("TFrm_BakimUyari"));
    m_toolBar->addSeparator();
    addSplitButton(QStringLiteral("Raporlar"), QStringLiteral("raporlar"), Menu::Raporlar);
    m_toolBar->addSeparator();
    addSplitButton(QStringLiteral("Tanımlar"), QStringLiteral("tanimlar"), Menu::Tanimlar);
    addSplitButton(QStringLiteral("Şirketim"), QStringLiteral("sirketim"), Menu::Sirketim);
    m_toolBar->addSeparator();
    addCommand(QStringLiteral("TFRMHAKKINDA"));

    // "Programdan Çıkış" stands at the right end of the bar.
    auto* spacer = new QWidget(m_toolBar);
    // The expanding spacer pushes everything added after it to the right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_toolBar->addSeparator();
    auto* exitButton = new QToolButton(m_toolBar);
    exitButton->setDefaultAction(m_exit);
    exitButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    exitButton->setAutoRaise(true);
    m_toolBar->addWidget(exitButton);
}

QToolButton* TFrm_Ana_Form::makeTile(const QString& lines, const QString& picture, QWidget* parent)
{
    auto* tile = new QToolButton(parent);
    tile->setText(lines);
    tile->setIcon(icon(picture));
    tile->setIconSize(QSize(32, 32));
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setFixedSize(TileWidth, TileHeight);
    QFont font = tileFont();
    // A substitute wider than Tahoma would cut the longest line short: shrink it to fit.
    const int room = TileWidth - 10;
    for (;;) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= room || font.pixelSize() <= 10)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    tile->setFont(font);
    m_tiles.append(tile);
    return tile;
}

void TFrm_Ana_Form::buildPanel()
{
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(4, 4, 4, 4);

    auto* panel = new QFrame(central);
    panel->setObjectName(QStringLiteral("AnaPanel"));
    panel->setStyleSheet(
        QStringLiteral("QFrame#AnaPanel { background: white; border: 1px solid #c9d3dd; }"
                       // The tile Tab reaches shows it; Space opens it.
                       "QFrame#AnaPanel QToolButton:focus { border: 2px solid #3d8ee8; "
                       "border-radius: 3px; background: #eaf3fd; }"));
    centralLayout->addWidget(panel);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);

    struct TilePlace
    {
        int row;
        int column;
        const char* lines;
        const char* className;
    };
    const TilePlace commandTiles[] = {
        {0, 0, "Akaryakıt\nAlım\n(Tanker)", "TFrmAkaryakit_Alim"},
        {0, 1, "Akaryakıt\nÇıkış\n(Araç)", "TFrmAkaryakit_Cikis"},
        {0, 2, "Tanker\nTransfer", "TFrm_Tanker_Aktar"},
        {1, 0, "Bakım\nOnarım", "TFrm_BakimListesi"},
        {1, 1, WarningsTileLines, WarningsCommand},
    };
    for (const TilePlace& place : commandTiles) {
        const QString className = QString::fromUtf8(place.className);
        QToolButton* tile = makeTile(QString::fromUtf8(place.lines), pictureOf(className), panel);
        // The tile triggers the action but is not bound to it, so it keeps its own multi-line text
        // and icon size. Its enabled state is therefore set separately, through m_tileCommands.
        QAction* action = m_actions.value(className);
        connect(tile, &QToolButton::clicked, action, &QAction::trigger);
        m_tileCommands.insert(tile, className);
        // Kept so countMaintenanceWarnings() can rewrite this tile's text with the count.
        if (className == QLatin1String(WarningsCommand))
            m_warningsTile = tile;
        grid->addWidget(tile, place.row, place.column);
    }

    const struct
    {
        int column;
        const char* caption;
        const char* picture;
        Menu menu;
    } menuTiles[] = {
        {0, "Raporlar", "raporlar", Menu::Raporlar},
        {1, "Tanımlar", "tanimlar", Menu::Tanimlar},
    };
    for (const auto& place : menuTiles) {
        QToolButton* tile =
            makeTile(QString::fromUtf8(place.caption), QString::fromUtf8(place.picture), panel);
        tile->setMenu(m_menus.value(place.menu));
        // InstantPopup opens the menu on any click, as these tiles have no action of their own;
        // they are not in m_tileCommands, so updateCommandStates() never disables them.
        tile->setPopupMode(QToolButton::InstantPopup);
        grid->addWidget(tile, 2, place.column);
    }

    // The tiles keep to the top left; the rest of the panel stays white.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);
    setCentralWidget(central);
    // The keyboard starts on the first tile: Tab walks the tiles, Space opens one.
    if (!m_tiles.isEmpty())
        m_tiles.first()->setFocus();
}

QToolButton* TFrm_Ana_Form::toolButton(const QString& caption) const
{
    // Matches on the button's current text, so the warnings button, whose text can carry a " (n)"
    // suffix, is found only under that full text.
    for (QAction* action : m_toolBar->actions()) {
        auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
        if (button && button->text() == caption)
            return button;
    }
    return nullptr;
}

void TFrm_Ana_Form::updateCommandStates()
{
    // A command is there when its screen is, and for a user who may open it.
    const data::UserRights& rights = m_ctx.firma.rights();
    const auto usable = [&rights](const QString& className) {
        return isScreenRegistered(className) && mayOpen(className, rights);
    };
    // Disabling an action also disables its toolbar button and menu entries; the tiles are handled
    // in the second loop.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(usable(it.key()));
    for (auto it = m_tileCommands.cbegin(); it != m_tileCommands.cend(); ++it)
        it.key()->setEnabled(usable(it.value()));
}

void TFrm_Ana_Form::openCommand(const QString& className)
{
    // Both refreshes run after openScreen() returns.
    openScreen(className, m_ctx, this);
    // The user screen may have changed the rights of the user of the run.
    updateCommandStates();
    // Maintenance saved there may have settled or raised warnings.
    if (className == QLatin1String(WarningsCommand) ||
        className == QLatin1String("TFrm_BakimListesi"))
        countMaintenanceWarnings();
}

void TFrm_Ana_Form::countMaintenanceWarnings()
{
    const QString className = QString::fromLatin1(WarningsCommand);
    QAction* action = m_actions.value(className);
    if (!action)
        return;
    // -1 stands for no figure: either the command is not usable here or the count failed. Only a
    // count above zero adds a suffix.
    m_maintenanceWarnings = -1;
    if (isScreenRegistered(className) && mayOpen(className, m_ctx.firma.rights())) {
        try {
            m_maintenanceWarnings = maintenance::TFrm_BakimUyari::warningCount(m_ctx);
        } catch (const std::exception&) {
            // The figure is a courtesy: the window works on without it, and the warnings
            // screen shows the error when it is opened.
            m_maintenanceWarnings = -1;
        }
    }
    const Command* command = findCommand(className);
    // When the command is found, its caption comes from the command table, so the suffix from an
    // earlier count is replaced rather than added to.
    const QString caption = command ? command->caption : action->text();
    const QString suffix =
        m_maintenanceWarnings > 0 ? QStringLiteral(" (%1)").arg(m_maintenanceWarnings) : QString();
    // Example: 3 warnings give the caption followed by " (3)" on the action, and so on its toolbar
    // button and menu entry.
    action->setText(caption + suffix);
    action->setToolTip(caption + suffix);
    if (m_warningsTile)
        m_warningsTile->setText(QString::fromUtf8(WarningsTileLines) + suffix);
}

void TFrm_Ana_Form::programdanCikis()
{
    const auto answer = ui::MessageBox::show(
        this, QStringLiteral("Bilgi"), QStringLiteral("Programdan çıkmak istiyor musunuz?"),
        ui::MessageBox::Icon::Information, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    try {
        // A failure here is shown, but it does not stop close() from running below.
        m_ctx.dm.disconnect();
    } catch (const db::DbError& e) {
        // A connection already lost cannot end its work; the program ends all the same.
        ui::MessageBox::databaseError(this, e);
    }
    close();
}

void TFrm_Ana_Form::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Rerun on every show, so the enabled states follow the current rights.
    updateCommandStates();
    // The formats and the warning count are loaded only once, on the first show, after the window
    // is on screen, so any error box opens over it.
    if (!m_formatsLoaded) {
        m_formatsLoaded = true;
        loadFormats();
        countMaintenanceWarnings();
    }
}

void TFrm_Ana_Form::loadFormats()
{
    // A failure leaves the formats as the data module made them.
    try {
        // The table is opened only when it is closed, and then applyFormats() runs.
        if (!m_ctx.dm.Tbl_Tanimlar.isOpen())
            m_ctx.dm.Tbl_Tanimlar.open();
        m_ctx.dm.applyFormats();
    } catch (const db::DbError& error) {
        ui::MessageBox::databaseError(this, error);
    }
}

} // namespace app
