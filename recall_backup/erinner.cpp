// The recall window: design, opening, the lines of the list, the calendar proposal, the
// extra text, the delete mode, the help text and the window's two messages.
#include "recall_backup/erinner.h"

#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "settings/sprachen.h"
#include "store/core/fonts.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/time_text.h"
#include "store/nachricht.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

constexpr forms::Colour light_yellow = 12648447;
constexpr forms::Colour light_green = 12648384;
constexpr forms::Colour green = 8454016;
constexpr forms::Colour red = 255;

// Cuts s to n characters and fills up with spaces to exactly n, so the text column of line_of
// keeps its width; pad("abc", 5) gives "abc  ", and a 45-character text loses its last 5.
QString pad(const QString& s, int n) { return vb::left(s, n) + vb::space(std::max(0, n - int(s.size()))); }

// German help text that Command3_Click shows, joined with CRLF, when ui_language is "deu".
const char16_t* const help_lines[] = {
    u" erinnern -> wann wird erinnert?   Jahr-KW",
    u" Termin   -> Termin zu dem erinnert wird: Datum, Uhrzeit",
    u" Gruppe  -> der Termin ist in Gruppe,Spalte",
    u"",
    u" Die Erinnerung wird autom. 1 Woche vor Termin gesetzt !",
    u" Zum ändern des Erinnerungs-Datums eines Elements, dieses",
    u" Element in der Liste anwählen, und danach mit",
    u"      >>Erinnerungs-Datum übernehmen <<",
    u" das geänderte Datum übernehmen.",
};

// Window height and offsets from the main window; list height, Frame1 top, Command1 top and
// calendar top (0: design) by the first two digits of the screen format.
struct Placement {
    // First two digits of the screen format from which this row applies.
    int f;
    double height, left, top, list_height, frame_top, command_top, calendar_top;
};
// Rows must stay in rising f order, because place_window keeps the last row whose f is not above
// the format; a zero list_height leaves the designed list, frame, button and calendar positions in
// place.
const Placement placements[] = {
    {15, 3100, 80, 7660, 1590, 2000, 2740, 380},
    {17, 3100, 320, 7860, 1590, 2000, 2740, 380},
    {18, 3100, 180, 7780, 1845, 2180, 2740, 380},
    {22, 3560, 180, 9540, 0, 0, 0, 0},
    {24, 3500, 380, 10260, 0, 0, 0, 0},
};

} // namespace

// One window object, built on the first call and shared through the inline reference erinner.
ErinnerForm& erinner_instance()
{
    static ErinnerForm f;
    return f;
}

ErinnerForm::ErinnerForm() : Form(QStringLiteral("erinner")) {}

// Lays out the fixed controls once; List1 and List2 share one rectangle, and the delete mode swaps
// which of the two is visible.
void ErinnerForm::design()
{
    width() = 11415;
    height() = 3630;
    border_style() = 0;
    control_box() = false;
    back_color() = light_yellow;

    auto label = [this](forms::Label& l, double x, double y, double w, double h, const QString& text) {
        l.move(x, y, w, h);
        l.caption = text;
        l.back_style = 0;
        l.back_color = light_yellow;
    };
    forms::Label& title = make(Label2_, QStringLiteral("Label2"), 0);
    label(title, 8500, 60, 2500, 255, QStringLiteral("Erinnerungs-Liste"));
    title.font_bold = true;
    // The heading's spacing lines up with the Courier columns built by line_of.
    forms::Label& heading = make(Label2_, QStringLiteral("Label2"), 1);
    label(heading, 2000, 100, 6400, 255,
          QStringLiteral(" erinnern      Termin                               Gruppe"));

    forms::Shape& frame = make(Shape1_, QStringLiteral("Shape1"));
    frame.move(1920, 60, 6555, 2340);

    forms::ListBox& list = make(List1_, QStringLiteral("List1"));
    list.move(1950, 390, 6500, 1980);
    list.font_name = fonts::courier_new;
    list.font_size = 9.75;
    list.tool_tip_text = QStringLiteral(" clicken um Erinnerungs-Datum zu ändern ");
    list.on_click = [this] { List1_Click(); };

    // Marking list of the delete mode: it takes copies of List1's lines and their item data, and
    // lets several lines be marked at once.
    forms::ListBox& marks = make(List2_, QStringLiteral("List2"));
    marks.move(1950, 390, 6500, 1980);
    marks.font_name = fonts::courier_new;
    marks.font_size = 11.25;
    marks.multi_select = 1;
    marks.visible = false;

    forms::MonthView& cal = make(MonthView1_, QStringLiteral("MonthView1"));
    cal.move(8600, 360, 2595, 2370);
    cal.on_date_click = [this](const QDate& d) { MonthView1_DateClick(d); };

    forms::CommandButton& take = make(Command1_, QStringLiteral("Command1"));
    take.move(8600, 2760, 2600, 315);
    take.caption = QStringLiteral("Erinnerungs-Datum übernehmen");
    // Stays off until a calendar click has proposed a week for a selected entry.
    take.enabled = false;
    take.on_click = [this] { Command1_Click(); };

    // Command2 is an array with indices 1, 2 and 5; each click lambda captures its own index for
    // Command2_Click. Only 5 is visible at first, and load_steps shows 1 when entries exist.
    const struct {
        int index;
        double top, height;
        const char16_t* caption;
        bool visible;
    } buttons[] = {
        {1, 380, 289, u"Einträge löschen", false},
        {2, 700, 320, u"abbrechen", false},
        {5, 1600, 315, u"Fenster schliessen", true},
    };
    for (const auto& b : buttons) {
        forms::CommandButton& c = make(Command2_, QStringLiteral("Command2"), b.index);
        c.move(220, b.top, 1600, b.height);
        c.caption = QString::fromUtf16(b.caption);
        c.visible = b.visible;
        // The delete button starts light green; entering delete mode turns it red, and
        // leave_delete_mode turns it back.
        if (b.index == 1) {
            c.style = 1;
            c.back_color = light_green;
        }
        c.on_click = [this, i = b.index] { Command2_Click(i); };
    }

    forms::CommandButton& info = make(Command3_, QStringLiteral("Command3"));
    info.move(740, 1000, 555, 285);
    info.caption = QStringLiteral("info");
    info.style = 1;
    info.back_color = green;
    info.on_click = [this] { Command3_Click(); };

    forms::Frame& box = make(Frame1_, QStringLiteral("Frame1"));
    box.move(1920, 2480, 6500, 920);
    box.border_style = 0;
    box.back_color = light_yellow;
    // Label1 and Text1 are children of Frame1, so Command3_Click moves both by moving the frame.
    forms::Label& line = make(Label1_, QStringLiteral("Label1"), &box);
    line.move(20, 0, 6480, 315);
    line.font_name = fonts::courier_new;
    line.font_size = 9.75;
    line.back_color = light_yellow;
    forms::TextBox& text = make(Text1_, QStringLiteral("Text1"), &box);
    text.move(20, 320, 6480, 600);
    text.multi_line = true;
    text.scroll_bars = 2;
    text.tool_tip_text = QStringLiteral(" click zum ändern des Textes ");
    text.on_lost_focus = [this] { Text1_LostFocus(); };

    label(make(Label4_, QStringLiteral("Label4")), 280, 2800, 1700, 255, QStringLiteral("zus. Text eingeben -->"));
}

// Each opening resets the selection, the proposed week and the quiet flag. With form_call_mode 5
// the list is not filled; Command10_Click loads the window that way only to run proofweek before
// it unloads it.
void ErinnerForm::Form_Load()
{
    changed = false;
    selected_entry = 0;
    proposed_week_.clear();
    quiet_ = false;
    if (form_call_mode == 5)
        return;
    trap(QStringLiteral(" erinner_load"), [this] { load_steps(); });
}

void ErinnerForm::load_steps()
{
    if (ui_language != QStringLiteral("deu")) {
        QString help;
        sprachen.sp_erinner(help);
    }
    recoload();
    const int n = entry_count();
    // The list holds at most 100 rows; from 100 entries on, message 21 is shown and add mode is
    // switched off, so no new line is built below.
    if (n > 99) {
        int m = 21;
        tksubs.message(m, QString());
        recall_add_mode() = 0;
    }

    // The three tests run in order and a later match overrides an earlier one. At 178 the first
    // two both hold and 2500/1800 wins; at 220 the last one sets 2880/2140.
    const double format = vb::val(screen_format());
    if (format < 180) {
        Label4().top = 2400;
        Command2(5).top = 1600;
    }
    if (format > 175) {
        Label4().top = 2500;
        Command2(5).top = 1800;
    }
    if (format > 210) {
        Label4().top = 2880;
        Command2(5).top = 2140;
    }

    // proofweek mode 5 is the duplicate check; listed comes back 0 when the appointment is not yet
    // listed, otherwise as the number of the entry that holds it.
    const bool adding = recall_add_mode() != 0;
    int listed = 0;
    if (adding) {
        const QString date = main.Label4(state_flags(2)).tag;
        listed = 5;
        proofweek(listed);
        if (listed == 0) {
            // Fields 1..6 are recall week, date, time, "G" with group and column, text and an
            // empty extra text. Item data 0 marks the line as the new entry, which
            // take_lines_as_entries reads from new_entry_.
            new_entry_[1] = recall_week(date_of(date));
            new_entry_[2] = date;
            new_entry_[3] = open_time();
            new_entry_[4] = QStringLiteral("G") + QString::number(current_group) + QString::number(state_flags(1));
            new_entry_[5] = main.Text20(1).text();
            new_entry_[6].clear();
            List1().add_item(line_of(new_entry_, 0), 0);
            List1().item_data[0] = 0;
            changed = true;
        }
    }
    // The stored entries go below the new line; n was counted before it, so the new line is not
    // among them.
    reconachlist();
    if (n > 0) {
        Command2(1).visible = true;
        // quiet_ keeps the selection from running List1_Click.
        quiet_ = true;
        List1().set_list_index(0);
        quiet_ = false;
        Text1().set_text(recall_list(1, 6));
    }
    // When adding, sort1 stores the lines in their order, so the new entry becomes entry 1.
    // Otherwise the stored entries are ordered by recall week.
    if (adding)
        sort1();
    else
        sort2();
    // A duplicate selects the line of its existing entry, listed - 1, counted from 0.
    if (List1().list_count() > 0)
        List1().set_list_index(listed > 0 ? listed - 1 : 0);
    // Placeholder line with item data -1, which clicks and take_lines_as_entries skip.
    if (n == 0 && !adding) {
        List1().add_item(QStringLiteral("     keine Einträge"));
        List1().item_data[0] = -1;
    }
    place_window();
    if (selected_entry == 0)
        MonthView1().set_value(cal::today());
}

// List2 is 180 taller than List1, and Shape1 is 360 taller. A format beginning with 20 is clamped
// to 15..24 and takes the row for 18.
void ErinnerForm::place_window()
{
    List2().height = List1().height + 180;
    const int f = std::clamp(int(vb::val(vb::left(screen_format(), 2))), 15, 24);
    // The clamp keeps f at 15 or more, so the first row always matches.
    const Placement* p = &placements[0];
    for (const Placement& row : placements)
        if (row.f <= f)
            p = &row; // a format between rows takes the lower one
    height() = p->height;
    left() = main.left() + p->left;
    top() = main.top() + p->top;
    if (p->list_height > 0) {
        List1().height = p->list_height;
        Frame1().top = p->frame_top;
        Command1().top = p->command_top;
        MonthView1().top = p->calendar_top;
    }
    Shape1().height = List1().height + 360;
}

// Builds the fixed-width line. Week "2514" is shown as "25-14", and field 4 "G31" as "G3,1", using
// only its 2nd and 3rd characters. The text is padded to 40, and the entry number, or " 0" for the
// new entry, ends the line. The week part and its two spaces take 7 characters, which
// MonthView1_DateClick skips.
QString ErinnerForm::line_of(const QString (&f)[7], int number)
{
    const QString& week = f[1];
    return vb::left(week, 2) + QStringLiteral("-") + vb::mid(week, 3) + QStringLiteral("  ") + f[2] +
           QStringLiteral(" ") + f[3] + QStringLiteral("  G") + vb::mid(f[4], 2, 1) + QStringLiteral(",") +
           vb::mid(f[4], 3, 1) + QStringLiteral("  ") + pad(f[5], 40) +
           (number > 0 ? QStringLiteral("  ") + QString::number(number) : QStringLiteral(" 0"));
}

// Each line's item data is its entry number, which clicks, calendar proposals and
// take_lines_as_entries use to find the entry again.
void ErinnerForm::reconachlist()
{
    forms::ListBox& list = List1();
    for (int i = 1, n = entry_count(); i <= n; ++i) {
        QString f[7];
        for (int k = 1; k <= 6; ++k)
            f[k] = recall_list(i, k);
        list.add_item(line_of(f, i));
        list.item_data[list.list_count() - 1] = i;
    }
}

// The old rows are copied first because recall_list is overwritten in place while it is read in a
// different order.
void ErinnerForm::take_lines_as_entries(bool rebuild)
{
    QString old[101][7];
    for (int i = 1; i <= 100; ++i)
        for (int k = 1; k <= 6; ++k)
            old[i][k] = recall_list(i, k);
    forms::ListBox& list = List1();
    int m = 0;
    for (int j = 0; j < list.list_count() && m < 100; ++j) {
        // Lines without item data count as -1 and are skipped, like the placeholder.
        const long k = j < list.item_data.size() ? list.item_data[j] : -1;
        if (k < 0 || k > 100)
            continue;
        ++m;
        for (int field = 1; field <= 6; ++field)
            recall_list(m, field) = k == 0 ? new_entry_[field] : old[k][field];
    }
    // Rows past the new count are cleared, so deleted entries leave nothing behind. Rebuilding
    // then renumbers the item data 1..m.
    for (int i = m + 1; i <= 100; ++i)
        for (int field = 1; field <= 6; ++field)
            recall_list(i, field).clear();
    recall_list(0, 0) = QString::number(m);
    if (rebuild) {
        list.clear();
        reconachlist();
    }
}

void ErinnerForm::listnachreco() { take_lines_as_entries(false); }

void ErinnerForm::sort1() { take_lines_as_entries(true); }

// Selection sort on the numeric value of the "YYWW" week, with the year first, so "2552" comes
// before "2601". Each swap exchanges all six fields of a row.
void ErinnerForm::sort2()
{
    const int n = entry_count();
    for (int i = 1; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j <= n; ++j)
            if (vb::val(recall_list(j, 1)) < vb::val(recall_list(best, 1)))
                best = j;
        if (best != i)
            for (int k = 1; k <= 6; ++k)
                std::swap(recall_list(i, k), recall_list(best, k));
    }
    List1().clear();
    reconachlist();
}

void ErinnerForm::List1_Click()
{
    if (quiet_)
        return;
    try {
        forms::ListBox& list = List1();
        const int j = list.list_index();
        // Data below 1 means the placeholder (-1) or the unsaved new entry (0); neither can be
        // given another week.
        if (j < 0 || j >= list.item_data.size() || list.item_data[j] < 1)
            return;
        const int i = int(list.item_data[j]);
        selected_entry = i;
        // a week proposed for another line is dropped
        proposed_week_.clear();
        Command1().enabled = false;
        Label1().caption = vb::left(list.list(j), 69) + QStringLiteral(" ");
        Text1().set_text(recall_list(i, 6));

        const QDate appointment = date_of(recall_list(i, 2));
        const QDate today = cal::today(), tomorrow = cal::add_days(today, 1);
        // The calendar allows tomorrow up to the appointment, or up to today + 5 days when the
        // appointment is not in the future. With today the 10th and the appointment on the 20th,
        // the range is 11th..20th and the value the 20th; with a past appointment it is 11th..15th
        // and the value the 11th.
        const QDate last = appointment.isValid() && appointment > today ? appointment : cal::add_days(today, 5);
        forms::MonthView& cal = MonthView1();
        // The limits are widened before the value is set, so the new value is not checked against
        // the previous line's range.
        cal.min_date = QDate(1753, 1, 1);
        cal.max_date = QDate(9999, 12, 31);
        cal.set_value(appointment.isValid() && appointment >= tomorrow && appointment <= last ? appointment : tomorrow);
        cal.min_date = tomorrow;
        cal.max_date = last;
    } catch (const vb::Error&) {
    }
}

void ErinnerForm::MonthView1_DateClick(const QDate& date)
{
    if (entry_count() == 0 || selected_entry < 1)
        return;
    forms::ListBox& list = List1();
    // Finds the line again through its item data, since the line position can differ from the
    // entry number.
    const int j = int(list.item_data.indexOf(selected_entry));
    if (j < 0)
        return;
    // The proposal is the ISO week of the clicked date itself, not recall_week's week four days
    // before.
    proposed_week_ = week_of(date);
    // Skipping 7 characters drops the old "YY-WW  " part of the line and keeps the date, time,
    // group and text.
    Label1().caption = vb::left(proposed_week_, 2) + QStringLiteral("-") + vb::mid(proposed_week_, 3) +
                       QStringLiteral("  ") + vb::trim(vb::mid(list.list(j), 8));
    Command1().enabled = true;
}

void ErinnerForm::Command1_Click()
{
    if (proposed_week_.isEmpty() || selected_entry < 1)
        return;
    recall_list(selected_entry, 1) = proposed_week_;
    proposed_week_.clear();
    // sort2 renumbers the entries, so selected_entry no longer names the same entry and is cleared
    // below.
    sort2();
    changed = true;
    Text1().set_text(QString());
    Label1().caption.clear();
    Command1().enabled = false;
    selected_entry = 0;
    if (List1().list_count() > 0)
        List1().set_list_index(0);
}

void ErinnerForm::Text1_LostFocus()
{
    // The caption "OK" means Text1 holds the help text, which must not become the extra text.
    if (Command3().caption == QStringLiteral("OK") || selected_entry < 1)
        return;
    // the file's strings have no escape for a double quote
    const QString text = vb::replace(Text1().text(), QStringLiteral("\""), QStringLiteral("'"));
    if (text == recall_list(selected_entry, 6))
        return;
    recall_list(selected_entry, 6) = text;
    changed = true;
}

// Undoes the delete mode's visibility and colour changes; this runs both after applying and after
// "abbrechen".
void ErinnerForm::leave_delete_mode()
{
    Command2(2).visible = false;
    List2().visible = false;
    Command2(1).back_color = light_green;
    Frame1().visible = true;
    Text1().visible = true;
    Command2(5).enabled = true;
    Command3().visible = true;
}

void ErinnerForm::Command2_Click(int index)
{
    // The first click on 1 enters delete mode and fills List2; with List2 visible, the next click
    // applies the marks.
    if (index == 1 && !List2().visible) {
        Command2(2).visible = true;
        Text1().visible = false;
        Command3().visible = false;
        Command2(5).enabled = false;
        Command2(1).back_color = red;
        if (entry_count() == 0)
            return;
        forms::ListBox& marks = List2();
        forms::ListBox& list = List1();
        marks.clear();
        // List2 takes List1's lines and item data, so kept lines still map to their entries.
        marks.move(list.left, list.top, list.width, list.height + 180);
        for (int j = 0; j < list.list_count(); ++j) {
            marks.add_item(list.list(j));
            marks.item_data[j] = list.item_data.value(j, -1);
        }
        marks.visible = true;
        return;
    }
    // Unmarked lines go back into List1; if 2 of 5 lines were marked, 3 stay, become entries 1..3,
    // and rows 4 and 5 are cleared.
    if (index == 1) {
        forms::ListBox& marks = List2();
        forms::ListBox& list = List1();
        const int before = list.list_count();
        list.clear();
        for (int j = 0; j < marks.list_count(); ++j) {
            if (marks.selected(j))
                continue;
            list.add_item(marks.list(j));
            list.item_data[list.list_count() - 1] = marks.item_data.value(j, -1);
        }
        if (list.list_count() != before) {
            changed = true;
            take_lines_as_entries(true);
        }
        Text1().set_text(QString());
        Label1().caption.clear();
        selected_entry = 0;
        proposed_week_.clear();
        Command1().enabled = false;
        leave_delete_mode();
        return;
    }
    if (index == 2) {
        leave_delete_mode();
        return;
    }
    // The file is written only when something changed; add mode is reset only when the window
    // actually closes.
    if (index == 5) {
        if (changed && !recosave())
            return; // reported; the window keeps its changes
        recall_add_mode() = 0;
        changed = false;
        unload();
    }
}

// Toggles Text1 between the help text and the extra text. The frame's top and the box's text are
// kept in their tags while the help is shown.
void ErinnerForm::Command3_Click()
{
    forms::Frame& frame = Frame1();
    forms::TextBox& box = Text1();
    if (Command3().caption == QStringLiteral("info")) {
        Command3().caption = QStringLiteral("OK");
        frame.tag = QString::number(frame.top);
        // Two-digit formats below 19 put the enlarged frame at 400, others at 380.
        frame.top = vb::val(vb::left(screen_format(), 2)) < 19 ? 400 : 380;
        frame.height = 2400;
        box.top = 0;
        box.height = 2400;
        box.tag = box.text();
        Command2(1).visible = false;
        Command2(5).visible = false;
        QString help;
        if (ui_language != QStringLiteral("deu")) {
            sprachen.sp_erinner(help);
        } else {
            QStringList lines;
            for (const char16_t* l : help_lines)
                lines << QString::fromUtf16(l);
            help = lines.join(QStringLiteral("\r\n"));
        }
        box.set_text(help);
        return;
    }
    Command3().caption = QStringLiteral("info");
    box.set_text(box.tag);
    box.tag.clear();
    frame.height = 920;
    frame.top = vb::val(frame.tag);
    box.height = 580;
    box.top = 320;
    // The delete button returns only when entries exist.
    Command2(1).visible = entry_count() > 0;
    Command2(5).visible = true;
}

// n 1 and 2 choose the text, title and icon; any other n shows empty lines with icon 0. The box is
// placed 4000 right of and 2800 below the main window's corner, and n receives the answer.
void ErinnerForm::message(int& n, const QString&)
{
    QString lines[2], title;
    int icon = 0;
    if (n == 1) {
        lines[0] = QStringLiteral(" Ein Erinnerungs-Termin muß mindestens");
        lines[1] = QStringLiteral("  1 /einen  Tag in der  Zukunft  liegen !");
        title = QStringLiteral(" Erinnerung");
        icon = 2;
    } else if (n == 2) {
        lines[0] = QStringLiteral(" Zu diesem Termin + Uhrzeit existiert");
        lines[1] = QStringLiteral(" bereits ein Eintrag in der Erinnerungsliste !");
        title = QStringLiteral("Hinweis");
        icon = 3;
    }
    QString text = lines[0] + QStringLiteral("\r\n") + lines[1];
    int buttons = 1;
    double x = main.left() + 4000, y = main.top() + 2800;
    QString layout = QStringLiteral("210");
    nachricht.messein(text, buttons, title, x, y, icon, layout);
    nachricht.show(forms::modal);
    n = message_answer;
}

} // namespace planner
