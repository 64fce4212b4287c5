// A person's gestures: refusals, focus, event order, typing and its filters.
#include "demo_form.h"

using namespace demo;
namespace user = forms::user;

namespace {

// Fixture for the gesture tests: `form` is shown and its log emptied in SetUp, so each expectation
// starts from a visible window with no recorded events, while `other` stays unloaded until a test
// shows it.
class UserTest : public FormsTest {
protected:
    DemoForm form;
    DemoForm other{QStringLiteral("other")};
    void SetUp() override
    {
        FormsTest::SetUp();
        form.show();
        form.log.clear();
    }
};

// Each case blocks Text1 in one way; click, type and dbl_click must then all return false, log
// nothing and leave the text empty.
TEST_F(UserTest, GesturesAreRefusedOnBlockedControls)
{
    struct Case {
        const char* what;
        std::function<void(DemoForm&)> block;
    };
    const std::vector<Case> cases = {
        {"control disabled", [](DemoForm& f) { f.Text1().enabled = false; }},
        {"control hidden", [](DemoForm& f) { f.Text1().visible = false; }},
        {"frame disabled", [](DemoForm& f) { f.Frame1().enabled = false; }},
        {"frame hidden", [](DemoForm& f) { f.Frame1().visible = false; }},
        {"window disabled", [](DemoForm& f) { f.enabled() = false; }},
        {"window hidden", [](DemoForm& f) { f.hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset and the show() undo the previous case's block, so each case tests its own
        // block alone and the blocks never stack.
        rt().reset();
        form.show();
        c.block(form);
        form.log.clear();
        EXPECT_FALSE(user::click(form.Text1()));
        EXPECT_FALSE(user::type(form.Text1(), "a"));
        EXPECT_FALSE(user::dbl_click(form.Text1()));
        EXPECT_TRUE(form.log.isEmpty());
        EXPECT_EQ(form.Text1().text(), "");
    }
}

TEST_F(UserTest, GesturesOutsideTheTopModalWindowAreRefused)
{
    // The flags start true, so the test also fails if the driver never runs; the driver tries
    // every gesture on the window below, then clicks other.Command1 so that other unloads and show
    // returns.
    bool clicked = true, typed = true, chosen = true, menu = true;
    other.react["Command1.Click"] = [this] { other.unload(); };
    fe().on_modal("other", [&](forms::Form&) {
        clicked = user::click(form.Command1());
        typed = user::type(form.Text1(), "x");
        chosen = user::choose(form.List1(), 0);
        menu = user::menu(form.mnuneu());
        user::click(other.Command1());
    });
    other.show(forms::modal);
    EXPECT_FALSE(clicked || typed || chosen || menu);
    // Only the reactivation after other closes reaches form; none of the refused gestures logged
    // anything.
    EXPECT_EQ(form.log, QStringList{"Form_Activate"});
}

// With the focus on Text1, the focus moves before the mouse events: LostFocus, GotFocus, then
// down, up and Click, and both the runtime and the window record the new focus.
TEST_F(UserTest, ClickMovesTheFocusFirst)
{
    user::focus(form.Text1());
    form.log.clear();
    EXPECT_TRUE(user::click(form.Command1()));
    EXPECT_EQ(form.log, (QStringList{"Text1.LostFocus", "Command1.GotFocus", "Command1.MouseDown 1",
                                     "Command1.MouseUp 1", "Command1.Click"}));
    EXPECT_EQ(rt().focused, &form.Command1());
    EXPECT_EQ(form.focused(), &form.Command1());

    form.log.clear();
    user::click(form.Label1()); // a label takes no focus
    EXPECT_EQ(form.log, (QStringList{"Label1.MouseDown 1", "Label1.MouseUp 1", "Label1.Click"}));
    // The label's click leaves the focus where it was.
    EXPECT_EQ(rt().focused, &form.Command1());
}

// A double click logs a whole click, then DblClick and a second MouseUp, all with button 1; a
// right click logs only down and up with button 2, and no Click.
TEST_F(UserTest, DoubleAndRightClicks)
{
    user::dbl_click(form.Label1());
    EXPECT_EQ(form.log, (QStringList{"Label1.MouseDown 1", "Label1.MouseUp 1", "Label1.Click", "Label1.DblClick",
                                     "Label1.MouseUp 1"}));
    form.log.clear();
    user::right_click(form.Label1());
    EXPECT_EQ(form.log, (QStringList{"Label1.MouseDown 2", "Label1.MouseUp 2"}));
}

TEST_F(UserTest, CheckBoxClickToggles)
{
    // Value 0 goes to 1 and 1 to 0, while 2 also goes to 1; every click raises exactly one Click.
    for (auto [before, after] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {2, 1}}) {
        form.Check1().set_value(before);
        form.log.clear();
        user::click(form.Check1());
        EXPECT_EQ(form.Check1().value(), after);
        EXPECT_EQ(form.log.count("Check1.Click"), 1);
    }
    user::click(form.Option1(1));
    EXPECT_TRUE(form.Option1(1).value());
}

// KeyDown and KeyUp carry the key code, the same 65 for 'a' as for 'A', while KeyPress carries the
// character, 97 for 'a'; each accepted character raises Change, and sel_start ends at 2, behind
// "aB".
TEST_F(UserTest, TypingGoesThroughKeyPress)
{
    forms::TextBox& box = form.Text2();
    user::type(box, "aB");
    EXPECT_EQ(form.log, (QStringList{"Text2.GotFocus", "Text2.KeyDown 65", "Text2.KeyPress 97", "Text2.Change",
                                     "Text2.KeyUp 65", "Text2.KeyDown 66", "Text2.KeyPress 66", "Text2.Change",
                                     "Text2.KeyUp 66"}));
    EXPECT_EQ(box.text(), "aB");
    EXPECT_EQ(box.sel_start, 2);

    // code page 1252 codes; Backspace; Enter breaks the line in a box of several lines
    user::type(box, "ä€\b\n");
    EXPECT_TRUE(form.log.contains("Text2.KeyPress 228"));
    EXPECT_TRUE(form.log.contains("Text2.KeyPress 128"));
    // Backspace removes the '€' just typed, leaving "aBä", then Enter appends "\r\n".
    EXPECT_EQ(box.text(), "aBä\r\n");
}

TEST_F(UserTest, KeyPressFiltersAndMaxLength)
{
    forms::TextBox& box = form.Text1(); // at most 5 characters
    // digits are swallowed, letters turned to capitals
    form.key_filter = [](int& k) {
        // The filter changes the code in place: '1' (49) becomes 0 and is dropped, 'a' (97)
        // becomes 65 'A'; the log holds the filtered code, hence "KeyPress 0".
        if (k >= '0' && k <= '9') k = 0;
        if (k >= 'a' && k <= 'z') k -= 32;
    };
    user::type(box, "a1b2c\r");
    EXPECT_EQ(box.text(), "ABC"); // Enter inserts nothing in a single-line box
    EXPECT_TRUE(form.log.contains("Text1.KeyPress 0"));
    EXPECT_TRUE(form.log.contains("Text1.KeyPress 13"));

    // With "ABC" already in the box and a limit of 5, only D and E fit.
    user::type(box, "defg");
    EXPECT_EQ(box.text(), "ABCDE");

    // typing replaces the selection
    box.sel_start = 1;
    // Start 1 and length 3 select "BCD" of "ABCDE"; the typed x, filtered to X, replaces them: "A"
    // + "X" + "E".
    box.sel_length = 3;
    user::type(box, "x");
    EXPECT_EQ(box.text(), "AXE");

    // A locked box keeps its text, yet KeyPress still fires with the filtered code, 'q' becoming
    // 81.
    box.locked = true;
    form.log.clear();
    user::type(box, "q");
    EXPECT_EQ(box.text(), "AXE");
    EXPECT_TRUE(form.log.contains("Text1.KeyPress 81"));
}

// The filter would zero every key, but paste raises no KeyPress; the limit of 5 still cuts
// "1234567", and a locked box still refuses the paste.
TEST_F(UserTest, PasteSkipsKeyPressButKeepsTheLimits)
{
    forms::TextBox& box = form.Text1();
    form.key_filter = [](int& k) { k = 0; };
    user::paste(box, "1234567");
    EXPECT_EQ(box.text(), "12345");
    EXPECT_FALSE(form.log.join(",").contains("KeyPress"));
    box.locked = true;
    box.set_text("");
    user::paste(box, "x");
    EXPECT_EQ(box.text(), "");
}

TEST_F(UserTest, KeysThatAreNotCharacters)
{
    // Enter raises KeyPress 13 between KeyDown and KeyUp, while key 40 raises none; the focus
    // arrives with the first key.
    user::key(form.Text1(), 13);
    user::key(form.Text1(), 40);
    EXPECT_EQ(form.log, (QStringList{"Text1.GotFocus", "Text1.KeyDown 13", "Text1.KeyPress 13", "Text1.KeyUp 13",
                                     "Text1.KeyDown 40", "Text1.KeyUp 40"}));
}

// Out-of-range choices are refused: list index 3, scroll value 11 and a date outside min_date and
// max_date. A menu item is refused when it or its parent is disabled. In the log each control
// takes the focus and loses it to the next, refused gestures add nothing, and the date appears as
// day.month.year.
TEST_F(UserTest, ChooseScrollPickAndMenu)
{
    EXPECT_TRUE(user::choose(form.List1(), 2));
    EXPECT_EQ(form.List1().text(), "drei");
    EXPECT_FALSE(user::choose(form.List1(), 3));
    EXPECT_TRUE(user::scroll(form.VScroll1(), 4));
    EXPECT_FALSE(user::scroll(form.VScroll1(), 11));

    forms::MonthView& mv = form.MonthView1();
    mv.min_date = QDate(2024, 5, 1);
    mv.max_date = QDate(2024, 5, 31);
    EXPECT_FALSE(user::pick_date(mv, QDate(2024, 6, 1)));
    EXPECT_TRUE(user::pick_date(mv, QDate(2024, 5, 20)));
    EXPECT_EQ(mv.value(), QDate(2024, 5, 20));

    EXPECT_TRUE(user::menu(form.mnuneu()));
    EXPECT_FALSE(user::menu(form.mnuitem(5))); // disabled
    form.mnudatei().enabled = false;
    EXPECT_FALSE(user::menu(form.mnuneu())); // parent disabled

    EXPECT_EQ(form.log, (QStringList{"List1.GotFocus", "List1.Click", "List1.LostFocus", "VScroll1.GotFocus",
                                     "VScroll1.Change", "VScroll1.LostFocus", "MonthView1.GotFocus",
                                     "MonthView1.DateClick 20.05.2024", "mnuneu.Click"}));
}

} // namespace

namespace {

// With the whole text selected, neither the Enter key nor a typed "\r" replaces it in a
// single-line box, so no Change is raised.
TEST_F(UserTest, EnterInASingleLineBoxKeepsTheSelectedText)
{
    forms::TextBox& box = form.Text1();
    box.set_text("Meier");
    box.sel_start = 0;
    box.sel_length = 5;
    form.log.clear();
    user::key(box, 13);
    user::type(box, "\r");
    EXPECT_EQ(box.text(), "Meier");
    EXPECT_FALSE(form.log.contains("Text1.Change"));
}

TEST_F(UserTest, RefusedCloseAndMenuGestures)
{
    // a window without a close button cannot be closed by a person
    form.control_box() = false;
    // The refusal happens before Form_Unload, so the window stays loaded.
    EXPECT_FALSE(user::close(form));
    EXPECT_TRUE(form.loaded());
    EXPECT_FALSE(form.log.contains("Form_Unload"));

    // an item of a hidden menu is reached only through PopupMenu
    EXPECT_FALSE(user::menu(form.mnuitem(1)));
    EXPECT_FALSE(form.log.contains("mnuitem(1).Click"));
    form.mnuaus().visible = true;
    EXPECT_TRUE(user::menu(form.mnuitem(1)));

    // keys reach only a control that can hold the focus
    form.log.clear();
    // A label cannot hold the focus, so the key is refused and nothing is logged.
    EXPECT_FALSE(user::key(form.Label1(), 13));
    EXPECT_TRUE(form.log.isEmpty());
}

} // namespace
