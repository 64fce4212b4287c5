// The print dialog: its day and week lists, group boxes and column buttons, the print button
// with the printer set-up, and the menu entry that opens it.
#include "printed_page.h"
#include "store/dateien.h"
#include "support/planner_fixture.h"
#include "views/drucker.h"

using namespace planner;

namespace {

// Today is Monday 10 Feb 2025, with week slots starting from Monday 3 Feb.
class PrintDialogTest : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        set_today(QDateTime(QDate(2025, 2, 10), QTime(9, 0)));
        set_week_slot_years(QDate(2025, 2, 3));
    }
    // Group g owns column buttons (g−1)·3+1 to (g−1)·3+3; for group 3 these are buttons 7, 8 and
    // 9. The group is checked through both the button colours and its box value.
    static bool dialog_shows(int group_box_value, const int (&colours)[3], int group)
    {
        for (int c = 1; c <= 3; ++c)
            if (Drucker.Command1((group - 1) * 3 + c).back_color != colours[c - 1])
                return false;
        return Drucker.Check1(group).value() == group_box_value;
    }
};

TEST_F(PrintDialogTest, ListsStartLastWeekAndSelectTodayAndThisWeek)
{
    // The day list holds 21 days from the Monday of last week, and the selected index is the day
    // count since then. 10 Feb − 3 Feb gives 7, and 16 Feb gives 13. For 31 Dec 2025 the list
    // starts on 22 Dec, which gives 9; that day falls in KW 01 while its year entry still reads
    // 2025.
    const struct {
        QDate today;
        int selected_day;
        const char* first_day;
        const char* selected_item;
        const char* selected_year;
        const char* this_week;
        const char* week_year;
    } cases[] = {
        {QDate(2025, 2, 10), 7, "KW 06   Mo  03.02.", "KW 07   Mo  10.02.", "2025", "KW 07   10.02. - 16.02.", "2025"},
        {QDate(2025, 2, 16), 13, "KW 06   Mo  03.02.", "KW 07   So  16.02.", "2025", "KW 07   10.02. - 16.02.", "2025"},
        {QDate(2025, 12, 31), 9, "KW 52   Mo  22.12.", "KW 01   Mi  31.12.", "2025", "KW 01   29.12. - 04.01.", "2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        set_today(QDateTime(c.today, QTime(9, 0)));
        // The next access builds the lists again from the new today.
        Drucker.unload();
        forms::ComboBox& days = Drucker.Combo1();
        ASSERT_EQ(days.list_count(), 21);
        EXPECT_EQ(days.list(0), QString::fromUtf8(c.first_day));
        EXPECT_EQ(days.list_index(), c.selected_day);
        EXPECT_EQ(days.list(c.selected_day), QString::fromUtf8(c.selected_item));
        EXPECT_EQ(Drucker.List1().list(c.selected_day), QString::fromUtf8(c.selected_year));
        forms::ComboBox& weeks = Drucker.Combo2();
        // Five weeks, with index 1 being this week, so the list starts with last week.
        ASSERT_EQ(weeks.list_count(), 5);
        EXPECT_EQ(weeks.list_index(), 1);
        EXPECT_EQ(weeks.list(1), QString::fromUtf8(c.this_week));
        EXPECT_EQ(Drucker.List2().list(1), QString::fromUtf8(c.week_year));
        EXPECT_FALSE(Drucker.Label21().visible);
        EXPECT_EQ(form_call_mode, 0);
    }
}

TEST_F(PrintDialogTest, InThePastRecordsViewOnlyTheShownWeekIsOffered)
{
    // In the past-records view only the shown week is offered: 7 days and 1 week, with the year
    // shown in Label21.
    view_mode() = 1;
    shown_monday() = QStringLiteral("03.03.2014");
    day_grid(6) = 10;
    day_grid(8) = 2014;
    ASSERT_EQ(Drucker.Combo1().list_count(), 7);
    EXPECT_EQ(Drucker.Combo1().list(0), QStringLiteral("KW 10   Mo  03.03."));
    EXPECT_EQ(Drucker.Combo1().list_index(), 0);
    EXPECT_EQ(Drucker.List1().list(6), QStringLiteral("2014"));
    ASSERT_EQ(Drucker.Combo2().list_count(), 1);
    EXPECT_EQ(Drucker.Combo2().list(0), QStringLiteral("KW 10   03.03. - 09.03."));
    EXPECT_EQ(Drucker.Combo2().list_index(), 0);
    EXPECT_TRUE(Drucker.Label21().visible);
    EXPECT_EQ(Drucker.Label21().caption, QStringLiteral("2014"));
}

TEST_F(PrintDialogTest, ButtonsAndBoxesFollowTheColumnsInUse)
{
    // A check box shows only for whole groups: with 6 columns there are 2 boxes (6 / 3).
    for (int columns : {18, 6}) {
        SCOPED_TRACE(columns);
        column_count = columns;
        Drucker.unload();
        for (int i = 1; i <= 18; ++i)
            EXPECT_EQ(Drucker.Command1(i).visible, i <= columns) << i;
        for (int g = 1; g <= 6; ++g)
            EXPECT_EQ(Drucker.Check1(g).visible, g <= columns / 3) << g;
    }
    column_count = 18;
    group_table(3, 2) = QStringLiteral("Dr. Ost");
    Drucker.unload();
    // group_table(3, 2) belongs to button (3−1)·3+2 = 8.
    EXPECT_EQ(Drucker.Command1(8).caption, QStringLiteral("Dr. Ost"));
}

TEST_F(PrintDialogTest, ColumnButtonsChooseOneColumnAndGroupBoxesWholeGroups)
{
    // Chosen columns take the colours of main's column labels; unchosen ones turn grey 0xE0E0E0.
    main.Label11(1).back_color = 0x0000FF;
    main.Label12(1).back_color = 0x00FF00;
    main.Label13(1).back_color = 0xFF0000;
    const int coloured[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    const int grey[3] = {0xE0E0E0, 0xE0E0E0, 0xE0E0E0};
    EXPECT_TRUE(dialog_shows(1, coloured, 1));

    // Button 8 (group 3, column 2) leaves only that column coloured. Box 3 becomes 2 (greyed), and
    // the tag marks the chosen button.
    Drucker.Command1(8).click();
    EXPECT_TRUE(dialog_shows(2, (const int[3]){0xE0E0E0, 0x00FF00, 0xE0E0E0}, 3));
    EXPECT_EQ(Drucker.Command1(8).tag, QStringLiteral("1"));
    EXPECT_TRUE(dialog_shows(1, coloured, 1)); // other groups unchanged
    Drucker.Command1(9).click();
    // The tag moves to button 9, so only one button holds it.
    EXPECT_EQ(Drucker.Command1(8).tag, QString());
    EXPECT_EQ(Drucker.Command1(9).tag, QStringLiteral("1"));
    EXPECT_EQ(form_call_mode, 0);

    // the greyed box checked again: the whole group, the tag stays
    Drucker.Check1(3).set_value(1);
    EXPECT_TRUE(dialog_shows(1, coloured, 3));
    EXPECT_EQ(Drucker.Command1(9).tag, QStringLiteral("1"));

    // no box left checked: box 1 comes back
    Drucker.Check1(3).set_value(0);
    EXPECT_TRUE(dialog_shows(0, grey, 3));
    Drucker.Check1(1).set_value(0);
    EXPECT_TRUE(dialog_shows(1, coloured, 1));

    // Option 2 switches to week printing: the day list is disabled and the week list enabled.
    Drucker.Option1(2).set_value(true);
    EXPECT_FALSE(Drucker.Combo1().enabled);
    EXPECT_TRUE(Drucker.Combo2().enabled);
}

TEST_F(PrintDialogTest, NothingToPrintShowsMessageFiftyAndACancelledSetUpNothing)
{
    // Entries that only read "gesperrt" do not count as print data.
    year_records(1, 7, 1, 1) = QStringLiteral("0480-7gesperrt");
    year_records(1, 7, 1, 2) = QStringLiteral("0495-6gesperrt");
    answer_message(1);
    Drucker.Command5(1).click();
    EXPECT_TRUE(prn::printed_documents().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].caption.contains(QStringLiteral("keine Druck-Daten")));

    year_records(1, 7, 1, 1) = QStringLiteral("0600-1Meier");
    forms::headless().on_printer_dialog = [](forms::CommonDialog& d) {
        EXPECT_TRUE(d.cancel_error);
        EXPECT_EQ(d.flags, 0x100040);
        return false;
    };
    // A cancelled set-up adds no message, prints nothing and leaves the dialog loaded.
    Drucker.Command5(1).click();
    EXPECT_TRUE(prn::printed_documents().empty());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Drucker.loaded());
    forms::headless().on_printer_dialog = nullptr;
    // nothing of the cancelled run leads the next document
    Drucker.Command5(1).click();
    ASSERT_EQ(prn::printed_documents().size(), 1u);
    EXPECT_EQ(test::last_page().value(0), QString());
    EXPECT_EQ(test::last_page().value(1), QStringLiteral("@6:Kolvana"));
}

TEST_F(PrintDialogTest, AnErrorInThePrintoutDiscardsItAndIsReportedOnce)
{
    answer_message(1);
    year_records(1, 7, 1, 1) = QStringLiteral("0600-1Meier");
    // Without a chosen day, the print fails once with "13 Drucker_druck", shows no message and
    // leaves no document. Index 7 then prints.
    Drucker.Combo1().set_list_index(-1); // no day chosen: the date cannot be read
    Drucker.Command5(1).click();
    EXPECT_TRUE(prn::printed_documents().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("13 Drucker_druck"))) << errors[0].toStdString();
    EXPECT_TRUE(messages.empty());
    Drucker.Combo1().set_list_index(7);
    Drucker.Command5(1).click();
    ASSERT_EQ(prn::printed_documents().size(), 1u);
    EXPECT_EQ(test::last_page().value(1), QStringLiteral("@6:Kolvana"));
}

TEST_F(PrintDialogTest, TheMenuOpensAFreshDialogAndPrintsAWeekOfOneColumn)
{
    main.show();
    year_records(1, 7, 1, 1) = QStringLiteral("0600-1Meier");
    // a card printed yesterday left the dialog loaded with yesterday's lists
    set_today(QDateTime(QDate(2025, 2, 9), QTime(9, 0)));
    // The term card leaves the dialog loaded with yesterday's lists. The menu must still show
    // today's date.
    Drucker.druckterminliste();
    prn::printed_documents().clear();
    set_today(QDateTime(QDate(2025, 2, 10), QTime(9, 0)));

    int shown = 0;
    answer(QStringLiteral("Drucker"), [&](forms::Form&) {
        ++shown;
        EXPECT_EQ(Drucker.Combo1().text(), QStringLiteral("KW 07   Mo  10.02."));
        // A week of column 1 is printed with Command5(1); Command5(2) then closes the dialog,
        // which is unloaded afterwards.
        EXPECT_TRUE(forms::user::click(Drucker.Option1(2)));
        EXPECT_TRUE(forms::user::click(Drucker.Command1(1)));
        EXPECT_TRUE(forms::user::click(Drucker.Command5(1)));
        EXPECT_TRUE(forms::user::click(Drucker.Command5(2)));
    });
    ASSERT_TRUE(forms::user::menu(main.mnudruck()));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Drucker.loaded());
    ASSERT_EQ(prn::printed_documents().size(), 1u);
    const QStringList lines = test::last_page();
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"", "@6:Kolvana", "", "", "@6:Praxisname", ""}));
    // The entry 0600 prints as 10:00 under the heading of its week and day.
    EXPECT_EQ(lines.mid(6, 4), (QStringList{"@6:Zeitraum: KW 07   10.02. - 16.02.   2025", "",
                                            "@6:KW 07   Mo 10.02.2025 @45:Gruppe", "@6:10:00 @15:15 @20:Meier"}))
        << lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
