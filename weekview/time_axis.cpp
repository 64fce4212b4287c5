// The time axis of the week view and the weekday view, scrolling the grid through the day,
// and the popup that points to today's last appointment below the visible rows.
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "store/tksubs2.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

#include <functional>
#include <utility>

namespace planner {

namespace {

constexpr int time_labels = 17;

// Number of slots of the day: (day end - day start) / slot length + 1.
double day_slots() { return (day_grid(3) - day_grid(2)) / day_grid(1) + 1; }

// Sets form_call_mode for the life of the guard and restores it on every way out.
class CallMode {
public:
    explicit CallMode(int mode) : kept_(form_call_mode) { form_call_mode = mode; }
    ~CallMode() { form_call_mode = kept_; }
    CallMode(const CallMode&) = delete;
    CallMode& operator=(const CallMode&) = delete;

private:
    vb::Integer kept_;
};

} // namespace

void TksubsForm::zeitbalken(int start)
{
    day_grid(4) = start;
    for (int k = 1; k <= time_labels; ++k) {
        main.Label5(k).caption.clear();
        Arzt2.Label5(k).caption.clear();
    }
    // The count ends the loop, so a slot length of 0 cannot run it for ever.
    int k = 0;
    for (int t = start; t <= day_grid(3) && k < time_labels; t += day_grid(1)) {
        ++k;
        QString text;
        timechange(text, t);
        main.Label5(k).caption = text;
        Arzt2.Label5(k).caption = text;
    }
}

void MainForm::VScroll1_Change()
{
    trap(QStringLiteral(" PS_Vscroll"), [&] {
        Label5(highlight_row).back_style = 0;
        {
            CallMode scrolling(7);
            forms::VScrollBar& bar = VScroll1();
            const int v = bar.value();
            const double p = vb::val(bar.tag);
            const int d = p > v ? 1 : 0;
            tksubs.zeitbalken(day_grid(2) + (v - d) * day_grid(1));
            Arzt2.VScroll1_to_axis();
            bar.set_max(vb::Integer(day_slots() - visible_rows - 1));
            redisplay_chain(RedisplayEnd::scrolling);
        }
        VScroll1().tag = QString::number(VScroll1().value());
    });
}

void MainForm::set_bar_quietly(forms::VScrollBar& bar, int value)
{
    struct Handler {
        forms::VScrollBar& bar;
        std::function<void()> kept = std::exchange(bar.on_change, nullptr);
        ~Handler() { bar.on_change = std::move(kept); }
    } handler{bar};
    if (bar.max() < value)
        bar.set_max(value);
    bar.set_value(std::max(value, bar.min()));
}

void MainForm::VScroll1_to_axis(bool moved_down)
{
    // Moving down to value v shows slot v + 1 first, moving up slot v.
    const int first_slot = vb::cint((day_grid(4) - day_grid(2)) / double(day_grid(1))) + 1;
    const int value = moved_down ? first_slot - 1 : first_slot;
    set_bar_quietly(VScroll1(), value);
    VScroll1().tag = QString::number(VScroll1().value());
}

void Tksubs2Form::termscroll()
{
    const int day = day_grid(9);
    QString last;
    for (int c = 1; c <= column_count; ++c)
        for (int s = visible_rows + 1; s <= 150; ++s) {
            const QString cell = week_records(c, day, s);
            if (cell.isEmpty() || cell.contains(vb::chr(174)))
                continue;
            const QString start = vb::left(cell, 4);
            if (start > last)
                last = start;
        }
    if (last.isEmpty() || !(day_grid(4) < vb::val(last) - (visible_rows - 1) * day_grid(1)))
        return;
    main.Frame15().visible = true;
    QString text;
    int minutes = int(vb::val(last));
    tksubs.timechange(text, minutes);
    main.Label28(1).caption = text;
}

} // namespace planner
