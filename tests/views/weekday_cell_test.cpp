// The weekday view takes week frame and row from the index of the cell under the mouse: the
// hover panel shows that frame's appointment of that row, and a double-click shows that
// frame's week, for every frame and every row, with the time axis at the top and scrolled.
#include "views/weekday_fixture.h"

using namespace planner;

namespace {

// Today Thursday 4 December 2025; the view shows Thursdays from week 49 on. Column 1 is
// booked in every slot from 08:00 to 16:45 on each of the seven Thursdays.
class WeekdayCell : public test::WeekdayViewTest {
protected:
    static constexpr int thursday = 4;
    static constexpr int slots = 36;

    static QDate frame_day(int w) { return QDate(2025, 12, 4).addDays(7 * (w - 1)); }
    static QString name_at(int w, int slot) { return QStringLiteral("W%1-%2E").arg(w).arg(slot, 2, 10, QChar(u'0')); }
    static QString time(int slot)
    {
        const int m = 480 + (slot - 1) * 15;
        return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QChar(u'0')).arg(m % 60, 2, 10, QChar(u'0'));
    }

    void SetUp() override
    {
        WeekdayViewTest::SetUp();
        start_on(QDate(2025, 12, 4));
        for (int w = 1; w <= 7; ++w)
            for (int s = 1; s <= slots; ++s)
                year_records(1, cal::iso_week(frame_day(w)), thursday, s) =
                    QStringLiteral("%1-1%2").arg(480 + (s - 1) * 15, 4, 10, QChar(u'0')).arg(name_at(w, s));
    }

    // The view on Thursdays with the time axis at `value` (row 1 shows slot `value`).
    static void open_at(int value)
    {
        open_on_weekday(thursday);
        Arzt2.VScroll1().set_value(value);
        ASSERT_EQ(Arzt2.Label5(1).caption, time(value));
    }
};

TEST_F(WeekdayCell, TheHoverPanelShowsTheFrameAndRowUnderTheMouse)
{
    for (int first : {1, 12}) {
        open_at(first);
        for (int w = 1; w <= 7; ++w)
            for (int r = 1; r <= 17; ++r) {
                const int s = first + r - 1;
                SCOPED_TRACE(testing::Message() << "frame " << w << " row " << r << " slot " << s);
                ASSERT_EQ(view_cell(1, w, r).caption, name_at(w, s));
                ASSERT_TRUE(forms::user::mouse_move(view_cell(1, w, r)));
                EXPECT_EQ(Arzt2.Label15(1).caption, QLatin1Char(' ') + time(s) + QStringLiteral("    ") + name_at(w, s));
            }
        ASSERT_TRUE(forms::user::click(Arzt2.Command22()));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(WeekdayCell, ADoubleClickShowsTheWeekOfTheClickedFrame)
{
    for (int first : {1, 12})
        for (int w = 1; w <= 7; ++w)
            for (int r = 1; r <= 17; ++r) {
                SCOPED_TRACE(testing::Message() << "frame " << w << " row " << r << " axis " << first);
                open_at(first);
                ASSERT_TRUE(forms::user::dbl_click(view_cell(1, w, r)));
                EXPECT_EQ(int(day_grid(6)), cal::iso_week(frame_day(w)));
                EXPECT_EQ(main.Label1((thursday - 1) * 20 + 1).caption, name_at(w, first));
            }
    EXPECT_TRUE(errors.empty());
}

} // namespace
