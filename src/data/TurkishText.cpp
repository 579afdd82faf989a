#include "data/TurkishText.h"

#include <QTextCodec>

namespace data {

// Fast path for ASCII: the filter row folds every shown cell of a long list.
QString foldTurkish(const QString& text)
{
    QString out(text);
    QChar* p = out.data();
    for (int i = 0, n = out.size(); i < n; ++i) {
        const ushort c = p[i].unicode();
        if (c < 0x80) {
            if (c == 'I')
                p[i] = QChar(0x0131);
            else if (c >= 'A' && c <= 'Z')
                p[i] = QChar(ushort(c + 32));
        } else if (c == 0x0130) {
            p[i] = QLatin1Char('i');
        } else {
            p[i] = p[i].toLower();
        }
    }
    return out;
}

namespace {

// Weights that put the Turkish letters right after (ı: right before) their Latin base; the
// circumflexed vowels of loanwords (kâr, hâlâ, millî, Ûmit) count as their plain vowel.
inline unsigned weight(ushort c)
{
    switch (c) {
    case 0x00E2:
        return 'a' * 4u; // â
    case 0x00EE:
        return 'i' * 4u; // î
    case 0x00FB:
        return 'u' * 4u; // û
    case 0x00E7:
        return 'c' * 4u + 1; // ç
    case 0x011F:
        return 'g' * 4u + 1; // ğ
    case 0x0131:
        return 'i' * 4u - 1; // ı
    case 0x00F6:
        return 'o' * 4u + 1; // ö
    case 0x015F:
        return 's' * 4u + 1; // ş
    case 0x00FC:
        return 'u' * 4u + 1; // ü
    default:
        return c * 4u;
    }
}

} // namespace

int compareTurkish(const QString& a, const QString& b)
{
    const int n = qMin(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (int i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const unsigned wa = weight(pa[i].unicode());
        const unsigned wb = weight(pb[i].unicode());
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() - b.size();
}

bool equalsIgnoringCase(const QString& a, const QString& b)
{
    return a.size() == b.size() && foldTurkish(a) == foldTurkish(b);
}

bool startsWithIgnoringCase(const QString& text, const QString& prefix)
{
    return foldTurkish(text).startsWith(foldTurkish(prefix));
}

QString textOfFile(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    const QString s =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0)
        return s;
    if (QTextCodec* cp1254 = QTextCodec::codecForName("windows-1254"))
        return cp1254->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace data
