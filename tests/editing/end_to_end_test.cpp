// The main road through user gestures: click a cell, type, accept, save, start again, and the
// appointment is drawn where it was and the week file holds it.
#include "editing/entry_fixture.h"
#include "store/dateien.h"

using namespace planner;

namespace {

class EndToEnd : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        answer_message(1); // "tk.ini" missing at each start
        start_program();
    }

    // Every window unloaded and every variable back to its state before the start-up; the
    // files stay.
    void restart_program()
    {
        test::reset_program_state();
        main.load_design();
        start_program();
    }

    static int row_of(int day, int row) { return cell(day, row); }
};

TEST_F(EndToEnd, AStoredAppointmentIsThereAfterARestart)
{
    // Thursday 4 December 2008, 10:00 (row 9 with the axis from 08:00), column 1.
    const int thursday_1000 = row_of(4, 9);
    ASSERT_TRUE(click(1, thursday_1000));
    ASSERT_TRUE(forms::user::type(name(), QStringLiteral("Anna Meier")));
    ASSERT_TRUE(forms::user::type(reason(), QStringLiteral("Kontrolle")));
    ASSERT_TRUE(forms::user::choose(main.Combo1(), 2)); // 45 minutes
    ASSERT_TRUE(forms::user::click(main.Command4(2)));

    const QString marker = cellstr::marker();
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_EQ(main.Label1(thursday_1000).caption, QStringLiteral("Anna\u00A0Meier"));
    EXPECT_EQ(main.Label1(thursday_1000).tag, QStringLiteral("3"));
    EXPECT_EQ(main.Label1(thursday_1000 + 1).caption, marker);
    EXPECT_EQ(main.Label1(thursday_1000 + 2).caption, marker);
    EXPECT_TRUE(data_changed);

    // what the save window writes
    tksubs.docsave(0, 0, 0);
    EXPECT_FALSE(data_changed);

    restart_program();

    EXPECT_EQ(read_text(QStringLiteral("daten/2008-49_01.tkx")),
              QStringLiteral("2008,49,1\r\n49,4,600,\"-3Anna Meier|Kontrolle#45\"\r\n"));
    EXPECT_EQ(main.Label1(thursday_1000).caption, QStringLiteral("Anna Meier"));
    EXPECT_EQ(main.Label1(thursday_1000).tag, QStringLiteral("3"));
    EXPECT_EQ(main.Label1(thursday_1000 + 1).caption, marker);
    EXPECT_EQ(main.Label1(thursday_1000 + 2).caption, marker);
    EXPECT_EQ(main.Label1(thursday_1000 + 3).caption, QString());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();

    // Opening it again loads it into the panel.
    ASSERT_TRUE(click(1, thursday_1000));
    EXPECT_EQ(name().text(), QStringLiteral("Anna Meier"));
    EXPECT_EQ(reason().text(), QStringLiteral("Kontrolle"));
    EXPECT_EQ(main.Combo1().text(), QStringLiteral("45"));
}

TEST_F(EndToEnd, AReasonWithoutANameKeepsThePanelOpen)
{
    ASSERT_TRUE(click(1, row_of(1, 3)));
    ASSERT_TRUE(forms::user::type(reason(), QStringLiteral("Kontrolle")));
    ASSERT_TRUE(forms::user::click(main.Command4(2)));

    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().text.contains(QStringLiteral("aber kein Name")));
    EXPECT_EQ(int(form_call_mode), 2);
    EXPECT_EQ(reason().text(), QStringLiteral("Kontrolle"));
    EXPECT_TRUE(week_records(1, 1, 3).isEmpty());
}

TEST_F(EndToEnd, ClearingTheNameDeletesTheAppointmentWithoutAsking)
{
    delete_warning() = 1;
    const int monday_0830 = row_of(1, 3);
    ASSERT_TRUE(click(1, monday_0830));
    ASSERT_TRUE(forms::user::type(name(), QStringLiteral("Meier")));
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    ASSERT_EQ(week_records(1, 1, 3), QStringLiteral("0510-1Meier"));

    ASSERT_TRUE(click(1, monday_0830));
    name().set_text(QString());
    ASSERT_TRUE(forms::user::click(main.Command4(2)));

    EXPECT_TRUE(week_records(1, 1, 3).isEmpty());
    EXPECT_EQ(year_records(1, day_grid(6), 1, 1), QString());
    EXPECT_EQ(main.Label1(monday_0830).caption, QString());
    EXPECT_EQ(int(form_call_mode), 0);
}

} // namespace
