#pragma once

#include <QByteArray>
#include <QString>

namespace data {

// The reversible encoding under which Acilis.ini keeps the remembered password.
// It hides the password from a casual look, nothing more.
//
// Bytes are packed into 6-bit symbols, most significant bits first, through a
// table of the 64 symbols 0-9, A-Z, a-z, "+" and "/" in an order of our own; the
// last symbol carries the leftover bits left-aligned with zeros below, and there
// is no padding (n bytes give ceil(8n/6) symbols). Decoding stops at the first
// character outside the table and keeps what it has produced; bits left over at
// the end are dropped.
//
// Which bytes a password becomes. Older installations stored each character's
// 8-bit code in the Windows Turkish code page (windows-1254, where ş, ğ, ı, İ,
// Ş, Ğ have codes of their own), so:
// - a password whose characters all have a code there is encoded one byte per
//   character in that code page, exactly as older installations did;
// - any other password is encoded as a zero byte followed by its UTF-8 bytes.
//   A typed password never holds a zero character, so the leading zero byte
//   marks this form without doubt (a password that does hold one takes it too).
// Decoding reads bytes that begin with the zero byte as UTF-8 (a character cut
// off at the end is dropped; bytes that are no UTF-8 at all read as Latin-1),
// and every other value in the Windows Turkish code page, so files written by
// older installations read as they were meant.
class LoginEncoding
{
public:
    // The 64 symbols; symbol value v is the character at position v.
    static const QString& symbols();

    static QString encodeBytes(const QByteArray& bytes);
    static QByteArray decodeBytes(const QString& text);

    static QString encode(const QString& password);
    static QString decode(const QString& text);
};

} // namespace data
