#pragma once
// Windows and controls as plain objects: properties, events, control arrays.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <map>
#include <memory>

namespace forms {

using Colour = qint32; // red + 256 * green + 65536 * blue

constexpr Colour button_face = 15790320;   // RGB(240, 240, 240)
constexpr Colour window_white = 16777215;
constexpr Colour window_text = 0;

enum class Kind {
    Label, CommandButton, TextBox, CheckBox, OptionButton, ComboBox, ListBox, Frame,
    Image, Shape, Line, VScrollBar, Timer, Menu, MonthView, FlexGrid,
    DriveListBox, DirListBox, FileListBox, CommonDialog
};

class Form;

// Mouse buttons and shift states as the platform numbers them.
enum { button_left = 1, button_right = 2, button_middle = 4 };
enum { shift_shift = 1, shift_ctrl = 2, shift_alt = 4 };

class Control {
public:
    Control(Form& form, QString name, int index, Control* container);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual Kind kind() const = 0;
    Form& form() const { return *form_; }
    const QString& name() const { return name_; }
    int index() const { return index_; } // -1 when not in an array
    Control* container = nullptr;        // the frame or menu it sits in; nullptr: the form
    // The scroll bar that the mouse wheel over this container and its controls moves (a
    // grid and its time bar); nullptr: none.
    Control* wheel_bar = nullptr;

    double left = 0, top = 0, width = 0, height = 0; // twips
    bool visible = true;
    bool enabled = true;
    QString tag;
    QString tool_tip_text;
    QString font_name = QStringLiteral("MS Sans Serif");
    double font_size = 8.25;
    bool font_bold = false;
    bool font_italic = false;
    bool font_underline = false;
    Colour back_color = button_face;
    Colour fore_color = window_text;
    int mouse_pointer = 0;
    int tab_index = 0;

    // Event handlers, set by the form's design.
    std::function<void()> on_click, on_dbl_click, on_change, on_got_focus, on_lost_focus;
    std::function<void(int button, int shift, double x, double y)> on_mouse_down, on_mouse_move,
        on_mouse_up;
    std::function<void(int& key_ascii)> on_key_press;
    std::function<void(int& key_code, int shift)> on_key_down, on_key_up;
    std::function<void(Control& source, double x, double y, int state)> on_drag_over;

    // Raise an event (as code or the front end does; no checks).
    void click();
    void dbl_click();
    void change();
    void mouse_down(int button, int shift, double x, double y);
    void mouse_move(int button, int shift, double x, double y);
    void mouse_up(int button, int shift, double x, double y);
    void key_press(int& key_ascii);
    void key_down(int& key_code, int shift);
    void key_up(int& key_code, int shift);
    void got_focus();
    void lost_focus();
    void drag_over(Control& source, double x, double y, int state);

    void set_focus();        // moves the focus here (LostFocus of the old control, GotFocus)
    bool has_focus() const;
    void move(double l, double t);
    void move(double l, double t, double w, double h);
    // Visible and enabled with every container, on a visible form.
    bool shown() const;
    bool input_enabled() const;

private:
    Form* form_;
    QString name_;
    int index_;
};

class Label : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::Label; }
    QString caption;
    int back_style = 1;   // 0 transparent, 1 opaque
    int alignment = 0;    // 0 left, 1 right, 2 centre
    int border_style = 0; // 0 none, 1 fixed single
    bool word_wrap = false;
    bool auto_size = false;
};

class CommandButton : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::CommandButton; }
    QString caption;
    int style = 0; // 0 standard, 1 graphical (back_color and picture used)
    QString picture;
    bool is_default = false;
    bool cancel = false;
};

class TextBox : public Control {
public:
    TextBox(Form& f, QString n, int i, Control* c);
    Kind kind() const override { return Kind::TextBox; }
    const QString& text() const { return text_; }
    void set_text(const QString& t); // raises Change when it differs; the caret goes to 0
    bool locked = false;
    int max_length = 0; // 0: no limit
    bool multi_line = false;
    QString password_char;
    int scroll_bars = 0;
    int alignment = 0;
    int border_style = 1;
    int sel_start = 0;
    int sel_length = 0;
    QString sel_text() const;
    // What typing or pasting does: replaces the selection with s (as much as max_length
    // leaves room for), caret after it; nothing when locked. Change when the text changes.
    void input(const QString& s);
    // Backspace: deletes the selection, or the character before the caret.
    void backspace();

private:
    QString text_;
};

class CheckBox : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::CheckBox; }
    QString caption;
    int style = 0; // 0 standard, 1 graphical (drawn as a push button)
    QString picture;
    int alignment = 0;
    int value() const { return value_; }
    void set_value(int v); // 0 unchecked, 1 checked, 2 grey; raises Click when it changes

private:
    int value_ = 0;
};

class OptionButton : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::OptionButton; }
    QString caption;
    bool value() const { return value_; }
    // Setting true clears the other options of the same container and raises Click.
    void set_value(bool v);

private:
    bool value_ = false;
};

// Lines of a list made when they are read: count() lines, line(i) the i-th (0-based).
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual int count() const = 0;
    virtual QString line(int i) const = 0;
};

// Shared by combo and list boxes.
class ListControl : public Control {
public:
    ListControl(Form& f, QString n, int i, Control* c) : Control(f, std::move(n), i, c)
    {
        back_color = window_white;
    }
    void add_item(const QString& item, int at = -1);
    // Appends the source's lines as add_item does one by one; an unsorted list that is empty
    // makes them only when they are read (any other change to the list makes them all first).
    void add_lines(std::shared_ptr<const LineSource> lines);
    void remove_item(int i);
    void clear();
    int list_count() const { return lines_ ? lines_->count() : int(items_.size()); }
    QString list(int i) const;           // "" outside
    void set_list(int i, const QString&); // error 381 outside
    int list_index() const { return index_; }
    void set_list_index(int i); // -1 .. count-1 (else error 380); raises Click
    // A number that changes with every change of the lines and is never the same for two
    // states of any lists (for those who show them).
    quint64 lines_revision() const { return revision_; }
    QVector<long> item_data;
    bool sorted = false;

protected:
    // The lines of a source as items.
    void make_lines();
    void changed_lines();
    QStringList items_;
    std::shared_ptr<const LineSource> lines_; // the lines when they are made on demand
    QVector<bool> selected_; // per item (multi-select list boxes)
    int index_ = -1;
    quint64 revision_ = 0;
};

class ComboBox : public ListControl {
public:
    using ListControl::ListControl;
    Kind kind() const override { return Kind::ComboBox; }
    int style = 2;     // 0 drop-down combo, 2 drop-down list
    bool locked = false;
    QString text() const;
    void set_text(const QString& t);

private:
    QString free_text_;
};

class ListBox : public ListControl {
public:
    using ListControl::ListControl;
    Kind kind() const override { return Kind::ListBox; }
    int multi_select = 0; // 0 none, 1 simple, 2 extended
    // A line longer than the box goes on in the rows below it, broken between words (the line
    // itself stays one item); otherwise it is cut at the box's right side.
    bool wrap_items = false;
    bool selected(int i) const;
    void set_selected(int i, bool s);
    int top_index = 0;
    QString text() const { return list(list_index()); }
};

class Frame : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::Frame; }
    QString caption;
    int border_style = 1;
};

class Image : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::Image; }
    QString picture; // the name of one of the program's pictures; "" none
    bool stretch = false;
};

class Shape : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::Shape; }
    int shape = 0; // 0 rectangle, 2 oval, 3 circle, 4 rounded rectangle
    int fill_style = 1; // 0 solid, 1 transparent
    Colour fill_color = 0;
    Colour border_color = 0;
    int border_width = 1;
    int border_style = 1;
};

class Line : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::Line; }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour border_color = 0;
    int border_width = 1;
};

class VScrollBar : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::VScrollBar; }
    int min() const { return min_; }
    int max() const { return max_; }
    int value() const { return value_; }
    void set_min(int m);
    void set_max(int m);   // clamps the value (Change when it moves)
    void set_value(int v); // error 380 outside min..max; Change when it differs
    int large_change = 1;
    int small_change = 1;

private:
    void clamp();
    int min_ = 0, max_ = 32767, value_ = 0;
};

class Timer : public Control {
public:
    Timer(Form& f, QString n, int i, Control* c);
    ~Timer() override;
    Kind kind() const override { return Kind::Timer; }
    int interval() const { return interval_; }
    bool is_enabled() const { return enabled; }
    void set_interval(int ms); // restarts the countdown
    void set_enabled(bool on); // restarts the countdown when switched on (not when already on)
    std::function<void()> on_timer;
    void tick(); // runs the handler unless it is already running
    bool running() const { return running_; }

private:
    int interval_ = 0;
    bool running_ = false;
};

class Menu : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::Menu; }
    QString caption;
    bool checked = false;
    QString shortcut;
    bool is_separator() const { return caption == QStringLiteral("-"); }
    // Items directly below this menu, in design order.
    QVector<Menu*> items() const;
};

class MonthView : public Control {
public:
    MonthView(Form& f, QString n, int i, Control* c);
    Kind kind() const override { return Kind::MonthView; }
    QDate value() const { return value_; }
    void set_value(const QDate& d); // error 380 outside min..max
    QDate min_date, max_date;
    int week() const;
    int year() const { return value_.year(); }
    int month() const { return value_.month(); }
    int day() const { return value_.day(); }
    int day_of_week() const; // 1 Sunday .. 7 Saturday
    void set_year(int y);
    void set_month(int m);
    void set_day(int d);
    void set_day_of_week(int dow); // moves the value within its week (Sunday first)
    // Moves the value to the same weekday of the Sunday-first week whose Monday lies in ISO
    // week w of year(); error 380 for a week the year does not have.
    void set_week(int w);
    bool show_week_numbers = true;
    int start_of_week = 2; // Monday
    std::function<void(const QDate&)> on_date_click;
    void date_click(const QDate& d);

private:
    QDate value_;
};

class FlexGrid : public Control {
public:
    FlexGrid(Form& f, QString n, int i, Control* c);
    Kind kind() const override { return Kind::FlexGrid; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    void set_rows(int r);
    void set_cols(int c);
    int fixed_rows = 1, fixed_cols = 1;
    QString text_matrix(int r, int c) const;
    void set_text_matrix(int r, int c, const QString& t);
    double col_width(int c) const;
    void set_col_width(int c, double w);
    double row_height(int r) const;
    void set_row_height(int r, double h);
    int col_alignment(int c) const;
    void set_col_alignment(int c, int a);
    int row() const { return row_; }
    int col() const { return col_; }
    void set_row(int r);
    void set_col(int c);
    // Properties of the current cell (row, col).
    QString text() const { return text_matrix(row_, col_); }
    void set_text(const QString& t) { set_text_matrix(row_, col_, t); }
    Colour cell_back_color() const;
    void set_cell_back_color(Colour c);
    Colour cell_fore_color() const;
    void set_cell_fore_color(Colour c);
    int cell_alignment() const;
    void set_cell_alignment(int a);
    bool cell_font_bold() const;
    void set_cell_font_bold(bool b);
    Colour back_color_fixed = button_face;
    Colour grid_color = 12632256;
    int scroll_bars = 3;

    struct Cell {
        QString text;
        Colour back = -1; // -1: the grid's colour
        Colour fore = -1;
        int alignment = -1;
        bool bold = false;
    };
    const Cell& cell(int r, int c) const;

private:
    Cell& cell_ref(int r, int c);
    void check(int r, int c) const;
    int rows_ = 2, cols_ = 2, row_ = 1, col_ = 1;
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<int, double> col_width_, row_height_;
    std::map<int, int> col_alignment_;
};

class DriveListBox : public Control {
public:
    // Takes the drives of the system; the program folder's drive is selected.
    DriveListBox(Form& f, QString n, int i, Control* c);
    Kind kind() const override { return Kind::DriveListBox; }
    // Drives as "path" entries (their mount roots); the list shows them in order.
    QStringList drives;
    const QString& drive() const { return drive_; }
    void set_drive(const QString& d); // Change when it differs; error 68 when unknown

private:
    QString drive_;
};

class DirListBox : public Control {
public:
    DirListBox(Form& f, QString n, int i, Control* c) : Control(f, std::move(n), i, c)
    {
        back_color = window_white;
    }
    Kind kind() const override { return Kind::DirListBox; }
    const QString& path() const { return path_; }
    void set_path(const QString& p); // Change when it differs; error 76 when missing
    QString root;                    // the list may not leave this folder when set
    bool can_open(const QString& p) const; // an existing folder inside root
    QStringList list() const;        // sub-folders as full paths, sorted by name

private:
    QString path_;
};

class FileListBox : public ListControl {
public:
    using ListControl::ListControl;
    Kind kind() const override { return Kind::FileListBox; }
    const QString& path() const { return path_; }
    void set_path(const QString& p); // refreshes; Change when it differs; error 76 missing
    QString pattern = QStringLiteral("*.*");
    void set_pattern(const QString& p);
    void refresh();
    QString file_name() const { return list(list_index()); }

private:
    QString path_;
};

class CommonDialog : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::CommonDialog; }
    bool cancel_error = false;
    int copies = 1;
    int flags = 0;
    // The printer set-up; a cancel raises error 32755 when cancel_error is set.
    void show_printer();
};

// Control arrays: reached by index, sparse, error 340 for a missing index.
template <class T>
class ControlArray {
public:
    T& operator()(int i) const;
    bool exists(int i) const { return items_.count(i) != 0; }
    void put(int i, T* c) { items_[i] = c; }
    void clear() { items_.clear(); }
    int lbound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int ubound() const { return items_.empty() ? 0 : items_.rbegin()->first; }
    int count() const { return int(items_.size()); }
    const std::map<int, T*>& items() const { return items_; }

private:
    std::map<int, T*> items_;
};

[[noreturn]] void raise_missing_element();

template <class T>
T& ControlArray<T>::operator()(int i) const
{
    auto it = items_.find(i);
    if (it == items_.end()) raise_missing_element();
    return *it->second;
}

} // namespace forms
