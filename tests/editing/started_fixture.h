#pragma once
// The program through its real start-up on Wednesday 3 December 2008 (week 49), with the
// missing "tk.ini" message answered and the save window closing itself; and the right click
// that chooses an entry of the popup it opens.
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "weekview/main_form.h"

namespace planner::test {

// A right click on `target` and `item` chosen in the popup menu `popup` (nullptr: dismissed).
inline bool right_click_choosing(forms::Control& target, const QString& popup, forms::Menu* item)
{
    forms::headless().on_popup(popup, [item](forms::Menu&) -> forms::Menu* { return item; });
    return forms::user::right_click(target);
}

class StartedProgram : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0)));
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
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        PlannerTest::TearDown();
    }
    // The program's start from a clean state; the files stay.
    static void start()
    {
        reset_program_state();
        main.show();
    }
    std::vector<QString> save_window_texts; // the save window's text each time it showed
};

} // namespace planner::test
