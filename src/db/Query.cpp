/*
 * Wraps one prepared engine statement bound to a transaction. prepare() turns named parameters
 * into positional ones, prepares the text, and records the declared input types and the output row
 * layout. execute() picks a message layout from the current parameter values, rebuilding it only
 * when it changes, fills it, and then either opens a cursor or runs the statement, keeping any
 * single returned row for next(). Each fetched row lands in one output buffer that the raw and
 * value accessors decode in place, and blob columns are read into memory as each row arrives.
 * releaseHandles() drops the engine handles but keeps the text and values, so ensurePrepared() can
 * prepare again.
 */
#include "db/Query.h"

#include <ibase.h>

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <vector>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FbApi.h"
#include "db/NamedParams.h"
#include "db/Transaction.h"

namespace db {

namespace {

constexpr int kJulianOfEngineEpoch = 2400001;  // 17 Nov 1858, day 0 of the engine's dates
// 864,000,000 = 86,400 seconds × 10,000. rawTimestamp() and value() multiply and divide by it to
// pack a day and a time into one number.
constexpr qint64 kTimeUnitsPerDay = 864000000; // 1/10000 second

// These are the character set numbers for raw bytes and UTF-8. kCharsetUtf8 is also compared with
// the low byte of a column's set to turn its byte length into characters.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

// Records where a column sits in the output buffer, read from the output metadata at prepare time;
// nullOffset points at the column's 2-byte null flag.
struct OutField
{
    unsigned type = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    int scale = 0;
    unsigned charset = 0;
};

// How one parameter is sent: the type written into the message for it.
struct InSlot
{
    unsigned type = SQL_VARYING;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    // Fields are compared one by one, so execute() can tell whether every slot matches the last
    // built message and reuse that message.
    bool operator==(const InSlot& o) const
    {
        return type == o.type && subType == o.subType && length == o.length && scale == o.scale &&
               charset == o.charset;
    }
};

// Computes ten to the n by repeated multiplication; an n of zero or less gives 1, so integer
// columns with scale 0 divide by 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Engine time counts in 1/10000 second. Dividing by 10 gives milliseconds and drops the last
// digit, so 123,456,789 units become 12,345,678 ms.
QTime timeFromEngine(int units)
{
    return QTime::fromMSecsSinceStartOfDay(units / 10);
}

// Subtracts the engine's epoch from the Julian day: 1858-11-18 has Julian day 2400002 and so
// becomes engine day 1.
int engineDate(const QDate& d)
{
    return static_cast<int>(d.toJulianDay() - kJulianOfEngineEpoch);
}

int engineTime(const QTime& t)
{
    // Milliseconds times 10, so 12:00:00 becomes 432,000,000 units.
    return t.msecsSinceStartOfDay() * 10;
}

} // namespace

// Holds the engine handles and buffers for one statement. releaseAll() empties the handles and
// layouts but keeps outBuf, blobs and the input buffers, which prepare() and execute() size again
// before use.
struct Query::Impl
{
    Firebird::IStatement* stmt = nullptr;
    // The statement's own input metadata; execute() asks it for a builder to make inMeta.
    Firebird::IMessageMetadata* declaredIn = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    Firebird::IResultSet* cursor = nullptr;
    unsigned stmtType = 0;
    std::vector<unsigned char> outBuf;
    std::vector<OutField> out;
    // Indexed by output column; entries for columns that are not blobs stay empty.
    QVector<QByteArray> blobs; // blob values of the current row
    // Declared input types, and the last message built for the parameters.
    std::vector<InSlot> declared;
    std::vector<InSlot> lastLayout;
    Firebird::IMessageMetadata* inMeta = nullptr;
    std::vector<unsigned> inOffsets, inNullOffsets;
    std::vector<unsigned char> inBuf;
    // Rows affected by the last run: 0 after a select, and -1 until rowsAffected() asks the
    // engine.
    qint64 affected = 0;

    void releaseAll()
    {
        // The cursor is released before the statement it was opened from.
        fb::release(cursor);
        fb::release(stmt);
        fb::release(declaredIn);
        fb::release(outMeta);
        fb::release(inMeta);
        out.clear();
        declared.clear();
        lastLayout.clear();
    }
    ~Impl() { releaseAll(); }
};

// Keeps lifetime tokens of the transaction and database, so later calls can see that either is
// gone before touching their pointers. It then registers itself with the database.
Query::Query(Transaction& transaction)
    : m_transaction(&transaction), m_database(&transaction.database()),
      m_transactionLifetime(transaction.lifetime()),
      m_databaseLifetime(transaction.database().lifetime()), m_impl(std::make_unique<Impl>())
{
    m_database->registerQuery(this);
}

Transaction& Query::transaction() const
{
    if (m_transactionLifetime.expired())
        throw DbError::usage(QStringLiteral("Sorgunun işlemi artık yok."));
    return *m_transaction;
}

Database& Query::database() const
{
    if (m_databaseLifetime.expired())
        throw DbError::usage(QStringLiteral("Sorgunun veri tabanı bağlantısı artık yok."));
    return *m_database;
}

Query::Query(Transaction& transaction, const QString& sql) : Query(transaction)
{
    prepare(sql);
}

Query::~Query()
{
    // close() throws when the engine fails to close an open cursor, and a destructor must not let
    // that escape.
    try {
        close();
    } catch (const DbError&) {
        // Closing a cursor at destruction has nobody left to tell.
    }
    // Engine handles are released before unregistering; unregistering is skipped when the database
    // no longer exists.
    m_impl.reset();
    if (!m_databaseLifetime.expired())
        m_database->unregisterQuery(this);
}

// Drops every engine handle and the cursor state but keeps m_sql and m_paramValues, so the next
// execute() prepares the text again through ensurePrepared().
void Query::releaseHandles()
{
    m_cursorOpen = false;
    m_singletonPending = false;
    m_impl->releaseAll();
}

bool Query::isPrepared() const
{
    return m_impl->stmt != nullptr;
}

void Query::prepare(const QString& sql)
{
    // Any open cursor is closed and the old statement released before the new text replaces them;
    // parameter values reset to one empty value per marker.
    close();
    m_impl->releaseAll();
    const NamedSql parsed = parseNamedParams(sql);
    m_sql = sql;
    m_paramNames = parsed.names;
    m_paramValues = QVector<QVariant>(m_paramNames.size());
    m_fields.clear();

    Firebird::IAttachment* att = database().handle();
    if (!att)
        throw DbError::usage(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    Firebird::ITransaction* tra = transaction().handle();
    const QByteArray text = parsed.sql.toUtf8();
    Impl& d = *m_impl;
    d.stmt = fb::call([&](auto* st) {
        // Prepares in dialect 3, with the statement's metadata requested together with the
        // prepare.
        return att->prepare(st, tra, 0, text.constData(), 3,
                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    });
    fb::call([&](auto* st) {
        d.stmtType = d.stmt->getType(st);
        d.declaredIn = d.stmt->getInputMetadata(st);
        d.outMeta = d.stmt->getOutputMetadata(st);
        // The declared input types are kept for slotFor(), which starts from them for null values,
        // blob columns and scaled integers.
        const unsigned inCount = d.declaredIn->getCount(st);
        d.declared.resize(inCount);
        for (unsigned i = 0; i < inCount; ++i) {
            InSlot& s = d.declared[i];
            s.type = d.declaredIn->getType(st, i);
            s.subType = d.declaredIn->getSubType(st, i);
            s.length = d.declaredIn->getLength(st, i);
            s.scale = d.declaredIn->getScale(st, i);
            s.charset = d.declaredIn->getCharSet(st, i);
        }
        const unsigned outCount = d.outMeta->getCount(st);
        d.out.resize(outCount);
        d.outBuf.assign(d.outMeta->getMessageLength(st), 0);
        m_fields.resize(static_cast<int>(outCount));
        for (unsigned i = 0; i < outCount; ++i) {
            OutField& o = d.out[i];
            o.type = d.outMeta->getType(st, i);
            o.length = d.outMeta->getLength(st, i);
            o.offset = d.outMeta->getOffset(st, i);
            o.nullOffset = d.outMeta->getNullOffset(st, i);
            o.scale = d.outMeta->getScale(st, i);
            o.charset = d.outMeta->getCharSet(st, i);
            FieldInfo& f = m_fields[static_cast<int>(i)];
            f.name = QString::fromUtf8(d.outMeta->getAlias(st, i));
            f.relation = QString::fromUtf8(d.outMeta->getRelation(st, i));
            f.origin = QString::fromUtf8(d.outMeta->getField(st, i));
            f.sqlType = static_cast<int>(o.type);
            switch (o.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // A scaled integer is a decimal: NUMERIC(15,2) arrives as SQL_INT64 with scale -2,
                // which gives Decimal, scale 2 and wide. Scale 0 stays Integer.
                f.type = o.scale < 0 ? FieldType::Decimal : FieldType::Integer;
                f.scale = -o.scale;
                f.wide = o.type == SQL_INT64;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                f.type = FieldType::Double;
                break;
            case SQL_BLOB:
                // A blob of sub-type 1 reads as text; any other sub-type reads as bytes.
                f.type = d.outMeta->getSubType(st, i) == 1 ? FieldType::Memo : FieldType::Binary;
                break;
            case SQL_TYPE_DATE:
                f.type = FieldType::Date;
                break;
            case SQL_TYPE_TIME:
                f.type = FieldType::Time;
                break;
            case SQL_TIMESTAMP:
                f.type = FieldType::Timestamp;
                break;
            case SQL_BOOLEAN:
                f.type = FieldType::Boolean;
                break;
            default:
                // Every other type reads as text. Its length is in characters, so a UTF-8
                // VARCHAR(10), 40 bytes long, reports 10.
                f.type = FieldType::Text;
                // The low byte is the character set; a column with a collation of its own
                // (TR_UNICODE) carries the collation above it.
                f.length =
                    static_cast<int>((o.charset & 0xFF) == kCharsetUtf8 ? o.length / 4 : o.length);
                break;
            }
        }
    });
    // Holds one cached blob per output column, whatever the column's type, so fetchBlobs() and
    // rawText() can index it by column.
    d.blobs = QVector<QByteArray>(static_cast<int>(d.out.size()));
}

// A query that was never given SQL throws here. prepare() resets the parameter values, so they are
// saved around the call and put back.
void Query::ensurePrepared() const
{
    if (!m_impl->stmt) {
        if (m_sql.isEmpty())
            throw DbError::usage(QStringLiteral("Çalıştırılacak SQL cümlesi verilmedi."));
        // Prepared again after the connection was re-opened; parameter values stay.
        const QVector<QVariant> values = m_paramValues;
        const_cast<Query*>(this)->prepare(m_sql);
        const_cast<Query*>(this)->m_paramValues = values;
    }
}

QStringList Query::paramNames() const
{
    // Returns the distinct names in order of first use, skipping the empty entries left by
    // positional markers.
    QStringList names;
    for (const QString& n : m_paramNames)
        if (!n.isEmpty() && !names.contains(n))
            names.append(n);
    return names;
}

bool Query::hasParam(const QString& name) const
{
    // Names are stored in upper case, so the lookup name is upper-cased too.
    return m_paramNames.contains(name.toUpper());
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Bulk loads call this for every value of every row: no copies, no detaching.
    bool found = false;
    const QStringList& names = m_paramNames;
    // Every marker with this name gets the value, so a name used twice is set in both places.
    // Names match without regard to case.
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_paramValues[i] = value;
            found = true;
        }
    }
    if (!found)
        throw DbError::usage(QStringLiteral("SQL cümlesinde \"%1\" parametresi yok.").arg(name));
}

void Query::setParams(const QVariantMap& values)
{
    // Stops at the first unknown name; values set before it stay set.
    for (auto it = values.begin(); it != values.end(); ++it)
        setParam(it.key(), it.value());
}

void Query::clearParams()
{
    // Every value becomes empty, and execute() sends an empty value as SQL NULL.
    m_paramValues = QVector<QVariant>(m_paramNames.size());
}

namespace {

// The slot a value travels in; the engine converts it to the declared type.
InSlot slotFor(const InSlot& declared, const QVariant& v)
{
    InSlot s;
    // A null keeps the declared type, so only its null flag matters. A marker the engine typed as
    // SQL_NULL gets a one-byte UTF-8 VARCHAR instead.
    if (!v.isValid() || v.isNull()) {
        s = declared;
        if (s.type == SQL_NULL) {
            s.type = SQL_VARYING;
            s.length = 1;
            s.charset = kCharsetUtf8;
        }
        return s;
    }
    const bool declaredBlob = declared.type == SQL_BLOB;
    const bool declaredBool = declared.type == SQL_BOOLEAN;
    switch (static_cast<int>(v.type())) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Whole numbers travel as 64-bit integers, or as a boolean when the column is one.
        if (declaredBool) {
            s.type = SQL_BOOLEAN;
            s.length = 1;
        } else {
            s.type = SQL_INT64;
            s.length = 8;
        }
        return s;
    case QMetaType::Double:
    case QMetaType::Float:
        if (declaredBool) {
            s.type = SQL_BOOLEAN;
            s.length = 1;
        } else if ((declared.type == SQL_INT64 || declared.type == SQL_LONG ||
                    declared.type == SQL_SHORT) &&
                   declared.scale < 0) {
            // Exact decimals: rounded here to the column's scale, so 0.1 + 0.2 stays 0.3.
            s.type = SQL_INT64;
            s.length = 8;
            // Worked example: 0.125 sent to a scale -2 column becomes llround(12.5) = 13 and reads
            // back as 0.13.
            s.scale = declared.scale;
        } else {
            s.type = SQL_DOUBLE;
            s.length = 8;
        }
        return s;
    case QMetaType::QDate:
        s.type = SQL_TYPE_DATE;
        s.length = 4;
        return s;
    case QMetaType::QTime:
        s.type = SQL_TYPE_TIME;
        s.length = 4;
        return s;
    case QMetaType::QDateTime:
        s.type = SQL_TIMESTAMP;
        s.length = 8;
        return s;
    default:
        break;
    }
    // Text or bytes bound for a blob column keep the blob type; execute() writes them into a new
    // blob.
    if (declaredBlob) {
        s = declared;
        return s;
    }
    const bool bytes = v.type() == QVariant::ByteArray;
    // The length in bytes as sent: UTF-8 for strings, raw bytes for byte arrays.
    const int n = bytes ? v.toByteArray().size() : v.toString().toUtf8().size();
    s.type = SQL_VARYING;
    // Lengths rounded up, so a run of similar values reuses one message layout.
    unsigned len = 32;
    // The length doubles from 32: a 10-byte value gets 32, a 40-byte value 64, and a 100-byte
    // value 128.
    while (len < static_cast<unsigned>(n))
        len *= 2;
    s.length = len;
    // Byte arrays go as octets, so the engine applies no character conversion to them.
    s.charset = bytes ? kCharsetOctets : kCharsetUtf8;
    return s;
}

} // namespace

void Query::execute()
{
    // Any open cursor or pending row from the last run is dropped first.
    close();
    ensurePrepared();
    Impl& d = *m_impl;
    // A definition change must not meet this connection's kept statements on the objects
    // it changes.
    if (d.stmtType == isc_info_sql_stmt_ddl)
        database().dropKeptStatements();
    Firebird::ITransaction* tra = transaction().handle();
    Firebird::IAttachment* att = database().handle();

    const unsigned count = static_cast<unsigned>(d.declared.size());
    // The engine's marker count must equal the parser's; otherwise values could not be matched to
    // markers by position.
    if (count != static_cast<unsigned>(m_paramNames.size()))
        throw DbError::usage(QStringLiteral("Parametre sayısı SQL cümlesiyle uyuşmuyor."));

    // Choose the message layout; rebuild it only when it differs from the last run.
    std::vector<InSlot> layout(count);
    for (unsigned i = 0; i < count; ++i)
        layout[i] = slotFor(d.declared[i], m_paramValues[static_cast<int>(i)]);
    // With no markers, no message is built and null is passed instead. Otherwise the message is
    // rebuilt when none exists or any slot has changed.
    if (count > 0 && (!d.inMeta || layout != d.lastLayout)) {
        fb::release(d.inMeta);
        fb::call([&](auto* st) {
            Firebird::IMetadataBuilder* b = d.declaredIn->getBuilder(st);
            try {
                for (unsigned i = 0; i < count; ++i) {
                    const InSlot& s = layout[i];
                    // The low bit of a type marks it nullable, which lets the null flag carry
                    // NULL.
                    b->setType(st, i, s.type | 1);
                    b->setSubType(st, i, s.subType);
                    b->setLength(st, i, s.length);
                    b->setScale(st, i, s.scale);
                    b->setCharSet(st, i, s.charset);
                }
                d.inMeta = b->getMetadata(st);
            } catch (...) {
                // The builder is released on both paths. A failure propagates through fb::call as
                // DbError.
                b->release();
                throw;
            }
            b->release();
            d.inOffsets.resize(count);
            d.inNullOffsets.resize(count);
            for (unsigned i = 0; i < count; ++i) {
                d.inOffsets[i] = d.inMeta->getOffset(st, i);
                d.inNullOffsets[i] = d.inMeta->getNullOffset(st, i);
            }
            // The buffer is zeroed only when rebuilt. Each run then writes every slot's null flag
            // or value, and bytes left from a longer earlier text lie past the new length prefix.
            d.inBuf.assign(d.inMeta->getMessageLength(st), 0);
        });
        d.lastLayout = layout;
    }

    // Fill the message.
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = m_paramValues[static_cast<int>(i)];
        const InSlot& s = layout[i];
        unsigned char* p = d.inBuf.data() + d.inOffsets[i];
        short* nullFlag = reinterpret_cast<short*>(d.inBuf.data() + d.inNullOffsets[i]);
        if (!v.isValid() || v.isNull()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        switch (s.type) {
        case SQL_BOOLEAN:
            *p = v.toBool() ? 1 : 0;
            break;
        case SQL_INT64: {
            qint64 x;
            // The double is scaled by 10 to the power of -scale and rounded to the nearest whole
            // number, with halves going away from zero.
            if (s.scale < 0)
                x = static_cast<qint64>(std::llround(v.toDouble() * pow10(-s.scale)));
            else if (v.type() == QVariant::Bool)
                x = v.toBool() ? 1 : 0;
            else
                x = v.toLongLong();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.toDouble();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_TYPE_DATE: {
            const int x = engineDate(v.toDate());
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_TYPE_TIME: {
            const int x = engineTime(v.toTime());
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            const int day = engineDate(dt.date());
            const int time = engineTime(dt.time());
            // A timestamp is stored as two 4-byte words: the engine day first, then the time of
            // day.
            std::memcpy(p, &day, 4);
            std::memcpy(p + 4, &time, 4);
            break;
        }
        case SQL_BLOB: {
            const QByteArray data =
                v.type() == QVariant::ByteArray ? v.toByteArray() : v.toString().toUtf8();
            ISC_QUAD id;
            fb::call([&](auto* st) {
                // A new blob is created in this transaction and filled in 32 KiB segments, and the
                // message carries its id. An empty value gives a blob with no segments.
                Firebird::IBlob* blob = att->createBlob(st, tra, &id, 0, nullptr);
                try {
                    int pos = 0;
                    while (pos < data.size()) {
                        const int chunk = qMin(32768, data.size() - pos);
                        blob->putSegment(st, static_cast<unsigned>(chunk), data.constData() + pos);
                        pos += chunk;
                    }
                    blob->close(st);
                } catch (...) {
                    blob->release();
                    throw;
                }
            });
            std::memcpy(p, &id, sizeof(id));
            break;
        }
        default: { // SQL_VARYING
            const QByteArray data =
                v.type() == QVariant::ByteArray ? v.toByteArray() : v.toString().toUtf8();
            // Writes a 2-byte length prefix, then the bytes; slotFor() sized the slot to a power
            // of two at least this long.
            const unsigned short n = static_cast<unsigned short>(data.size());
            std::memcpy(p, &n, 2);
            std::memcpy(p + 2, data.constData(), n);
            break;
        }
        }
    }

    const bool isSelect =
        d.stmtType == isc_info_sql_stmt_select || d.stmtType == isc_info_sql_stmt_select_for_upd;
    Firebird::IMessageMetadata* inMeta = count > 0 ? d.inMeta : nullptr;
    void* inBuf = count > 0 ? d.inBuf.data() : nullptr;
    if (isSelect) {
        // A select opens a cursor, and its rows come from next(); its row count is 0.
        d.cursor = fb::call(
            [&](auto* st) { return d.stmt->openCursor(st, tra, inMeta, inBuf, d.outMeta, 0); });
        m_cursorOpen = true;
        d.affected = 0;
    } else {
        // Any other statement runs to completion. One with output columns returns its single row
        // straight into outBuf, and next() then reports that row once.
        const bool hasOut = !d.out.empty();
        fb::call([&](auto* st) {
            d.stmt->execute(st, tra, inMeta, inBuf, hasOut ? d.outMeta : nullptr,
                            hasOut ? d.outBuf.data() : nullptr);
        });
        // Asked of the engine only when wanted: on a server it is one more round trip.
        d.affected = -1;
        if (hasOut) {
            m_singletonPending = true;
            // The blob columns of that row are read at once, as for a fetched row.
            fetchBlobs();
        }
    }
}

qint64 Query::rowsAffected() const
{
    Impl& d = *m_impl;
    if (d.affected < 0) {
        if (!d.stmt)
            return 0;
        // The count is cached after the first request, so later calls cost nothing until the next
        // execute().
        d.affected =
            fb::call([&](auto* st) { return static_cast<qint64>(d.stmt->getAffectedRecords(st)); });
    }
    return d.affected;
}

bool Query::next()
{
    Impl& d = *m_impl;
    if (m_singletonPending) {
        m_singletonPending = false;
        return true; // the row execute() received; next() reports it once
    }
    if (!m_cursorOpen)
        return false;
    const int r = fb::call([&](auto* st) { return d.cursor->fetchNext(st, d.outBuf.data()); });
    // End of data, or any other result that is not OK, closes the cursor, so later calls return
    // false without touching the engine.
    if (r != Firebird::IStatus::RESULT_OK) {
        close();
        return false;
    }
    fetchBlobs();
    return true;
}

void Query::fetchBlobs()
{
    Impl& d = *m_impl;
    for (int i = 0; i < static_cast<int>(d.out.size()); ++i) {
        const OutField& o = d.out[static_cast<size_t>(i)];
        if (o.type != SQL_BLOB)
            continue;
        QByteArray& value = d.blobs[i];
        value.clear();
        // A NULL blob leaves its cached value empty, and value() returns null for it through
        // isNull().
        if (*reinterpret_cast<const short*>(d.outBuf.data() + o.nullOffset))
            continue;
        ISC_QUAD id;
        std::memcpy(&id, d.outBuf.data() + o.offset, sizeof(id));
        Firebird::IAttachment* att = database().handle();
        Firebird::ITransaction* tra = transaction().handle();
        fb::call([&](auto* st) {
            Firebird::IBlob* blob = att->openBlob(st, tra, &id, 0, nullptr);
            try {
                char buf[16384];
                for (;;) {
                    unsigned got = 0;
                    // Reads up to 16 KiB at a time. A partial segment also loops and appends; only
                    // RESULT_NO_DATA ends the blob.
                    const int r = blob->getSegment(st, sizeof(buf), buf, &got);
                    if (r == Firebird::IStatus::RESULT_NO_DATA)
                        break;
                    value.append(buf, static_cast<int>(got));
                }
                blob->close(st);
            } catch (...) {
                blob->release();
                throw;
            }
        });
    }
}

void Query::close()
{
    // A pending single row is forgotten even when no cursor is open.
    m_singletonPending = false;
    if (!m_cursorOpen)
        return;
    m_cursorOpen = false;
    Impl& d = *m_impl;
    if (d.cursor) {
        Firebird::IResultSet* c = d.cursor;
        // The pointer is cleared before closing, so after a failure the handle released below is
        // not released again by releaseAll().
        d.cursor = nullptr;
        try {
            fb::call([&](auto* st) { c->close(st); });
        } catch (const DbError&) {
            c->release();
            throw;
        }
    }
}

int Query::fieldIndex(const QString& name) const
{
    // Returns the first column whose alias matches without regard to case, or -1 when none does.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Query::isNull(int i) const
{
    const OutField& o = m_impl->out[static_cast<size_t>(i)];
    // A nonzero 2-byte flag means NULL. There is no range check here; value() does it before
    // calling.
    return *reinterpret_cast<const short*>(m_impl->outBuf.data() + o.nullOffset) != 0;
}

// Returns the stored integer without applying the scale, so a NUMERIC(9,2) holding 12.34 gives
// 1234. Types that are neither integers nor booleans go through rawDouble() and are truncated
// toward zero.
qint64 Query::rawInteger(int i) const
{
    const OutField& o = m_impl->out[static_cast<size_t>(i)];
    const unsigned char* p = m_impl->outBuf.data() + o.offset;
    switch (o.type) {
    case SQL_SHORT: {
        qint16 x;
        std::memcpy(&x, p, 2);
        return x;
    }
    case SQL_LONG: {
        qint32 x;
        std::memcpy(&x, p, 4);
        return x;
    }
    case SQL_INT64: {
        qint64 x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    default:
        return static_cast<qint64>(rawDouble(i));
    }
}

double Query::rawDouble(int i) const
{
    const OutField& o = m_impl->out[static_cast<size_t>(i)];
    const unsigned char* p = m_impl->outBuf.data() + o.offset;
    switch (o.type) {
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, 4);
        return static_cast<double>(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Scaled back: 1234 at scale -2 is 1234 / 100 = 12.34.
        return static_cast<double>(rawInteger(i)) / static_cast<double>(pow10(-o.scale));
    default:
        // Columns that are not numeric are converted through value().
        return value(i).toDouble();
    }
}

int Query::rawDate(int i) const
{
    const OutField& o = m_impl->out[static_cast<size_t>(i)];
    int x;
    std::memcpy(&x, m_impl->outBuf.data() + o.offset, 4);
    // Returns a Julian day, the form QDate::fromJulianDay() takes.
    return x + kJulianOfEngineEpoch;
}

int Query::rawTime(int i) const
{
    const OutField& o = m_impl->out[static_cast<size_t>(i)];
    int x;
    std::memcpy(&x, m_impl->outBuf.data() + o.offset, 4);
    // In engine units of 1/10000 second.
    return x;
}

qint64 Query::rawTimestamp(int i) const
{
    const OutField& o = m_impl->out[static_cast<size_t>(i)];
    int day, time;
    std::memcpy(&day, m_impl->outBuf.data() + o.offset, 4);
    std::memcpy(&time, m_impl->outBuf.data() + o.offset + 4, 4);
    // Julian day times units per day, plus the time: engine day 0 at 06:00 gives 2400001 ×
    // 864,000,000 + 216,000,000.
    return static_cast<qint64>(day + kJulianOfEngineEpoch) * kTimeUnitsPerDay + time;
}

QByteArray Query::rawText(int i) const
{
    const OutField& o = m_impl->out[static_cast<size_t>(i)];
    const char* p = reinterpret_cast<const char*>(m_impl->outBuf.data() + o.offset);
    switch (o.type) {
    case SQL_VARYING: {
        unsigned short n;
        std::memcpy(&n, p, 2);
        // VARCHAR: a 2-byte length, then that many bytes.
        return QByteArray(p + 2, n);
    }
    case SQL_TEXT: {
        // CHAR columns come padded with blanks; the value is what precedes them.
        int n = static_cast<int>(o.length);
        // Trailing NULs are trimmed as well, so a value that really ends in blanks loses them.
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
            --n;
        return QByteArray(p, n);
    }
    case SQL_BLOB:
        // The bytes fetchBlobs() cached for the current row.
        return m_impl->blobs[i];
    default:
        return value(i).toString().toUtf8();
    }
}

QVariant Query::value(int i) const
{
    // Throws for an index outside the row; a NULL column gives an invalid QVariant.
    if (i < 0 || i >= m_fields.size())
        throw DbError::usage(QStringLiteral("Geçersiz alan sırası: %1").arg(i));
    if (isNull(i))
        return QVariant();
    const FieldInfo& f = m_fields[i];
    switch (f.type) {
    case FieldType::Integer:
        return f.wide ? QVariant(rawInteger(i)) : QVariant(static_cast<int>(rawInteger(i)));
    case FieldType::Decimal:
    case FieldType::Double:
        return rawDouble(i);
    case FieldType::Text:
    case FieldType::Memo:
        // Text and text blobs decode as UTF-8; binary blobs come back as raw bytes.
        return QString::fromUtf8(rawText(i));
    case FieldType::Binary:
        return rawText(i);
    case FieldType::Date:
        return QDate::fromJulianDay(rawDate(i));
    case FieldType::Time:
        return timeFromEngine(rawTime(i));
    case FieldType::Timestamp: {
        const qint64 ts = rawTimestamp(i);
        // The combined number is split by division and remainder back into a Julian day and a
        // time.
        return QDateTime(QDate::fromJulianDay(ts / kTimeUnitsPerDay),
                         timeFromEngine(static_cast<int>(ts % kTimeUnitsPerDay)));
    }
    case FieldType::Boolean:
        return rawInteger(i) != 0;
    }
    return QVariant();
}

QVariant Query::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError::usage(QStringLiteral("Sorguda \"%1\" alanı yok.").arg(name));
    return value(i);
}

namespace {

// Runs a statement through the transaction's kept one of the same text, or a new one that
// is kept afterwards when it may be (reads and row changes); `use` reads what it needs.
template <typename Use>
auto runKept(Transaction& t, const QString& sql, const QVariantMap& params, Use use)
{
    std::unique_ptr<Query> own;
    Query* q = t.keptStatement(sql);
    if (q) {
        // Parameters left from the statement's last use are cleared, so a name missing from params
        // is sent as NULL.
        q->clearParams();
    } else {
        own = std::make_unique<Query>(t, sql);
        q = own.get();
    }
    q->setParams(params);
    q->execute();
    auto result = use(*q);
    // Closed before keeping, so a kept statement holds no open cursor.
    q->close();
    // Only a statement made here is handed over; one that was already kept stays where it is. If
    // execute() or use throws, a new statement is destroyed without being kept.
    if (own && own->isKeepable())
        t.keepStatement(std::move(own));
    return result;
}

} // namespace

void Query::exec(Transaction& t, const QString& sql, const QVariantMap& params)
{
    runKept(t, sql, params, [](Query&) { return 0; });
}

QVariant Query::scalar(Transaction& t, const QString& sql, const QVariantMap& params)
{
    return runKept(t, sql, params, [](Query& q) {
        // Gives an invalid QVariant when no row comes back or the statement has no columns; a NULL
        // value is invalid too.
        if (!q.next() || q.fieldCount() == 0)
            return QVariant();
        return q.value(0);
    });
}

bool Query::isKeepable() const
{
    // Reads, row changes and procedure calls may be kept; definition changes and every other type
    // are prepared anew each time.
    switch (m_impl->stmtType) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
        return true;
    default:
        return false;
    }
}

qint64 nextGeneratorValue(Transaction& t, const QString& generator)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // The name is spliced into the SQL text, so only a bare identifier that starts with an ASCII
    // letter is accepted and quoted names are rejected.
    if (!ident.match(generator).hasMatch())
        throw DbError::usage(QStringLiteral("Geçersiz üreteç adı: %1").arg(generator));
    return Query::scalar(
               t, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(generator))
        .toLongLong();
}

} // namespace db
