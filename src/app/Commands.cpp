/*
 * Keeps the program's command table, its menus, the registry of screen factories keyed by class
 * name, and the rights check for opening a screen. Each screen group registers its factories once
 * through registerScreens. openScreen then finds the factory, refuses a user without the needed
 * right, builds the dialog, and runs it modally. Errors while the dialog is built or shown are
 * turned into message boxes, and -1 is returned instead of a result.
 */
#include "app/Commands.h"

#include <map>
#include <memory>

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "app/TFRMHAKKINDA.h"
#include "app/TFrm_Yedek_Al.h"
#include "data/AppContext.h"
#include "db/DbError.h"
#include "ui/ConnectionWatch.h"
#include "ui/MessageBox.h"

namespace app {

namespace {

using P = Command::Place;

// The map is a function-local static, so it already exists when a registration runs during
// start-up, whatever the call order.
std::map<QString, ScreenFactory>& registry()
{
    static std::map<QString, ScreenFactory> screens;
    return screens;
}

} // namespace

const std::vector<Command>& commands()
{
    // The table is built once and lives until the program ends, so the pointers that findCommand
    // returns stay valid.
    static const std::vector<Command> table = {
        {"Akaryakıt Alım", "TFrmAkaryakit_Alim", "Akaryakıt Alım Listesi", P::Toolbar | P::Panel},
        {"Akaryakıt Çıkış", "TFrmAkaryakit_Cikis", "Akaryakıt Çıkış Listesi",
         P::Toolbar | P::Panel},
        {"Tanker Transfer", "TFrm_Tanker_Aktar", "Tanker Transfer Listesi", P::Toolbar | P::Panel},
        {"Bakım Onarım", "TFrm_BakimListesi", "Servis Bakım Onarım", P::Toolbar | P::Panel},
        {"Periyodik Bakım Takip", "TFrm_BakimUyari", "Periyodik Bakım Takibi",
         P::Toolbar | P::Panel},
        {"Araç Tanımla", "TFrmAkaryakit_Araclar", "Araç Tanımları", P::MenuTanimlar},
        {"Tanker Tanımla", "TFrmAkaryakit_Tanker", "Tanker Tanımları", P::MenuTanimlar},
        {"Taşeron Tanımla", "TFrm_Taseron", "Taşeron Tanımları", P::MenuTanimlar},
        {"Şantiye Tanımla", "TFrm_Santiye", "Şantiye Tanımları", P::MenuTanimlar},
        {"Akaryakıt Türü Tanımla", "TFrm_Akaryakit_Turu", "Akaryakıt Türü Tanımları",
         P::MenuTanimlar},
        {"Cari Tanımla (İstasyon)", "TFrmAkaryakit_Cari", "Cari Hesap Listesi", P::MenuTanimlar},
        {"Parça Tanımla", "TFrm_Parcalar", "Parça Tanımları", P::MenuTanimlar},
        {"Bakım Onarım Tanımla", "TFrm_BakimTanim", "Servis Bakım Onarım Tanımları",
         P::MenuTanimlar},
        {"Genel Ayarlar", "TFrm_Tanimlar", "Ayarlar", P::MenuTanimlar},
        {"Kullanıcı Tanımları", "TFrm_Kullanici", "Kullanıcı Bilgisi", P::MenuSirketim},
        {"Şirket Tanımları", "TFrm_Firma_Tanimlari", "Firma Bilgisi", P::MenuSirketim},
        {"Yedek Al", "TFrm_Yedek_Al", "Yedek Al", P::MenuSirketim},
        {"Yakıt Hareket", "Tfrm_yakit_hareket", "Yakıt Hareket", P::MenuRaporlar},
        {"Km Maliyet Raporu", "TFrmAkaryakit_RaporKmMaliyet", "Maliyet Raporu", P::MenuRaporlar},
        {"Aylık Dağılım Raporu", "TFrmAkaryakit_RaporAylikDagilim", "Aylık Dağılım Raporu",
         P::MenuRaporlar},
        {"Araç Dağılım Raporu", "TFrmAkaryakit_RaporAracDagilim", "Araç Dağılım Raporu",
         P::MenuRaporlar},
        {"Araç Analiz Raporu", "TFrmAkaryakit_RaporAracAnaliz", "Araç Analiz", P::MenuRaporlar},
        {"Araç Analiz Raporu (Tüm Araçlar)", "TFrmAkaryakit_RaporAracAnalizTumu",
         "Araç Analiz Tümü", P::MenuRaporlar},
        {"Tanker Durum Raporu", "TFrmAkaryakit_TankerDurum", "Tanker Durum Raporu",
         P::MenuRaporlar},
        {"Günlük Tanker Raporu", "Tfrm_tanker_Detay", "Günlük Tanker Raporu", P::MenuRaporlar},
        {"Hakkında", "TFRMHAKKINDA", QString(), P::Toolbar},
        {"Programdan Çıkış", QString(), QString(), P::Toolbar},
    };
    return table;
}

// Compares the name with each entry in table order and returns the first match. Entries with no
// class name, such as "Programdan Çıkış", can never be found, because an empty name is rejected up
// front.
const Command* findCommand(const QString& className)
{
    if (className.isEmpty())
        return nullptr;
    for (const Command& command : commands()) {
        if (command.className == className)
            return &command;
    }
    return nullptr;
}

QStringList menuEntries(Menu menu)
{
    // An empty entry in a returned list stands for a separator line.
    switch (menu) {
    case Menu::Tanimlar:
        // clang-format off
        return {
            "TFrmAkaryakit_Araclar",
            "TFrmAkaryakit_Tanker",
            "TFrm_Taseron",
            "TFrm_Santiye",
            "TFrm_Akaryakit_Turu",
            "TFrmAkaryakit_Cari",
            "TFrm_Parcalar",
            "TFrm_BakimTanim",
            QString(), // a separator line
            "TFrm_Tanimlar",
        };
        // clang-format on
    case Menu::Sirketim:
        return {
            "TFrm_Kullanici",
            "TFrm_Firma_Tanimlari",
            QString(), // a separator line
            "TFrm_Yedek_Al",
        };
    case Menu::Raporlar:
        return {
            "Tfrm_yakit_hareket",
            "TFrmAkaryakit_RaporKmMaliyet",
            "TFrmAkaryakit_RaporAylikDagilim",
            "TFrmAkaryakit_RaporAracDagilim",
            "TFrmAkaryakit_RaporAracAnaliz",
            "TFrmAkaryakit_RaporAracAnalizTumu",
            "TFrmAkaryakit_TankerDurum",
            "Tfrm_tanker_Detay",
        };
    }
    // Reached only for a Menu value not handled in the switch, which gets an empty list.
    return {};
}

void registerScreen(const QString& className, ScreenFactory factory)
{
    // Registering a name twice replaces the earlier factory, so the last registration wins.
    registry()[className] = std::move(factory);
}

void unregisterScreen(const QString& className)
{
    registry().erase(className);
}

bool isScreenRegistered(const QString& className)
{
    const auto found = registry().find(className);
    // A name registered with an empty factory counts as not registered.
    return found != registry().end() && found->second;
}

ScreenFactory screenFactory(const QString& className)
{
    const auto found = registry().find(className);
    // Returns a copy of the factory, or an empty one when the name is unknown. Callers test it
    // before calling it.
    return found == registry().end() ? ScreenFactory() : found->second;
}

// The master-data screens (MasterDataScreens.cpp).
void registerMasterDataScreens();

// The maintenance screens (MaintenanceScreens.cpp).
void registerMaintenanceScreens();

// The station list (StationScreens.cpp).
void registerStationScreens();

// The report screens (ReportScreens.cpp).
void registerReportScreens();

// The fuel operation screens (FuelScreens.cpp).
void registerFuelScreens();

void registerScreens()
{
    // The guard makes repeated calls harmless, so each factory is registered only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerScreen(QStringLiteral("TFRMHAKKINDA"),
                   [](data::AppContext&, QWidget* parent) { return new TFRMHAKKINDA(parent); });
    registerShellScreens();
    registerMaintenanceScreens();
    registerStationScreens();
    registerMasterDataScreens();
    registerReportScreens();
    registerFuelScreens();
    // This comes after every group, so it replaces any factory registered earlier under the same
    // name.
    registerScreen(QStringLiteral("TFrm_Yedek_Al"), [](data::AppContext& ctx, QWidget* parent) {
        return new TFrm_Yedek_Al(ctx, parent);
    });
}

// Writes to right only when it returns true. The about screen and the empty name need no right.
// The user, company and backup screens need Yonetici, the settings screen needs Degistir, and
// every other name, unknown ones included, needs Incele.
bool needsRight(const QString& className, data::UserRights::Right* right)
{
    using R = data::UserRights;
    if (className == QLatin1String("TFRMHAKKINDA") || className.isEmpty())
        return false;
    if (className == QLatin1String("TFrm_Kullanici") ||
        className == QLatin1String("TFrm_Firma_Tanimlari") ||
        className == QLatin1String("TFrm_Yedek_Al"))
        *right = R::Yonetici;
    else if (className == QLatin1String("TFrm_Tanimlar"))
        *right = R::Degistir;
    else
        *right = R::Incele;
    return true;
}

bool mayOpen(const QString& className, const data::UserRights& rights)
{
    data::UserRights::Right right;
    // right is read only when needsRight has filled it, because the || stops at a false result.
    return !needsRight(className, &right) || rights.may(right);
}

int openScreen(const QString& className, data::AppContext& ctx, QWidget* parent)
{
    const ScreenFactory factory = screenFactory(className);
    if (!factory)
        return -1;
    if (!mayOpen(className, ctx.firma.rights())) {
        // The needed right is looked up again only to choose the message: a screen for managers
        // gets its own wording.
        data::UserRights::Right right = data::UserRights::Incele;
        needsRight(className, &right);
        ui::MessageBox::warning(
            parent, right == data::UserRights::Yonetici
                        ? QStringLiteral("Bu ekranı yalnızca yönetici yetkisi olan kullanıcılar "
                                         "açabilir.")
                        : QStringLiteral("Bu ekranı açmak için yetkiniz yok."));
        return -1;
    }
    // A screen that fails on the database while it is made or shown (a lost connection, a
    // damaged procedure) is closed with the error box, and the main window stays as it was:
    // nothing a screen throws reaches the event loop.
    std::unique_ptr<QDialog> screen;
    // Only a connection loss that starts while this screen is being built stops it. If the
    // connection was already lost before, the screen is still shown.
    const bool lostBefore = ui::ConnectionWatch::lost();
    try {
        screen.reset(factory(ctx, parent));
        if (!screen)
            return -1;
        // A screen that met a lost connection while it was made (and said so) has
        // nothing to show.
        if (!lostBefore && ui::ConnectionWatch::lost())
            return -1;
        // A screen that set no title of its own gets the window caption from the command table.
        if (screen->windowTitle().isEmpty()) {
            if (const Command* command = findCommand(className))
                screen->setWindowTitle(command->windowCaption);
        }
        // A screen hidden while it was being shown (its first reading met a lost connection
        // and the open windows were closed) would leave its own loop waiting for ever on a
        // window nobody sees: once that loop runs, it is ended, unseen.
        QPointer<QDialog> shown(screen.get());
        // A zero-delay timer fires only once exec's event loop is running. QPointer turns the
        // callback into a no-op if the dialog is gone by then.
        QTimer::singleShot(0, screen.get(), [shown] {
            if (shown && !shown->isVisible()) {
                // WA_DontShowOnScreen keeps this show from appearing, so the hide that follows can
                // end the loop without a flash.
                shown->setAttribute(Qt::WA_DontShowOnScreen, true);
                shown->show();
                shown->hide();
            }
        });
        // The unique_ptr deletes the dialog when exec returns, and on every earlier return as
        // well.
        return screen->exec();
    } catch (const db::DbError& e) {
        // The failed dialog is deleted before the error box opens, so the box does not sit over a
        // broken window.
        screen.reset();
        ui::MessageBox::databaseError(parent, e);
    } catch (const std::exception& e) {
        screen.reset();
        ui::MessageBox::error(
            parent, QStringLiteral("Ekran açılamadı.\n\n%1").arg(QString::fromLocal8Bit(e.what())));
    }
    return -1;
}

} // namespace app
