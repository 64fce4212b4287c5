/*
 * Checks the fixed-rank Array with bounds per dimension, the Integer type, int_div and the colour
 * helpers. Array indexes run from each declared lower bound to its upper bound, both included. Any
 * index, dimension number or bound pair outside that raises error 9 and writes nothing. Deferred
 * rows are filled by a callback on first reach, and only once. Integer holds only values in
 * -32768..32767: it rounds half to even when a value is stored, raises error 6 beyond that range,
 * divides as doubles and raises 11 on zero.
 */
#include "support/error_number.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace vb;

TEST(VbArray, KeepsDeclaredBoundsAndRaisesError9Outside)
{
    // Bounds are inclusive pairs, so 7 rows times 3 columns gives size 21.
    Array<QString, 2> a({{0, 6}, {1, 3}});
    EXPECT_EQ(a.lbound(1), 0);
    EXPECT_EQ(a.ubound(1), 6);
    EXPECT_EQ(a.lbound(2), 1);
    EXPECT_EQ(a.ubound(2), 3);
    EXPECT_EQ(a.size(), 21u);
    a(0, 1) = QStringLiteral("first");
    a(6, 3) = QStringLiteral("last");
    a(3, 2) = QStringLiteral("mid");
    EXPECT_EQ(a(0, 1), QStringLiteral("first"));
    EXPECT_EQ(a(6, 3), QStringLiteral("last"));
    EXPECT_EQ(a(3, 2), QStringLiteral("mid"));
    // A cell that was never written holds a default-constructed value, here an empty string.
    EXPECT_EQ(a(3, 3), QString());

    // Each pair steps one past a bound in one dimension: -1 and 7 for the first, 0 and 4 for the
    // second.
    for (const std::pair<int, int>& at : {std::pair{-1, 1}, {7, 1}, {0, 0}, {0, 4}})
        EXPECT_EQ(error_of([&] { a(at.first, at.second); }), 9) << at.first << "," << at.second;
    // Dimension numbers count from 1 up to the rank, so 0 and 3 are both out of range for a
    // two-dimensional array.
    EXPECT_EQ(error_of([&] { a.ubound(3); }), 9);
    EXPECT_EQ(error_of([&] { a.lbound(0); }), 9);
    EXPECT_EQ(a(6, 3), QStringLiteral("last")); // nothing written by the failed accesses
}

TEST(VbArray, EveryCellIsDistinct)
{
    // 3 by 5 by 2 cells, including a negative lower bound; numbering every cell in order and
    // reading the numbers back shows that no two index triples share storage.
    Array<int, 3> a({{1, 3}, {-2, 2}, {0, 1}});
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = -2; j <= 2; ++j)
            for (int k = 0; k <= 1; ++k)
                a(i, j, k) = n++;
    n = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = -2; j <= 2; ++j)
            for (int k = 0; k <= 1; ++k)
                EXPECT_EQ(a(i, j, k), n++);
}

TEST(VbArray, FillResetRedim)
{
    Array<int, 1> a({{1, 5}});
    a.fill(7);
    EXPECT_EQ(a(1), 7);
    EXPECT_EQ(a(5), 7);
    // reset returns every cell to its default value, zero for int.
    a.reset();
    EXPECT_EQ(a(3), 0);
    a(2) = 9;
    // redim sets new bounds without keeping the contents: a(2) held 9 and reads 0 afterwards.
    a.redim({{0, 10}});
    EXPECT_EQ(a.ubound(), 10);
    EXPECT_EQ(a(2), 0);
    EXPECT_EQ(a(10), 0);
    // A lower bound above the upper bound raises 9.
    EXPECT_EQ(error_of([&] { a.redim({{5, 4}}); }), 9);

    // Rank four works the same way, with bool cells starting false.
    Array<bool, 4> flags({{0, 1}, {0, 1}, {0, 1}, {0, 1}});
    flags(1, 0, 1, 1) = true;
    EXPECT_TRUE(flags(1, 0, 1, 1));
    EXPECT_FALSE(flags(1, 1, 1, 1));

    // A default-constructed array has no bounds, so both an access and a bound query raise 9.
    Array<int, 2> unsized;
    EXPECT_EQ(error_of([&] { unsized(0, 0); }), 9);
    EXPECT_EQ(error_of([&] { unsized.ubound(1); }), 9);
}

// Deferred elements are made once, on the first access of any kind under their first index,
// before that access sees them; a fill or a reset drops what still waits, a copy and settle()
// make it.
TEST(VbArray, DeferredElementsAreMadeOnceOnFirstReach)
{
    // Each case makes one reach on a fresh array whose rows 2 and 3 are deferred. It then records
    // which rows the callback made, and the column 1 values once settle() has run.
    struct Case {
        const char* what;
        std::function<void(Array<int, 2>&)> reach;
        std::vector<int> made;  // first indexes made by the reach, in order
        std::vector<int> rows;  // a(i, 1) for i = 1..3 after settle()
    };
    // Worked case: writing a(3, 1) makes row 3 first, then overwrites its 31 with 7, and settle
    // later makes row 2, giving 0, 21, 7. reset and fill make nothing and leave no row waiting.
    const std::vector<Case> cases = {
        {"read", [](Array<int, 2>& a) { EXPECT_EQ(a(2, 0), 20); }, {2}, {0, 21, 31}},
        {"write", [](Array<int, 2>& a) { a(3, 1) = 7; }, {3}, {0, 21, 7}},
        {"const read", [](Array<int, 2>& a) { EXPECT_EQ(std::as_const(a)(2, 1), 21); }, {2}, {0, 21, 31}},
        {"row not deferred", [](Array<int, 2>& a) { a(1, 1) = 5; }, {}, {5, 21, 31}},
        {"copy", [](Array<int, 2>& a) { const Array<int, 2> b = a; EXPECT_EQ(b(3, 1), 31); }, {2, 3}, {0, 21, 31}},
        {"reset", [](Array<int, 2>& a) { a.reset(); }, {}, {0, 0, 0}},
        {"fill", [](Array<int, 2>& a) { a.fill(4); }, {}, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Array<int, 2> a({{1, 3}, {0, 1}});
        std::vector<int> made;
        // The callback reads and writes the deferred row through the array itself, so making a row
        // must not start the same deferral again.
        a.defer(std::vector<int>{2, 3}, [&](int i) {
            made.push_back(i);
            a(i, 0) = 10 * i;
            a(i, 1) = 10 * i + 1;
        });
        c.reach(a);
        EXPECT_EQ(made, c.made);
        // settle makes every row still waiting, so the rows compared below are the final contents.
        a.settle();
        std::vector<int> rows;
        for (int i = 1; i <= 3; ++i)
            rows.push_back(a(i, 1));
        EXPECT_EQ(rows, c.rows);
        std::sort(made.begin(), made.end());
        // After sorting, an adjacent duplicate would mean a row was made twice, once by the reach
        // and again by settle.
        EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end()); // none made twice
    }
    Array<int, 1> b({{0, 2}});
    // Deferring a first index outside the first dimension's bounds raises 9.
    EXPECT_EQ(error_of([&] { b.defer(std::vector<int>{3}, [](int) {}); }), 9);
}

TEST(VbArray, AcceptsIntegerIndexes)
{
    Array<int, 1> a({{1, 17}});
    // An Integer index is accepted wherever an int index is.
    Integer row = 17;
    a(row) = 4;
    EXPECT_EQ(a(17), 4);
}

TEST(VbInteger, OverflowRaisesError6)
{
    Integer i = 32767;
    // A failed increment leaves the value unchanged at 32767.
    EXPECT_EQ(error_of([&] { ++i; }), 6);
    EXPECT_EQ(i, 32767);
    EXPECT_EQ(error_of([&] { i += 1; }), 6);
    EXPECT_EQ(error_of([&] { i = i + Integer(1); }), 6);
    EXPECT_EQ(error_of([] { Integer(200) * Integer(200); }), 6);
    EXPECT_EQ(error_of([] { Integer(-32768) - Integer(1); }), 6);
    // Construction checks the range too: 40000, 32767.5 (which rounds to 32768), an unsigned value
    // and a 64-bit value all raise 6.
    EXPECT_EQ(error_of([] { Integer x = 40000; (void)x; }), 6);
    EXPECT_EQ(error_of([] { Integer x = 32767.5; (void)x; }), 6);
    EXPECT_EQ(error_of([] { Integer x = 70000u; (void)x; }), 6);
    EXPECT_EQ(error_of([] { Integer x = qint64(-40000); (void)x; }), 6);
    EXPECT_EQ(Integer(-32768), -32768);
}

TEST(VbInteger, ArithmeticAndComparison)
{
    Integer i = 2.5; // CInt rounding
    EXPECT_EQ(i, 2);
    // 3.5 rounds to the even value 4, just as 2.5 rounded to 2.
    i = 3.5;
    EXPECT_EQ(i, 4);
    i += 10;
    EXPECT_EQ(i, 14);
    i -= Integer(4);
    EXPECT_EQ(i, 10);
    i *= 3;
    EXPECT_EQ(i, 30);
    // 30 plus 1.4 is 31.4, which is stored as 31.
    i += 1.4;
    EXPECT_EQ(i, 31);
    EXPECT_EQ(i++, 31);
    EXPECT_EQ(i--, 32);
    EXPECT_EQ(--i, 30);
    // with a wider number the arithmetic is wide; only storing back checks
    EXPECT_EQ(Integer(200) * 200, 40000);
    EXPECT_DOUBLE_EQ(Integer(3) * 0.5, 1.5);
    // "/" divides as doubles; storing rounds half to even
    EXPECT_DOUBLE_EQ(Integer(7) / Integer(2), 3.5);
    EXPECT_DOUBLE_EQ(Integer(5) / 2, 2.5);
    EXPECT_DOUBLE_EQ(10 / Integer(4), 2.5);
    // 5 / 2 is 2.5 as a double, and storing it rounds half to even, giving 2.
    Integer half = Integer(5) / Integer(2);
    EXPECT_EQ(half, 2);
    // Division by zero raises 11 whether the divisor is an Integer or an int.
    EXPECT_EQ(error_of([] { (void)(Integer(5) / Integer(0)); }), 11);
    EXPECT_EQ(error_of([] { (void)(Integer(5) / 0); }), 11);
    EXPECT_TRUE(Integer(3) < Integer(4));
    EXPECT_TRUE(Integer(3) == 3);
    EXPECT_TRUE(5 > Integer(3));
    // Integer converts to int implicitly.
    const int wide = Integer(-7);
    EXPECT_EQ(wide, -7);
}

// Int(a / b) floors where storing a / b in an Integer rounds: a cell index 55 is day 3.
TEST(VbInteger, IntDivFloorsWhereStoringTheQuotientRounds)
{
    struct Case {
        int a, b, floored, stored;
    } cases[] = {
        {55, 20, 2, 3},  {50, 20, 2, 2},  {57, 20, 2, 3}, {137, 20, 6, 7},
        {17, 20, 0, 1},  {20, 20, 1, 1},  {-7, 2, -4, -4}, {-6, 4, -2, -2},
        {7, -2, -4, -4}, {-7, -2, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        // int_div floors: -7 / 2 = -3.5 floors to -4. The stored quotient rounds half to even
        // instead, so 55 / 20 = 2.75 stores 3 and -7 / -2 = 3.5 stores 4.
        EXPECT_EQ(int_div(Integer(c.a), c.b), c.floored);
        EXPECT_EQ(int_div(c.a, Integer(c.b)), c.floored);
        EXPECT_EQ(int_div(c.a, c.b), c.floored);
        const Integer stored = Integer(c.a) / c.b;
        EXPECT_EQ(int(stored), c.stored);
    }
    EXPECT_EQ(error_of([] { (void)int_div(Integer(5), 0); }), 11);
}

TEST(VbColour, PartsAndConstants)
{
    // rgb puts red in the low byte and blue in the high byte, so pure blue is 0xFF0000 and 255,
    // 128, 0 gives 255 + 128 * 256 = 33023.
    EXPECT_EQ(rgb(255, 0, 0), vb_red);
    EXPECT_EQ(rgb(0, 0, 255), vb_blue);
    EXPECT_EQ(rgb(0, 0, 255), 0xFF0000);
    EXPECT_EQ(rgb(255, 128, 0), 33023); // orange
    EXPECT_EQ(rgb(255, 255, 255), vb_white);
    EXPECT_EQ(vb_white, 16777215);
    // A part above 255 is clamped, so 300 gives 255, but a negative part raises error 5.
    EXPECT_EQ(rgb(300, 0, 0), 255);
    EXPECT_EQ(error_of([] { rgb(-1, 0, 0); }), 5);
    const Colour c = 0x0080FF;
    EXPECT_EQ(red(c), 255);
    EXPECT_EQ(green(c), 128);
    EXPECT_EQ(blue(c), 0);
    EXPECT_EQ(blue(vb_blue), 255);
    // rgb can be used in constant expressions.
    static_assert(rgb(1, 2, 3) == 1 + 2 * 256 + 3 * 65536);
}
