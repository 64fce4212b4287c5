#pragma once
// Fixture: the program started for real (first start, defaults) on a large screen; the
// planner messages are answered "OK" and recorded, the save window closes itself after its
// two seconds. Today is PlannerTest's day unless a fixture sets another before its start.
// And the right click that chooses an entry of the popup it opens.
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "weekview/main_form.h"

#include <vector>

namespace planner::test {

// A right click on `target` and `item` chosen in the popup menu `popup` (nullptr: dismissed).
inline bool right_click_choosing(forms::Control& target, const QString& popup, forms::Menu* item)
{
    forms::headless().on_popup(popup, [item](forms::Menu&) -> forms::Menu* { return item; });
    return forms::user::right_click(target);
}

class StartedProgramTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        forms::runtime().screen_width = 22000;
        forms::runtime().screen_height = 13200;
        answer_message(1);
        answer(QStringLiteral("tksubs"), [this](forms::Form&) {
            save_window_texts.push_back(tksubs.Label1().caption);
            forms::headless().advance(2000);
        });
    }

    void TearDown() override
    {
        main.startup_finished = false;
        ui_language = QStringLiteral("deu");
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        PlannerTest::TearDown();
    }

    // The program's start: the main window's load and showing, from a clean state; the files
    // stay.
    static void start()
    {
        reset_program_state();
        main.show();
    }

    std::vector<QString> save_window_texts; // the save window's text each time it showed
};

} // namespace planner::test
