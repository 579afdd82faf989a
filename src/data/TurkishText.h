#pragma once

#include <QByteArray>
#include <QString>

namespace data {

// Letter case the Turkish way: "I" pairs with "ı" and "İ" with "i", every other
// letter as Unicode has it. Folded texts compare without regard to case.
QString foldTurkish(const QString& text);
// Orders folded texts in the Turkish alphabet (c < ç < d, g < ğ < h, ı < i,
// o < ö < p, s < ş < t, u < ü < v; â, î, û as a, i, u); negative, zero or positive.
int compareTurkish(const QString& a, const QString& b);
bool equalsIgnoringCase(const QString& a, const QString& b);
bool startsWithIgnoringCase(const QString& text, const QString& prefix);

// The text of a settings file's bytes: UTF-8 when they are UTF-8, otherwise the Windows
// Turkish code page (windows-1254) that files written by hand or by older installations
// use.
QString textOfFile(const QByteArray& bytes);

} // namespace data
