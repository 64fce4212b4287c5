// The weekday view's opening, weekday and group buttons, its seven dates and week keys, the
// blinking hint, the double-click jump into the week view and the way back.
#include "views/weekday_fixture.h"

using namespace planner;

namespace {

// Adds no members. start_on, open_on_weekday, write_entry and the shared state Arzt2, main and
// errors all come from the weekday-view fixture.
class WeekdayNavigation : public test::WeekdayViewTest {};

// One date case: the day the program starts on, the chosen weekday (1 is Monday and 7 Sunday, as
// the captions show), and the caption and week key expected in frames 1 and 5.
struct DateCase {
    QDate today;
    int weekday;
    const char* first_caption;
    const char* first_key;
    const char* fifth_caption; // nullptr: not checked
    const char* fifth_key;
};

TEST_F(WeekdayNavigation, TheSevenDatesStartOnTheChosenWeekdayFromTodayOnKeyedByIsoWeekYear)
{
    // Frame 5 lies 28 days after frame 1, and each key is the ISO week-year followed by the week.
    // Thursday 1 January 2026 and Monday 29 December 2025 both fall in week 1 of 2026 (202601).
    // Friday 1 January 2027 falls in week 53 of 2026 (202653). A weekday earlier than today's
    // starts the following week: Wednesday, chosen on Thursday 4 December, starts on 10 December.
    const DateCase cases[] = {
        {QDate(2025, 12, 4), 4, " Do. 04. Dezember", "202549", " Do. 01. Januar", "202601"},
        {QDate(2025, 12, 4), 3, " Mi. 10. Dezember", "202550", nullptr, nullptr},
        {QDate(2025, 12, 1), 1, " Mo. 01. Dezember", "202549", " Mo. 29. Dezember", "202601"},
        {QDate(2026, 12, 4), 5, " Fr. 04. Dezember", "202649", " Fr. 01. Januar", "202653"},
        {QDate(2025, 12, 7), 7, " So. 07. Dezember", "202549", nullptr, nullptr},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " weekday " + std::to_string(c.weekday));
        start_on(c.today);
        open_on_weekday(c.weekday);
        EXPECT_EQ(Arzt2.Label4(1).caption, QString::fromUtf8(c.first_caption));
        EXPECT_EQ(Arzt2.Label4(1).tag, QString::fromUtf8(c.first_key));
        if (c.fifth_caption) {
            EXPECT_EQ(Arzt2.Label4(5).caption, QString::fromUtf8(c.fifth_caption));
            EXPECT_EQ(Arzt2.Label4(5).tag, QString::fromUtf8(c.fifth_key));
        }
    }
    // Checked once after the loop, so an error reported by any of the five openings fails the
    // test.
    EXPECT_TRUE(errors.empty());
}

TEST_F(WeekdayNavigation, EachWeekFrameShowsTheDataOfItsOwnWeek)
{
    // Thursdays from 4 December 2025; the fifth is New Year's Day, stored in week 1 of 2026.
    const QDate thursdays[] = {QDate(2025, 12, 4), QDate(2025, 12, 11), QDate(2026, 1, 1)};
    const int frames[] = {1, 2, 5};
    for (int k = 0; k < 3; ++k)
        write_entry(thursdays[k], 1, 540, QStringLiteral("-1Frame%1").arg(frames[k]));
    start_on(QDate(2025, 12, 4));
    open_on_weekday(4);

    for (int w = 1; w <= 7; ++w) {
        // Frames count weeks from Thursday 4 December, so 11 December belongs to frame 2 and New
        // Year's Day to frame 5. Frames 3, 4, 6 and 7 must stay empty.
        const bool booked = w == 1 || w == 2 || w == 5;
        EXPECT_EQ(view_cell(1, w, 5).caption, booked ? QStringLiteral("Frame%1").arg(w) : QString()) << w;
    }
}

TEST_F(WeekdayNavigation, OpeningCoversTheGridAndBlinksUntilAWeekdayIsChosen)
{
    start_on(QDate(2025, 12, 4));
    // The weekday view takes its group from the week view's current group; this is checked again
    // after reopening.
    current_group = 2;
    group_table(2, 1) = QStringLiteral("Labor");
    main.open_weekday_view();

    EXPECT_TRUE(Arzt2.visible());
    EXPECT_FALSE(main.visible());
    EXPECT_EQ(int(weekday_view_group), 2);
    EXPECT_EQ(Arzt2.Command2(2).back_color, cell_palette(8));
    EXPECT_TRUE(Arzt2.Frame3().visible);
    // The blink phase at opening is not fixed, so it is read first. Each 500 ms tick must invert
    // it, and Label6's background follows the same phase.
    const bool arrow = Arzt2.Image3(1).visible;
    forms::headless().advance(500);
    EXPECT_EQ(Arzt2.Image3(1).visible, !arrow);
    EXPECT_EQ(Arzt2.Label6().back_color, arrow ? 0xFFFFFF : 0x00FF00);
    forms::headless().advance(500);
    EXPECT_EQ(Arzt2.Image3(1).visible, arrow);

    // before a weekday is chosen a group button only recolours the buttons
    ASSERT_TRUE(forms::user::click(Arzt2.Command2(1)));
    // While no weekday is chosen, a group click only moves the highlight between the buttons. No
    // dates are filled in and the cover stays up.
    EXPECT_EQ(Arzt2.Command2(2).back_color, 0xE0E0E0);
    EXPECT_EQ(Arzt2.Command2(1).back_color, cell_palette(8));
    EXPECT_TRUE(Arzt2.Label4(1).caption.isEmpty());
    EXPECT_TRUE(Arzt2.Frame3().visible);

    // Choosing a weekday ends the hint: the timer stops, the arrow hides, Label6 gets its plain
    // colour back, the cover goes and Shape3 marks the chosen button.
    ASSERT_TRUE(forms::user::click(Arzt2.Command20(4)));
    EXPECT_FALSE(Arzt2.Timer4().is_enabled());
    EXPECT_FALSE(Arzt2.Image3(1).visible);
    EXPECT_EQ(Arzt2.Label6().back_color, 0xFFFFFF);
    EXPECT_FALSE(Arzt2.Frame3().visible);
    EXPECT_TRUE(Arzt2.Shape3().visible);
    EXPECT_EQ(Arzt2.Shape3().left, 6575);
    EXPECT_EQ(Arzt2.Shape3().top, 1270);
    EXPECT_EQ(int(Arzt2.chosen_weekday), 4);

    // Back, and opened again: the week view's group, the cover and the blinking hint; the
    // grid under the cover is drawn for the weekday chosen before.
    ASSERT_TRUE(forms::user::click(Arzt2.Command22()));
    EXPECT_FALSE(Arzt2.visible());
    EXPECT_TRUE(main.visible());
    // Leaving hides Shape3. Reopening resets the group to the week view's group, although group 1
    // was picked inside the view.
    EXPECT_FALSE(Arzt2.Shape3().visible);
    main.open_weekday_view();
    EXPECT_EQ(int(weekday_view_group), 2);
    EXPECT_TRUE(Arzt2.Frame3().visible);
    EXPECT_TRUE(Arzt2.Timer4().is_enabled());
    EXPECT_EQ(Arzt2.Label4(1).caption, QStringLiteral(" Do. 04. Dezember"));
    EXPECT_EQ(Arzt2.Label11(1).caption, QStringLiteral("Labor"));
}

TEST_F(WeekdayNavigation, ClosingTheWindowReturnsToTheMainWindow)
{
    start_on(QDate(2025, 12, 4));
    open_on_weekday(4);
    // Closing hides the form but keeps it loaded; it also stops the blink timer and puts the cover
    // back for the next opening.
    ASSERT_TRUE(forms::user::close(Arzt2));
    EXPECT_TRUE(Arzt2.loaded());
    EXPECT_FALSE(Arzt2.visible());
    EXPECT_TRUE(main.visible());
    EXPECT_FALSE(Arzt2.Timer4().is_enabled());
    EXPECT_TRUE(Arzt2.Frame3().visible);
}

TEST_F(WeekdayNavigation, ADoubleClickShowsThatWeekInTheWeekView)
{
    start_on(QDate(2025, 12, 1));
    open_on_weekday(1);
    // Set to a row other than 1 so that the jump can be seen resetting it.
    Arzt2.last_highlight_row = 7;
    // Cells are numbered 20 per frame, so 4 * 20 + 3 is row 3 of frame 5. Counting from Monday 1
    // December, frame 5 is Monday 29 December, which lies in ISO week 1 of 2026.
    ASSERT_TRUE(forms::user::dbl_click(Arzt2.Label1(4 * 20 + 3))); // frame 5

    EXPECT_EQ(main.Label8().caption,
              QStringLiteral("1.  Kalenderwoche  vom  29. Dezember 2025  bis   04. Januar 2026"));
    // The jump highlights row 1 in the week view and also records row 1 in the weekday view.
    EXPECT_EQ(main.highlight_row, 1);
    EXPECT_EQ(main.Label1(1).back_color, cell_palette(11));
    EXPECT_EQ(int(Arzt2.last_highlight_row), 1);
    EXPECT_FALSE(Arzt2.visible());
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(WeekdayNavigation, AWeekOutsideTheNavigationWindowOnlyReturns)
{
    start_on(QDate(2025, 12, 1));
    const QString caption = main.Label8().caption;
    open_on_weekday(1);
    Arzt2.Label4(7).tag = QStringLiteral("202801"); // beyond today + 350 days
    // Row 1 of frame 7. With a key that far ahead, the view only hides itself.
    ASSERT_TRUE(forms::user::dbl_click(Arzt2.Label1(6 * 20 + 1)));
    EXPECT_EQ(main.Label8().caption, caption);
    // day_grid(6) still holds 49, the ISO week of 1 December 2025, so the week view did not move.
    EXPECT_EQ(int(day_grid(6)), 49);
    EXPECT_FALSE(Arzt2.visible());
    EXPECT_TRUE(main.visible());
}

TEST_F(WeekdayNavigation, EndToEndAThursdayAppointmentOpensItsWeek)
{
    // Thursday 11 December 2025 at 09:00 (row 5 of week frame 2 on Thursday 4 December).
    write_entry(QDate(2025, 12, 11), 1, 540, QStringLiteral("-1Anna Meier|Kontrolle#30"));
    start_on(QDate(2025, 12, 4));
    // the main window's "Termin über Wochentag"
    main.open_weekday_view();
    ASSERT_TRUE(forms::user::click(Arzt2.Command20(4)));
    // 20 + 5 is row 5 of frame 2, the slot of the entry written above.
    forms::Label& cell = Arzt2.Label1(20 + 5);
    ASSERT_TRUE(forms::user::mouse_move(cell));
    EXPECT_TRUE(Arzt2.Frame5(0).visible);
    // Hovering shows the preview with the start time and the name only, leaving out everything
    // from the bar on.
    EXPECT_EQ(Arzt2.Label15(1).caption, QStringLiteral(" 09:00    Anna Meier"));
    ASSERT_TRUE(forms::user::dbl_click(cell));

    EXPECT_TRUE(main.visible());
    EXPECT_FALSE(Arzt2.visible());
    EXPECT_EQ(main.Label8().caption,
              QStringLiteral("50.  Kalenderwoche  vom  08. Dezember 2025  bis   14. Dezember 2025"));
    // The week view also numbers its cells 20 per day, so 3 * 20 + 5 is Thursday row 5, and it
    // shows the name without the part after the bar.
    EXPECT_EQ(main.Label1(3 * 20 + 5).caption, QStringLiteral("Anna Meier"));
    EXPECT_TRUE(errors.empty());
}

} // namespace
