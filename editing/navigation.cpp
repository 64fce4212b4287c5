// The week buttons ("Heute", back, forward, search, weekday view) and the group buttons.
#include "platform/calendar/calendar.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"

namespace planner {

namespace {

constexpr forms::Colour group_button_white = 16777215;

// The week shown is the one that holds today now (not the week of the last showing of the
// current week, which the clock may have left behind).
bool current_week_shown()
{
    return cal::parse_date(shown_monday()) == cal::monday_of(current_week_day());
}

} // namespace

void MainForm::Command5_Click(int index)
{
    trap(QStringLiteral(" PS_C5"), [&] {
        // An empty key shows the current week under its own week-year.
        QString key;
        switch (index) {
        case 0:
            if (current_week_shown())
                return;
            MonthView2().set_value(cal::today());
            break;
        case 1:
        case 2:
            ber_kw(index == 1 ? -1 : 1, key);
            break;
        case 3:
            mnusuchen_Click();
            break;
        case 4:
            open_weekday_view();
            return;
        default:
            return;
        }
        Frame5(0).visible = false;
        anzeigen_kw(key);
        if (key == QStringLiteral("999"))
            return;
        tksubs.docnachpw(day_grid(6));
        redisplay_chain(RedisplayEnd::week_buttons);
    });
}

void MainForm::Command2_Click(int index)
{
    if (index == current_group)
        return;
    Command2(current_group).back_color = group_button_white;
    Command2(index).back_color = cell_palette(12);
    current_group = index;
    tksubs.docinlabels();
    Frame5(0).visible = false;
    redisplay_chain(RedisplayEnd::week_buttons);
}

void MainForm::wire_navigation()
{
    for (int i = 0; i <= 4; ++i)
        Command5_(i).on_click = [this, i] { Command5_Click(i); };
    for (int g = 1; g <= 6; ++g)
        Command2_(g).on_click = [this, g] { Command2_Click(g); };
}

} // namespace planner
