#pragma once

#include <QString>
#include <QVector>

#include <stdexcept>

namespace db {

// A failure reported by the Firebird engine (or by this layer, with no codes).
// Carries the engine's own text and its codes; describeError() turns it into
// the Turkish sentence the screens show.
class DbError : public std::runtime_error
{
public:
    enum class Kind
    {
        Other,
        LockConflict,
        ForeignKeyInUse,   // a row still referred to was to be deleted or changed
        ForeignKeyMissing, // a row refers to a master row that does not exist
        UniqueViolation,
        NumericOverflow,
        StringTruncation,
        DatabaseNotFound, // no such file (or folder)
        DatabaseDamaged,  // not a database, or one cut short or damaged
        DatabaseNoAccess, // the file's permissions keep the engine out
        DiskFull,
        LoginFailed,
        ServerUnreachable,
        ServerNotAnswering, // a server took the connection and did not answer in time
        DatabaseInUse,      // another process holds the file in an incompatible engine mode
        ChangedByOther,     // the row was changed by someone else since it was read
        DeletedByOther,     // the row was deleted by someone else since it was read
        Refused,            // a rule of the database refused the change, in its own Turkish words
        Usage               // a wrong call of this layer (no engine involved)
    };

    DbError(const QString& engineText, QVector<qint64> codes = {}, int sqlCode = 0);

    // The engine's text, several lines joined by "\n".
    const QString& engineText() const { return m_text; }
    // The engine's error codes (isc_* "gds" codes) in the order reported.
    const QVector<qint64>& codes() const { return m_codes; }
    // The first code, or 0.
    qint64 gdsCode() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    int sqlCode() const { return m_sqlCode; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }
    // The connection is gone for good (the server went away or shut it down): every
    // later statement on it fails the same way.
    bool connectionLost() const;
    Kind kind() const;
    // The database's own sentence of a refusal (Kind::Refused): the text of the exception its
    // trigger raised. Empty for any other failure.
    QString refusal() const;

    static DbError usage(const QString& text);
    // A change a rule of the program refuses, in the rule's own Turkish sentence (Kind::Refused).
    static DbError refused(const QString& sentence);

    // The operating system's error number of a failed file operation (errno), or 0.
    int osError() const { return m_osError; }
    void setOsError(int error) { m_osError = error; }
    // A save refused because another user changed or deleted the row meanwhile.
    static DbError changedByOther(const QString& detail = QString());
    static DbError deletedByOther(const QString& detail = QString());
    static DbError serverNotAnswering(const QString& detail, QVector<qint64> codes = {});

private:
    QString m_text;
    QVector<qint64> m_codes;
    int m_sqlCode = 0;
    int m_osError = 0;
    bool m_usage = false;
    Kind m_fixedKind = Kind::Other; // set by the factories that know the kind
};

// The Turkish sentence for a failure, with the engine's text kept beneath it.
QString describeError(const DbError& error);
// The same, for a database whose folder comes from a settings file: when that file is
// missing, a database not found is explained by it, and the headline names it.
QString describeError(const DbError& error, const QString& settingsFile);
// Only the Turkish sentence, without the engine's text.
QString turkishSentence(DbError::Kind kind);

} // namespace db
