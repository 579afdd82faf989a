/*
 * Manages one Firebird attachment per Database object, plus a process-wide set of the databases
 * attached now, guarded by a mutex that is never destroyed. open() fills a database parameter
 * block, attaches or creates, and only on success stores the parameters, notes the embedded file's
 * device and inode, and enters the set. The registered Transaction and Query objects hold handles
 * of this attachment, so detach(), drop() and abandon() end or release them before the attachment
 * goes. executeImmediate() drops kept statements and runs one statement in its own transaction.
 */
#include "db/Database.h"

#include <ibase.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include "db/DbError.h"
#include "db/FbApi.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace db {

namespace {

// Never destroyed: the program's exit handler asks for them after static objects go.
QMutex& attachedMutex()
{
    static auto* m = new QMutex;
    return *m;
}

QSet<Database*>& attached()
{
    static auto* set = new QSet<Database*>;
    return *set;
}

// Insertion and removal are idempotent, so repeated calls do no harm.
void setAttached(Database* database, bool on)
{
    QMutexLocker lock(&attachedMutex());
    if (on)
        attached().insert(database);
    else
        attached().remove(database);
}

} // namespace

Database::~Database()
{
    try {
        detach();
    } catch (...) {
        // A failing detach at destruction has nobody left to tell.
    }
    // The object leaves the set even when detach() threw before it got that far.
    setAttached(this, false);
}

QVector<Database*> Database::attachedDatabases()
{
    QMutexLocker lock(&attachedMutex());
    // The copy is taken under the lock; callers iterate it without holding the mutex.
    return QVector<Database*>(attached().cbegin(), attached().cend());
}

void Database::abandon() noexcept
{
    if (!m_attachment)
        return;
    // These are copies, because rollback and abandon may unregister from the sets during the loop.
    const auto transactions = m_transactions;
    for (Transaction* t : transactions) {
        try {
            t->rollback();
        } catch (...) {
            // The engine rolls back what is still open when the connection goes.
            t->abandon();
        }
    }
    const auto queries = m_queries;
    for (Query* q : queries)
        q->releaseHandles();
    setAttached(this, false);
    // The member is cleared before the detach, so a second call returns at once. If the detach
    // fails, release() still frees the handle.
    Firebird::IAttachment* att = m_attachment;
    m_attachment = nullptr;
    try {
        fb::call([&](auto* st) { att->detach(st); });
    } catch (...) {
        att->release();
    }
}

bool Database::isRemoteName(const QString& databaseName)
{
    // At least two host characters are required, so a drive letter such as "C:\x" is not remote,
    // while "srv/3050:/x" is.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9._\\-\\[\\]]{2,}(/[A-Za-z0-9]+)?:"));
    return re.match(databaseName).hasMatch();
}

void Database::attach(const ConnectionParams& params)
{
    open(params, false);
}

void Database::create(const ConnectionParams& params)
{
    open(params, true);
}

void Database::open(const ConnectionParams& params, bool create)
{
    // A second open without a detach is refused.
    if (m_attachment)
        throw DbError::usage(QStringLiteral("Veri tabanı bağlantısı zaten açık."));
    const QByteArray name = params.databaseName.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();

    Firebird::IXpbBuilder* dpb = fb::call([](auto* st) {
        return fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    });
    try {
        fb::call([&](auto* st) {
            dpb->insertString(st, isc_dpb_user_name, user.constData());
            if (!password.isEmpty())
                dpb->insertString(st, isc_dpb_password, password.constData());
            dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
            dpb->insertInt(st, isc_dpb_sql_dialect, 3);
            // A server that takes the connection and never answers would otherwise keep
            // the program waiting for minutes.
            if (isRemoteName(params.databaseName) && params.connectTimeoutSeconds > 0)
                dpb->insertInt(st, isc_dpb_connect_timeout, params.connectTimeoutSeconds);
            // The character set and page size are set only when a database is created.
            if (create) {
                dpb->insertString(st, isc_dpb_set_db_charset, "UTF8");
                dpb->insertInt(st, isc_dpb_page_size, params.pageSize);
            }
        });
        const unsigned len = fb::call([&](auto* st) { return dpb->getBufferLength(st); });
        const unsigned char* buf = fb::call([&](auto* st) { return dpb->getBuffer(st); });
        // Times the attempt, so that a timeout can be told apart from a real rejection.
        QElapsedTimer waited;
        waited.start();
        try {
            // With the default of 5 seconds, a rejection arriving after 4.5 seconds or more is
            // reported as a server that did not answer.
            m_attachment = fb::call([&](auto* st) {
                return create ? fb::provider()->createDatabase(st, name.constData(), len, buf)
                              : fb::provider()->attachDatabase(st, name.constData(), len, buf);
            });
        } catch (const DbError& e) {
            // The client reports a server that stayed silent past the timeout as a
            // rejected connection; say what happened.
            if (e.hasCode(isc_connect_reject) && isRemoteName(params.databaseName) &&
                waited.elapsed() >= params.connectTimeoutSeconds * 1000 - 500)
                throw DbError::serverNotAnswering(e.engineText(), e.codes());
            throw;
        }
    } catch (...) {
        // The builder is disposed on any failure, including the rethrows above.
        dpb->dispose();
        throw;
    }
    dpb->dispose();
    // Parameters and file identity are recorded only after a successful open; a failed one leaves
    // m_params as it was.
    m_params = params;
    rememberFile();
    setAttached(this, true);
}

void Database::rememberFile()
{
    // Cleared first, so that a failed stat leaves an empty path, and checkFileInPlace() then does
    // nothing.
    m_filePath.clear();
    m_fileDevice = m_fileInode = 0;
    if (isRemoteName(m_params.databaseName))
        return;
    // A name the engine resolved by itself (an alias) has no file here to watch.
    const QString path = QFileInfo(m_params.databaseName).absoluteFilePath();
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    m_filePath = path;
    m_fileDevice = quint64(st.st_dev);
    m_fileInode = quint64(st.st_ino);
}

void Database::checkFileInPlace() const
{
    if (!m_attachment || m_filePath.isEmpty())
        return;
    struct stat st;
    const bool there = ::stat(QFile::encodeName(m_filePath).constData(), &st) == 0;
    // A missing path, or a device or inode that differs from the one noted at open, throws. The
    // second sentence of the message depends on whether something is at the path now.
    if (there && quint64(st.st_dev) == m_fileDevice && quint64(st.st_ino) == m_fileInode)
        return;
    throw DbError::refused(
        QStringLiteral("Veri tabanı dosyası artık yerinde değil: %1\n%2 Bu yüzden "
                       "kayıt yapılmadı; girdiğiniz bilgiler ekranda duruyor. Lütfen veri "
                       "tabanı dosyasını ve klasörünü yerine koyunuz (ya da yöneticinize "
                       "bildiriniz) ve programı yeniden başlatınız.")
            .arg(QDir::toNativeSeparators(m_filePath),
                 there ? QStringLiteral("Bu yolda program açıldıktan sonra konmuş başka bir "
                                        "dosya var.")
                       : QStringLiteral("Dosya ya da bulunduğu klasör silinmiş veya taşınmış.")));
}

void Database::dropKeptStatements()
{
    // A copy, for the same reason as in abandon().
    const auto transactions = m_transactions;
    for (Transaction* t : transactions)
        t->dropKeptStatements();
}

void Database::endWork()
{
    // Copies: finishing or releasing may unregister while we iterate.
    const auto transactions = m_transactions;
    for (Transaction* t : transactions) {
        try {
            // finish() applies the transaction's own end action; if that fails, the transaction is
            // abandoned instead.
            t->finish();
        } catch (const DbError&) {
            // The connection goes anyway; the engine rolls back what could not end.
            t->abandon();
        }
    }
    const auto queries = m_queries;
    for (Query* q : queries)
        q->releaseHandles();
}

void Database::detach()
{
    if (!m_attachment)
        return;
    // Transactions and statements are ended first, because their handles belong to this
    // attachment.
    endWork();
    // Unregistered before the detach, so even a failing detach leaves the object out of the set.
    setAttached(this, false);
    Firebird::IAttachment* att = m_attachment;
    m_attachment = nullptr;
    try {
        fb::call([&](auto* st) { att->detach(st); });
    } catch (const DbError&) {
        att->release();
        throw;
    }
}

void Database::drop()
{
    if (!m_attachment)
        throw DbError::usage(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    endWork();
    // If the drop throws, the attachment stays set and registered, but its work has already been
    // ended.
    fb::call([&](auto* st) { m_attachment->dropDatabase(st); });
    m_attachment = nullptr; // released by a successful drop
    setAttached(this, false);
}

void Database::executeImmediate(const QString& sql)
{
    if (!m_attachment)
        throw DbError::usage(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    // Kept statements are dropped before a definition change runs.
    dropKeptStatements();
    // The Rollback end action undoes the statement when execute throws; the commit happens only
    // after it succeeds.
    Transaction t(*this, Transaction::EndAction::Rollback);
    const QByteArray text = sql.toUtf8();
    Firebird::ITransaction* h = t.handle();
    fb::call([&](auto* st) {
        m_attachment->execute(st, h, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    t.commit();
}

void Database::cancelOperation() noexcept
{
    // The member is read once into a local. fb_cancel_raise makes the running statement fail with
    // an error in its own thread.
    Firebird::IAttachment* att = m_attachment;
    if (!att)
        return;
    try {
        fb::call([&](auto* st) { att->cancelOperation(st, fb_cancel_raise); });
    } catch (const DbError&) {
        // Nothing was running, or the connection is going anyway.
    }
}

} // namespace db
