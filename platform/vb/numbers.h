#pragma once
// Number functions of the language. The decimal point is always ".", whatever the locale.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vb {

// Val: the number at the start of `s` ("" and "ab" give 0). Blanks, tabs and line feeds are
// skipped anywhere; a sign, digits, one ".", an exponent (E or D), or "&H"/"&O" with hex or
// octal digits. Stops at the first other character. A result too large raises error 6.
double val(const QString& s);
// IsNumeric: blanks, an optional sign, digits with at most one "." (at least one digit), an
// optional exponent, blanks; or an "&H"/"&O" number. "" is not numeric.
bool is_numeric(const QString& s);

// Str: a leading blank for a number >= 0, "-" for a negative one. Doubles with up to 15
// significant digits, trailing zeros dropped, no "0" before the point (" .5"); exponent form
// ("1E+15", "1E-05") outside 1E-4 <= |x| < 1E15.
QString str(int n);
QString str(qint64 n);
QString str(double x);
// CStr: as Str without the leading blank, and with a "0" before a leading point ("0.5").
QString cstr(int n);
QString cstr(qint64 n);
QString cstr(double x);

// CInt/CLng: round half to even; error 6 outside -32768..32767 / the 32-bit range.
// From text: error 13 when the text is not numeric.
int cint(double x);
int cint(const QString& s);
int clng(double x);
int clng(const QString& s);
// Int (floor) and Fix (toward zero).
double int_(double x);
double fix(double x);

// Format with a pattern of zeros ("0", "00", "0000"): at least that many digits; the value is
// rounded half away from zero. Other number patterns raise error 5.
QString format(double value, const QString& pattern);
// Format of a date/time with "d", "dd", "m", "mm", "yy", "yyyy", "h", "hh", "n", "nn", "s",
// "ss" ("m"/"mm" right after an hour or before seconds are minutes); other characters stand
// as they are. A date alone has the time 00:00:00, a time alone the date 30.12.1899.
QString format(const QDateTime& value, const QString& pattern);
QString format(const QDate& value, const QString& pattern);
QString format(const QTime& value, const QString& pattern);

} // namespace vb
