#pragma once
// A shown week for the entry panel and the cell clicks: today Wednesday 3 December 2008, the
// week of Monday 1 December shown, slots of 15 minutes from 08:00, the duration list filled.
#include "platform/calendar/calendar.h"
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"

namespace planner::test {

constexpr forms::Colour white = 16777215;
constexpr forms::Colour orange = 33023;

class EntryTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        main.entry_changed = false;
        main.day_popup_day = 0;
        cell_palette(8) = white;
        cell_palette(11) = orange;
        show_week_of(QDate(2008, 12, 3));
    }

    // Makes d today and shows its week with the time axis from the day start.
    static void show_week_of(const QDate& d)
    {
        set_today(QDateTime(d, QTime(10, 0)));
        first_week_key() = first_week_key_for(d);
        main.grenzen();
        QString key;
        main.anzeigen_kw(key);
        main.anzeigen_rest();
        tksubs.zeitbalken(day_grid(2));
    }

    // The start-up's steps that load and draw a week, in its order: settings file, colours,
    // the current week, the week files, the shown week's grid and slot status, the drawing.
    static void start_program()
    {
        tksubs.iniladen();
        tksubs.farben();
        show_week_of(cal::today());
        dateien.datladen(QString());
        tksubs.docnachpw(day_grid(6));
        tksubs.write_sz();
        main.highlight_row = 1;
        main.redisplay_chain(MainForm::RedisplayEnd::full);
        main.show();
    }

    // cell_index of row 1..17 of day 1..7.
    static int cell(int day, int row) { return (day - 1) * 20 + row; }

    // A person's click on a cell of group column 1..3.
    static bool click(int column, int index) { return forms::user::click(main.week_cell(column, index)); }

    static forms::TextBox& name() { return main.Text20(1); }
    static forms::TextBox& reason() { return main.Text20(2); }
};

} // namespace planner::test
