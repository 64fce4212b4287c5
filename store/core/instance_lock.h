#pragma once
// One planner at a time on a data folder (single-user edition): the lock itself.
#include <QString>

namespace planner {

// Takes the lock file of the data folder for this process (a lock of this computer that no
// planner holds is taken over, whatever process it names). True when taken, and for a folder
// where no lock can be made (missing, read-only), which the start-up names. False when a running
// planner holds it, when it is another computer's, or when it cannot be opened to judge it:
// `refusal` and `title` then hold the message that says so.
bool lock_data_folder(QString& refusal, QString& title);

} // namespace planner
