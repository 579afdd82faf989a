/*
 * Takes an engine backup through the service manager. The database name is split at its server
 * part so the service manager to attach to and the path to back up can be derived from it.
 * withBlock builds each parameter block and disposes its builder on every way out. backupDatabase
 * attaches to the service manager, starts a verbose backup, reads its report lines until an empty
 * one marks the end, and then detaches; a failure at any step releases the service handle and adds
 * the last report lines to the error.
 */
#include "db/Backup.h"

#include <ibase.h>

#include <QStringList>

#include "db/DbError.h"
#include "db/FbApi.h"

namespace db {

namespace {

// The position of the first colon is also the length of the server part, or -1 when the name is
// opened embedded. For example, "srv/3050:/data/a.fdb" gives 8.
int serverPartLength(const QString& databaseName)
{
    return Database::isRemoteName(databaseName) ? databaseName.indexOf(QLatin1Char(':')) : -1;
}

// Builds a parameter block with the engine's builder and hands its bytes to use().
template <typename Fill, typename Use> void withBlock(unsigned kind, Fill&& fill, Use&& use)
{
    // The builder is taken before the try block, so a failure to get one leaves nothing to
    // dispose.
    Firebird::IXpbBuilder* b =
        fb::call([&](auto* st) { return fb::util()->getXpbBuilder(st, kind, nullptr, 0); });
    try {
        fb::call([&](auto* st) { fill(b, st); });
        const unsigned len = fb::call([&](auto* st) { return b->getBufferLength(st); });
        const unsigned char* buf = fb::call([&](auto* st) { return b->getBuffer(st); });
        // The buffer belongs to the builder, so its bytes are valid only inside use(), before
        // dispose().
        use(len, buf);
    } catch (...) {
        b->dispose();
        throw;
    }
    b->dispose();
}

} // namespace

QString serviceManagerName(const QString& databaseName)
{
    const int colon = serverPartLength(databaseName);
    if (colon < 0)
        return QStringLiteral("service_mgr");
    // For example, "srv/3050" becomes "srv/3050:service_mgr".
    return databaseName.left(colon) + QStringLiteral(":service_mgr");
}

QString pathOnServer(const QString& databaseName)
{
    const int colon = serverPartLength(databaseName);
    // For example, "srv/3050:/data/a.fdb" gives "/data/a.fdb".
    return colon < 0 ? databaseName : databaseName.mid(colon + 1);
}

void backupDatabase(const ConnectionParams& params, const QString& backupFile)
{
    const QByteArray service = serviceManagerName(params.databaseName).toUtf8();
    const QByteArray database = pathOnServer(params.databaseName).toUtf8();
    const QByteArray file = backupFile.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();

    Firebird::IService* svc = nullptr;
    withBlock(
        Firebird::IXpbBuilder::SPB_ATTACH,
        [&](Firebird::IXpbBuilder* b, auto* st) {
            b->insertString(st, isc_spb_user_name, user.constData());
            // An empty password is left out of the block, not sent as an empty string.
            if (!password.isEmpty())
                b->insertString(st, isc_spb_password, password.constData());
            // Declares that the file names passed on this connection are UTF-8, to match the
            // toUtf8() conversions above.
            b->insertTag(st, isc_spb_utf8_filename);
            b->insertInt(st, isc_spb_connect_timeout, params.connectTimeoutSeconds);
        },
        [&](unsigned len, const unsigned char* buf) {
            svc = fb::call([&](auto* st) {
                return fb::provider()->attachServiceManager(st, service.constData(), len, buf);
            });
        });

    QStringList lines; // the backup's own report, kept for the error text
    try {
        withBlock(
            Firebird::IXpbBuilder::SPB_START,
            [&](Firebird::IXpbBuilder* b, auto* st) {
                b->insertTag(st, isc_action_svc_backup);
                b->insertString(st, isc_spb_dbname, database.constData());
                b->insertString(st, isc_spb_bkp_file, file.constData());
                b->insertTag(st, isc_spb_verbose);
            },
            [&](unsigned len, const unsigned char* buf) {
                fb::call([&](auto* st) { svc->start(st, len, buf); });
            });

        // The service reports line by line; an empty line means it has finished.
        const unsigned char ask[] = {isc_info_svc_line};
        // Each answer is the tag, a two-byte little-endian length and the text. For example, the
        // bytes 0x10 0x00 give a line of 16 bytes.
        unsigned char answer[16384];
        for (;;) {
            fb::call([&](auto* st) {
                svc->query(st, 0, nullptr, sizeof(ask), ask, sizeof(answer), answer);
            });
            // Any other first byte, such as an end or truncation marker, stops the loop.
            if (answer[0] != isc_info_svc_line)
                break;
            const int length = answer[1] | (answer[2] << 8);
            if (length == 0)
                break;
            lines.append(QString::fromUtf8(reinterpret_cast<const char*>(answer + 3), length));
            // Only the last 20 lines are kept: the 21st append drops the oldest.
            if (lines.size() > 20)
                lines.removeFirst();
        }
    } catch (const DbError& e) {
        // The handle is released without a detach. The error is thrown again with its codes and
        // SQL code kept, and with the report lines added to its text.
        fb::release(svc);
        const QString report = lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n'));
        throw DbError(report.isEmpty() ? e.engineText() : e.engineText() + "\n" + report, e.codes(),
                      e.sqlCode());
    }
    try {
        fb::call([&](auto* st) { svc->detach(st); });
    } catch (const DbError&) {
        fb::release(svc); // the backup is complete; a failing detach changes nothing
    }
}

} // namespace db
