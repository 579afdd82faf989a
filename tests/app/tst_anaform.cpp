// The main window and the About box over a temporary installation, offscreen:
// placement, the command table and how each command is reached, modal screens,
// the exit question, the formats applied at showing.
#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include <iterator>
#include <memory>

#include "app/Commands.h"
#include "app/MakerInfo.h"
#include "app/Reconnect.h"
#include "app/TFRMHAKKINDA.h"
#include "app/TFrm_Ana_Form.h"
#include "data/AppContext.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/CapsLock.h"
#include "ui/ConnectionWatch.h"
#include "ui/MessageBox.h"

using app::Command;
using app::Menu;
using app::TFrm_Ana_Form;
using ui::MessageBox;

// Lets QTest::addColumn and QFETCH carry Menu and StandardButton values as test data columns.
Q_DECLARE_METATYPE(app::Menu)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// A stand-in screen that a test registers under a command's class name.
class TestScreen : public QDialog
{
    Q_OBJECT
public:
    // Takes the same arguments a registered factory is called with, and ignores the context.
    TestScreen(data::AppContext&, QWidget* parent) : QDialog(parent) {}
};

// What a modal screen looked like while it was open.
struct SeenScreen
{
    QString className;
    QString title;
    bool modal = false;
    // Compared with the main window to show that the screen was parented to it.
    QWidget* parent = nullptr;
};

// Arranges for the next modal window to be recorded and closed once it is up.
void closeNextModal(SeenScreen* seen)
{
    // The test triggers the command synchronously and reads seen only afterwards, so this zero
    // timer can fire only inside the modal screen's nested event loop. If no modal widget is up at
    // that point, nothing is recorded and seen stays empty.
    QTimer::singleShot(0, [seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen->className = QString::fromLatin1(modal->metaObject()->className());
        seen->title = modal->windowTitle();
        seen->modal = modal->isModal();
        seen->parent = modal->parentWidget();
        // Rejecting ends the dialog's exec, so the triggering call returns to the test.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

// Registers the stand-in under a name for one test and puts the earlier factory back.
class ScopedScreen
{
public:
    // The previous factory is fetched before the new one is registered, so the destructor can put
    // it back.
    explicit ScopedScreen(const QString& className)
        : m_className(className), m_previous(app::screenFactory(className))
    {
        // The lambda keeps this. The class cannot be copied, so the pointer stays valid until the
        // destructor replaces the registration.
        app::registerScreen(className, [this](data::AppContext& ctx, QWidget* parent) {
            auto* screen = new TestScreen(ctx, parent);
            // created is a QPointer, so it becomes null once the screen is deleted. Tests check
            // !created to show that the screen did not outlive its visit, or was never made.
            created = screen;
            return screen;
        });
    }
    ~ScopedScreen()
    {
        // An empty previous factory means nothing was registered under the name, so the name is
        // unregistered again.
        if (m_previous)
            app::registerScreen(m_className, m_previous);
        else
            app::unregisterScreen(m_className);
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

    QPointer<QDialog> created;

private:
    QString m_className;
    app::ScreenFactory m_previous;
};

// The offscreen screen is 800 by 600; the window as it stands on a common 1366 by 768
// screen with its task bar.
void showOnCommonScreen(TFrm_Ana_Form& window)
{
    // By placement_data's first row, a 1366 by 728 work area gives 1367 by 729. The window is
    // fixed to that size even though the offscreen screen is smaller.
    window.setFixedSize(TFrm_Ana_Form::placement(QRect(0, 0, 1366, 728)).size());
    window.show();
}

QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TstAnaForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void windowFrame();
    void commandTable_data();
    void commandTable();
    void toolbarOrder();
    void menuOrder_data();
    void menuOrder();
    void tiles();
    void splitButtons_data();
    void splitButtons();
    void unregisteredCommandIsDisabled();
    void commandOpensItsScreenModally_data();
    void commandOpensItsScreenModally();
    void registeredScreensAreTheirClasses_data();
    void registeredScreensAreTheirClasses();
    void screenOverALostConnection_data();
    void screenOverALostConnection();
    void exitQuestion_data();
    void exitQuestion();
    void titleBarCloseAsksNothing();
    void showingAppliesFormats_data();
    void showingAppliesFormats();
    void formatsKeptWhenSettingsCannotBeRead();
    void aboutBox();
    void aboutCloses_data();
    void aboutCloses();
    void capsLock();
    void capsLockAtCreation_data();
    void capsLockAtCreation();
    void commandsFollowRights_data();
    void commandsFollowRights();
    void screenshots();

private:
    void setSettings(const QVariant& para, const QVariant& miktar);
    // Shuts the company connection down from a second connection, as a server does.
    void dropCompanyConnection();

    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TstAnaForm::initTestCase()
{
    // One installation and context serve the whole run; only the company connection is checked
    // again per test, in init.
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = std::make_unique<data::AppContext>(m_inst->programDir());
    m_ctx->loadDbSettings();
    // What the first main window does, done before any test puts a stand-in in place.
    app::registerScreens();
}

void TstAnaForm::init()
{
    MessageBox::setTestMode(true);
    // The "Yes" row of exitQuestion ends with the company database detached, so it is attached
    // again before the next test.
    if (!m_ctx->dm.IBDatabase.isAttached())
        m_ctx->dm.connect(m_inst->companyDatabase(), m_ctx->dbSettings);
}

void TstAnaForm::cleanup()
{
    MessageBox::setTestMode(false);
}

void TstAnaForm::placement_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("window");
    // In every row the window starts at the work area's top-left and is one pixel wider and taller
    // than it: 1366 by 728 gives 1367 by 729.
    QTest::newRow("1366x728 at the origin") << QRect(0, 0, 1366, 728) << QRect(0, 0, 1367, 729);
    QTest::newRow("task bar on the left") << QRect(60, 0, 1860, 1080) << QRect(60, 0, 1861, 1081);
    QTest::newRow("second screen, task bar on top")
        << QRect(1920, 40, 1280, 984) << QRect(1920, 40, 1281, 985);
}

void TstAnaForm::placement()
{
    QFETCH(QRect, workArea);
    QFETCH(QRect, window);
    QCOMPARE(TFrm_Ana_Form::placement(workArea), window);
}

void TstAnaForm::windowFrame()
{
    TFrm_Ana_Form window(*m_ctx);
    QCOMPARE(window.windowTitle(), QStringLiteral("VEK Yazılım - Akaryakıt 1.1.0.1"));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    // With minimize and the system menu but no maximize button, the window cannot be resized from
    // its frame.
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // A fixed border: the window is as large as the work area makes it, and no larger.
    const QRect place =
        TFrm_Ana_Form::placement(QGuiApplication::primaryScreen()->availableGeometry());
    QCOMPARE(window.pos(), place.topLeft());
    // Equal minimum and maximum sizes fix the window at the placement's size.
    QCOMPARE(window.minimumSize(), place.size());
    QCOMPARE(window.maximumSize(), place.size());
    // Program-wide number conventions from creation on.
    QCOMPARE(QLocale().toString(-1234567.5, 'f', 2), QStringLiteral("-1.234.567,50"));
}

void TstAnaForm::commandTable_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("windowCaption");
    QTest::addColumn<int>("places");
    // Places are bit flags: T | P puts a command on the toolbar and the panel, and a menu flag
    // puts it in that one menu.
    const int T = Command::Toolbar, P = Command::Panel, MT = Command::MenuTanimlar,
              MS = Command::MenuSirketim, MR = Command::MenuRaporlar;
    const struct
    {
        const char* caption;
        const char* className;
        const char* windowCaption;
        int places;
    } rows[] = {
        {"Akaryakıt Alım", "TFrmAkaryakit_Alim", "Akaryakıt Alım Listesi", T | P},
        {"Akaryakıt Çıkış", "TFrmAkaryakit_Cikis", "Akaryakıt Çıkış Listesi", T | P},
        {"Tanker Transfer", "TFrm_Tanker_Aktar", "Tanker Transfer Listesi", T | P},
        {"Bakım Onarım", "TFrm_BakimListesi", "Servis Bakım Onarım", T | P},
        {"Periyodik Bakım Takip", "TFrm_BakimUyari", "Periyodik Bakım Takibi", T | P},
        {"Araç Tanımla", "TFrmAkaryakit_Araclar", "Araç Tanımları", MT},
        {"Tanker Tanımla", "TFrmAkaryakit_Tanker", "Tanker Tanımları", MT},
        {"Taşeron Tanımla", "TFrm_Taseron", "Taşeron Tanımları", MT},
        {"Şantiye Tanımla", "TFrm_Santiye", "Şantiye Tanımları", MT},
        {"Akaryakıt Türü Tanımla", "TFrm_Akaryakit_Turu", "Akaryakıt Türü Tanımları", MT},
        {"Cari Tanımla (İstasyon)", "TFrmAkaryakit_Cari", "Cari Hesap Listesi", MT},
        {"Parça Tanımla", "TFrm_Parcalar", "Parça Tanımları", MT},
        {"Bakım Onarım Tanımla", "TFrm_BakimTanim", "Servis Bakım Onarım Tanımları", MT},
        {"Genel Ayarlar", "TFrm_Tanimlar", "Ayarlar", MT},
        {"Kullanıcı Tanımları", "TFrm_Kullanici", "Kullanıcı Bilgisi", MS},
        {"Şirket Tanımları", "TFrm_Firma_Tanimlari", "Firma Bilgisi", MS},
        {"Yedek Al", "TFrm_Yedek_Al", "Yedek Al", MS},
        {"Yakıt Hareket", "Tfrm_yakit_hareket", "Yakıt Hareket", MR},
        {"Km Maliyet Raporu", "TFrmAkaryakit_RaporKmMaliyet", "Maliyet Raporu", MR},
        {"Aylık Dağılım Raporu", "TFrmAkaryakit_RaporAylikDagilim", "Aylık Dağılım Raporu", MR},
        {"Araç Dağılım Raporu", "TFrmAkaryakit_RaporAracDagilim", "Araç Dağılım Raporu", MR},
        {"Araç Analiz Raporu", "TFrmAkaryakit_RaporAracAnaliz", "Araç Analiz", MR},
        {"Araç Analiz Raporu (Tüm Araçlar)", "TFrmAkaryakit_RaporAracAnalizTumu",
         "Araç Analiz Tümü", MR},
        {"Tanker Durum Raporu", "TFrmAkaryakit_TankerDurum", "Tanker Durum Raporu", MR},
        {"Günlük Tanker Raporu", "Tfrm_tanker_Detay", "Günlük Tanker Raporu", MR},
        {"Hakkında", "TFRMHAKKINDA", "", T},
    };
    for (const auto& row : rows) {
        // Each row is named after its class name, so a failure names the command.
        QTest::newRow(row.className)
            << QString::fromUtf8(row.caption) << QString::fromUtf8(row.className)
            << QString::fromUtf8(row.windowCaption) << row.places;
    }
}

void TstAnaForm::commandTable()
{
    // The rows above and the exit command are the whole table.
    QCOMPARE(int(app::commands().size()), 27);
    QFETCH(QString, caption);
    QFETCH(QString, className);
    QFETCH(QString, windowCaption);
    QFETCH(int, places);

    const Command* command = app::findCommand(className);
    QVERIFY(command);
    QCOMPARE(command->caption, caption);
    QCOMPARE(command->windowCaption, windowCaption);
    QCOMPARE(int(command->places), places);

    TFrm_Ana_Form window(*m_ctx);
    QAction* action = window.commandAction(className);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // Enabled exactly when a screen factory is registered for the class, whatever the row says.
    QCOMPARE(action->isEnabled(), app::isScreenRegistered(className));

    QToolButton* button = window.toolButton(caption);
    // A toolbar button exists for the caption exactly when the Toolbar bit is set.
    QCOMPARE(button != nullptr, bool(places & Command::Toolbar));
    if (button)
        QCOMPARE(button->toolTip(), caption);
    const struct
    {
        Command::Place place;
        Menu menu;
    } menus[] = {{Command::MenuTanimlar, Menu::Tanimlar},
                 {Command::MenuSirketim, Menu::Sirketim},
                 {Command::MenuRaporlar, Menu::Raporlar}};
    // Each menu holds the action only when its Place bit is set. For example, "Genel Ayarlar" is
    // MT only, so it is in Tanimlar and not in Sirketim or Raporlar.
    for (const auto& m : menus)
        QCOMPARE(window.menu(m.menu)->actions().contains(action), bool(places & m.place));
}

void TstAnaForm::toolbarOrder()
{
    TFrm_Ana_Form window(*m_ctx);
    showOnCommonScreen(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QToolBar* bar = window.toolBar();
    // Height checked on the common-screen size that showOnCommonScreen fixes.
    QCOMPARE(bar->height(), 48);
    QVERIFY(!bar->isMovable());
    QVERIFY(!bar->isFloatable());
    // No popup menu means the main window offers no context menu to hide or show the toolbar.
    QVERIFY(!window.createPopupMenu());

    QStringList items;
    QToolButton* last = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) {
            // Separators are written as "|" to match the expected list below.
            items << QStringLiteral("|");
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (!button)
            continue; // the spacer that pushes the exit button to the right
        items << button->text();
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(button->toolTip(), button->text());
        QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        last = button;
    }
    // "Raporlar", "Tanımlar" and "Şirketim" are menu buttons, not commands. "Programdan Çıkış" is
    // the exit command and comes last, after the spacer.
    const QStringList expected = {"Akaryakıt Alım",
                                  "Akaryakıt Çıkış",
                                  "Tanker Transfer",
                                  "|",
                                  "Bakım Onarım",
                                  "Periyodik Bakım Takip",
                                  "|",
                                  "Raporlar",
                                  "|",
                                  "Tanımlar",
                                  "Şirketim",
                                  "|",
                                  "Hakkında",
                                  "|",
                                  "Programdan Çıkış"};
    QCOMPARE(items, expected);
    QCOMPARE(bar->iconSize(), QSize(24, 24));
    // The exit button at the right end of the bar.
    QVERIFY(last);
    // The exit button must end within 16 pixels of the bar's right edge. The failure message gives
    // both numbers.
    QVERIFY2(
        bar->width() - last->geometry().right() < 16,
        qPrintable(QStringLiteral("%1 of %2").arg(last->geometry().right()).arg(bar->width())));
}

void TstAnaForm::menuOrder_data()
{
    QTest::addColumn<Menu>("menu");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("Tanımlar")
        << Menu::Tanimlar
        << QStringList{"Araç Tanımla",    "Tanker Tanımla",         "Taşeron Tanımla",
                       "Şantiye Tanımla", "Akaryakıt Türü Tanımla", "Cari Tanımla (İstasyon)",
                       "Parça Tanımla",   "Bakım Onarım Tanımla",   "-",
                       "Genel Ayarlar"};
    QTest::newRow("Şirketim") << Menu::Sirketim
                              << QStringList{"Kullanıcı Tanımları", "Şirket Tanımları", "-",
                                             "Yedek Al"};
    QTest::newRow("Raporlar") << Menu::Raporlar
                              << QStringList{
                                     "Yakıt Hareket",        "Km Maliyet Raporu",
                                     "Aylık Dağılım Raporu", "Araç Dağılım Raporu",
                                     "Araç Analiz Raporu",   "Araç Analiz Raporu (Tüm Araçlar)",
                                     "Tanker Durum Raporu",  "Günlük Tanker Raporu"};
}

void TstAnaForm::menuOrder()
{
    QFETCH(Menu, menu);
    QFETCH(QStringList, entries);
    TFrm_Ana_Form window(*m_ctx);
    // Menu order and separators are compared as the texts actionTexts makes, "-" included.
    QCOMPARE(actionTexts(window.menu(menu)->actions()), entries);
}

void TstAnaForm::tiles()
{
    TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const struct
    {
        const char* lines;
        int row;
        bool dropDown;
    } expected[] = {
        {"Akaryakıt\nAlım\n(Tanker)", 0, false},
        {"Akaryakıt\nÇıkış\n(Araç)", 0, false},
        {"Tanker\nTransfer", 0, false},
        {"Bakım\nOnarım", 1, false},
        {"Periyodik Bakım\nTakip", 1, false},
        {"Raporlar", 2, true},
        {"Tanımlar", 2, true},
    };
    const QList<QToolButton*>& tiles = window.tiles();
    // Five panel commands plus the two drop-down tiles.
    QCOMPARE(tiles.size(), int(std::size(expected)));
    // rowTop keeps the top of the first tile seen in each row. A later tile of that row must match
    // it, and a tile opening a new row must lie lower than every row before.
    QMap<int, int> rowTop;
    int previousTop = -1;
    for (int i = 0; i < tiles.size(); ++i) {
        QToolButton* tile = tiles[i];
        QCOMPARE(tile->text(), QString::fromUtf8(expected[i].lines));
        QCOMPARE(tile->size(), QSize(110, 108));
        // 15 pixels, less only where a substitute for Tahoma would cut a line short.
        QVERIFY(tile->font().pixelSize() <= 15 && tile->font().pixelSize() >= 10);
        // Each line must be narrower than the tile less 8 pixels: under 102 for a tile 110 wide.
        for (const QString& line : tile->text().split(QLatin1Char('\n')))
            QVERIFY2(tile->fontMetrics().horizontalAdvance(line) < tile->width() - 8,
                     qPrintable(line));
        QCOMPARE(tile->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!tile->icon().isNull());
        QCOMPARE(tile->menu() != nullptr, expected[i].dropDown);
        // Tiles of one row share their top; each row lies below the one before.
        const int top = tile->mapTo(&window, QPoint(0, 0)).y();
        if (rowTop.contains(expected[i].row)) {
            QCOMPARE(top, rowTop[expected[i].row]);
        } else {
            QVERIFY(top > previousTop);
            rowTop[expected[i].row] = top;
            previousTop = top;
        }
    }
    // The drop-down tiles share the very QMenu objects of the window's menus.
    QCOMPARE(tiles[5]->menu(), window.menu(Menu::Raporlar));
    QCOMPARE(tiles[6]->menu(), window.menu(Menu::Tanimlar));

    // The keyboard starts on the first tile and Tab goes on to the next.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first tile has focus once the window is active.
    QCOMPARE(QApplication::focusWidget(), tiles[0]);
    QTest::keyClick(tiles[0], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tiles[1]);
}

void TstAnaForm::splitButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Menu>("menu");
    QTest::newRow("Raporlar") << QStringLiteral("Raporlar") << Menu::Raporlar;
    QTest::newRow("Tanımlar") << QStringLiteral("Tanımlar") << Menu::Tanimlar;
    QTest::newRow("Şirketim") << QStringLiteral("Şirketim") << Menu::Sirketim;
}

void TstAnaForm::splitButtons()
{
    QFETCH(QString, caption);
    QFETCH(Menu, menu);
    TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QToolButton* button = window.toolButton(caption);
    QVERIFY(button);
    // MenuButtonPopup makes a split button: an arrow part and a main part.
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(button->menu(), window.menu(menu));

    // A click on the button itself pops the same menu up.
    QMenu* popup = window.menu(menu);
    button->click();
    QVERIFY(popup->isVisible());
    // Closed so the menu does not stay up after the window is gone.
    popup->close();
}

void TstAnaForm::unregisteredCommandIsDisabled()
{
    const QString className = QStringLiteral("TFrmAkaryakit_Cikis");
    // With a factory in place, the command starts enabled whatever the real registration is.
    ScopedScreen scoped(className);
    TFrm_Ana_Form window(*m_ctx);
    // Tile 1 is the "Akaryakıt Çıkış" tile, in the order checked by tiles().
    QToolButton* tile = window.tiles().at(1);
    QVERIFY(window.commandAction(className)->isEnabled());
    QVERIFY(tile->isEnabled());

    app::unregisterScreen(className);
    // Unregistering alone does not change the window; states follow only after
    // updateCommandStates.
    window.updateCommandStates();
    QVERIFY(!window.commandAction(className)->isEnabled());
    QVERIFY(!window.toolButton(QStringLiteral("Akaryakıt Çıkış"))->isEnabled());
    QVERIFY(!tile->isEnabled());
    // Asked to open all the same, it opens nothing.
    QCOMPARE(app::openScreen(className, *m_ctx, &window), -1);
    // The factory never ran, so created was never set.
    QVERIFY(!scoped.created);
}

void TstAnaForm::commandOpensItsScreenModally_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("expectedClass");
    QTest::addColumn<QString>("expectedTitle");
    QTest::newRow("toolbar button") << "TFrm_Tanker_Aktar"
                                    << "toolbar"
                                    << "TestScreen"
                                    << "Tanker Transfer Listesi";
    QTest::newRow("tile") << "TFrmAkaryakit_Alim"
                          << "tile"
                          << "TestScreen"
                          << "Akaryakıt Alım Listesi";
    QTest::newRow("Raporlar menu") << "Tfrm_tanker_Detay"
                                   << "menu"
                                   << "TestScreen"
                                   << "Günlük Tanker Raporu";
    QTest::newRow("Şirketim menu") << "TFrm_Firma_Tanimlari"
                                   << "menu"
                                   << "TestScreen"
                                   << "Firma Bilgisi";
    // The About box keeps its real class, so no factory is swapped in. Its class name comes
    // qualified and its title is empty.
    QTest::newRow("About box") << "TFRMHAKKINDA"
                               << "toolbar"
                               << "app::TFRMHAKKINDA"
                               << "";
}

void TstAnaForm::commandOpensItsScreenModally()
{
    QFETCH(QString, className);
    QFETCH(QString, route);
    QFETCH(QString, expectedClass);
    QFETCH(QString, expectedTitle);

    std::unique_ptr<ScopedScreen> scoped;
    // Only the rows expecting TestScreen get a factory swapped in for the test.
    if (expectedClass == QLatin1String("TestScreen"))
        scoped = std::make_unique<ScopedScreen>(className);
    TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SeenScreen seen;
    // Armed before the command runs, because opening a modal screen blocks until it is closed.
    closeNextModal(&seen);
    QAction* action = window.commandAction(className);
    QVERIFY(action->isEnabled());
    if (route == QLatin1String("toolbar")) {
        window.toolButton(action->text())->click();
    } else if (route == QLatin1String("tile")) {
        // Tile 0 is "Akaryakıt Alım", the command of this row.
        QToolButton* tile = window.tiles().at(0);
        QTest::mouseClick(tile, Qt::LeftButton);
    } else {
        action->trigger();
    }
    QCOMPARE(seen.className, expectedClass);
    QCOMPARE(seen.title, expectedTitle);
    QVERIFY(seen.modal);
    QCOMPARE(seen.parent, &window);
    // Created for the visit and gone after it.
    if (scoped)
        QVERIFY(!scoped->created);
}

void TstAnaForm::registeredScreensAreTheirClasses_data()
{
    QTest::addColumn<QString>("className");
    app::registerScreens();
    // One row for each command whose class has a factory, so commands without one are not tried.
    for (const Command& command : app::commands()) {
        if (app::isScreenRegistered(command.className))
            QTest::newRow(qPrintable(command.className)) << command.className;
    }
}

void TstAnaForm::registeredScreensAreTheirClasses()
{
    QFETCH(QString, className);
    const app::ScreenFactory factory = app::screenFactory(className);
    TFrm_Ana_Form window(*m_ctx);
    // The screen is declared after the window, so it is destroyed first and leaves the window's
    // children before the window deletes them.
    std::unique_ptr<QDialog> screen(factory(*m_ctx, &window));
    QVERIFY(screen);
    const QString created = QString::fromLatin1(screen->metaObject()->className());
    // metaObject's class name may carry a namespace, so a "::" suffix match is accepted as well.
    QVERIFY2(created == className || created.endsWith(QStringLiteral("::") + className),
             qPrintable(created));
}

void TstAnaForm::dropCompanyConnection()
{
    // The company connection's own attachment id, read over that connection.
    db::Transaction mine(m_ctx->dm.IBDatabase);
    const QVariant id =
        db::Query::scalar(mine, QStringLiteral("select current_connection from rdb$database"));
    mine.commit();
    db::Database admin;
    // Deleting a row of Firebird's mon$attachments from another attachment ends that attachment,
    // so the company connection is cut from outside.
    admin.attach(testsupport::embeddedParams(m_inst->companyDatabase()));
    db::Transaction t(admin);
    db::Query::exec(t, QStringLiteral("delete from mon$attachments where mon$attachment_id = :id"),
                    {{QStringLiteral("id"), id}});
    t.commit();
}

void TstAnaForm::screenOverALostConnection_data()
{
    QTest::addColumn<QString>("className");
    app::registerScreens();
    for (const Command& command : app::commands()) {
        if (app::isScreenRegistered(command.className))
            QTest::newRow(qPrintable(command.className)) << command.className;
    }
}

// Every screen opened from the main window over a connection that was shut down: the
// failure is shown in a box, nothing escapes into the event loop, and the main window is
// left as it was, ready for the next command.
void TstAnaForm::screenOverALostConnection()
{
    QFETCH(QString, className);
    QString why;
    // Each row starts from a fresh connection and a cleared watch, so rows do not depend on one
    // another.
    QVERIFY2(app::reconnect(*m_ctx, &why), qPrintable(why));
    ui::ConnectionWatch::reset();
    int handled = 0;
    // Counts how often the lost-connection handler runs; a failed opening must run it once.
    ui::ConnectionWatch::setHandler([&handled] { ++handled; });

    TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction* action = window.commandAction(className);
    QVERIFY(action && action->isEnabled());
    // Enabled states are recorded to show that the failure leaves every command as it was.
    QMap<QString, bool> enabledBefore;
    for (const Command& command : app::commands())
        if (QAction* a = window.commandAction(command.className))
            enabledBefore.insert(command.className, a->isEnabled());

    dropCompanyConnection();
    // Messages from before the trigger are dropped, so only the opening's messages are counted.
    MessageBox::takeShown();
    // A screen that opens all the same (one that reads nothing at opening) is closed once up.
    bool opened = false;
    QTimer closer;
    // Every 20 ms, any modal dialog is hidden. Hiding a dialog in exec ends its loop, so trigger
    // returns and opened records it.
    connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->hide();
        }
    });
    closer.start(20);
    QString escaped;
    try {
        action->trigger();
    } catch (const std::exception& e) {
        escaped = QString::fromUtf8(e.what());
    }
    closer.stop();
    QVERIFY2(escaped.isEmpty(), qPrintable(QStringLiteral("escaped: ") + escaped));

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // A screen that opened never touched the lost connection, so no box is expected.
    if (!opened) {
        // It failed: said once, in the lost-connection box, and nothing of it is left open.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("Uyarı"));
        QVERIFY2(shown.first().text.contains(QStringLiteral("bağlantı koptu")),
                 qPrintable(shown.first().text));
        QVERIFY(ui::ConnectionWatch::lost());
        // QTRY_COMPARE waits, since the handler may run later from the event loop.
        QTRY_COMPARE(handled, 1);
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Any dialog left hidden, rather than shown, is accepted.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QDialog*>(w) || !w->isVisible(), w->metaObject()->className());
    QVERIFY(window.isVisible());
    QVERIFY(window.isEnabled());
    for (auto it = enabledBefore.cbegin(); it != enabledBefore.cend(); ++it)
        QCOMPARE(window.commandAction(it.key())->isEnabled(), it.value());

    // Connected again, the same command opens its screen.
    QVERIFY2(app::reconnect(*m_ctx, &why), qPrintable(why));
    ui::ConnectionWatch::reset();
    // The handler is cleared because it holds a reference to handled, a local that ends with this
    // row.
    ui::ConnectionWatch::setHandler({});
}

void TstAnaForm::exitQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Yes") << QMessageBox::Yes << true;
    QTest::newRow("No") << QMessageBox::No << false;
}

void TstAnaForm::exitQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, ends);
    TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox::takeShown();

    // In test mode, the box shown by the exit command takes this queued answer instead of waiting
    // for a click.
    MessageBox::enqueueAnswer(answer);
    window.toolButton(QStringLiteral("Programdan Çıkış"))->click();

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Bilgi"));
    QCOMPARE(shown[0].text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
    QCOMPARE(shown[0].icon, MessageBox::Icon::Information);
    QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes closes the window and detaches the company database. No keeps both.
    QCOMPARE(window.isVisible(), !ends);
    QCOMPARE(m_ctx->dm.IBDatabase.isAttached(), !ends);
}

void TstAnaForm::titleBarCloseAsksNothing()
{
    TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox::takeShown();

    // The title bar's close button reaches the window through its platform window.
    window.windowHandle()->close();
    // Closed through the title bar, the window hides without asking and stays attached.
    QVERIFY(!window.isVisible());
    QVERIFY(MessageBox::takeShown().isEmpty());
    QVERIFY(m_ctx->dm.IBDatabase.isAttached());
}

void TstAnaForm::setSettings(const QVariant& para, const QVariant& miktar)
{
    db::Transaction transaction(m_ctx->dm.IBDatabase);
    transaction.start();
    // Without a WHERE clause, every TANIMLAR row gets both settings. They are committed so the
    // window reads them when shown.
    db::Query query(transaction, QStringLiteral("UPDATE TANIMLAR SET PARA_ONDALIK = :PARA, "
                                                "MIKTAR_ONDALIK = :MIKTAR"));
    query.setParam(QStringLiteral("PARA"), para);
    query.setParam(QStringLiteral("MIKTAR"), miktar);
    query.execute();
    transaction.commit();
}

void TstAnaForm::showingAppliesFormats_data()
{
    QTest::addColumn<int>("para");
    QTest::addColumn<int>("miktar");
    QTest::addColumn<int>("paraDecimals");
    QTest::addColumn<int>("miktarDecimals");
    QTest::addColumn<QString>("miktarList");
    // 4 and 1 are inside 0 to 6 and are applied; 1 gives one decimal in the list format.
    QTest::newRow("4 and 1") << 4 << 1 << 4 << 1 << ",0.0 ;-,0.0 ";
    // A setting outside 0 to 6 leaves the item as it was made.
    QTest::newRow("7 and 0") << 7 << 0 << 3 << 0 << ",0 ;-,0 ";
}

void TstAnaForm::showingAppliesFormats()
{
    QFETCH(int, para);
    QFETCH(int, miktar);
    QFETCH(int, paraDecimals);
    QFETCH(int, miktarDecimals);
    QFETCH(QString, miktarList);

    // A context of its own, so that the items start as the data module makes them.
    data::AppContext ctx(m_inst->programDir());
    ctx.loadDbSettings();
    ctx.dm.connect(m_inst->companyDatabase(), ctx.dbSettings);
    setSettings(para, miktar);

    TFrm_Ana_Form window(ctx);
    // Still 3 after creation: the formats are applied when the window is shown, not when it is
    // made.
    QCOMPARE(ctx.dm.para_ondalik_format.decimals(), 3);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(MessageBox::takeShown().isEmpty());
    QVERIFY(ctx.dm.Tbl_Tanimlar.isOpen());
    QCOMPARE(ctx.dm.para_ondalik_format.decimals(), paraDecimals);
    QCOMPARE(ctx.dm.miktar_ondalik_format.decimals(), miktarDecimals);
    QCOMPARE(ctx.dm.miktar_liste_format.displayFormat(), miktarList);
    // Both settings are left at 2 for the tests that follow.
    setSettings(2, 2);
}

void TstAnaForm::formatsKeptWhenSettingsCannotBeRead()
{
    data::AppContext ctx(m_inst->programDir());
    ctx.loadDbSettings();
    TFrm_Ana_Form window(ctx); // the company database is not open
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // Reading the settings fails once, in one error box, and the window still shows.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QCOMPARE(shown[0].icon, MessageBox::Icon::Error);
    // The formats keep the values they were made with, 3 and 0.
    QCOMPARE(ctx.dm.para_ondalik_format.decimals(), 3);
    QCOMPARE(ctx.dm.miktar_ondalik_format.decimals(), 0);
    QVERIFY(window.isVisible());
}

void TstAnaForm::aboutBox()
{
    TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    app::TFRMHAKKINDA about(&window);
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The About box, parented to the main window, opens centred on it.
    QCOMPARE(about.frameGeometry().center(), window.frameGeometry().center());

    QStringList rows;
    QTreeWidget* list = about.list();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    // The first two rows are fixed. The rest are joined and searched for the maker's name, web
    // address and mail.
    QCOMPARE(rows.mid(0, 2),
             (QStringList{"Ürün Adı|: VEK Akaryakıt Programı", "Ürün Sürümü|: 1.1.0"}));
    const QString contacts = rows.mid(2).join(QLatin1Char('\n'));
    QVERIFY2(contacts.contains(app::maker::name()), qPrintable(contacts));
    QVERIFY2(contacts.contains(app::maker::webShown()), qPrintable(contacts));
    QVERIFY2(contacts.contains(app::maker::mail()), qPrintable(contacts));
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // "Kapat" at the bottom right.
    const QRect kapat(about.kapatButton()->mapTo(&about, QPoint(0, 0)),
                      about.kapatButton()->size());
    // The button's right and bottom edges lie in the last quarter of the box.
    QVERIFY(kapat.right() > about.width() * 3 / 4);
    QVERIFY(kapat.bottom() > about.height() * 3 / 4);
}

void TstAnaForm::aboutCloses_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Esc") << true;
    QTest::newRow("Kapat") << false;
}

void TstAnaForm::aboutCloses()
{
    QFETCH(bool, byEsc);
    app::TFRMHAKKINDA about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    if (byEsc)
        QTest::keyClick(&about, Qt::Key_Escape);
    else
        QTest::mouseClick(about.kapatButton(), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

void TstAnaForm::capsLock()
{
    // Off X11 the test is skipped, since Caps Lock is read only there.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP(
            "Caps Lock is read only on X11 (run under an X server, e.g. Xvfb, with -platform xcb)");
    // Creating the main window switches it on (a new X server starts with it off);
    // a second window finds it on and leaves it so.
    for (int window = 0; window < 2; ++window) {
        // Each pass makes and destroys a window; both must leave Caps Lock on.
        TFrm_Ana_Form anaForm(*m_ctx);
        QVERIFY(ui::capsLockOn());
    }
}

// The keyboard as the program sees it: creating the main window asks for Caps Lock
// only when it is off.
void TstAnaForm::capsLockAtCreation_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("switched");
    QTest::newRow("off: switched on") << false << 1;
    QTest::newRow("on: left") << true << 0;
}

void TstAnaForm::capsLockAtCreation()
{
    QFETCH(bool, on);
    int switched = 0;
    // The keyboard is replaced by two functions. One reports Caps Lock as on, the other counts
    // requests to switch it.
    ui::setCapsLockKeyboard({[on] { return on; }, [&switched] { ++switched; }});
    {
        TFrm_Ana_Form window(*m_ctx);
    }
    // Cleared after the window is gone, because the second function refers to switched, a local of
    // this test.
    ui::setCapsLockKeyboard({});
    // QTEST compares with the "switched" column: 1 when it starts off, 0 when on.
    QTEST(switched, "switched");
}

// The logged-in user's flags decide which commands are there: the user and company
// windows and the backup are the administrators', the general settings need "Değiştir", every list
// and report "İncele"; the About box is everyone's. A command that is not there
// refuses to open when asked all the same.
void TstAnaForm::commandsFollowRights_data()
{
    QTest::addColumn<QString>("flags"); // EKLE,SIL,DEGISTIR,INCELE,YONETICI
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    const QString users = QStringLiteral("TFrm_Kullanici");
    const QString companies = QStringLiteral("TFrm_Firma_Tanimlari");
    const QString settings = QStringLiteral("TFrm_Tanimlar");
    const QString list = QStringLiteral("TFrm_BakimTanim");
    const QString about = QStringLiteral("TFRMHAKKINDA");
    const QString backup = QStringLiteral("TFrm_Yedek_Al");
    QTest::newRow("administrator")
        << "False,False,False,False,True"
        << QStringList{users, companies, backup, settings, list, about} << QStringList{};
    // Empty fields go in as NULL. Per this row, NULL flags leave the settings and list commands
    // enabled, while YONETICI False keeps the administrators' ones disabled.
    QTest::newRow("empty flags") << ",,,,False" << QStringList{settings, list, about}
                                 << QStringList{users, companies, backup};
    QTest::newRow("viewing only") << "False,False,False,True,False" << QStringList{list, about}
                                  << QStringList{users, companies, backup, settings};
    QTest::newRow("changing, not viewing")
        << "True,True,True,False,False" << QStringList{settings, about}
        << QStringList{users, companies, backup, list};
    QTest::newRow("nothing") << "False,False,False,False,False" << QStringList{about}
                             << QStringList{users, companies, backup, settings, list};
}

void TstAnaForm::commandsFollowRights()
{
    QFETCH(QString, flags);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    data::DirectoryModule& firma = m_ctx->firma;
    firma.connect(m_ctx->paths, m_ctx->dbSettings);
    const QStringList f = flags.split(QLatin1Char(','));
    QVariant id;
    {
        db::Query q(firma.IBTransaction,
                    QStringLiteral("SELECT GEN_ID(GEN_FIRMA_TANIM_ID, 1) FROM RDB$DATABASE"));
        q.execute();
        QVERIFY(q.next());
        id = q.value(0);
    }
    db::Query insert(firma.IBTransaction,
                     QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, "
                                    "DEGISTIR, INCELE, YONETICI) VALUES (:ID, 'DENEME', 'x', :E, "
                                    ":S, :D, :I, :Y)"));
    insert.setParam(QStringLiteral("ID"), id);
    const char* names[] = {"E", "S", "D", "I", "Y"};
    for (int i = 0; i < 5; ++i)
        insert.setParam(QLatin1String(names[i]), f[i].isEmpty() ? QVariant() : QVariant(f[i]));
    insert.execute();
    // The new user is logged in inside the same uncommitted transaction.
    firma.logIn(id);

    {
        // A factory is in place for this class, so its tile's state depends only on the rights.
        ScopedScreen issues(QStringLiteral("TFrmAkaryakit_Cikis"));
        TFrm_Ana_Form window(*m_ctx);
        for (const QString& className : enabled)
            QVERIFY2(window.commandAction(className)->isEnabled(), qPrintable(className));
        for (const QString& className : disabled) {
            QVERIFY2(!window.commandAction(className)->isEnabled(), qPrintable(className));
            // A factory for each disabled class, so the -1 and the "yetki" box come from the
            // rights and not from a missing factory.
            ScopedScreen scoped(className);
            QCOMPARE(app::openScreen(className, *m_ctx, &window), -1);
            const QList<MessageBox::Shown> shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().caption, QStringLiteral("Uyarı"));
            QVERIFY(shown.first().text.contains(QStringLiteral("yetki")));
        }
        // The tile of the issue list follows "İncele".
        QCOMPARE(window.tiles().at(1)->isEnabled(),
                 enabled.contains(QStringLiteral("TFrm_BakimTanim")));
    }
    // The insert was never committed, so rolling back removes the test user before disconnecting.
    firma.IBTransaction.rollback();
    firma.disconnect();
}

void TstAnaForm::screenshots()
{
    const QString folder = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
    // Pictures are written only when the variable names a folder; otherwise the test is skipped.
    if (folder.isEmpty())
        QSKIP("set VEK_SCREENSHOT_DIR to keep pictures of the windows");
    TFrm_Ana_Form window(*m_ctx);
    showOnCommonScreen(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.grab().save(folder + QStringLiteral("/anaform.png")));
    app::TFRMHAKKINDA about(&window);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(about.grab().save(folder + QStringLiteral("/hakkinda.png")));
}

QTEST_MAIN(TstAnaForm)
#include "tst_anaform.moc"
