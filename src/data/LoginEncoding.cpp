/*
 * Encodes a password into text of 6-bit symbols and back. encode first tries to map every
 * character to one byte of the Windows Turkish code page and otherwise puts a zero byte before the
 * UTF-8 bytes; encodeBytes then packs the bytes into symbols. decode unpacks them with decodeBytes
 * and picks the code page or UTF-8 by that leading zero byte. Both character tables are built
 * once, on first use.
 */
#include "data/LoginEncoding.h"

#include <QHash>
#include <QTextCodec>
#include <QVector>

namespace data {

namespace {

const char kUtf8Mark = '\0';

// The characters of the 256 codes of the Windows Turkish code page; the few codes
// it leaves undefined stand for the character of the same number.
const QVector<QChar>& codePage()
{
    static const QVector<QChar> table = [] {
        QVector<QChar> t(256);
        QTextCodec* codec = QTextCodec::codecForName("windows-1254");
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            // Without the codec every code maps to the character of the same number.
            const QString s = codec ? codec->toUnicode(&c, 1) : QString();
            // A code the codec does not turn into exactly one real character keeps its own number.
            t[b] = s.size() == 1 && s.at(0) != QChar::ReplacementCharacter
                       ? s.at(0)
                       : QChar(static_cast<ushort>(b));
        }
        return t;
    }();
    return table;
}

// The password in the code page; false when a character has no code there (or is zero).
bool toCodePage(const QString& password, QByteArray* bytes)
{
    static const QHash<QChar, char> codes = [] {
        QHash<QChar, char> h;
        const QVector<QChar>& t = codePage();
        // Code 0 is left out, so a zero character finds no code and sends the password to the
        // UTF-8 form.
        for (int b = 1; b < 256; ++b)
            h.insert(t.at(b), static_cast<char>(b));
        return h;
    }();
    bytes->clear();
    for (const QChar c : password) {
        const auto it = codes.constFind(c);
        if (it == codes.constEnd())
            return false;
        bytes->append(it.value());
    }
    return true;
}

QString fromCodePage(const QByteArray& bytes)
{
    const QVector<QChar>& t = codePage();
    QString s;
    s.reserve(bytes.size());
    for (const char b : bytes)
        s += t.at(static_cast<uchar>(b));
    return s;
}

// Drops a UTF-8 sequence cut off at the end (decoding may stop half-way).
QByteArray withoutCutCharacter(QByteArray bytes)
{
    int lead = bytes.size() - 1;
    int back = 0;
    // Walks back over at most three continuation bytes (10xxxxxx) to reach the lead byte.
    while (lead >= 0 && back < 3 && (static_cast<uchar>(bytes.at(lead)) & 0xC0) == 0x80) {
        --lead;
        ++back;
    }
    if (lead < 0)
        return bytes;
    const uchar c = static_cast<uchar>(bytes.at(lead));
    // The lead byte gives the sequence length: E2 needs 3 bytes, so "E2 82" at the end is cut
    // while "E2 82 AC" stays whole.
    const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (need > back + 1)
        bytes.truncate(lead);
    return bytes;
}

} // namespace

const QString& LoginEncoding::symbols()
{
    static const QString table =
        QStringLiteral("RVpo8gvMGLsF5wU/+Y4TmS02zW6OifK1ytab3JCxhdHXn7IErPkcluZe9ABDNQqj");
    return table;
}

QString LoginEncoding::encodeBytes(const QByteArray& bytes)
{
    const QString& table = symbols();
    QString out;
    // Each byte adds 8 bits and each symbol takes 6: 2 bytes give 16 bits, so (16+5)/6 = 3
    // symbols.
    out.reserve((bytes.size() * 8 + 5) / 6);
    unsigned accumulator = 0;
    int pending = 0;
    for (const char b : bytes) {
        accumulator = accumulator * 256 + static_cast<uchar>(b);
        pending += 8;
        // Fewer than 6 bits stay pending after each byte, so the accumulator never holds more than
        // 13 bits.
        while (pending >= 6) {
            pending -= 6;
            out += table.at(static_cast<int>(accumulator >> pending));
            accumulator &= (1u << pending) - 1;
        }
    }
    if (pending > 0)
        out += table.at(static_cast<int>(accumulator << (6 - pending)));
    return out;
}

QByteArray LoginEncoding::decodeBytes(const QString& text)
{
    const QString& table = symbols();
    QByteArray out;
    unsigned accumulator = 0;
    int pending = 0;
    for (const QChar c : text) {
        const int value = table.indexOf(c);
        if (value < 0)
            break;
        accumulator = accumulator * 64 + static_cast<unsigned>(value);
        pending += 6;
        // Three symbols give 18 bits: two bytes come out and the last 2 bits, the zeros
        // encodeBytes filled in, are dropped.
        if (pending >= 8) {
            pending -= 8;
            out += static_cast<char>((accumulator >> pending) & 0xFF);
            accumulator &= (1u << pending) - 1;
        }
    }
    return out;
}

QString LoginEncoding::encode(const QString& password)
{
    QByteArray bytes;
    if (toCodePage(password, &bytes))
        return encodeBytes(bytes);
    // A code-page result never begins with a zero byte, since toCodePage gives zero no code, so
    // decode can tell the two forms apart.
    return encodeBytes(QByteArray(1, kUtf8Mark) + password.toUtf8());
}

QString LoginEncoding::decode(const QString& text)
{
    const QByteArray bytes = decodeBytes(text);
    if (!bytes.startsWith(kUtf8Mark))
        return fromCodePage(bytes);
    const QByteArray utf8 = withoutCutCharacter(bytes.mid(1));
    QTextCodec::ConverterState state;
    const QString s =
        QTextCodec::codecForName("UTF-8")->toUnicode(utf8.constData(), utf8.size(), &state);
    // Bytes that fail as UTF-8 are read as Latin-1, one character per byte.
    return state.invalidChars == 0 ? s : QString::fromLatin1(utf8);
}

} // namespace data
