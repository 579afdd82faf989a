#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <memory>

namespace db {

class Transaction;
class Database;

// What a column holds, as this layer sees it.
enum class FieldType
{
    Integer,   // SMALLINT, INTEGER, BIGINT with scale 0
    Decimal,   // NUMERIC/DECIMAL: a scaled integer, read as double
    Double,    // FLOAT, DOUBLE PRECISION
    Text,      // CHAR, VARCHAR
    Memo,      // BLOB SUB_TYPE TEXT
    Binary,    // other BLOBs
    Date,      // DATE -> QDate
    Time,      // TIME -> QTime
    Timestamp, // TIMESTAMP -> QDateTime
    Boolean    // BOOLEAN -> bool
};

struct FieldInfo
{
    QString name;     // the column's alias, upper case as the engine reports it
    QString relation; // table the column comes from (empty for expressions)
    QString origin;   // column name in that table
    FieldType type = FieldType::Text;
    int scale = 0;     // decimals of a Decimal (positive: 2 for NUMERIC(18,2))
    int length = 0;    // characters of a Text
    int sqlType = 0;   // the engine's SQL_* type (without the null bit)
    bool wide = false; // Integer stored in 64 bits (BIGINT, NUMERIC(18,x))
};

// One prepared statement with named parameters, run in a transaction.
// Select statements are read row by row with next(); other statements run at
// execute(), and those that return one row (EXECUTE PROCEDURE, ... RETURNING)
// give it through next() once.
class Query
{
public:
    explicit Query(Transaction& transaction);
    Query(Transaction& transaction, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void prepare(const QString& sql);
    bool isPrepared() const;
    const QString& sql() const { return m_sql; }
    // The transaction it runs in; an error once that object is gone.
    Transaction& transaction() const;

    // Unique parameter names, upper case, in order of first use.
    QStringList paramNames() const;
    bool hasParam(const QString& name) const;
    // Sets every occurrence of the name (case-insensitive); a name the statement
    // does not use is an error.
    void setParam(const QString& name, const QVariant& value);
    void setParams(const QVariantMap& values);
    void clearParams();

    void execute();
    bool next();
    bool isActive() const { return m_cursorOpen || m_singletonPending; }
    void close();

    int fieldCount() const { return m_fields.size(); }
    const QVector<FieldInfo>& fields() const { return m_fields; }
    const FieldInfo& field(int i) const { return m_fields[i]; }
    int fieldIndex(const QString& name) const;

    bool isNull(int i) const;
    QVariant value(int i) const;
    QVariant value(const QString& name) const;

    // Raw access for the compact row store, without a QVariant per cell.
    qint64 rawInteger(int i) const; // Integer, Decimal (scaled), Boolean (0/1)
    double rawDouble(int i) const;
    int rawDate(int i) const;         // Julian day
    int rawTime(int i) const;         // 1/10000 second since midnight
    qint64 rawTimestamp(int i) const; // Julian day * 864000000 + time units
    QByteArray rawText(int i) const;  // UTF-8 bytes of Text, Memo, Binary

    // Statements run once; both throw DbError.
    // Rows changed by the last insert, update or delete.
    qint64 rowsAffected() const;

    // Both keep the statement prepared in the transaction for the next call of the same
    // text (see Transaction::keptStatement).
    static void exec(Transaction& t, const QString& sql, const QVariantMap& params = {});
    static QVariant scalar(Transaction& t, const QString& sql, const QVariantMap& params = {});

    // A read or a row change (not a definition change or a transaction statement).
    bool isKeepable() const;

    // Called by the database when it detaches: the engine handles become invalid.
    void releaseHandles();

private:
    struct Impl;
    void ensurePrepared() const;
    void fetchBlobs();

    Database& database() const;

    Transaction* m_transaction;
    Database* m_database;
    std::weak_ptr<void> m_transactionLifetime;
    std::weak_ptr<void> m_databaseLifetime;
    QString m_sql;
    QStringList m_paramNames;
    QVector<QVariant> m_paramValues;
    QVector<FieldInfo> m_fields;
    std::unique_ptr<Impl> m_impl;
    bool m_cursorOpen = false;
    bool m_singletonPending = false;
};

// Next value of a generator (the name is checked to be a plain identifier).
qint64 nextGeneratorValue(Transaction& t, const QString& generator);

} // namespace db
