#pragma once

#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

namespace Firebird {
class IAttachment;
}

namespace db {

class Transaction;
class Query;

struct ConnectionParams
{
    // A plain path opens the file with the embedded engine; "host:/path" or
    // "host/port:/path" goes through a Firebird server.
    QString databaseName;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    int pageSize = 16384; // used only when creating
    // How long a server may take to answer the connection before the attempt fails.
    int connectTimeoutSeconds = 5;
};

// One connection to a Firebird database (SQL dialect 3, UTF8).
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void attach(const ConnectionParams& params);
    // Creates a new, empty database (default character set UTF8) and stays attached to it.
    void create(const ConnectionParams& params);
    // Ends every open transaction with its end action, releases every statement, detaches.
    void detach();
    // Deletes the attached database (its file) and ends the connection.
    void drop();
    // The way out when the program is told to end: rolls back every open transaction
    // whatever its end action, releases every statement and detaches. Never throws.
    void abandon() noexcept;
    // Every database of this process that is attached now.
    static QVector<Database*> attachedDatabases();
    bool isAttached() const { return m_attachment != nullptr; }
    const ConnectionParams& params() const { return m_params; }

    // Runs one statement without parameters in its own short transaction (DDL and the like).
    void executeImmediate(const QString& sql);
    // Interrupts the statement this connection is running, from another thread (the one
    // running it gets a DbError). Nothing when none runs; never throws.
    void cancelOperation() noexcept;

    // Before a commit of the embedded engine: the file opened must still be the one at its
    // path. A file deleted (or its folder) or replaced under a running program would take
    // the commit into a file nobody can open again, and the work would be lost at exit;
    // this throws DbError (Refused) with the Turkish sentence instead. Nothing for a server.
    void checkFileInPlace() const;

    // Whether a server address is part of a database name ("host:/path", not "C:\\path").
    static bool isRemoteName(const QString& databaseName);

    Firebird::IAttachment* handle() const { return m_attachment; }

    // Expires when this object is destroyed; objects that refer to it check it first,
    // so destroying things in any order is safe.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

    // Bookkeeping for the objects that hold engine handles of this connection.
    void registerTransaction(Transaction* t) { m_transactions.insert(t); }
    void unregisterTransaction(Transaction* t) { m_transactions.remove(t); }
    void registerQuery(Query* q) { m_queries.insert(q); }
    // Drops the statements every transaction of this connection keeps (before a definition
    // change).
    void dropKeptStatements();
    void unregisterQuery(Query* q) { m_queries.remove(q); }

private:
    void open(const ConnectionParams& params, bool create);
    // Notes the embedded file's identity, for checkFileInPlace().
    void rememberFile();
    // Ends every open transaction with its end action and releases every statement.
    void endWork();

    Firebird::IAttachment* m_attachment = nullptr;
    ConnectionParams m_params;
    // The embedded file as it was opened: its absolute path, device and inode.
    QString m_filePath;
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
    QSet<Transaction*> m_transactions;
    QSet<Query*> m_queries;
    std::shared_ptr<void> m_lifetime = std::make_shared<char>(0);
};

} // namespace db
