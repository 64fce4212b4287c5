/*
 * Implements the language's number functions: Val and IsNumeric read text, Str and CStr print
 * doubles, CInt and CLng round, and Format handles zero patterns and date/time patterns. Val and
 * IsNumeric share radix_prefix and decimal_prefix, so both accept the same number shapes. Val
 * reads only the leading number after dropping whitespace, while IsNumeric needs the trimmed text
 * to be one whole number. Printing goes through significant_digits, which rounds to 15 digits, and
 * unsigned_text, which picks plain or exponent form. Bad input raises the language's run-time
 * errors: 6 for out of range or not finite, 13 for text that is not numeric, 5 for an unsupported
 * pattern.
 */
#include "platform/vb/numbers.h"

#include "platform/vb/error.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace vb {

namespace {

bool is_digit(QChar c, int base)
{
    // toUpper lets lowercase a-f count as hex digits. A decimal digit counts only below the base,
    // so '8' - '0' = 8 is not < 8 and ends an octal number.
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0' < base;
    // Letters are digits only in base 16; in base 10 or 8 they end the number.
    return base == 16 && u >= u'A' && u <= u'F';
}

// Length of the "&H"/"&O" number at the start of s (0 when there is none); sets base.
qsizetype radix_prefix(const QString& s, int& base)
{
    // Text shorter than two characters or not starting with "&" returns 0 and leaves base as the
    // caller set it.
    if (s.size() < 2 || s[0] != u'&')
        return 0;
    const QChar kind = s[1].toUpper();
    // Any other letter after "&" gives base 0 and length 0, so "&X1" goes on to decimal parsing,
    // which finds no digit at "&".
    base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    return base ? 2 : 0;
}

// Length of the decimal number at the start of s: sign, digits, one point, exponent.
// `digits` tells whether the mantissa had any digit.
qsizetype decimal_prefix(const QString& s, bool& digits)
{
    qsizetype i = 0;
    digits = false;
    // The sign is taken once, only at the very start.
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool point = false;
    // A second point ends the mantissa: "1.2.3" stops at the second ".", giving length 3.
    for (; i < s.size(); ++i) {
        if (is_digit(s[i], 10))
            digits = true;
        else if (s[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    // An exponent is looked for only after a mantissa with a digit; val turns a D into E before
    // converting.
    if (digits && i < s.size() && QStringLiteral("EeDd").contains(s[i])) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        // The exponent is taken only when a digit follows E and its sign. Otherwise i stays at the
        // mantissa's end, so "12E" and "12E+" both give length 2.
        if (j < s.size() && is_digit(s[j], 10)) {
            while (j < s.size() && is_digit(s[j], 10))
                ++j;
            i = j;
        }
    }
    return i;
}

double check_finite(double x)
{
    if (!std::isfinite(x))
        raise(6);
    return x;
}

// Digits of |x| with 15 significant digits, trailing zeros dropped, and the decimal exponent
// of the first digit.
void significant_digits(double x, QString& digits, int& exponent)
{
    char buffer[40];
    // "%.14e" gives one digit before the point and 14 after, 15 significant digits in all, rounded
    // by snprintf: 1234.5 gives "1.23450000000000e+03".
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(u'e');
    // Continuing the example, digits becomes "123450000000000", trimmed to "12345" below, and
    // exponent is 3.
    digits = text.left(e).remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    exponent = text.mid(e + 1).toInt();
}

// The number as Str shows it, without the leading blank or sign.
QString unsigned_text(double x)
{
    if (x == 0)
        return QStringLiteral("0");
    QString digits;
    int e = 0;
    significant_digits(x, digits, e);
    // Exponent form below 1E-4 or from 1E15 up, with at least two exponent digits: 1E15 gives
    // digits "1", e 15, "1E+15"; 0.00001 gives "1E-05".
    if (e < -4 || e >= 15) {
        QString out = digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        return out + (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
            + QStringLiteral("%1").arg(std::abs(e), 2, 10, QChar(u'0'));
    }
    // Below 1 the point comes first, with -e-1 zeros: 0.025 has digits "25" and e -2, giving
    // ".025".
    if (e < 0)
        return u'.' + QString(-e - 1, u'0') + digits;
    // A whole number with fewer digits than places is padded: 1500 has digits "15" and e 3, giving
    // "15" + "00".
    if (digits.size() <= e + 1)
        return digits + QString(e + 1 - digits.size(), u'0');
    // Otherwise the point goes after e+1 digits: 12.34 has digits "1234" and e 1, giving "12.34".
    return digits.left(e + 1) + u'.' + digits.mid(e + 1);
}

int checked_round(double x, double low, double high)
{
    // NaN and infinity raise error 6 before any rounding.
    check_finite(x);
    double r = std::floor(x);
    const double rest = x - r;
    // Half to even: for 2.5, floor is 2 with rest 0.5 and 2 is even, so it stays 2. For 3.5 it
    // becomes 4. For -2.5, floor is -3 and fmod(-3, 2) is -1, so it becomes -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    // The range is checked after rounding, so 32767.4 passes but 32767.5 rounds to 32768 and
    // raises error 6.
    if (r < low || r > high)
        raise(6);
    return static_cast<int>(r);
}

double numeric_text(const QString& s)
{
    // Text that Val would read only in part, such as "12ab", raises error 13 here instead of
    // giving 12.
    if (!is_numeric(s))
        raise(13);
    return val(s);
}

} // namespace

double val(const QString& s)
{
    // Blanks, tabs and line feeds are dropped anywhere, so "1 2" reads as 12; other whitespace
    // such as carriage returns stays and ends the number.
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n')
            t += c;

    int base = 0;
    // Examples: "&HFFFF" is 65535, within 0xFFFF, and gives -1; "&H8000" gives -32768; "&H10000"
    // gives 65536.
    if (qsizetype i = radix_prefix(t, base)) {
        quint64 v = 0;
        for (; i < t.size() && is_digit(t[i], base); ++i) {
            // Digits accumulate in 64 bits. A letter maps through 'A' - 10, so 'A' is 65 - 55 =
            // 10.
            v = v * base + t[i].toUpper().unicode() - (t[i].isDigit() ? u'0' : u'A' - 10);
            // The check runs at each digit, so more than 32 bits raises error 6 before v can wrap
            // around.
            if (v > 0xFFFFFFFFu)
                raise(6);
        }
        // Up to four hex digits make a 16-bit Integer, more a 32-bit Long, both signed.
        return v <= 0xFFFF ? double(qint16(quint16(v))) : double(qint32(quint32(v)));
    }
    bool digits = false;
    const qsizetype n = decimal_prefix(t, digits);
    // With no mantissa digit, as in "", ".", "-" or "abc", the result is 0 and nothing is
    // converted.
    if (!digits)
        return 0;
    QString number = t.left(n);
    for (QChar& c : number)
        if (c == u'D' || c == u'd')
            c = u'E';
    // A non-finite conversion result raises error 6 through check_finite.
    return check_finite(number.toDouble());
}

bool is_numeric(const QString& s)
{
    qsizetype from = 0, to = s.size();
    // IsNumeric trims only blanks and tabs at the ends and removes nothing inside, so " 1 2 " is
    // not numeric, though Val gives 12.
    while (from < to && (s[from] == u' ' || s[from] == u'\t'))
        ++from;
    while (to > from && (s[to - 1] == u' ' || s[to - 1] == u'\t'))
        --to;
    const QString t = s.mid(from, to - from);
    if (t.isEmpty())
        return false;
    int base = 0;
    if (qsizetype i = radix_prefix(t, base)) {
        // "&H" with no digits is not numeric, and one non-digit anywhere after the prefix, as in
        // "&H1G", makes it false.
        if (i == t.size())
            return false;
        for (; i < t.size(); ++i)
            if (!is_digit(t[i], base))
                return false;
        return true;
    }
    bool digits = false;
    // The number must cover the whole trimmed text: "12E" stops at length 2 and is false, and "."
    // has no digit.
    return decimal_prefix(t, digits) == t.size() && digits;
}

QString str(int n) { return str(qint64(n)); }
QString str(qint64 n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n); }
// The sign comes from x, since unsigned_text works on the absolute value. -0.0 is not < 0 and gets
// the blank.
QString str(double x) { return (x < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + unsigned_text(x); }

QString cstr(int n) { return QString::number(n); }
QString cstr(qint64 n) { return QString::number(n); }

QString cstr(double x)
{
    QString text = unsigned_text(x);
    // Only the plain form for |x| < 1 starts with a point, so ".5" becomes "0.5"; the exponent
    // form always starts with a digit.
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    return x < 0 ? u'-' + text : text;
}

int cint(double x) { return checked_round(x, -32768, 32767); }
int cint(const QString& s) { return cint(numeric_text(s)); }
// Both bounds are exact doubles, so after rounding the int cast cannot overflow.
int clng(double x) { return checked_round(x, -2147483648.0, 2147483647.0); }
int clng(const QString& s) { return clng(numeric_text(s)); }

// Int floors and Fix truncates: -2.5 gives -3 and -2 respectively.
double int_(double x) { return std::floor(x); }
double fix(double x) { return std::trunc(x); }

QString format(double value, const QString& pattern)
{
    // The pattern must be all zeros; its length is the minimum number of digits.
    if (pattern.isEmpty() || pattern.count(u'0') != pattern.size())
        throw Error(5, QStringLiteral("Unsupported format pattern \"%1\"").arg(pattern));
    // std::round rounds half away from zero, unlike CInt: 2.5 gives 3 and -2.5 gives -3.
    const double r = std::round(check_finite(value));
    const QString digits = QString::number(std::fabs(r), 'f', 0);
    // The padding goes after the sign: -5 with "000" gives "-005". A number longer than the
    // pattern is kept whole.
    return (r < 0 ? QStringLiteral("-") : QString()) + digits.rightJustified(pattern.size(), u'0');
}

QString format(const QDateTime& value, const QString& pattern)
{
    struct Token {
        char16_t kind; // d m y h n s, or 0 for literal text
        qsizetype count;
        QString text;
    };
    std::vector<Token> tokens;
    // Letters are grouped into runs, case-insensitively, and each other character is one literal:
    // "dd.mm.yyyy" gives d(2), ".", m(2), ".", y(4).
    for (qsizetype i = 0; i < pattern.size();) {
        const char16_t k = pattern[i].toLower().unicode();
        if (!QStringLiteral("dmyhns").contains(QChar(k))) {
            tokens.push_back({0, 1, pattern.mid(i, 1)});
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < pattern.size() && pattern[j].toLower() == QChar(k))
            ++j;
        const qsizetype count = j - i;
        // y runs must be 2 or 4 long and the others at most 2, so "ddd" or "yyy" raise error 5.
        if (k == u'y' ? count != 2 && count != 4 : count > 2)
            throw Error(5, QStringLiteral("Unsupported format pattern \"%1\"").arg(pattern));
        tokens.push_back({k, count, {}});
        i = j;
    }

    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    char16_t previous = 0;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        if (!token.kind) {
            out += token.text;
            continue;
        }
        char16_t kind = token.kind;
        // An m run means minutes when the field before it was an hour or the next field is
        // seconds. previous is set only by fields, so literals are skipped: "hh:mm" and "mm:ss"
        // give minutes, "dd.mm" gives the month.
        if (kind == u'm') {
            char16_t next = 0;
            for (std::size_t u = t + 1; u < tokens.size() && !next; ++u)
                next = tokens[u].kind;
            if (previous == u'h' || next == u's')
                kind = u'n';
        }
        int number = 0;
        switch (kind) {
        case u'd': number = date.day(); break;
        case u'm': number = date.month(); break;
        case u'y': number = token.count == 2 ? date.year() % 100 : date.year(); break;
        case u'h': number = time.hour(); break;
        case u'n': number = time.minute(); break;
        case u's': number = time.second(); break;
        }
        // The run length is the minimum width, padded with zeros: day 5 gives "5" for "d" and "05"
        // for "dd". "yy" already took year % 100.
        out += QStringLiteral("%1").arg(number, int(token.count), 10, QChar(u'0'));
        previous = kind;
    }
    return out;
}

QString format(const QDate& value, const QString& pattern)
{
    // A date alone is formatted at midnight.
    return format(QDateTime(value, QTime(0, 0)), pattern);
}

QString format(const QTime& value, const QString& pattern)
{
    // A time alone gets this fixed date, as numbers.h states.
    return format(QDateTime(QDate(1899, 12, 30), value), pattern);
}

} // namespace vb
