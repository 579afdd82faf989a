/*
 * Derives PBKDF2-HMAC-SHA256 keys and stores them as '$'-separated text of scheme, iterations,
 * salt and key in base64. hash draws a random salt for hashWithSalt; verify reads the text back
 * through parse and derives again with its salt, iterations and key length. Text that does not
 * parse is compared with the password as plain bytes.
 */
#include "data/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

namespace data {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored value asking for more work than this is not ours (and would stall the login).
constexpr int kMaxIterations = 10000000;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Accepts exactly four parts with the known scheme, iterations from 1 to kMaxIterations, and salt
// and hash that decode as strict base64 to non-empty bytes; out may be null, which lets isHashed
// test the form alone, and *out is written only on success.
bool parse(const QString& stored, Parsed* out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto decode = [](const QString& text, QByteArray* bytes) {
        const auto r = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        *bytes = r.decoded;
        return r.decodingStatus == QByteArray::Base64DecodingStatus::Ok && !bytes->isEmpty();
    };
    Parsed p;
    p.iterations = iterations;
    if (!decode(parts[2], &p.salt) || !decode(parts[3], &p.hash))
        return false;
    if (out)
        *out = p;
    return true;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, static_cast<quint64>(length));
}

} // namespace

QString PasswordHash::hash(const QString& password, int iterations)
{
    // Four 32-bit words fill exactly the 16 salt bytes copied out below.
    QVector<quint32> words(kSaltBytes / 4);
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.constData()), kSaltBytes);
    return hashWithSalt(password, salt, iterations);
}

QString PasswordHash::hashWithSalt(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray key = derive(password, salt, iterations, kHashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool PasswordHash::isHashed(const QString& stored)
{
    return parse(stored, nullptr);
}

bool PasswordHash::verify(const QString& password, const QString& stored)
{
    Parsed p;
    if (!parse(stored, &p))
        return !stored.isEmpty() && constantTimeEquals(password.toUtf8(), stored.toUtf8());
    // The key is derived at the stored hash's own length, so the comparison is byte for byte.
    return constantTimeEquals(derive(password, p.salt, p.iterations, p.hash.size()), p.hash);
}

bool PasswordHash::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // Runs over the longer value whatever the contents, and folds the length
    // difference into the result.
    const int n = qMax(a.size(), b.size());
    // Starting from the XOR of the sizes makes values of different length unequal even when the
    // shorter is a zero-padded prefix of the longer.
    unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
    for (int i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

} // namespace data
