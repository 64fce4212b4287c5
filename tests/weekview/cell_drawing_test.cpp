/*
 * Tests how the week grid draws its cells, headers and highlighted row. Each CellCase applies
 * settings or bookings, then farben, write_sz and draw run in that order, and one cell's caption,
 * tag and colours are compared. Other tests cover columns opened by entries, header colouring by
 * label_BC and its error report, and each end of the redisplay chain. For those ends, a row
 * highlighted before a redraw must later be restored with colours saved from the week now shown.
 */
#include "week_grid_fixture.h"

#include <functional>

using namespace planner;

namespace {

using test::book;
using test::WeekGridTest;

// ---- the picture of a cell by what its slot holds ---------------------------------------------

struct CellCase {
    const char* name;
    std::function<void()> given; // settings and bookings before the drawing
    // Column 1 to 3, day 1 to 7 (Monday first) and row of the cell; they are turned into a cell
    // number through index(day, row).
    int column, day, row;
    QString caption, tag;
    forms::Colour back;
    forms::Colour fore; // -1: not looked at
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

// Three copies of one character. The continuation slots of a long appointment show it as their
// caption, and a stored text may begin with it.
const QString marker = QString(3, QChar(0xAE));

class CellPicture : public WeekGridTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellPicture, CaptionTagAndColours)
{
    const CellCase& c = GetParam();
    // The case's settings and bookings go in first, then farben and write_sz run, and only then
    // does draw paint the grid.
    c.given();
    tksubs.farben();
    tksubs.write_sz();
    draw();
    const forms::Label& l = cell(c.column, index(c.day, c.row));
    EXPECT_EQ(l.caption, c.caption);
    EXPECT_EQ(l.tag, c.tag);
    EXPECT_EQ(l.back_color, c.back);
    if (c.fore != -1) {
        EXPECT_EQ(l.fore_color, c.fore);
    }
}

// Zeroes two opening-hour entries of day 6. The cases below show Saturday's rows 1 and 4 then
// drawn as closed, with tag 6.
void saturday_morning_closed() { opening_hours(6, 5) = opening_hours(6, 6) = 0; }

// A booking text starts with its time in minutes, then a dash and a kind digit that becomes the
// tag. Rows are 15 minutes apart from 480, so 0495 is row 2, 0540 row 5 and 0600 row 9. The part
// after the bar is never shown, and #45 spans three rows: 0510 fills rows 3 to 5, the first with
// the name and the next two with the marker. A leading marker is kept for kind 4 but dropped for a
// one-slot kind 1.
const CellCase cell_cases[] = {
    {"EmptyColumn1", [] {}, 1, 1, 2, "", "", 16711680, -1},
    {"EmptyColumn2", [] {}, 2, 1, 2, "", "", 16776960, -1},
    {"EmptyColumn3", [] {}, 3, 1, 2, "", "", 16777215, -1},
    {"ClosedMorning", saturday_morning_closed, 2, 6, 4, "gesperrt", "6", 12632256, 16777215},
    {"ClosedMorningWithoutLockMarking", [] { saturday_morning_closed(); lock_marking() = 0; }, 2, 6, 4, "gesperrt",
     "6", 12632256, 12632256},
    {"ClosedMorningInEnglish", [] { saturday_morning_closed(); ui_language = QStringLiteral("eng"); }, 1, 6, 1,
     "locked", "6", 12632256, 16777215},
    {"ClosedMorningInPastRecordsView", [] { saturday_morning_closed(); view_mode() = 1; }, 2, 6, 4, "", "",
     16776960, -1},
    {"LongAppointmentFirstSlot", [] { test::book(1, 2, "0510-3Schulz|Massage#45"); }, 1, 2, 3, "Schulz", "3",
     192, 16777215},
    {"LongAppointmentFirstContinuation", [] { test::book(1, 2, "0510-3Schulz|Massage#45"); }, 1, 2, 4, marker,
     "3", 192, 16777215},
    {"LongAppointmentSecondContinuation", [] { test::book(1, 2, "0510-3Schulz|Massage#45"); }, 1, 2, 5,
     marker, "3", 192, 16777215},
    {"DoubleAppointment", [] { test::book(2, 1, "0570-2Meier|Kontrolle"); }, 2, 1, 7, "Meier", "2", 16711935,
     16777215},
    {"ContinuationHoldingAnAppointment", [] { test::book(3, 4, "0495-4" + marker + "Kurz|Rezept"); }, 3, 4,
     2, marker + "Kurz", "4", 16711935, 16777215},
    {"OneSlotAppointmentReadWithoutALeftOverMarker", [] { test::book(3, 4, "0495-1" + marker + "Kurz"); },
     3, 4, 2, "Kurz", "1", 192, 16777215},
    {"Lock", [] { test::book(1, 1, "0600-7gesperrt"); }, 1, 1, 9, "gesperrt", "7", 12632256, 16777215},
    {"LockInEnglishKeepsTheStoredWord",
     [] { ui_language = QStringLiteral("eng"); test::book(1, 1, "0600-7gesperrt"); }, 1, 1, 9, "gesperrt",
     "7", 12632256, 16777215},
    {"KindNineInTheColumnColour", [] { test::book(2, 1, "0480-9Alt"); }, 2, 1, 1, "Alt", "9", 16776960,
     16777215},
    {"SubStationDrawsKindOneUnreadable",
     [] { station_role() = QStringLiteral("sub"); test::book(2, 1, "0570-2Meier|Kontrolle"); }, 2, 1, 7,
     "Meier", "1", 192, 192},
    {"AppointmentOutsideTheHours",
     [] { saturday_morning_closed(); test::book(1, 6, "0525-1Abend"); }, 1, 6, 4, "Abend", "1", 192,
     16777215},
};

// Names each instance after its case, so a failure reads for example as
// Slots/CellPicture.CaptionTagAndColours/Lock.
INSTANTIATE_TEST_SUITE_P(Slots, CellPicture, ::testing::ValuesIn(cell_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- columns opened by entries ---------------------------------------------------------------------

TEST_F(WeekGridTest, EntriesOpenTheirColumnButLocksAndHiddenRowsDoNot)
{
    // Every day is open with only column 1 shown, so any further open column must come from an
    // entry.
    set_all_codes(QStringLiteral("1100"));
    // 0510 is row 3 in column 3, which must open that column for Monday. 0900 is 15:00, which lies
    // past the visible rows.
    book(3, 1, "0510-1Meier");     // Monday, visible row 3
    book(3, 2, "0600-7gesperrt");  // Tuesday, a lock only
    book(3, 3, "0900-1Spaet");     // Wednesday, 15:00: below the visible rows
    draw();
    EXPECT_EQ(shown_day_code(1), "1101");
    EXPECT_EQ(shown_day_code(2), "1100");
    EXPECT_EQ(shown_day_code(3), "1100");
    EXPECT_TRUE(main.Label3(index(1, 3)).visible);
    EXPECT_FALSE(main.Label3(index(2, 3)).visible);
}

// ---- headers --------------------------------------------------------------------------------------

TEST_F(WeekGridTest, HeadersAreColouredOnlyWhenAsked)
{
    for (int d = 1; d <= 7; ++d)
        main.Label12(d).back_color = main.Label12(d).fore_color = 5;
    // With 2 the headers keep the sentinel 5; only 1 recolours them.
    main.label_BC(2);
    EXPECT_EQ(main.Label12(4).back_color, 5);
    main.label_BC(1);
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(main.Label11(d).back_color, blue);
        EXPECT_EQ(main.Label12(d).back_color, cyan);
        EXPECT_EQ(main.Label13(d).back_color, white);
        // Each column-2 header's text takes the foreground of the settings label for column colour
        // index 2.
        EXPECT_EQ(main.Label12(d).fore_color, einstell.Label3(column_colour_index(2)).fore_color);
    }
}

TEST_F(WeekGridTest, ATagOutsideThePaletteIsReported)
{
    draw();
    // A tag of 16 lies outside the palette. Sunday's first cell carries a sentinel that shows
    // whether drawing went on after the bad cell.
    main.Label2(index(1, 5)).tag = QStringLiteral("16");
    main.Label1(index(7, 1)).back_color = 5;
    main.label_BC(2);
    EXPECT_TRUE(reported(" 9 label_bc"));
    EXPECT_EQ(main.Label1(index(7, 1)).back_color, 5); // the drawing stopped at the bad cell
}

// ---- the ends of the chain ------------------------------------------------------------------------

// The mouse moves from the highlighted row to another: the old row gets its saved colours.
void move_highlight_to(int row)
{
    // Calls the handler directly, with the target row as index and zeros for the remaining
    // arguments.
    main.Label1_MouseMove(row, 0, 0, 0, 0);
}

// One way the redisplay chain can end; every ChainEnd test runs once for each.
struct EndCase {
    const char* name;
    MainForm::RedisplayEnd end;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ChainEnd : public WeekGridTest, public ::testing::WithParamInterface<EndCase> {};

// A redraw of another week while row 5 is highlighted: a later mouse move restores row 5
// in the colours of the week now shown, never those of the week shown before.
TEST_P(ChainEnd, SavedColoursAreThoseOfTheWeekNowShown)
{
    draw();
    move_highlight_to(5);
    ASSERT_EQ(main.highlight_row, 5);
    // 0540 is row 5, the row that is highlighted, so its saved colours must change once the week's
    // data changes.
    book(1, 1, "0540-1Neu"); // Monday row 5, column 1
    tksubs.docnachpw(week);
    main.redisplay_chain(GetParam().end);
    move_highlight_to(6);
    // Row 5 comes back with the new booking's colour in column 1 and cyan in column 2, not the
    // blue it had before the redraw. Row 6 now takes the orange highlight.
    EXPECT_EQ(main.Label1(index(1, 5)).back_color, dark_red);
    EXPECT_EQ(main.Label2(index(1, 5)).back_color, cyan);
    EXPECT_EQ(main.Label1(index(1, 6)).back_color, orange);
}

// Lists all six chain ends, so the saved-colour rule is checked for each of them.
const EndCase ends[] = {
    {"WeekButtons", MainForm::RedisplayEnd::week_buttons},
    {"WeekStrip", MainForm::RedisplayEnd::week_strip},
    {"Scrolling", MainForm::RedisplayEnd::scrolling},
    {"Full", MainForm::RedisplayEnd::full},
    {"SettingsChange", MainForm::RedisplayEnd::settings_change},
    {"ScreenFormat", MainForm::RedisplayEnd::screen_format},
};

INSTANTIATE_TEST_SUITE_P(Ends, ChainEnd, ::testing::ValuesIn(ends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeekGridTest, WeekButtonsPutTheHighlightOnRowOne)
{
    draw();
    move_highlight_to(5);
    main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
    EXPECT_EQ(main.highlight_row, 1);
    // All 21 cells of row 1 (three columns on seven days) take the highlight colour.
    EXPECT_EQ(row_colours(1), std::vector<forms::Colour>(21, orange));
    // Label5 marks the highlighted row by its back style: 1 on the new row and 0 on the old one.
    EXPECT_EQ(main.Label5(1).back_style, 1);
    EXPECT_EQ(main.Label5(5).back_style, 0);
    EXPECT_EQ(main.Label1(index(1, 5)).back_color, blue);
}

TEST_F(WeekGridTest, WeekStripKeepsTheHighlightedRowWithoutPaintingIt)
{
    draw();
    move_highlight_to(5);
    main.redisplay_chain(MainForm::RedisplayEnd::week_strip);
    // Row 5 stays the highlighted row, but its cells keep the plain column-1 colour held in
    // colour_settings(1).
    EXPECT_EQ(main.highlight_row, 5);
    EXPECT_EQ(main.Label1(index(1, 5)).back_color, blue);
    EXPECT_EQ(colour_settings(1), blue);
}

// The screen-format menu shows the current week: the grid is rebuilt for it, so the cells
// never show the week that was shown before under the new week's headers.
TEST_F(WeekGridTest, ScreenFormatRedrawsTheShownWeekFromTheStore)
{
    book(1, 1, "0480-1Vorher");
    draw();
    ASSERT_EQ(main.Label1(1).caption, "Vorher");
    // Written straight into the store for week 11: 0495 is row 2, and row 1 holds nothing.
    year_records(1, 11, 1, 1) = QStringLiteral("0495-1Jetzt");
    day_grid(6) = 11; // what showing the current week does
    main.redisplay_chain(MainForm::RedisplayEnd::screen_format);
    // The old week's entry on row 1 is gone, and the highlight is back on row 1.
    EXPECT_EQ(main.Label1(1).caption, "");
    EXPECT_EQ(main.Label1(2).caption, "Jetzt");
    EXPECT_EQ(main.Label1(2).tag, "1");
    EXPECT_EQ(main.highlight_row, 1);
}

} // namespace
