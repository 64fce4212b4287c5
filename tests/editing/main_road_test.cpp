// The main road as the program runs it: start, click a cell, type, accept, "Daten  speichern",
// end, start again — the appointment is drawn where it was and its week file holds it.
#include "store/core/cell_string.h"
#include "store/tksubs.h"
#include "support/started_program.h"
#include "weekview/main_form.h"

using namespace planner;

namespace {

// Wednesday 15 January 2025 (week 3), 10:00 is row 9: cell 49 of column 1.
constexpr int wednesday_1000 = 2 * 20 + 9;

class MainRoad : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        start();
    }
};

TEST_F(MainRoad, AnAppointmentBookedAndSavedIsThereAtTheNextStart)
{
    using forms::user::click;
    using forms::user::type;
    ASSERT_TRUE(click(main.Label1(wednesday_1000)));
    ASSERT_TRUE(type(main.Text20(1), QStringLiteral("Anna Meier")));
    ASSERT_TRUE(type(main.Text20(2), QStringLiteral("Kontrolle")));
    ASSERT_TRUE(forms::user::choose(main.Combo1(), 2)); // 45 minutes
    ASSERT_TRUE(click(main.Command4(2)));
    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));

    EXPECT_EQ(read_text(QStringLiteral("daten/2025-03_01.tkx")),
              QStringLiteral("2025,3,1\r\n3,3,600,\"-3Anna Meier|Kontrolle#45\"\r\n"));
    EXPECT_FALSE(data_changed);

    start();

    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Anna Meier"));
    EXPECT_EQ(main.Label1(wednesday_1000).tag, QStringLiteral("3"));
    EXPECT_EQ(main.Label1(wednesday_1000 + 1).caption, cellstr::marker());
    EXPECT_EQ(main.Label1(wednesday_1000 + 2).caption, cellstr::marker());
    EXPECT_EQ(main.Label1(wednesday_1000 + 3).caption, QString());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

} // namespace
