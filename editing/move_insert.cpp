// "Termin verschieben" and "Termin verschieben/einsetzen": an appointment taken into the
// move buffer from one cell and written into another, in any week, group or column.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/error_trap.h"
#include "store/main_ref.h"
#include "store/core/model.h"
#include "store/core/week_grid.h"
#include "store/nachricht.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <QStringList>

#include <algorithm>

namespace planner {

namespace {

constexpr int last_slot = 150;
constexpr int first_moved = 11; // move_buffer index of the first moved slot

// The selected cell as a slot of the shown week.
struct Place {
    int day = 1;
    int row = 0;
    int minute = 0;
    int slot = 0;
    int column = 0; // planner column
};

Place selected_place()
{
    Place p;
    p.row = selected_cell;
    while (p.row > visible_rows) {
        p.row -= 20;
        ++p.day;
    }
    QString time = main.Label5(p.row).caption;
    tksubs.timechange(time, p.minute);
    p.slot = vb::cint(double(p.minute - day_grid(2)) / day_grid(1) + 1);
    p.column = planner_column(current_group, selected_column);
    return p;
}

// Grid row (1..visible_rows) that shows slot n now; outside that range the slot is off screen.
int row_of_slot(int n) { return n - vb::cint(double(day_grid(4) - day_grid(2)) / day_grid(1) + 1) + 1; }

int buffered(int i) { return int(vb::val(move_buffer(i))); }

// The buffered source: week slot, day, planner column, first slot, number of slots.
struct Source {
    int week = 0, day = 0, column = 0, first = 0, slots = 0;
    int group() const { return (column - 1) / 3 + 1; }
    int group_column() const { return column % 3 == 0 ? 3 : column % 3; }
    // What slot k of the source held when it was buffered (the first slot as it stood).
    QString held(int k) const { return k == 0 ? move_buffer(7) : move_buffer(first_moved + k); }
};

Source buffered_source()
{
    return {buffered(1), buffered(2), buffered(3), buffered(6), buffered(5)};
}

// The stored entries among what the source held (pure continuations live in the grid only),
// one off the slot grid as its own entry: the moved ones, the first of each slot; with
// `joined_too` also those joined in behind them (two stations booked the slot), which stay.
QStringList stored_entries(const Source& s, bool joined_too = false)
{
    const QStringList day = weekgrid::stored_day(s.column, s.week, s.day);
    QStringList entries;
    for (int k = 0; k < s.slots; ++k) {
        const QString h = s.held(k);
        if (h.size() <= 4 || cellstr::is_continuation(h))
            continue;
        const QStringList own = weekgrid::own_entries(h, day);
        if (joined_too)
            entries << own;
        else
            entries << own.front();
    }
    return entries;
}

// The source still holds what was buffered: another station's refresh or a changed slot
// length may have deleted or rebooked it meanwhile.
bool source_unchanged(const Source& s)
{
    if (s.week < 1 || s.week > YearRecords::max_week || s.day < 1 || s.day > 7 || s.column < 1
        || s.column > YearRecords::max_column || s.first < 1 || s.first + s.slots - 1 > last_slot)
        return false;
    if (s.week == day_grid(6)) {
        for (int k = 0; k < s.slots; ++k)
            if (week_records(s.column, s.day, s.first + k) != s.held(k))
                return false;
        return true;
    }
    // Another week: its day list holds exactly the buffered slots' entries in the moved slots.
    const int from = cellstr::start_minute(s.held(0));
    const int to = cellstr::start_minute(s.held(s.slots - 1)) + day_grid(1) - 1;
    QStringList found;
    for (int e = 1; e <= YearRecords::max_entry; ++e) {
        const QString entry = year_records(s.column, s.week, s.day, e);
        if (entry.isEmpty())
            break;
        if (const int t = cellstr::start_minute(entry); t >= from && t <= to)
            found << entry;
    }
    QStringList wanted = stored_entries(s, true);
    found.sort();
    wanted.sort();
    return found == wanted;
}

void show_source_changed()
{
    const QString text = ui_language == u"eng"
        ? QStringLiteral("The appointment was changed or deleted meanwhile - move cancelled !")
        : QStringLiteral("Der Termin wurde inzwischen geändert oder gelöscht - verschieben abgebrochen !");
    QString shown = text;
    int buttons = btn_ok;
    int icon = 2;
    double x = main_left() + 300, y = main_top() + 7600;
    QString layout = QStringLiteral("210");
    nachricht.messein(shown, buttons, QStringLiteral("Termin verschieben"), x, y, icon, layout);
    nachricht.show(forms::modal);
}

// The move is over (done or dropped): "Termin verschieben" offered again, the buffer erased.
void end_move()
{
    main.maus(5).enabled = true;
    main.maus(6).enabled = false;
    move_buffer.reset();
    move_pending() = 0;
}

} // namespace

void MainForm::maus_verschieben()
{
    const Place at = selected_place();
    move_buffer.reset();
    const QString held = week_records(at.column, at.day, at.slot);
    // a second appointment joined into the slot (two stations booked it) stays where it is;
    // one off the slot grid moves as its own entry
    const QString shown = cellstr::first_entry(held);
    const QString cell = weekgrid::own_first_entry(at.column, at.day, at.slot);
    const int kind = cell.size() < 7 ? 0 : int(vb::val(vb::mid(cell, 6, 1)));
    bool movable = kind >= 1 && kind <= 4;
    bool lone_second = false; // a further slot's own appointment, without the long one
    int last = at.slot;
    if (movable && (kind == 3 || kind == 4)) {
        // one off the slot grid has no continuation slots: it moves from its one slot, its
        // duration in its text, as kinds 1 and 2 do
        if (cellstr::has_duration(cell)) {
            if (cell == shown)
                last = std::clamp(at.slot + cellstr::duration(cell) / int(day_grid(1)) - 1, at.slot, last_slot);
        } else if (kind == 3)
            movable = false;
        else
            lone_second = true;
    }
    if (!movable) {
        maus(6).enabled = false;
        return;
    }
    for (int n = at.slot; n <= last; ++n)
        move_buffer(first_moved + n - at.slot) = week_records(at.column, at.day, n);
    if (lone_second)
        move_buffer(first_moved) = vb::left(cell, 4) + QStringLiteral("-1") + vb::mid(cell, 10);
    else
        move_buffer(first_moved) = cell;
    move_buffer(0) = vb::str(int(current_group));
    move_buffer(1) = QString::number(day_grid(6));
    move_buffer(2) = QString::number(at.day);
    move_buffer(3) = QString::number(at.column);
    move_buffer(4) = QString::number(selected_cell);
    move_buffer(5) = QString::number(last - at.slot + 1);
    move_buffer(6) = QString::number(at.slot);
    move_buffer(7) = held;
    move_pending() = 1;
    const QDate source_day = cal::parse_date(shown_monday()).addDays(at.day - 1);
    state_flags(16) = source_day.year();
}

void MainForm::maus_einsetzen()
{
    trap(QStringLiteral(" maus_einsetzen"), [&] {
        move_pending() = 0;
        for (int i = 1; i <= 9; ++i)
            maus(i).enabled = true;
        const Source src = buffered_source();
        if (src.slots < 1) { // nothing buffered
            end_move();
            return;
        }
        const Place at = selected_place();
        const int n = src.slots;
        const int length = day_grid(1);
        if (!source_unchanged(src)) {
            end_move();
            show_source_changed();
            return;
        }
        // a long appointment moved from its one slot (one off the slot grid) needs its own
        // slots at the target free, as one moved with its slots does; slots past the grid's
        // last one are no room
        int covered = n;
        if (const QString moved = move_buffer(first_moved);
            cellstr::kind(moved) >= kind_continuation && cellstr::kind(moved) <= kind_continuation_double)
            covered = std::max(n, cellstr::duration(moved) / length);
        const int last = at.slot + covered - 1;
        bool room = last <= last_slot;
        for (int k = at.slot; room && k <= last; ++k) {
            const int kind = cellstr::kind(week_records(at.column, at.day, k));
            room = kind < 1 || kind > 5;
        }
        if (!room) {
            int answer = 30;
            tksubs.message(answer, QString());
            if (answer == btn_ok)
                return; // the buffer waits for another target
            end_move();
            state_flags(16) = 0;
            state_flags(17) = 0;
            return;
        }
        const QDate target_day = cal::parse_date(shown_monday()).addDays(at.day - 1);
        state_flags(17) = target_day.year();

        for (int j = 0; j < n; ++j)
            week_records(at.column, at.day, at.slot + j) =
                cellstr::start_text(at.minute + j * length) + vb::mid(move_buffer(first_moved + j), 5);

        const int gc = src.group_column();
        cell_palette(0) = column_colour(gc);
        const bool shown_week = src.week == day_grid(6);
        const bool lone_second = n == 1 && cellstr::kind(src.held(0)) == kind_continuation_double
            && !cellstr::has_duration(src.held(0));
        if (!shown_week) {
            QStringList gone = stored_entries(src);
            bool found = false;
            for (int e = 1; e <= YearRecords::max_entry && !gone.isEmpty(); ++e) {
                const QString entry = year_records(src.column, src.week, src.day, e);
                if (const qsizetype i = gone.indexOf(entry); i >= 0 && !entry.isEmpty()) {
                    year_records(src.column, src.week, src.day, e) = QString();
                    gone.removeAt(i);
                    found = true;
                }
            }
            if (found) {
                year_records(src.column, src.week, 0, 0) = QStringLiteral("1");
                data_changed = -1;
                tksubs.doc_aufrücken(src.column, src.week, src.day);
            }
        } else {
            for (int k = 0; k < n; ++k) {
                const int slot = src.first + k;
                // a further slot keeps its place in the long appointment
                // an appointment joined into the slot stays there
                const QString left = lone_second ? cellstr::make_continuation(cellstr::start_minute(src.held(0)))
                                                 : cellstr::without_first(src.held(k));
                week_records(src.column, src.day, slot) = left;
            }
            tksubs.pwnachdoc(day_grid(6), src.day, src.column);
        }
        tksubs.pwnachdoc(day_grid(6), at.day, at.column);

        // both day columns as a rebuild of the week draws them: the continuation slots of
        // the moved appointment, every appointment that stays beside it
        if (shown_week)
            redraw_day(src.column, src.day);
        redraw_day(at.column, at.day);
        colour_settings((at.day - 1) * 3 + selected_column) = kind_colour(selected_column, selected_cell);
        if (const int row = row_of_slot(src.first);
            shown_week && src.first == at.slot && src.group() == current_group && row >= 1 && row <= visible_rows)
            colour_settings((src.day - 1) * 3 + gc) = kind_colour(gc, (src.day - 1) * 20 + row);

        end_move();
        if (edition_flag() == u"netzversion") {
            // The target first, the source only once the target is on disk: a failed write or
            // a crash between the two leaves the appointment twice at worst, never nowhere.
            tksubs.docsave(at.column, day_grid(6), state_flags(17));
            if (!year_records.is_dirty(at.column, day_grid(6)))
                tksubs.docsave(src.column, src.week, state_flags(16));
        }
        state_flags(16) = 0;
        state_flags(17) = 0;
    });
}

} // namespace planner
