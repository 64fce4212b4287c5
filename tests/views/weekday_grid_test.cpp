// The weekday view's grid: column layout by day code and header clicks, closed slots,
// appointment texts and colours, the row highlight, the hover panel and scrolling.
#include "views/weekday_fixture.h"

using namespace planner;

namespace {

// Today Thursday 4 December 2025 (week 49); the view shows Thursdays, week frame 1 today.
constexpr int thursday = 4;
// ISO week of Thursday 4 December 2025, shown in frame 1.
constexpr int week49 = 49;

class WeekdayGrid : public test::WeekdayViewTest {
protected:
    void SetUp() override
    {
        WeekdayViewTest::SetUp();
        start_on(QDate(2025, 12, 4));
    }

    // A weekday button click: the full redraw from the store.
    static void redraw() { ASSERT_TRUE(forms::user::click(Arzt2.Command20(thursday))); }

    // Collects a row's background colours over all 7 frames and 3 columns, 21 values by frame then
    // column, so two snapshots compare cell by cell.
    static std::vector<forms::Colour> row_colours(int row)
    {
        std::vector<forms::Colour> out;
        for (int w = 1; w <= 7; ++w)
            for (int c = 1; c <= 3; ++c)
                out.push_back(view_cell(c, w, row).back_color);
        return out;
    }
};

// Characters 2 to 4 of day_code mark columns 1 to 3 open with "1"; the arrays hold each header's
// expected geometry and the open cells' width and left edge.
struct LayoutCase {
    const char* day_code;
    double header_width[3];
    double header_left[3];
    bool open[3];
    double cell_width;
    double cell_left[3]; // of the open columns
};

TEST_F(WeekdayGrid, TheDayCodeLaysOutAllSevenFrames)
{
    // Headers sit 35 apart and share what closed 250-wide headers leave: one open column gets
    // 1330, so the next header starts at 35+1330+35 = 1400; three open get 610 each.
    const LayoutCase cases[] = {
        {"1100", {1330, 250, 250}, {35, 1400, 1685}, {true, false, false}, 1930, {20, 0, 0}},
        {"1011", {250, 790, 790}, {35, 320, 1145}, {false, true, true}, 955, {0, 20, 995}},
        {"1010", {250, 1330, 250}, {35, 320, 1685}, {false, true, false}, 1930, {0, 0, 0}},
        {"1110", {790, 790, 250}, {35, 860, 1685}, {true, true, false}, 955, {20, 995, 0}},
        {"1111", {610, 610, 610}, {35, 680, 1325}, {true, true, true}, 630, {20, 670, 1320}},
    };
    // An open column-2 header then reads "Labor"; closed headers read "<".
    group_table(1, 2) = QStringLiteral("Labor");
    // Opened once; each case's redraw lays all seven frames out again from the new day code.
    main.open_weekday_view();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.day_code);
        day_code(thursday) = QString::fromLatin1(c.day_code);
        redraw();
        for (int w = 1; w <= 7; ++w)
            for (int k = 1; k <= 3; ++k) {
                const forms::Label& h = Arzt2.header(w, k);
                ASSERT_EQ(h.width, c.header_width[k - 1]) << w << " " << k;
                ASSERT_EQ(h.left, c.header_left[k - 1]) << w << " " << k;
                ASSERT_EQ(h.caption, c.open[k - 1] ? group_table(1, k) : QStringLiteral("<")) << w << " " << k;
                for (int r = 1; r <= 17; ++r) {
                    const forms::Label& cell = view_cell(k, w, r);
                    ASSERT_EQ(cell.visible, c.open[k - 1]) << w << " " << k << " " << r;
                    if (!c.open[k - 1])
                        continue;
                    ASSERT_EQ(cell.width, c.cell_width);
                    ASSERT_EQ(cell.left, c.cell_left[k - 1]);
                    // Open cells end within 1970, e.g. 1320+630 = 1950 with all three columns
                    // open.
                    ASSERT_LE(cell.left + cell.width, 1970);
                }
            }
    }
}

TEST_F(WeekdayGrid, AHeaderClickTogglesItsColumnUntilTheNextRedraw)
{
    day_code(thursday) = QStringLiteral("1100");
    open_on_weekday(thursday);

    // the only open column stays open
    ASSERT_TRUE(forms::user::click(Arzt2.Label11(3)));
    // The click was on frame 3's header yet frame 5 is checked: a header click acts on every
    // frame.
    EXPECT_EQ(Arzt2.Label11(5).width, 1330);
    // Cell index (frame-1)*20+row, so 4*20+1 is frame 5, row 1.
    EXPECT_TRUE(Arzt2.Label1(4 * 20 + 1).visible);
    EXPECT_FALSE(Arzt2.Label2(4 * 20 + 1).visible);

    // a closed ("<") header opens its column in every frame
    ASSERT_TRUE(forms::user::click(Arzt2.Label12(5)));
    for (int w = 1; w <= 7; ++w) {
        EXPECT_EQ(Arzt2.Label12(w).width, 790);
        EXPECT_EQ(Arzt2.Label12(w).caption, group_table(1, 2));
        EXPECT_TRUE(view_cell(2, w, 17).visible);
        EXPECT_EQ(view_cell(2, w, 17).left, 995);
    }
    // The toggle changes only what is shown, not the stored day code, so the redraw below closes
    // column 2 again.
    EXPECT_EQ(day_code(thursday), QStringLiteral("1100"));

    redraw();
    EXPECT_EQ(Arzt2.Label12(1).caption, QStringLiteral("<"));
    EXPECT_FALSE(view_cell(2, 1, 1).visible);
}

TEST_F(WeekdayGrid, CellsShowWhatTheWeekViewShowsForTheSameDay)
{
    const QString marker = cellstr::marker();
    day_code(thursday) = QStringLiteral("1111");
    opening_hours(thursday, 5) = 540; // closed before 09:00: rows 1..4
    // Stores the changed opening hours before the records are drawn.
    tksubs.write_sz();
    auto put = [](int column, const QStringList& entries) {
        for (int e = 1; e <= entries.size(); ++e)
            year_records(column, week49, thursday, e) = entries[e - 1];
    };
    // Row is (minute-480)/15+1: 0540 is row 5, 0600 row 9, 0720 row 17, where "Zweit" at 07:25
    // also falls and "Erst" is the one shown.
    put(1, {QStringLiteral("0540-1") + marker + QStringLiteral("Alt"), QStringLiteral("0600-1Anna|Kontrolle#45"),
            QStringLiteral("0720-1Erst"), QStringLiteral("0725-1Zweit")});
    put(2, {QStringLiteral("0600-2Doppel#15")});
    put(3, {QStringLiteral("0630-7gesperrt")});
    // Brings the week view to the same records, so its Thursday cells serve as the expected
    // values.
    tksubs.docnachpw(week49);
    main.redisplay_chain(MainForm::RedisplayEnd::full);

    struct Case {
        int lock_marking;
        Long lock_text;
    };
    // Lock marking 0 or 1 picks the text colour of closed slots, palette 6 or 8; their background
    // is palette 6 either way.
    for (const Case& m : {Case{0, cell_palette(6)}, Case{1, cell_palette(8)}}) {
        SCOPED_TRACE(m.lock_marking);
        lock_marking() = m.lock_marking;
        main.open_weekday_view();
        redraw();
        for (int k = 1; k <= 3; ++k)
            for (int r = 1; r <= 17; ++r) {
                // Thursday's cells in the week view start at (4-1)*20+1 = 61.
                const forms::Label& week_view = main.week_cell(k, (thursday - 1) * 20 + r);
                ASSERT_EQ(view_cell(k, 1, r).caption, week_view.caption) << k << " " << r;
                ASSERT_EQ(view_cell(k, 1, r).tag, week_view.tag) << k << " " << r;
            }
        const forms::Label& closed = view_cell(2, 1, 1);
        EXPECT_EQ(closed.caption, QStringLiteral("gesperrt"));
        EXPECT_EQ(closed.back_color, cell_palette(6));
        EXPECT_EQ(closed.fore_color, m.lock_text);
        ASSERT_TRUE(forms::user::click(Arzt2.Command22()));
    }
    EXPECT_EQ(view_cell(1, 1, 5).caption, QStringLiteral("Alt"));
    EXPECT_EQ(view_cell(1, 1, 17).caption, QStringLiteral("Erst"));
    // The 10:00 appointment in row 9 gets palette 1, column 2's double booking there palette 2,
    // and column 3's "-7" lock at 10:30 (row 11) palette 7.
    EXPECT_EQ(view_cell(1, 1, 9).back_color, cell_palette(1));
    EXPECT_EQ(view_cell(1, 1, 10).caption, marker);
    EXPECT_EQ(view_cell(1, 1, 10).back_color, cell_palette(3));
    EXPECT_EQ(view_cell(2, 1, 9).back_color, cell_palette(2));
    EXPECT_EQ(view_cell(3, 1, 11).caption, QStringLiteral("gesperrt"));
    EXPECT_EQ(view_cell(3, 1, 11).back_color, cell_palette(7));
    // Frame 2 shows week 50, which has no entries, so row 12 takes each column's own colour.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(view_cell(k, 2, 12).back_color, column_colour(k)) << k;
    EXPECT_TRUE(errors.empty());
}

struct HoverCase {
    const char* entry;
    int frame;
    int row;
    double left, top;
    const char* name_line;
    const char* reason_line;
    const char* duration_line;
};

TEST_F(WeekdayGrid, TheHoverPanelShowsTimeNameReasonAndDuration)
{
    // The panel's top moves 300 per row, 2260 at row 1 to 7060 at row 17; its left follows the
    // frame, 3000 for frame 1 and 11000 for frame 6.
    const HoverCase cases[] = {
        {"0480-1Muster|Kontrolle#30", 1, 1, 3000, 2260, " 08:00    Muster", " Kontrolle", "Termin-Dauer:  30 Min."},
        {"0480-2Muster|Kontrolle#30", 1, 1, 3000, 2260, " 08:00    Muster", " Kontrolle",
         "Doppel-Termin     Dauer:  30 Min."},
        {"0480-1Muster|Kontrolle", 1, 1, 3000, 2260, " 08:00    Muster", " Kontrolle", "Termin-Dauer:   15 Min."},
        {"0480-2Muster", 1, 1, 3000, 2260, " 08:00    Muster", " ", "Doppel-Termin"},
        {"0480-1Muster", 6, 1, 11000, 2260, " 08:00    Muster", " ", "Termin-Dauer:   15 Min."},
        {"0720-1Muster#30", 1, 17, 3000, 7060, " 12:00    Muster", " ", "Termin-Dauer:  30 Min."},
    };
    main.open_weekday_view();
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // Frame w shows the Thursday w-1 weeks after 4 December.
        const int week = cal::iso_week(QDate(2025, 12, 4).addDays(7 * (c.frame - 1)));
        year_records(1, week, thursday, 1) = QString::fromUtf8(c.entry);
        redraw();
        // Hidden first, so visible afterwards proves the mouse move showed it.
        Arzt2.Frame5(0).visible = false;
        ASSERT_TRUE(forms::user::mouse_move(view_cell(1, c.frame, c.row)));
        const forms::Frame& panel = Arzt2.Frame5(0);
        EXPECT_TRUE(panel.visible);
        EXPECT_EQ(panel.left, c.left);
        EXPECT_EQ(panel.top, c.top);
        EXPECT_LE(panel.left + panel.width, Arzt2.width());
        EXPECT_LE(panel.top + panel.height, Arzt2.height());
        EXPECT_EQ(Arzt2.Label15(1).caption, QString::fromUtf8(c.name_line));
        EXPECT_EQ(Arzt2.Label15(2).caption, QString::fromUtf8(c.reason_line));
        // A "-2" entry reads "Doppel-Termin", with its duration only when it has "#minutes"; a
        // single entry without one shows 15 minutes, with one more space.
        EXPECT_EQ(Arzt2.Label15(3).caption, QString::fromUtf8(c.duration_line));
        year_records(1, week, thursday, 1) = QString();
    }
}

TEST_F(WeekdayGrid, ThePanelFollowsAppointmentsOnly)
{
    // Lasting 45 minutes, "Lang" covers rows 1 to 3, so row 2 is a continuation cell.
    year_records(1, week49, thursday, 1) = QStringLiteral("0480-1Lang#45");
    open_on_weekday(thursday);
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 1)));
    ASSERT_TRUE(Arzt2.Frame5(0).visible);

    // a continuation cell and a time label keep the panel and its content
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 2)));
    ASSERT_TRUE(forms::user::mouse_move(Arzt2.Label5(9)));
    EXPECT_TRUE(Arzt2.Frame5(0).visible);
    EXPECT_EQ(Arzt2.Label15(1).caption, QStringLiteral(" 08:00    Lang"));
    EXPECT_TRUE(Arzt2.Label5(9).font_bold);

    // while the week view is busy nothing is highlighted, but the panel still follows
    form_call_mode = 1;
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 4)));
    EXPECT_TRUE(Arzt2.Label5(9).font_bold);
    // Over the empty row 4 the panel is hidden, while time label 9 keeps its bold.
    EXPECT_FALSE(Arzt2.Frame5(0).visible);
    form_call_mode = 0;

    // A day shorter than the grid: an appointment drawn below the last time label (stored
    // before the day end moved) has no time; moving over it changes nothing.
    day_grid(3) = 600;
    tksubs.write_sz();
    tksubs.zeitbalken(480);
    year_records(1, week49, thursday, 2) = QStringLiteral("0630-1Spät");
    redraw();
    ASSERT_EQ(view_cell(1, 1, 11).caption, QStringLiteral("Spät"));
    ASSERT_TRUE(Arzt2.Label5(11).caption.isEmpty());
    // Moving over "Lang" first sets the panel, so after the move to row 11 it can be seen
    // unchanged.
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 1)));
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 11)));
    EXPECT_TRUE(Arzt2.Frame5(0).visible);
    EXPECT_EQ(Arzt2.Label15(1).caption, QStringLiteral(" 08:00    Lang"));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(WeekdayGrid, TheHighlightRestoresTheColoursTheRowHasNow)
{
    day_code(thursday) = QStringLiteral("1111");
    open_on_weekday(thursday);
    const auto row3 = row_colours(3);
    // Hovering frame 4, column 2 paints row 3 in every frame and column with palette 11 and bolds
    // its time label.
    ASSERT_TRUE(forms::user::mouse_move(view_cell(2, 4, 3)));
    for (forms::Colour c : row_colours(3))
        ASSERT_EQ(c, cell_palette(11));
    EXPECT_TRUE(Arzt2.Label5(3).font_bold);

    // a column toggle keeps the saved colours
    ASSERT_TRUE(forms::user::click(Arzt2.Label12(1)));
    ASSERT_TRUE(forms::user::mouse_move(Arzt2.Label5(6)));
    EXPECT_EQ(row_colours(3), row3);
    EXPECT_FALSE(Arzt2.Label5(3).font_bold);
    EXPECT_TRUE(Arzt2.Label5(6).font_bold);

    // A redraw paints the cells afresh: the row highlighted before it keeps its new colours.
    year_records(1, week49, thursday, 1) = QStringLiteral("0555-1Neu");
    redraw();
    ASSERT_EQ(view_cell(1, 1, 6).caption, QStringLiteral("Neu"));
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 2, 2)));
    // After the redraw, leaving row 6 keeps the new appointment's palette 1, not the colours saved
    // before.
    EXPECT_EQ(view_cell(1, 1, 6).back_color, cell_palette(1));
    EXPECT_FALSE(Arzt2.Label5(6).font_bold);
    EXPECT_TRUE(Arzt2.Label5(2).font_bold);
}

TEST_F(WeekdayGrid, ScrollingMovesBothViewsToTheSameFirstMinute)
{
    // Thursday 4 December at 13:00, column 1, on file.
    write_entry(QDate(2025, 12, 4), 1, 780, QStringLiteral("-1Spät"));
    start_on(QDate(2025, 12, 4));
    open_on_weekday(thursday);
    forms::VScrollBar& bar = Arzt2.VScroll1();
    // Value v puts slot v in row 1 (08:00+(v-1)*15); 21 puts 13:00 in row 1 and 17:00 in row 17.
    EXPECT_EQ(bar.max(), 21);

    bar.set_value(21);
    EXPECT_EQ(int(form_call_mode), 0);
    QStringList labels;
    for (int r = 1; r <= 17; ++r)
        labels << Arzt2.Label5(r).caption;
    EXPECT_EQ(labels.first(), QStringLiteral("13:00"));
    EXPECT_EQ(labels.last(), QStringLiteral("17:00"));
    EXPECT_EQ(view_cell(1, 1, 1).caption, QStringLiteral("Spät"));
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 1)));
    EXPECT_EQ(Arzt2.Label15(1).caption, QStringLiteral(" 13:00    Spät"));

    // Leaving the view moves the week view to the same first minute, 13:00, with "Spät" in
    // Thursday's row 1.
    ASSERT_TRUE(forms::user::click(Arzt2.Command22()));
    const int thursday_row1 = (thursday - 1) * 20 + 1;
    EXPECT_EQ(main.Label5(1).caption, QStringLiteral("13:00"));
    EXPECT_EQ(main.Label1(thursday_row1).caption, QStringLiteral("Spät"));
    ASSERT_TRUE(forms::user::click(main.Label1(thursday_row1)));
    EXPECT_EQ(main.Label20(0).caption, QStringLiteral("13:00"));
    EXPECT_TRUE(errors.empty());
}

} // namespace

// The views share the time axis: each view's scroll bar stays on the axis the other one
// moved, so its own steps lead back to the day's start.
TEST_F(WeekdayGrid, EachViewsScrollBarStaysOnTheAxisTheOtherMoved)
{
    open_on_weekday(thursday);
    forms::VScrollBar& day_bar = Arzt2.VScroll1();
    // Each step is 15 minutes, so value 4 shows 08:45.
    for (int v = 2; v <= 4; ++v) // three notches down
        day_bar.set_value(v);
    EXPECT_EQ(Arzt2.Label5(1).caption, QStringLiteral("08:45"));
    ASSERT_TRUE(forms::user::click(Arzt2.Command22()));

    // the week view's own steps up reach 08:00 again
    forms::VScrollBar& bar = main.VScroll1();
    EXPECT_EQ(main.Label5(1).caption, QStringLiteral("08:45"));
    QStringList firsts;
    // Bounded to ten steps so a bar that never reaches its minimum cannot loop forever.
    for (int steps = 0; bar.value() > bar.min() && steps < 10; ++steps) {
        bar.set_value(bar.value() - 1);
        firsts << main.Label5(1).caption;
    }
    // The week view's own steps move 30 minutes, 08:45 to 08:15, and stop at 08:00.
    EXPECT_EQ(firsts, QStringList({QStringLiteral("08:15"), QStringLiteral("08:00")}));

    // and the other way: one step down in the week view, then the weekday view's bar
    bar.set_value(bar.value() + 1);
    EXPECT_EQ(main.Label5(1).caption, QStringLiteral("08:30"));
    ASSERT_TRUE(forms::user::click(main.Command5(4)));
    EXPECT_EQ(Arzt2.Label5(1).caption, QStringLiteral("08:30"));
    // Value 3 is 08:00+2*15 = 08:30, the axis the week view set.
    EXPECT_EQ(day_bar.value(), 3);
    day_bar.set_value(day_bar.value() - 1);
    EXPECT_EQ(Arzt2.Label5(1).caption, QStringLiteral("08:15"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WeekdayGrid, ASubStationSeesBookedSlotsButNoAppointmentTexts)
{
    station_role() = QStringLiteral("sub");
    year_records(1, week49, thursday, 1) = QStringLiteral("0480-2Muster|Kontrolle");
    open_on_weekday(thursday);
    EXPECT_EQ(view_cell(1, 1, 1).tag, QStringLiteral("1"));
    EXPECT_EQ(view_cell(1, 1, 1).back_color, cell_palette(1));

    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 1)));
    // No panel, and while hovered the cell's text colour equals its background.
    EXPECT_FALSE(Arzt2.Frame5(0).visible);
    EXPECT_EQ(view_cell(1, 1, 1).fore_color, view_cell(1, 1, 1).back_color);
    ASSERT_TRUE(forms::user::mouse_move(view_cell(1, 1, 2)));
    EXPECT_EQ(view_cell(1, 1, 1).back_color, cell_palette(1));
    // Leaving the cell restores text colour palette 8.
    EXPECT_EQ(view_cell(1, 1, 1).fore_color, cell_palette(8));
}
