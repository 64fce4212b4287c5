// The settings dialog `einstell`: filling its controls, the opening-time picker and the
// handlers of its controls.
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "settings/sprachen.h"
#include "store/core/model.h"
#include "store/core/time_text.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <algorithm>

namespace planner {

namespace {

// The offered slot lengths, four characters apart.
const QString interval_list = QStringLiteral("010-015-020-030-060");
// Periods are stored as captions, so a closed period is recognised only by this exact text.
const QString closed = QStringLiteral("x x x");

// Only the language code "eng" switches the toggle words to English; any other code gives German.
bool english() { return ui_language == QStringLiteral("eng"); }
QString on_word() { return english() ? QStringLiteral("On") : QStringLiteral("An"); }
QString off_word() { return english() ? QStringLiteral("Off") : QStringLiteral("Aus"); }

// The last hour the time picker offers; its lists end with its full hour.
constexpr int last_picker_hour = 23;
// The latest end an opened period is given: the day's end at midnight.
constexpr int latest_proposed_end = 24 * 60;

// These are the begin fields by the layout d + 7 * (k - 1): morning 1..7 and afternoon 15..21. The
// uniform begin, 35, is not included.
bool is_begin(int label) { return (label >= 1 && label <= 7) || (label >= 15 && label <= 21); }

// The picker's entries for the hours from..to: each full hour, and but for the last hour
// the further times of the interval.
void add_hours(forms::ComboBox& picker, int from, int to, int interval)
{
    // Hours are padded to two digits, so 8 becomes "08". For from 22, to 23 and interval 30 the
    // list is 22:00, 22:30, 23:00. An interval of 0 or less adds only the full hours, so the
    // minute loop never runs with a zero step.
    for (int h = from; h <= to; ++h) {
        const QString hour = vb::right(QStringLiteral("0") + QString::number(h), 2);
        picker.add_item(hour + QStringLiteral(":00"));
        if (h == to || interval <= 0)
            continue;
        for (int m = interval; m < 60; m += interval)
            picker.add_item(hour + u':' + vb::right(QStringLiteral("0") + QString::number(m), 2));
    }
}

} // namespace

// Each handler captures the control's array index, so one method serves a whole array.
void EinstellForm::wire_dialog()
{
    for (const auto& [i, label] : Label10_.items())
        label->on_mouse_move = [this, i](int b, int s, double x, double y) { Label10_MouseMove(i, b, s, x, y); };
    Image8_->on_mouse_move = [this](int b, int s, double x, double y) { Image8_MouseMove(b, s, x, y); };
    Combo4_->on_click = [this] { Combo4_Click(); };
    Command2_->on_click = [this] { Command2_Click(); };
    Combo1_->on_click = [this] { Combo1_Click(); };
    for (const auto& [i, box] : Check1_.items())
        box->on_click = [this, i] { Check1_Click(i); };
    for (const auto& [i, box] : Check3_.items())
        box->on_click = [this, i] { Check3_Click(i); };
    for (const auto& [i, swatch] : Label3_.items())
        swatch->on_click = [this, i] { Label3_Click(i); };
    for (const auto& [i, option] : Option2_.items())
        option->on_click = [this, i] { Option2_Click(i); };
    for (const auto& [i, toggle] : Label14_.items())
        toggle->on_click = [this, i] { Label14_Click(i); };
    for (const auto& [i, button] : Command1_.items())
        button->on_click = [this, i] { Command1_Click(i); };
}

void EinstellForm::Form_Load()
{
    // The handlers ignore the controls' events while init fills them. A hidden load (the
    // swatches read as the colour source) gives the caller's mode back: an open entry panel
    // stays open.
    const int caller_mode = form_call_mode;
    // Mode 0 makes the Combo4, Check3 and Option2 handlers return early while init sets their
    // controls.
    form_call_mode = 0;
    // Combo1_Click counts a change only once the tag reads "ein", which init sets after choosing
    // the stored interval.
    Combo1().tag.clear();
    init();
    // This resets the change flag after init, because init's Label3_Click calls set it.
    dialog_changed = 0;
    if (english())
        sprachen.einstellungen();
    form_call_mode = caller_mode;
}

// Mode 12 is neither 0 nor 99, so every handler gated on the mode acts from now on.
void EinstellForm::Form_Resize() { form_call_mode = 12; }

// The dialog is placed 200 right of the main window's left edge and 200 above its bottom. On a
// client station, einstellsub then disables the colour panel, both toggles and the hours panel.
void EinstellForm::Form_Activate()
{
    left() = main.left() + 200;
    top() = main.top() + main.height() - height() - 200;
    if (vb::left(station_role(), 6) == QStringLiteral("client"))
        einstellsub();
}

// Closing the window takes the "abbrechen" path, which stores nothing.
void EinstellForm::Form_Unload(int& /*cancel*/) { Command1_Click(1); }

void EinstellForm::init()
{
    forms::ComboBox& interval = Combo1();
    interval.clear();
    // The loop steps p = 1, 5, 9, 13, 17 through the list text, so the entries are 10, 15, 20, 30
    // and 60.
    for (int p = 1; p <= 17; p += 4)
        interval.add_item(QString::number(int(vb::val(vb::mid(interval_list, p, 3)))));
    // A stored 30 becomes "30", padded to "030". Its instr position 13 gives (13 - 1) / 4 = 3, the
    // entry "30". A length not in the list gives -0.25, which rounds to 0, the first entry.
    const QString stored = vb::right(QStringLiteral("0") + vb::trim(vb::str(int(day_grid(1)))), 4);
    interval.set_list_index(vb::cint((vb::instr(interval_list, stored) - 1) / 4.0));
    interval.tag = QStringLiteral("ein");

    for (int j = 1; j <= 3; ++j) {
        Label2(j + 3).caption = group_table(1, j);
        // an index of the reader's wider range (7..18) takes the same colour in this row
        const int k = ((int(column_colour_index(j)) - 1) % 6 + 6) % 6 + 1;
        Label3_Click((j - 1) * 6 + k);
    }

    // Character 1 of day_code(d) is the shown flag, and characters 2..4 are the three columns;
    // "1101" means shown, in columns 1 and 3.
    for (int d = 1; d <= 7; ++d)
        for (int c = 1; c <= 3; ++c)
            Check3(d + 7 * (c - 1)).set_value(int(vb::val(vb::mid(day_code(d), c + 1, 1))));

    // The "klein" option is selected first, so any font code other than 1, 2 or 3 leaves it
    // selected.
    Option2(1).set_value(true);
    const QString font = font_size_code();
    if (font == QStringLiteral("1") || font == QStringLiteral("2") || font == QStringLiteral("3"))
        Option2(int(vb::val(font)) + 1).set_value(true);

    // Mode 99 mutes Check1_Click while the boxes are set. If only one day is shown, its box is
    // disabled so the last shown day cannot be unchecked.
    form_call_mode = 99;
    int last_shown = 0;
    for (int d = 1; d <= 7; ++d) {
        Check1(d).set_value(int(vb::val(vb::left(day_code(d), 1))));
        if (vb::left(day_code(d), 1) == QStringLiteral("1"))
            last_shown = d;
    }
    if (open_day_count() == 1 && last_shown > 0)
        Check1(last_shown).enabled = false;
    form_call_mode = 0;

    for (int d = 1; d <= 7; ++d)
        for (int k = 5; k <= 8; ++k) {
            const int minutes = int(opening_hours(d, k));
            // A stored 0 minutes means the period is closed.
            Label10(d + 7 * (k - 5)).caption = minutes == 0 ? closed : time_text(minutes);
        }

    forms::Label& warning = Label14(1);
    // A value other than 0 or 1 keeps the design's green "An". Label14_Click and einok both read
    // back colour palette 2 as off.
    if (delete_warning() == 1) {
        warning.back_color = cell_palette(12);
        warning.caption = on_word();
    } else if (delete_warning() == 0) {
        warning.back_color = cell_palette(2);
        warning.caption = off_word();
    }
    forms::Label& marking = Label14(2);
    // Palette 8 makes the caption visible; an off marking sets the fore colour to the back colour,
    // hiding it.
    marking.fore_color = cell_palette(8);
    if (lock_marking() == 0)
        marking.fore_color = marking.back_color;
}

void EinstellForm::c4x()
{
    forms::ComboBox& picker = Combo4();
    const int interval = int(vb::val(Combo1().text()));
    const int e = edit_field;
    // The column follows from the field index: e = 7 gives 0.98 and row 1, e = 8 gives row 2, 35
    // gives 4.93 and row 5, and 36 gives row 6. Rows 1..4 are the four period columns, and rows 5
    // and 6 are the uniform begin and end.
    const int row = int(vb::int_(e / 7.1)) + 1;
    // val reads the leading digits, so "08:30" gives 8 and "x x x" gives 0.
    const auto hour_of = [this](int label) { return int(vb::val(Label10(label).caption)); };
    const QString own = Label10(e).caption;
    picker.clear();
    switch (row) {
    case 1:
        picker.add_item(closed);
        add_hours(picker, 1, last_picker_hour, interval);
        break;
    case 2:
    case 4:
        // An end offers nothing but "closed" until a begin is set; picking a begin then proposes
        // the end.
        if (own == closed) {
            picker.add_item(closed);
            picker.set_list_index(0);
            return;
        }
        add_hours(picker, hour_of(e - 7), last_picker_hour, interval);
        break;
    case 3: {
        picker.add_item(closed);
        const int from = hour_of(e - 7);
        // An afternoon begin starts at the morning end's hour, or at 1 when the morning is closed.
        add_hours(picker, from == 0 ? 1 : from, last_picker_hour, interval);
        break;
    }
    case 5:
        add_hours(picker, 1, 22, interval);
        break;
    case 6:
        // The uniform end starts one hour after the uniform begin's hour.
        add_hours(picker, hour_of(35) + 1, last_picker_hour, interval);
        break;
    default:
        break;
    }
    // The field's current value is selected if the list holds it; otherwise nothing is selected.
    for (int i = 0; i < picker.list_count(); ++i)
        if (picker.list(i) == own) {
            picker.set_list_index(i);
            break;
        }
}

void EinstellForm::Label10_MouseMove(int index, int, int, double, double)
{
    forms::ComboBox& picker = Combo4();
    forms::Label& label = Label10(index);
    picker.visible = true;
    picker.move(label.left, label.top);
    edit_field = index;
    // Mode 0 keeps the list's own changes during c4x from counting as a pick; mode 1 then lets the
    // next click write the chosen time.
    form_call_mode = 0;
    c4x();
    form_call_mode = 1;
}

void EinstellForm::Image8_MouseMove(int, int, double, double) { Combo4().visible = false; }

void EinstellForm::Combo4_Click()
{
    if (form_call_mode == 0)
        return;
    const int e = edit_field;
    const QString picked = Combo4().text();
    dialog_changed = -1;
    Label10(e).caption = picked;
    // Closing a begin also closes its end.
    if (picked == closed && is_begin(e))
        Label10(e + 7).caption = closed;
    // A uniform end that is not after the new begin moves to the next full hour: picking 16:30
    // sets 17:00.
    if (e == 35 && minutes_of(Label10(36).caption) < minutes_of(picked) + 1)
        Label10(36).caption = QString::number(int(vb::val(picked)) + 1) + QStringLiteral(":00");
    // one hour, but no later than midnight
    if (is_begin(e) && picked != closed && Label10(e + 7).caption == closed)
        Label10(e + 7).caption = time_text(std::min(minutes_of(picked) + 60, latest_proposed_end));
}

void EinstellForm::Command2_Click()
{
    // Anything after 11:59 has no morning, and anything up to 12:00 has no afternoon. For example,
    // 08:00–17:00 becomes 08:00–12:00 and 12:00–17:00, while 13:00–18:00 becomes a closed morning
    // and 13:00–18:00.
    QString begin = Label10(35).caption;
    QString end = Label10(36).caption;
    const int begin_minutes = minutes_of(begin);
    const int end_minutes = minutes_of(end);
    QString morning_end = QStringLiteral("12:00");
    QString afternoon_begin = QStringLiteral("12:00");
    if (begin_minutes > 719) {
        morning_end = closed;
        afternoon_begin = begin;
        begin = closed;
    }
    if (end_minutes < 721) {
        afternoon_begin = closed;
        morning_end = end;
        end = closed;
    }
    int answer = 18;
    tksubs.message(answer, begin + QStringLiteral(" bis ") + end);
    // Answer 8 leaves every field unchanged.
    if (answer == 8)
        return;
    for (int d = 1; d <= 7; ++d) {
        Label10(d).caption = begin;
        Label10(d + 7).caption = morning_end;
        Label10(d + 14).caption = afternoon_begin;
        Label10(d + 21).caption = end;
    }
    dialog_changed = -1;
}

void EinstellForm::Combo1_Click()
{
    if (Combo1().tag == QStringLiteral("ein"))
        dialog_changed = -1;
}

void EinstellForm::Check1_Click(int index)
{
    if (form_call_mode == 99)
        return;
    dialog_changed = -1;
    // the week view shows at least one weekday
    for (int d = 1; d <= 7; ++d)
        if (Check1(d).value() == 1)
            return;
    Check1(index).set_value(1);
}

void EinstellForm::Check3_Click(int /*index*/)
{
    if (form_call_mode == 0)
        return;
    dialog_changed = -1;
    // A day with all three columns cleared gets column 1 back.
    for (int d = 1; d <= 7; ++d)
        if (Check3(d).value() == 0 && Check3(d + 7).value() == 0 && Check3(d + 14).value() == 0)
            Check3(d).set_value(1);
}

void EinstellForm::Label3_Click(int index)
{
    // The row follows from the swatch index: 6 gives 0.98 and row 1, 7 gives row 2, and 18 gives
    // 2.95 and row 3. This handler is not gated on the mode, which is why init can call it to show
    // the stored colours.
    const int c = int(vb::int_(index / 6.1)) + 1;
    forms::Label& swatch = Label3(index);
    forms::Label& preview = Label2(c + 3);
    preview.back_color = swatch.back_color;
    preview.fore_color = swatch.fore_color;
    dialog_changed = -1;
}

void EinstellForm::Option2_Click(int index)
{
    if (form_call_mode == 0)
        return;
    dialog_changed = -1;
    // The font code is written to the setting at once, not in einok.
    font_size_code() = QString::number(index - 1);
}

void EinstellForm::Label14_Click(int index)
{
    dialog_changed = -1;
    forms::Label& toggle = Label14(index);
    if (index == 1) {
        // The first toggle counts as off exactly when its back colour is palette 2.
        const bool off = toggle.back_color == cell_palette(2);
        toggle.back_color = off ? cell_palette(12) : cell_palette(2);
        toggle.caption = off ? on_word() : off_word();
    } else if (index == 2) {
        toggle.fore_color = toggle.fore_color != toggle.back_color ? toggle.back_color : cell_palette(8);
    }
}

void EinstellForm::Command1_Click(int index)
{
    form_call_mode = 0;
    if (index == 2) {
        int status = 0;
        einok(status);
        // A positive status means einok rejected a period and has already shown its message.
        if (status > 0) {
            form_call_mode = 12; // the dialog stays open and all its handlers act
            return;
        }
        if (dialog_changed != 0) {
            // These two steps run only when something was changed, before the form unloads.
            opening_hours(0, 0) = 1;
            main.neustart();
        }
        dialog_changed = 0;
    }
    unload();
    form_call_mode = 0;
}

} // namespace planner
