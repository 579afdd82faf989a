/*
 * Runs a report's select on a worker std::thread over a connection of its own, then hands the
 * result back to the reader's thread through a queued call. A process-wide set of live readers,
 * guarded by its own mutex, lets stopAll() reach every reader. m_mutex guards the connection
 * pointer that the worker and cancel() share. Each start() raises a generation number, so only the
 * newest read's result is delivered.
 */
#include "screens/ReportReader.h"

#include <QMetaObject>
#include <QSet>

#include "db/Query.h"
#include "db/Transaction.h"

namespace screens {

namespace {

QMutex& readersMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<ReportReader*>& readers()
{
    static QSet<ReportReader*> set;
    return set;
}

} // namespace

ReportReader::ReportReader(const db::ConnectionParams& connection, QObject* parent)
    : QObject(parent), m_params(connection)
{
    QMutexLocker lock(&readersMutex());
    readers().insert(this);
}

ReportReader::~ReportReader()
{
    {
        QMutexLocker lock(&readersMutex());
        // Removed before teardown, so stopAll() no longer touches a reader that is being
        // destroyed.
        readers().remove(this);
    }
    cancel();
    join();
    dropConnection();
}

void ReportReader::join()
{
    // A thread cannot join itself, so nothing waits when this runs on the worker.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void ReportReader::stopAll() noexcept
{
    QMutexLocker lock(&readersMutex());
    for (ReportReader* reader : readers()) {
        reader->m_cancel = true;
        QMutexLocker inner(&reader->m_mutex);
        if (reader->m_database)
            reader->m_database->cancelOperation();
    }
    // Every read is signalled before any is awaited, so they stop side by side rather than one
    // after another.
    for (ReportReader* reader : readers())
        reader->join();
}

void ReportReader::dropConnection()
{
    QMutexLocker lock(&m_mutex);
    if (!m_database)
        return;
    try {
        m_database->detach();
    } catch (const db::DbError&) {
        m_database->abandon();
    }
    m_database.reset();
}

void ReportReader::start(const QString& sql, const QVariantMap& params)
{
    // A running read is cancelled and awaited. A finished read may still leave a joinable thread,
    // and that must be joined before m_thread is assigned again.
    if (m_reading) {
        cancel();
        join();
    } else {
        join();
    }
    m_cancel = false;
    m_reading = true;
    m_error.reset();
    m_rows = db::RowStore();
    // The new generation makes any result still queued from an older read be dropped.
    const int generation = ++m_generation;
    m_thread = std::thread([this, sql, params, generation] { run(sql, params, generation); });
}

void ReportReader::cancel()
{
    if (!m_reading)
        return;
    m_cancel = true;
    QMutexLocker lock(&m_mutex);
    if (m_database)
        m_database->cancelOperation();
}

void ReportReader::run(QString sql, QVariantMap params, int generation)
{
    db::RowStore rows;
    std::optional<db::DbError> error;
    bool keepConnection = true;
    try {
        if (!m_database && !m_cancel) {
            auto fresh = std::make_unique<db::Database>();
            fresh->attach(m_params);
            // The attach happens outside the lock, and only the handover is guarded, so cancel()
            // never waits on a slow attach.
            QMutexLocker lock(&m_mutex);
            m_database = std::move(fresh);
        }
        if (!m_cancel) {
            db::Transaction transaction(*m_database, db::Transaction::EndAction::Rollback);
            {
                db::Query q(transaction, sql);
                for (const QString& name : q.paramNames())
                    q.setParam(name, params.value(name, params.value(name.toLower())));
                q.execute();
                rows.setFields(q.fields());
                // The cancel flag is checked between rows, so a cancellation also stops a long
                // fetch.
                while (!m_cancel && q.next())
                    rows.appendFromQuery(q);
                q.close();
            }
            transaction.rollback();
            rows.squeeze();
        }
    } catch (const db::DbError& e) {
        keepConnection = false;
        // An error caught while cancelling is not reported; the read ends as cancelled instead.
        if (!m_cancel)
            error = e;
    }
    if (!keepConnection || m_cancel) {
        // A connection that failed or was interrupted is not trusted with the next read.
        QMutexLocker lock(&m_mutex);
        if (m_database) {
            try {
                m_database->detach();
            } catch (const db::DbError&) {
                m_database->abandon();
            }
            m_database.reset();
        }
    }
    const bool cancelled = m_cancel;
    // Back on the reader's thread; dropped with the reader if it is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, generation, cancelled, rows = std::move(rows), error]() mutable {
            if (generation != m_generation)
                return; // a newer read took over
            // Waits for the worker's last steps after it posted this call, so m_thread is free for
            // the next start().
            join();
            m_reading = false;
            if (cancelled) {
                emit this->cancelled();
            } else if (error) {
                m_error = error;
                emit failed();
            } else {
                m_rows = std::move(rows);
                emit finished();
            }
        },
        Qt::QueuedConnection);
}

db::RowStore ReportReader::takeRows()
{
    return std::exchange(m_rows, db::RowStore());
}

} // namespace screens
