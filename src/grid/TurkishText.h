#pragma once

#include <QString>

namespace grid {

// Lower case the Turkish way: "I" to "ı", "İ" to "i", the rest as Unicode says.
// Filters compare folded texts, so "IŞIK" finds "ışık" and "İSTANBUL" "istanbul".
QString turkishFold(const QString& text);

// Orders folded texts in the Turkish alphabet (c < ç < d, g < ğ < h, ı < i,
// o < ö < p, s < ş < t, u < ü < v); negative, zero or positive.
int turkishCompare(const QString& a, const QString& b);

} // namespace grid
