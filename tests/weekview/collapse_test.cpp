// Collapsing days and columns with the mouse and the six-week pattern table.
#include "weekview/day_layout_fixture.h"

#include <QStringList>

namespace planner::test {
namespace {

// Each test starts with the main window shown and every day at 1100: the day is open with column 1
// only. The pattern table holds weeks 18 to 23, so the shown week 20 is row 3.
class CollapseTest : public DayLayoutTest {
protected:
    void SetUp() override
    {
        DayLayoutTest::SetUp();
        main.show();
        set_all_codes(QStringLiteral("1100"));
        // the table from the shown week 20 on; the shown week is row 3
        for (int k = 1; k <= 6; ++k)
            pattern_week(k) = QString::number(17 + k);
        redraw(20);
        // Stops a test whose setup has already reported an error.
        ASSERT_TRUE(errors.empty());
    }
    // Pattern row k as seven strings, Monday first.
    static QStringList row(int k)
    {
        QStringList out;
        for (int d = 1; d <= 7; ++d)
            out << week_column_pattern(d, k);
        return out;
    }
    static QStringList shown_codes()
    {
        QStringList out;
        for (int d = 1; d <= 7; ++d)
            out << shown_day_code(d);
        return out;
    }
};

// ---- column headers ----------------------------------------------------------------------------

TEST_F(CollapseTest, LastOpenColumnCannotBeClosed)
{
    // This is Tuesday's only open column, so the click leaves the code, the headers and the table
    // untouched and sets no change mark.
    ASSERT_TRUE(forms::user::click(main.Label11(2)));
    EXPECT_EQ(shown_day_code(2), "1100");
    EXPECT_EQ(headers(2), (Headers{2000, 250, 250, 2000, 2250}));
    EXPECT_EQ(row(3), QStringList(7, QString()));
    EXPECT_EQ(settings_changed_mark(), "");
}

TEST_F(CollapseTest, ClickOnANarrowHeaderOpensTheColumnAndStoresTheWeek)
{
    // Opening a column stores the whole shown week in its table row, with the unchanged days as
    // 100, and marks the settings as changed.
    forms::user::click(main.Label12(2));
    EXPECT_EQ(shown_day_code(2), "1110");
    EXPECT_EQ(headers(2), (Headers{1125, 1125, 250, 1125, 2250}));
    EXPECT_EQ(captions(2), (Captions{"Gruppe", "Gruppe-2", "<"}));
    EXPECT_EQ(row(3), (QStringList{"100", "110", "100", "100", "100", "100", "100"}));
    EXPECT_EQ(settings_changed_mark(), "1");

    // with three open columns (833 wide) a click closes the clicked one
    forms::user::click(main.Label13(2));
    // With columns 1 to 3 open, this click closes column 1 and leaves 011, which is stored the
    // same way.
    forms::user::click(main.Label11(2));
    EXPECT_EQ(shown_day_code(2), "1011");
    EXPECT_EQ(row(3)[1], "011");
}

TEST_F(CollapseTest, HeadersDoNothingWhileAModeOrAPastOrFoundWeekIsActive)
{
    struct Case {
        int call_mode, view_change;
    };
    // A form call mode, view change state 1 and the search-jump state 3 each block the header on
    // their own.
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{0, 3}}) {
        form_call_mode = c.call_mode;
        view_change_state() = c.view_change;
        forms::user::click(main.Label12(1));
        EXPECT_EQ(shown_day_code(1), "1100") << c.call_mode << " " << c.view_change;
    }
    EXPECT_EQ(settings_changed_mark(), "");
}

TEST_F(CollapseTest, RightClickOpensTheColumnPopupWithDayAndColumn)
{
    QStringList popups;
    // Records the name of each popup shown and returns no chosen item.
    forms::headless().on_popup(QStringLiteral("mnumaus2"), [&](forms::Menu& m) -> forms::Menu* {
        popups << m.name();
        return nullptr;
    });
    // A sentinel that shows whether the right click overwrites the selection.
    selected_cell = 45;
    // Button 2 on Saturday's third header opens the popup and records day 6 and column 3, without
    // opening the column.
    forms::user::mouse_down(main.Label13(6), 2);
    EXPECT_EQ(popups, QStringList{"mnumaus2"});
    EXPECT_EQ(int(selected_cell), 6);
    EXPECT_EQ(int(selected_column), 3);
    EXPECT_EQ(shown_day_code(6), "1100");

    // As client2 the right click does nothing: no popup appears and selected_cell keeps 6.
    station_role() = QStringLiteral("client2");
    forms::user::mouse_down(main.Label12(4), 2);
    EXPECT_EQ(popups.size(), 1);
    EXPECT_EQ(int(selected_cell), 6);
}

// ---- day buttons -------------------------------------------------------------------------------

TEST_F(CollapseTest, HeaderPictureCollapseButtonAndStripActOnTheSameDay)
{
    // Collapsing Friday keeps its column digits in the shown code (0100) but stores 000. With six
    // open days the frame becomes a 500-wide strip.
    forms::user::click(main.Image4(5));
    EXPECT_EQ(shown_day_code(5), "0100");
    EXPECT_EQ(open_day_count(), 6);
    EXPECT_EQ(main.Frame1(5).width, 500);
    EXPECT_TRUE(main.Image12(5).visible);
    EXPECT_EQ(row(3), (QStringList{"100", "100", "100", "100", "000", "100", "100"}));
    EXPECT_EQ(settings_changed_mark(), "1");

    forms::user::click(main.Image12(5)); // the strip restores it
    EXPECT_EQ(shown_day_code(5), "1100");
    // Seven open days again, 2500 each.
    EXPECT_EQ(main.Frame1(5).width, 2500);

    // Index 12 is 7 + 5, Friday's collapse button.
    forms::user::click(main.Image4(12)); // the collapse button of Friday
    EXPECT_EQ(shown_day_code(5), "0100");
    forms::user::mouse_down(main.Image4(12), 2); // only the left button acts
    EXPECT_EQ(shown_day_code(5), "0100");
}

TEST_F(CollapseTest, SeventhDayIsNeverCollapsed)
{
    for (int d = 1; d <= 6; ++d)
        forms::user::click(main.Image4(d));
    // Only Sunday is open, at 14500, the width for a single open day.
    ASSERT_EQ(open_day_count(), 1);
    forms::user::click(main.Image4(7));
    forms::user::click(main.Image4(14));
    EXPECT_EQ(shown_day_code(7), "1100");
    EXPECT_EQ(open_day_count(), 1);
    EXPECT_EQ(main.Frame1(7).width, 14500);

    // a stale count does not let the last day go either
    closed_day_count() = 5;
    // Even with closed_day_count at 5, Sunday as the only open day cannot be collapsed.
    forms::user::click(main.Image4(7));
    EXPECT_EQ(shown_day_code(7), "1100");

    forms::user::click(main.Image12(2));
    EXPECT_EQ(shown_day_code(2), "1100");
    EXPECT_EQ(open_day_count(), 2);
    // The strip adds an open day but leaves the stale closed count as it was.
    EXPECT_EQ(closed_day_count(), 5);
    EXPECT_EQ(main.Frame1(2).width, 7500);
}

// ---- the stored week -------------------------------------------------------------------------------

TEST_F(CollapseTest, CollapsedDayComesBackWithItsWeek)
{
    // Monday gets column 2 first, so both changes end up in row 3.
    forms::user::click(main.Label12(1)); // Monday "110", stored as shown
    forms::user::click(main.Image4(5));
    EXPECT_EQ(row(3), (QStringList{"110", "100", "100", "100", "000", "100", "100"}));

    // Week 21 is row 4, which is still empty, so Friday shows its standard 1100. Going back to
    // week 20 restores both days from row 3.
    redraw(21);
    EXPECT_EQ(shown_day_code(5), "1100");
    EXPECT_EQ(main.Frame1(5).width, 2500);
    redraw(20);
    EXPECT_EQ(shown_day_code(5), "0100");
    EXPECT_EQ(shown_day_code(1), "1110");
    EXPECT_EQ(main.Frame1(5).width, 500);
    EXPECT_EQ(open_day_count(), 6);
}

TEST_F(CollapseTest, WeekOutsideTheTableIsNotStored)
{
    settings_changed_mark() = QString();
    // Week 30 lies outside 18 to 23, so the collapse is only shown. It is never stored or marked,
    // and it is gone after leaving the week and coming back.
    redraw(30);
    forms::user::click(main.Image4(3));
    EXPECT_EQ(main.Frame1(3).width, 500);
    EXPECT_EQ(settings_changed_mark(), "");
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(row(k), QStringList(7, QString())) << k;
    redraw(20);
    redraw(30);
    EXPECT_EQ(shown_day_code(3), "1100");
}

// The day buttons still work in a week found by a search jump and store into its row.
TEST_F(CollapseTest, DayButtonStoresWhileASearchJumpIsShown)
{
    // State 3 is a search jump. It blocks the headers, but the day button still stores into row 3.
    view_change_state() = 3;
    forms::user::click(main.Image4(2));
    EXPECT_EQ(row(3)[1], "000");
}

// ---- renewing the table's week numbers ---------------------------------------------------------------

using PatternWeeks = PlannerTest;

TEST_F(PatternWeeks, RowsMoveWithTheirWeek)
{
    struct Case {
        const char* name;
        int old_weeks[6];
        int new_weeks[6];
        int from_old_row[6]; // 0: the new row starts empty
    };
    // Each new row takes the old row of the same week, and a week that repeats gets no second row.
    // In "new year", new week 1 takes old row 3, the first week-1 row. In "end of year", only the
    // first new week 1 takes old row 4, and the four later ones start empty.
    const Case cases[] = {
        {"two weeks later", {10, 11, 12, 13, 14, 15}, {12, 13, 14, 15, 16, 17}, {3, 4, 5, 6, 0, 0}},
        {"same week", {10, 11, 12, 13, 14, 15}, {10, 11, 12, 13, 14, 15}, {1, 2, 3, 4, 5, 6}},
        {"months later", {10, 11, 12, 13, 14, 15}, {30, 31, 32, 33, 34, 35}, {0, 0, 0, 0, 0, 0}},
        {"new year", {51, 52, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}, {3, 0, 0, 0, 0, 0}},
        {"end of year", {50, 51, 52, 1, 1, 1}, {52, 1, 1, 1, 1, 1}, {3, 4, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from reset_model, so rows left by the previous case cannot leak in.
        reset_model();
        for (int k = 1; k <= 6; ++k) {
            pattern_week(k) = QString::number(c.old_weeks[k - 1]);
            for (int d = 1; d <= 7; ++d)
                week_column_pattern(d, k) = QStringLiteral("%1%2").arg(k).arg(d);
        }
        main.renew_pattern_weeks(c.new_weeks);
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(pattern_week(k), QString::number(c.new_weeks[k - 1])) << k;
            const int j = c.from_old_row[k - 1];
            for (int d = 1; d <= 7; ++d)
                EXPECT_EQ(week_column_pattern(d, k), j ? QStringLiteral("%1%2").arg(j).arg(d) : QString()) << k;
        }
    }
}

} // namespace
} // namespace planner::test
