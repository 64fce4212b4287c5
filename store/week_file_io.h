#pragma once
// The saves that the loader runs before it erases or lends a week slot.
#include "store/core/week_file_names.h"

#include <QString>

namespace planner::weekfiles {

// Writes every dirty (column, week) under its slot's week-year; a file that fails keeps its
// mark and the others are written. False when any failed (reported). `homeless` tells of a
// dirty slot outside the window, which has no file to go to.
bool write_dirty_weeks(bool& homeless);
// Writes the file of one (column, slot) under `year`; false when it failed (reported).
bool write_one_week(int column, int slot, int year);

} // namespace planner::weekfiles
