#pragma once
// Loading the one-year window from the data folder, and giving a lent slot back to its week.
#include "platform/system/commit.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace planner::weekload {

// The data folder made ready for a load: a save of the single-user edition that a crash
// interrupted is finished and the temporaries of other interrupted saves removed. Gives the
// folder's week files ("*.tkx") in name order.
QStringList list_week_files(const QString& folder);

// Finishes a save of the single-user edition left by a crash in `folder` (as
// sys::finish_commit does it), keeping what it does not put in place in the damaged files'
// folder, and notes in week_file_state() what is to be told: a start puts what it can in
// place; a save (sys::Finish::aside) puts nothing under what the program read from the folder.
void finish_left_commit(const QString& folder, sys::Finish how);

// Erases the store and loads the week files `names` of `folder` that belong to the one-year
// window starting with the week of `last_week`.
void load_window(const QString& folder, const QStringList& names, const QDate& last_week);

// Loads the files of `names` in the folder `from` whose name begins with `key` ("yyyy-ww")
// into the slot `week`, which the caller has cleared and lent to that week. `own`: `from` is
// the data folder.
void load_past_week(const QString& from, const QStringList& names, const QString& key, int week, bool own);

// The slot lent to the past-records view holds its window week again, read from the data folder.
void give_back_lent_slot();

} // namespace planner::weekload
