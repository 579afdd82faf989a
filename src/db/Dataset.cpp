/*
 * Holds a query's rows in memory, tracks a current row and an edit buffer, and writes edits back
 * through SQL run in a transaction. open() and reopen() read every row at once through fetchAll();
 * startRead() reads a first batch and keeps the cursor in m_reader for fetchMore() and
 * finishRead(). When an update table is set, opened() builds the insert, update, delete and
 * refresh statements from the field metadata. An edit copies the current row into m_buffer and
 * m_original; post() writes it, optionally reads the stored row back, and copies it into the
 * store, while cancel() drops it. Moving to another row posts a pending edit, or drops an
 * untouched insert, and signals tell views which rows changed. Datasets made by createFields() or
 * takeRows() are memory tables and skip all SQL.
 */
#include "db/Dataset.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include "db/DbError.h"
#include "db/Transaction.h"

namespace db {

namespace {

// Case folding for comparisons the way Turkish readers expect (I/ı, İ/i).
QString foldTurkish(const QString& s)
{
    QString r = s;
    r.replace(QChar(0x0130), QLatin1Char('i')); // İ
    r.replace(QLatin1Char('I'), QChar(0x0131)); // I -> ı
    return r.toLower();
}

bool isIdentifier(const QString& s)
{
    // A letter, then letters, digits, underscore or dollar. Names are checked with this before
    // they are pasted into generated SQL, so a name with a space or a quote is refused.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(s).hasMatch();
}

} // namespace

Dataset::Dataset(Transaction* transaction, QObject* parent)
    : QObject(parent), m_transaction(transaction)
{
    // The lifetime token lets transactionRef() notice a transaction that has been destroyed,
    // rather than using the stale pointer.
    if (transaction)
        m_transactionLifetime = transaction->lifetime();
    // Registering State lets stateChanged carry it across queued connections.
    qRegisterMetaType<db::Dataset::State>();
}

Dataset::~Dataset() = default;

void Dataset::setTransaction(Transaction* t)
{
    // Every cached Query was prepared on the old transaction, so all of them are dropped below.
    // The change is refused while the dataset is open, so rows read under one transaction are
    // never written through another.
    if (isOpen())
        throw DbError::usage(QStringLiteral("Açık bir veri kümesinin işlemi değiştirilemez."));
    m_transaction = t;
    m_transactionLifetime = t ? t->lifetime() : std::weak_ptr<void>();
    m_insertQuery.reset();
    m_updateQuery.reset();
    m_deleteQuery.reset();
    m_refreshQuery.reset();
    m_changedUpdates.clear();
    m_selectQuery.reset();
}

Transaction& Dataset::transactionRef() const
{
    // Throws when no transaction is set or the one set has expired, rather than returning a
    // dangling reference.
    if (!m_transaction || m_transactionLifetime.expired())
        throw DbError::usage(QStringLiteral("Veri kümesinin işlemi tanımlı değil."));
    return *m_transaction;
}

Query& Dataset::statement(std::unique_ptr<Query>& slot, const QString& sql)
{
    // Keeps the prepared statement when its SQL text is unchanged and clears the old parameters so
    // none carry over. A different text replaces it with a newly prepared Query.
    if (!slot || slot->sql() != sql)
        slot = std::make_unique<Query>(transactionRef(), sql);
    else
        slot->clearParams();
    return *slot;
}

void Dataset::requireOpen(const char* what) const
{
    if (!isOpen())
        throw DbError::usage(
            QStringLiteral("Veri kümesi açık değil (%1).").arg(QString::fromLatin1(what)));
}

void Dataset::setState(State s)
{
    // Emits only on a real change. opened() relies on this by resetting m_state to Inactive before
    // calling setState(Browse), so the signal fires.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // Names are stored uppercased, so setParam("id") and param("ID") reach the same entry, and a
    // later set overwrites an earlier one.
    m_params.insert(name.toUpper(), value);
}

QVariant Dataset::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

int Dataset::fieldIndex(const QString& name) const
{
    const QVector<FieldInfo>& f = m_store.fields();
    // Linear, case-insensitive search that returns the first match, or -1 when there is none.
    for (int i = 0; i < f.size(); ++i)
        if (f[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Dataset::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError::usage(QStringLiteral("Veri kümesinde \"%1\" alanı yok.").arg(name));
    return i;
}

RowStore Dataset::fetchAll() const
{
    // Reading the same statement again (a list's Sorgula, an entry reading its row by key)
    // reuses it prepared. A read started while another is under way (from its progress
    // callback) gets a statement of its own.
    std::unique_ptr<Query> own;
    // m_selectReading is set for the length of a fetch. A nested call, for example from the
    // progress callback, gets its own Query so the outer cursor is left alone.
    if (m_selectReading)
        own = std::make_unique<Query>(transactionRef(), m_selectSql);
    else if (!m_selectQuery || m_selectQuery->sql() != m_selectSql)
        m_selectQuery = std::make_unique<Query>(transactionRef(), m_selectSql);
    Query& q = own ? *own : *m_selectQuery;
    const bool wasReading = m_selectReading;
    m_selectReading = true;
    // The guard restores the flag even when execute() or next() throws, so a later read uses the
    // kept statement again.
    auto done = qScopeGuard([&] { m_selectReading = wasReading; });
    q.clearParams();
    // Every parameter named in the statement gets a value from the dataset's params, or a null
    // QVariant when it is unset.
    for (const QString& name : q.paramNames())
        q.setParam(name, paramFor(name));
    q.execute();
    RowStore rows;
    rows.setFields(q.fields());
    int read = 0;
    while (q.next()) {
        rows.appendFromQuery(q);
        // The callback, if set, receives the running count at each multiple of kFetchProgressStep.
        if (m_fetchProgress && ++read % kFetchProgressStep == 0)
            m_fetchProgress(read);
    }
    q.close();
    rows.squeeze();
    return rows;
}

void Dataset::open()
{
    if (isOpen())
        return;
    // The rows are read before m_store is assigned, so a failing select leaves the dataset closed
    // and its store untouched.
    if (!m_transaction || m_selectSql.trimmed().isEmpty())
        throw DbError::usage(QStringLiteral("Veri kümesinin sorgusu ya da işlemi tanımlı değil."));
    m_store = fetchAll();
    opened();
}

void Dataset::opened()
{
    m_memoryTable = false;
    // Set without a signal so that requireOpen() inside generateStatements() passes. The state
    // change is announced only after the statements are built.
    m_state = State::Browse; // for the statement builder; announced below
    if (!m_updateTable.isEmpty()) {
        try {
            generateStatements(m_updateTable);
        } catch (...) {
            m_state = State::Inactive;
            m_store.clear();
            m_reader.reset();
            throw;
        }
    }
    // Reset so that setState(Browse) below really emits stateChanged.
    m_state = State::Inactive;
    // The first row becomes current, or -1 when there are no rows.
    m_current = m_store.rowCount() > 0 ? 0 : -1;
    setState(State::Browse);
    emit rowsReset();
    emit currentRowChanged(m_current);
}

void Dataset::startRead(int firstRows)
{
    // Any earlier reader is cancelled here. For example, firstRows = 100 on a 250-row result keeps
    // 100 rows and the cursor; fetchMore(100) then adds 100 and returns true, and a second call
    // adds 50 and returns false.
    close();
    if (!m_transaction || m_selectSql.trimmed().isEmpty())
        throw DbError::usage(QStringLiteral("Veri kümesinin sorgusu ya da işlemi tanımlı değil."));
    auto q = std::make_unique<Query>(transactionRef(), m_selectSql);
    for (const QString& name : q->paramNames())
        q->setParam(name, paramFor(name));
    q->execute();
    RowStore rows;
    rows.setFields(q->fields());
    bool more = true;
    // The row limit is tested before next(), so no row is fetched and then lost. With firstRows =
    // 0, next() is never called and the cursor is kept with an empty store.
    while (rows.rowCount() < firstRows && (more = q->next()))
        rows.appendFromQuery(*q);
    // When the result is exhausted the query is not kept, and readFinished follows the
    // announcements made by opened().
    if (!more)
        rows.squeeze();
    m_store = std::move(rows);
    if (more)
        m_reader = std::move(q);
    opened();
    if (!more)
        emit readFinished();
}

bool Dataset::fetchMore(int rows)
{
    if (!m_reader)
        return false;
    const int first = m_store.rowCount();
    bool more = true;
    try {
        // Same order as in startRead(): the count is checked before next(), so no row is skipped
        // between batches.
        for (int i = 0; i < rows && (more = m_reader->next()); ++i)
            m_store.appendFromQuery(*m_reader);
    } catch (...) {
        // A failed read drops the cursor, so later calls return false. Rows already appended stay
        // in the store.
        m_reader.reset();
        throw;
    }
    const int last = m_store.rowCount() - 1;
    if (last >= first) {
        emit rowsAppended(first, last);
        // When the first rows arrive after an empty start, row 0 becomes current.
        if (m_current < 0) {
            m_current = 0;
            emit currentRowChanged(m_current);
        }
    }
    if (more)
        return true;
    m_reader.reset();
    m_store.squeeze();
    emit readFinished();
    return false;
}

void Dataset::finishRead()
{
    // Drains the cursor in batches of ten progress steps until it is exhausted. Without a reader,
    // fetchMore() returns false at once.
    while (fetchMore(kFetchProgressStep * 10)) {
    }
}

void Dataset::cancelRead()
{
    // Rows already read remain, and readFinished is not emitted.
    m_reader.reset();
}

void Dataset::createFields(const QVector<FieldInfo>& fields)
{
    close();
    m_store.setFields(fields);
    // Memory table: post(), remove() and the refreshes run no SQL for it.
    m_memoryTable = true;
    m_current = -1;
    setState(State::Browse);
    emit rowsReset();
    emit currentRowChanged(m_current);
}

void Dataset::takeRows(RowStore rows)
{
    close();
    // The rows are moved in, replacing whatever the dataset held.
    m_store = std::move(rows);
    m_memoryTable = true;
    m_current = m_store.rowCount() > 0 ? 0 : -1;
    setState(State::Browse);
    emit rowsReset();
    emit currentRowChanged(m_current);
}

void Dataset::close()
{
    // Runs before the open check, so a pending cursor is dropped in every state.
    cancelRead();
    if (!isOpen())
        return;
    // A pending edit is discarded, not posted.
    m_buffer.clear();
    m_original.clear();
    m_store.clear();
    m_current = -1;
    setState(State::Inactive);
    emit rowsReset();
    emit currentRowChanged(m_current);
}

void Dataset::openWith(const QString& selectSql, const QVariantMap& params)
{
    close();
    setSelectSql(selectSql);
    // The given params are merged into the existing ones; params not named here keep their values.
    for (auto it = params.begin(); it != params.end(); ++it)
        setParam(it.key(), it.value());
    open();
}

void Dataset::reopen()
{
    // A pending edit is posted, or an untouched insert dropped, before the rows are replaced so
    // the edit is not lost.
    cancelRead();
    if (!isOpen()) {
        open();
        return;
    }
    if (isEditing())
        postOrDropUntouched();
    const int keyCol = fieldIndex(m_keyField);
    const QVariant key =
        (keyCol >= 0 && m_current >= 0) ? m_store.value(m_current, keyCol) : QVariant();
    const int oldRow = m_current;
    // Read first, then swap, so a failing statement leaves the rows on screen.
    m_store = fetchAll();
    // Example: the current row 5 has key 42. After the read, 42 at row 3 gives row 3. If 42 is
    // gone and 4 rows remain, the row becomes qMin(5, 3) = 3. With no rows it becomes -1.
    int row = key.isValid() ? findKey(key) : -1;
    if (row < 0)
        row = qMin(oldRow, m_store.rowCount() - 1);
    // Reached when the old position was -1 but rows have now arrived.
    if (row < 0 && m_store.rowCount() > 0)
        row = 0;
    m_current = row;
    emit rowsReset();
    emit currentRowChanged(m_current);
}

// Clamps the target: with 10 rows, 12 becomes 9 and -3 becomes 0; with no rows, any target becomes
// -1.
void Dataset::setCurrentRow(int row)
{
    requireOpen("setCurrentRow");
    if (row >= m_store.rowCount())
        row = m_store.rowCount() - 1;
    if (row < 0)
        row = m_store.rowCount() > 0 ? 0 : -1;
    if (row == m_current)
        return;
    // Leaving a row posts its edit. Dropping an untouched insert removes a row and shifts later
    // targets down by one: with the insert at 4 and a target of 7, the target becomes 6.
    if (isEditing()) {
        const int before = rowCount();
        const int dropped = m_current;
        postOrDropUntouched();
        if (rowCount() < before && row > dropped)
            --row;
        // After the drop, cancel() may already have moved to the target row.
        if (row == m_current)
            return;
    }
    m_current = row;
    emit currentRowChanged(m_current);
}

bool Dataset::next()
{
    // Returns false at the last row or when the dataset is closed. Moving can post a pending edit,
    // and that post can throw.
    if (!isOpen() || m_current + 1 >= m_store.rowCount())
        return false;
    setCurrentRow(m_current + 1);
    return true;
}

bool Dataset::prior()
{
    if (!isOpen() || m_current <= 0)
        return false;
    setCurrentRow(m_current - 1);
    return true;
}

QVariant Dataset::value(int row, int column) const
{
    // While editing, the current row is read from the buffer, so views see values that are not yet
    // posted.
    if (isEditing() && row == m_current)
        return m_buffer.value(column);
    return m_store.value(row, column);
}

bool Dataset::isNull(int row, int column) const
{
    // A null field in the buffer is an invalid QVariant.
    if (isEditing() && row == m_current)
        return !m_buffer.value(column).isValid();
    return m_store.isNull(row, column);
}

QVariant Dataset::value(int column) const
{
    // An out-of-range column gives null instead of throwing.
    if (column < 0 || column >= fieldCount())
        return QVariant();
    if (isEditing())
        return m_buffer.value(column);
    if (m_current < 0)
        return QVariant();
    return m_store.value(m_current, column);
}

QVariant Dataset::value(const QString& name) const
{
    return value(requireField(name));
}

void Dataset::setValue(const QString& name, const QVariant& value)
{
    setValue(requireField(name), value);
}

void Dataset::setValue(int column, const QVariant& v)
{
    requireOpen("setValue");
    // The first write on a browsing row starts an edit.
    if (column < 0 || column >= fieldCount())
        throw DbError::usage(QStringLiteral("Geçersiz alan sırası: %1").arg(column));
    if (!isEditing())
        edit();
    // The value is normalised to the field's type before the comparison, so writing the value
    // already held neither marks the buffer modified nor emits fieldChanged.
    const QVariant normalised = RowStore::normalise(m_store.fields()[column], v);
    QVariant& slot = m_buffer[column];
    if (slot.isValid() == normalised.isValid() && slot == normalised)
        return;
    slot = normalised;
    m_modified = true;
    emit fieldChanged(column);
}

void Dataset::append()
{
    requireOpen("append");
    // The remaining rows are read first, so rows fetched later cannot land after the new one.
    finishRead();
    if (isEditing())
        postOrDropUntouched();
    QVector<QVariant> values(fieldCount());
    // With a generator set, the key field is filled in ahead of time from the generator through
    // the transaction.
    if (!m_generator.isEmpty() && m_transaction) {
        const int keyCol = requireField(m_keyField);
        values[keyCol] = RowStore::normalise(m_store.fields()[keyCol],
                                             nextGeneratorValue(transactionRef(), m_generator));
    }
    const int row = m_store.rowCount();
    m_store.insertRow(row, values);
    m_buffer = values;
    // All-null originals: an inserted row has nothing to be compared against or to feed OLD_
    // parameters from.
    m_original = QVector<QVariant>(fieldCount());
    m_current = row;
    // An insert left unmodified is dropped, not posted, when the user moves away
    // (postOrDropUntouched).
    m_modified = false;
    emit rowInserted(row);
    emit currentRowChanged(row);
    setState(State::Insert);
}

void Dataset::appendCopy()
{
    // The values are captured before append(), which may post a pending edit and moves the current
    // row. The key column is not copied, so the new row keeps its own key.
    QVector<QVariant> values;
    for (int c = 0; c < fieldCount(); ++c)
        values.append(value(c));
    const int keyColumn = fieldIndex(m_keyField);
    append();
    for (int c = 0; c < values.size(); ++c)
        if (c != keyColumn)
            setValue(c, values[c]);
    clearModified();
}

void Dataset::edit()
{
    requireOpen("edit");
    if (isEditing())
        return;
    // Editing needs a current row; an empty dataset throws.
    if (m_current < 0)
        throw DbError::usage(QStringLiteral("Kayıt Bulunamadı !"));
    // The originals are kept so that changedColumns() can compare against them and OLD_ parameters
    // can read them.
    m_buffer = m_store.row(m_current);
    m_original = m_buffer;
    m_modified = false;
    setState(State::Edit);
}

QVariant Dataset::paramFor(const QString& name) const
{
    const QString key = name.toUpper();
    if (m_params.contains(key))
        return m_params.value(key);
    return QVariant();
}

// Each parameter resolves in turn to a field of that name from the buffer, then OLD_ plus a field
// name from the originals, then a dataset param. For ":NAME" and ":OLD_ID", NAME gets the edited
// value and OLD_ID the key as it was read.
QVariantMap Dataset::statementParams(const Query& q) const
{
    QVariantMap values;
    for (const QString& name : q.paramNames()) {
        int col = fieldIndex(name);
        if (col >= 0) {
            values.insert(name, m_buffer.value(col));
            continue;
        }
        if (name.startsWith(QLatin1String("OLD_"))) {
            col = fieldIndex(name.mid(4));
            if (col >= 0) {
                values.insert(name, m_original.value(col));
                continue;
            }
        }
        values.insert(name, paramFor(name));
    }
    return values;
}

void Dataset::postOrDropUntouched()
{
    // An insert never written to is removed instead of being written as an empty row.
    if (m_state == State::Insert && !m_modified)
        cancel();
    else
        post();
}

QVector<int> Dataset::changedColumns() const
{
    QVector<int> changed;
    for (int c = 0; c < fieldCount(); ++c) {
        const QVariant& now = m_buffer.value(c);
        const QVariant& before = m_original.value(c);
        // Validity is compared first, so a null and an empty value differ while two nulls are
        // equal.
        if (now.isValid() != before.isValid() || (now.isValid() && now != before))
            changed.append(c);
    }
    return changed;
}

void Dataset::refuseStaleUpdate(const QVariant& key)
{
    const int row = m_current;
    // Reads the row again by key. If it still exists, the store takes its current values and
    // changedByOther is thrown; if not, the row leaves the store and deletedByOther is thrown.
    // Both ways the edit ends and the call always throws.
    const bool exists = readRowInto(row, key);
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    if (exists) {
        emit rowChanged(row);
        throw DbError::changedByOther();
    }
    m_store.removeRow(row);
    m_current = qMin(row, m_store.rowCount() - 1);
    emit rowRemoved(row);
    emit currentRowChanged(m_current);
    throw DbError::deletedByOther();
}

bool Dataset::postUpdate(const QVector<int>& changed)
{
    // The key comes from the originals because the WHERE clause matches the row as it was read,
    // even when the buffer's key was edited.
    const int keyCol = fieldIndex(m_keyField);
    const QVariant key = keyCol >= 0 ? m_original.value(keyCol) : QVariant();
    if (m_generatedUpdate && keyCol >= 0) {
        // Only what the user changed is written, and only where those columns still
        // hold what was read: a column another user changed meanwhile is never
        // overwritten, and one he did not touch is never put back.
        QStringList sets, checks;
        for (int c : changed) {
            const QString& origin = m_updateOrigins.value(c);
            // Fields not from the update table, and the key column itself, are never written.
            if (origin.isEmpty() || c == keyCol)
                continue;
            const QString& name = m_store.fields()[c].name;
            // For field CUST_NAME from column NAME, this gives "NAME = :CUST_NAME" and " AND NAME
            // IS NOT DISTINCT FROM :OLD_CUST_NAME". Binary columns are written but not compared.
            sets << QStringLiteral("%1 = :%2").arg(origin, name);
            const FieldType t = m_store.fields()[c].type;
            if (t != FieldType::Binary)
                checks << QStringLiteral(" AND %1 IS NOT DISTINCT FROM :OLD_%2").arg(origin, name);
        }
        // No writable column changed, so no statement runs.
        if (sets.isEmpty())
            return false;
        // The row comes back with the update (what the refresh would read after it, the
        // triggers' work included), and a row that no longer matched comes back empty:
        // one round trip to the server instead of three.
        const bool returning = writesReturnRow();
        QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%4")
                .arg(m_updateTableName, sets.join(QStringLiteral(", ")), m_keyOrigin, m_keyField) +
            checks.join(QString());
        if (returning)
            sql += returningClause();
        // Each set of changed columns gives a different SQL text, so the prepared statements are
        // kept per text.
        Query* kept = m_changedUpdates.find(sql);
        if (kept)
            kept->clearParams();
        Query& q =
            kept ? *kept : m_changedUpdates.keep(std::make_unique<Query>(transactionRef(), sql));
        q.setParams(statementParams(q));
        q.execute();
        if (returning) {
            // The key is never empty in a row that was written.
            if (!q.next() || q.isNull(keyCol)) {
                q.close();
                // refuseStaleUpdate() always throws, so the copy below runs only after an update
                // that matched.
                refuseStaleUpdate(key);
            }
            // returningClause() lists the origins in field order, so result column c maps to field
            // c.
            for (int c = 0; c < fieldCount(); ++c)
                m_buffer[c] = RowStore::normalise(m_store.fields()[c], q.value(c));
            q.close();
            return true;
        }
        // Without RETURNING, zero affected rows means the key or a checked column no longer
        // matched.
        if (q.rowsAffected() == 0)
            refuseStaleUpdate(key);
        return false;
    }
    if (m_updateSql.trimmed().isEmpty())
        throw DbError::usage(QStringLiteral("Veri kümesinin değiştirme cümlesi tanımlı değil."));
    // A statement written by hand sets the columns it names. Read the row as it is now:
    // refuse when a column the user changed was changed by someone else too, and take
    // the others' current values, so writing them puts nothing back.
    if (keyCol >= 0 && !m_refreshSql.trimmed().isEmpty()) {
        QVector<QVariant> now;
        // The read uses the stored row, as it was read and not as edited, together with the
        // original key.
        if (!readCurrent(m_current, key, now))
            refuseStaleUpdate(key);
        for (int c : changed) {
            const QVariant& a = now.value(c);
            const QVariant& b = m_original.value(c);
            // Example: the user changed PRICE from 10 to 12 while someone else set it to 11. The
            // server holds 11, the original is 10, so the post is refused. An untouched QTY
            // instead takes its current value so the write does not put the old one back.
            if (a.isValid() != b.isValid() || (a.isValid() && a != b))
                refuseStaleUpdate(key);
        }
        for (int c = 0; c < fieldCount(); ++c)
            if (!changed.contains(c))
                m_buffer[c] = now.value(c);
    }
    Query& q = statement(m_updateQuery, m_updateSql);
    q.setParams(statementParams(q));
    q.execute();
    // The affected-row check applies only to statements beginning with UPDATE; other hand-written
    // statements are not checked.
    if (m_updateSql.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) &&
        q.rowsAffected() == 0)
        refuseStaleUpdate(key);
    return false;
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // The hook runs before anything is written, so if it throws, the post stops with the buffer
    // still pending.
    if (m_postCheck)
        m_postCheck();
    const bool inserting = m_state == State::Insert;
    bool readBack = false; // the row as the database holds it came back with the write
    // For memory tables no SQL runs; the buffer is simply copied into the store below.
    if (!m_memoryTable && inserting) {
        if (m_insertSql.trimmed().isEmpty())
            throw DbError::usage(QStringLiteral("Veri kümesinin ekleme cümlesi tanımlı değil."));
        // A generated insert hands the row back as the refresh would read it.
        const bool returning = m_insertSql == m_generatedInsertSql && writesReturnRow();
        Query& q =
            statement(m_insertQuery, returning ? m_insertSql + returningClause() : m_insertSql);
        q.setParams(statementParams(q));
        // A DbError is passed to the write-failure hook before it is rethrown.
        restateWriteFailure([&q] { q.execute(); });
        if (returning) {
            // If no row comes back, readBack stays false and the refresh below reads the row.
            if (q.next()) {
                for (int c = 0; c < fieldCount(); ++c)
                    m_buffer[c] = RowStore::normalise(m_store.fields()[c], q.value(c));
                readBack = true;
            }
            q.close();
        } else if (q.fieldCount() > 0 && q.next()) {
            // An insert "... RETURNING" written by hand hands back what the database gave
            // the row (a key set by a trigger), so the re-read below finds it.
            for (int i = 0; i < q.fieldCount(); ++i) {
                const int col = fieldIndex(q.field(i).name);
                if (col >= 0)
                    m_buffer[col] = RowStore::normalise(m_store.fields()[col], q.value(i));
            }
            q.close();
        }
    } else if (!m_memoryTable) {
        const QVector<int> changed = changedColumns();
        if (changed.isEmpty()) {
            // Nothing changed: nothing to write, and nothing to read again.
            m_buffer.clear();
            m_original.clear();
            setState(State::Browse);
            return;
        }
        restateWriteFailure([&] { readBack = postUpdate(changed); });
    }
    // The buffer goes into the store before the refresh, which then overwrites it with what the
    // server holds. The key is taken from the buffer, so a key returned by the insert is the one
    // used.
    m_store.setRow(m_current, m_buffer);
    const int keyCol = fieldIndex(m_keyField);
    // The refresh is skipped when the write already returned the row, for memory tables, and when
    // there is no refresh statement or no key field.
    if (!readBack && !m_memoryTable && !m_refreshSql.trimmed().isEmpty() && keyCol >= 0)
        readRowInto(m_current, m_buffer.value(keyCol));
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    emit rowChanged(m_current);
}

template <typename Write> void Dataset::restateWriteFailure(Write&& write)
{
    // DbError goes to the m_writeFailure hook and is then rethrown unchanged. Other exceptions
    // pass through untouched.
    try {
        write();
    } catch (const DbError& e) {
        if (m_writeFailure)
            m_writeFailure(e);
        throw;
    }
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // An inserted row is removed from the store. An edited row reverts by itself, because only the
    // buffer was changed.
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_original.clear();
    if (inserting) {
        const int row = m_current;
        m_store.removeRow(row);
        // Cancelling an insert at row 10 of 11 leaves 10 rows with current row 9; cancelling the
        // only row leaves -1.
        m_current = qMin(row, m_store.rowCount() - 1);
        setState(State::Browse);
        emit rowRemoved(row);
        emit currentRowChanged(m_current);
    } else {
        setState(State::Browse);
        emit rowChanged(m_current);
    }
}

void Dataset::remove()
{
    requireOpen("remove");
    // Removing an unsaved insert just cancels it, and nothing is deleted in the database.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        throw DbError::usage(QStringLiteral("Kayıt Bulunamadı !"));
    if (!m_memoryTable) {
        if (m_deleteSql.trimmed().isEmpty())
            throw DbError::usage(QStringLiteral("Veri kümesinin silme cümlesi tanımlı değil."));
        // Buffer and originals are filled from the row so that the delete's field and OLD_
        // parameters resolve through statementParams(). Both are cleared on success and on
        // failure.
        m_buffer = m_store.row(m_current);
        m_original = m_buffer;
        Query& q = statement(m_deleteQuery, m_deleteSql);
        try {
            q.setParams(statementParams(q));
            q.execute();
        } catch (...) {
            m_buffer.clear();
            m_original.clear();
            throw;
        }
        m_buffer.clear();
        m_original.clear();
    }
    // The row leaves the store only after the delete has succeeded.
    const int row = m_current;
    m_store.removeRow(row);
    m_current = qMin(row, m_store.rowCount() - 1);
    emit rowRemoved(row);
    emit currentRowChanged(m_current);
}

bool Dataset::readCurrent(int row, const QVariant& key, QVector<QVariant>& out)
{
    return readValues(m_store.row(row), key, out);
}

// Runs the refresh statement. The key parameter, under the key field's name or OLD_ plus it
// (compared case-sensitively), gets key; other parameters come from the given row, else from the
// dataset params. Result columns are copied by name into a copy of current, and names that match
// no field are ignored. Returns false when no row comes back.
bool Dataset::readValues(const QVector<QVariant>& current, const QVariant& key,
                         QVector<QVariant>& out)
{
    Query& q = statement(m_refreshQuery, m_refreshSql);
    QVariantMap values;
    for (const QString& name : q.paramNames()) {
        if (name == QStringLiteral("OLD_") + m_keyField || name == m_keyField) {
            values.insert(name, key);
            continue;
        }
        QString fieldName = name.startsWith(QLatin1String("OLD_")) ? name.mid(4) : name;
        const int col = fieldIndex(fieldName);
        values.insert(name, col >= 0 ? current.value(col) : paramFor(name));
    }
    q.setParams(values);
    q.execute();
    if (!q.next())
        return false;
    out = current;
    for (int c = 0; c < q.fieldCount(); ++c) {
        const int col = fieldIndex(q.field(c).name);
        if (col >= 0)
            out[col] = RowStore::normalise(m_store.fields()[col], q.value(c));
    }
    q.close();
    return true;
}

bool Dataset::readRowInto(int row, const QVariant& key)
{
    QVector<QVariant> values;
    if (!readCurrent(row, key, values))
        return false;
    m_store.setRow(row, values);
    return true;
}

// A pending edit is posted first. The current row is then read again, or removed from the store if
// the database no longer has it.
void Dataset::refreshRow()
{
    requireOpen("refreshRow");
    if (isEditing())
        post();
    if (m_current < 0 || m_memoryTable || m_refreshSql.trimmed().isEmpty())
        return;
    const int keyCol = requireField(m_keyField);
    if (readRowInto(m_current, m_store.value(m_current, keyCol))) {
        emit rowChanged(m_current);
        return;
    }
    // Deleted meanwhile: it leaves the rows too.
    const int row = m_current;
    m_store.removeRow(row);
    m_current = qMin(row, m_store.rowCount() - 1);
    emit rowRemoved(row);
    emit currentRowChanged(m_current);
}

// Reads the row with this key from the database and places it. If the row is gone it is removed
// when held. A held row either moves to placeFor's position or is updated in place. A row not held
// is inserted at placeFor's position, or at the end. Returns the row, or -1.
int Dataset::refreshKey(const QVariant& key, const RowPlace& placeFor)
{
    requireOpen("refreshKey");
    // Every row is read first, so findKey() searches the whole result.
    finishRead();
    if (isEditing())
        post();
    if (m_memoryTable || m_refreshSql.trimmed().isEmpty() || !key.isValid())
        return -1;
    const int keyCol = requireField(m_keyField);
    const int held = findKey(key);
    QVector<QVariant> values;
    const QVector<QVariant> base = held >= 0 ? m_store.row(held) : QVector<QVariant>(fieldCount());
    if (!readValues(base, key, values)) {
        if (held < 0)
            return -1;
        m_store.removeRow(held);
        // Example: held 2 with current 5 makes current 4, and currentRowChanged is emitted.
        const bool moved = held <= m_current;
        if (held < m_current)
            --m_current;
        else if (held == m_current)
            m_current = qMin(held, m_store.rowCount() - 1);
        emit rowRemoved(held);
        if (moved)
            emit currentRowChanged(m_current);
        return -1;
    }
    if (held >= 0 && placeFor) {
        // A row held out of its place (started at the end for an entry) moves to where
        // its values put it among the others.
        const bool wasCurrent = held == m_current;
        m_store.removeRow(held);
        if (held < m_current)
            --m_current;
        else if (wasCurrent)
            m_current = qMin(held, m_store.rowCount() - 1);
        emit rowRemoved(held);
        // The position is asked for after the removal and is clamped to 0..rowCount.
        int at = qBound(0, placeFor(values), m_store.rowCount());
        m_store.insertRow(at, values);
        // Example: current 6 with held 2 drops current to 5. Placing the row at 4 (4 <= 5) raises
        // current back to 6.
        if (wasCurrent || m_current < 0)
            m_current = at;
        else if (at <= m_current)
            ++m_current;
        emit rowInserted(at);
        emit currentRowChanged(m_current);
        return at;
    }
    if (held >= 0) {
        m_store.setRow(held, values);
        emit rowChanged(held);
        return held;
    }
    // The base row was empty and the refresh may not return the key column, so the key is set
    // here.
    values[keyCol] = RowStore::normalise(m_store.fields()[keyCol], key);
    int at = placeFor ? placeFor(values) : m_store.rowCount();
    at = qBound(0, at, m_store.rowCount());
    m_store.insertRow(at, values);
    const bool moved = m_current < 0 || at <= m_current;
    if (m_current < 0)
        m_current = at;
    else if (at <= m_current)
        ++m_current;
    emit rowInserted(at);
    if (moved)
        emit currentRowChanged(m_current);
    return at;
}

int Dataset::findKey(const QVariant& key) const
{
    const int keyCol = fieldIndex(m_keyField);
    if (keyCol < 0 || !key.isValid())
        return -1;
    // Keys are compared as integers, so a key of 42 matches a stored "42". Null keys never match.
    const qlonglong k = key.toLongLong();
    for (int r = 0; r < m_store.rowCount(); ++r)
        if (!m_store.isNull(r, keyCol) && m_store.value(r, keyCol).toLongLong() == k)
            return r;
    return -1;
}

bool Dataset::locate(const QString& field, const QVariant& value, LocateOptions options)
{
    requireOpen("locate");
    const int col = requireField(field);
    const FieldInfo& f = m_store.fields()[col];
    // Text and memo fields are compared as strings; other types are normalised to the field's type
    // and compared as values.
    const bool textual = f.type == FieldType::Text || f.type == FieldType::Memo;
    QVariant wanted;
    QString wantedText;
    if (textual) {
        wantedText = value.toString();
        if (options & CaseInsensitive)
            wantedText = foldTurkish(wantedText);
    } else {
        wanted = RowStore::normalise(f, value);
    }
    for (int r = 0; r < m_store.rowCount(); ++r) {
        bool match;
        if (textual) {
            if (m_store.isNull(r, col)) {
                // A null text cell matches only when the value sought is itself invalid.
                match = wantedText.isEmpty() && !value.isValid();
            } else {
                QString s = m_store.value(r, col).toString();
                if (options & CaseInsensitive)
                    s = foldTurkish(s);
                // With PartialKey the match is by prefix: case-insensitively, "ist" finds
                // "İstanbul", which folds to "istanbul".
                match = (options & PartialKey) ? s.startsWith(wantedText) : s == wantedText;
            }
        } else {
            const QVariant v = m_store.value(r, col);
            match = v.isValid() == wanted.isValid() && (!v.isValid() || v == wanted);
        }
        if (match) {
            // The first match from the top becomes current, and moving there may post a pending
            // edit.
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

// Needs an open dataset because it works from the fields' metadata. A field is used only when its
// relation is this table and its origin and name both pass isIdentifier(); the key field must be
// among them.
void Dataset::generateStatements(const QString& table)
{
    requireOpen("generateStatements");
    if (!isIdentifier(table))
        throw DbError::usage(QStringLiteral("Geçersiz tablo adı: %1").arg(table));
    QStringList columns, params, sets;
    QString keyColumn;
    QVector<QString> origins(fieldCount());
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldInfo& f = m_store.fields()[i];
        if (f.relation.compare(table, Qt::CaseInsensitive) != 0 || f.origin.isEmpty() ||
            !isIdentifier(f.origin) || !isIdentifier(f.name))
            continue;
        origins[i] = f.origin;
        columns << f.origin;
        params << QLatin1Char(':') + f.name;
        sets << f.origin + QStringLiteral(" = :") + f.name;
        if (f.name.compare(m_keyField, Qt::CaseInsensitive) == 0)
            keyColumn = f.origin;
    }
    if (keyColumn.isEmpty())
        throw DbError::usage(
            QStringLiteral("\"%1\" tablosunun anahtar alanı sorguda yok.").arg(table));
    const QString where = QStringLiteral(" WHERE %1 = :OLD_%2").arg(keyColumn, m_keyField);
    // Built for the update table at open: statements set by hand stay as they are.
    const bool keepGiven = !m_updateTable.isEmpty();
    auto put = [keepGiven](QString& sql, const QString& generated) {
        if (!keepGiven || sql.trimmed().isEmpty())
            sql = generated;
    };
    m_generatedInsertSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    put(m_insertSql, m_generatedInsertSql);
    const QString update =
        QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", "))) + where;
    put(m_updateSql, update);
    // True only when the update in use is the generated one; this turns on postUpdate()'s
    // changed-columns path.
    m_generatedUpdate = m_updateSql == update;
    m_updateTableName = table;
    m_keyOrigin = keyColumn;
    m_updateOrigins = origins;
    put(m_deleteSql, QStringLiteral("DELETE FROM %1").arg(table) + where);
    // Fields that all come from the table are read back under their own names (a field may
    // be named otherwise than its column); else every column, matched by name.
    QStringList named;
    // The loop stops at the first field without an origin. Three fields all from the table give
    // "SELECT A AS X, B AS Y, C AS Z FROM T WHERE …"; if one is computed, "SELECT * FROM T WHERE
    // …".
    for (int i = 0; i < fieldCount() && named.size() == i; ++i)
        if (!origins[i].isEmpty())
            named << origins[i] + QStringLiteral(" AS ") + m_store.fields()[i].name;
    m_generatedRefreshSql = QStringLiteral("SELECT %1 FROM %2")
                                .arg(named.size() == fieldCount() ? named.join(QStringLiteral(", "))
                                                                  : QStringLiteral("*"),
                                     table) +
                            where;
    // A refresh statement written by hand is kept.
    if (m_refreshSql.trimmed().isEmpty())
        m_refreshSql = m_generatedRefreshSql;
}

bool Dataset::writesReturnRow() const
{
    // The generated refresh reads the update table's row by its key; when every field of
    // the dataset is a column of that table, a generated insert or update can hand the row
    // back itself, in the order of the fields.
    if (m_refreshSql != m_generatedRefreshSql || m_updateOrigins.size() != fieldCount())
        return false;
    for (const QString& origin : m_updateOrigins)
        if (origin.isEmpty())
            return false;
    return true;
}

QString Dataset::returningClause() const
{
    // The origins are listed in field order, which postUpdate() and post() rely on when they copy
    // result column c into field c.
    return QStringLiteral(" RETURNING ") +
           QStringList(m_updateOrigins.toList()).join(QStringLiteral(", "));
}

} // namespace db
