// The day-column layout: day frames, columns of a day, header captions, the shown week's pattern.
#include "weekview/day_layout_fixture.h"

namespace planner::test {
namespace {

// ---- day frames --------------------------------------------------------------------------------

TEST_F(DayLayoutTest, WidthTableAndSundayCollapsed)
{
    set_all_codes(QStringLiteral("1100"));
    shown_day_code(7) = QStringLiteral("0100");
    open_day_count() = 6;
    // The counts are set by hand to match six open days with Sunday collapsed, before tage_width
    // runs.
    closed_day_count() = 1;
    einstell.tage_width();

    // The open-day width for 1 to 7 open days. Six open days give 2833, so day 6 starts at 1400 +
    // 5 * 2833 = 15565 and ends at 18398. Sunday's 500-wide strip starts there and ends at 18898.
    const Long table[] = {14500, 7500, 5166, 4000, 3300, 2833, 2500};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(open_day_width(n), table[n - 1]) << n;
    for (int d = 1; d <= 6; ++d) {
        EXPECT_EQ(main.Frame1(d).width, 2833) << d;
        EXPECT_EQ(main.Frame1(d).left, 1400 + 2833 * (d - 1)) << d;
        EXPECT_FALSE(main.Image12(d).visible) << d;
    }
    EXPECT_EQ(main.Frame1(7).width, 500);
    EXPECT_EQ(main.Frame1(7).left, 18398);
    EXPECT_EQ(day_right_edge(7), 18898);
    EXPECT_EQ(day_right_edge(6), 18398);
    const forms::Image& strip = main.Image12(7);
    EXPECT_TRUE(strip.visible);
    EXPECT_EQ(strip.width, 500);
    EXPECT_EQ(strip.height, 6000);
    EXPECT_EQ(strip.top, 0);
    // header picture and day header take the open width even in the collapsed frame
    EXPECT_EQ(main.Image4(7).width, 2833);
    // The day header is 410 narrower than the open width: 2833 - 410 = 2423, just as 2500 gives
    // 2090 below.
    EXPECT_EQ(main.Label4(7).width, 2423);
}

TEST_F(DayLayoutTest, WidthTableIsRecomputedOnlyAfterTheFormatMenuClearsIt)
{
    set_all_codes(QStringLiteral("1100"));
    einstell.tage_width();
    ASSERT_EQ(open_day_width(7), 2500);

    screen_inches() = QStringLiteral("15"); // W = 1940
    main.check_format();
    einstell.tage_width();
    EXPECT_EQ(open_day_width(7), 2500) << "kept until cleared";

    // Zeroing these entries for every day makes the next tage_width compute the table again, now
    // with the width of 1940.
    for (int n = 1; n <= 7; ++n)
        for (int j = 0; j <= 3; ++j)
            opening_hours(n, j) = 0;
    einstell.tage_width();
    // Seven open days take 1940 each; fewer days get wider frames, 2180 for six and 10580 for one.
    EXPECT_EQ(open_day_width(7), 1940);
    EXPECT_EQ(open_day_width(6), 2180);
    EXPECT_EQ(open_day_width(1), 10580);
    // Monday's left edge comes from layout_table(14, 3), and Tuesday starts one day width further
    // on.
    EXPECT_EQ(main.Frame1(2).left, layout_table(14, 3) + 1940);
}

// All seven days hidden by the settings: every frame is a strip, and nothing fails.
TEST_F(DayLayoutTest, NoOpenDayLaysOutAnAllCollapsedWeek)
{
    set_all_codes(QStringLiteral("0100"));
    redraw(20);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(open_day_count(), 0);
    EXPECT_EQ(closed_day_count(), 7);
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(main.Frame1(d).width, 500) << d;
        // The strips sit side by side from 1400, so the seventh ends at 1400 + 7 * 500 = 4900.
        EXPECT_EQ(main.Frame1(d).left, 1400 + 500 * (d - 1)) << d;
        EXPECT_TRUE(main.Image12(d).visible) << d;
        // Day headers still get a positive width when no day is open.
        EXPECT_GT(main.Label4(d).width, 0) << d;
    }
    EXPECT_EQ(day_right_edge(7), 4900);
}

// ---- columns of a day --------------------------------------------------------------------------

TEST_F(DayLayoutTest, WorkedExampleAllOpen)
{
    set_all_codes(QStringLiteral("1111"));
    redraw(20);
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(main.Frame1(d).width, 2500);
        EXPECT_EQ(main.Frame1(d).left, 1400 + 2500 * (d - 1));
        // Three open columns share 2500 as 833 each, 2499 in all. The fields are the widths of
        // columns 1 to 3, then the left edges of columns 2 and 3.
        EXPECT_EQ(headers(d), (Headers{833, 833, 833, 833, 1666})) << d;
        EXPECT_EQ(main.Label11(d).left, 30);
        EXPECT_EQ(main.Label4(d).width, 2090);
        EXPECT_EQ(main.Label16(3 * d - 2).width, 838);
        EXPECT_EQ(main.Label16(3 * d - 1).width, 833);
        EXPECT_EQ(main.Label16(3 * d - 1).left, 833);
        EXPECT_EQ(main.Label16(3 * d).width, 833);
        EXPECT_EQ(main.Label16(3 * d).left, 1666);
        // Label16(23 + d) spans the day, 20 narrower than its frame.
        EXPECT_EQ(main.Label16(23 + d).width, 2480);
    }
    // 1400 + 2500, the first day's right edge.
    EXPECT_EQ(day_right_edge(1), 3900);
    const int i = 20 * 2 + 5; // Wednesday, row 5
    // Cells are 806 wide and start 20 into their column, each 826 after the previous one: 20, 846
    // and 1672.
    EXPECT_EQ(main.Label1(i).width, 806);
    EXPECT_EQ(main.Label1(i).left, 20);
    EXPECT_EQ(main.Label2(i).left, 846);
    EXPECT_EQ(main.Label3(i).left, 1672);
}

TEST_F(DayLayoutTest, ColumnPatternsWithDayWidth2500)
{
    struct Case {
        QString pattern;
        Headers header;   // widths 1..3, Left of 2 and 3
        Captions caption;
        bool open[3];
        double cell_width;
        double cell_left[3]; // of the open columns
    };
    const QString g1 = QStringLiteral("Gruppe"), g2 = QStringLiteral("Gruppe-2"), g3 = QStringLiteral("Gruppe-3"),
                  lt = QStringLiteral("<");
    // Closed columns keep 250 and show <, and the open ones share the rest of 2500: one gets 2000,
    // two get 1125 each, three get 833 each. The cell widths follow as 2460, 1220 or 806. Column
    // 3's left edge is the sum of the widths before it, for example 250 + 250 = 500 for 001 and
    // 1125 + 250 = 1375 for 101.
    const Case cases[] = {
        {"100", {2000, 250, 250, 2000, 2250}, {g1, lt, lt}, {true, false, false}, 2460, {20, 0, 0}},
        {"010", {250, 2000, 250, 250, 2250}, {lt, g2, lt}, {false, true, false}, 2460, {0, 0, 0}},
        {"001", {250, 250, 2000, 250, 500}, {lt, lt, g3}, {false, false, true}, 2460, {0, 0, 0}},
        {"110", {1125, 1125, 250, 1125, 2250}, {g1, g2, lt}, {true, true, false}, 1220, {20, 1260, 0}},
        {"101", {1125, 250, 1125, 1125, 1375}, {g1, lt, g3}, {true, false, true}, 1220, {20, 0, 1260}},
        {"011", {250, 1125, 1125, 250, 1375}, {lt, g2, g3}, {false, true, true}, 1220, {0, 20, 1260}},
        {"111", {833, 833, 833, 833, 1666}, {g1, g2, g3}, {true, true, true}, 806, {20, 846, 1672}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        set_all_codes(QStringLiteral("1111"));
        redraw(20);
        // The leading 1 keeps Thursday open, and label_width(4) lays out Thursday alone again.
        shown_day_code(4) = QStringLiteral("1") + c.pattern;
        main.label_width(4);
        EXPECT_EQ(headers(4), c.header);
        EXPECT_EQ(captions(4), c.caption);
        for (int r = 1; r <= 17; ++r) {
            // Thursday is day 4, so its cells are 3 * 20 + r.
            const int i = 60 + r;
            forms::Label* cells[] = {&main.Label1(i), &main.Label2(i), &main.Label3(i)};
            for (int k = 0; k < 3; ++k) {
                // ASSERT ends the test at the first wrong visibility, so width and left are read
                // only on cells that should be shown.
                ASSERT_EQ(cells[k]->visible, c.open[k]) << r << " column " << k + 1;
                if (c.open[k]) {
                    EXPECT_EQ(cells[k]->width, c.cell_width) << r;
                    EXPECT_EQ(cells[k]->left, c.cell_left[k]) << r;
                }
            }
        }
        // the other days keep their layout
        EXPECT_EQ(headers(3), (Headers{833, 833, 833, 833, 1666}));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DayLayoutTest, HeaderOfExactly300KeepsItsName)
{
    set_all_codes(QStringLiteral("1110"));
    struct Case {
        Long day_width;
        QString first;
    };
    for (const Case& c : {Case{850, "Gruppe"}, Case{849, "<"}}) {
        open_day_width(7) = c.day_width; // H = (D - 250) / 2 = 300 or 299
        main.label_width(99);
        // At H = 300 the header keeps its group name; at 299 it shows <. Column 3 is closed, so it
        // shows < in both cases.
        EXPECT_EQ(main.Label11(1).caption, c.first) << c.day_width;
        EXPECT_EQ(main.Label13(1).caption, "<");
    }
}

TEST_F(DayLayoutTest, OneDayRelaidRefreshesAllCaptions)
{
    set_all_codes(QStringLiteral("1111"));
    redraw(20);
    group_table(1, 2) = QStringLiteral("Labor");
    shown_day_code(1) = QStringLiteral("1100"); // changed but not laid out
    shown_day_code(3) = QStringLiteral("1101");
    // Only Wednesday is laid out again, so Monday keeps its 1111 headers. The captions are
    // refreshed for every day, though: Monday's open column 2 shows the new name Labor, while
    // Wednesday's closed column 2 shows <.
    main.label_width(3);
    EXPECT_EQ(headers(3), (Headers{1125, 250, 1125, 1125, 1375}));
    EXPECT_EQ(headers(1), (Headers{833, 833, 833, 833, 1666}));
    EXPECT_EQ(main.Label12(1).caption, "Labor");
    EXPECT_EQ(main.Label12(3).caption, "<");
}

TEST_F(DayLayoutTest, UnknownPatternLeavesTheDayAsItIs)
{
    set_all_codes(QStringLiteral("1110"));
    redraw(20);
    // Codes whose pattern is none of the seven known ones, or that are too short, leave Tuesday's
    // 110 layout and its cells as they were.
    for (const char* code : {"1000", "10x1", "1"}) {
        shown_day_code(2) = QString::fromLatin1(code);
        main.label_width(2);
        EXPECT_EQ(headers(2), (Headers{1125, 1125, 250, 1125, 2250})) << code;
        // Index 21 is Tuesday row 1.
        EXPECT_TRUE(main.Label2(21).visible) << code;
        EXPECT_FALSE(main.Label3(21).visible) << code;
    }
    EXPECT_TRUE(errors.empty());
}

// ---- the shown week's pattern ------------------------------------------------------------------

TEST_F(DayLayoutTest, DayopenAddsTheColumnsOfTheStandardState)
{
    set_all_codes(QStringLiteral("1100"));
    day_code(2) = QStringLiteral("1011");
    shown_day_code(1) = QStringLiteral("1001"); // column 3 opened for its entries
    // dayopen merges the standard code into the shown one digit by digit: Monday 1001 with 1100
    // gives 1101, and Tuesday 1100 with 1011 gives 1111. Monday's headers are then laid out for
    // 101.
    main.dayopen();
    EXPECT_EQ(shown_day_code(1), "1101");
    EXPECT_EQ(shown_day_code(2), "1111"); // only set, never cleared
    EXPECT_EQ(headers(1), (Headers{1125, 250, 1125, 1125, 1375}));
}

TEST_F(DayLayoutTest, StoredRowOfTheShownWeek)
{
    set_all_codes(QStringLiteral("1100"));
    // Friday is collapsed in both the standard code and the shown code.
    day_code(5) = shown_day_code(5) = QStringLiteral("0100");
    pattern_week(1) = QStringLiteral("19");
    pattern_week(2) = QStringLiteral("20");
    pattern_week(3) = QStringLiteral("20"); // a second row of the same week is never reached
    // Row 2 is the first row for week 20. Its 000 collapses Wednesday, and its 010 opens Friday
    // with column 2 only.
    week_column_pattern(3, 2) = QStringLiteral("000");
    week_column_pattern(5, 2) = QStringLiteral("010");
    week_column_pattern(1, 3) = QStringLiteral("000");

    struct Case {
        int week;
        int view_change;
        QString wednesday, friday, monday;
        Long open;
    };
    // Six days stay open in every case: either Wednesday closes while Friday opens, or Friday
    // stays the collapsed day.
    const Case cases[] = {
        {20, 0, "0100", "1010", "1100", 6}, // Wednesday collapsed, Friday open with column 2
        {20, 3, "1100", "0100", "1100", 6}, // a search jump ignores the row
        {21, 0, "1100", "0100", "1100", 6}, // a week without a row
    };
    for (const Case& c : cases) {
        view_change_state() = c.view_change;
        redraw(c.week);
        EXPECT_EQ(shown_day_code(3), c.wednesday) << c.week << " " << c.view_change;
        EXPECT_EQ(shown_day_code(5), c.friday) << c.week << " " << c.view_change;
        EXPECT_EQ(shown_day_code(1), c.monday) << c.week << " " << c.view_change;
        EXPECT_EQ(open_day_count(), c.open);
        EXPECT_EQ(closed_day_count(), 7 - c.open);
    }
    view_change_state() = 0;
    redraw(20);
    EXPECT_EQ(main.Frame1(3).width, 500);
    EXPECT_TRUE(main.Image12(3).visible);
    // Six open days give 2833. Friday's only open column takes 2833 - 2 * 250 = 2333, and column 3
    // starts at 2583.
    EXPECT_EQ(main.Frame1(5).width, 2833);
    EXPECT_EQ(headers(5), (Headers{250, 2333, 250, 250, 2583}));
}

} // namespace
} // namespace planner::test
