#include "data/TurkishText.h"

namespace data {

QString foldTurkish(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('I'))
            out += QChar(0x0131);    // ı
        else if (c == QChar(0x0130)) // İ
            out += QLatin1Char('i');
        else
            out += c.toLower();
    }
    return out;
}

bool equalsIgnoringCase(const QString& a, const QString& b)
{
    return a.size() == b.size() && foldTurkish(a) == foldTurkish(b);
}

bool startsWithIgnoringCase(const QString& text, const QString& prefix)
{
    return foldTurkish(text).startsWith(foldTurkish(prefix));
}

} // namespace data
