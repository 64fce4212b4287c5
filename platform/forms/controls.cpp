/*
 * Runs the controls of the form runtime. Each event method calls the handler set for it, if any,
 * inside a Runtime::Busy scope. Property setters check their ranges with vb::raise and fire change
 * or click only when the value really changes. A list can hold a LineSource whose lines are built
 * on demand until the first edit copies them into stored items. Focus is kept both in the runtime
 * and per form, timers register with the runtime, and the drive, folder and file lists read the
 * file system through sys.
 */
#include "platform/forms/controls.h"

#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/drives.h"
#include "platform/system/files.h"
#include "platform/vb/error.h"

#include <QDir>
#include <algorithm>

namespace forms {

namespace {

// Runs an event handler, if the design set one; the control outlives the call even when its
// window unloads meanwhile.
template <class F, class... A>
void raise_event(const F& handler, A&&... args)
{
    if (!handler) return;
    Runtime::Busy busy;
    handler(std::forward<A>(args)...);
}

// A folder path without a trailing "/" (the root stays "/").
QString folder_path(const QString& p)
{
    // ".." may not lead out of a list's root
    return p.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(p));
}

} // namespace

void raise_missing_element() { vb::raise(340); }

// ---------------------------------------------------------------------------- Control

Control::Control(Form& form, QString name, int index, Control* container)
    : container(container), form_(&form), name_(std::move(name)), index_(index)
{
}

Control::~Control()
{
    // Clears the runtime's focus so it never points at a destroyed control.
    if (runtime().focused == this) runtime().focused = nullptr;
}

// The event methods differ only in the handler and arguments passed on, so key handlers can change
// key_ascii or key_code through the reference.
void Control::click() { raise_event(on_click); }
void Control::dbl_click() { raise_event(on_dbl_click); }
void Control::change() { raise_event(on_change); }
void Control::mouse_down(int b, int s, double x, double y) { raise_event(on_mouse_down, b, s, x, y); }
void Control::mouse_move(int b, int s, double x, double y) { raise_event(on_mouse_move, b, s, x, y); }
void Control::mouse_up(int b, int s, double x, double y) { raise_event(on_mouse_up, b, s, x, y); }
void Control::key_press(int& key_ascii) { raise_event(on_key_press, key_ascii); }
void Control::key_down(int& key_code, int shift) { raise_event(on_key_down, key_code, shift); }
void Control::key_up(int& key_code, int shift) { raise_event(on_key_up, key_code, shift); }
void Control::got_focus() { raise_event(on_got_focus); }
void Control::lost_focus() { raise_event(on_lost_focus); }
void Control::drag_over(Control& source, double x, double y, int state)
{
    raise_event(on_drag_over, source, x, y, state);
}

// The form remembers this control as its focused one even when the runtime focus is already here.
void Control::set_focus()
{
    Runtime& rt = runtime();
    form_->focused_ = this;
    Control* old = rt.focused;
    // Focusing the focused control again fires neither lost_focus nor got_focus.
    if (old == this) return;
    rt.focused = this;
    if (old) old->lost_focus();
    // a LostFocus handler may have sent the focus elsewhere
    if (rt.focused == this) got_focus();
}

bool Control::has_focus() const { return runtime().focused == this; }

void Control::move(double l, double t)
{
    left = l;
    top = t;
}

void Control::move(double l, double t, double w, double h)
{
    move(l, t);
    width = w;
    height = h;
}

// Any hidden container up the chain hides the control, and so does a hidden form.
bool Control::shown() const
{
    for (const Control* c = this; c; c = c->container)
        if (!c->visible) return false;
    return form_->p_.visible;
}

// Uses the same chain walk as shown(), applied to enabled.
bool Control::input_enabled() const
{
    for (const Control* c = this; c; c = c->container)
        if (!c->enabled) return false;
    return form_->p_.enabled;
}

// ---------------------------------------------------------------------------- TextBox

TextBox::TextBox(Form& f, QString n, int i, Control* c) : Control(f, std::move(n), i, c)
{
    back_color = window_white;
}

void TextBox::set_text(const QString& t)
{
    // Setting the same text fires no change. New text resets the selection to 0, 0, so a caller
    // that wants the text selected sets sel_start and sel_length afterwards.
    if (t == text_) return;
    text_ = t;
    sel_start = 0;
    sel_length = 0;
    change();
}

QString TextBox::sel_text() const
{
    // Clamps a stale selection to the text. For example, sel_start 9 on a 5-character text gives
    // an empty string.
    const int start = std::clamp(sel_start, 0, int(text_.size()));
    return text_.mid(start, std::clamp(sel_length, 0, int(text_.size()) - start));
}

// Replaces the selection with s, the way typing or pasting does.
void TextBox::input(const QString& s)
{
    if (locked) return;
    const int start = std::clamp(sel_start, 0, int(text_.size()));
    const int length = std::clamp(sel_length, 0, int(text_.size()) - start);
    QString insert = s;
    if (max_length > 0) {
        // Room counts the text that stays once the selection is gone. With max_length 10, 8
        // characters and 2 selected, room is 4, so typing "abcdef" inserts "abcd".
        const int room = std::max(0, max_length - int(text_.size() - length));
        if (insert.size() > room) insert = s.left(room);
        // a line end is not split
        if (insert.endsWith(QLatin1Char('\r')) && s.mid(insert.size(), 1) == QStringLiteral("\n"))
            insert.chop(1);
    }
    // An empty s with a selection deletes the selection. Input cut to nothing by max_length leaves
    // the text and the selection as they were.
    if (insert.isEmpty() && (length == 0 || !s.isEmpty())) return;
    const QString t = text_.left(start) + insert + text_.mid(start + length);
    // The caret ends after the inserted text.
    sel_start = start + int(insert.size());
    sel_length = 0;
    // Replacing a selection with identical text moves the caret but fires no change.
    if (t == text_) return;
    text_ = t;
    change();
}

// Removes the selection if there is one, or else the character before the caret. At position 0
// with no selection it does nothing.
void TextBox::backspace()
{
    if (locked) return;
    const int start = std::clamp(sel_start, 0, int(text_.size()));
    const int length = std::clamp(sel_length, 0, int(text_.size()) - start);
    if (length == 0 && start == 0) return;
    const int from = length > 0 ? start : start - 1;
    text_.remove(from, length > 0 ? length : 1);
    sel_start = from;
    sel_length = 0;
    change();
}

// ---------------------------------------------------------------------------- CheckBox, OptionButton

void CheckBox::set_value(int v)
{
    // Only 0, 1 and 2 are accepted, and click fires only when the value changes.
    if (v < 0 || v > 2) vb::raise(380);
    if (v == value_) return;
    value_ = v;
    click();
}

// Setting true clears every other option button with the same container and then fires click, even
// if this button was already set. Setting false only clears it.
void OptionButton::set_value(bool v)
{
    value_ = v;
    if (!v) return;
    for (const auto& c : form().controls()) {
        if (c.get() != this && c->kind() == Kind::OptionButton && c->container == container)
            static_cast<OptionButton*>(c.get())->value_ = false;
    }
    click();
}

// ---------------------------------------------------------------------------- list and combo boxes

namespace {
// Each change of any list takes the next number, so equal revisions mean identical list states.
quint64 lines_changes = 0; // over every list, so that no two states share a number
} // namespace

void ListControl::changed_lines() { revision_ = ++lines_changes; }

// make_lines first turns a lazy source into stored items, so the insert works on real items.
void ListControl::add_item(const QString& item, int at)
{
    make_lines();
    if (at < -1 || at > list_count()) vb::raise(5);
    if (at == -1) {
        at = list_count();
        if (sorted) {
            // upper_bound compares case-insensitively and places a new item after its equals. With
            // "a", "B", "c", adding "b" lands at index 2.
            at = int(std::upper_bound(items_.begin(), items_.end(), item,
                                      [](const QString& a, const QString& b) {
                                          return a.compare(b, Qt::CaseInsensitive) < 0;
                                      }) -
                     items_.begin());
        }
    }
    items_.insert(at, item);
    selected_.insert(at, false);
    // item_data can be shorter than the items, for example after add_lines cleared it. Resizing to
    // one less before the insert makes both lengths equal.
    item_data.resize(items_.size() - 1);
    item_data.insert(at, 0);
    // Keeps the same item current when the insert comes before or at it.
    if (index_ >= at) ++index_;
    changed_lines();
}

// A null or empty source adds nothing. A sorted or already filled list copies each line through
// add_item. Only an empty unsorted list keeps the source and builds lines when they are read.
void ListControl::add_lines(std::shared_ptr<const LineSource> lines)
{
    if (!lines || lines->count() == 0)
        return;
    if (sorted || list_count() > 0) {
        for (int i = 0; i < lines->count(); ++i)
            add_item(lines->line(i));
        return;
    }
    lines_ = std::move(lines);
    selected_.fill(false, lines_->count());
    item_data.clear();
    changed_lines();
}

void ListControl::make_lines()
{
    if (!lines_)
        return;
    // Moves the source into a local, so lines_ is empty and list_count reads items_ from here on.
    const std::shared_ptr<const LineSource> lines = std::move(lines_);
    lines_.reset();
    items_.reserve(lines->count());
    for (int i = 0; i < lines->count(); ++i)
        items_ << lines->line(i);
    item_data.resize(items_.size());
}

void ListControl::remove_item(int i)
{
    make_lines();
    if (i < 0 || i >= list_count()) vb::raise(5);
    items_.removeAt(i);
    selected_.removeAt(i);
    // item_data may be shorter than the items, so it is only trimmed where it reaches i.
    if (i < item_data.size()) item_data.removeAt(i);
    // Removing the current item leaves no current item. Removing one above it moves the index down
    // by one.
    if (index_ == i)
        index_ = -1;
    else if (index_ > i)
        --index_;
    changed_lines();
}

void ListControl::clear()
{
    items_.clear();
    lines_.reset();
    selected_.clear();
    item_data.clear();
    index_ = -1;
    changed_lines();
}

QString ListControl::list(int i) const
{
    // Out of range gives a null string, not an error. A lazy line is built anew on each call.
    if (i < 0 || i >= list_count()) return QString();
    return lines_ ? lines_->line(i) : items_[i];
}

void ListControl::set_list(int i, const QString& s)
{
    make_lines();
    if (i < 0 || i >= list_count()) vb::raise(381);
    items_[i] = s;
    changed_lines();
}

// Accepts -1 for no selection and fires click even when the index is unchanged.
void ListControl::set_list_index(int i)
{
    if (i < -1 || i >= list_count()) vb::raise(380);
    index_ = i;
    click();
}

// The current item's text, or else the free text typed.
QString ComboBox::text() const { return index_ >= 0 ? list(index_) : free_text_; }

void ComboBox::set_text(const QString& t)
{
    // Any style other than 2 takes free text and drops the current item.
    if (style != 2) {
        free_text_ = t;
        index_ = -1;
        return;
    }
    // a drop-down list takes only one of its items
    for (int i = 0; i < list_count(); ++i) {
        // The first item that equals t ignoring case becomes current. No match raises the
        // read-only error.
        if (items_[i].compare(t, Qt::CaseInsensitive) == 0) {
            set_list_index(i);
            return;
        }
    }
    throw vb::Error(383, QStringLiteral("'Text' property is read-only"));
}

bool ListBox::selected(int i) const
{
    if (i < 0 || i >= list_count()) vb::raise(381);
    // A multi-select list reads its flags, and a single-select list reads whether i is the current
    // index.
    return multi_select ? selected_[i] : i == index_;
}

void ListBox::set_selected(int i, bool s)
{
    if (i < 0 || i >= list_count()) vb::raise(381);
    // In single-select mode, true selects through set_list_index, which fires click. False clears
    // only when i was current.
    if (multi_select)
        selected_[i] = s;
    else if (s)
        set_list_index(i);
    else if (i == index_)
        index_ = -1;
}

// ---------------------------------------------------------------------------- VScrollBar

void VScrollBar::set_min(int m)
{
    // Both bounds must fit in 16 bits, like value.
    if (m < -32768 || m > 32767) vb::raise(380);
    min_ = m;
    clamp();
}

void VScrollBar::set_max(int m)
{
    if (m < -32768 || m > 32767) vb::raise(380);
    max_ = m;
    clamp();
}

void VScrollBar::set_value(int v)
{
    // The value must lie between min and max in whichever order they stand.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) vb::raise(380);
    if (v == value_) return;
    value_ = v;
    change();
}

void VScrollBar::clamp()
{
    // max may lie below min: the bar then runs backwards
    const int v = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    if (v == value_) return;
    value_ = v;
    change();
}

// ---------------------------------------------------------------------------- Timer

Timer::Timer(Form& f, QString n, int i, Control* c) : Control(f, std::move(n), i, c)
{
    // Timers register with the runtime so the front end can drive them, and the destructor removes
    // them.
    runtime().timers_.push_back(this);
}

Timer::~Timer() { runtime().remove_timer(this); }

void Timer::set_interval(int ms)
{
    // Outside 0..65535 raises, and each new interval is passed on to the front end.
    if (ms < 0 || ms > 65535) vb::raise(380);
    interval_ = ms;
    runtime().front_end().timer_changed(*this);
}

void Timer::set_enabled(bool on)
{
    if (on == enabled) return;
    enabled = on;
    runtime().front_end().timer_changed(*this);
}

void Timer::tick()
{
    // A tick that arrives while the handler still runs is dropped, not queued.
    if (running_ || !on_timer) return;
    Runtime::Busy busy; // declared first: this timer outlives the flag's reset
    running_ = true;
    // Resets running_ even when the handler throws, so the timer doesn't stay stuck.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    runtime().dispatch(on_timer);
}

// ---------------------------------------------------------------------------- Menu

QVector<Menu*> Menu::items() const
{
    // Lists the direct submenus in the form's control order.
    QVector<Menu*> out;
    for (const auto& c : form().controls())
        if (c->container == this && c->kind() == Kind::Menu) out.push_back(static_cast<Menu*>(c.get()));
    return out;
}

// ---------------------------------------------------------------------------- drive, dir, file lists

DriveListBox::DriveListBox(Form& f, QString n, int i, Control* c)
    : Control(f, std::move(n), i, c), drives(sys::drive_roots()), drive_(sys::drive_of(sys::program_folder()))
{
    back_color = window_white;
}

void DriveListBox::set_drive(const QString& d)
{
    // Only a drive from the list read at construction is accepted.
    if (!drives.contains(d)) vb::raise(68);
    if (d == drive_) return;
    drive_ = d;
    change();
}

// The path must exist and, when root is set, be the root or lie inside it. The added "/" keeps
// "/data2" from passing as inside root "/data".
bool DirListBox::can_open(const QString& p) const
{
    const QString path = folder_path(p);
    if (!sys::dir_exists(path)) return false;
    if (root.isEmpty()) return true;
    const QString r = folder_path(root);
    return path == r || path.startsWith(r == QStringLiteral("/") ? r : r + QLatin1Char('/'));
}

void DirListBox::set_path(const QString& p)
{
    const QString path = folder_path(p);
    if (!can_open(path)) vb::raise(76);
    // The path is compared after normalizing, so "/a/b/" and "/a/b" count as the same and fire no
    // change.
    if (path == path_) return;
    path_ = path;
    change();
}

QStringList DirListBox::list() const
{
    if (path_.isEmpty()) return {};
    QStringList out;
    // Returns full paths of the subfolders, sorted by name ignoring case, without "." and "..".
    const QString prefix = path_ == QStringLiteral("/") ? path_ : path_ + QLatin1Char('/');
    const auto names = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                             QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names) out << prefix + n;
    return out;
}

void FileListBox::set_path(const QString& p)
{
    const QString path = folder_path(p);
    if (!sys::dir_exists(path)) vb::raise(76);
    const bool changed = path != path_;
    // The file list is read again even for the same folder, but change fires only for a new one.
    path_ = path;
    refresh();
    if (changed) change();
}

void FileListBox::set_pattern(const QString& p)
{
    pattern = p;
    // A pattern set before any path is kept and used by the first set_path.
    if (!path_.isEmpty()) refresh();
}

void FileListBox::refresh()
{
    clear();
    if (path_.isEmpty()) return;
    // Goes through clear and add_item, so a sorted list sorts the files and the revision moves.
    for (const QString& f : sys::list_files(path_, pattern)) add_item(f);
}

// ---------------------------------------------------------------------------- CommonDialog

void CommonDialog::show_printer()
{
    // Raises only when the dialog reports no printer choice and cancel_error is set.
    if (!runtime().front_end().printer_dialog(*this) && cancel_error) vb::raise(32755);
}

} // namespace forms
