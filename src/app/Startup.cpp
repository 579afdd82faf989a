#include "app/Startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QLibraryInfo>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "app/CleanExit.h"
#include "app/Reconnect.h"
#include "app/TFrm_Ana_Form.h"
#include "app/TFrm_Giris.h"
#include "data/AppContext.h"
#include "db/DbError.h"
#include "db/Engine.h"
#include "ui/MessageBox.h"

namespace app {

namespace {

// Set to 1, a login the user asked to be remembered is taken at once, as Enter on the
// login window would take it; for starting the program unattended (tests, kiosks).
// Without a remembered login it does nothing.
constexpr char autoLoginVariable[] = "VEK_ANIMSANAN_GIRIS";

int runProgram()
{
    // The three data modules, in order; none connects yet.
    data::AppContext ctx(QCoreApplication::applicationDirPath());

    // Closing the main window ends the program; it is created at the good login and
    // must go before the modules it uses.
    QPointer<QWidget> mainWindow;
    {
        TFrm_Giris login(ctx);
        login.setShowMainWindow([&] {
            auto* window = new TFrm_Ana_Form(ctx);
            mainWindow = window;
            // A lost connection closes the open windows; then: connect again or end.
            installReconnect(ctx, window);
            window->show();
        });
        if (qgetenv(autoLoginVariable) == "1") {
            QTimer::singleShot(0, &login, [&login] {
                if (login.animsa()->isChecked())
                    login.tamamButton()->click();
            });
        }
        login.exec();
        if (!login.loggedIn())
            return 0; // "İ&ptal": no main window, the program ends at once
    }

    if (!mainWindow)
        return 1;
    const int code = QApplication::exec();
    delete mainWindow.data();
    return code;
}

} // namespace

int run(int argc, char** argv)
{
    // Before any thread starts: every thread started later leaves the signals to ours.
    CleanExit::takeSignals();
    QApplication application(argc, argv);
    // The program's title. Set as the application name, from which the display name
    // follows: an explicit display name would be appended to every window caption by
    // X11 window managers.
    QApplication::setApplicationName(QStringLiteral("VEK Akaryakıt PRO 1.1.0.1"));

    // Qt's own buttons and dialogs in Turkish (Evet, Hayır, Tamam, İptal).
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_tr"),
                     QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    CleanExit::install();

    int code = 1;
    try {
        code = runProgram();
    } catch (const db::DbError& e) {
        // Nothing above lets a database failure out; if one does, it is shown, not
        // turned into an abort.
        ui::MessageBox::databaseError(nullptr, e);
    }
    // The data modules are closed by now: the engine goes down from this thread.
    CleanExit::finish();
    return code;
}

} // namespace app
