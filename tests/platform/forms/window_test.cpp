// Windows: loading, unloading, showing, modal stacking, popup menus, errors, the end.
#include "demo_form.h"

#include "platform/vb/error.h"

using namespace demo;
using forms::modal;

namespace {

// Three demo windows, each unloaded until a test touches one of its controls or properties.
class WindowTest : public FormsTest {
protected:
    DemoForm main{QStringLiteral("demo")};
    DemoForm dialog{QStringLiteral("dialog")};
    DemoForm inner{QStringLiteral("inner")};
};

// Calling procedure() does not load the window, but reading a control's property does, and the
// caption read is the design value; later touches such as Cell(2) find it loaded, so Form_Load is
// logged once. Reading the window's own caption loads it as well.
TEST_F(WindowTest, LoadsWhenAControlOrPropertyIsTouchedOnce)
{
    main.procedure();
    EXPECT_FALSE(main.loaded());
    EXPECT_EQ(main.Label1().caption, "design");
    EXPECT_TRUE(main.loaded());
    main.Cell(2);
    EXPECT_EQ(main.log, QStringList{"Form_Load"});

    dialog.caption();
    EXPECT_TRUE(dialog.loaded());
    EXPECT_EQ(dialog.log, QStringList{"Form_Load"});
}

TEST_F(WindowTest, UnloadRestoresDesignValuesButKeepsFormFields)
{
    main.Label1().caption = "changed";
    main.caption() = "other";
    main.Check1().set_value(1);
    main.Timer1().set_enabled(true);
    main.line(0, 0, 10, 10, 255);
    main.counter = 7;
    // The enabled timer is registered with the runtime, so the empty list after unload proves that
    // unload removed it.
    ASSERT_EQ(rt().timers().size(), 1);

    // Unload puts control and window properties back to their design values, turns the timer off
    // and clears the drawing, but `counter`, a plain member, keeps 7; the reads afterwards load
    // the window again, which is why Form_Load is counted twice.
    main.unload();
    EXPECT_FALSE(main.loaded());
    EXPECT_TRUE(rt().timers().isEmpty());
    EXPECT_EQ(main.Label1().caption, "design");
    EXPECT_EQ(main.caption(), "Demo");
    EXPECT_EQ(main.Check1().value(), 0);
    EXPECT_FALSE(main.Timer1().is_enabled());
    EXPECT_TRUE(main.drawing().isEmpty());
    EXPECT_EQ(main.counter, 7);
    EXPECT_EQ(main.log.count("Form_Load"), 2);
}

TEST_F(WindowTest, UnloadCancelledKeepsTheWindow)
{
    main.show();
    main.Label1().caption = "kept";
    // A nonzero unload_cancel makes Form_Unload cancel, so the window stays loaded and visible and
    // keeps its changed caption.
    main.unload_cancel = 1;
    main.unload();
    EXPECT_TRUE(main.loaded());
    EXPECT_TRUE(main.visible());
    EXPECT_EQ(main.Label1().caption, "kept");
    EXPECT_TRUE(main.log.contains("Form_Unload"));

    // unloading a window that is not loaded does nothing
    dialog.unload();
    EXPECT_TRUE(dialog.log.isEmpty());
    EXPECT_FALSE(dialog.loaded());
}

// close returns true even when Form_Unload cancels, since the gesture itself was accepted;
// Form_Unload runs both times.
TEST_F(WindowTest, CloseButtonRunsFormUnloadWithCancel)
{
    main.show();
    main.unload_cancel = 1;
    EXPECT_TRUE(forms::user::close(main));
    EXPECT_TRUE(main.loaded());
    main.unload_cancel = 0;
    EXPECT_TRUE(forms::user::close(main));
    EXPECT_FALSE(main.loaded());
    EXPECT_EQ(main.log.count("Form_Unload"), 2);
}

// The handler's own code goes on after the unload, so "after unload" follows Form_Unload. An
// unload in MouseDown drops MouseUp and Click, yet click still returns true. The timer, at its 100
// ms interval, would tick at 100 and 200 within 250 ms, but the first tick unloads the window and
// stops it, so it fires once.
TEST_F(WindowTest, WindowUnloadsItselfInsideItsOwnHandler)
{
    main.show();
    main.react["Command1.Click"] = [this] {
        main.unload();
        main.log << "after unload";
    };
    EXPECT_TRUE(forms::user::click(main.Command1()));
    EXPECT_FALSE(main.loaded());
    EXPECT_EQ(main.log.mid(main.log.indexOf("Command1.Click")),
              (QStringList{"Command1.Click", "Form_Unload", "after unload"}));

    // unloaded in MouseDown: the rest of the click does not arrive
    main.log.clear();
    main.show();
    main.react["Command1.MouseDown"] = [this] { main.unload(); };
    EXPECT_TRUE(forms::user::click(main.Command1()));
    EXPECT_FALSE(main.log.contains("Command1.MouseUp 1"));
    EXPECT_FALSE(main.log.contains("Command1.Click"));

    // a timer that unloads its window
    main.react.clear();
    main.show();
    main.Timer1().set_enabled(true);
    main.react["Timer1.Timer"] = [this] { main.unload(); };
    fe().advance(250);
    EXPECT_EQ(main.log.count("Timer1.Timer"), 1);
    EXPECT_FALSE(main.loaded());
}

// A first show loads, resizes and activates; a second show of the shown, active window logs
// nothing more; hide only makes the window invisible.
TEST_F(WindowTest, ShowRaisesResizeThenActivateAndHideKeepsTheWindowLoaded)
{
    main.show();
    EXPECT_EQ(main.log, (QStringList{"Form_Load", "Form_Resize", "Form_Activate"}));
    EXPECT_TRUE(main.visible());
    main.show(); // already shown and active
    EXPECT_EQ(main.log.size(), 3);
    main.hide();
    EXPECT_FALSE(main.visible());
    EXPECT_TRUE(main.loaded());
}

// reset drops every window without Form_Unload and also clears the focus, the untrapped errors and
// the modal stack.
TEST_F(WindowTest, ResetUnloadsEveryWindowWithoutUnloadEvents)
{
    main.show();
    main.Text1().set_focus();
    rt().untrapped_errors.push_back(vb::Error(5));
    rt().reset();
    EXPECT_FALSE(main.loaded());
    EXPECT_FALSE(main.log.contains("Form_Unload"));
    EXPECT_EQ(rt().focused, nullptr);
    EXPECT_TRUE(rt().untrapped_errors.isEmpty());
    EXPECT_TRUE(rt().modal_stack().isEmpty());
}

// show(modal) inside main's Click does not return until the driver for "dialog" closes it. While
// dialog is on top, the click on main is refused. Afterwards main loses the focus of Command1, is
// activated again, and only then does its handler log "after show".
TEST_F(WindowTest, ModalWindowAnsweredByItsDriver)
{
    main.show();
    main.log.clear();
    main.react["Command1.Click"] = [this] {
        dialog.show(modal);
        main.log << "after show";
    };
    dialog.react["Command1.Click"] = [this] { dialog.unload(); };
    bool blocked = false;
    fe().on_modal("dialog", [&](forms::Form& f) {
        EXPECT_EQ(&f, &dialog);
        EXPECT_TRUE(dialog.is_modal());
        EXPECT_EQ(rt().top_modal(), &dialog);
        blocked = !forms::user::click(main.Command2());
        EXPECT_TRUE(forms::user::click(dialog.Command1()));
    });
    EXPECT_TRUE(forms::user::click(main.Command1()));
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(rt().modal_stack().isEmpty());
    // the window below becomes active again before show returns to its caller
    EXPECT_EQ(main.log.mid(main.log.indexOf("Command1.Click")),
              (QStringList{"Command1.Click", "Command1.LostFocus", "Form_Activate", "after show"}));
    EXPECT_EQ(dialog.log, (QStringList{"Form_Load", "Form_Resize", "Form_Activate", "Command1.GotFocus",
                                       "Command1.MouseDown 1", "Command1.MouseUp 1", "Command1.Click",
                                       "Form_Unload"}));
}

// dialog's driver opens inner modally; while inner is on top, both lower windows refuse clicks.
// Closing inner reactivates dialog, and hiding dialog ends its modal show although it stays
// loaded; main is then activated once.
TEST_F(WindowTest, NestedModalWindowsActivateTheWindowBelow)
{
    main.show();
    dialog.react["Command1.Click"] = [this] { inner.show(modal); };
    dialog.react["Command2.Click"] = [this] { dialog.hide(); };
    inner.react["Command1.Click"] = [this] { inner.unload(); };
    fe().on_modal("dialog", [&](forms::Form&) {
        forms::user::click(dialog.Command1());
        EXPECT_EQ(dialog.log.back(), "Form_Activate"); // after inner closed
        EXPECT_TRUE(forms::user::click(dialog.Command2()));
    });
    fe().on_modal("inner", [&](forms::Form&) {
        EXPECT_EQ(rt().modal_stack(), (QVector<forms::Form*>{&dialog, &inner}));
        EXPECT_FALSE(forms::user::click(dialog.Command2()));
        EXPECT_FALSE(forms::user::click(main.Command2()));
        EXPECT_TRUE(forms::user::click(inner.Command1()));
    });
    main.log.clear();
    dialog.show(modal);
    EXPECT_TRUE(dialog.loaded());
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(main.log, QStringList{"Form_Activate"});
    EXPECT_TRUE(rt().modal_stack().isEmpty());
}

TEST_F(WindowTest, ModalWindowWithoutAnswerFailsLoudly)
{
    // Without a driver, and with one that leaves the window open, show throws ModalNotAnswered,
    // and the stack is emptied and the modal flag cleared, so a later show starts clean.
    EXPECT_THROW(dialog.show(modal), forms::ModalNotAnswered);
    EXPECT_TRUE(rt().modal_stack().isEmpty());
    fe().on_modal("dialog", [](forms::Form&) {});
    EXPECT_THROW(dialog.show(modal), forms::ModalNotAnswered);
    EXPECT_TRUE(rt().modal_stack().isEmpty());
    EXPECT_FALSE(dialog.is_modal());
}

// main is loaded by enabling its timer but never shown; while dialog's driver advances 350 ms, the
// 100 ms timer ticks at 100, 200 and 300.
TEST_F(WindowTest, TimersTickUnderAModalWindowAndOnHiddenWindows)
{
    main.Timer1().set_enabled(true); // loaded, never shown
    const QDateTime start = cal::now();
    QVector<qint64> at;
    main.react["Timer1.Timer"] = [&] { at << start.msecsTo(cal::now()); };
    dialog.react["Command1.Click"] = [this] { dialog.unload(); };
    fe().on_modal("dialog", [&](forms::Form&) {
        fe().advance(350);
        forms::user::click(dialog.Command1());
    });
    dialog.show(modal);
    EXPECT_EQ(at, (QVector<qint64>{100, 200, 300}));
    EXPECT_EQ(start.msecsTo(cal::now()), 350);
}

// popup_menu is called inside MouseDown; the driver sees mnuaus's item captions "1", "5", "9" and
// returns item 9, whose Click runs before popup_menu returns, ahead of "after popup" and the
// MouseUp.
TEST_F(WindowTest, PopupMenuRunsTheChosenItemsClickBeforeReturning)
{
    main.show();
    main.react["Label1.MouseDown"] = [this] {
        main.popup_menu(main.mnuaus());
        main.log << "after popup";
    };
    QStringList offered;
    fe().on_popup("mnuaus", [&](forms::Menu& m) {
        for (forms::Menu* item : m.items()) offered << item->caption;
        return &main.mnuitem(9);
    });
    main.log.clear();
    EXPECT_TRUE(forms::user::right_click(main.Label1()));
    EXPECT_EQ(offered, (QStringList{"1", "5", "9"}));
    EXPECT_EQ(main.log, (QStringList{"Label1.MouseDown 2", "mnuitem(9).Click", "after popup", "Label1.MouseUp 2"}));

    // a disabled item cannot be chosen; no driver fails loudly
    fe().on_popup("mnuaus", [&](forms::Menu&) { return &main.mnuitem(5); });
    main.log.clear();
    main.popup_menu(main.mnuaus());
    EXPECT_TRUE(main.log.isEmpty());
    fe().clear_drivers();
    EXPECT_THROW(main.popup_menu(main.mnuaus()), forms::ModalNotAnswered);
}

TEST_F(WindowTest, UntrappedErrorReachesTheSinkAndTheGestureGoesOn)
{
    main.show();
    // Without a sink, the untrapped error is stored in untrapped_errors and the click goes on to
    // Click.
    main.react["Command1.MouseDown"] = [] { vb::raise(53); };
    EXPECT_TRUE(forms::user::click(main.Command1()));
    ASSERT_EQ(rt().untrapped_errors.size(), 1);
    EXPECT_EQ(rt().untrapped_errors[0].number(), 53);
    EXPECT_TRUE(main.log.contains("Command1.Click"));

    QVector<int> sunk;
    // Once error_sink is set, the error raised by Cell(4), number 340, goes to the sink instead of
    // the list, which keeps its single entry.
    rt().error_sink = [&](const vb::Error& e) { sunk << e.number(); };
    main.react["Command1.MouseDown"] = [this] { main.Cell(4); };
    forms::user::click(main.Command1());
    EXPECT_EQ(sunk, QVector<int>{340});
    EXPECT_EQ(rt().untrapped_errors.size(), 1);
}

TEST_F(WindowTest, EndProgramFromAHandlerStopsEverything)
{
    main.show();
    // Ending in MouseDown makes click return false, sets exit code 3 and drops Click and
    // Form_Unload; every later gesture is refused.
    main.react["Command1.MouseDown"] = [] { forms::end_program(3); };
    EXPECT_FALSE(forms::user::click(main.Command1()));
    EXPECT_TRUE(rt().ended());
    EXPECT_EQ(rt().exit_code(), 3);
    EXPECT_FALSE(main.log.contains("Command1.Click"));
    EXPECT_FALSE(main.log.contains("Form_Unload"));
    EXPECT_FALSE(forms::user::click(main.Command2())); // nothing reaches an ended program
}

TEST_F(WindowTest, EndProgramInsideAModalDriverEndsTheOutermostGesture)
{
    main.show();
    // The end inside the driver's gesture also ends the outer click: it returns false, "after
    // show" is never logged and the modal stack is left empty.
    main.react["Command1.Click"] = [this] {
        dialog.show(modal);
        main.log << "after show";
    };
    dialog.react["Command2.Click"] = [] { forms::end_program(); };
    fe().on_modal("dialog", [&](forms::Form&) { forms::user::click(dialog.Command2()); });
    EXPECT_FALSE(forms::user::click(main.Command1()));
    EXPECT_TRUE(rt().ended());
    EXPECT_FALSE(main.log.contains("after show"));
    EXPECT_TRUE(rt().modal_stack().isEmpty());

    // a timer ending the program stops advance
    rt().reset();
    main.Timer1().set_enabled(true);
    main.react["Timer1.Timer"] = [] { forms::end_program(); };
    fe().advance(1000);
    EXPECT_EQ(main.log.count("Timer1.Timer"), 1);
}

TEST_F(WindowTest, MessageBoxIsRecordedWithTheApplicationTitle)
{
    QString title;
    // msgbox records the text in message_boxes and hands on_message_box the application title.
    fe().on_message_box = [&](const QString&, const QString& t) { title = t; };
    forms::msgbox("Datei fehlt");
    EXPECT_EQ(fe().message_boxes, QStringList{"Datei fehlt"});
    EXPECT_EQ(title, rt().app.title);
}

} // namespace

// `last` goes out of scope while still loaded and shown; afterwards the runtime lists only the
// fixture's three windows.
TEST_F(WindowTest, AWindowStillLoadedAtTheEndIsDestroyedCleanly)
{
    {
        DemoForm last{QStringLiteral("last")};
        last.show();
        last.Cell(21).caption = QStringLiteral("x");
        ASSERT_TRUE(last.loaded());
    }
    EXPECT_EQ(rt().forms().count(), 3); // main, dialog, inner
}

TEST_F(WindowTest, AWindowUnloadedInItsOwnLoadRaisesErrorInsteadOfCrashing)
{
    const std::vector<std::function<void()>> touches = {
        [this] { main.Label1().caption = "touched"; },
        [this] { main.Cell(1).caption = "touched"; },
        [this] { main.caption() = "touched"; },
        [this] { main.show(); },
    };
    // The window unloads itself in Form_Load, so each touch that needs it loaded raises error 364
    // and the window stays unloaded.
    main.react["Form_Load"] = [this] { main.unload(); };
    for (const auto& touch : touches) {
        int number = 0;
        try {
            touch();
        } catch (const vb::Error& e) {
            number = e.number();
        }
        EXPECT_EQ(number, 364);
        EXPECT_FALSE(main.loaded());
    }
    // With the handler gone, the reads load the window again with its design values, and the
    // failed show() leaves it hidden.
    main.react.clear();
    EXPECT_EQ(main.Label1().caption, "design");
    EXPECT_EQ(main.caption(), "Demo");
    EXPECT_FALSE(main.visible());
}
