#pragma once

#include <QDate>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

#include "db/Database.h"

namespace data {

// The optimiser plans every query from each index's statistics (how selective it is). An
// index keeps the figures of the moment it was made, so a company database made from the
// empty template would plan for empty tables for life; they are refreshed once a day.
//
// The day of the last refresh is kept in the company database itself (the sequence
// GEN_ISTATISTIK_GUNU holds its Julian day number), so one program of an office does it
// once a day, whichever logs in first.
constexpr const char* kStatisticsDaySequence = "GEN_ISTATISTIK_GUNU";

// Refreshes the statistics of every index of the database unless a program did so on
// `today` already; stops between two indexes once *stop is set. True when this call took
// the day; throws db::DbError.
bool refreshIndexStatisticsIfDue(db::Database& database, const QDate& today,
                                 const std::atomic<bool>* stop = nullptr);

// Runs refreshIndexStatisticsIfDue on a connection of its own, in a thread of its own, so
// that no window waits for it (it takes seconds on years of data). A failure is kept, not
// shown: the refresh is tried again at the next login.
class IndexStatisticsRefresh
{
public:
    IndexStatisticsRefresh() = default;
    // Stops a refresh under way (see stop()).
    ~IndexStatisticsRefresh();
    IndexStatisticsRefresh(const IndexStatisticsRefresh&) = delete;
    IndexStatisticsRefresh& operator=(const IndexStatisticsRefresh&) = delete;

    // Starts the refresh over the database the params name; a refresh still running from
    // an earlier start is stopped first.
    void start(const db::ConnectionParams& params, const QDate& today);
    // Waits for the refresh to end by itself.
    void wait();
    // Interrupts the statement under way, waits for the thread and closes its connection.
    void stop();

    // What the last run did: whether it refreshed, and the engine's text when it failed.
    bool refreshed() const { return m_refreshed; }
    QString error() const;

    // Every refresh of the process, interrupted and waited for: for the program's hurried end.
    static void stopAll() noexcept;

private:
    void run(db::ConnectionParams params, QDate today);

    std::thread m_thread;
    mutable QMutex m_mutex; // guards m_database's connection against stop() and m_error
    db::Database* m_database = nullptr;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_refreshed{false};
    QString m_error;
};

} // namespace data
