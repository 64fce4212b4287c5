// The weekday view's navigation: opening it from the week view, group and weekday buttons,
// the seven dates with their data, the blinking hint, the double-click jump and the way back.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"

namespace planner {

namespace {

constexpr forms::Colour light_grey = 0xE0E0E0;
constexpr forms::Colour white = 0xFFFFFF;
constexpr forms::Colour green = 0x00FF00;

} // namespace

void MainForm::open_weekday_view()
{
    Arzt2.week_view_first_minute = day_grid(4);
    // The weekday view is on screen before the main window goes, so that the program always
    // has a window shown.
    Arzt2.show();
    hide();
    Arzt2.gruppe(current_group);
    Arzt2.Timer4().set_enabled(true);
}

void Arzt2Form::wire_events()
{
    chosen_weekday = 0;
    last_highlight_row = 0;
    saved_row_colours.fill(0);
    week_view_first_minute = -1;

    for (const auto& [g, b] : Command2_.items())
        b->on_click = [this, g] { Command2_Click(g); };
    for (const auto& [k, b] : Command20_.items())
        b->on_click = [this, k] { Command20_Click(k); };
    Command22_->on_click = [this] { Command22_Click(); };
    Timer4_->on_timer = [this] { Timer4_Timer(); };

    using Mouse = void (Arzt2Form::*)(int, int, int, double, double);
    using Double = void (Arzt2Form::*)(int);
    forms::ControlArray<forms::Label>* cells[3] = {&Label1_, &Label2_, &Label3_};
    const Mouse moves[3] = {&Arzt2Form::Label1_MouseMove, &Arzt2Form::Label2_MouseMove, &Arzt2Form::Label3_MouseMove};
    const Double doubles[3] = {&Arzt2Form::Label1_DblClick, &Arzt2Form::Label2_DblClick, &Arzt2Form::Label3_DblClick};
    forms::ControlArray<forms::Label>* headers[3] = {&Label11_, &Label12_, &Label13_};
    const Mouse downs[3] = {&Arzt2Form::Label11_MouseDown, &Arzt2Form::Label12_MouseDown,
                            &Arzt2Form::Label13_MouseDown};
    for (int k = 0; k < 3; ++k) {
        for (const auto& [i, c] : cells[k]->items()) {
            c->on_dbl_click = [this, f = doubles[k], i] { (this->*f)(i); };
            c->on_mouse_move = [this, f = moves[k], i](int b, int s, double x, double y) { (this->*f)(i, b, s, x, y); };
        }
        for (const auto& [w, h] : headers[k]->items())
            h->on_mouse_down = [this, f = downs[k], w](int b, int s, double x, double y) { (this->*f)(w, b, s, x, y); };
    }
    for (const auto& [r, t] : Label5_.items())
        t->on_mouse_move = [this, r](int b, int s, double x, double y) { Label5_MouseMove(r, b, s, x, y); };
    VScroll1_->on_change = [this] { VScroll1_Change(); };
}

void Arzt2Form::Form_Unload(int& cancel)
{
    cancel = -1;
    Command22_Click();
}

void Arzt2Form::gruppe(int g)
{
    if (weekday_view_group == 0) {
        // the first group shown: no other button keeps its design mark
        for (int other = 1; other <= 6; ++other)
            Command2(other).back_color = light_grey;
        weekday_view_group = g;
    }
    Command2(weekday_view_group).back_color = light_grey;
    Command2(g).back_color = cell_palette(8);
    weekday_view_group = g;
    if (chosen_weekday != 0)
        full_redraw();
}

void Arzt2Form::full_redraw()
{
    labelanz(chosen_weekday);
    label_width(99);
    sprechzeiten();
    termdarst();
    label_BC(1);
}

void Arzt2Form::Command2_Click(int index) { gruppe(index); }

void Arzt2Form::Command20_Click(int index)
{
    Timer4().set_enabled(false);
    Image3(1).visible = false;
    Label6().back_color = white;
    Frame3().visible = false;
    chosen_weekday = index;
    forms::CommandButton& button = Command20(index);
    Shape3().move(button.left - 40, button.top - 20);
    Shape3().visible = true;
    full_redraw();
}

void Arzt2Form::Timer4_Timer()
{
    forms::Image& arrow = Image3(1);
    arrow.visible = !arrow.visible;
    Label6().back_color = arrow.visible ? green : white;
}

void Arzt2Form::labelanz(int weekday)
{
    // The chosen weekday on or after today, today included.
    const QDate today = cal::today();
    QDate d = today.addDays((weekday - cal::weekday_mon1(today) + 7) % 7);
    week_records2.reset();
    const QString abbreviation = vb::mid(QStringLiteral("Mo.Di.Mi.Do.Fr.Sa.So."), (weekday - 1) * 3 + 1, 3);
    for (int k = 1; k <= 7; ++k) {
        Label4(k).caption = QLatin1Char(' ') + abbreviation + QLatin1Char(' ') + vb::left(cal::short_date(d), 3)
                            + QLatin1Char(' ') + cal::month_name_de(d.month());
        // The store's week slot is the ISO week; the key carries the ISO week-year, as every
        // week key does, so a turn-of-the-year date names the week the week view shows.
        tksubs.docnachpw2(cal::iso_week(d), weekday, k);
        Label4(k).tag = week_key_of(d);
        d = d.addDays(7);
    }
}

void Arzt2Form::t2_ein(int /*column*/, int index)
{
    const int w = vb::int_div(index, 20) + 1; // week frame
    QString key = Label4(w).tag;
    main.Frame5(0).visible = false;
    main.anzeigen_kw(key);
    if (key != QStringLiteral("999")) {
        tksubs.docnachpw(day_grid(6));
        main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
        week_view_first_minute = day_grid(4);
        last_highlight_row = 1;
    }
    Command22_Click();
}

void Arzt2Form::Label1_DblClick(int index) { t2_ein(1, index); }
void Arzt2Form::Label2_DblClick(int index) { t2_ein(2, index); }
void Arzt2Form::Label3_DblClick(int index) { t2_ein(3, index); }

void Arzt2Form::Command22_Click()
{
    Timer4().set_enabled(false);
    Frame3().visible = true;
    Shape3().visible = false;
    // The week view draws its rows from the shared first minute: when scrolling here moved
    // it, the rows follow the time labels before the week view is seen or clicked again.
    if (week_view_first_minute != day_grid(4)) {
        main.redisplay_chain(MainForm::RedisplayEnd::scrolling);
        week_view_first_minute = day_grid(4);
    }
    main.show();
    hide();
}

} // namespace planner
