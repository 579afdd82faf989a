#include "data/LoginEncoding.h"

#include <QTextCodec>

namespace data {

namespace {

const char kUtf8Mark = '\0';

bool fitsLatin1(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() == 0 || c.unicode() > 255)
            return false;
    return true;
}

// Drops a UTF-8 sequence cut off at the end (decoding may stop half-way).
QByteArray withoutCutCharacter(QByteArray bytes)
{
    int lead = bytes.size() - 1;
    int back = 0;
    while (lead >= 0 && back < 3 && (static_cast<uchar>(bytes.at(lead)) & 0xC0) == 0x80) {
        --lead;
        ++back;
    }
    if (lead < 0)
        return bytes;
    const uchar c = static_cast<uchar>(bytes.at(lead));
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
    out.reserve((bytes.size() * 8 + 5) / 6);
    unsigned accumulator = 0;
    int pending = 0;
    for (const char b : bytes) {
        accumulator = accumulator * 256 + static_cast<uchar>(b);
        pending += 8;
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
    if (fitsLatin1(password))
        return encodeBytes(password.toLatin1());
    return encodeBytes(QByteArray(1, kUtf8Mark) + password.toUtf8());
}

QString LoginEncoding::decode(const QString& text)
{
    const QByteArray bytes = decodeBytes(text);
    if (!bytes.startsWith(kUtf8Mark))
        return QString::fromLatin1(bytes);
    const QByteArray utf8 = withoutCutCharacter(bytes.mid(1));
    QTextCodec::ConverterState state;
    const QString s =
        QTextCodec::codecForName("UTF-8")->toUnicode(utf8.constData(), utf8.size(), &state);
    return state.invalidChars == 0 ? s : QString::fromLatin1(utf8);
}

} // namespace data
