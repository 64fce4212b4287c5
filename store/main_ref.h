#pragma once
// The main window's position as the boxes read it.
#include "weekview/main_form.h"

namespace planner {

// main.Left and main.Top. The running program always has its main window loaded; while it is
// not (a test of the store alone) they are 0, and reading them does not start the program.
inline double main_left() { return main.loaded() ? main.left() : 0; }
inline double main_top() { return main.loaded() ? main.top() : 0; }

} // namespace planner
