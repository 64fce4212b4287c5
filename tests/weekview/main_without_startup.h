#pragma once
// A main window of its own whose load sets the design values only, without the start-up, so
// that design and layout are tested as they are before anything else runs.
#include "weekview/main_form.h"

namespace planner::test {

class MainWithoutStartup : public MainForm {
protected:
    void Form_Load() override {}
};

} // namespace planner::test
