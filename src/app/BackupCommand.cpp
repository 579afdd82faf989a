/*
 * Backs up the open company database from the "Yedek Al" command: a default file name is built,
 * the user picks the file in a save dialog, the engine writes the backup, and a message box
 * reports the result. The default name is the database file's base name plus the current date and
 * minute. A remote database gets its default folder on the server; a local one gets the
 * installation's data folder. The command is registered as a screen factory that runs the backup
 * and returns no window.
 */
#include "app/BackupCommand.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "app/Commands.h"
#include "data/AppContext.h"
#include "db/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace app {

namespace {

// Builds the name offered in the save dialog. For a database file FIRMA.FDB it gives
// FIRMA_yyyyMMdd_HHmm.fbk, filled with the current date and time.
QString defaultFile(const data::AppContext& ctx, const QString& databaseName)
{
    const QString base = QFileInfo(db::pathOnServer(databaseName)).completeBaseName();
    const QString name =
        QStringLiteral("%1_%2.fbk")
            .arg(base, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm")));
    // A database on a server is written by the server: offer the same folder there.
    const QString folder = db::Database::isRemoteName(databaseName)
                               ? QFileInfo(db::pathOnServer(databaseName)).path()
                               : ctx.paths.dataDir();
    // With no folder to offer, the dialog gets the bare file name.
    return folder.isEmpty() ? name : data::InstallPaths::join(folder, name);
}

QString sizeText(qint64 bytes)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Below 1 MB the size is rounded up to whole KB, so 1 byte gives "1 KB", 1536 bytes give "2
    // KB", and 0 bytes give "0 KB".
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(tr.toString((bytes + 1023) / 1024));
    // From 1 MB up, the size has one decimal in the Turkish locale's format, so 1572864 bytes give
    // 1,5 MB.
    return QStringLiteral("%1 MB").arg(
        tr.toString(static_cast<double>(bytes) / (1024 * 1024), 'f', 1));
}

} // namespace

QString takeBackup(data::AppContext& ctx, QWidget* parent)
{
    const db::Database& database = ctx.dm.IBDatabase;
    if (!database.isAttached()) {
        ui::MessageBox::warning(parent, QStringLiteral("Açık bir firma veri tabanı yok."));
        return QString();
    }
    const db::ConnectionParams params = database.params();
    const bool remote = db::Database::isRemoteName(params.databaseName);
    QString file = ui::FileDialog::getSaveFileName(
        parent, QStringLiteral("Yedek Al"), defaultFile(ctx, params.databaseName),
        QStringLiteral("Firebird yedek dosyası (*.fbk);;Tüm dosyalar (*)"));
    // An empty name means the dialog was cancelled, and nothing is written.
    if (file.isEmpty())
        return QString();
    // Only a name with no suffix gets ".fbk" added: "yedek" becomes "yedek.fbk", while "yedek.bak"
    // stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".fbk");

    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        db::backupDatabase(params, file);
    } catch (const db::DbError& e) {
        // The wait cursor is restored before the error box so that the box is not shown under it.
        QApplication::restoreOverrideCursor();
        ui::MessageBox::error(parent, QStringLiteral("Yedek alınamadı.\n\n%1\n\n%2")
                                          .arg(QDir::toNativeSeparators(file), e.engineText()));
        return QString();
    }
    QApplication::restoreOverrideCursor();

    // The size is read only for a local database, because a backup of a remote one lies on the
    // server, where QFileInfo cannot see it.
    if (remote) {
        ui::MessageBox::information(
            parent, QStringLiteral("Yedek alındı. Dosya veri tabanı sunucusunda:\n%1")
                        .arg(QDir::toNativeSeparators(file)));
    } else {
        ui::MessageBox::information(
            parent, QStringLiteral("Yedek alındı:\n%1\n(%2)")
                        .arg(QDir::toNativeSeparators(file), sizeText(QFileInfo(file).size())));
    }
    return file;
}

void registerBackupCommand()
{
    // openScreen treats the null return as -1 and shows no dialog.
    registerScreen(backupCommandName, [](data::AppContext& ctx, QWidget* parent) -> QDialog* {
        takeBackup(ctx, parent);
        return nullptr; // a command, not a window
    });
}

} // namespace app
