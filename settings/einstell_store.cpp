// The settings dialog's check and store ("übernehmen") and the limits of a client station.
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "settings/passwoid.h"
#include "store/core/time_text.h"
#include "store/dateien.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

#include <algorithm>
#include <vector>

namespace planner {

namespace {

const QString closed = QStringLiteral("x x x");

// The time-axis scroll bars of the week view and of the weekday view (when it is loaded).
std::vector<forms::VScrollBar*> time_scroll_bars()
{
    std::vector<forms::VScrollBar*> bars{&main.VScroll1()};
    if (Arzt2.loaded())
        bars.push_back(&Arzt2.VScroll1());
    return bars;
}

// The longest period the day window must hold: more than this many slots.
constexpr int min_window_slots = 15;
constexpr int latest_day_end = 1260; // 21:00

// Both time-axis scroll bars for a day of `slots` slots: hidden when it fits into the rows,
// else shown at the top with the reader's maximum.
void set_time_scroll_bars(double slots)
{
    for (forms::VScrollBar* bar : time_scroll_bars()) {
        if (slots < 18) {
            bar->visible = false;
            continue;
        }
        bar->visible = true;
        bar->enabled = true;
        bar->set_max(vb::cint(slots - 16));
    }
}

} // namespace

void EinstellForm::einok(int& status)
{
    if (vb::left(station_role(), 6) == QStringLiteral("client")) {
        passwoid.clientschreiben();
        return;
    }
    const bool english = ui_language == QStringLiteral("eng");
    const QString morning_word = english ? QStringLiteral("  -  Morning") : QStringLiteral("  -  Vormittag");
    const QString afternoon_word = english ? QStringLiteral("Afternoon") : QStringLiteral("  -  Nachmittag");
    const int slot = int(vb::val(Combo1().text()));

    // Every period is checked before anything is stored: a rejected time changes nothing.
    for (int d = 1; d <= 7; ++d) {
        int morning_end = 0;
        for (int period = 1; period <= 2; ++period) {
            const int first = period == 1 ? d : d + 14;
            const QString begin = Label10(first).caption;
            const QString end = Label10(first + 7).caption;
            if (begin == closed && end == closed)
                continue;
            int error = 0;
            if (begin == closed || end == closed) {
                error = 1;
            } else {
                const int b = minutes_of(begin), e = minutes_of(end);
                if (e < b + slot)
                    error = 1;
                else if (period == 2 && b < morning_end)
                    error = 2;
                if (period == 1)
                    morning_end = e;
            }
            if (error > 0) {
                int number = error == 1 ? 15 : 16;
                tksubs.message(number, Label1(d).caption + (period == 1 ? morning_word : afternoon_word));
                status = 1;
                return;
            }
        }
    }

    // The week view scrolls back to the top while it still shows the old settings.
    for (forms::VScrollBar* bar : time_scroll_bars())
        if (bar->value() != bar->min())
            bar->set_value(bar->min());
    main.VScroll1().tag.clear();

    for (int c = 1; c <= 3; ++c)
        for (int k = 1; k <= 6; ++k)
            if (Label2(c + 3).back_color == Label3(k).back_color) {
                column_colour_index(c) = k;
                column_colour(c) = Label3(k).back_color;
            }

    for (int d = 1; d <= 7; ++d) {
        QString columns;
        for (int c = 1; c <= 3; ++c)
            columns += Check3(d + 7 * (c - 1)).value() == 1 ? u'1' : u'0';
        day_code(d) = columns == QStringLiteral("000") ? QStringLiteral("100") : columns;
    }

    int shown = 0, hidden = 0, last_shown = 0;
    for (int d = 1; d <= 7; ++d) {
        forms::CheckBox& box = Check1(d);
        box.enabled = true;
        const bool on = box.value() == 1;
        if (on) {
            ++shown;
            last_shown = d;
        } else {
            ++hidden;
        }
        day_code(d) = (on ? QStringLiteral("1") : QStringLiteral("0")) + day_code(d);
        shown_day_code(d) = day_code(d);
    }
    open_day_count() = shown;
    closed_day_count() = hidden;
    if (shown == 1)
        Check1(last_shown).enabled = false;

    if (slot != day_grid(1)) {
        int number = 17;
        tksubs.message(number, QString());
    }
    day_grid(1) = slot;

    int earliest = 1380, latest = 0;
    for (int d = 1; d <= 7; ++d)
        for (int k = 5; k <= 8; ++k) {
            const int minutes = minutes_of(Label10(d + 7 * (k - 5)).caption);
            opening_hours(d, k) = minutes;
            const bool begin = k == 5 || k == 7;
            if (begin && minutes > 0 && minutes < earliest)
                earliest = minutes;
            if (!begin && minutes > latest)
                latest = minutes;
        }
    // A short day gets a wider window on the time axis; the opening hours stay as entered.
    while ((latest - earliest) / double(slot) <= min_window_slots) {
        if (latest < latest_day_end)
            latest += slot;
        else if (earliest > 0)
            earliest = std::max(0, earliest - slot);
        else
            break;
    }
    day_grid(2) = earliest;
    day_grid(3) = latest;

    set_time_scroll_bars((day_grid(3) - day_grid(2)) / double(day_grid(1)) + 1);
    day_grid(4) = day_grid(2);
    tksubs.zeitbalken(day_grid(4));

    delete_warning() = Label14(1).back_color == cell_palette(2) ? 0 : 1;
    lock_marking() = Label14(2).fore_color == Label14(2).back_color ? 0 : 1;

    for (int d = 1; d <= 7; ++d)
        for (int k = 1; k <= 6; ++k)
            week_column_pattern(d, k).clear();

    if (dialog_changed != 0)
        dateien.inispeichern();
}

void EinstellForm::einstellsub()
{
    Frame2().enabled = false;
    Label14(1).enabled = false;
    Label14(2).enabled = false;
    Frame5().enabled = false;
}

} // namespace planner
