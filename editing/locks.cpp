// Locks: a field, a column's day, a day in all columns and the time range of the lock-range
// frame over following weeks; the column popup and the frame's buttons.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/time_text.h"
#include "store/core/day_column.h"
#include "store/core/week_grid.h"
#include "store/error_trap.h"
#include "store/main_ref.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

bool english() { return ui_language == u"eng"; }
bool network() { return edition_flag() == u"netzversion"; }

// The per-slot rule: what slot `cell`, starting at `minute`, becomes; false when it stays. It
// reads each entry the slot holds (two stations may have booked and locked it): an unlock
// takes out the lock entries and keeps what stands beside them, a lock takes only a slot
// that holds nothing but a free or kind-9 entry.
bool lock_rule(QString& cell, int minute, bool inside_hours, bool unlock)
{
    if (unlock) {
        if (cell.isEmpty() || cellstr::is_continuation(cell))
            return false;
        QStringList kept = cellstr::slot_entries(cell);
        if (kept.removeIf([](const QString& e) { return cellstr::kind(e) == kind_lock; }) == 0)
            return false;
        cell.clear();
        for (const QString& e : kept)
            weekgrid::place(cell, minute, e, e);
        return true;
    }
    if (cellstr::joined_at(cell) >= 0)
        return false;
    const int kind = cell.isEmpty() ? 0 : int(vb::val(vb::mid(cell, 6, 1)));
    if (kind == 0 && !cell.isEmpty())
        return false;
    if (kind == 0 && inside_hours)
        cell = cellstr::make_lock(minute, kind_lock);
    else if (kind == 9)
        cell = cellstr::make_lock(minute, inside_hours ? kind_lock : kind_lock_outside_hours);
    else
        return false;
    return true;
}

// Names the last week a range treated when the store ended before the count did.
void show_range_cut(int week, int year)
{
    const QString when = QStringLiteral("%1 / %2").arg(week).arg(year);
    QString text = english()
        ? QStringLiteral(" Only the loaded weeks were changed,") + QStringLiteral("\n\r")
              + QStringLiteral(" up to week ") + when + QStringLiteral(" !")
        : QStringLiteral(" Nur die geladenen Wochen wurden bearbeitet,") + QStringLiteral("\n\r")
              + QStringLiteral(" bis einschließlich KW ") + when + QStringLiteral(" !");
    int buttons = btn_ok;
    int icon = 4;
    double x = main_left() + 4000, y = main_top() + 2800;
    QString layout = QStringLiteral("210");
    nachricht.messein(text, buttons, english() ? QStringLiteral("lock box") : QStringLiteral("Termin-Felder sperren"), x, y,
                      icon, layout);
    nachricht.show(forms::modal);
}

} // namespace

void MainForm::feldsperren(int scope, int& flag)
{
    const bool unlock = flag == 1;
    flag = planner_column(current_group, selected_column);
    lock_changed_columns.clear();
    trap(QStringLiteral(" feldsperren"), [&] {
        const int length = day_grid(1);
        int day = 1, start = day_grid(2), end = day_grid(3);
        if (scope == 1 || scope == 5) {
            int row = selected_cell;
            while (row > visible_rows) {
                row -= 20;
                ++day;
            }
            start = minutes_of(Label5(row).caption);
            end = start;
            if (scope == 5) {
                end = minutes_of(Combo2(1).text()) - length;
                if (unlock)
                    start = day_grid(2);
            }
        } else {
            day = selected_cell;
        }

        QList<int> columns;
        const int first_of_group = planner_column(current_group, 1);
        if (scope == 3 || (scope == 5 && Option3(3).value())) {
            for (int c = 1; c <= column_count; ++c)
                columns << c;
        } else if (scope == 5 && Option3(2).value()) {
            columns << first_of_group << first_of_group + 1 << first_of_group + 2;
        } else {
            columns << flag;
        }
        auto slot_of = [&](int minute) { return vb::cint(double(minute - day_grid(2)) / length + 1); };

        // the shown week; a changed day column is drawn as a rebuild of the week draws it
        for (int c : columns) {
            bool changed = false;
            for (int minute = start; minute <= end; minute += length) {
                const int slot = slot_of(minute);
                QString cell = week_records(c, day, slot);
                if (!lock_rule(cell, minute, slot_status(day, slot) == 0, unlock))
                    continue;
                week_records(c, day, slot) = cell;
                changed = true;
            }
            if (changed) {
                tksubs.pwnachdoc(day_grid(6), day, c);
                redraw_day(c, day);
                lock_changed_columns << c;
            }
        }

        // the following weeks, each on its own grid, as long as the store holds them
        // "immer": every loaded week from the shown one on, up to where the store ends
        const int weeks = scope != 5             ? 1
                          : Option2(1).value() ? int(vb::val(Combo2(2).text()))
                          : Option2(2).value() ? 2 * 53
                                               : 1;
        const QDate monday = cal::parse_date(shown_monday());
        int last_week = day_grid(6), last_year = cal::iso_week_year(monday);
        for (int k = 1; k < weeks; ++k) {
            const QDate next = monday.addDays(7 * k);
            const int w = cal::iso_week(next);
            if (year_records.slot_year(w) != cal::iso_week_year(next)) {
                show_range_cut(last_week, last_year);
                break;
            }
            for (int c : columns) {
                DayColumn grid;
                day_into_grid(c, w, day, grid);
                bool changed = false;
                for (int minute = start; minute <= end; minute += length) {
                    const int slot = slot_of(minute);
                    changed |= lock_rule(grid.at(std::size_t(slot)), minute, slot_status(day, slot) == 0, unlock);
                }
                if (changed)
                    grid_into_day(grid, c, w, day);
            }
            last_week = w;
            last_year = cal::iso_week_year(next);
        }
    });
}

void MainForm::sperre_f5(int mode)
{
    trap(QStringLiteral(" sperre_f5"), [&] {
        const bool eng = english();
        frm_sperren(0);
        Frame5(2).visible = true;
        int m = 0;
        if (mode == 0) {
            int row = selected_cell;
            while (row > visible_rows)
                row -= 20;
            Label23(1).caption = Label5(row).caption;
            m = minutes_of(Label23(1).caption);
        } else {
            Label22(0).caption = eng ? QStringLiteral("unlock boxes") : QStringLiteral("Termin_Felder  entsperren");
            Label23(1).caption = time_text(day_grid(2));
            m = day_grid(3);
        }
        lock_frame_mode = mode == 0 ? 0 : 1;
        forms::ComboBox& until = Combo2(1);
        until.clear();
        for (int t = m + day_grid(1); t <= day_grid(3) + day_grid(1); t += day_grid(1))
            until.add_item(time_text(t));
        until.set_list_index(until.list_count() - 1);
        Label22(4).caption = (eng ? QStringLiteral("Column-") : QStringLiteral("Spalte-")) + QString::number(selected_column);
        Label22(5).caption = (eng ? QStringLiteral("Group-") : QStringLiteral("Gruppe-")) + QString::number(current_group);
        Label22(6).caption = (eng ? QStringLiteral("Group 1-") : QStringLiteral("Gruppe 1-")) + group_table(0, 0);
        Option3(1).set_value(true);
    });
}

void MainForm::Command6_Click(int index)
{
    if (form_call_mode == -1) {
        form_call_mode = 0;
        return;
    }
    if (index == 1) {
        int flag = lock_frame_mode;
        feldsperren(5, flag);
        if (network())
            tksubs.docsave(0, 0, 0);
    }
    // the window goes back to idle: a cell's right click offers its popup at once
    form_call_mode = 0;
    Frame5(2).visible = false;
    Combo2(2).set_list_index(0);
    Option2(1).set_value(true);
    frm_sperren(1);
    Label22(0).caption = english() ? QStringLiteral("lock box") : QStringLiteral("Termin-Felder sperren");
}

void MainForm::maus2_Click(int index)
{
    if (index == 0)
        changename();
    if (index < 1 || index > 4)
        return; // 5 "abbrechen"
    int flag = index % 2 == 1 ? 0 : 1;
    feldsperren(index <= 2 ? 2 : 3, flag);
    if (network())
        for (int c : lock_changed_columns)
            tksubs.docsave(c, day_grid(6), day_grid(8));
}

void MainForm::wire_locks()
{
    for (int i = 0; i <= 5; ++i)
        maus2_(i).on_click = [this, i] { maus2_Click(i); };
    for (int i = 0; i <= 1; ++i)
        Command6_(i).on_click = [this, i] { Command6_Click(i); };
}

} // namespace planner
