#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/RowStore.h"

namespace screens {

// Reads a report's rows off the window's thread, on a connection of its own to the same
// database with the same credentials, so the window keeps painting while a grouped
// procedure works (it returns nothing until it ends) and "İptal" can stop it
// (db::Database::cancelOperation). The connection is opened by the first read and kept
// for the next ones; after a failure or a cancellation the next read opens it afresh.
//
// One read at a time: starting a read stops one still running. The signals arrive on
// the thread the reader lives in, after the read's thread has ended.
class ReportReader : public QObject
{
    Q_OBJECT
public:
    explicit ReportReader(const db::ConnectionParams& connection, QObject* parent = nullptr);
    // Stops a read under way, waits for its thread and closes the connection.
    ~ReportReader() override;

    // Runs the select (named parameters, dates as QDate) in a read-only transaction of
    // its own, reading every row.
    void start(const QString& sql, const QVariantMap& params);
    // Interrupts the read under way; it ends with cancelled(). Nothing when none runs.
    void cancel();
    bool isReading() const { return m_reading; }

    // The rows of the last read that finished, taken once.
    db::RowStore takeRows();
    // Why the last read failed.
    const std::optional<db::DbError>& error() const { return m_error; }

    // Every read of the process interrupted and waited for: for the program's hurried end,
    // before it lets go of the connections (which must not be in use by another thread).
    static void stopAll() noexcept;

signals:
    void finished();  // the rows are ready: takeRows()
    void cancelled(); // stopped by cancel(), no rows
    void failed();    // the database refused: error()

private:
    void run(QString sql, QVariantMap params, int generation);
    void join();
    void dropConnection();

    db::ConnectionParams m_params;
    std::thread m_thread;
    // Guards m_database's attachment against cancel() from the window's thread.
    QMutex m_mutex;
    std::unique_ptr<db::Database> m_database;
    std::atomic<bool> m_cancel{false};
    bool m_reading = false;
    int m_generation = 0; // the read whose end is awaited
    db::RowStore m_rows;
    std::optional<db::DbError> m_error;
};

} // namespace screens
