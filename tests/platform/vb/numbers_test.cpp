/*
 * Checks the number conversions: val reading a leading number, is_numeric, str and cstr
 * formatting, cint and clng rounding half to even, int_ and fix, and format with zero and date
 * patterns. Results out of range raise error 6, text that is not numeric raises 13 in cint, and
 * patterns that are not supported raise 5 in format.
 */
#include "support/error_number.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using namespace vb;
using S = QString;

TEST(VbNumbers, ValReadsTheLeadingNumber)
{
    // val skips blanks and tabs anywhere in the number, so "  1 2 3" gives 123. It stops at the
    // first character that cannot continue the number, reads D like E as an exponent, and ignores
    // an exponent with no digits.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},
        {"ab", 0},
        {"0480-1Meier", 480},
        {"-4", -4},
        {"+7", 7},
        {"12.5x", 12.5},
        {"  1 2 3", 123},
        {"\t 42", 42},
        {"- 4", -4},
        {".5", 0.5},
        {"-.25", -0.25},
        {"1.2.3", 1.2},
        {"1,5", 1},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {"1d2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"-", 0},
        {".", 0},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&O17", 15},
        {"&HFF0000", 16711680},
        {"&HFFFF", -1}, // four hex digits make an Integer
        {"&H8000", -32768},
        {"&H", 0},
        {"202345", 202345},
        {"0012", 12},
    };
    // &H with at most four digits is read as a 16-bit value, so &HFFFF is -1 and &H8000 is -32768;
    // six digits stay positive.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(val(S(c.text)), c.expected) << '"' << c.text << '"';
    // An exponent too large for a double raises 6 instead of giving infinity.
    EXPECT_EQ(error_of([] { val(S("1e999")); }), 6);
}

TEST(VbNumbers, IsNumeric)
{
    // Blanks around the number are allowed but blanks inside it are not, unlike in val.
    for (const char* yes : {"0", "12", " 12 ", "-4", "+4", "1.5", ".5", "5.", "1e3", "&H1F"})
        EXPECT_TRUE(is_numeric(S(yes))) << '"' << yes << '"';
    for (const char* no : {"", " ", ".", "-", "ab", "12a", "1.2.3", "1 2", "&H", "&HG", "1e"})
        EXPECT_FALSE(is_numeric(S(no))) << '"' << no << '"';
}

TEST(VbNumbers, StrAndCstr)
{
    struct Case {
        double value;
        const char* str;
        const char* cstr;
    } cases[] = {
        {0, " 0", "0"},
        {5, " 5", "5"},
        {-5, "-5", "-5"},
        {2.5, " 2.5", "2.5"},
        {-2.5, "-2.5", "-2.5"},
        {0.5, " .5", "0.5"},
        {-0.25, "-.25", "-0.25"},
        {18.0 / 3, " 6", "6"},
        {1.0 / 3, " .333333333333333", "0.333333333333333"},
        {0.1 + 0.2, " .3", "0.3"},
        {123456789012345, " 123456789012345", "123456789012345"},
        {1e15, " 1E+15", "1E+15"},
        {0.0001, " .0001", "0.0001"},
        {0.00001, " 1E-05", "1E-05"},
        {-1.5e-7, "-1.5E-07", "-1.5E-07"},
        {1000, " 1000", "1000"},
    };
    // str puts a blank before non-negative numbers and drops the zero before a fraction, and cstr
    // does neither. Both round to 15 significant digits, so 0.1 + 0.2 prints as .3, and both
    // switch to exponent form from 1E+15 upward and below 0.0001.
    for (const Case& c : cases) {
        EXPECT_EQ(str(c.value), S(c.str)) << c.value;
        EXPECT_EQ(cstr(c.value), S(c.cstr)) << c.value;
    }
    EXPECT_EQ(str(53), S(" 53"));
    EXPECT_EQ(str(-1), S("-1"));
    EXPECT_EQ(str(qint64(202345)), S(" 202345"));
    EXPECT_EQ(cstr(7), S("7"));
    // str of an error number followed by its text matches error_text.
    EXPECT_EQ(str(53) + " load", error_text(53, " load"));
}

TEST(VbNumbers, CintClngRoundHalfToEven)
{
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
        {2.6, 3}, {-0.4, 0}, {32767.4, 32767}, {-32768.5, -32768}, {7, 7},
    };
    for (const Case& c : cases) {
        // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
        EXPECT_EQ(cint(c.value), c.expected) << c.value;
        EXPECT_EQ(clng(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(clng(100000.5), 100000);
    EXPECT_EQ(clng(-2147483648.0), -2147483647 - 1);
    // A string argument is parsed first, with surrounding blanks allowed.
    EXPECT_EQ(cint(S(" 12 ")), 12);
    EXPECT_EQ(clng(S("2.5")), 2);
}

TEST(VbNumbers, ConversionErrors)
{
    // 32767.5 rounds to 32768 and so overflows; NaN raises 6 as well.
    for (double v : {32767.5, 32768.0, -32768.6, 1e10, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(error_of([v] { cint(v); }), 6) << v;
    for (double v : {2147483647.5, -2147483649.0, 1e20})
        EXPECT_EQ(error_of([v] { clng(v); }), 6) << v;
    EXPECT_EQ(error_of([] { cint(S("")); }), 13);
    // Text that is not numeric raises 13, while numeric text out of range raises 6.
    EXPECT_EQ(error_of([] { cint(S("12a")); }), 13);
    EXPECT_EQ(error_of([] { clng(S("99999999999")); }), 6);
}

TEST(VbNumbers, IntFloorsFixTruncates)
{
    // int_ floors toward minus infinity and fix truncates toward zero, so they differ only for
    // negative fractions.
    EXPECT_EQ(int_(2.7), 2);
    EXPECT_EQ(int_(-2.3), -3);
    EXPECT_EQ(fix(-2.7), -2);
    EXPECT_EQ(fix(2.7), 2);
    EXPECT_EQ(int_(-3), -3);
}

TEST(VbFormat, ZeroPatterns)
{
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {5, "00", "05"}, {12, "00", "12"}, {123, "00", "123"}, {7, "0000", "0007"},
        {480, "0000", "0480"}, {0, "0", "0"}, {2.5, "00", "03"}, {-5, "00", "-05"},
        {-0.4, "00", "00"}, {2023, "0", "2023"},
    };
    // A pattern of zeros pads to its width and never cuts digits, so 123 stays 123. The value
    // rounds half away from zero, so 2.5 gives 03 where cint would give 2, and -0.4 gives 00 with
    // no sign.
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value, S(c.pattern)), S(c.expected)) << c.value << " " << c.pattern;
    // A grouping pattern is rejected with error 5.
    EXPECT_EQ(error_of([] { format(5, S("#,##0")); }), 5);
}

TEST(VbFormat, DatesAndTimes)
{
    const QDateTime at(QDate(2027, 1, 1), QTime(8, 5, 9));
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"hh:mm", "08:05"},
        {"hh:mm:ss", "08:05:09"},
        {"dd.mm.yy", "01.01.27"},
        {"dd.mm.yyyy", "01.01.2027"},
        {"d.m.yyyy h:nn", "1.1.2027 8:05"},
        {"mm:ss", "05:09"},
        {"dd.mm.yyyy hh:mm:ss", "01.01.2027 08:05:09"},
    };
    // mm means minutes next to hh or before ss, and month otherwise. nn always means minutes, and
    // a single letter drops the zero padding.
    for (const Case& c : cases)
        EXPECT_EQ(format(at, S(c.pattern)), S(c.expected)) << c.pattern;
    EXPECT_EQ(format(QDate(2024, 12, 30), S("dd.mm.yyyy")), S("30.12.2024"));
    // A date on its own formats with midnight as its time, and a time on its own formats like a
    // date-time.
    EXPECT_EQ(format(QDate(2024, 12, 30), S("hh:mm")), S("00:00"));
    EXPECT_EQ(format(QTime(17, 0), S("hh:mm")), S("17:00"));
    EXPECT_EQ(format(QTime(23, 59, 1), S("hh:mm:ss")), S("23:59:01"));
    // dddd is not supported and raises 5.
    EXPECT_EQ(error_of([&] { format(at, S("dddd")); }), 5);
}
