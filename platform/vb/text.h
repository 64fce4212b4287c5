#pragma once
// Text functions of the language over QString, 1-based, case-sensitive.
// Invalid arguments raise run-time error 5.
#include <QString>

namespace vb {

int len(const QString& s);
// Mid(s, start[, length]): start < 1 or length < 0 raise error 5; past the end gives "".
QString mid(const QString& s, int start);
QString mid(const QString& s, int start, int length);
// The Mid statement: overwrites characters from `start` in place, at most `length` of them
// (-1: no limit), never more than `repl` has nor beyond the end; the length stays.
// start < 1 or beyond the end raise error 5.
void mid_assign(QString& s, int start, int length, const QString& repl);
QString left(const QString& s, int length);
QString right(const QString& s, int length);
// Position of `find` in `s` from `start` on, 0 when not found.
int instr(const QString& s, const QString& find);
int instr(int start, const QString& s, const QString& find);
// Blanks (code 32) only; tabs and the no-break space stay.
QString trim(const QString& s);
QString ltrim(const QString& s);
QString rtrim(const QString& s);
// Character by character; a character keeps its case when the other one is not in code page 1252.
QString lcase(const QString& s);
QString ucase(const QString& s);
QString space(int n);
// String(n, ch): n times the first character of ch.
QString string_of(int n, QChar ch);
QString string_of(int n, const QString& ch);
// Every occurrence of `find`, from left to right; an empty `find` leaves `s` as it is.
QString replace(const QString& s, const QString& find, const QString& with);
// Code page 1252 code of the first character (63 "?" for one outside the code page).
int asc(const QString& s);
// Character of a code page 1252 code 0..255.
QString chr(int code);

} // namespace vb
