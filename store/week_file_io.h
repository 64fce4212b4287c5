#pragma once
// Shared by the week-file reader and writer: the data folder, the file names, and the saves
// that the loader runs before it erases or lends a week slot.
#include <QString>

namespace planner::weekfiles {

// The data folder with a trailing "/".
QString week_folder();
// "yyyy-ww_cc.tkx", and the older form with a one-digit column.
QString week_file_name(int year, int week, int column);
QString old_week_file_name(int year, int week, int column);

// The commit file of a save of several week files (single-user edition), in the data folder.
inline QString commit_file_name() { return QStringLiteral("kolvana.commit"); }

// Writes every dirty (column, week) under its slot's week-year; a file that fails keeps its
// mark and the others are written. False when any failed (reported). `homeless` tells of a
// dirty slot outside the window, which has no file to go to.
bool write_dirty_weeks(bool& homeless);
// Writes the file of one (column, slot) under `year`; false when it failed (reported).
bool write_one_week(int column, int slot, int year);

} // namespace planner::weekfiles
