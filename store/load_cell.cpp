// tksubs.eingabe: loads the slot of the open cell into the entry panel.
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/time_text.h"
#include "store/core/week_grid.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

QString TksubsForm::open_entry() const
{
    // The slot is the 1-based index of the open cell's minute on the day grid: with state_flags(3)
    // 540, day_grid(2) 480 and day_grid(1) 15 it is cint(4) + 1 = 5.
    const int column = planner_column(current_group, state_flags(1));
    const int day = state_flags(2);
    const int slot = vb::cint((state_flags(3) - day_grid(2)) / day_grid(1)) + 1;
    return weekgrid::own_first_entry(column, day, slot);
}

int TksubsForm::own_start(const QString& entry)
{
    // Only an entry that is neither empty, locked nor a continuation gives its own start minute;
    // every other cell falls back to the open cell's minute in state_flags(3).
    const bool appointment = !entry.isEmpty() && !cellstr::is_locked(entry) && !cellstr::is_continuation(entry);
    return appointment ? cellstr::start_minute(entry) : int(state_flags(3));
}

void TksubsForm::eingabe(const QString& time_text)
{
    // A run-time error anywhere below is reported under this tag and ends the loading there, so
    // the two text fields can stay locked.
    trap(QStringLiteral(" tksubs\\eingabe"), [&] {
        forms::CheckBox& box = main.Check1();
        forms::ComboBox& list = main.Combo1();
        forms::TextBox& name_field = main.Text20(1);
        forms::TextBox& reason_field = main.Text20(2);

        // The reset state, whatever the last close left: the fields locked until filled, so
        // that filling them is not taken for typing.
        name_field.locked = true;
        reason_field.locked = true;
        box.set_value(0);
        box.enabled = true;
        list.locked = false;
        if (list.list_count() > 0)
            list.set_list_index(0);

        // a slot that two stations booked loads its first appointment with its own duration;
        // one off the slot grid shows its own time
        const QString cell = open_entry();
        const int start = own_start(cell);
        // The caller's time text is used only when the start is the open cell's own minute; an
        // appointment off that minute is formatted from its start.
        main.Label20(0).caption = start == state_flags(3) ? time_text : planner::time_text(start);
        QString work = cell;
        list.back_color = cell_palette(8);

        // A locked cell loads as empty fields: the block below is skipped and the list keeps
        // palette colour 8.
        if (cellstr::is_locked(work))
            work.clear();

        QString name, reason;
        if (!work.isEmpty()) {
            const bool has_hash = cellstr::has_duration(cell);
            // The text after the first "#" is the duration; it is matched exactly against the list
            // items, and with no match the list stays at item 0 but still takes palette colour 11.
            const int hash = vb::instr(work, QStringLiteral("#"));
            if (hash > 0) {
                const QString duration = vb::mid(work, hash + 1);
                work = vb::left(work, hash - 1);
                list.back_color = cell_palette(11);
                for (int i = 0; i < list.list_count(); ++i)
                    if (list.list(i) == duration) {
                        list.set_list_index(i);
                        break;
                    }
            }

            const int kind = cellstr::kind(cell);
            // Double kinds tick the box; a continuation, or a continuation double without a
            // duration, shows the box as 2 and greys it out.
            if (kind == kind_double || kind == kind_continuation_double)
                box.set_value(1);
            if (kind == kind_continuation || (kind == kind_continuation_double && !has_hash)) {
                box.set_value(2);
                box.enabled = false;
            }

            const int bar = vb::instr(work, QStringLiteral("|"));
            name = bar > 0 ? vb::left(work, bar - 1) : work;
            reason = bar > 0 ? vb::mid(work, bar + 1) : QString();
            // The name starts after the first six characters of the part before the first "|"; the
            // reason is everything after that bar.
            name = cellstr::without_stale_marker(kind, vb::mid(name, 7));

            if (kind == kind_continuation) {
                if (!has_hash) {
                    name.clear();
                    list.locked = true;
                } else if (box.value() == 2) {
                    box.set_value(0);
                    box.enabled = true;
                }
            } else if (kind == kind_continuation_double) {
                // A continuation double's name drops its first three characters when it contains
                // chr(174).
                if (name.contains(vb::chr(174)))
                    name = vb::mid(name, 4);
                if (!has_hash)
                    list.locked = true;
            }
        }

        name_field.set_text(name);
        main.Label21().caption = name;
        reason_field.set_text(reason);
        name_field.locked = false;
        reason_field.locked = false;
    });
}

} // namespace planner
