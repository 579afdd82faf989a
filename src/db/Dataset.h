#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>

#include "db/Query.h"
#include "db/RowStore.h"
#include "db/StatementCache.h"

namespace db {

class DbError;
class Transaction;

// The rows of one select statement held in memory, with the statements that
// write them back: insert, update (by :OLD_ID), delete (by :OLD_ID) and refresh
// (by :OLD_ID). Statement parameters are filled by name from the row being
// posted: ":NAME" takes the field's new value, ":OLD_NAME" its value as read;
// names that are no field come from the dataset's own parameters.
//
// A dataset without statements and without a transaction is a memory table
// (the one-row filter records of the report screens): createFields() opens it.
//
// A dataset must not outlive its transaction, nor the transaction its database:
// declare them in that order in the owning module.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    Q_ENUM(State)

    enum LocateOption
    {
        NoOptions = 0,
        CaseInsensitive = 1,
        PartialKey = 2
    };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit Dataset(Transaction* transaction = nullptr, QObject* parent = nullptr);
    ~Dataset() override;

    Transaction* transaction() const { return m_transaction; }
    void setTransaction(Transaction* t);

    void setSelectSql(const QString& sql) { m_selectSql = sql; }
    void setInsertSql(const QString& sql) { m_insertSql = sql; }
    void setUpdateSql(const QString& sql)
    {
        m_updateSql = sql;
        m_generatedUpdate = false;
    }
    void setDeleteSql(const QString& sql) { m_deleteSql = sql; }
    void setRefreshSql(const QString& sql) { m_refreshSql = sql; }
    const QString& selectSql() const { return m_selectSql; }
    const QString& insertSql() const { return m_insertSql; }
    const QString& updateSql() const { return m_updateSql; }
    const QString& deleteSql() const { return m_deleteSql; }
    const QString& refreshSql() const { return m_refreshSql; }
    // Builds insert, update, delete and (when none is set) refresh statements for the
    // columns of the select that come from this table. Needs the dataset open.
    void generateStatements(const QString& table);
    // The table whose statements open() builds (with generateStatements) for any of
    // insert, update, delete and refresh left empty.
    void setUpdateTable(const QString& table) { m_updateTable = table; }
    const QString& updateTable() const { return m_updateTable; }

    void setKeyField(const QString& name) { m_keyField = name.toUpper(); }
    const QString& keyField() const { return m_keyField; }
    void setGenerator(const QString& name) { m_generator = name; }
    const QString& generator() const { return m_generator; }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams() { m_params.clear(); }

    // Opening reads every row of the select.
    void open();
    void close();
    // Re-reads all rows and keeps the current row by its key.
    void reopen();
    // Closes, takes this select and these parameter values, and opens again.
    void openWith(const QString& selectSql, const QVariantMap& params);
    // Opens reading only the first rows and keeps the statement open, so a long list
    // shows its first screen at once; fetchMore() reads on in steps. Anything that
    // changes the rows (adding, re-reading a key, reading again) reads the rest first;
    // close() stops the read.
    void startRead(int firstRows);
    // Reads up to the given number of further rows (rowsAppended); true while more may
    // come, false once the statement is read out (readFinished) or no read runs.
    bool fetchMore(int rows);
    bool isReading() const { return m_reader != nullptr; }
    // Reads every row still to come.
    void finishRead();
    // Stops a read in steps where it stands, keeping the rows read so far.
    void cancelRead();
    // Opens an empty memory table with the given fields.
    void createFields(const QVector<FieldInfo>& fields);
    // Opens as a memory table holding rows read elsewhere (on a connection of its own,
    // in another thread), their fields as read.
    void takeRows(RowStore rows);
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Whether a field got a new value since edit() or append(). Moving to another row,
    // adding a row or reading again drops a new row nobody touched instead of posting it.
    bool isModified() const { return isEditing() && m_modified; }
    // Forgets that the fields were set: for defaults a screen fills into a new row, so
    // the row still counts as untouched until the user types.
    void clearModified() { m_modified = false; }

    int rowCount() const { return m_store.rowCount(); }
    bool isEmpty() const { return m_store.rowCount() == 0; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row); // posts pending edits first
    void first() { setCurrentRow(0); }
    void last() { setCurrentRow(rowCount() - 1); }
    bool next();
    bool prior();

    int fieldCount() const { return m_store.columnCount(); }
    const QVector<FieldInfo>& fields() const { return m_store.fields(); }
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Values of any row as stored.
    QVariant value(int row, int column) const;
    bool isNull(int row, int column) const;
    // Values of the current row (the edit buffer while editing).
    QVariant value(const QString& name) const;
    QVariant value(int column) const;
    // Sets a field of the current row; puts the row into edit first when browsing.
    void setValue(const QString& name, const QVariant& value);
    void setValue(int column, const QVariant& value);

    // Starts a new row at the end, its key drawn from the generator at once.
    void append();
    // Starts a new row holding every value of the current one but the key (drawn
    // afresh), not posted, and counting as untouched until someone changes it.
    void appendCopy();
    void edit();
    // Writes the row (insert or update), then re-reads it through the refresh statement.
    // Columns an insert statement returns ("... RETURNING ID") are taken into the row first.
    // An update writes only the columns that changed since the row was read, and only if
    // nobody else changed those columns meanwhile: otherwise the row is read again, the
    // edit ends, and DbError (ChangedByOther / DeletedByOther) says why nothing was saved.
    // An edit that changed nothing writes nothing.
    void post();
    void cancel();
    // Deletes the current row in the database and from the rows.
    void remove();
    // Re-reads the current row through the refresh statement.
    void refreshRow();
    // Re-reads the row of one key through the refresh statement, whether the rows hold it
    // or not, leaving the other rows as they are: a row held takes the values read (and,
    // with placeFor, moves to the place it gives); a key the rows lack comes in at the
    // place placeFor gives for its values (the end without one); a row the statement no longer
    // returns leaves the rows (the database is not touched). The current row stays the same row.
    // Returns the key's row, or -1.
    using RowPlace = std::function<int(const QVector<QVariant>& values)>;
    int refreshKey(const QVariant& key, const RowPlace& placeFor = RowPlace());
    // Finds the first row whose field equals the value and makes it current.
    bool locate(const QString& field, const QVariant& value, LocateOptions options = NoOptions);
    // Row of the given key, or -1.
    int findKey(const QVariant& key) const;

    std::size_t memoryBytes() const { return m_store.memoryBytes(); }

    // Called with the number of rows read so far, every few thousand rows while
    // open() or reopen() reads, so a long read can keep its window painted and
    // show how far it got. The rows on show change only when the read is done.
    using FetchProgress = std::function<void(int rowsRead)>;
    void setFetchProgress(FetchProgress progress) { m_fetchProgress = std::move(progress); }
    static constexpr int kFetchProgressStep = 2000;

    // Asked by post() before it writes a row, and so before every move, added row or
    // re-read that posts one: a rule of the screen that throws DbError to refuse the
    // write. The row then stays in edit with everything typed into it.
    using PostCheck = std::function<void()>;
    void setPostCheck(PostCheck check) { m_postCheck = std::move(check); }

    // Asked when the database refuses to write a row (insert or update): a rule of the screen
    // may say it in its own words by throwing another DbError; returning keeps the engine's.
    // The row stays in edit either way.
    using WriteFailure = std::function<void(const DbError& error)>;
    void setWriteFailure(WriteFailure restate) { m_writeFailure = std::move(restate); }

signals:
    // Every row may have changed (open, close, reopen).
    void rowsReset();
    // Rows read in a step of a read started with startRead(), at the end of the rows.
    void rowsAppended(int first, int last);
    // The read started with startRead() has read its last row.
    void readFinished();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(db::Dataset::State state);
    // A field of the current row got a new value while editing (for bound editors).
    void fieldChanged(int column);

private:
    void requireOpen(const char* what) const;
    void setState(State s);
    int requireField(const QString& name) const;
    QVariantMap statementParams(const Query& q) const;
    QVariant paramFor(const QString& name) const;
    bool readRowInto(int row, const QVariant& key);
    // The row of the key as the database has it now (fields the refresh statement does
    // not read keep the values of `row`), or false when it is gone.
    bool readCurrent(int row, const QVariant& key, QVector<QVariant>& out);
    bool readValues(const QVector<QVariant>& base, const QVariant& key, QVector<QVariant>& out);
    // Runs a write of post(); a failure goes past the write-failure rule first.
    template <typename Write> void restateWriteFailure(Write&& write);
    // An implicit post (moving, adding, reading again): a new row nobody touched is
    // dropped instead.
    void postOrDropUntouched();
    QVector<int> changedColumns() const;
    // Writes the changed columns; true when the row came back with the update (no
    // refresh needed).
    bool postUpdate(const QVector<int>& changed);
    // Whether a generated insert or update can hand back the row the refresh would read.
    bool writesReturnRow() const;
    QString returningClause() const;
    // The row changed or vanished under us: read it again, end the edit, and say so.
    [[noreturn]] void refuseStaleUpdate(const QVariant& key);
    RowStore fetchAll() const;
    // After the rows are in the store: the write statements, the state and the signals.
    void opened();
    // The write and refresh statements, prepared once and kept while their text stays.
    Query& statement(std::unique_ptr<Query>& slot, const QString& sql);

    Transaction& transactionRef() const;

    Transaction* m_transaction = nullptr;
    std::weak_ptr<void> m_transactionLifetime;
    QString m_selectSql, m_insertSql, m_updateSql, m_deleteSql, m_refreshSql;
    FetchProgress m_fetchProgress;
    PostCheck m_postCheck;
    WriteFailure m_writeFailure;
    QString m_updateTable;
    QString m_keyField = QStringLiteral("ID");
    QString m_generator;
    QVariantMap m_params; // upper-case names
    RowStore m_store;
    State m_state = State::Inactive;
    int m_current = -1;
    QVector<QVariant> m_buffer;   // the row being edited
    QVector<QVariant> m_original; // the row as read, for :OLD_ parameters
    bool m_memoryTable = false;
    bool m_modified = false;
    // Set when the update statement was built from the update table: posts then write
    // only the changed columns, checked against their values as read.
    bool m_generatedUpdate = false;
    QString m_updateTableName, m_keyOrigin;
    QString m_generatedRefreshSql, m_generatedInsertSql;
    QVector<QString> m_updateOrigins; // per field: its column in the update table, or empty
    std::unique_ptr<Query> m_insertQuery, m_updateQuery, m_deleteQuery, m_refreshQuery;
    // The changed-columns updates met so far, by their text: an entry's fields are posted
    // one at a time, each with its own set of columns, again and again.
    StatementCache m_changedUpdates{32};
    // The select of the last whole read, kept prepared while its text stays.
    mutable std::unique_ptr<Query> m_selectQuery;
    mutable bool m_selectReading = false;
    std::unique_ptr<Query> m_reader; // the open select of a read in steps
};

} // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::Dataset::LocateOptions)
