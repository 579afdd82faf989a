#pragma once

#include <QString>

namespace data {

// Letter case the Turkish way: "I" pairs with "ı" and "İ" with "i", every other
// letter as Unicode has it. Folded texts compare without regard to case.
QString foldTurkish(const QString& text);
bool equalsIgnoringCase(const QString& a, const QString& b);
bool startsWithIgnoringCase(const QString& text, const QString& prefix);

} // namespace data
