/*
 * Gives the data folder with a trailing slash and the week file names: year padded to four digits,
 * week and column to two, the older form leaving the column unpadded.
 */
#include "store/core/week_file_names.h"

#include "platform/system/files.h"
#include "store/core/folders.h"
#include "store/core/model.h"

namespace planner::weekfiles {

// A data_folder that is set wins; an empty one falls back to the system's data folder.
QString week_folder() { return with_slash(data_folder.isEmpty() ? sys::data_folder() : data_folder); }

QString week_file_name(int year, int week, int column)
{
    return QStringLiteral("%1-%2_%3.tkx").arg(year, 4, 10, QChar(u'0')).arg(week, 2, 10, QChar(u'0')).arg(column, 2, 10, QChar(u'0'));
}

QString old_week_file_name(int year, int week, int column)
{
    return QStringLiteral("%1-%2_%3.tkx").arg(year, 4, 10, QChar(u'0')).arg(week, 2, 10, QChar(u'0')).arg(column);
}

} // namespace planner::weekfiles
