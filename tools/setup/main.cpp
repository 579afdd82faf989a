// vek-kurulum: creates an installation (settings, directory database, template and
// the first company), optionally filled with demo data.
#include <QCoreApplication>
#include <QTextStream>

#include "CommandLine.h"
#include "Installer.h"
#include "db/DbError.h"

int main(int argc, char* argv[])
{
    // The application object is built first so that app.arguments() and applicationDirPath() below
    // can be read.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Both streams are set to UTF-8 so the Turkish messages print intact.
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");

    const setup::CommandLine cl =
        setup::parseCommandLine(app.arguments(), QCoreApplication::applicationDirPath());
    // Exit codes: 0 for help or a finished set-up, 2 for a bad command line or an unread password,
    // 1 for a failed set-up.
    if (cl.status == setup::CommandLine::Status::Help) {
        out << setup::helpText();
        return 0;
    }
    if (cl.status == setup::CommandLine::Status::Error) {
        err << cl.error << '\n';
        return 2;
    }

    setup::InstallOptions options = cl.options;
    // "-": SYSDBA's password is read from the standard input, out of the list of processes.
    if (options.sysdbaPassword == QLatin1String("-")) {
        QTextStream in(stdin);
        in.setCodec("UTF-8");
        // Only the first line of the input is taken; an empty line or no input is refused with
        // exit code 2.
        options.sysdbaPassword = in.readLine();
        if (options.sysdbaPassword.isEmpty()) {
            err << QStringLiteral("SYSDBA şifresi standart girdiden okunamadı.") << '\n';
            return 2;
        }
    }

    try {
        setup::Installer installer(options);
        // Each progress line is flushed at once, so the steps show while a long run goes on.
        const setup::InstallResult r = installer.run([&out](const QString& line) {
            out << line << '\n';
            out.flush();
        });
        out << QStringLiteral("Kurulum tamamlandı. Firma kodu: %1, kullanıcı: %2, veritabanı: %3\n")
                   .arg(cl.options.companyCode, cl.options.user, r.companyDatabase);
        if (r.demoFilled) {
            out << QStringLiteral("Örnek veri: %1 çıkış (%2 istasyondan), %3 alım, %4 aktarım, "
                                  "%5 bakım kaydı; %6 sn\n")
                       .arg(r.demo.issues)
                       .arg(r.demo.stationIssues)
                       .arg(r.demo.purchases)
                       .arg(r.demo.transfers)
                       .arg(r.demo.services)
                       .arg(static_cast<double>(r.demo.milliseconds) / 1000.0, 0, 'f', 1);
        }
        return 0;
    } catch (const setup::SetupError& e) {
        // A SetupError already carries its Turkish wording, so it is printed as it stands.
        err << e.message() << '\n';
    } catch (const db::DbError& e) {
        err << QStringLiteral(
                   "Kurulum yapılamadı; bu çalıştırmanın oluşturduğu dosyalar silindi.\n")
            << db::describeError(e) << '\n';
    }
    // Reached only after one of the two catches above.
    return 1;
}
