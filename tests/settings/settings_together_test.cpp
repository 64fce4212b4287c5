// The settings dialog's new slot length meets a scrolled week view and the weekday view, which
// share the first shown minute.
#include "settings/slot_length.h"
#include "support/started_program.h"
#include "views/arzt2.h"

using namespace planner;
using forms::user::click;

namespace {

class SettingsTogether : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0)));
        start();
        messages.clear();
    }
};

TEST_F(SettingsTogether, ANewSlotLengthStartsBothViewsAtTheFirstMinute)
{
    struct Case {
        const char* interval;
        const char* row_2; // the second row's time
    } cases[] = {{"30", "08:30"}, {"20", "08:20"}, {"15", "08:15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        main.VScroll1().set_value(main.VScroll1().max()); // the week view scrolled to the end
        ASSERT_NE(main.Label5(1).caption, "08:00");
        test::store_slot_length(QString::fromLatin1(c.interval));
        EXPECT_EQ(day_grid(4), day_grid(2));
        EXPECT_EQ(main.Label5(1).caption, "08:00");
        EXPECT_EQ(main.Label5(2).caption, c.row_2);
        EXPECT_EQ(main.VScroll1().value(), main.VScroll1().min());

        main.Command5_Click(4); // the weekday view
        EXPECT_EQ(Arzt2.Label5(1).caption, "08:00");
        EXPECT_EQ(Arzt2.Label5(2).caption, c.row_2);
        ASSERT_TRUE(click(Arzt2.Command22()));
        EXPECT_EQ(main.Label5(1).caption, "08:00");
        EXPECT_EQ(main.Label5(2).caption, c.row_2);
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

} // namespace
