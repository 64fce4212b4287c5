#pragma once
// The week grid of a column: a day list spread over the slots of the day, continuation cells
// after long appointments, off-grid entries joined into their slot; and the way back.
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/day_column.h"
#include "store/core/model.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace planner::weekgrid {

// A slot that a stored entry may take as it is: free, or a pure continuation (grid only).
bool takes_entry(const QString& slot);
// Puts `part` into a grid slot. A slot that already holds a stored entry keeps it and gets
// the newcomer appended in the off-grid form (its own time in front), so no entry is lost.
void place(QString& slot, int slot_minute, const QString& part, const QString& entry);
// Slot position of a start minute: (t - day start) / slot length + 1, with its fraction.
double slot_position(int t);
int slot_minute(int n);

constexpr int max_slot = 150;

// The slot that shows an entry off the grid at slot position `pos`: the one its start falls
// in; before the first slot or past the last one slot 1 or 150, so that the write-back of its
// day keeps it.
inline int off_grid_slot(double pos) { return std::clamp(int(std::floor(pos)), 1, max_slot); }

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

// The continuation cells of the appointments that start with slot n (those joined into it
// included), as the week is built.
template <class Slot>
void place_slot_continuations(Slot&& slot_at, int n)
{
    const QString held = slot_at(n);
    for (const QString& entry : cellstr::slot_entries(held))
        if (cellstr::start_minute(entry) == slot_minute(n))
            place_continuations(slot_at, n, entry);
}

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
            const int n = off_grid_slot(pos);
            place(slot_at(n), slot_minute(n), cellstr::off_grid_part(slot_minute(n), s), s);
        }
    }
}

// The day list of (column, week, day) as the year store holds it.
QStringList stored_day(int column, int week, int day);

// The entry a slot's first entry stands for, given the day list the slot was built from: an
// entry off the grid is shown in the off-grid form (the slot's start, its own time in front of
// its text) in the slot its start falls in, and is the list's entry with its own start and
// text; anything else (a list entry whose name merely begins with a time, a shown form taken
// to another slot) is itself.
QString own_entry(const QString& first, const QStringList& stored);

// The first appointment of slot `slot` of (column, day) in the shown week as its own entry:
// own_entry against the day list the week was built from.
QString own_first_entry(int column, int day, int slot);

// The appointments a slot holds, each as its own entry (cellstr::slot_entries, the first
// one through own_entry).
QStringList own_entries(const QString& slot, const QStringList& stored);

// The day list that the slots 0..150 that slot_at gives make: dense and in slot order
// without pure continuations, the entries joined into a slot each on its own, an entry off
// the grid with its own start as `stored` (the list the slots were built from) holds it. A
// slot string with nothing after its start (drawn as a free slot) is no entry.
template <class Slot>
QStringList day_list(Slot&& slot_at, const QStringList& stored = {})
{
    QStringList kept;
    for (int i = 0; i <= max_slot; ++i) {
        const QString s = slot_at(i);
        if (s.size() > 4 && !cellstr::is_continuation(s))
            kept << own_entries(s, stored);
    }
    return kept;
}

// Writes the slots 0..150 that slot_at gives back into the day list of (column, week, day)
// (day_list); marks the week and data_changed. More entries than a day list holds raise
// error 9 before anything is touched.
template <class Slot>
void write_day(int column, int week, int day, Slot&& slot_at)
{
    const QStringList kept = day_list(slot_at, stored_day(column, week, day));
    if (kept.size() > YearRecords::max_entry)
        vb::raise(9);
    year_records(column, week, 0, 0) = QStringLiteral("1");
    // the whole list is cleared first: storing while clearing would wipe what slot 0 gave
    for (int e = 0; e <= YearRecords::max_entry; ++e)
        year_records(column, week, day, e) = QString();
    for (int e = 1; e <= kept.size(); ++e)
        year_records(column, week, day, e) = kept[e - 1];
    data_changed = -1;
}

} // namespace planner::weekgrid
