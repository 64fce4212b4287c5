#pragma once
// Fixture: the program started for real (first start, defaults) on a large screen; the
// planner messages are answered "OK" and recorded.
#include "support/planner_fixture.h"

namespace planner::test {

class StartedProgramTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        forms::runtime().screen_width = 22000;
        forms::runtime().screen_height = 13200;
        answer_message(1);
    }

    void TearDown() override
    {
        main.startup_finished = false;
        ui_language = QStringLiteral("deu");
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        PlannerTest::TearDown();
    }

    // The program's start: the main window's load and showing, from a clean state.
    static void start_program()
    {
        reset_program_state();
        main.show();
    }
};

} // namespace planner::test
