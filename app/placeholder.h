#pragma once
// Start-up of the executable until the planner's own start-up takes over.

namespace app {

// Loads and shows the first window.
void start();

} // namespace app
