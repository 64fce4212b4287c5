/*
 * Tests of the main window's week display: showing a week by key through main.anzeigen_kw, the
 * captions and day headers that this writes, the navigation window set by main.grenzen that
 * refuses keys outside it, holiday labels, the today marker, and the week strip filled by
 * main.anzeigen_rest with its highlighting, grey next-year boxes and clicks. Each test first fixes
 * today and the window with start_on, then shows weeks and reads labels, day_grid entries and
 * shown_monday. A strip box counts as selected only when its back colour equals palette entry 11
 * from SetUp.
 */
#include "store/tksubs2.h"
#include "support/planner_fixture.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"

using namespace planner;

namespace {

// Colours as packed integers: 16777215 is 0xFFFFFF and 8421504 is 0x808080.
constexpr forms::Colour white = 16777215;
constexpr forms::Colour grey = 8421504;

// The fixture's helpers work on the shared main form and palette, so each test must call start_on
// before it shows a week.
class ShowWeek : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // the colours the palette labels give at start-up
        cell_palette(8) = white;
        cell_palette(9) = grey;
        // highlighted() compares against entry 11, so this value marks the selected strip box;
        // entry 8 is the fore colour the grey boxes are expected to carry.
        cell_palette(11) = 33023;
    }
    // Today and the navigation window that the loader and main.grenzen give it.
    void start_on(const QDate& d)
    {
        set_today(QDateTime(d, QTime(10, 0)));
        // The first key must be set before grenzen, which builds the window from it; 15 January
        // 2025 gives 202502 .. 202601.
        first_week_key() = first_week_key_for(d);
        main.grenzen();
    }
    QString show(QString key)
    {
        // anzeigen_kw takes the key by reference, so show returns what it left there: "999" for a
        // refused key, and an empty key stays empty for today's week.
        main.anzeigen_kw(key);
        return key;
    }
    // Captions of boxes first..last joined by blanks.
    static QString boxes(int first, int last)
    {
        QStringList out;
        for (int i = first; i <= last; ++i)
            out << main.Label6(i).caption;
        return out.join(QLatin1Char(' '));
    }
    static QList<int> highlighted()
    {
        QList<int> out;
        // The strip has boxes 1..60; box 0 is not part of the strip.
        for (int i = 1; i <= 60; ++i)
            if (main.Label6(i).back_color == cell_palette(11))
                out << i;
        return out;
    }
};

// ---- captions ----------------------------------------------------------------------------------

TEST_F(ShowWeek, CaptionAndDayHeadersOfAKey)
{
    start_on(QDate(2025, 1, 15));
    // A key is year then two-digit week; 202505 opens on Monday 27 January, and the day tags use
    // dd.MM.yy.
    EXPECT_EQ(show("202505"), "202505");
    EXPECT_EQ(main.Label8().caption, "5.  Kalenderwoche  vom  27. Januar 2025  bis   02. Februar 2025");
    EXPECT_EQ(main.Label4(1).caption, " Mo.27. Januar");
    EXPECT_EQ(main.Label4(1).tag, "27.01.25");
    EXPECT_EQ(main.Label4(3).caption, " Mi.29. Januar");
    EXPECT_EQ(main.Label4(7).caption, " So.02. Februar");
    EXPECT_EQ(main.Label4(7).tag, "02.02.25");
    // The expectations read entry 5 as today's week, 6 as the shown week, 7 as the week-year, 8 as
    // the year of the shown Monday and 9 as today's weekday.
    EXPECT_EQ(int(day_grid(6)), 5);
    EXPECT_EQ(int(day_grid(8)), 2025);
    EXPECT_EQ(shown_monday(), "27.01.2025");
}

TEST_F(ShowWeek, CurrentWeekAcrossTheTurnOfTheYear)
{
    // Wednesday 1 January 2025 lies in week 1 of 2025, whose Monday is 30 December 2024, so
    // entries 7 and 8 differ.
    start_on(QDate(2025, 1, 1));
    EXPECT_EQ(show(""), "");
    EXPECT_EQ(main.Label8().caption, "1.  Kalenderwoche  vom  30. Dezember 2024  bis   05. Januar 2025");
    EXPECT_EQ(int(day_grid(5)), 1);
    EXPECT_EQ(int(day_grid(6)), 1);
    EXPECT_EQ(int(day_grid(7)), 2025);
    EXPECT_EQ(int(day_grid(8)), 2024);
    EXPECT_EQ(int(day_grid(9)), 3);
    EXPECT_EQ(shown_monday(), "30.12.2024");
    // the next week's key carries the week-year
    QString key;
    // Stepping one week on builds the key from week-year 2025, not from the Monday's year 2024.
    main.ber_kw(1, key);
    EXPECT_EQ(key, "202502");
}

TEST_F(ShowWeek, SundayCountsAsTheWeekItEnds)
{
    // Sunday 19 January closes week 3, so today's weekday is 7 and the Monday is 13 January.
    start_on(QDate(2025, 1, 19));
    show("");
    EXPECT_EQ(int(day_grid(5)), 3);
    EXPECT_EQ(shown_monday(), "13.01.2025");
    EXPECT_EQ(int(day_grid(9)), 7);
}

TEST_F(ShowWeek, EnglishCaptions)
{
    start_on(QDate(2025, 6, 20));
    // The language is set after start_on and is read only when the captions are built.
    ui_language = QStringLiteral("eng");
    show("202528");
    EXPECT_EQ(main.Label8().caption, "28.  calendar week  from  07. july 2025  to   13. july 2025");
    EXPECT_EQ(main.Label4(2).caption, " Tu.08. july");
}

// ---- navigation window ---------------------------------------------------------------------------

TEST_F(ShowWeek, KeysOutsideTheNavigationWindowAreRefused)
{
    start_on(QDate(2025, 1, 15)); // window 202502 .. 202601
    ASSERT_EQ(first_week_key(), "202502");
    ASSERT_EQ(last_week_key(), "202601");
    show("202505");
    const QString caption = main.Label8().caption;
    // One week before and one after the window: each is refused and leaves caption, grid, Monday
    // and tags as they were.
    for (const char* outside : {"202501", "202602"}) {
        EXPECT_EQ(show(outside), "999");
        EXPECT_EQ(main.Label8().caption, caption);
        EXPECT_EQ(int(day_grid(6)), 5);
        EXPECT_EQ(int(day_grid(8)), 2025);
        EXPECT_EQ(shown_monday(), "27.01.2025");
        EXPECT_EQ(main.Label4(1).tag, "27.01.25");
    }
    // Both ends of the window are accepted.
    EXPECT_EQ(show("202502"), "202502");
    EXPECT_EQ(shown_monday(), "06.01.2025");
    EXPECT_EQ(show("202601"), "202601");
    EXPECT_EQ(shown_monday(), "29.12.2025");
    EXPECT_TRUE(errors.empty());
}

// In view mode 1 any week is shown, and neither the strip's box 0 nor the today header is touched.
TEST_F(ShowWeek, PastRecordsViewShowsAnyWeekWithoutStripOrTodayMarker)
{
    start_on(QDate(2025, 1, 15));
    main.anzeigen_rest();
    show("");
    const QString keeper = main.Label6(0).caption;
    view_mode() = 1;
    EXPECT_EQ(show("202350"), "202350");
    EXPECT_EQ(shown_monday(), "11.12.2023");
    EXPECT_EQ(main.Label6(0).caption, keeper);
    // The month view gets the shown week's Sunday, 17 December 2023.
    EXPECT_EQ(main.MonthView1().value(), QDate(2023, 12, 17));
    // Image4(3) still holds the today header from the earlier show of the current week, where
    // Wednesday is column 3.
    EXPECT_EQ(main.Image4(3).picture, main.Image4(0).picture); // left as it was
}

// ---- holidays, today, strip selection ------------------------------------------------------------------

TEST_F(ShowWeek, HolidayLabelsReplaceTheColumnThirds)
{
    start_on(QDate(2025, 1, 15));
    // The holidays must be computed before the week is shown.
    tksubs2.ber_fdays();
    show("202516"); // 14 .. 20 April 2025
    // Label 23+d is day d's holiday caption; day d's thirds are 3d-2..3d, so Good Friday hides
    // 13..15 and Easter Sunday 19..21, while Monday and Saturday keep theirs.
    EXPECT_EQ(main.Label16(23 + 5).caption, "Karfreitag");
    EXPECT_EQ(main.Label16(23 + 7).caption, "Ostersonntag");
    for (int third : {13, 14, 15, 19, 20, 21})
        EXPECT_FALSE(main.Label16(third).visible) << third;
    for (int third : {1, 2, 3, 16, 17, 18})
        EXPECT_TRUE(main.Label16(third).visible) << third;

    show("202517"); // Ostermontag on Monday; Sunday has none
    EXPECT_EQ(main.Label16(23 + 1).caption, "Ostermontag");
    EXPECT_FALSE(main.Label16(1).visible);
    for (int third : {19, 20, 21})
        EXPECT_TRUE(main.Label16(third).visible) << third;
}

TEST_F(ShowWeek, TodayMarkerOnlyInTodaysWeek)
{
    start_on(QDate(2025, 1, 15)); // a Wednesday
    // Pictures read right after start-up, when today's week is shown: Image4(0) and (15) serve as
    // today's header and button, (4) and (11) as plain ones.
    const QString today_header = main.Image4(0).picture;
    const QString today_button = main.Image4(15).picture;
    const QString header = main.Image4(4).picture;
    const QString button = main.Image4(11).picture;
    ASSERT_NE(today_header, header);

    show("");
    // Wednesday is header 3 and button 10, seven further on.
    EXPECT_EQ(main.Image4(3).picture, today_header);
    EXPECT_EQ(main.Image4(10).picture, today_button);
    show("202504");
    EXPECT_EQ(main.Image4(3).picture, header);
    EXPECT_EQ(main.Image4(10).picture, button);
    // Going back to today's week puts the marker back.
    show("202503");
    EXPECT_EQ(main.Image4(3).picture, today_header);
}

TEST_F(ShowWeek, StripSelectionFollowsTheShownWeek)
{
    start_on(QDate(2025, 1, 15)); // strip rows January 2025 .. December 2025
    main.anzeigen_rest();
    ASSERT_EQ(boxes(1, 5), "01 02 03 04 05");
    show("");
    // Box i holds week i while the strip starts in January, and box 0's caption gives the selected
    // box.
    EXPECT_EQ(highlighted(), QList<int>{3});
    EXPECT_EQ(main.Label6(0).caption, "3");
    show("202505");
    EXPECT_EQ(highlighted(), QList<int>{5});
    EXPECT_EQ(main.Label6(3).back_color, white);
    // Showing the same week again still leaves exactly one box selected.
    show("202505");
    EXPECT_EQ(highlighted(), QList<int>{5});
    EXPECT_EQ(main.Label6(0).back_color, white);
}

// ---- week strip ------------------------------------------------------------------------------

TEST_F(ShowWeek, StripStartedInMarch)
{
    start_on(QDate(2025, 3, 10));
    show("");
    main.anzeigen_rest();
    // A strip started in March begins with week 9; the December row ends with week 1 of 2026, and
    // boxes 51.. hold January 2026 again.
    EXPECT_EQ(boxes(1, 5), "09 10 11 12 13");
    EXPECT_EQ(boxes(46, 50), "49 50 51 52 01");
    EXPECT_EQ(boxes(51, 55), "01 02 03 04 05");
    for (int i = 46; i <= 49; ++i)
        EXPECT_EQ(main.Label6(i).back_color, white) << i;
    // Boxes 50 onward belong to the next year and are drawn grey with palette 8 as text colour.
    for (int i = 50; i <= 60; ++i) {
        EXPECT_EQ(main.Label6(i).back_color, grey) << i;
        EXPECT_EQ(main.Label6(i).fore_color, cell_palette(8)) << i;
    }
    EXPECT_EQ(main.Label50(3).top, 90);
    // Rows are 253 apart; January comes after the ten rows March..December.
    EXPECT_EQ(main.Label50(1).top, 90 + 253 * 10);
    // Two digits per year label: 25 for the strip's first year, 26 for the next.
    EXPECT_EQ(main.Label9(3).caption + main.Label9(4).caption, "25");
    EXPECT_EQ(main.Label9(7).caption + main.Label9(8).caption, "26");
    ASSERT_EQ(main.Combo1().list_count(), 12);
    EXPECT_EQ(main.Combo1().list(0), "15");
    EXPECT_EQ(main.Combo1().list(11), "180");
    EXPECT_EQ(main.Combo1().list_index(), 0);
}

TEST_F(ShowWeek, StripClicks)
{
    start_on(QDate(2025, 3, 10)); // window 202510 .. 202609
    show("");
    main.anzeigen_rest();

    // The January row opens at box 51; week 1 of 2026 starts on 29 December 2025.
    main.Label50_Click(1); // January of the next year: the grey row's 01
    EXPECT_EQ(int(day_grid(6)), 1);
    EXPECT_EQ(shown_monday(), "29.12.2025");
    EXPECT_EQ(highlighted(), QList<int>{51});
    EXPECT_TRUE(main.Label6(0).tag.isEmpty());

    // Box 50 holds the same week 1, yet the clicked box is the one selected, and box 51 falls back
    // to grey, not white.
    main.Label6_Click(50); // the December row's grey 01
    EXPECT_EQ(shown_monday(), "29.12.2025");
    EXPECT_EQ(highlighted(), QList<int>{50});
    EXPECT_EQ(main.Label6(51).back_color, grey);

    main.Label6_Click(7); // April row: week 15
    EXPECT_EQ(shown_monday(), "07.04.2025");
    EXPECT_EQ(highlighted(), QList<int>{7});
    EXPECT_EQ(main.Label6(50).back_color, grey);

    // before the navigation window: nothing shown, nothing highlighted
    main.Label6_Click(1);
    EXPECT_EQ(shown_monday(), "07.04.2025");
    EXPECT_TRUE(highlighted().isEmpty());
    EXPECT_TRUE(main.Label6(0).tag.isEmpty());
    // With the strip starting at week 9, week 12 sits in box 4.
    show("202512");
    EXPECT_EQ(highlighted(), QList<int>{4});

    // a search jump: 100 * (year - 2000) + week
    main.Label6_Click(2605);
    // 2605 means week 5 of 2026, Monday 26 January.
    EXPECT_EQ(shown_monday(), "26.01.2026");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShowWeek, ClickedBoxRedrawsTheWeekFromTheStore)
{
    start_on(QDate(2025, 3, 10));
    show("");
    main.anzeigen_rest();
    // Group 1, week 15, Tuesday, first entry; 0480 is minutes, 8:00.
    year_records(1, 15, 2, 1) = QStringLiteral("0480-1Meier"); // Tuesday 8 April 2025, 8:00
    ASSERT_EQ(main.Label6(7).caption, "15");
    main.show();
    // The user click needs a shown form; it copies the year record into the week and fills
    // Label1(21), Tuesday's first row with 20 rows a column.
    ASSERT_TRUE(forms::user::click(main.Label6(7)));
    EXPECT_EQ(shown_monday(), "07.04.2025");
    EXPECT_EQ(week_records(1, 2, 1), "0480-1Meier");
    EXPECT_EQ(main.Label1(21).caption, "Meier");
    EXPECT_EQ(main.Label6(7).back_color, cell_palette(11));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShowWeek, MonthClickAfterAShortFebruarySelectsTheMonthsOwnRow)
{
    start_on(QDate(2025, 1, 15));
    show("");
    main.anzeigen_rest();
    // February has the boxes for weeks 5..9, and March's row opens again with week 9 in box 11.
    ASSERT_EQ(boxes(6, 10), "05 06 07 08 09");
    ASSERT_EQ(main.Label6(11).caption, "09");
    // March's first week starts on 24 February; the click selects March's own box 11, not
    // February's box 10.
    main.Label50_Click(3);
    EXPECT_EQ(shown_monday(), "24.02.2025");
    EXPECT_EQ(highlighted(), QList<int>{11});
}

TEST_F(ShowWeek, RefillAfterNewYearLeavesNoStaleGrey)
{
    start_on(QDate(2025, 3, 10));
    show("");
    main.anzeigen_rest();
    start_on(QDate(2026, 1, 15));
    show("");
    main.anzeigen_rest(); // January .. December 2026: 1 .. 53, no box of the next year
    // 2026 has 53 weeks, so a strip from January to December ends at 53 and holds no grey box.
    EXPECT_EQ(boxes(56, 60), "49 50 51 52 53");
    for (int i = 1; i <= 60; ++i)
        EXPECT_NE(main.Label6(i).back_color, grey) << i;
}

TEST_F(ShowWeek, GreyBoxClickedAfterNewYearUsesTheStripsYear)
{
    start_on(QDate(2025, 12, 15)); // strip December 2025 .. November 2026
    show("");
    main.anzeigen_rest();
    ASSERT_EQ(boxes(6, 10), "01 02 03 04 05");
    start_on(QDate(2026, 1, 5)); // the program runs on into the new year
    show("");
    ASSERT_EQ(int(day_grid(7)), 2026);
    // Box 8 is week 3 of the strip's second year; today is already in 2026, and the week still
    // resolves to 12 January 2026.
    main.Label6_Click(8);
    EXPECT_EQ(shown_monday(), "12.01.2026");
    EXPECT_EQ(highlighted(), QList<int>{8});
}

// A settings change refills the strip without showing the current week again: a program that
// ran on into a new year gets the rows, year digits and keys of today's year.
TEST_F(ShowWeek, RefillAfterRunningIntoTheNewYearUsesTodaysYear)
{
    start_on(QDate(2025, 12, 15));
    main.anzeigen_rest();
    show("");
    start_on(QDate(2026, 1, 15));
    main.anzeigen_rest();
    EXPECT_EQ(main.Label9(3).caption + main.Label9(4).caption, "26");
    EXPECT_EQ(main.Label9(7).caption + main.Label9(8).caption, "27");
    EXPECT_EQ(boxes(1, 5), "01 02 03 04 05");
    EXPECT_EQ(boxes(56, 60), "49 50 51 52 53"); // December 2026, not December 2025's "01"
    // After the refill box 3 is week 3 of 2026.
    main.Label6_Click(3);
    EXPECT_EQ(shown_monday(), "12.01.2026");
    EXPECT_EQ(highlighted(), QList<int>{3});
}

TEST_F(ShowWeek, RefillKeepsTheShownWeeksBoxSelected)
{
    start_on(QDate(2025, 3, 10));
    main.anzeigen_rest();
    show("");
    ASSERT_EQ(highlighted(), QList<int>{3});
    main.anzeigen_rest(); // a settings change refills without showing a week
    // A refill alone keeps box 3 selected.
    EXPECT_EQ(highlighted(), QList<int>{3});
    show(""); // the reload shows the current week after the refill
    EXPECT_EQ(highlighted(), QList<int>{3});
    show("202515");
    // Week 15 is box 7 when the strip starts at week 9; box 3 goes back to white.
    EXPECT_EQ(highlighted(), QList<int>{7});
    EXPECT_EQ(main.Label6(3).back_color, white);
}

// A grey box selected before New Year is white after the refill: its old grey must not come
// back when the next week is selected.
TEST_F(ShowWeek, RefillForgetsASelectionThatNoLongerHoldsTheShownWeek)
{
    start_on(QDate(2025, 12, 15));
    main.anzeigen_rest();
    show("");
    // Box 8 here is January 2026's week 3, drawn grey in a strip that began in December 2025.
    main.Label6_Click(8); // January 2026's "03", grey
    ASSERT_EQ(shown_monday(), "12.01.2026");
    start_on(QDate(2026, 1, 15));
    main.anzeigen_rest(); // January .. December 2026: box 8 now holds another week
    show("");
    // Box 3 is week 3 of 2026 after the refill, so the selection moves there and nothing stays
    // grey.
    EXPECT_EQ(highlighted(), QList<int>{3});
    for (int i = 1; i <= 60; ++i)
        EXPECT_NE(main.Label6(i).back_color, grey) << i;
}

TEST_F(ShowWeek, WhiteWeek53OpeningJanuaryBelongsToTheYearBefore)
{
    // Friday 1 January 2027 lies in week 53 of 2026, which opens January's row as a white box.
    start_on(QDate(2027, 1, 1)); // a Friday in week 53 of 2026
    show("");
    main.anzeigen_rest();
    ASSERT_EQ(boxes(1, 5), "53 01 02 03 04");
    // Box 3 is week 2 of 2027, whose Monday is 11 January.
    main.Label6_Click(3);
    EXPECT_EQ(shown_monday(), "11.01.2027");
    // Box 1 shows week 53 of 2026, Monday 28 December 2026.
    main.Label6_Click(1);
    EXPECT_EQ(main.Label8().caption, "53.  Kalenderwoche  vom  28. Dezember 2026  bis   03. Januar 2027");
    EXPECT_EQ(highlighted(), QList<int>{1});
}

TEST_F(ShowWeek, CellFontsOfBothWeekViewsFollowTheFontSizeCode)
{
    start_on(QDate(2025, 1, 15));
    // Code "2" is expected to give Arial 9 in both views' cell labels; code "0" gives Small Fonts
    // 6.75.
    font_size_code() = QStringLiteral("2");
    main.anzeigen_rest();
    for (int i : {1, 17, 121, 137}) {
        for (forms::Label* cell : {&main.Label1(i), &main.Label2(i), &main.Label3(i), &Arzt2.Label1(i),
                                   &Arzt2.Label2(i), &Arzt2.Label3(i)}) {
            EXPECT_EQ(cell->font_name, "Arial") << i;
            EXPECT_EQ(cell->font_size, 9) << i;
        }
    }
    // a code that keeps font and size leaves the cells alone
    Arzt2.Label1(1).font_size = 12;
    main.anzeigen_rest();
    EXPECT_EQ(Arzt2.Label1(1).font_size, 12);
    font_size_code() = QStringLiteral("0");
    main.anzeigen_rest();
    EXPECT_EQ(main.Label1(1).font_name, "Small Fonts");
    EXPECT_EQ(main.Label1(1).font_size, 6.75);
    EXPECT_EQ(Arzt2.Label3(137).font_size, 6.75);
}

} // namespace
