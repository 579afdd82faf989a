/*
 * Formats numbers through picture strings and reads typed numbers back, with "." between thousands
 * and "," before decimals on screen. A picture holds up to three sections split at ";" outside
 * quotes: positive, negative and zero. Each section is parsed into tokens, toDigits turns the
 * value into rounded decimal digits, and applySection lays those digits into the placeholders.
 * parseNumber accepts the same separators, and editableNumber offers a shown text for editing only
 * when it reads back to the value.
 */
#include "data/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace data {

namespace {

// On screen the separators are the other way round from the picture: a picture's "," asks for
// grouping shown as "." and its "." places a "," here.
const QChar kThousands = QLatin1Char('.');
const QChar kDecimal = QLatin1Char(',');

// One piece of a picture section.
struct Token
{
    enum Kind
    {
        Zero,  // "0": a digit shown even when zero
        Hash,  // "#": a digit shown only when needed
        Point, // ".": where the decimal separator goes
        Text   // shown as it stands
    };
    Kind kind;
    QString text;
};

struct Section
{
    QVector<Token> tokens;
    bool grouping = false;
    bool hasDigits = false;
};

// Splits a picture into its sections at ";" outside quotes.
QStringList splitSections(const QString& picture)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            // Inside quotes a ";" is kept as text; the quote characters stay in the section for
            // parseSection to read.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last section is added even when empty, so "a;" gives two sections and a picture without
    // ";" gives one.
    sections << current;
    return sections;
}

Section parseSection(const QString& text)
{
    Section s;
    bool pointSeen = false;
    auto addText = [&s](const QString& t) {
        if (!s.tokens.isEmpty() && s.tokens.last().kind == Token::Text)
            s.tokens.last().text += t;
        else
            s.tokens.append({Token::Text, t});
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as text.
            addText(text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (c == QLatin1Char('0')) {
            s.tokens.append({Token::Zero, QString()});
            s.hasDigits = true;
        } else if (c == QLatin1Char('#')) {
            s.tokens.append({Token::Hash, QString()});
            s.hasDigits = true;
        } else if (c == QLatin1Char('.') && !pointSeen) {
            s.tokens.append({Token::Point, QString()});
            pointSeen = true;
        } else if (c == QLatin1Char(',')) {
            s.grouping = true; // asks for grouping wherever it stands; never shown
        } else {
            addText(QString(c));
        }
    }
    return s;
}

// The absolute value as decimal digits rounded half away from zero to the given
// decimals. Works on the value's 15 significant digits, so 1.005 rounds to 1.01
// as a reader expects, not to 1.00 as its binary form would.
void toDigits(double value, int decimals, QString* intDigits, QString* fracDigits)
{
    char buf[64];
    // Fifteen significant digits in scientific form: 1.005 prints as 1.00500000000000e+00, and
    // those decimal digits then round exactly.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const QString s = QString::fromLatin1(buf);
    const int e = s.indexOf(QLatin1Char('e'));
    QString mantissa = s.left(e);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = s.mid(e + 1).toInt();

    // digits with the decimal point after `pointAt` of them
    QString digits = mantissa;
    // For 0.0123 the exponent is -2, so pointAt is -1, two zeros are prepended to "123..." and the
    // point falls after the first digit: 0.0123.
    int pointAt = exponent + 1;
    if (pointAt <= 0) {
        digits.prepend(QString(1 - pointAt, QLatin1Char('0')));
        pointAt = 1;
    }
    const int keep = pointAt + decimals;
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    // Rounding looks only at the first dropped digit; since it works on decimal digits of the
    // absolute value, a 5 rounds away from zero.
    const bool roundUp = digits.size() > keep && digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // A carry past every digit, as 9.995 to two decimals, adds a leading 1 and moves the
        // point: 10.00.
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointAt;
        }
    }
    QString ip = digits.left(pointAt);
    // Leading zeros are removed, so a value below one has no integer digits and the section's "0"
    // placeholders put back the ones it asks for.
    while (ip.startsWith(QLatin1Char('0')))
        ip.remove(0, 1);
    *intDigits = ip; // empty for a value below one
    *fracDigits = digits.mid(pointAt);
}

// Lays the digits of |value| into the placeholders of one section.
QString applySection(const Section& s, double value)
{
    int intPlaces = 0, intMin = 0, fracPlaces = 0, fracMin = 0;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (const Token& t : s.tokens) {
        if (t.kind == Token::Point) {
            afterPoint = true;
        } else if (t.kind == Token::Zero || t.kind == Token::Hash) {
            if (afterPoint) {
                ++fracPlaces;
                // fracMin is the position of the last "0" after the point, so ".0#0" keeps three
                // decimals and ".0##" at least one.
                if (t.kind == Token::Zero)
                    fracMin = fracPlaces;
            } else {
                ++intPlaces;
                // Before the point, every placeholder from the first "0" on is required: "#0##"
                // always shows at least three digits.
                zeroSeen = zeroSeen || t.kind == Token::Zero;
                if (zeroSeen)
                    ++intMin;
            }
        }
    }

    QString intDigits, fracDigits;
    toDigits(value, fracPlaces, &intDigits, &fracDigits);
    if (intDigits.size() < intMin)
        intDigits.prepend(QString(intMin - intDigits.size(), QLatin1Char('0')));
    // Trailing zeros beyond the required decimals are dropped: 2.50 with ".0#" shows 2,5.
    while (fracDigits.size() > fracMin && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    const int len = intDigits.size();
    QString out;
    auto putDigit = [&](int k) {
        out += intDigits.at(k);
        const int below = len - 1 - k;
        // A dot follows each digit that has a positive multiple of three digits after it: 1234567
        // shows 1.234.567.
        if (s.grouping && below > 0 && below % 3 == 0)
            out += kThousands;
    };
    int intIndex = 0;  // placeholder number before the point
    int fracIndex = 0; // placeholder number after the point
    afterPoint = false;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Token::Text:
            out += t.text;
            break;
        case Token::Point:
            afterPoint = true;
            // The comma is left out when no decimal digits remain, so 3 with ",0.##" shows 3.
            if (!fracDigits.isEmpty())
                out += kDecimal;
            break;
        case Token::Zero:
        case Token::Hash:
            if (afterPoint) {
                if (fracIndex < fracDigits.size())
                    out += fracDigits.at(fracIndex);
                ++fracIndex;
            } else {
                // Digits beyond the placeholders all go at the first one.
                const int first = len - intPlaces + intIndex;
                // first is the digit for this placeholder, counted from the right: for 12345 with
                // "0.00" it is 4, so the one placeholder also writes digits 0 to 3 before it.
                if (intIndex == 0)
                    for (int k = 0; k < first; ++k)
                        putDigit(k);
                // With more placeholders than digits, first is negative and the placeholder shows
                // nothing.
                if (first >= 0)
                    putDigit(first);
                ++intIndex;
            }
            break;
        }
    }
    return out;
}

bool roundsToZero(double value, const Section& s)
{
    int fracPlaces = 0;
    bool afterPoint = false;
    for (const Token& t : s.tokens) {
        if (t.kind == Token::Point)
            afterPoint = true;
        else if (afterPoint && (t.kind == Token::Zero || t.kind == Token::Hash))
            ++fracPlaces;
    }
    QString i, f;
    toDigits(value, fracPlaces, &i, &f);
    // True when the value shows as zero at the section's decimals, as -0.004 with two decimals.
    return i.isEmpty() && f.count(QLatin1Char('0')) == f.size();
}

QString plainNumber(double value)
{
    // Up to 15 significant digits with the point turned into a comma, and no grouping.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), kDecimal);
    return s;
}

bool allDigits(const QString& s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Digits with thousands dots between them. The groups need not be of three: a dot
// typed into "1.500" or a digit taken out of it leaves "1.5000" or "1.50", and the
// dots still only group. A dot at either end or two in a row say nothing clear.
bool readIntegerPart(const QString& s, QString* digits)
{
    // Rejects a dot at either end and two dots in a row, as in ".500", "1." or "1..5".
    if (s.startsWith(kThousands) || s.endsWith(kThousands) || s.contains(QStringLiteral("..")))
        return false;
    QString d = s;
    d.remove(kThousands);
    if (!allDigits(d))
        return false;
    *digits = d;
    return true;
}

} // namespace

QString formatNumber(double value, const QString& picture)
{
    if (!std::isfinite(value))
        return QString();
    if (picture.isEmpty())
        return plainNumber(value);
    const QStringList texts = splitSections(picture);
    const Section positive = parseSection(texts.at(0));
    // A negative value that rounds to zero counts as not negative, so -0.001 with ",0.00" shows
    // 0,00 and not -0,00.
    const bool negative = value < 0 && !roundsToZero(value, positive);
    // The zero section is used only when present and non-empty, and is laid out with 0.0.
    if (!negative && texts.size() > 2 && !texts.at(2).isEmpty() && roundsToZero(value, positive))
        return applySection(parseSection(texts.at(2)), 0.0);
    if (negative && texts.size() > 1 && !texts.at(1).isEmpty()) {
        // The negative section says itself where a sign goes, if anywhere.
        return applySection(parseSection(texts.at(1)), value);
    }
    // applySection works on the absolute value, so without a negative section the sign is put in
    // front of the positive layout.
    return (negative ? QStringLiteral("-") : QString()) + applySection(positive, value);
}

QString formatNumber(const QVariant& value, const QString& picture)
{
    // A null, invalid or non-numeric variant gives an empty string, not "0".
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? formatNumber(d, picture) : QString();
}

QString editableNumber(const QVariant& value, const QString& shown)
{
    if (!value.isValid() || value.isNull())
        return shown;
    const double wanted = value.toDouble();
    const auto readsBack = [wanted](const QString& text) {
        double back = 0;
        return parseNumber(text, &back) &&
               std::fabs(back - wanted) <= 1e-9 * std::max(1.0, std::fabs(wanted));
    };
    // The shown text is kept when it reads back; when the display rounded, as 1.23456 shown as
    // "1,23", up to ten decimals are offered ("1,23456").
    if (readsBack(shown))
        return shown;
    const QString exact = formatNumber(wanted, QStringLiteral(",0.##########")).trimmed();
    return readsBack(exact) ? exact : shown;
}

bool parseNumber(const QString& text, double* value)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        // One sign at most, with blanks allowed after it: "- 5" reads as -5.
        negative = s.at(0) == QLatin1Char('-');
        s = s.mid(1).trimmed();
    }
    if (s.isEmpty())
        return false;

    const int comma = s.indexOf(kDecimal);
    // A second comma makes the text unreadable.
    if (comma >= 0 && s.indexOf(kDecimal, comma + 1) >= 0)
        return false;
    const QString whole = comma >= 0 ? s.left(comma) : s;
    const QString fracPart = comma >= 0 ? s.mid(comma + 1) : QString();
    QString intPart;
    if (!readIntegerPart(whole, &intPart) || !allDigits(fracPart) ||
        (intPart.isEmpty() && fracPart.isEmpty()))
        return false;

    bool ok = false;
    const QString c = (intPart.isEmpty() ? QStringLiteral("0") : intPart) +
                      (fracPart.isEmpty() ? QString() : QLatin1Char('.') + fracPart);
    const double d = c.toDouble(&ok);
    // A value too large for a double is refused.
    if (!ok || !std::isfinite(d))
        return false;
    if (value)
        *value = negative ? -d : d;
    return true;
}

QString unreadableNumberMessage(const QString& text)
{
    return QStringLiteral("\"%1\" bir sayı olarak okunamadı.\n\n"
                          "Sayıları binlik ayırıcı nokta, ondalık ayırıcı virgül olacak "
                          "şekilde yazınız (örnek: 1.234,56).")
        .arg(text.trimmed());
}

QString formatDate(const QVariant& value)
{
    QDate d;
    // A date-time gives its date part; any other variant goes through toDate, and an invalid date
    // shows as an empty string.
    if (value.type() == QVariant::DateTime)
        d = value.toDateTime().date();
    else
        d = value.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString formatTime(const QVariant& value)
{
    QTime t;
    // A date-time gives its time part; an invalid time shows as an empty string.
    if (value.type() == QVariant::DateTime)
        t = value.toDateTime().time();
    else
        t = value.toTime();
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

bool isNumber(const QVariant& v)
{
    // Only the listed integer and floating types count; a string holding digits does not.
    switch (static_cast<QMetaType::Type>(v.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace data
