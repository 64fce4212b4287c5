// The design of the print dialog `Drucker`: its controls with their design values and events.
#include "views/drucker.h"

#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "views/pictures.h"

namespace planner {

namespace {

constexpr forms::Colour white = vb::rgb(255, 255, 255);
constexpr forms::Colour dialog_grey = 0xC0C0C0;
constexpr forms::Colour dark_grey = 4210752;
constexpr forms::Colour green = 65280;
constexpr forms::Colour red = 255;


} // namespace

// Function-local static: the one dialog is built on first call, and the header's `Drucker`
// reference and every caller share it.
DruckerForm& drucker_instance()
{
    static DruckerForm f;
    return f;
}

DruckerForm::DruckerForm() : Form(QStringLiteral("Drucker")) {}

// Builds every control with its design values, then wires the click events once all indexed
// controls exist, since the handlers reach them by index.
void DruckerForm::design()
{
    caption() = QStringLiteral("  Büro & Praxis-Kolvana                       Termine- Drucken");
    width() = 7110;
    height() = 7995;
    border_style() = 3; // fixed dialog
    back_color() = dialog_grey;

    forms::Image& banner = make(Image1_, QStringLiteral("Image1"));
    banner.move(120, 120, 6720, 780);
    banner.picture = pictures::print_banner;
    banner.stretch = true;

    forms::Label& heading = make(Label20_, QStringLiteral("Label20"));
    heading.move(330, 1020, 2100, 255);
    heading.caption = QStringLiteral(" Auswahl Terminobjekt");
    heading.back_color = white;
    heading.alignment = 2;
    heading.font_name = fonts::arial;
    heading.font_size = 9.75;

    forms::Frame& frame = make(Frame1_, QStringLiteral("Frame1"));
    frame.move(240, 1650, 6600, 5010);
    frame.back_color = white;

    // Tops of the six group rows inside the frame; box and button tops of one row differ slightly,
    // so each has its own table.
    const double box_top[6] = {150, 450, 780, 1110, 1410, 1740};
    const double button_top[6] = {180, 480, 780, 1080, 1410, 1710};
    for (int g = 1; g <= 6; ++g) {
        forms::CheckBox& box = make(Check1_, QStringLiteral("Check1"), g, &frame);
        box.move(100, box_top[g - 1], 2400, 240);
        box.caption = QStringLiteral("Gruppe-%1").arg(g);
        box.back_color = white;
        // Only group 1 shows and is checked at design time; value 1 makes the schedule print it as
        // a whole group, and Schedule::run skips a group whose box value is neither 1 nor 2.
        box.visible = g == 1;
        if (g == 1)
            box.set_value(1);
        // Groups 1 and 2 place their three buttons slightly further right than groups 3 to 6.
        const double lefts[3] = {g <= 2 ? 2600.0 : 2580.0, g <= 2 ? 3900.0 : 3885.0, g <= 2 ? 5200.0 : 5175.0};
        for (int c = 1; c <= 3; ++c) {
            // Button index runs group by group: group 2, column 3 gives (2 - 1) * 3 + 3 = 6, the
            // same index the schedule's single-column search reads.
            const int i = (g - 1) * 3 + c;
            forms::CommandButton& b = make(Command1_, QStringLiteral("Command1"), i, &frame);
            b.move(lefts[c - 1], button_top[g - 1], 1200, 260);
            b.style = 1;
            // Only the buttons of group 1 (indexes 1 to 3) show at design time.
            b.visible = i <= 3;
        }
    }

    forms::OptionButton& day = make(Option1_, QStringLiteral("Option1"), 1, &frame);
    day.move(120, 2400, 2400, 300);
    day.caption = QStringLiteral("Ausdruck 1-Tag");
    day.back_color = white;
    forms::OptionButton& week = make(Option1_, QStringLiteral("Option1"), 2, &frame);
    week.move(100, 2800, 2400, 300);
    week.caption = QStringLiteral("Ausdruck Kalenderwoche");
    week.back_color = white;
    // Day printing is the default, so the week list below starts disabled.
    day.set_value(true);

    forms::ComboBox& days = make(Combo1_, QStringLiteral("Combo1"), &frame);
    days.move(2700, 2400, 1800, 330);
    forms::ComboBox& weeks = make(Combo2_, QStringLiteral("Combo2"), &frame);
    weeks.move(2700, 2800, 2100, 330);
    weeks.enabled = false;
    for (forms::ComboBox* list : {&days, &weeks}) {
        list->back_color = dark_grey;
        list->fore_color = white;
    }
    // The hidden year lists run parallel to the two combo lists: the schedule reads the year at
    // the combo's selected index.
    make(List1_, QStringLiteral("List1"), &frame).visible = false;
    make(List2_, QStringLiteral("List2"), &frame).visible = false;

    forms::Label& year = make(Label21_, QStringLiteral("Label21"), &frame);
    year.move(4950, 2610, 1335, 375);
    // Placeholder text; the label starts hidden.
    year.caption = QStringLiteral(" 2014");
    year.visible = false;
    year.border_style = 1;
    year.alignment = 2;
    year.font_name = fonts::arial;
    year.font_size = 12;
    year.font_bold = true;

    forms::CommandButton& print = make(Command5_, QStringLiteral("Command5"), 1, &frame);
    print.move(3270, 4050, 2535, 585);
    print.caption = QStringLiteral("         Drucken         ");
    print.style = 1;
    print.back_color = green;
    print.font_bold = true;
    // Unlike the other controls, this button gets no parent and sits on the form below the frame.
    forms::CommandButton& cancel = make(Command5_, QStringLiteral("Command5"), 2);
    // higher than 7440, so that the button lies inside the window under its title bar
    cancel.move(330, 7080, 6300, 375);
    cancel.caption = QStringLiteral("Abbrechen");
    cancel.style = 1;
    cancel.back_color = red;
    cancel.cancel = true; // Esc

    // The legend labels stay hidden; their colours are the ones c1change paints the column buttons
    // with.
    const double legend_top[3] = {180, 420, 630};
    for (int c = 1; c <= 3; ++c) {
        forms::Label& l = make(Label4_, QStringLiteral("Label4"), c, &frame);
        l.move(6330, legend_top[c - 1], 600, 225);
        l.visible = false;
    }

    make(MonthView1_, QStringLiteral("MonthView1")).visible = false;
    make(CommonDialog1_, QStringLiteral("CommonDialog1"));

    // Each lambda captures its own index by value, so one handler serves all 18 column buttons;
    // the same holds for the boxes, options and print buttons below.
    for (int i = 1; i <= 18; ++i)
        Command1_(i).on_click = [this, i] { Command1_Click(i); };
    for (int g = 1; g <= 6; ++g)
        Check1_(g).on_click = [this, g] { Check1_Click(g); };
    for (int i = 1; i <= 2; ++i) {
        Option1_(i).on_click = [this, i] { Option1_Click(i); };
        Command5_(i).on_click = [this, i] { Command5_Click(i); };
    }
}

} // namespace planner
