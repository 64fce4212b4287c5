/*
 * Tests the time axis that the week view `main` and the weekday view `Arzt2` share. The axis is 17
 * row labels built from day_grid's first minute and slot length, and the tests cover scrolling
 * with VScroll1, reloading the settings file and the popup that appears when today's last
 * appointment lies below the rows. Each test starts from WeekGridTest's start-up state: 08:00 to
 * 17:00 in 15-minute slots, with the axis from 08:00. It changes day_grid or the store, runs the
 * code under test, then reads back captions, visibility and errors.
 */
#include "store/dateien.h"
#include "store/tksubs2.h"
#include "week_grid_fixture.h"

using namespace planner;

namespace {

using test::book;
using test::WeekGridTest;

// ---- labels -------------------------------------------------------------------------------------

TEST_F(WeekGridTest, AxisLabelsBothWindowsFromTheFirstMinute)
{
    // Row 1 shows the first minute, 480 = 08:00. Row 17 lies 16 slots of 15 minutes later: 480 +
    // 240 = 720 = 12:00.
    EXPECT_EQ(time_labels(main).first(), "08:00");
    EXPECT_EQ(time_labels(main).last(), "12:00");
    EXPECT_EQ(time_labels(Arzt2), time_labels(main));
    EXPECT_EQ(day_grid(4), 480);
}

TEST_F(WeekGridTest, AShortDayLeavesTheLastRowsBlank)
{
    // With 60-minute slots, 08:00 to 17:00 gives ten labels. zeitbalken rewrites both axes from
    // minute 480, and rows 11 to 17 stay blank rather than running past 17:00.
    day_grid(1) = 60;
    tksubs.zeitbalken(480);
    const QStringList expected = {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00",
                                  "17:00", "", "", "", "", "", "", ""};
    EXPECT_EQ(time_labels(main), expected);
    EXPECT_EQ(time_labels(Arzt2), expected);
}

// ---- scrolling ----------------------------------------------------------------------------------

TEST_F(WeekGridTest, ScrollingMovesTheAxisByItsDirection)
{
    draw();
    struct Step {
        int value;
        const char *first, *last;
    };
    // The slot shown first depends on the direction of the change. A step down puts slot value + 1
    // first, a step up puts slot value first. Down to 2 shows slot 3 (08:30); at 19, slot 20 =
    // 12:45 comes first and row 17 holds 16:45.
    const Step steps[] = {
        {2, "08:30", "12:30"},  // down from the top: slot 3 first
        {1, "08:00", "12:00"},  // up again: slot 1
        {19, "12:45", "16:45"}, // down to the maximum: the last slot of the day in the last row
        {18, "12:15", "16:15"}, // up to 18: slot 18
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        main.VScroll1().set_value(s.value);
        EXPECT_EQ(time_labels(main).first(), s.first);
        EXPECT_EQ(time_labels(main).last(), s.last);
        // The maximum stays 19 throughout, and the tag ends up holding the value just set.
        EXPECT_EQ(main.VScroll1().max(), 19);
        EXPECT_EQ(main.VScroll1().tag, QString::number(s.value));
    }
}

TEST_F(WeekGridTest, ScrollingRedrawsTheGridAndSavesTheHighlightedRow)
{
    book(2, 1, "0510-1Meier"); // 08:30
    draw();
    // Hovering cell 4 of column 1 highlights and paints row 4, which the scroll must keep as the
    // highlighted row.
    main.Label1_MouseMove(4, 0, 0, 0, 0);
    // A marker value: the scroll handler must leave form_call_mode as it found it.
    form_call_mode = -1;
    main.VScroll1().set_value(2);
    EXPECT_EQ(form_call_mode, -1);
    // At value 2, slot 3 (08:30) is row 1, so Meier moves up from row 3 to row 1 and row 3
    // empties.
    EXPECT_EQ(main.Label2(1).caption, "Meier");
    EXPECT_EQ(main.Label2(3).caption, "");
    EXPECT_EQ(main.Label5(4).back_style, 0);
    EXPECT_EQ(main.highlight_row, 4);
    EXPECT_EQ(colour_settings(2), cyan); // row 4's fresh colours, not the orange of the paint
    EXPECT_TRUE(errors.empty());
}

TEST_F(WeekGridTest, AFailedScrollRestoresTheCallMode)
{
    draw();
    day_grid(2) = 32760; // the first minute no longer fits a 16-bit number
    form_call_mode = -1;
    main.VScroll1().set_value(2);
    // The handler reports the failure under its name and still puts form_call_mode back.
    EXPECT_TRUE(reported(" 6 PS_Vscroll"));
    EXPECT_EQ(form_call_mode, -1);
}

// ---- settings reader's hooks --------------------------------------------------------------------

TEST_F(WeekGridTest, SettingsFileRedrawsTheAxisAndBothScrollBars)
{
    day_grid(1) = 60; // 10 slots fit into 17 rows
    // The file is written with 60, then day_grid(1) is changed, so only iniladen can bring 60
    // back.
    dateien.inispeichern();
    day_grid(1) = 15;
    tksubs.iniladen();
    EXPECT_EQ(day_grid(1), 60);
    EXPECT_FALSE(main.VScroll1().visible);
    EXPECT_FALSE(Arzt2.VScroll1().visible);
    EXPECT_EQ(time_labels(main)[1], "09:00");
    EXPECT_EQ(time_labels(Arzt2)[1], "09:00");

    day_grid(1) = 15; // 37 slots
    dateien.inispeichern();
    tksubs.iniladen();
    // 37 slots in 17 rows: both bars run up to 37 - 17 + 1 = 21.
    EXPECT_EQ(main.VScroll1().max(), 21);
    EXPECT_EQ(Arzt2.VScroll1().max(), 21);
    EXPECT_EQ(time_labels(main)[1], "08:15");
}

TEST_F(WeekGridTest, SettingsFileKeepsTheGroupButtonsCaptions)
{
    main.Command2(2).caption = QStringLiteral("Labor");
    dateien.inispeichern();
    EXPECT_TRUE(read_text(QStringLiteral("tk.ini")).contains(QStringLiteral("\r\n11,\"Termin-Gruppe-1\",\"Labor\",\"Termin-Gruppe-3\",")))
        << read_text(QStringLiteral("tk.ini")).toStdString();
}

// ---- last-appointment popup ----------------------------------------------------------------------

struct PopupCase {
    // One case: the later appointment's cell, the axis's first minute, and whether Frame15 is
    // visible before and after termscroll.
    const char* name;
    QString cell;       // booked on today's weekday (Wednesday) in column 5
    int first_minute;   // day_grid(4)
    bool shown_before;
    bool shown;
};
// Lets gtest print a case by its name.
void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

class LastAppointment : public WeekGridTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(LastAppointment, PopupWhenTodaysLastAppointmentIsBelowTheRows)
{
    const PopupCase& c = GetParam();
    book(2, 3, "0510-1Frueh");
    book(5, 3, c.cell);
    tksubs.docnachpw(week);
    day_grid(4) = c.first_minute;
    main.Frame15().visible = c.shown_before;
    tksubs2.termscroll();
    EXPECT_EQ(main.Frame15().visible, c.shown);
    if (c.shown && !c.shown_before) {
        // Only a newly shown popup is checked for text: cell 0960 is minute 960 = 16:00.
        EXPECT_EQ(main.Label28(1).caption, "16:00");
    }
}

// With 480 the rows show 08:00-12:00, so 16:00 lies below them; with 720 they show 12:00-16:00, so
// row 17 reaches it. 0690 (11:30) and 0705 (11:45) both start inside 08:00-12:00.
const PopupCase popup_cases[] = {
    {"BelowTheRows", "0960-1Spaet", 480, false, true},
    {"LastRowReachesIt", "0960-1Spaet", 720, false, false},
    {"AShownPopupStays", "0960-1Spaet", 720, true, true},
    {"NothingBelowTheFirstRows", "0690-1Mittag", 480, false, false},
    {"ContinuationsDoNotCount", "0705-1Lang#120", 480, false, false},
};

// Names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Today, LastAppointment, ::testing::ValuesIn(popup_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
