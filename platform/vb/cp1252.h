#pragma once
// Code page 1252 <-> Unicode, byte for byte.
#include <QChar>

namespace vb {

// The character of a code page 1252 byte. The five undefined codes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same number, so every byte round-trips.
QChar cp1252_to_unicode(unsigned char byte);

// The byte of a character; *ok (when given) is false and '?' returned when it has none.
unsigned char unicode_to_cp1252(QChar ch, bool* ok = nullptr);

} // namespace vb
