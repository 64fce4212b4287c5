/*
 * A test window that makes one control of each kind in design(), including sparse arrays and
 * controls in a frame or a hidden popup, and hooks every control event through wire() to note().
 * note() appends "Name.Event" or "Name(index).Event", plus an argument when given, to log and then
 * runs any reaction stored under that exact key in react. FormsTest resets the runtime and
 * headless front end and fixes the clock, so tests see a fixed today.
 */
#pragma once
// A small window with one control of each kind; every event is written to `log`, and a test
// may hang a reaction on any "Control.Event" key.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace demo {

class DemoForm : public forms::Form {
public:
    explicit DemoForm(const QString& name = QStringLiteral("demo")) : Form(name) {}

    // Form-level fields: unload does not reset them.
    QStringList log;
    // Form_Unload copies this into its cancel argument, so a test can make an unload be refused by
    // setting it nonzero.
    int unload_cancel = 0;
    // Raised only by procedure(), letting a test call into the window without reaching any
    // control.
    int counter = 0;
    // note() looks keys up without the argument text, so "Text1.KeyPress" fires for every key.
    std::map<QString, std::function<void()>> react;     // "Command1.Click" -> reaction
    // Runs before the KeyPress is logged and takes the key by reference, so the log shows the key
    // as the filter left it.
    std::function<void(int& key_ascii)> key_filter;     // Text1's KeyPress
    void procedure() { ++counter; }                    // touches no control

    FORMS_CONTROL(Label, Label1)
    FORMS_ARRAY(Label, Cell)                  // sparse: 1, 2, 3, 21, 22
    FORMS_CONTROL(Frame, Frame1)
    FORMS_CONTROL(TextBox, Text1)             // in Frame1, at most 5 characters
    FORMS_CONTROL(TextBox, Text2)             // several lines
    FORMS_CONTROL(CommandButton, Command1)
    FORMS_CONTROL(CommandButton, Command2)
    FORMS_ARRAY(OptionButton, Option1)        // 0 and 1 in Frame1, 2 on the window
    FORMS_CONTROL(CheckBox, Check1)
    FORMS_CONTROL(ComboBox, Combo1)
    FORMS_CONTROL(ListBox, List1)
    FORMS_CONTROL(Image, Image1)
    FORMS_CONTROL(Shape, Shape1)
    FORMS_CONTROL(Line, Line1)
    FORMS_CONTROL(VScrollBar, VScroll1)
    FORMS_CONTROL(Timer, Timer1)
    FORMS_CONTROL(Menu, mnudatei)             // menu bar
    FORMS_CONTROL(Menu, mnuneu)
    FORMS_CONTROL(Menu, mnuaus)               // popup only: hidden
    FORMS_ARRAY(Menu, mnuitem)                // 1, 5 (disabled), 9
    FORMS_CONTROL(MonthView, MonthView1)
    FORMS_CONTROL(FlexGrid, Grid1)
    FORMS_CONTROL(DriveListBox, Drive1)
    FORMS_CONTROL(DirListBox, Dir1)
    FORMS_CONTROL(FileListBox, File1)
    FORMS_CONTROL(CommonDialog, Dialog1)

protected:
    void design() override
    {
        caption() = QStringLiteral("Demo");
        width() = 6000;
        make(Label1_, QStringLiteral("Label1")).caption = QStringLiteral("design");
        // Only these five indices are made, which gives the sparse array whose bounds and gaps the
        // tests check.
        for (int i : {1, 2, 3, 21, 22}) make(Cell_, QStringLiteral("Cell"), i).caption = QString::number(i);
        forms::Frame& frame = make(Frame1_, QStringLiteral("Frame1"));
        forms::TextBox& t1 = make(Text1_, QStringLiteral("Text1"), &frame);
        t1.max_length = 5;
        make(Text2_, QStringLiteral("Text2")).multi_line = true;
        make(Command1_, QStringLiteral("Command1")).caption = QStringLiteral("OK");
        make(Command2_, QStringLiteral("Command2"));
        make(Option1_, QStringLiteral("Option1"), 0, &frame);
        make(Option1_, QStringLiteral("Option1"), 1, &frame);
        make(Option1_, QStringLiteral("Option1"), 2);
        make(Check1_, QStringLiteral("Check1"));
        forms::ComboBox& combo = make(Combo1_, QStringLiteral("Combo1"));
        for (const char* s : {"15", "30", "45"}) combo.add_item(QString::fromLatin1(s));
        forms::ListBox& list = make(List1_, QStringLiteral("List1"));
        for (const char* s : {"eins", "zwei", "drei"}) list.add_item(QString::fromLatin1(s));
        make(Image1_, QStringLiteral("Image1"));
        make(Shape1_, QStringLiteral("Shape1"));
        make(Line1_, QStringLiteral("Line1"));
        // Gives the scroll bar its range 0..10.
        make(VScroll1_, QStringLiteral("VScroll1")).set_max(10);
        forms::Timer& timer = make(Timer1_, QStringLiteral("Timer1"));
        // Timers get their event here, since wire() does not set on_timer.
        timer.on_timer = [this] { note(QStringLiteral("Timer1.Timer")); };
        timer.set_enabled(false);
        timer.set_interval(100);
        forms::Menu& datei = make(mnudatei_, QStringLiteral("mnudatei"));
        make(mnuneu_, QStringLiteral("mnuneu"), &datei);
        forms::Menu& popup = make(mnuaus_, QStringLiteral("mnuaus"));
        // The popup menu is hidden, and its items 1, 5 and 9 are made as its children.
        popup.visible = false;
        for (int i : {1, 5, 9}) make(mnuitem_, QStringLiteral("mnuitem"), i, &popup).caption = QString::number(i);
        mnuitem_(5).enabled = false;
        make(MonthView1_, QStringLiteral("MonthView1"));
        make(Grid1_, QStringLiteral("Grid1"));
        make(Drive1_, QStringLiteral("Drive1"));
        make(Dir1_, QStringLiteral("Dir1"));
        make(File1_, QStringLiteral("File1"));
        make(Dialog1_, QStringLiteral("Dialog1"));
        // Runs after every control is made, so each control in controls(), array elements
        // included, gets the handlers.
        for (const auto& c : controls()) wire(*c);
    }
    void Form_Load() override { note(QStringLiteral("Form_Load")); }
    void Form_Unload(int& cancel) override
    {
        note(QStringLiteral("Form_Unload"));
        cancel = unload_cancel;
    }
    void Form_Activate() override { note(QStringLiteral("Form_Activate")); }
    void Form_Resize() override { note(QStringLiteral("Form_Resize")); }

private:
    void note(const QString& entry, const QString& args = QString())
    {
        // An argument is joined with one space, for example "Command1.MouseDown 1".
        log << (args.isEmpty() ? entry : entry + QLatin1Char(' ') + args);
        auto it = react.find(entry);
        if (it != react.end()) {
            // The reaction is copied before it runs so its function stays alive even if it
            // replaces or erases its own entry in react.
            auto reaction = it->second; // may unload this window
            reaction();
        }
    }
    void wire(forms::Control& c)
    {
        // Array elements carry their index in the event name, for example "Option1(2)", while
        // single controls use the bare name.
        const QString n = c.index() < 0 ? c.name() : QStringLiteral("%1(%2)").arg(c.name()).arg(c.index());
        auto ev = [this, n](const char* e) { return n + QLatin1Char('.') + QLatin1String(e); };
        c.on_click = [=, this] { note(ev("Click")); };
        c.on_dbl_click = [=, this] { note(ev("DblClick")); };
        c.on_change = [=, this] { note(ev("Change")); };
        c.on_got_focus = [=, this] { note(ev("GotFocus")); };
        c.on_lost_focus = [=, this] { note(ev("LostFocus")); };
        // Only the button is logged; shift state and position are dropped.
        c.on_mouse_down = [=, this](int b, int, double, double) { note(ev("MouseDown"), QString::number(b)); };
        c.on_mouse_up = [=, this](int b, int, double, double) { note(ev("MouseUp"), QString::number(b)); };
        c.on_key_down = [=, this](int& k, int) { note(ev("KeyDown"), QString::number(k)); };
        c.on_key_up = [=, this](int& k, int) { note(ev("KeyUp"), QString::number(k)); };
        c.on_key_press = [=, this](int& k) {
            if (key_filter) key_filter(k);
            note(ev("KeyPress"), QString::number(k));
        };
        // Month views also log DateClick with the date as a dd.MM.yyyy text.
        if (c.kind() == forms::Kind::MonthView)
            static_cast<forms::MonthView&>(c).on_date_click = [=, this](const QDate& d) {
                note(ev("DateClick"), cal::short_date(d));
            };
    }
};

// Resets the runtime and the headless front end around each test; the clock stands at a
// fixed moment.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a reset runtime with no error sink, no front-end drivers and no
        // message boxes left from an earlier test.
        forms::runtime().reset();
        forms::runtime().error_sink = nullptr;
        forms::headless().clear_drivers();
        forms::headless().message_boxes.clear();
        // Tests that read the month view's starting value rely on this fixed 15 May 2024, 08:00.
        cal::set_now(QDateTime(QDate(2024, 5, 15), QTime(8, 0)));
    }
    // The runtime is reset again afterwards, so windows loaded by a test do not outlive it.
    void TearDown() override { forms::runtime().reset(); }

    static forms::Headless& fe() { return forms::headless(); }
    static forms::Runtime& rt() { return forms::runtime(); }
};

} // namespace demo
