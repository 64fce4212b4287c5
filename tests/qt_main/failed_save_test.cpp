// A save that fails on the way out, through the Qt front end as a person meets it: the error
// window and the question "wiederholen / abbrechen" answered with the keys a person presses to
// close a message. Only the button "abbrechen" itself ends the program without saving.
#include "desk_fixture.h"

#include "store/core/model.h"
#include "store/nachricht.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace planner::test {
namespace {

const QString week3_file = QStringLiteral("daten/2025-03_01.tkx");

// What the person does at a box.
enum class Gesture { enter_key, keypad_enter, escape, close_button, tab_then_enter };

const char* name_of(Gesture g)
{
    switch (g) {
    case Gesture::enter_key: return "Return";
    case Gesture::keypad_enter: return "Enter";
    case Gesture::escape: return "Esc";
    case Gesture::close_button: return "close button";
    case Gesture::tab_then_enter: return "Tab, Return";
    }
    return "";
}

class FailedSave : public DeskTest {
protected:
    struct Step {
        Gesture gesture;
        bool unblock_first = false; // the cause of the failure is removed before
    };
    // One showing of the question.
    struct Asked {
        bool repeat_focused = false; // "wiederholen" holds the focus
        bool repeat_default = false; // and is the default button
        bool running = false;        // the planner still runs
        int answer = 0;
    };

    void SetUp() override
    {
        DeskTest::SetUp();
        fe_->on_end = [this](int code) { exit_code = code; };
        on_tick = [this] { answer_boxes(); };
    }
    void TearDown() override
    {
        on_tick = nullptr;
        fe_->on_end = nullptr;
        DeskTest::TearDown();
    }

    // MEIER on today's row 15 (Wednesday of week 3 of 2025).
    static bool book()
    {
        return forms::user::click(main.Label1(2 * 20 + 15)) && forms::user::type(main.Text20(1), QStringLiteral("MEIER")) &&
               forms::user::click(main.Command4(2));
    }
    // Runs a menu command as its menu entry does; waits up to `ms` for the program to end.
    bool run_menu(forms::Menu& item, int ms)
    {
        fe_->run([&item] { forms::user::menu(item); });
        return QTest::qWaitFor([this] { return fe_->ending(); }, ms);
    }

    void act(forms::Form& f, Gesture g)
    {
        switch (g) {
        case Gesture::enter_key: press(f, Qt::Key_Return); break;
        case Gesture::keypad_enter: press(f, Qt::Key_Enter, Qt::KeypadModifier); break;
        case Gesture::escape: press(f, Qt::Key_Escape); break;
        case Gesture::close_button:
            window(f)->close();
            settle();
            break;
        case Gesture::tab_then_enter:
            press(f, Qt::Key_Tab);
            press(f, Qt::Key_Return);
            break;
        }
    }

    // The error window and the question are answered once they have the keys (on a busy
    // machine a few ticks after they show).
    void answer_boxes()
    {
        forms::Form* f = bb_msg.loaded() && bb_msg.visible()         ? static_cast<forms::Form*>(&bb_msg)
                         : nachricht.loaded() && nachricht.visible() ? static_cast<forms::Form*>(&nachricht)
                                                                     : nullptr;
        if (!f || (QApplication::activeWindow() != window(*f) && ++waited_ < 100))
            return;
        waited_ = 0;
        if (f == &bb_msg)
            answer_error();
        else
            answer_question();
    }
    void answer_error()
    {
        error_lines.push_back(bb_msg.Label1(2).caption);
        act(bb_msg, error_gesture);
        if (!fe_->ending() && bb_msg.loaded() && bb_msg.visible()) {
            ADD_FAILURE() << name_of(error_gesture) << " left the error window open";
            forms::user::click(bb_msg.Check1(1));
        }
    }
    void answer_question()
    {
        Asked a;
        auto* repeat = qobject_cast<QPushButton*>(widget(nachricht.Command1(5)));
        a.repeat_focused = nachricht.focused() == &nachricht.Command1(5) && repeat && repeat->hasFocus();
        a.repeat_default = repeat && repeat->isDefault();
        a.running = !fe_->ending() && main.loaded();
        if (asked.size() == steps.size()) {
            ADD_FAILURE() << "the question came once more";
            forms::user::click(nachricht.Command1(4));
            return;
        }
        const Step& s = steps[asked.size()];
        if (s.unblock_first)
            unblock_data_folder();
        message_answer = 0;
        act(nachricht, s.gesture);
        a.answer = message_answer;
        asked.push_back(a);
        if (!fe_->ending() && nachricht.loaded() && nachricht.visible()) {
            ADD_FAILURE() << name_of(s.gesture) << " left the question open";
            forms::user::click(nachricht.Command1(4));
        }
    }

    Gesture error_gesture = Gesture::enter_key;
    std::vector<Step> steps; // at each showing of the question, in turn
    std::vector<Asked> asked;
    std::vector<QString> error_lines;
    int exit_code = -1;

private:
    int waited_ = 0;
};

TEST_F(FailedSave, OnTheWayOutEveryKeyButAbbrechenItselfSavesAgain)
{
    start(1280, 1024);
    ASSERT_TRUE(book());
    block_data_folder();
    steps = {{Gesture::enter_key}, {Gesture::keypad_enter}, {Gesture::escape}, {Gesture::close_button},
             {Gesture::tab_then_enter}};

    EXPECT_TRUE(run_menu(main.mnuende(), 20000));

    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(name_of(steps[i].gesture));
        EXPECT_TRUE(asked[i].repeat_focused);
        EXPECT_TRUE(asked[i].repeat_default);
        EXPECT_TRUE(asked[i].running);
        EXPECT_EQ(asked[i].answer, steps[i].gesture == Gesture::tab_then_enter ? btn_abbrechen : btn_wiederholen);
    }
    ASSERT_EQ(asked.size(), steps.size())
        << "the program ended at " << (asked.empty() ? "the error window" : name_of(steps[asked.size() - 1].gesture));
    EXPECT_EQ(error_lines.size(), steps.size()); // each save failed and said so
    EXPECT_EQ(exit_code, 0);
    EXPECT_TRUE(data_changed);
}

TEST_F(FailedSave, OnTheWayOutReturnSavesOnceTheCauseIsGone)
{
    start(1280, 1024);
    ASSERT_TRUE(book());
    block_data_folder();
    steps = {{Gesture::enter_key}, {Gesture::enter_key, true}};

    EXPECT_TRUE(run_menu(main.mnuende(), 20000));

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].running);
    EXPECT_EQ(asked[1].answer, btn_wiederholen);
    EXPECT_EQ(error_lines.size(), 2u); // the first save and the one at the first Return
    EXPECT_TRUE(read_text(week3_file).contains(QStringLiteral("\"-1MEIER\""))) << read_text(week3_file).toStdString();
    EXPECT_FALSE(data_changed);
    EXPECT_EQ(exit_code, 0);
}

TEST_F(FailedSave, TheErrorWindowGoesOnAtReturnEnterEscAndItsCloseButton)
{
    start(1280, 1024);
    ASSERT_TRUE(book());
    block_data_folder();
    for (const Gesture g : {Gesture::enter_key, Gesture::keypad_enter, Gesture::escape, Gesture::close_button}) {
        SCOPED_TRACE(name_of(g));
        error_gesture = g;
        error_lines.clear();
        EXPECT_FALSE(run_menu(main.mnuspeichern(), 0)); // "Daten  speichern"
        settle();
        EXPECT_EQ(error_lines.size(), 1u);
        EXPECT_FALSE(fe_->ending());
        EXPECT_FALSE(bb_msg.loaded());
        EXPECT_TRUE(main.visible());
        EXPECT_TRUE(data_changed);
    }
}

} // namespace
} // namespace planner::test
