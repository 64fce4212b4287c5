#pragma once
// One day of one planner column of any week slot as a grid of slots, apart from week_records:
// for changes to a week that is not shown.
#include <QString>

#include <array>

namespace planner {

using DayColumn = std::array<QString, 151>; // slot 0..150

// The day list of (column, week slot, day) spread over the slots as the week grid places it:
// continuation cells after long appointments, off-grid entries joined into their slot.
void day_into_grid(int column, int week, int day, DayColumn& grid);
// The grid written back into the day list, dense and in slot order (pure continuations
// left out), with the week's dirty mark and data_changed.
void grid_into_day(const DayColumn& grid, int column, int week, int day);

} // namespace planner
