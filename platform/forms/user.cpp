// What a person's actions do, event by event, each event through the dispatcher.
#include "platform/forms/runtime.h"
#include "platform/vb/text.h"

#include <algorithm>

namespace forms::user {

namespace {

bool focusable(Kind k)
{
    switch (k) {
    case Kind::TextBox:
    case Kind::CommandButton:
    case Kind::CheckBox:
    case Kind::OptionButton:
    case Kind::ComboBox:
    case Kind::ListBox:
    case Kind::VScrollBar:
    case Kind::MonthView:
    case Kind::FlexGrid:
    case Kind::DriveListBox:
    case Kind::DirListBox:
    case Kind::FileListBox:
        return true;
    default:
        return false;
    }
}

// Still part of its loaded window (not dropped by an unload meanwhile).
bool live(const Control& c)
{
    const auto& all = c.form().controls();
    return std::any_of(all.begin(), all.end(), [&c](const auto& p) { return p.get() == &c; });
}

// Runs a gesture's events; at the outermost level the end of the program stops it (false).
bool perform(const std::function<void()>& events)
{
    Runtime& rt = runtime();
    const bool outermost = !rt.busy();
    Runtime::Busy busy;
    try {
        events();
    } catch (const vb::EndProgram&) {
        if (!outermost) throw;
    }
    return !rt.ended();
}

// A gesture on a control: refused unless it accepts input; the focus moves first.
bool gesture(Control& c, bool moves_focus, const std::function<void()>& events)
{
    Runtime& rt = runtime();
    if (!rt.accepts_input(c)) return false;
    return perform([&] {
        if (moves_focus && focusable(c.kind()) && !c.has_focus()) rt.dispatch([&] { c.set_focus(); });
        if (live(c)) events();
    });
}

// Raises one event of a gesture unless an earlier one unloaded the control's window.
void event(Control& c, const std::function<void()>& raise)
{
    if (live(c)) runtime().dispatch(raise);
}

// The click proper: a check box toggles, an option button is set, others raise Click.
void press(Control& c)
{
    event(c, [&c] {
        if (c.kind() == Kind::CheckBox) {
            auto& box = static_cast<CheckBox&>(c);
            box.set_value(box.value() == 1 ? 0 : 1);
        } else if (c.kind() == Kind::OptionButton) {
            static_cast<OptionButton&>(c).set_value(true);
        } else {
            c.click();
        }
    });
}

// The key code of a typed character: the upper-case letter or the digit.
int key_code_of(QChar ch)
{
    const ushort u = ch.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') return u;
    switch (u) {
    case '\r':
    case '\n': return 13;
    case '\b': return 8;
    case '\t': return 9;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    default: return 0;
    }
}

// What a character that KeyPress let through does to a text box.
void apply_key(Control& c, int key_ascii)
{
    if (key_ascii == 0 || c.kind() != Kind::TextBox) return;
    auto& box = static_cast<TextBox&>(c);
    if (key_ascii == 8)
        box.backspace();
    else if (key_ascii == 13 && box.multi_line)
        box.input(QStringLiteral("\r\n")); // a single-line box ignores Enter
    else if (key_ascii >= 32)
        box.input(vb::chr(key_ascii));
}

void key_stroke(Control& c, int code, int shift, int key_ascii)
{
    event(c, [&] { c.key_down(code, shift); });
    if (key_ascii != 0) {
        event(c, [&] { c.key_press(key_ascii); });
        event(c, [&] { apply_key(c, key_ascii); });
    }
    event(c, [&] { c.key_up(code, shift); });
}

} // namespace

bool click(Control& c, double x, double y)
{
    return gesture(c, true, [&] {
        event(c, [&] { c.mouse_down(button_left, 0, x, y); });
        event(c, [&] { c.mouse_up(button_left, 0, x, y); });
        press(c);
    });
}

bool right_click(Control& c, double x, double y)
{
    return gesture(c, false, [&] {
        event(c, [&] { c.mouse_down(button_right, 0, x, y); });
        event(c, [&] { c.mouse_up(button_right, 0, x, y); });
    });
}

bool dbl_click(Control& c, double x, double y)
{
    return gesture(c, true, [&] {
        event(c, [&] { c.mouse_down(button_left, 0, x, y); });
        event(c, [&] { c.mouse_up(button_left, 0, x, y); });
        press(c);
        event(c, [&] { c.dbl_click(); });
        event(c, [&] { c.mouse_up(button_left, 0, x, y); });
    });
}

bool mouse_down(Control& c, int button, int shift, double x, double y)
{
    return gesture(c, button == button_left, [&] { event(c, [&] { c.mouse_down(button, shift, x, y); }); });
}

bool mouse_move(Control& c, int button, int shift, double x, double y)
{
    return gesture(c, false, [&] { event(c, [&] { c.mouse_move(button, shift, x, y); }); });
}

bool mouse_up(Control& c, int button, int shift, double x, double y)
{
    return gesture(c, false, [&] { event(c, [&] { c.mouse_up(button, shift, x, y); }); });
}

bool type(TextBox& c, const QString& text)
{
    return gesture(c, true, [&] {
        for (QChar ch : text) {
            // a handler may have moved the focus away or closed the window
            if (!live(c) || !c.has_focus() || !runtime().accepts_input(c)) break;
            const int code = key_code_of(ch);
            const int ascii = ch == QLatin1Char('\n') ? 13 : vb::asc(QString(ch));
            key_stroke(c, code, ch.isUpper() ? shift_shift : 0, ascii);
        }
    });
}

bool key(Control& c, int key_code, int shift)
{
    if (!focusable(c.kind())) return false; // keys reach only a control that can hold the focus
    // keys that also give a character: Backspace, Enter, Escape
    const int ascii = key_code == 8 || key_code == 13 || key_code == 27 ? key_code : 0;
    return gesture(c, true, [&] { key_stroke(c, key_code, shift, ascii); });
}

bool paste(TextBox& c, const QString& text)
{
    return gesture(c, true, [&] { event(c, [&] { c.input(text); }); });
}

bool choose(ListControl& c, int index)
{
    if (index < 0 || index >= c.list_count()) return false;
    if (c.kind() == Kind::ComboBox && static_cast<ComboBox&>(c).locked) return false;
    return gesture(c, true, [&] { event(c, [&] { c.set_list_index(index); }); });
}

bool mark(ListBox& c, int index)
{
    if (c.multi_select == 0 || index < 0 || index >= c.list_count()) return false;
    return gesture(c, true, [&] {
        event(c, [&] {
            c.set_selected(index, !c.selected(index));
            c.click();
        });
    });
}

bool choose_drive(DriveListBox& c, const QString& drive)
{
    if (!c.drives.contains(drive)) return false;
    return gesture(c, true, [&] { event(c, [&] { c.set_drive(drive); }); });
}

bool open_folder(DirListBox& c, const QString& path)
{
    if (!c.can_open(path)) return false;
    return gesture(c, true, [&] { event(c, [&] { c.set_path(path); }); });
}

bool scroll(VScrollBar& c, int value)
{
    if (value < std::min(c.min(), c.max()) || value > std::max(c.min(), c.max())) return false;
    return gesture(c, true, [&] { event(c, [&] { c.set_value(value); }); });
}

bool pick_date(MonthView& c, const QDate& d)
{
    if (!d.isValid() || d < c.min_date || d > c.max_date) return false;
    return gesture(c, true, [&] {
        event(c, [&] {
            c.set_value(d);
            c.date_click(d);
        });
    });
}

bool menu(Menu& item)
{
    Runtime& rt = runtime();
    if (!rt.accepts_input(item.form()) || item.is_separator()) return false;
    // the item and every menu above it must be there and enabled (a hidden menu is a popup's)
    for (const Control* p = &item; p; p = p->container)
        if (!p->visible || !p->enabled) return false;
    return perform([&] { event(item, [&] { item.click(); }); });
}

bool close(Form& f)
{
    Runtime& rt = runtime();
    if (!rt.accepts_input(f) || !f.control_box()) return false; // no close button
    return perform([&] { rt.dispatch([&] { f.close_requested(); }); });
}

bool focus(Control& c)
{
    if (!focusable(c.kind())) return false;
    return gesture(c, true, [] {});
}

} // namespace forms::user
