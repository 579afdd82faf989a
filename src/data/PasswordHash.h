#pragma once

#include <QByteArray>
#include <QString>

namespace data {

// Users' passwords as salted PBKDF2-HMAC-SHA256 hashes, stored as one self-describing
// text: "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
class PasswordHash
{
public:
    static constexpr int DefaultIterations = 60000;

    // A new hash with a fresh random salt.
    static QString hash(const QString& password, int iterations = DefaultIterations);
    // The same with a given salt (for fixtures that need a known value).
    static QString hashWithSalt(const QString& password, const QByteArray& salt, int iterations);

    // Whether the stored text is a hash of ours. Anything else is a password stored
    // as typed by an older installation.
    static bool isHashed(const QString& stored);

    // Whether the password matches the stored value: a hash is checked as one, a
    // plain value is compared as typed (exact, case-sensitive), so that the login can
    // accept it once and replace it by a hash. Both comparisons take constant time.
    static bool verify(const QString& password, const QString& stored);

    // Byte comparison whose time does not depend on where the values differ.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
};

} // namespace data
