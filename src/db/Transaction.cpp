/*
 * Wraps one engine transaction handle, which is started lazily by start() or handle() and ended by
 * commit() or rollback(), or by the end action when the object is destroyed. The object registers
 * with its Database so the database can finish it on detach. The database's lifetime weak pointer
 * tells whether the Database may still be touched. Kept prepared statements are dropped whenever
 * the handle ends.
 */
#include "db/Transaction.h"

#include <ibase.h>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FbApi.h"
#include "db/Query.h"

namespace db {

Transaction::Transaction(Database& database, EndAction endAction)
    : m_database(database), m_endAction(endAction), m_databaseLifetime(database.lifetime())
{
    m_database.registerTransaction(this);
}

Transaction::~Transaction()
{
    // Kept statements go first, while the handle they were prepared in is still live.
    dropKeptStatements();
    try {
        finish();
    } catch (const DbError&) {
        // Nobody is left to tell; the engine rolls back at detach.
    }
    // If finish() threw, the handle is still set and is let go here without asking the engine.
    if (m_handle)
        fb::release(m_handle);
    // Unregisters only while the Database still exists.
    if (!m_databaseLifetime.expired())
        m_database.unregisterTransaction(this);
}

void Transaction::start()
{
    // Calling start() on a running transaction does nothing.
    if (m_handle)
        return;
    if (m_databaseLifetime.expired())
        throw DbError::usage(QStringLiteral("Veri tabanı bağlantısı kapatılmış."));
    Firebird::IAttachment* att = m_database.handle();
    if (!att)
        throw DbError::usage(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_nowait,
                                        isc_tpb_read_committed, isc_tpb_rec_version};
    m_handle = fb::call([&](auto* st) { return att->startTransaction(st, sizeof(tpb), tpb); });
}

Firebird::ITransaction* Transaction::handle()
{
    start();
    return m_handle;
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    // If this check throws, nothing is committed and the handle stays open.
    m_database.checkFileInPlace();
    fb::call([&](auto* st) { m_handle->commit(st); });
    m_handle = nullptr; // commit() releases the object on success
    dropKeptStatements();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    fb::call([&](auto* st) { m_handle->rollback(st); });
    m_handle = nullptr;
    dropKeptStatements();
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    m_database.checkFileInPlace();
    // The handle stays valid after a retaining commit, so the kept statements are not dropped.
    fb::call([&](auto* st) { m_handle->commitRetaining(st); });
}

void Transaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    fb::call([&](auto* st) { m_handle->rollbackRetaining(st); });
}

void Transaction::finish()
{
    if (!m_handle)
        return;
    if (m_endAction == EndAction::Commit)
        commit();
    else
        rollback();
}

// Makes no engine call, so it cannot throw; it drops the handle and the kept statements as a real
// end would.
void Transaction::abandon() noexcept
{
    if (!m_handle)
        return;
    fb::release(m_handle);
    m_handle = nullptr;
    dropKeptStatements();
}

Query* Transaction::keptStatement(const QString& sql) const
{
    return m_kept.find(sql);
}

void Transaction::keepStatement(std::unique_ptr<Query> q)
{
    m_kept.keep(std::move(q));
}

void Transaction::dropKeptStatements()
{
    m_kept.clear();
}

TransactionGuard::~TransactionGuard()
{
    // rollback() on an ended transaction returns at once, so this is harmless after an earlier
    // end.
    if (!m_done) {
        try {
            m_t.rollback();
        } catch (const DbError&) {
            // Already failing; the first error is the one that matters.
        }
    }
}

void TransactionGuard::commit()
{
    m_t.commit();
    m_done = true;
}

} // namespace db
