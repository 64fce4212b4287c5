#pragma once
// Text of files: code page 1252, byte for byte.
#include <QByteArray>
#include <QString>

namespace sys {

// One byte per character; a character outside the code page becomes "?" (a surrogate pair
// counts as one character).
QByteArray encode_1252(const QString& text);
// One character per byte; every byte has a character, so decode then encode gives the bytes back.
QString decode_1252(const QByteArray& bytes);

} // namespace sys
