#include "ui/NumberInput.h"

#include <cmath>
#include <limits>

#include "data/NumberFormat.h"

namespace ui {

namespace {

// The engine's storage types of whole numbers and NUMERICs.
constexpr int kSqlShort = 500;
constexpr int kSqlLong = 496;
constexpr int kSqlInt64 = 580;

int storageBits(const db::FieldInfo& field)
{
    switch (field.sqlType) {
    case kSqlShort:
        return 16;
    case kSqlLong:
        return 32;
    case kSqlInt64:
        return 64;
    default:
        // A memory table's field says only whether it is wide.
        return field.wide || field.type == db::FieldType::Decimal ? 64 : 32;
    }
}

// The exact limit of a field (its raw whole number at the field's scale), grouped as
// the program shows numbers: doubles would round the 19 digits of a 64-bit limit.
QString limitText(qint64 raw, int scale)
{
    QString digits = QString::number(raw);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    if (digits.size() <= scale)
        digits.prepend(QString(scale - digits.size() + 1, QLatin1Char('0')));
    QString whole = digits.left(digits.size() - scale);
    const QString fraction = digits.mid(digits.size() - scale);
    for (int at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + whole +
           (scale > 0 ? QLatin1Char(',') + fraction : QString());
}

} // namespace

bool fieldRange(const db::FieldInfo& field, double* lowest, double* highest)
{
    if (field.type != db::FieldType::Integer && field.type != db::FieldType::Decimal)
        return false;
    const int bits = storageBits(field);
    const double scale = std::pow(10.0, field.type == db::FieldType::Decimal ? field.scale : 0);
    // 2^63 - 1 is no double; the largest double below 2^63 stands in for it.
    const double top =
        bits == 64 ? std::nextafter(std::ldexp(1.0, 63), 0.0) : std::ldexp(1.0, bits - 1) - 1;
    const double bottom = -std::ldexp(1.0, bits - 1);
    *highest = top / scale;
    *lowest = bottom / scale;
    return true;
}

bool fieldRangeText(const db::FieldInfo& field, QString* lowest, QString* highest)
{
    if (field.type != db::FieldType::Integer && field.type != db::FieldType::Decimal)
        return false;
    const int bits = storageBits(field);
    const int decimals = field.type == db::FieldType::Decimal ? field.scale : 0;
    const qint64 top =
        bits == 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << (bits - 1)) - 1;
    *lowest = limitText(-top - 1, decimals);
    *highest = limitText(top, decimals);
    return true;
}

bool readTypedNumber(const QString& text, const db::FieldInfo* field, double* value,
                     QString* refusal)
{
    double v = 0;
    if (!data::parseNumber(text, &v)) {
        if (refusal)
            *refusal = data::unreadableNumberMessage(text);
        return false;
    }
    double lowest = 0;
    double highest = 0;
    if (field && fieldRange(*field, &lowest, &highest)) {
        const int decimals = field->type == db::FieldType::Decimal ? field->scale : 0;
        // What the field stores: the value at its precision.
        const double f = std::pow(10.0, decimals);
        const double stored = std::round(v * f) / f;
        if (stored < lowest || stored > highest) {
            if (refusal) {
                QString low;
                QString high;
                fieldRangeText(*field, &low, &high);
                *refusal = QStringLiteral("\"%1\" bu alana sığmıyor.\n\n"
                                          "Girilebilecek değerler %2 ile %3 arasındadır.")
                               .arg(text.trimmed(), low, high);
            }
            return false;
        }
    }
    *value = v;
    return true;
}

} // namespace ui
