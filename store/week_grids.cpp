// Conversions between the day lists of the year store and the slot grids of the week view
// and the weekday view, and the slot status of the opening hours.
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/day_column.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace planner {

namespace {

constexpr int max_slot = 150;

// A slot that a stored entry may take as it is: free, or a pure continuation (grid only).
bool takes_entry(const QString& slot) { return slot.isEmpty() || cellstr::is_continuation(slot); }

// Puts `part` into a grid slot. A slot that already holds a stored entry keeps it and gets
// the newcomer appended in the off-grid form (its own time in front), so no entry is lost.
void place(QString& slot, int slot_minute, const QString& part, const QString& entry)
{
    if (takes_entry(slot))
        slot = part;
    else
        slot = cellstr::join_off_grid(slot, cellstr::off_grid_part(slot_minute, entry));
}

// The continuation cells of an entry with a duration, placed from slot n on; they replace
// free slots and other continuation cells, never a stored entry.
template <class Slot>
void place_continuations(Slot&& slot_at, int n, const QString& entry)
{
    const int length = day_grid(1);
    const int t = cellstr::start_minute(entry);
    const int d = cellstr::duration(entry);
    for (int j = 1; j <= d / length - 1 && n + j <= max_slot; ++j) {
        QString& slot = slot_at(n + j);
        if (takes_entry(slot))
            slot = cellstr::make_continuation(t + j * length);
    }
}

// Slot position of a start minute: (t - day start) / slot length + 1, with its fraction.
double slot_position(int t) { return (t - day_grid(2)) / day_grid(1) + 1; }
int slot_minute(int n) { return day_grid(2) + (n - 1) * day_grid(1); }

// Spreads the day list of (column, week, day) over the slots that slot_at gives: each entry
// by its start minute, continuation cells after long ones, off-grid entries joined.
template <class Slot>
void place_day(int c, int week, int d, Slot&& slot_at)
{
    for (int e = 1; e <= YearRecords::max_entry; ++e) {
        const QString s = year_records(c, week, d, e);
        if (s.isEmpty())
            break;
        const double pos = slot_position(cellstr::start_minute(s));
        if (pos >= 1 && pos <= max_slot && pos == std::floor(pos)) {
            const int n = int(pos);
            place(slot_at(n), slot_minute(n), s, s);
            place_continuations(slot_at, n, s);
        } else {
            // before the first slot or past the last one the entry joins slot 1 or
            // 150 with its own time, so the write-back of its day keeps it
            const int n = std::clamp(int(std::floor(pos)), 1, max_slot);
            place(slot_at(n), slot_minute(n), cellstr::off_grid_part(slot_minute(n), s), s);
        }
    }
}

// Writes the slots 0..150 that slot_at gives back into the day list of (column, week, day),
// dense and in slot order without pure continuations, the entries joined into a slot each
// on its own; marks the week and data_changed.
template <class Slot>
void write_day(int column, int week, int day, Slot&& slot_at)
{
    year_records(column, week, 0, 0) = QStringLiteral("1");
    QStringList kept;
    for (int i = 0; i <= max_slot; ++i) {
        const QString s = slot_at(i);
        // each entry joined into the slot goes back as its own entry
        if (!s.isEmpty() && !cellstr::is_continuation(s))
            kept << (cellstr::joined_at(s) < 0 ? QStringList{s} : cellstr::slot_entries(s));
    }
    if (kept.size() > YearRecords::max_entry)
        vb::raise(9); // before the day list is touched
    // the whole list is cleared first: storing while clearing would wipe what slot 0 gave
    for (int e = 0; e <= YearRecords::max_entry; ++e)
        year_records(column, week, day, e) = QString();
    for (int e = 1; e <= kept.size(); ++e)
        year_records(column, week, day, e) = kept[e - 1];
    data_changed = -1;
}

} // namespace

void TksubsForm::docnachpw(int week)
{
    const auto build = [week](int c) {
        for (int d = 1; d <= 7; ++d)
            place_day(c, week, d, [&](int n) -> QString& { return week_records(c, d, n); });
    };
    trap(QStringLiteral(" tksubs\\docnachpw"), [&] {
        week_records.reset();
        // The shown group's columns are built now; the others the first time anything
        // reaches them (another group shown, the day overview, a search, a move ...).
        std::vector<int> later;
        for (int c = 1; c <= column_count; ++c) {
            if ((c - 1) / 3 + 1 == current_group)
                build(c);
            else
                later.push_back(c);
        }
        // built later on the slot grid of now, as if built now
        const int length = day_grid(1), start = day_grid(2);
        week_records.defer(later, [build, length, start](int c) {
            trap(QStringLiteral(" tksubs\\docnachpw"), [&] {
                struct Grid {
                    int length, start;
                    ~Grid() { day_grid(1) = length, day_grid(2) = start; }
                } now{day_grid(1), day_grid(2)};
                day_grid(1) = length;
                day_grid(2) = start;
                build(c);
            });
        });
    });
}

void TksubsForm::docnachpw2(int week, int day, int view_week)
{
    trap(QStringLiteral(" tksubs\\docnachpw2"), [&] {
        const int first = (weekday_view_group - 1) * 3 + 1;
        for (int c = first; c <= first + 2; ++c)
            for (int e = 1; e <= YearRecords::max_entry; ++e) {
                const QString s = year_records(c, week, day, e);
                if (s.isEmpty())
                    break;
                const int n = vb::cint(slot_position(cellstr::start_minute(s)));
                if (n < 0 || n > max_slot)
                    continue;
                auto slot_at = [&](int k) -> QString& { return week_records2(c, view_week, k); };
                place(slot_at(n), slot_minute(n), s, s);
                place_continuations(slot_at, n, s);
            }
    });
}

void TksubsForm::pwnachdoc(int week, int day, int column)
{
    trap(QStringLiteral(" tksubs\\pwnachdoc"), [&] {
        write_day(column, week, day, [&](int n) { return QString(week_records(column, day, n)); });
    });
}

void day_into_grid(int column, int week, int day, DayColumn& grid)
{
    grid.fill(QString());
    place_day(column, week, day, [&](int n) -> QString& { return grid.at(std::size_t(n)); });
}

void grid_into_day(const DayColumn& grid, int column, int week, int day)
{
    write_day(column, week, day, [&](int n) { return grid.at(std::size_t(n)); });
}

void TksubsForm::doc_aufrücken(int column, int week, int day)
{
    int k = 0;
    for (int e = 1; e <= YearRecords::max_entry; ++e) {
        const QString s = year_records(column, week, day, e);
        if (s.isEmpty())
            continue;
        if (++k != e) {
            year_records(column, week, day, k) = s;
            year_records(column, week, day, e) = QString();
        }
    }
}

void TksubsForm::write_sz()
{
    slot_status.reset();
    const int start = day_grid(2);
    const int length = day_grid(1);
    const int last = int(std::floor((day_grid(3) - start) / day_grid(1))) + 1;
    auto position = [&](int d, int f) { return double(opening_hours(d, f) - start) / length + 1; };
    for (int d = 1; d <= 7; ++d) {
        for (int n = 1; n <= last; ++n)
            slot_status(d, n) = 6;
        for (int f : {5, 7}) {
            double a = position(d, f);
            double e = 0;
            if (a < 0)
                a = 0;
            else
                e = position(d, f + 1) - 1;
            for (double k = a; k <= e; k += 1)
                slot_status(d, vb::cint(k)) = 0;
        }
    }
}

} // namespace planner
