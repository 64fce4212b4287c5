#pragma once
// One planner at a time on a data folder (single-user edition).

namespace planner {

// Takes the lock file of the data folder for this process (a lock of this computer that no
// planner holds is taken over). When a running planner holds it, or it is another computer's, or
// it cannot be opened to judge it, a message says so and false comes back: the caller ends
// without touching a file. A folder where no lock can be made (missing, read-only) is not
// refused here; the start-up names it.
bool claim_data_folder();

} // namespace planner
