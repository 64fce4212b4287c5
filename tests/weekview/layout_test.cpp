// Screen measurement, window placement, the layout profiles and the main-window layout.
#include "support/planner_fixture.h"
#include "weekview/layout_profiles.h"
#include "weekview/main_form.h"
#include "weekview/main_without_startup.h"
#include "weekview/resolut.h"

#include <array>
#include <map>

namespace planner::test {
namespace {

// A profile as a full table (item 0..60, j 0..4).
using Table = std::array<std::array<int, 5>, 61>;

// Builds a 61 by 5 table. Column 0 of item 40 holds the font size, and columns 1..4 of each listed
// item hold w, h, l and t. Items a profile leaves out stay 0, so the expected zeros below also
// check that a value is absent. A repeated item keeps only its last row's values in columns 1..4.
Table table_of(const layout::Profile& p)
{
    Table t{};
    t[40][0] = p.font_size;
    for (const layout::Row& r : p.rows)
        t[r.item] = {t[r.item][0], r.w, r.h, r.l, r.t};
    return t;
}

// ---- the profiles -----------------------------------------------------------------------------

// The key rows of every full profile.
TEST(LayoutProfiles, KeyRowsPerFormat)
{
    // values holds one entry per full profile, in the order of inches[] below.
    struct Key {
        int item, j;
        std::array<int, 6> values; // 15, 17, 18, 22, 24, 27
    };
    const Key keys[] = {
        {2, 1, {15300, 18300, 19200, 22000, 28000, 28800}}, {2, 2, {10900, 11100, 11100, 13200, 15000, 15600}},
        {36, 1, {15000, 18000, 19000, 21700, 27200, 27900}}, {36, 2, {7000, 7100, 7000, 9100, 9200, 9200}},
        {36, 3, {0, 0, 0, 0, 300, 300}},                     {14, 1, {1940, 2360, 2500, 2840, 3600, 3720}},
        {14, 2, {6000, 6020, 6000, 7780, 7780, 7800}},       {14, 3, {1360, 1500, 1400, 1600, 1600, 1600}},
        {14, 4, {960, 1120, 960, 1120, 1120, 1120}},         {13, 1, {1100, 1200, 1200, 1300, 1300, 1300}},
        {13, 3, {200, 300, 200, 300, 300, 300}},             {20, 1, {630, 780, 780, 920, 1180, 1180}},
        {20, 2, {300, 300, 300, 400, 400, 400}},             {20, 4, {880, 900, 880, 960, 960, 960}},
        {22, 1, {600, 720, 500, 720, 720, 720}},             {22, 4, {900, 900, 900, 960, 960, 960}},
        {21, 2, {5100, 5100, 5100, 6800, 6800, 6800}},       {12, 1, {1730, 2120, 2390, 2680, 3560, 3630}},
        {12, 3, {2320, 2560, 2300, 2560, 2560, 2860}},       {12, 4, {580, 760, 560, 780, 780, 780}},
        {27, 2, {3140, 3140, 3140, 3280, 3280, 3280}},       {27, 4, {7040, 7200, 7160, 9200, 9800, 9800}},
        {29, 1, {7400, 10080, 10900, 13300, 18300, 18600}},  {29, 3, {7620, 7900, 8100, 8400, 9200, 9200}},
        {40, 0, {9, 10, 11, 11, 12, 12}},
    };
    const auto profiles = layout::full_profiles();
    ASSERT_EQ(profiles.size(), 6u);
    const int inches[] = {15, 17, 18, 22, 24, 27};
    for (std::size_t f = 0; f < 6; ++f) {
        ASSERT_EQ(profiles[f].inches, inches[f]);
        const Table t = table_of(profiles[f]);
        for (const Key& k : keys)
            EXPECT_EQ(t[k.item][k.j], k.values[f]) << inches[f] << " (" << k.item << ", " << k.j << ")";
    }
}

// The relations that hold in every full profile, and every item inside its container.
TEST(LayoutProfiles, RelationsAndContainment)
{
    for (const layout::Profile& p : layout::full_profiles()) {
        SCOPED_TRACE(p.inches);
        const Table t = table_of(p);
        auto W = [&](int i) { return t[i][1]; };
        auto H = [&](int i) { return t[i][2]; };
        auto L = [&](int i) { return t[i][3]; };
        auto T = [&](int i) { return t[i][4]; };

        EXPECT_EQ(W(4), W(5));
        EXPECT_EQ(H(4), H(5));
        EXPECT_EQ(L(4), L(5));
        EXPECT_EQ(W(10), W(11));
        EXPECT_EQ(H(10), H(11));
        EXPECT_EQ(T(3), T(7));
        EXPECT_EQ(T(3), T(10));
        EXPECT_EQ(T(3), T(11));
        EXPECT_EQ(T(13), T(14));
        EXPECT_EQ(H(22), H(20));
        EXPECT_EQ(T(27), T(28));
        EXPECT_EQ(T(27), T(29));
        EXPECT_EQ(L(48), L(41));
        // Together with 396 and 394: L(49) + W(49) = L(48) + W(48) + 20 + W(43) - W(48) - 20 =
        // L(41) + W(43). So field 49 ends exactly where the fields of item 43 end.
        EXPECT_EQ(L(49), L(48) + W(48) + 20);
        EXPECT_EQ(W(49), W(43) - W(48) - 20);
        EXPECT_EQ(W(50), W(47));
        EXPECT_EQ(L(50), L(47));
        // Fixed values.
        EXPECT_EQ(H(12), 285);
        EXPECT_EQ(T(18), 420);
        EXPECT_EQ(L(20), 20);
        EXPECT_EQ(L(19), 0);
        EXPECT_EQ(L(15), 0);
        EXPECT_EQ(T(15), 0);
        EXPECT_EQ(T(36), 0);
        EXPECT_EQ(W(46), 1800);
        EXPECT_EQ(W(48), 3000);
        EXPECT_EQ(H(50), 260);
        EXPECT_EQ(L(35), 0);
        // Item 15 is as wide as item 14 in the 15- and 18-inch profiles, and 20 twips wider in the
        // others.
        EXPECT_EQ(W(15), W(14) + (p.inches == 15 || p.inches == 18 ? 0 : 20));

        // Inside their containers.
        EXPECT_LE(L(4) + W(4), W(3));
        EXPECT_LE(L(6) + W(6), W(3));
        EXPECT_LE(T(5) + H(5), H(3));
        EXPECT_LE(L(3) + W(3), L(12)) << "navigation frame left of the group buttons";
        // Six group buttons of width W(12) with five 40-twip gaps between them.
        EXPECT_LE(L(12) + 6 * W(12) + 5 * 40, L(10)) << "group buttons left of the right-hand buttons";
        EXPECT_LE(L(7) + W(7), L(10));
        EXPECT_GE(L(8), L(7));
        EXPECT_LE(L(8) + W(8), L(7) + W(7));
        EXPECT_LE(L(11) + W(11), W(36));
        EXPECT_LT(T(12) + H(12), T(14)) << "group buttons above the day frames";
        EXPECT_LE(T(3) + H(3), T(14));
        EXPECT_LE(T(20) + 17 * H(20), H(14)) << "17 cell rows inside a day frame";
        EXPECT_LE(T(22) + 17 * H(22), H(13)) << "17 time labels inside the time column";
        EXPECT_LE(T(21) + H(21), H(13));
        EXPECT_LE(L(22) + W(22), W(13));
        EXPECT_LE(L(18) * 3 + W(18) * 3, W(14));
        EXPECT_LT(T(19), T(20)) << "column thirds above the cells";
        EXPECT_LE(L(14) + 7 * W(14), W(2)) << "day frames inside the window";
        EXPECT_GE(T(27), H(36)) << "bottom row below the week view";
        EXPECT_LE(L(28) + 4500, L(27)) << "week strip left of the calendar";
        EXPECT_LE(L(27) + W(27), L(29)) << "calendar left of the entry panel";
        EXPECT_LE(L(29) + W(29), W(2));
        EXPECT_LE(T(27) + H(27), H(2));
        EXPECT_LE(L(36) + W(36), W(2));
        // Entry panel: the fields end before the right-hand block, which ends inside the panel.
        EXPECT_LE(L(41) + W(43), L(47));
        EXPECT_LE(L(49) + W(49), L(47));
        EXPECT_LE(L(46) + W(46), W(29));
        EXPECT_LE(L(47) + W(47), W(29));
        EXPECT_LE(T(50) + H(50), H(27));
        EXPECT_GT(W(49), 0);
    }
}

// ---- bildzoll ---------------------------------------------------------------------------------

class BildzollTest : public PlannerTest {
protected:
    // bildzoll rebuilds the layout table from the requested diagonal held in screen_inches.
    void fill(const QString& inches)
    {
        screen_inches() = inches;
        resolut.bildzoll();
    }
};

// Filling 24 sets (36, 3) to 300, and filling 22 afterwards reads 0 there. So each known diagonal
// clears the table before writing, rather than overlaying the previous profile. The same holds for
// the poisoned (60, 5).
TEST_F(BildzollTest, KnownDiagonalsStartFromAClearedTable)
{
    fill(QStringLiteral("24"));
    EXPECT_EQ(layout_table(36, 3), 300);
    fill(QStringLiteral("22"));
    EXPECT_EQ(layout_table(36, 3), 0);
    EXPECT_EQ(layout_table(2, 1), 22000);
    // A value no profile sets stays 0.
    layout_table(60, 5) = 7;
    fill(QStringLiteral("18"));
    EXPECT_EQ(layout_table(60, 5), 0);
    // 11 is the 18-inch font size, as in the key table's (40, 0) row.
    EXPECT_EQ(layout_table(40, 0), 11);
}

// Requests with no profile, including the "start" and "changed" markers and the empty string, keep
// the 18-inch values: 19200 for the window width and 1400 for the first day frame's left.
TEST_F(BildzollTest, OtherRequestsLeaveTheTableUnchanged)
{
    fill(QStringLiteral("18"));
    for (const char* request : {"start", "changed", "16", "99", ""}) {
        fill(QString::fromLatin1(request));
        EXPECT_EQ(layout_table(2, 1), 19200) << request;
        EXPECT_EQ(layout_table(14, 3), 1400) << request;
    }
}

// 20 and 23 clear every cell from (0, 0) to (60, 5), even right after a full 18-inch fill.
TEST_F(BildzollTest, TwentyAndTwentyThreeGiveZeros)
{
    for (const char* inches : {"20", "23"}) {
        fill(QStringLiteral("18"));
        fill(QString::fromLatin1(inches));
        for (int i = 0; i <= 60; ++i)
            for (int j = 0; j <= 5; ++j)
                ASSERT_EQ(layout_table(i, j), 0) << inches << " (" << i << ", " << j << ")";
    }
}

// 19 fills only part of the table. For items 27 and 29 it sets the left (j = 3) but not the sizes,
// and the items listed first stay entirely zero.
TEST_F(BildzollTest, NineteenIsPartial)
{
    fill(QStringLiteral("19"));
    for (int i : {3, 4, 5, 6, 10, 11, 12, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51})
        for (int j = 0; j <= 4; ++j)
            EXPECT_EQ(layout_table(i, j), 0) << i << ", " << j;
    EXPECT_EQ(layout_table(27, 1), 0);
    EXPECT_EQ(layout_table(27, 2), 0);
    EXPECT_EQ(layout_table(29, 1), 0);
    EXPECT_GT(layout_table(27, 3), 0);
    EXPECT_GT(layout_table(29, 3), 0);
    EXPECT_GT(layout_table(2, 1), 0);
    EXPECT_GT(layout_table(14, 1), 0);
    EXPECT_GT(layout_table(20, 2), 0);
}

// ---- placement --------------------------------------------------------------------------------

class PlacementTest : public PlannerTest {};

// fencent replaces the passed size with the left and top that centre it on screen_size. (22000 -
// 19200) / 2 = 1400 and (13200 - 11100) / 2 = 1050. (19501 - 19200) / 2 stays 150.5. An unmeasured
// or smaller screen gives 0, 0.
TEST_F(PlacementTest, FencentCentresOnTheMeasuredScreen)
{
    struct Case {
        float screen_w, screen_h;
        double w, h, left, top;
    } cases[] = {
        {0, 0, 19200, 11100, 0, 0},             // before the first layout
        {22000, 13200, 19200, 11100, 1400, 1050},
        {19501, 13200, 19200, 11100, 150.5, 1050}, // not rounded
        {15000, 10000, 19200, 11100, 0, 0},     // larger than the screen
    };
    for (const Case& c : cases) {
        screen_size(1, 1) = c.screen_w;
        screen_size(1, 2) = c.screen_h;
        double w = c.w, h = c.h;
        resolut.fencent(w, h);
        EXPECT_DOUBLE_EQ(w, c.left) << c.screen_w;
        EXPECT_DOUBLE_EQ(h, c.top) << c.screen_w;
    }
}

TEST_F(PlacementTest, WincenterRoundsDownToTenTwips)
{
    screen_size(1, 1) = 19501;
    screen_size(1, 2) = 13215;
    double w = 9000, h = 7000;
    resolut.wincenter(w, h);
    EXPECT_EQ(w, 5250); // 5250.5
    EXPECT_EQ(h, 3100); // 3107.5
    w = 30000;
    h = 20000;
    resolut.wincenter(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// ---- the main-window layout ---------------------------------------------------------------------

class CheckFormatTest : public PlannerTest {
protected:
    // gtest builds a new fixture for each test, so every test starts with its own main form.
    MainWithoutStartup main;

    // screen_inches "start" sends check_format down its first-layout path, which measures the
    // screen from the runtime size and applies the stored format.
    void first_layout(double screen_w, double screen_h, const QString& format = QStringLiteral("180"))
    {
        forms::runtime().screen_width = screen_w;
        forms::runtime().screen_height = screen_h;
        screen_format() = format;
        screen_inches() = QStringLiteral("start");
        main.check_format();
    }
    // A later choice sets the diagonal as a number and reruns check_format on the already measured
    // screen.
    void choose(int inches)
    {
        screen_inches() = QString::number(inches);
        main.check_format();
    }
    std::vector<int> checked() const
    {
        std::vector<int> out;
        for (const auto& [i, m] : main.mnubild_.items())
            if (m->checked)
                out.push_back(i);
        return out;
    }
};

// The usable size comes back as 25570 by 15880, both multiples of 10. The first-layout caption
// shows these values cut to hundreds: 25500 : 15800.
TEST_F(CheckFormatTest, MaxpixelRoundsTheUsableScreen)
{
    forms::runtime().screen_width = 25575;
    forms::runtime().screen_height = 16380;
    double w = 1, h = 1;
    resolut.maxpixel(w, h);
    EXPECT_EQ(w, 25570);
    EXPECT_EQ(h, 15880);
}

// Width 25575 reaches the 17, 18 and 22 thresholds but not those of 24 and 27. The measured size
// is capped at 22000 by 13200. The applied "180" gives the 18-inch window of 19200 by 11100, which
// centres at 1400, 1050 as in the fencent case.
TEST_F(CheckFormatTest, FirstLayoutMeasuresTheScreen)
{
    first_layout(25575, 16380);
    EXPECT_TRUE(main.mnubild(17).enabled);
    EXPECT_TRUE(main.mnubild(22).enabled);
    EXPECT_TRUE(main.mnubild(18).enabled);
    EXPECT_FALSE(main.mnubild(24).enabled);
    EXPECT_FALSE(main.mnubild(27).enabled);
    EXPECT_FALSE(main.mnubild(99).enabled);
    EXPECT_EQ(main.mnubild(99).caption, QStringLiteral(">25500 : 15800<                /dieser Monitor"));
    EXPECT_EQ(screen_size(1, 1), 22000.f);
    EXPECT_EQ(screen_size(1, 2), 13200.f);
    EXPECT_EQ(screen_inches(), QStringLiteral("changed"));
    EXPECT_EQ(screen_format(), QStringLiteral("180"));
    EXPECT_EQ(main.width(), 19200);
    EXPECT_EQ(main.height(), 11100);
    double l = main.width(), t = main.height();
    resolut.fencent(l, t);
    EXPECT_EQ(l, 1400);
    EXPECT_EQ(t, 1050);
    // The entry of the applied format carries the only check mark.
    EXPECT_EQ(checked(), std::vector<int>{18});
}

// The boundaries lie between neighbouring widths: 18000 and 18010 for 17, 18010 and 18910 for 18,
// 21800 and 21810 for 22, and 27810 and 28610 for 27. 15 is enabled at every width.
TEST_F(CheckFormatTest, MeasuredWidthEnablesTheFormats)
{
    struct Case {
        double width;
        bool e17, e18, e22, e24, e27;
    } cases[] = {
        {18000, false, false, false, false, false}, {18010, true, false, false, false, false},
        {18910, true, true, false, false, false},   {21800, true, true, false, false, false},
        {21810, true, true, true, false, false},    {27810, true, true, true, true, false},
        {28610, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        forms::runtime().reset();
        first_layout(c.width, 12000);
        EXPECT_EQ(main.mnubild(17).enabled, c.e17) << c.width;
        EXPECT_EQ(main.mnubild(18).enabled, c.e18) << c.width;
        EXPECT_EQ(main.mnubild(22).enabled, c.e22) << c.width;
        EXPECT_EQ(main.mnubild(24).enabled, c.e24) << c.width;
        EXPECT_EQ(main.mnubild(27).enabled, c.e27) << c.width;
        EXPECT_TRUE(main.mnubild(15).enabled);
    }
}

// 21950 becomes 21900 and 22050 becomes 22000, both rounded down to hundreds. Only widths still
// above 22000 after rounding are capped to 22000 by 13200, whatever the height.
TEST_F(CheckFormatTest, ScreenSizeIsCappedOnlyAboveTwentyTwoThousand)
{
    struct Case {
        double width, height;
        float size_w, size_h;
    } cases[] = {
        {21950, 15000, 21900, 14500}, // 15000 * 0.97 = 14550, rounded to 14500
        {22050, 15000, 22000, 14500}, // exactly 22000 after rounding: no cap
        {22150, 11000, 22000, 13200}, // capped, whatever the height
    };
    for (const Case& c : cases) {
        forms::runtime().reset();
        first_layout(c.width, c.height);
        EXPECT_EQ(screen_size(1, 1), c.size_w) << c.width;
        EXPECT_EQ(screen_size(1, 2), c.size_h) << c.width;
    }
}

// With the 18-inch keys, cell tops run 880 + 300 * (r - 1) with height 300. Columns start at 20,
// 820 and 1620, a step of 800 = width 780 + 20. Time labels sit 20 lower, at 900. Day frames step
// by 2500 from 1400. Group buttons step by 2430 = 2390 + 40 from 2300.
TEST_F(CheckFormatTest, EighteenInchGeometry)
{
    first_layout(25575, 16380);
    for (int r = 1; r <= 17; ++r) {
        const double top = 880 + 300 * (r - 1);
        for (int d = 1; d <= 7; ++d) {
            const int c = (d - 1) * 20 + r;
            EXPECT_EQ(main.Label1(c).top, top) << c;
            EXPECT_EQ(main.Label2(c).top, top) << c;
            EXPECT_EQ(main.Label3(c).top, top) << c;
            EXPECT_EQ(main.Label1(c).left, 20);
            EXPECT_EQ(main.Label2(c).left, 820);
            EXPECT_EQ(main.Label3(c).left, 1620);
            EXPECT_EQ(main.Label3(c).width, 780);
            EXPECT_EQ(main.Label3(c).height, 300);
        }
        EXPECT_EQ(main.Label5(r).top, 900 + 300 * (r - 1));
        EXPECT_EQ(main.Label5(r).left, 400);
    }
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(main.Label11(d).left, 30);
        EXPECT_EQ(main.Label12(d).left, 860);
        EXPECT_EQ(main.Label13(d).left, 1690);
        EXPECT_EQ(main.Label13(d).top, 420);
        EXPECT_EQ(main.Frame1(d).left, 1400 + 2500 * (d - 1));
        EXPECT_EQ(main.Frame1(d).top, 960);
        EXPECT_EQ(main.Image4(7 + d).left, 40);
        EXPECT_EQ(main.Label16(3 * d - 1).top, 660);
    }
    const double group_left[] = {2300, 4730, 7160, 9590, 12020, 14450};
    for (int g = 1; g <= 6; ++g) {
        EXPECT_EQ(main.Command2(g).left, group_left[g - 1]);
        EXPECT_EQ(main.Command2(g).top, 560);
    }
    EXPECT_EQ(main.Combo1().top, 1300);
    EXPECT_EQ(main.Label20(7).top, 1000);
    EXPECT_EQ(main.Text20(2).left, 2100);
    EXPECT_EQ(main.Text20(2).font_size, 11);
    EXPECT_EQ(main.Frame2(1).height, 3140);
    EXPECT_EQ(main.Frame7().height, 3140);
    EXPECT_EQ(main.Frame14().top, 5400);
    EXPECT_EQ(main.VScroll1().top, 920);
}

// Before each choice the holiday labels Label16(24..30) are moved to 99, so a 0 afterwards proves
// check_format placed them again in that format.
TEST_F(CheckFormatTest, HolidayLabelsAtLeftZeroInEveryFormat)
{
    first_layout(30000, 16000);
    for (int inches : {15, 17, 22, 24, 27, 18}) {
        for (int d = 1; d <= 7; ++d)
            main.Label16(23 + d).left = 99;
        choose(inches);
        ASSERT_EQ(screen_inches(), QStringLiteral("changed"));
        for (int d = 1; d <= 7; ++d)
            EXPECT_EQ(main.Label16(23 + d).left, 0) << inches;
        EXPECT_EQ(main.width(), layout_table(2, 1));
    }
}

// In every format each control lies inside its container and the window, and the panels that
// open over the bottom row leave the entry panel free. The day-column layout sizes the
// headers, thirds and cells afterwards; the header pictures are 20 twips wider than a day
// by design; the 17-inch key sizes let the day frames reach 20 twips right of and 40 below
// the week view.
TEST_F(CheckFormatTest, EveryFormatKeepsItsControlsInsideTheirContainers)
{
    // Starts from a 30000 by 20000 screen so that every format is available to choose.
    first_layout(30000, 20000);
    const QStringList day_columns = {QStringLiteral("Label1"),  QStringLiteral("Label2"),  QStringLiteral("Label3"),
                                     QStringLiteral("Label11"), QStringLiteral("Label12"), QStringLiteral("Label13"),
                                     QStringLiteral("Label16")};
    for (int inches : {15, 17, 18, 22, 24, 27}) {
        SCOPED_TRACE(inches);
        choose(inches);
        ASSERT_EQ(screen_inches(), QStringLiteral("changed"));
        // What the 18-inch window leaves inside its frame, caption and menu bar.
        const double client_w = main.width() - 120, client_h = main.height() - 700;
        for (const auto& c : main.controls()) {
            const forms::Kind kind = c->kind();
            // Menus, timers and lines have no box to check. The day-column controls are skipped
            // here, since the day-column layout sizes them afterwards.
            if (kind == forms::Kind::Menu || kind == forms::Kind::Timer || kind == forms::Kind::Line ||
                day_columns.contains(c->name()))
                continue;
            double slack_w = 0, slack_h = 0;
            if (c->name() == QStringLiteral("Image4") && c->index() >= 1 && c->index() <= 7)
                slack_w = 20;
            if (inches == 17 && (c->name() == QStringLiteral("Frame1") || c->name() == QStringLiteral("Frame6"))) {
                slack_w = 20;
                slack_h = 40;
            }
            const double w = c->container ? c->container->width : client_w;
            const double h = c->container ? c->container->height : client_h;
            EXPECT_TRUE(c->left >= 0 && c->top >= 0 && c->left + c->width <= w + slack_w &&
                        c->top + c->height <= h + slack_h)
                << c->name().toStdString() << "(" << c->index() << ") " << c->left << ", " << c->top << ", "
                << c->width << " x " << c->height << " in " << w << " x " << h;
        }
        // The panels that open over the bottom row must end left of Frame2(1).
        for (forms::Frame* panel : {&main.Frame8(), &main.Frame4(), &main.Frame5(2)})
            EXPECT_LE(panel->left + panel->width, main.Frame2(1).left) << panel->name().toStdString();
    }
}

// The format string is the diagonal followed by a state digit. The digit 2 of "182" carries over
// into "222", while the window itself is reset to state 0. The new sizes come from the 22-inch
// keys: a day frame left of 1600, cell height 400, and row 2 at 960 + 400.
TEST_F(CheckFormatTest, FormatChangeKeepsTheStateDigitAndMovesTheCheckMark)
{
    first_layout(25575, 16380, QStringLiteral("182"));
    EXPECT_EQ(screen_format(), QStringLiteral("182"));
    main.window_state() = 2;
    choose(22);
    EXPECT_EQ(screen_format(), QStringLiteral("222"));
    EXPECT_EQ(screen_inches(), QStringLiteral("changed"));
    EXPECT_EQ(checked(), std::vector<int>{22});
    EXPECT_EQ(main.window_state(), 0);
    EXPECT_EQ(main.width(), 22000);
    EXPECT_EQ(main.height(), 13200);
    EXPECT_EQ(main.Frame1(1).left, 1600);
    EXPECT_EQ(main.Label1(21).height, 400);
    EXPECT_EQ(main.Label2(2).top, 960 + 400);
    // The measurement ran once: a later change leaves the screen size as measured.
    EXPECT_EQ(screen_size(1, 1), 22000.f);
}

// A two-character format gets a third digit, giving "155", and the 15-inch width of 15300 is
// applied.
TEST_F(CheckFormatTest, ShortFormatGainsItsStateDigit)
{
    first_layout(25575, 16380, QStringLiteral("15"));
    EXPECT_EQ(screen_format(), QStringLiteral("155"));
    EXPECT_EQ(main.width(), 15300);
}

// 19 has a partial profile but no menu entry, so the error appears when the check mark is set. The
// format has already become "190" by then. Exactly one error is reported, and no entry is left
// checked.
TEST_F(CheckFormatTest, AFailureAfterTheTrapIsReportedAndLeavesTheLayoutIncomplete)
{
    first_layout(25575, 16380);
    // A diagonal with a profile but no menu entry fails at the check mark.
    choose(19);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("340 main/check_format"))) << errors[0].toStdString();
    EXPECT_EQ(screen_format(), QStringLiteral("190"));
    EXPECT_EQ(checked(), std::vector<int>{});
}

} // namespace
} // namespace planner::test
