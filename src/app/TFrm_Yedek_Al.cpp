/*
 * Takes a Firebird backup of the attached company database into a file the user names. The
 * constructor proposes a dated .fbk name, and gozat only replaces that name through a save dialog.
 * yedekAl checks the input, calls db::backupDatabase with the database's connection parameters,
 * and reports the outcome. For a database on a server the file path is a path on that server, so
 * the local folder check and the file size are skipped for it.
 */
#include "app/TFrm_Yedek_Al.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "db/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "ui/CapsLock.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace app {

namespace {

// Builds the database's base name, an underscore, the current time as yyyyMMdd_HHmm, and ".fbk".
// completeBaseName drops only the last suffix, so a name with several dots keeps everything before
// the last one.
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
    // When the folder is empty, only the bare file name is offered.
    return folder.isEmpty() ? name : data::InstallPaths::join(folder, name);
}

// Why a backup file could not be written into its folder on this machine, in words the
// user can act on; empty when the folder is there and takes a file.
QString folderProblem(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    const QString shown = QDir::toNativeSeparators(folder);
    // Checked first, so a missing folder gets its own message rather than the write-failure one.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Yedek klasörü bulunamadı:\n%1\n\nVar olan bir klasör seçiniz.")
            .arg(shown);
    // Tried rather than judged from the permission bits, which root and attributes overrule.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("yedek_deneme_XXXXXX")));
    if (!probe.open())
        return QStringLiteral("Yedek klasörüne yazılamıyor (yazma izni yok ya da salt "
                              "okunur):\n%1\n\nYazılabilen bir klasör seçiniz.")
            .arg(shown);
    return QString();
}

QString sizeText(qint64 bytes)
{
    // Below 1 MiB the size is rounded up to whole KB, so 1 byte shows "1 KB" and 0 bytes shows "0
    // KB". Larger sizes show one decimal of MB in Turkish notation, for example 1572864 bytes
    // gives "1,5 MB".
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(tr.toString((bytes + 1023) / 1024));
    return QStringLiteral("%1 MB").arg(
        tr.toString(static_cast<double>(bytes) / (1024 * 1024), 'f', 1));
}

} // namespace

TFrm_Yedek_Al::TFrm_Yedek_Al(data::AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Yedek Al"));
    const db::Database& database = m_ctx.dm.IBDatabase;
    // With no attached database, the labels and the file box stay empty and the backup button is
    // disabled.
    const QString name = database.isAttached() ? database.params().databaseName : QString();

    m_database = new QLabel(QDir::toNativeSeparators(name), this);
    m_file = new QLineEdit(name.isEmpty() ? QString() : defaultFile(m_ctx, name), this);
    m_file->setMinimumWidth(420);
    // The helper keeps Caps Lock from acting in the file-name box.
    ui::markPathBox(m_file); // a file name: Caps Lock stays off in it
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setFixedWidth(32);
    m_backup = new QPushButton(QStringLiteral("&Yedek Al"), this);
    m_backup->setDefault(true);
    m_backup->setEnabled(database.isAttached());
    m_close = new QPushButton(QStringLiteral("&Kapat"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Veri Tabanı :"), this), 0, 0);
    fields->addWidget(m_database, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Yedek Dosyası :"), this), 1, 0);
    fields->addWidget(m_file, 1, 1);
    fields->addWidget(m_browse, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backup);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_browse, &QPushButton::clicked, this, &TFrm_Yedek_Al::gozat);
    connect(m_backup, &QPushButton::clicked, this, [this] { yedekAl(); });
    // Closing only rejects the dialog; no backup is started.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_Yedek_Al::gozat()
{
    const QString file = ui::FileDialog::getSaveFileName(
        this, QStringLiteral("Yedek Al"), m_file->text(),
        QStringLiteral("Firebird yedek dosyası (*.fbk);;Tüm dosyalar (*)"));
    // A cancelled save dialog returns an empty name, which leaves the current text unchanged.
    if (!file.isEmpty())
        m_file->setText(file);
}

// Returns the file that was written, or an empty string on any failure; only success accepts the
// dialog.
QString TFrm_Yedek_Al::yedekAl()
{
    const db::Database& database = m_ctx.dm.IBDatabase;
    if (!database.isAttached()) {
        ui::MessageBox::warning(this, QStringLiteral("Açık bir firma veri tabanı yok."));
        return QString();
    }
    QString file = m_file->text().trimmed();
    if (file.isEmpty()) {
        ui::MessageBox::warning(this, QStringLiteral("\"Yedek Dosyası\" Bölümünü Boş Bıraktınız!"));
        m_file->setFocus();
        return QString();
    }
    // A name without a suffix gets ".fbk", so "yedek" becomes "yedek.fbk".
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".fbk");
    const db::ConnectionParams params = database.params();

    // The wait cursor is restored on both paths before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        db::backupDatabase(params, file);
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        // Only after a failure, and only for a local database, is the folder examined. A missing
        // or unwritable folder replaces the engine's error text in the message.
        const QString reason =
            db::Database::isRemoteName(params.databaseName) ? QString() : folderProblem(file);
        ui::MessageBox::error(this, QStringLiteral("Yedek alınamadı.\n\n%1\n\n%2")
                                        .arg(QDir::toNativeSeparators(file),
                                             reason.isEmpty() ? e.engineText() : reason));
        return QString();
    }
    QApplication::restoreOverrideCursor();

    // A file on the server cannot be measured here, so only its path is reported.
    if (db::Database::isRemoteName(params.databaseName)) {
        ui::MessageBox::information(
            this, QStringLiteral("Yedek alındı. Dosya veri tabanı sunucusunda:\n%1")
                      .arg(QDir::toNativeSeparators(file)));
    } else {
        ui::MessageBox::information(
            this, QStringLiteral("Yedek alındı:\n%1\n(%2)")
                      .arg(QDir::toNativeSeparators(file), sizeText(QFileInfo(file).size())));
    }
    accept();
    return file;
}

} // namespace app
