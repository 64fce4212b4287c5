#pragma once
// One planner at a time on a data folder (single-user edition): the lock itself.
#include <QString>

namespace planner {

// Takes the lock file of the data folder for this process (a lock left by a process that no
// longer runs is taken over). True when taken, and for a folder where no lock can be made
// (missing, read-only), which the start-up names. False when another running planner holds
// it: `refusal` and `title` then hold the message that says so.
bool lock_data_folder(QString& refusal, QString& title);

} // namespace planner
