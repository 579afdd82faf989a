#include "app/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "app/TFrm_Ana_Form.h"
#include "app/TFrm_Giris.h"
#include "data/AppContext.h"

namespace app {

int run(int argc, char** argv)
{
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
            window->show();
        });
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

} // namespace app
