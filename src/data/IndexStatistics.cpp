/*
 * Refreshes the index statistics of a database at most once a day, and can run that refresh on a
 * background thread. The day claim goes through a database sequence holding a Julian day number:
 * ensureSequence creates the sequence when it is absent, claimToday moves it to today only when it
 * holds an earlier day, and only then does recomputeIndexStatistics run. IndexStatisticsRefresh
 * owns the thread and a connection local to it. A process-wide registry of started refreshes lets
 * stopAll cancel and join them together, and m_mutex guards the connection pointer and error text
 * shared with stop().
 */
#include "data/IndexStatistics.h"

#include <QMutexLocker>
#include <QSet>

#include "data/Schema.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace data {

namespace {

QMutex& runningMutex()
{
    // Heap-allocated and never deleted, so it is not destroyed during static destruction and stays
    // usable late in the program's end.
    static auto* m = new QMutex;
    return *m;
}

QSet<IndexStatisticsRefresh*>& running()
{
    static auto* set = new QSet<IndexStatisticsRefresh*>;
    return *set;
}

// Takes today for this program: true when the day kept was an earlier one. Two programs
// logging in at once both add the same step; the one that does not land on today takes
// its step back and leaves the refresh to the other.
bool claimToday(db::Database& database, qint64 day)
{
    const QString sequence = QString::fromLatin1(kStatisticsDaySequence);
    db::Transaction t(database, db::Transaction::EndAction::Rollback);
    const qint64 kept =
        db::Query::scalar(t, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(sequence))
            .toLongLong();
    // Today, or a later day, already kept means another program took the day; nothing is changed.
    if (kept >= day)
        return false;
    // The step moves the sequence exactly to today: with 2460000 kept and day 2460003 the step is
    // 3.
    const qint64 step = day - kept;
    const qint64 now =
        db::Query::scalar(
            t, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(sequence).arg(step))
            .toLongLong();
    // If another program added its step in between, the result overshoots (2460006 after two steps
    // of 3), and this program takes its own step back.
    if (now == day)
        return true;
    db::Query::scalar(
        t, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(sequence).arg(-step));
    return false;
}

void ensureSequence(db::Database& database)
{
    const QString sequence = QString::fromLatin1(kStatisticsDaySequence);
    {
        db::Transaction t(database, db::Transaction::EndAction::Rollback);
        // The check runs in its own transaction, ended before the CREATE statement below.
        if (db::Query::scalar(t,
                              QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE "
                                             "RDB$GENERATOR_NAME = :NAME"),
                              {{QStringLiteral("NAME"), sequence}})
                .toInt() > 0)
            return;
    }
    try {
        database.executeImmediate(QStringLiteral("CREATE SEQUENCE %1").arg(sequence));
    } catch (const db::DbError&) {
        // Another program made it at the same moment: it is there all the same.
        db::Transaction t(database, db::Transaction::EndAction::Rollback);
        // Only a failure that leaves no sequence behind is passed on to the caller.
        if (db::Query::scalar(t,
                              QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE "
                                             "RDB$GENERATOR_NAME = :NAME"),
                              {{QStringLiteral("NAME"), sequence}})
                .toInt() == 0)
            throw;
    }
}

} // namespace

bool refreshIndexStatisticsIfDue(db::Database& database, const QDate& today,
                                 const std::atomic<bool>* stop)
{
    ensureSequence(database);
    // The day is compared as a Julian day number, the form the sequence holds.
    if (!claimToday(database, today.toJulianDay()))
        return false;
    recomputeIndexStatistics(database, stop);
    return true;
}

IndexStatisticsRefresh::~IndexStatisticsRefresh()
{
    stop();
}

void IndexStatisticsRefresh::start(const db::ConnectionParams& params, const QDate& today)
{
    // A refresh still running from an earlier start is stopped and joined before the flags are
    // reset, so the new thread never shares them with an old one.
    stop();
    m_stopping = false;
    m_refreshed = false;
    {
        QMutexLocker lock(&m_mutex);
        m_error.clear();
    }
    {
        QMutexLocker lock(&runningMutex());
        // Registered before the thread exists, so stopAll can reach it from the first moment;
        // wait() removes it again.
        running().insert(this);
    }
    // The params and the day are captured by value; the thread uses this object until it ends,
    // which the destructor waits for through stop().
    m_thread = std::thread([this, params, today] { run(params, today); });
}

void IndexStatisticsRefresh::run(db::ConnectionParams params, QDate today)
{
    db::Database database;
    try {
        {
            QMutexLocker lock(&m_mutex);
            // Checked under the lock, so after a stop() has run the thread ends before making a
            // connection there would be nothing to cancel on.
            if (m_stopping)
                return;
            // Published so stop() can cancel a statement on this connection; it points to a local
            // that lives until run returns.
            m_database = &database;
        }
        database.attach(params);
        // Checked again after attaching, which can take a while; the same flag is passed on for
        // the refresh to read between indexes.
        if (!m_stopping)
            m_refreshed = refreshIndexStatisticsIfDue(database, today, &m_stopping);
    } catch (const db::DbError& e) {
        QMutexLocker lock(&m_mutex);
        // The engine's own text is kept when there is one, otherwise the exception's message.
        m_error = e.engineText().isEmpty() ? QString::fromUtf8(e.what()) : e.engineText();
    }
    // The pointer is cleared under the lock, and the lock is held through detaching, so a
    // concurrent cancel never reaches a connection being closed.
    QMutexLocker lock(&m_mutex);
    m_database = nullptr;
    try {
        database.detach();
    } catch (const db::DbError&) {
        // A failed detach falls back to abandoning the connection instead of letting the error
        // leave the thread.
        database.abandon();
    }
}

void IndexStatisticsRefresh::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    QMutexLocker lock(&runningMutex());
    running().remove(this);
}

void IndexStatisticsRefresh::stop()
{
    // Set before cancelling, so a thread that has not attached yet sees it and ends.
    m_stopping = true;
    {
        QMutexLocker lock(&m_mutex);
        if (m_database)
            m_database->cancelOperation();
    }
    wait();
}

QString IndexStatisticsRefresh::error() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

void IndexStatisticsRefresh::stopAll() noexcept
{
    QMutexLocker lock(&runningMutex());
    // The first pass only sets each flag and cancels each statement under the registry lock, so
    // every refresh is interrupted before any is waited for.
    for (IndexStatisticsRefresh* refresh : running()) {
        refresh->m_stopping = true;
        QMutexLocker inner(&refresh->m_mutex);
        if (refresh->m_database)
            refresh->m_database->cancelOperation();
    }
    // Its connection closed by itself before the program's end closes the others, which must
    // not touch a connection another thread is using.
    for (IndexStatisticsRefresh* refresh : running()) {
        // A thread is never joined from itself, which std::thread rejects.
        if (refresh->m_thread.joinable() &&
            refresh->m_thread.get_id() != std::this_thread::get_id())
            refresh->m_thread.join();
    }
}

} // namespace data
