/*
 * Checks the one-based string functions and the code page 1252 mapping under asc and chr. mid,
 * left, right and instr clamp positions past the end to empty results, but raise error 5 for a
 * zero start and for negative counts. mid_assign overwrites in place without changing the length,
 * and trim removes only plain blanks. Every byte maps to a distinct character and back again.
 */
#include "support/error_number.h"
#include "platform/vb/vb.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vb;
using S = QString;

TEST(VbText, CutsOneBased)
{
    const S s = QStringLiteral("Meier®");
    // len counts characters, so ® counts as one.
    EXPECT_EQ(len(s), 6);
    EXPECT_EQ(len(QStringLiteral("®®®")), 3);
    EXPECT_EQ(mid(s, 1), s);
    EXPECT_EQ(mid(s, 2, 3), S("eie"));
    EXPECT_EQ(mid(s, 6, 1), QStringLiteral("®"));
    // A length past the end is clamped, and a start past the end gives an empty string rather than
    // an error.
    EXPECT_EQ(mid(s, 5, 100), QStringLiteral("r®"));
    EXPECT_EQ(mid(s, 7), S(""));
    EXPECT_EQ(mid(s, 99, 2), S(""));
    EXPECT_EQ(mid(s, 3, 0), S(""));
    EXPECT_EQ(left(s, 2), S("Me"));
    EXPECT_EQ(left(s, 0), S(""));
    EXPECT_EQ(left(s, 50), s);
    EXPECT_EQ(right(s, 2), QStringLiteral("r®"));
    EXPECT_EQ(right(s, 50), s);
}

TEST(VbText, InvalidArgumentsRaiseError5)
{
    const S s = QStringLiteral("abc");
    // Starts count from 1, so 0 is rejected, and so is any negative count.
    EXPECT_EQ(error_of([&] { mid(s, 0); }), 5);
    EXPECT_EQ(error_of([&] { mid(s, 1, -1); }), 5);
    EXPECT_EQ(error_of([&] { left(s, -1); }), 5);
    EXPECT_EQ(error_of([&] { right(s, -1); }), 5);
    EXPECT_EQ(error_of([&] { instr(0, s, "a"); }), 5);
    EXPECT_EQ(error_of([&] { space(-1); }), 5);
    // An empty pattern for string_of and an empty string for asc leave no character to use, so
    // both raise 5; chr accepts only 0 through 255.
    EXPECT_EQ(error_of([&] { string_of(3, S()); }), 5);
    EXPECT_EQ(error_of([&] { asc(S()); }), 5);
    EXPECT_EQ(error_of([&] { chr(256); }), 5);
    EXPECT_EQ(error_of([&] { chr(-1); }), 5);
}

TEST(VbText, MidStatementOverwritesWithoutChangingLength)
{
    // A length of -1 means the whole replacement. The number of characters written is the smallest
    // of the length, the replacement length and the room left, so start 5 with XYZ writes only XY.
    struct Case {
        const char* before;
        int start;
        int length;
        const char* repl;
        const char* after;
    } cases[] = {
        {"abcdef", 2, -1, "XY", "aXYdef"},
        {"abcdef", 2, 1, "XY", "aXcdef"},
        {"abcdef", 5, -1, "XYZ", "abcdXY"},
        {"abcdef", 1, 10, "", "abcdef"},
        {"abcdef", 6, 0, "X", "abcdef"},
    };
    for (const Case& c : cases) {
        S s = S(c.before);
        mid_assign(s, c.start, c.length, S(c.repl));
        EXPECT_EQ(s, S(c.after)) << c.before << " " << c.start;
    }
    S s = S("abc");
    // A start of 0 or past the end raises 5 and leaves the string unchanged.
    EXPECT_EQ(error_of([&] { mid_assign(s, 0, -1, "x"); }), 5);
    EXPECT_EQ(error_of([&] { mid_assign(s, 4, -1, "x"); }), 5);
    EXPECT_EQ(s, S("abc"));
}

TEST(VbText, Instr)
{
    struct Case {
        int start;
        const char* s;
        const char* find;
        int expected;
    } cases[] = {
        {1, "0480-1Meier", "-", 5},
        {5, "0480-1Meier", "-", 5},
        {6, "0480-1Meier", "-", 0},
        {1, "abcabc", "bc", 2},
        {3, "abcabc", "bc", 5},
        {1, "abc", "B", 0},   // case-sensitive
        {1, "abc", "", 1},
        {3, "abc", "", 3},
        {4, "abc", "", 4},
        {5, "abc", "", 0},
        {9, "abc", "c", 0},
        {1, "", "a", 0},
    };
    // instr returns a 1-based position, or 0 if there is no match. An empty search text is found
    // at start whenever start is at most len + 1, so start 4 on abc gives 4 and start 5 gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(instr(c.start, S(c.s), S(c.find)), c.expected) << c.start << " " << c.s << " " << c.find;
    // Without a start argument the search begins at 1.
    EXPECT_EQ(instr(S("a#b#c"), S("#")), 2);
}

TEST(VbText, TrimRemovesBlanksOnly)
{
    const S nbsp = chr(160);
    // trim removes only U+0020; non-breaking spaces and tabs stay.
    EXPECT_EQ(trim(S("  a b  ")), S("a b"));
    EXPECT_EQ(ltrim(S("  a b  ")), S("a b  "));
    EXPECT_EQ(rtrim(S("  a b  ")), S("  a b"));
    EXPECT_EQ(trim(nbsp + "a " + nbsp), nbsp + "a " + nbsp);
    EXPECT_EQ(trim(S("\ta\t")), S("\ta\t"));
    EXPECT_EQ(trim(S("   ")), S(""));
}

TEST(VbText, CaseIncludesUmlautsAndKeepsLength)
{
    // ß has no single capital letter, so it stays ß and the length is kept.
    EXPECT_EQ(ucase(QStringLiteral("äöü straße Meier")), QStringLiteral("ÄÖÜ STRAßE MEIER"));
    EXPECT_EQ(lcase(QStringLiteral("ÄÖÜ MEIER ®")), QStringLiteral("äöü meier ®"));
    // µ's capital is outside the code page, so it stays
    EXPECT_EQ(ucase(QStringLiteral("µ")), QStringLiteral("µ"));
}

TEST(VbText, SpaceStringReplace)
{
    EXPECT_EQ(space(3), S("   "));
    EXPECT_EQ(space(0), S(""));
    EXPECT_EQ(string_of(4, S("xy")), S("xxxx"));
    EXPECT_EQ(string_of(2, QChar(u'#')), S("##"));
    // replace scans left to right without overlapping matches, so aaa with aa gives ba. An empty
    // search text changes nothing, and matching is case-sensitive.
    EXPECT_EQ(replace(S("a|b|c"), S("|"), S("||")), S("a||b||c"));
    EXPECT_EQ(replace(S("aaa"), S("aa"), S("b")), S("ba"));
    EXPECT_EQ(replace(S("abc"), S(""), S("x")), S("abc"));
    EXPECT_EQ(replace(S("Abc"), S("a"), S("x")), S("Abc"));
}

TEST(VbText, AscChrUseCodePage1252)
{
    EXPECT_EQ(chr(174), QStringLiteral("®"));
    EXPECT_EQ(chr(128), QStringLiteral("€"));
    EXPECT_EQ(chr(160), S(QChar(0x00A0)));
    EXPECT_EQ(chr(65), S("A"));
    EXPECT_EQ(chr(0), S(QChar(0)));
    // asc takes the code page byte of the first character; a character outside the code page gives
    // 63, the code of ?.
    EXPECT_EQ(asc(QStringLiteral("€uro")), 128);
    EXPECT_EQ(asc(QStringLiteral("Ä")), 196);
    EXPECT_EQ(asc(QStringLiteral("®")), 174);
    EXPECT_EQ(asc(QStringLiteral("Ω")), 63); // not in the code page
    // All 256 codes round-trip through chr and then asc.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(asc(chr(code)), code) << code;
}

TEST(VbCp1252, EveryByteRoundTrips)
{
    // seen shows that the 256 bytes map to distinct characters, so the mapping is one-to-one.
    QSet<char16_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const QChar c = cp1252_to_unicode(static_cast<unsigned char>(byte));
        bool ok = false;
        EXPECT_EQ(unicode_to_cp1252(c, &ok), byte) << byte;
        EXPECT_TRUE(ok) << byte;
        seen.insert(c.unicode());
    }
    EXPECT_EQ(seen.size(), 256);
    // Bytes with no character in the code page map to the control character of the same value,
    // which keeps them distinct and lets them round-trip.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(cp1252_to_unicode(static_cast<unsigned char>(undefined)).unicode(), undefined);
    EXPECT_EQ(cp1252_to_unicode(0x80), QChar(0x20AC));
    EXPECT_EQ(cp1252_to_unicode(0x9F), QChar(0x0178));

    // ok starts true, so the check that it turns false means something.
    bool ok = true;
    EXPECT_EQ(unicode_to_cp1252(QChar(0x0080), &ok), '?'); // U+0080 has no byte: 0x80 is "€"
    EXPECT_FALSE(ok);
    EXPECT_EQ(unicode_to_cp1252(QChar(0x4E2D), &ok), '?');
    EXPECT_FALSE(ok);
}
