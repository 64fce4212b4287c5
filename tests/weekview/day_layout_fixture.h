#pragma once
// The main window laid out in the 18-inch format (W = 2500, first frame at 1400), group 1
// with the column names "Gruppe", "Gruppe-2", "Gruppe-3", all seven days "1100".
#include "platform/forms/runtime.h"
#include "settings/einstell.h"
#include "support/planner_fixture.h"
#include "weekview/main_form.h"

#include <array>

namespace planner::test {

using Headers = std::array<double, 5>; // widths of the headers 1..3, Left of 2 and 3
using Captions = std::array<QString, 3>;

class DayLayoutTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        screen_format() = QStringLiteral("180");
        screen_inches() = QStringLiteral("start");
        main.check_format();
        ASSERT_EQ(layout_table(14, 1), 2500);
        ASSERT_EQ(layout_table(14, 3), 1400);
        day_grid(6) = 20;
    }

    static void set_all_codes(const QString& code)
    {
        for (int d = 1; d <= 7; ++d)
            day_code(d) = shown_day_code(d) = code;
    }

    // What a full redraw of week `week` does to the layout: the shown codes start from
    // day_code, then main.dayopen.
    static void redraw(int week)
    {
        day_grid(6) = week;
        for (int d = 1; d <= 7; ++d)
            shown_day_code(d) = day_code(d);
        main.dayopen();
    }

    // Width and Left of the column headers of day d.
    static Headers headers(int d)
    {
        return {main.Label11(d).width, main.Label12(d).width, main.Label13(d).width, main.Label12(d).left,
                main.Label13(d).left};
    }
    static Captions captions(int d)
    {
        return {main.Label11(d).caption, main.Label12(d).caption, main.Label13(d).caption};
    }
};

} // namespace planner::test
