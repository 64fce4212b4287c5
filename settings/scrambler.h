#pragma once
// The reversible scrambler of the key files. Character codes 32..255 (code page 1252) fall
// into eight bands of 28 codes. A character of the lowest band becomes one offset character;
// any other becomes its band's marker followed by the offset character. Offset characters are
// the control characters 1..31 without LF, CR and 26; markers are printable and never a
// double quote, so a scrambled text always fits in one quoted field on one line.
#include <QString>
#include <optional>

namespace planner::scrambler {

// A double quote or a control character becomes a blank first, a character outside the
// code page "?".
QString scramble(const QString& text);
// nullopt when the text holds anything the scrambler cannot have written.
std::optional<QString> unscramble(const QString& text);

} // namespace planner::scrambler
