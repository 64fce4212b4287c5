// The delete rule: what deleting the open cell writes into the week grid and the year store.
#include "editing/hinweiss.h"
#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/week_grid.h"
#include "store/tksubs.h"
#include "store/tksubs2.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

#include <algorithm>

namespace planner {

namespace {

constexpr int last_slot = 150;

// A past week of the past-records view is shown (its edits never reach the year store).
bool past_week_shown() { return view_change_state() == 1 || view_change_state() == 2; }

enum class Rule { single_slot, continuation, range };

// Only a kind-4 further slot turns back into a pure continuation; a lock, or a kind without a
// writer (5, 8, 9), is emptied like a one-slot appointment, as no long appointment holds it.
Rule rule_for(const QString& slot)
{
    // the slot's first appointment is the one deleted; what is joined behind it stays
    const QString s = cellstr::first_entry(slot);
    const int kind = cellstr::kind(s);
    if (kind == kind_lock_outside_hours || kind == kind_lock)
        return Rule::single_slot;
    if (kind == kind_continuation || (kind >= kind_continuation_double && cellstr::has_duration(s)))
        return Rule::range;
    if (kind == kind_continuation_double)
        return Rule::continuation;
    return Rule::single_slot;
}

} // namespace

void Tksubs2Form::termkill(QVariant& result)
{
    trap(QStringLiteral(" tksubs2\\termkill"), [&] {
        const int index = open_cell(0);
        const int column = open_cell(1);
        const int day = open_cell(2);
        const int pc = planner_column(current_group, column);
        const int slot = vb::cint(double(open_cell(3) - day_grid(2)) / day_grid(1) + 1);
        const int highlight_index = (day - 1) * 3 + column;

        if (quiet_flag() == 0 && delete_warning() == 1) {
            hinweiss.eintragen(pc, day, slot);
            double left = hinweiss.width(), top = hinweiss.height();
            resolut.fencent(left, top);
            hinweiss.move(left, top);
            message_answer = 0;
            hinweiss.show(forms::modal);
            if (message_answer == 2) {
                result = 2;
                return;
            }
        }

        const QString s = week_records(pc, day, slot);
        // the slot's first appointment goes; a second one joined into the slot (two stations
        // booked it) stays
        const QString rest = cellstr::without_first(s);
        switch (rule_for(s)) {
        case Rule::single_slot:
            // Only this slot: continuation cells below a long kind-1 or kind-2 string go
            // with the rebuild of the day below, as the store no longer holds them.
            week_records(pc, day, slot) = rest;
            break;
        case Rule::continuation:
            // A further slot that also held a second appointment: the second one goes, the
            // long appointment keeps its slot.
            week_records(pc, day, slot) = rest.isEmpty() ? cellstr::make_continuation(cellstr::start_minute(s)) : rest;
            break;
        case Rule::range: {
            // An appointment on the slot grid goes with its own continuation cells; one off
            // the grid has none. Whatever else the range holds stays: a further slot's second
            // appointment as a one-slot one, a lock, and an entry that overlaps the deleted one
            // (a network merge or an older file leaves it so).
            const QString own = weekgrid::own_first_entry(pc, day, slot);
            const bool on_grid = cellstr::start_minute(own) == weekgrid::slot_minute(slot);
            const int n = cellstr::duration(s) / int(day_grid(1));
            if (n == 0) // shorter than a slot: the grid keeps it
                break;
            const int last = on_grid ? std::min(slot + n - 1, last_slot) : slot;
            week_records(pc, day, slot) = rest;
            for (int k = slot + 1; k <= last; ++k) {
                const QString held = week_records(pc, day, k);
                if (cellstr::is_continuation(held)) {
                    week_records(pc, day, k) = QString();
                } else if (cellstr::kind(held) == kind_continuation_double
                           && !cellstr::has_duration(cellstr::first_entry(held))) {
                    QString text = cellstr::cell_text(held);
                    if (text.startsWith(cellstr::marker()))
                        text = text.mid(cellstr::marker().size());
                    week_records(pc, day, k) = cellstr::make(cellstr::start_minute(held), kind_normal, text);
                }
            }
            // the continuation cells of what stays, up to the range's end, as the week is built
            auto slot_at = [&](int k) -> QString& { return week_records(pc, day, k); };
            for (int k = 1; k <= last; ++k)
                if (!weekgrid::takes_entry(slot_at(k)))
                    weekgrid::place_slot_continuations(slot_at, k);
            break;
        }
        }

        if (!past_week_shown())
            tksubs.pwnachdoc(day_grid(6), day, pc);
        // the day as a rebuild of the week draws it (a shown past week: as its grid holds it)
        main.redraw_day(pc, day);
        data_changed = -1;
        for (int c = 1; c <= 3; ++c)
            main.week_cell(c, index).back_color = cell_palette(11);
        colour_settings(highlight_index) = main.kind_colour(column, index);
        if (edition_flag() == u"netzversion" && !past_week_shown())
            tksubs.docsave(pc, day_grid(6), 0);
    });
}

} // namespace planner
