// The delete confirmation: its design, filling it from a grid slot, and its answer.
#include "editing/hinweiss.h"

#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "settings/sprachen.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "store/core/fonts.h"
#include "store/core/week_grid.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

// One window serves the whole program: the function-local static is built on the first call, and
// the header's inline reference binds to it, so every caller shares the same controls and
// answered_ flag.
HinweissForm& hinweiss_instance()
{
    static HinweissForm f;
    return f;
}

HinweissForm::HinweissForm() : Form(QStringLiteral("hinweiss")) {}

void HinweissForm::design()
{
    caption() = forms::runtime().app.title;
    width() = 7530;
    height() = 5010;
    border_style() = 3;
    back_color() = 12648447; // &HC0FFFF

    // Each row pairs a heading label (index 11..14) with the bold value label it heads (index
    // 1..4); the framed value box starts 30 higher and is 30 taller than its heading, so it
    // reaches just above the heading's line.
    const struct {
        int heading, value;
        const char* text;
        double top;
    } rows[] = {
        {11, 1, "Name/Termin", 300},
        {12, 2, "Name/Spalte", 750},
        {13, 3, "Zeit | Datum", 1200},
        {14, 4, "Minuten", 1650},
    };
    for (const auto& r : rows) {
        forms::Label& heading = make(Label1_, QStringLiteral("Label1"), r.heading);
        heading.move(300, r.top, 1700, 300);
        heading.caption = QString::fromUtf8(r.text);
        heading.back_style = 0;
        heading.font_name = fonts::arial;
        heading.font_size = 9;
        forms::Label& value = make(Label1_, QStringLiteral("Label1"), r.value);
        value.move(2100, r.top - 30, 5000, 330);
        value.back_color = forms::window_white;
        value.border_style = 1;
        value.font_name = fonts::arial;
        value.font_size = 9.75;
        value.font_bold = true;
    }
    forms::Label& heading = make(Label1_, QStringLiteral("Label1"), 10);
    heading.move(300, 2100, 1700, 300);
    heading.caption = QStringLiteral("Termingrund");
    heading.back_style = 0;
    heading.font_name = fonts::arial;
    heading.font_size = 9;

    // The reason is read-only but may run long, so the box wraps its lines and scrolls.
    forms::TextBox& reason = make(Text1_, QStringLiteral("Text1"));
    reason.move(2100, 2070, 5000, 1400);
    reason.multi_line = true;
    reason.scroll_bars = 2;
    reason.locked = true;
    reason.font_name = fonts::arial;
    reason.font_size = 9;

    // the line that names the appointments of the field that stay
    forms::Label& others = make(Label1_, QStringLiteral("Label1"), 5);
    others.move(300, 3500, 6800, 270);
    others.back_style = 0;
    others.font_name = fonts::arial;
    others.font_size = 9;

    const char* buttons[] = {"bestätigen", "abbrechen"};
    for (int i = 1; i <= 2; ++i) {
        forms::CommandButton& b = make(Command1_, QStringLiteral("Command1"), i);
        b.move(i == 1 ? 1500 : 4200, 3800, 1800, 450);
        b.caption = QString::fromUtf8(buttons[i - 1]);
        // Button 2 is the cancel button, so the Escape key answers 2 just as clicking "abbrechen"
        // does.
        b.cancel = i == 2;
        b.on_click = [this, i] { Command1_Click(i); };
    }
}

void HinweissForm::eintragen(int column, int day, int slot)
{
    if (ui_language == u"eng")
        sprachen.hinweis();
    // a field that two stations booked: its first appointment is the one deleted; one off
    // the slot grid with its own start and text
    const QString held = week_records(column, day, slot);
    const QString cell = weekgrid::own_first_entry(column, day, slot);
    QStringList staying;
    // Other names are listed only when the slot's text is joined; its first entry is the one
    // deleted and is dropped, so a slot holding three entries lists two names and gets the plural
    // sentence.
    if (cellstr::joined_at(held) >= 0)
        for (const QString& entry : cellstr::slot_entries(cellstr::without_first(held)))
            staying << cellstr::name_without_marker(entry);
    const QString names = staying.join(QStringLiteral(", "));
    if (staying.isEmpty())
        Label1(5).caption.clear();
    else if (ui_language == u"eng")
        Label1(5).caption = (staying.size() == 1 ? QStringLiteral("The other appointment of this field stays: %1")
                                                 : QStringLiteral("The other appointments of this field stay: %1"))
                                .arg(names);
    else
        Label1(5).caption = (staying.size() == 1 ? QStringLiteral("Der andere Termin dieses Feldes bleibt bestehen: %1")
                                                 : QStringLiteral("Die anderen Termine dieses Feldes bleiben bestehen: %1"))
                                .arg(names);

    // An entry with its own duration shows it; otherwise the minutes are day_grid(1), the slot
    // length the grid steps by.
    Label1(4).caption = cellstr::has_duration(cell) ? cellstr::duration_text(cell) : QString::number(int(day_grid(1)));
    Text1().set_text(cellstr::reason(cell));

    QString time;
    int minutes = cellstr::start_minute(cell);
    // timechange writes the clock text of the start minute into time, which starts empty.
    tksubs.timechange(time, minutes);
    // The day header's tag is the day's date as "dd.mm.yy", whatever the language of its caption.
    Label1(3).caption = time + QStringLiteral(" h | ") + main.Label4(day).tag;

    Label1(1).caption = cellstr::name_without_marker(cell);
    // The expression column - 3 * current_group + 3 picks the heading from the group's row; for
    // example, group 2 and column 5 give index 2.
    Label1(2).caption = group_table(current_group, column - 3 * current_group + 3);
}

void HinweissForm::Command1_Click(int index)
{
    // answered_ is set before unload(), so Form_Unload, which runs during it, keeps the chosen
    // index instead of writing 2.
    message_answer = index;
    answered_ = true;
    unload();
}

// Form_Load clears answered_ each time the window loads, so an earlier answer does not count for a
// later deletion.
void HinweissForm::Form_Unload(int&)
{
    // Closed by its close button: the deletion is not confirmed.
    if (!answered_)
        message_answer = 2;
}

} // namespace planner
