#pragma once

#include <QString>
#include <QVariant>

namespace data {

// The pictures the screens share, by what they show.
namespace pictures {
inline const QString Whole = QStringLiteral(",0;-,0"); // 12.345
// A space after a positive number, as the display formats of the settings write them.
inline const QString WholeSpaced = QStringLiteral(",0 ;-,0"); // "12.345 "
inline const QString TwoDecimalsSpaced = QStringLiteral(",0.00 ;-,0.00");
inline const QString TwoDecimals = QStringLiteral(",0.00;-,0.00"); // 12.345,68
inline const QString Kilometres = QStringLiteral(",0 Km;-,0");     // 12.345 Km
inline const QString Hours = QStringLiteral(",0 Saat;-,0");        // 12.345 Saat
inline const QString Grouped = QStringLiteral(",0");               // a count: 12.345
} // namespace pictures

// The program-wide picture formats (",0.00 ;-,0.00", ",0 LT ;-,0 ", ",0 Km;-,0", ...):
// "," asks for thousands grouping, each "0" a digit shown even when zero, "#" a digit
// shown only when needed, "." the place of the decimal separator, the part after ";"
// is for negative values (with no minus sign of its own unless written there), and
// every other character is shown as it stands. The separators are "." for thousands
// and "," for decimals. Values are rounded half away from zero to the decimals the
// picture shows.
QString formatNumber(double value, const QString& picture);
// An empty or invalid value gives the empty text.
QString formatNumber(const QVariant& value, const QString& picture);

// The text an editor opens with: `shown` (the value in the editor's picture) when it
// reads back as the value, else the value with as many decimals as it needs (up to
// ten), so an editor never shows a stored number rounded and a user who changes one
// digit does not lose the decimals he could not see.
QString editableNumber(const QVariant& value, const QString& shown);

// Reads a number typed the Turkish way ("1.234,5", "1234,5", "-12", " 3 "). A "." is
// always a thousands separator, also where the groups are no longer of three after
// typing ("1.5000" is 15000, "12.5" is 125); the "," is the only decimal separator.
// False for anything else (a dot after the comma or at either end of the digits, two
// dots or two commas, letters); an empty text is not a number.
bool parseNumber(const QString& text, double* value);
// What an editor says when it refuses a typed text parseNumber cannot read.
QString unreadableNumberMessage(const QString& text);

// Dates and times as the program shows them: dd.MM.yyyy and HH:mm.
QString formatDate(const QVariant& value);
QString formatTime(const QVariant& value);

// Whether a value holds a number (an integer of any width or a floating point), as
// against text, a date or nothing.
bool isNumber(const QVariant& v);

} // namespace data
