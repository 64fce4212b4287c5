/*
 * Implements the language's text functions over QString with 1-based positions. Every argument
 * check goes through require, which raises error 5. Case mapping, Asc and Chr go through the code
 * page 1252 conversion functions.
 */
#include "platform/vb/text.h"

#include "platform/vb/cp1252.h"
#include "platform/vb/error.h"

#include <algorithm>

namespace vb {

namespace {

void require(bool condition)
{
    if (!condition)
        raise(5);
}

template <class F>
QString map_case(const QString& s, F convert)
{
    // Works on a copy. Each character is converted alone and the result is kept only when
    // unicode_to_cp1252 reports it as part of the code page.
    QString out = s;
    for (QChar& c : out) {
        const QChar other = convert(c);
        bool ok = false;
        unicode_to_cp1252(other, &ok);
        if (ok)
            c = other;
    }
    return out;
}

} // namespace

int len(const QString& s) { return int(s.size()); }

QString mid(const QString& s, int start)
{
    require(start >= 1);
    // A start past the end gives "" rather than an error; start equal to the length gives the last
    // character.
    return start > s.size() ? QString() : s.mid(start - 1);
}

QString mid(const QString& s, int start, int length)
{
    require(start >= 1 && length >= 0);
    return start > s.size() ? QString() : s.mid(start - 1, length);
}

void mid_assign(QString& s, int start, int length, const QString& repl)
{
    // start must lie within s, so an empty s always raises error 5; length -1 means no limit.
    require(start >= 1 && start <= s.size() && length >= -1);
    // The count is bounded by repl and by what is left of s: for s "abcdef", start 5 and repl
    // "XYZ", count is min(3, 2) = 2, giving "abcdXY" with the length unchanged.
    qsizetype count = std::min(repl.size(), s.size() - (start - 1));
    if (length >= 0)
        count = std::min<qsizetype>(count, length);
    s.replace(start - 1, count, repl.left(count));
}

QString left(const QString& s, int length)
{
    require(length >= 0);
    return s.left(length);
}

QString right(const QString& s, int length)
{
    require(length >= 0);
    return s.right(length);
}

int instr(const QString& s, const QString& find) { return instr(1, s, find); }

int instr(int start, const QString& s, const QString& find)
{
    require(start >= 1);
    // A start one past the end still searches, so an empty find there returns it. For s "ab",
    // start 3 with "" gives 3, and start 4 gives 0.
    if (start > s.size() + 1)
        return 0;
    if (find.isEmpty())
        return start;
    // indexOf gives -1 when not found, and the +1 turns it into 0.
    return int(s.indexOf(find, start - 1)) + 1;
}

QString ltrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString rtrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString trim(const QString& s) { return ltrim(rtrim(s)); }

QString lcase(const QString& s) { return map_case(s, [](QChar c) { return c.toLower(); }); }
QString ucase(const QString& s) { return map_case(s, [](QChar c) { return c.toUpper(); }); }

QString space(int n) { return string_of(n, QChar(u' ')); }

QString string_of(int n, QChar ch)
{
    require(n >= 0);
    return QString(n, ch);
}

QString string_of(int n, const QString& ch)
{
    require(!ch.isEmpty());
    // Only the first character of ch is used; an empty ch raises error 5.
    return string_of(n, ch[0]);
}

QString replace(const QString& s, const QString& find, const QString& with)
{
    // An empty find returns s unchanged; otherwise the copy is replaced, since s is const.
    return find.isEmpty() ? s : QString(s).replace(find, with);
}

int asc(const QString& s)
{
    require(!s.isEmpty());
    // Only the first character counts, and its conversion gives the code.
    return unicode_to_cp1252(s[0]);
}

QString chr(int code)
{
    require(code >= 0 && code <= 255);
    // The cast is safe after the range check, and the code is converted to its Unicode character.
    return QString(cp1252_to_unicode(static_cast<unsigned char>(code)));
}

} // namespace vb
