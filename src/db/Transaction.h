#pragma once

#include <QString>

#include <memory>

#include "db/StatementCache.h"

namespace Firebird {
class ITransaction;
}

namespace db {

class Database;

// A transaction with the parameters write, nowait, read committed, record versions.
// It starts by itself when a statement first needs it. Work still open when the
// object ends (or when its database detaches) is committed or rolled back as its
// end action says.
class Transaction
{
public:
    enum class EndAction
    {
        Commit,
        Rollback
    };

    explicit Transaction(Database& database, EndAction endAction = EndAction::Commit);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    bool isActive() const { return m_handle != nullptr; }
    void commit();
    void rollback();
    // Make the work permanent (or discard it) and keep the transaction going.
    void commitRetaining();
    void rollbackRetaining();

    EndAction endAction() const { return m_endAction; }
    void setEndAction(EndAction a) { m_endAction = a; }
    // Ends open work as the end action says; called on destruction and on detach.
    void finish();
    // Lets go of the engine handle without asking the engine anything: for a
    // connection that is gone, where ending the work failed. The next statement
    // starts a new transaction.
    void abandon() noexcept;

    Database& database() const { return m_database; }
    // Expires when this object is destroyed (see Database::lifetime()).
    std::weak_ptr<void> lifetime() const { return m_lifetime; }
    // The engine handle, starting the transaction first if needed.
    Firebird::ITransaction* handle();

    // Statements run through Query::scalar and Query::exec are kept prepared while the
    // transaction lasts (through its retaining commits), so an entry's look-ups and checks
    // are not prepared again for every record. Only reads and row changes are kept; a
    // definition change drops them (see Database::dropKeptStatements).
    Query* keptStatement(const QString& sql) const;
    void keepStatement(std::unique_ptr<Query> q);
    void dropKeptStatements();

private:
    Database& m_database;
    EndAction m_endAction;
    Firebird::ITransaction* m_handle = nullptr;
    std::weak_ptr<void> m_databaseLifetime;
    std::shared_ptr<void> m_lifetime = std::make_shared<char>(0);
    StatementCache m_kept{64}; // the busiest entry uses about ten
};

// Rolls back on scope exit unless commit() was called (for multi-statement work of the tools).
class TransactionGuard
{
public:
    explicit TransactionGuard(Transaction& t) : m_t(t) { m_t.start(); }
    ~TransactionGuard();
    void commit();

private:
    Transaction& m_t;
    bool m_done = false;
};

} // namespace db
