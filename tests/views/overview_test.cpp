// The day overview: its time column with the midday break, the sizes by screen format, the
// names under their own columns, the openers, and its printout.
#include "printed_page.h"
#include "settings/einstell.h"
#include "support/planner_fixture.h"
#include "views/drucker.h"
#include "views/overview.h"

using namespace planner;

namespace {

// Every test starts from PlannerTest's state plus day headers " Tag 1" to " Tag 7" and names
// "S<group>-<column>" for six groups of three, so a header tells which group and column it came
// from.
class OverviewTest : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // The overview's width is taken from here; the first test expects 15300 back.
        layout_table(2, 1) = 15300;
        layout_table(2, 2) = 10900;
        day_grid(9) = 1;
        for (int d = 1; d <= 7; ++d)
            main.Label4(d).caption = QStringLiteral(" Tag %1").arg(d);
        for (int g = 1; g <= 6; ++g)
            for (int c = 1; c <= 3; ++c)
                group_table(g, c) = QStringLiteral("S%1-%2").arg(g).arg(c);
    }
    // Times are minutes from midnight. The morning opens at 480 (08:00) only when am_close is
    // nonzero, and the afternoon closes only when pm_open is nonzero, so a 0 closes that half of
    // the day.
    static void hours(int d, int am_close, int pm_open, int pm_close = 1020)
    {
        opening_hours(d, 5) = am_close ? 480 : 0;
        opening_hours(d, 6) = am_close;
        opening_hours(d, 7) = pm_open;
        opening_hours(d, 8) = pm_open ? pm_close : 0;
    }
    // Shows the overview (driver), rebuilding it as an activation does.
    static void open(int day = 0)
    {
        // The modal show returns only when the form closes, so the handler clicks Command1 at
        // once; the openers test shows that Command1 unloads the form.
        forms::headless().on_modal(QStringLiteral("overview"), [](forms::Form&) { overview.Command1_Click(); });
        overview.shown_day = day;
        overview.show(forms::modal);
    }
    // Unloading first keeps the grid of an earlier loop case from carrying into the next one.
    static void rebuild(int day = 0)
    {
        overview.unload();
        overview.shown_day = day;
        overview.load();
        overview.activate();
    }
    static forms::FlexGrid& grid() { return overview.MSFlexGrid1(); }
    static QString at(int r, int c) { return grid().text_matrix(r, c); }
};

TEST_F(OverviewTest, TheTimeColumnFollowsTheOpeningHoursWithItsBreakRow)
{
    // Rows count the header row. With 15-minute rows, midday break 720–840 gives 16 morning rows
    // (08:00–11:45), break row 17 ("12:00") and 13 rows 14:00–17:00, so 31 in all. Without a
    // break, 08:00–17:00 fills 37 rows plus the header, so 38. Closing at 710 still gives 31.
    const struct {
        const char* what;
        int am_close, pm_open;
        int rows;
        int break_row;
        const char* last_time;
        int row_height;
        double text_size;
    } cases[] = {
        {"midday break", 720, 840, 31, 17, "17:00", 303, 10},
        {"no break", 720, 720, 38, 0, "17:00", 247, 8},
        {"afternoon closed", 720, 0, 18, 17, "12:00", 400, 10},
        {"closed all day", 0, 0, 38, 0, "17:00", 247, 8},
        {"morning close off the slot grid", 710, 840, 31, 17, "17:00", 303, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hours(1, c.am_close, c.pm_open);
        rebuild();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(overview.rows, c.rows);
        ASSERT_EQ(grid().rows(), c.rows);
        EXPECT_EQ(grid().cols(), 19);
        EXPECT_EQ(at(1, 0), QStringLiteral("08:00"));
        EXPECT_EQ(at(c.rows - 1, 0), QString::fromUtf8(c.last_time));
        for (int r = 1; r < c.rows; ++r)
            EXPECT_FALSE(at(r, 0).isEmpty()) << r;
        // Fewer rows get taller rows and larger text: 303 and 10 against 247 and 8.
        EXPECT_EQ(grid().row_height(1), c.row_height);
        EXPECT_EQ(grid().font_size, c.text_size);
        // In the break row, every column has background 0 and reads "gesperrt", except the time
        // column.
        if (c.break_row) {
            EXPECT_EQ(at(c.break_row, 0), QStringLiteral("12:00"));
            for (int j = 0; j <= 18; ++j) {
                EXPECT_EQ(grid().cell(c.break_row, j).back, 0) << j;
                EXPECT_EQ(at(c.break_row, j), j ? QStringLiteral("gesperrt") : QStringLiteral("12:00"));
            }
            // In the "afternoon closed" case the break row is the last row, so no 14:00 row
            // follows it.
            if (c.break_row + 1 < c.rows) {
                EXPECT_EQ(at(c.break_row + 1, 0), QStringLiteral("14:00"));
            }
        }
        for (int r = 1; r < c.rows; ++r)
            if (r != c.break_row) {
                EXPECT_NE(at(r, 1), QStringLiteral("gesperrt")) << r;
            }
    }
    // These are checked once, after the loop, because no case changes them.
    EXPECT_EQ(overview.Label1().width, 2040);
    EXPECT_EQ(overview.Label1().font_size, 10);
    EXPECT_EQ(overview.width(), 15300);
}

// An afternoon opening off the day's slot grid: the afternoon rows stay on the grid, so an
// appointment the week view shows has its row.
TEST_F(OverviewTest, AnAfternoonOpeningOffTheSlotGridKeepsTheRowsOnTheGrid)
{
    // 850 (14:10) is not a multiple of 15 after 08:00, so the first afternoon row rounds up to
    // 14:15. With 20-minute slots, 870 moves to 14:40 (880). The appointment at 1020 must land on
    // the 17:00 row.
    const struct {
        int slot, pm_open;
        const char* first_pm;
        int appointment;
        const char* at;
    } cases[] = {
        {15, 850, "14:15", 855, "14:15"},
        {20, 870, "14:40", 880, "14:40"},
        {20, 870, "14:40", 1020, "17:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.at);
        day_grid(1) = c.slot;
        hours(1, 720, c.pm_open);
        week_records.reset();
        // The entry index is the slot number from 08:00. For example, (855 − 480) / 15 + 1 = 26,
        // and (880 − 480) / 20 + 1 = 21.
        week_records(1, 1, (c.appointment - 480) / c.slot + 1) =
            QStringLiteral("%1-1Nachmittag").arg(c.appointment, 4, 10, QLatin1Char('0'));
        rebuild();
        EXPECT_TRUE(errors.empty());
        const int first_pm = overview.first_pm_row;
        ASSERT_GT(first_pm, 0);
        EXPECT_EQ(at(first_pm, 0), QString::fromLatin1(c.first_pm));
        EXPECT_EQ(at(overview.rows - 1, 0), QStringLiteral("17:00"));
        // Exactly one row may show the name, and it must sit at the expected time. A second match
        // would mean a duplicate row.
        int shown = 0;
        for (int r = 1; r < overview.rows; ++r)
            if (at(r, 1) == QStringLiteral("Nachmittag")) {
                ++shown;
                EXPECT_EQ(at(r, 0), QString::fromLatin1(c.at));
            }
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(OverviewTest, EveryColumnShowsItsOwnNamesUnderItsOwnHeader)
{
    hours(1, 720, 840);
    // Group 2 fills grid columns 4 to 6, so week column 4 appears under the header "S2-1".
    current_group = 2;
    column_colour(1) = 0x00FFFF;
    einstell.Label3(column_colour_index(1)).fore_color = 0x800000;
    // Only the text before '|' is shown: the cell reads "Muster".
    week_records(4, 1, 3) = QStringLiteral("0510-1Muster|Kontrolle#45");
    week_records(4, 1, 4) = QStringLiteral("0525-3") + QString(3, QChar(174));
    week_records(1, 1, 1) = QStringLiteral("0480-1Erster");
    // 12:30 falls in the break, so column 5 must never show this entry.
    week_records(5, 1, 19) = QStringLiteral("0750-1Mittag"); // 12:30, in the break
    rebuild();
    EXPECT_EQ(at(0, 4), QStringLiteral("S2-1"));
    EXPECT_EQ(at(3, 0), QStringLiteral("08:30"));
    EXPECT_EQ(at(3, 4), QStringLiteral("Muster"));
    EXPECT_EQ(at(4, 4), QString(3, QChar(174)));
    EXPECT_EQ(at(1, 1), QStringLiteral("Erster"));
    for (int r = 1; r < overview.rows; ++r)
        EXPECT_NE(at(r, 5), QStringLiteral("Mittag")) << r;
    // The header of grid column 4 and that of grid column 1 both take column_colour(1). The
    // foreground comes from the settings label.
    EXPECT_EQ(grid().cell(0, 4).back, 0x00FFFF);
    EXPECT_EQ(grid().cell(0, 4).fore, 0x800000);
    EXPECT_EQ(grid().cell(0, 1).back, 0x00FFFF);

    // a rebuild shows the week as it is now
    week_records(1, 1, 1) = QString();
    // activate alone reads the week again; no unload is needed.
    overview.activate();
    EXPECT_EQ(at(1, 1), QString());
}

TEST_F(OverviewTest, TheOpenersShowTheirDayAndBackClosesIt)
{
    main.show();
    hours(3, 720, 840);
    week_records(1, 3, 2) = QStringLiteral("0495-1Mittwoch");
    // The right click on day label 3 opens popup "mnumaus3"; choosing maus3 opens the overview for
    // day 3. The entry at 08:15 lands in row 2.
    forms::headless().on_popup(QStringLiteral("mnumaus3"), [](forms::Menu&) { return &main.maus3(); });
    int shown = 0;
    answer(QStringLiteral("overview"), [&](forms::Form&) {
        ++shown;
        EXPECT_EQ(overview.caption(), QStringLiteral("    Terminübersicht        ") + main.Label4(3).caption);
        EXPECT_EQ(overview.Label1().caption, QStringLiteral(" Tag 3"));
        EXPECT_EQ(at(2, 1), QStringLiteral("Mittwoch"));
        EXPECT_TRUE(forms::user::click(overview.Command1()));
    });
    ASSERT_TRUE(forms::user::right_click(main.Label4(3)));
    EXPECT_EQ(shown, 1);
    // After Command1 the form is unloaded and state_flags(0) is back at 0.
    EXPECT_FALSE(overview.loaded());
    EXPECT_EQ(state_flags(0), 0);

    answer(QStringLiteral("overview"), [&](forms::Form&) {
        ++shown;
        EXPECT_EQ(overview.Label1().caption, QStringLiteral(" Tag 1"));
        // The menu opens the overview on day 1. Command2 prints exactly one document before
        // Command1 closes it.
        EXPECT_TRUE(forms::user::click(overview.Command2()));
        EXPECT_TRUE(forms::user::click(overview.Command1()));
    });
    ASSERT_TRUE(forms::user::menu(main.mnuex_overview()));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(prn::printed_documents().size(), 1u);
}

TEST_F(OverviewTest, ARebuildStepThatFailsIsReportedOnceAndTheOthersStillRun)
{
    hours(1, 720, 840);
    main.show();
    // With 30 columns and six groups of three, two rebuild steps fail. Each failure is reported
    // once, with its form and step name, in order, and the second failing step still runs after
    // the first has failed.
    column_count = 30; // more columns than the groups have: two steps fail
    open();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral(" overview\\doc13 "))) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains(QStringLiteral(" overview\\ovw_termine "))) << errors[1].toStdString();
}

TEST_F(OverviewTest, ThePrintoutHasTheTimesAndTheCurrentGroupsColumns)
{
    // Only the current group's columns 4–6 are printed, so column 1's "Gruppe eins" must not
    // appear.
    hours(1, 720, 840);
    current_group = 2;
    const QString long_name = QStringLiteral("Maximiliane Schmidt-Langenberger von Hausen");
    week_records(4, 1, 1) = QStringLiteral("0480-1") + long_name;
    week_records(5, 1, 2) = QStringLiteral("0495-1Zweite");
    week_records(6, 1, 3) = QStringLiteral("0510-1Dritte");
    week_records(1, 1, 1) = QStringLiteral("0480-1Gruppe eins");
    rebuild();
    Drucker.druck_ovw();
    ASSERT_EQ(prn::printed_documents().size(), 1u);
    ASSERT_EQ(prn::printed_documents().back().pages.size(), 1u);
    // The first six lines are the page head. The 30 lines that follow are grid rows 1 to 30, with
    // the break row 17 at index 16. The long name is cut to 32 characters.
    QStringList lines = test::last_page().mid(6);
    EXPECT_EQ(lines.size(), 30);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"@6:08:00 @18:" + long_name.left(32), "@6:08:15 @55:Zweite",
                                            "@6:08:30 @92:Dritte"}));
    EXPECT_EQ(lines.value(16), QStringLiteral("@6:12:00 @18:gesperrt @55:gesperrt @92:gesperrt"));

    // 70 rows: a new page after the 65th line
    grid().set_rows(70);
    for (int r = 1; r < 70; ++r)
        grid().set_text_matrix(r, 0, QString::number(r));
    prn::printed_documents().clear();
    Drucker.druck_ovw();
    ASSERT_EQ(prn::printed_documents().back().pages.size(), 2u);
    EXPECT_EQ(test::last_page(0).mid(6).size(), 65);
    EXPECT_EQ(test::last_page(1).mid(6), (QStringList{"", "@6:66", "@6:67", "@6:68", "@6:69"}));

    // a cancelled set-up prints nothing and says nothing
    prn::printed_documents().clear();
    // A printer dialog that returns false counts as cancelled: no document and no error.
    forms::headless().on_printer_dialog = [](forms::CommonDialog&) { return false; };
    Drucker.druck_ovw();
    forms::headless().on_printer_dialog = nullptr;
    EXPECT_TRUE(prn::printed_documents().empty());
    EXPECT_TRUE(errors.empty());
}

} // namespace
