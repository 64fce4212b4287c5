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

// The lock text as the week view draws it.
QString lock_word() { return ui_language == u"eng" ? QStringLiteral("locked") : QStringLiteral("gesperrt"); }

// A past week of the past-records view is shown (its edits never reach the year store).
bool past_week_shown() { return view_change_state() == 1 || view_change_state() == 2; }

// What one cell is to show after the deletion.
struct Look {
    QString caption;
    QString tag;
    Long back = 0;
};

// An emptied slot: free, or the closed-hours lock outside the opening hours.
Look empty_look(int day, int slot, Long free_colour)
{
    if (slot_status(day, slot) == 6)
        return {lock_word(), QStringLiteral("6"), cell_palette(6)};
    return {QString(), QString(), free_colour};
}

void paint(forms::Label& cell, const Look& look, bool with_back)
{
    cell.caption = look.caption;
    cell.tag = look.tag;
    cell.fore_color = look.caption == lock_word() && lock_marking() == 0 ? cell_palette(6) : cell_palette(8);
    if (with_back)
        cell.back_color = look.back;
}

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
        int row = index;
        while (row > visible_rows)
            row -= 20;
        Long remembered = column_colour(column);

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
        switch (rule_for(s)) {
        case Rule::single_slot: {
            // Only this slot: continuation cells below a long kind-1 or kind-2 string stay
            // until the week is next built from the store, which no longer holds them.
            // a second appointment joined into the slot (two stations booked it) stays
            const QString rest = cellstr::without_first(s);
            week_records(pc, day, slot) = rest;
            const Look look = rest.isEmpty() ? empty_look(day, slot, remembered)
                                             : Look{cellstr::name(rest), QString::number(cellstr::kind(rest)), remembered};
            remembered = look.back;
            paint(main.week_cell(column, index), look, false);
            break;
        }
        case Rule::continuation: {
            // A further slot that also held a second appointment: the second one goes, the
            // long appointment keeps its slot.
            // What is joined behind it (two stations booked it) stays in its place.
            const QString rest = cellstr::without_first(s);
            week_records(pc, day, slot) = rest.isEmpty() ? cellstr::make_continuation(cellstr::start_minute(s)) : rest;
            Look look{cellstr::marker(), QStringLiteral("3"), cell_palette(3)};
            if (!rest.isEmpty())
                look = {cellstr::name(rest), QString::number(cellstr::kind(rest)), remembered};
            else if (slot_status(day, slot) == 6)
                look = empty_look(day, slot, remembered);
            remembered = look.back;
            paint(main.week_cell(column, index), look, false);
            break;
        }
        case Rule::range: {
            const int n = cellstr::duration(s) / int(day_grid(1));
            const int last = std::min(slot + n - 1, last_slot);
            // an appointment joined into the first slot (two stations booked it) stays, with
            // the continuation slots of its own duration
            const QString rest = cellstr::without_first(s);
            for (int k = slot; k <= last; ++k) {
                const int i = k - slot;
                const QString held = week_records(pc, day, k);
                const int kind = cellstr::kind(held);
                Look look = empty_look(day, k, column_colour(column));
                if (i == 0 && !rest.isEmpty()) {
                    week_records(pc, day, k) = rest;
                    look = {cellstr::name(rest), QString::number(cellstr::kind(rest)), cell_palette(cellstr::kind(rest))};
                } else if (i > 0 && kind == kind_continuation_double) {
                    // The second appointment of a further slot stays as a one-slot one.
                    QString text = cellstr::cell_text(held);
                    if (text.startsWith(cellstr::marker()))
                        text = text.mid(cellstr::marker().size());
                    const QString kept = cellstr::make(cellstr::start_minute(held), kind_normal, text);
                    week_records(pc, day, k) = kept;
                    look = {cellstr::name(kept), QStringLiteral("1"), cell_palette(1)};
                } else if (i > 0 && (kind == kind_lock_outside_hours || kind == kind_lock)) {
                    // a lock stays, drawn with its stored text as the week view draws it
                    look = {cellstr::cell_text(held), QString::number(kind), cell_palette(kind)};
                } else {
                    week_records(pc, day, k) = QString();
                }
                if (row + i <= visible_rows)
                    paint(main.week_cell(column, index + i), look, true);
                if (i == 0)
                    remembered = look.back;
            }
            if (!rest.isEmpty()) {
                auto slot_at = [&](int n) -> QString& { return week_records(pc, day, n); };
                weekgrid::place_slot_continuations(slot_at, slot);
                for (int k = slot + 1; k <= last; ++k)
                    if (cellstr::is_continuation(week_records(pc, day, k)) && row + k - slot <= visible_rows)
                        paint(main.week_cell(column, index + k - slot),
                              {cellstr::marker(), QStringLiteral("3"), cell_palette(3)}, true);
            }
            break;
        }
        }

        if (!past_week_shown())
            tksubs.pwnachdoc(day_grid(6), day, pc);
        if (remembered == 0)
            remembered = column_colour(column);
        data_changed = -1;
        for (int c = 1; c <= 3; ++c)
            main.week_cell(c, index).back_color = cell_palette(11);
        colour_settings(highlight_index) = remembered;
        if (edition_flag() == u"netzversion" && !past_week_shown())
            tksubs.docsave(pc, day_grid(6), 0);
    });
}

} // namespace planner
