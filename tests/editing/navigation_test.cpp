// The week buttons and the group buttons of the week view.
#include "editing/entry_fixture.h"

using namespace planner;

namespace {

class NavigationTest : public test::EntryTest {
protected:
    // Each test starts from a running program showing the current week.
    void SetUp() override
    {
        EntryTest::SetUp();
        answer_message(1); // "tk.ini" missing
        start_program();
    }

    // The tests use Command5(0) for today, (1) for a week back and (2) for a week forward.
    static bool press(int index) { return forms::user::click(main.Command5(index)); }
    // Command2(g) is the button of group g.
    static bool group(int g) { return forms::user::click(main.Command2(g)); }
    static QString caption() { return main.Label8().caption; }
};

TEST_F(NavigationTest, TodayShowsTheWeekThatHoldsTodayUnderItsWeekYear)
{
    const struct {
        QDate today;
        int week;
        const char* caption_begins;
    } cases[] = {
        {QDate(2008, 12, 3), 49, "49.  Kalenderwoche  vom  01. Dezember 2008  bis   07. Dezember 2008"},
        {QDate(2025, 12, 29), 1, "1.  Kalenderwoche  vom  29. Dezember 2025"},
        {QDate(2027, 1, 1), 53, "53.  Kalenderwoche  vom  28. Dezember 2026  bis   03. Januar 2027"},
        {QDate(2022, 1, 1), 52, "52.  Kalenderwoche  vom  27. Dezember 2021"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        show_week_of(c.today);
        // Moving the month view 20 days ahead and a week forward first makes the today button have
        // something to undo. It must also put MonthView2 back on today.
        main.MonthView2().set_value(c.today.addDays(20));
        ASSERT_TRUE(press(2));
        ASSERT_NE(int(day_grid(6)), c.week);
        ASSERT_TRUE(press(0));
        EXPECT_TRUE(caption().startsWith(QString::fromUtf8(c.caption_begins))) << caption().toStdString();
        EXPECT_EQ(int(day_grid(6)), c.week);
        EXPECT_EQ(main.MonthView2().value(), c.today);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavigationTest, TodayWhileTheCurrentWeekIsShownChangesNothing)
{
    // The marked cell and highlight row 7 show whether pressing today redraws the view. Here it
    // must not.
    main.Label1(cell(2, 5)).caption = QStringLiteral("set by the test");
    int row = 7;
    main.querbalken(row);
    ASSERT_TRUE(press(0));
    EXPECT_EQ(main.Label1(cell(2, 5)).caption, QStringLiteral("set by the test"));
    EXPECT_EQ(main.highlight_row, 7);
}

TEST_F(NavigationTest, TodayAfterMidnightIntoANewWeekShowsTheNewWeek)
{
    show_week_of(QDate(2008, 12, 7));
    // The clock crosses midnight into Monday 8 December while week 49 is still shown. Pressing
    // today must then show week 50 and store it in day_grid(5).
    set_today(QDateTime(QDate(2008, 12, 7), QTime(23, 50)));
    ASSERT_EQ(int(day_grid(6)), 49);
    set_today(QDateTime(QDate(2008, 12, 8), QTime(0, 5)));
    ASSERT_TRUE(press(0));
    EXPECT_TRUE(caption().startsWith(QStringLiteral("50.  Kalenderwoche  vom  08. Dezember 2008"))) << caption().toStdString();
    EXPECT_EQ(int(day_grid(5)), 50);
}

TEST_F(NavigationTest, TheButtonsStopAtTheEdgesOfTheNavigationWindow)
{
    // One week back reaches 48, the window's first week. A second press is refused and leaves the
    // marked cell untouched.
    ASSERT_TRUE(press(1));
    EXPECT_EQ(int(day_grid(6)), 48);
    main.Label1(cell(1, 3)).caption = QStringLiteral("kept");
    ASSERT_TRUE(press(1));
    EXPECT_EQ(int(day_grid(6)), 48);
    EXPECT_EQ(main.Label1(cell(1, 3)).caption, QStringLiteral("kept"));

    ASSERT_TRUE(press(0));
    // Fifty forward presses from week 49 end at week 47 of 2009, the window's last week. One more
    // press is refused.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(press(2));
    EXPECT_EQ(int(day_grid(6)), 47);
    EXPECT_EQ(int(day_grid(8)), 2009);
    main.Label1(cell(1, 3)).caption = QStringLiteral("kept");
    ASSERT_TRUE(press(2));
    EXPECT_EQ(int(day_grid(6)), 47);
    EXPECT_TRUE(caption().startsWith(QStringLiteral("47.  Kalenderwoche  vom  16. November 2009")));
    EXPECT_EQ(main.Label1(cell(1, 3)).caption, QStringLiteral("kept"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavigationTest, AGroupButtonShowsItsGroupOfTheShownWeek)
{
    // the program's own start-up, so that the day columns have their widths
    test::reset_program_state();
    main.show();
    main.startup_finished = false;
    year_records(4, 49, 1, 1) = QStringLiteral("0600-1Meier");
    // The shown week is loaded by hand after the start-up steps above.
    tksubs.docnachpw(day_grid(6));
    group_table(2, 1) = QStringLiteral("Raum 1");
    // cell_palette(12) is the colour the chosen group's button must take, while group 1's button
    // turns white.
    cell_palette(12) = 65280;
    int row = 5;
    main.querbalken(row);

    ASSERT_TRUE(group(2));
    EXPECT_EQ(main.Command2(1).back_color, test::white);
    EXPECT_EQ(main.Command2(2).back_color, 65280);
    EXPECT_EQ(int(current_group), 2);
    for (int d = 1; d <= 7; ++d) // columns 2 and 3 are closed
        EXPECT_EQ(main.column_header(d, 1).caption, QStringLiteral("Raum 1"));
    EXPECT_EQ(main.Label1(cell(1, 9)).caption, QStringLiteral("Meier"));
    // Switching group moves the highlight from row 5 to row 1.
    EXPECT_EQ(main.highlight_row, 1);

    main.Label1(cell(1, 9)).caption = QStringLiteral("not redrawn");
    // Pressing the group already shown does not redraw the cells.
    ASSERT_TRUE(group(2));
    EXPECT_EQ(main.Label1(cell(1, 9)).caption, QStringLiteral("not redrawn"));
}

TEST_F(NavigationTest, AnAppointmentOfTheNextWeekThroughUserGestures)
{
    // Each time the "tksubs" form is shown, 2000 ms pass on the headless clock.
    answer(QStringLiteral("tksubs"), [](forms::Form&) { forms::headless().advance(2000); });
    for (int g = 1; g <= 2; ++g)
        main.Command2(g).enabled = true;
    const int wednesday_1000 = cell(3, 9);

    ASSERT_TRUE(press(2));
    ASSERT_TRUE(click(1, wednesday_1000));
    ASSERT_TRUE(forms::user::type(name(), QStringLiteral("Huber")));
    // The appointment is saved in week 50 for group 1. It shows again only for that week and that
    // group.
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    ASSERT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Huber"));

    ASSERT_TRUE(press(0));
    EXPECT_EQ(int(day_grid(6)), 49);
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QString());
    ASSERT_TRUE(press(2));
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Huber"));
    ASSERT_TRUE(group(2));
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QString());
    ASSERT_TRUE(group(1));
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Huber"));

    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    // Saving writes the week file with a header "2008,50,1" and one line: week 50, day 3, minute
    // 600.
    EXPECT_EQ(read_text(QStringLiteral("daten/2008-50_01.tkx")),
              QStringLiteral("2008,50,1\r\n50,3,600,\"-1Huber\"\r\n"));
    EXPECT_TRUE(errors.empty());
}

} // namespace
