#pragma once
// The data folder and the names of its week files, shared by the reader and the writer.
#include <QString>

namespace planner::weekfiles {

// The data folder with a trailing "/".
QString week_folder();
// "yyyy-ww_cc.tkx", and the older form with a one-digit column.
QString week_file_name(int year, int week, int column);
QString old_week_file_name(int year, int week, int column);

// The commit file of a save of several week files (single-user edition), in the data folder.
inline QString commit_file_name() { return QStringLiteral("kolvana.commit"); }

} // namespace planner::weekfiles
