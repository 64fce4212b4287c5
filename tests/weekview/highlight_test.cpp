/*
 * These tests drive the week grid's mouse handlers on a WeekGridTest fixture and read back the
 * colours, back styles, captions and visibility of its controls. They cover the row highlight, the
 * hover panel Frame5(0) with its captions and position, the free-slot time box Frame5(1), and the
 * popup Frame15. Each test books cells with book(column, day, cell) and calls draw() before any
 * mouse move. It then hovers a cell by its index(day, row). The highlight lives in
 * main.highlight_row and in the time labels Label5, where back_style 1 marks the highlighted row.
 */
#include "store/core/cell_string.h"
#include "week_grid_fixture.h"

#include <functional>

using namespace planner;

namespace {

using test::book;
using test::WeekGridTest;

// ---- row highlight ------------------------------------------------------------------------------

TEST_F(WeekGridTest, MovingTheHighlightRestoresTheOldRowAndPaintsTheNewOne)
{
    // The cell starts at 0540, which is 540 minutes. Using the 15-minute slots from 480 that
    // appointment_in_row builds, 480 + 15 * 4 = 540, so this is row 5.
    book(2, 3, "0540-1Meier"); // Wednesday row 5, column 2
    draw();
    // Snapshot both rows before any highlight, so the test can check that moving away restores
    // each row's own colours.
    const auto row3 = row_colours(3);
    const auto row5 = row_colours(5);
    // A highlight covers the whole row across all seven days, which gives 21 cells (7 days times 3
    // columns).
    main.Label1_MouseMove(index(4, 3), 0, 0, 0, 0);
    ASSERT_EQ(row_colours(3), std::vector<forms::Colour>(21, orange));
    // Index 45 = (3 - 1) * 20 + 5, which is day 3 row 5, going by the 20-per-day cell numbering
    // the layout tests check.
    main.Label2_MouseMove(45, 0, 0, 0, 0); // Wednesday row 5
    EXPECT_EQ(row_colours(5), std::vector<forms::Colour>(21, orange));
    EXPECT_EQ(row_colours(3), row3);
    EXPECT_EQ(main.Label5(5).back_style, 1);
    EXPECT_EQ(main.Label5(3).back_style, 0);
    EXPECT_EQ(main.highlight_row, 5);
    // the saved colours are row 5's own, the appointment included
    main.Label5_MouseMove(7, 0, 0, 0, 0);
    EXPECT_EQ(row_colours(5), row5);
    EXPECT_EQ(main.Label2(45).back_color, dark_red);
}

// Hovering the already highlighted row must not take a second snapshot. If it did, the saved
// colours would be the orange, and moving away would leave row 4 orange instead of blue.
TEST_F(WeekGridTest, HighlightingTheHighlightedRowAgainKeepsIt)
{
    draw();
    main.Label3_MouseMove(index(2, 4), 0, 0, 0, 0);
    main.Label3_MouseMove(index(5, 4), 0, 0, 0, 0);
    EXPECT_EQ(row_colours(4), std::vector<forms::Colour>(21, orange));
    EXPECT_EQ(main.Label5(4).back_style, 1);
    main.Label5_MouseMove(6, 0, 0, 0, 0);
    EXPECT_EQ(main.Label1(index(2, 4)).back_color, blue); // not the orange of the first paint
}

// Row 3 is highlighted first. While form_call_mode is 1 or 2, moves over Label2 and Label5 leave
// the highlight, the colours and the time labels exactly as they were.
TEST_F(WeekGridTest, NothingMovesWhileAPanelIsOpen)
{
    draw();
    main.Label1_MouseMove(3, 0, 0, 0, 0);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        form_call_mode = mode;
        main.Label2_MouseMove(45, 0, 0, 0, 0);
        main.Label5_MouseMove(8, 0, 0, 0, 0);
        EXPECT_EQ(main.highlight_row, 3);
        EXPECT_EQ(row_colours(3), std::vector<forms::Colour>(21, orange));
        EXPECT_EQ(main.Label2(45).back_color, cyan);
        EXPECT_EQ(main.Label5(5).back_style, 0);
    }
}

// Booking 0510 is 08:30, which is row 3 on day 1, so the booked cell is Label1(3). While that row
// is highlighted its text colour is orange, the same as the highlight. After moving away, text and
// background are both dark_red again, so the name stays hidden either way.
TEST_F(WeekGridTest, SubStationKeepsNamesHiddenInTheHighlightedRow)
{
    station_role() = QStringLiteral("sub");
    tksubs.farben();
    book(1, 1, "0510-1Meier");
    draw();
    main.Label1_MouseMove(3, 0, 0, 0, 0);
    EXPECT_EQ(main.Label1(3).fore_color, orange);
    main.Label1_MouseMove(4, 0, 0, 0, 0);
    EXPECT_EQ(main.Label1(3).back_color, dark_red);
    EXPECT_EQ(main.Label1(3).fore_color, dark_red);
}

// A day of ten slots leaves rows 11..17 without a time: they are not part of the day.
TEST_F(WeekGridTest, RowsWithoutATimeAreIgnored)
{
    // tksubs.write_sz and zeitbalken(480) rebuild the row times from 08:00 after the day setting
    // changes. Rows 11..17 then carry no time.
    day_grid(1) = 60;
    tksubs.write_sz();
    tksubs.zeitbalken(480);
    draw();
    main.Label1_MouseMove(2, 0, 0, 0, 0);
    // Forced visible so the test can see that a move onto an untimed row still hides the time box,
    // even though the highlight stays on row 2.
    main.Frame5(1).visible = true;
    main.Label1_MouseMove(12, 0, 0, 0, 0);
    main.Label2_MouseMove(index(3, 15), 0, 0, 0, 0);
    main.Label5_MouseMove(17, 0, 0, 0, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(main.highlight_row, 2);
    EXPECT_EQ(main.Label1(12).back_color, blue);
    EXPECT_FALSE(main.Frame5(1).visible); // the time label still hides the time box
}

// ---- hover panel ---------------------------------------------------------------------------------

struct HoverCase {
    // name labels the instance in test output and in the generated test name. cell is the booking
    // string. The other three are the expected captions of Label15(1..3).
    const char* name;
    QString cell;
    QString title, reason, duration;
};
void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }

class HoverPanel : public WeekGridTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverPanel, ShowsTimeNameReasonAndDuration)
{
    const HoverCase& c = GetParam();
    // The English case switches the interface language before drawing, so the captions come out in
    // English.
    if (c.name == std::string("English"))
        ui_language = QStringLiteral("eng");
    book(1, 1, c.cell);
    draw();
    main.Label1_MouseMove(1, 0, 0, 0, 0);
    EXPECT_TRUE(main.Frame5(0).visible);
    EXPECT_EQ(main.Label15(1).caption, c.title);
    EXPECT_EQ(main.Label15(2).caption, c.reason);
    EXPECT_EQ(main.Label15(3).caption, c.duration);
}

// The cases show the rules. A "#" part gives the duration, and "Normal" without "#" shows 15
// minutes. A missing "|" reason leaves a single space. Bookings with -2 or -4 show
// "Doppel-Termin", and the duration part appears only when "#" is given.
const HoverCase hover_cases[] = {
    {"Double", "0480-4Meier|Kontrolle#30", " 08:00    Meier", " Kontrolle", "Doppel-Termin     Dauer:  30 Min."},
    {"DoubleOfOneSlot", "0480-2Meier|Kontrolle", " 08:00    Meier", " Kontrolle", "Doppel-Termin"},
    {"Normal", "0480-1Schulz#45", " 08:00    Schulz", " ", "Termin-Dauer:  45 Min."},
    {"WithoutDuration", "0480-1Schulz|Massage", " 08:00    Schulz", " Massage", "Termin-Dauer:  15 Min."},
    {"English", "0480-2Meier|Kontrolle#30", " 08:00    Meier", " Kontrolle", "double appointment     duration:  30 min."},
};

INSTANTIATE_TEST_SUITE_P(Cells, HoverPanel, ::testing::ValuesIn(hover_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// An appointment in the slot that row `row` shows from 08:00.
QString appointment_in_row(int row) { return cellstr::make_appointment(480 + 15 * (row - 1), 1, "Meier"); }

// day, column and row say where the appointment is booked. x is handed to main.tooltip unchanged.
// left and top are the expected position of Frame5(0).
struct PlacementCase {
    int day, column, row;
    double x;
    double left, top;
};

TEST_F(WeekGridTest, HoverPanelPlacement)
{
    // Rows 1 and 10 give tops 2200 and 4900, which is 2700 over 9 rows, or 300 per row. From row
    // 11 the panel flips above the row. Later days push it right, up to the far-right day where it
    // moves back left.
    const PlacementCase cases[] = {
        {1, 1, 1, 0, 2180, 2200},     // below the row
        {1, 1, 10, 0, 2180, 4900},    // still below
        {1, 1, 11, 0, 2180, 2400},    // near the bottom: above the row
        {2, 2, 1, 100, 5590, 2200},   // right edge of Monday + 2 cells + 1.3 x
        {7, 3, 17, 100, 13110, 4200}, // far right: further left
    };
    for (const auto& c : cases)
        book(c.column, c.day, appointment_in_row(c.row));
    draw();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " row " << c.row);
        // Calls tooltip directly, so placement is checked without going through the mouse
        // handlers.
        main.tooltip(c.column, index(c.day, c.row), c.x);
        EXPECT_EQ(main.Frame5(0).left, c.left);
        EXPECT_EQ(main.Frame5(0).top, c.top);
    }
}

// With info_mode 0 a hover shows neither panel and also hides an open time box. With info_mode 1,
// a free cell shows the time box with its slot time, 480 + 15 = 08:15, instead of the panel.
TEST_F(WeekGridTest, HoverWithoutInfoModeOrOverFreeCells)
{
    book(1, 1, "0480-1Meier");
    draw();
    info_mode() = 0;
    main.Frame5(1).visible = true;
    main.Label1_MouseMove(1, 0, 0, 0, 0);
    EXPECT_FALSE(main.Frame5(0).visible);
    EXPECT_FALSE(main.Frame5(1).visible);
    info_mode() = 1;
    main.Label1_MouseMove(1, 0, 0, 0, 0);
    ASSERT_TRUE(main.Frame5(0).visible);
    main.Label1_MouseMove(2, 0, 0, 0, 0); // free: the time box instead
    EXPECT_FALSE(main.Frame5(0).visible);
    EXPECT_TRUE(main.Frame5(1).visible);
    EXPECT_EQ(main.Label15(0).caption, "08:15");
}

// A 45-minute booking at 08:00 also covers row 2. Hovering row 2 keeps the panel on the 08:00
// appointment at its old top, while the highlight follows the pointer.
TEST_F(WeekGridTest, AContinuationLeavesThePanelOnItsAppointment)
{
    book(1, 1, "0480-1Meier|Kontrolle#45");
    draw();
    main.Label1_MouseMove(1, 0, 0, 0, 0);
    const double top = main.Frame5(0).top;
    main.Label1_MouseMove(2, 0, 0, 0, 0);
    EXPECT_TRUE(main.Frame5(0).visible);
    EXPECT_EQ(main.Label15(1).caption, " 08:00    Meier");
    EXPECT_EQ(main.Frame5(0).top, top);
    EXPECT_EQ(main.highlight_row, 2);
}

// ---- last-appointment popup ----------------------------------------------------------------------

TEST_F(WeekGridTest, TheLastAppointmentPopupCanBeDismissed)
{
    // Each gesture targets the popup Frame15 or one of its Label28 labels. Before each one the
    // popup is forced visible, so every gesture is checked on its own.
    const std::pair<const char*, std::function<void()>> gestures[] = {
        {"drag over", [] { main.Frame15().drag_over(main.Label1(1), 0, 0, 0); }},
        {"click", [] { main.Frame15().click(); }},
        {"click on its time", [] { main.Label28(1).click(); }},
        {"mouse over", [] { main.Frame15().mouse_move(0, 0, 10, 10); }},
        {"mouse over its text", [] { main.Label28(0).mouse_move(0, 0, 10, 10); }},
    };
    for (const auto& [name, gesture] : gestures) {
        SCOPED_TRACE(name);
        main.Frame15().visible = true;
        gesture();
        EXPECT_FALSE(main.Frame15().visible);
    }
}

} // namespace

namespace {

// The time labels shown opaque (the highlighted row's).
std::vector<int> opaque_time_labels()
{
    // Collects the rows 1..17 whose time label is opaque. A single highlight should leave exactly
    // one such row.
    std::vector<int> rows;
    for (int r = 1; r <= 17; ++r)
        if (main.Label5(r).back_style != 0)
            rows.push_back(r);
    return rows;
}

TEST_F(WeekGridTest, AChainThatMovesTheHighlightLeavesOneTimeLabelMarked)
{
    const struct {
        const char* chain;
        std::function<void()> run;
    } cases[] = {
        {"screen format", [] { main.mnubild_Click(15); }},
        {"reload", [] { main.reload(); }},
    };
    // Set once before the loop, so it covers both chains.
    answer_message(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chain);
        draw();
        main.Label1_MouseMove(index(1, 3), 0, 0, 0, 0);
        ASSERT_EQ(opaque_time_labels(), std::vector<int>{3});
        c.run();
        const auto after = opaque_time_labels();
        EXPECT_LE(after.size(), 1u);
        if (!after.empty()) {
            EXPECT_EQ(after.front(), int(main.highlight_row));
        }
        main.Label2_MouseMove(index(2, 5), 0, 0, 0, 0);
        EXPECT_EQ(opaque_time_labels(), std::vector<int>{5});
    }
}

} // namespace
