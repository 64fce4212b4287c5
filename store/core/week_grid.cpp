/*
 * Moves a column's day between the year store's day list and a grid of slots. day_into_grid
 * empties the grid, then spreads the list with place_day; grid_into_day rebuilds the list with
 * write_day, which uses own_entry to turn off-grid shown forms back into stored entries.
 */
#include "store/core/week_grid.h"

namespace planner {

namespace weekgrid {

bool takes_entry(const QString& slot) { return slot.isEmpty() || cellstr::is_continuation(slot); }

void place(QString& slot, int slot_minute, const QString& part, const QString& entry)
{
    if (takes_entry(slot))
        slot = part;
    else
        slot = cellstr::join_off_grid(slot, cellstr::off_grid_part(slot_minute, entry));
}

QStringList stored_day(int column, int week, int day)
{
    QStringList list;
    for (int e = 1; e <= YearRecords::max_entry; ++e) {
        QString s = year_records(column, week, day, e);
        // The day list is dense, so the first empty entry ends it.
        if (s.isEmpty())
            break;
        list << std::move(s);
    }
    return list;
}

QString own_entry(const QString& first, const QStringList& stored)
{
    // Only an off-grid shown form that is not itself in the list is looked up; a match must also
    // start within this slot, so the same text shown elsewhere stays itself.
    if (!cellstr::is_off_grid_part(first) || stored.contains(first))
        return first;
    const int slot = cellstr::start_minute(first);
    for (const QString& entry : stored)
        if (cellstr::off_grid_part(slot, entry) == first
            && slot_minute(off_grid_slot(slot_position(cellstr::start_minute(entry)))) == slot)
            return entry;
    return first;
}

QString own_first_entry(int column, int day, int slot)
{
    return own_entry(cellstr::first_entry(week_records(column, day, slot)), stored_day(column, day_grid(6), day));
}

QStringList own_entries(const QString& slot, const QStringList& stored)
{
    if (cellstr::joined_at(slot) < 0)
        return {own_entry(slot, stored)};
    QStringList entries = cellstr::slot_entries(slot);
    entries.front() = own_entry(entries.front(), stored);
    return entries;
}

double slot_position(int t) { return (t - day_grid(2)) / day_grid(1) + 1; }
// Slot 1 begins at the day start; with start 480 and length 30, slot 3 begins at minute 540.
int slot_minute(int n) { return day_grid(2) + (n - 1) * day_grid(1); }

} // namespace weekgrid

void day_into_grid(int column, int week, int day, DayColumn& grid)
{
    grid.fill(QString());
    weekgrid::place_day(column, week, day, [&](int n) -> QString& { return grid.at(std::size_t(n)); });
}

void grid_into_day(const DayColumn& grid, int column, int week, int day)
{
    weekgrid::write_day(column, week, day, [&](int n) { return grid.at(std::size_t(n)); });
}

} // namespace planner
