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

double slot_position(int t) { return (t - day_grid(2)) / day_grid(1) + 1; }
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
