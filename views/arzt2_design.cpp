// The design of the weekday view `Arzt2`: its controls with their design values.
#include "views/arzt2.h"

#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "views/pictures.h"

namespace planner {

namespace {

// Colours are packed the VB way, with red in the low byte and blue in the high byte, so 0x800000
// is a half-strength blue and 0x00FFFF is yellow.
constexpr forms::Colour white = vb::rgb(255, 255, 255);
constexpr forms::Colour light_grey = 0xE0E0E0; // the window's grey
constexpr forms::Colour dark_blue = 0x800000;
constexpr forms::Colour green = 0x00FF00;
constexpr forms::Colour yellow = 0x00FFFF;


// Every call sets the name, the size and the bold flag, so none of a control's earlier font values
// survive. Non-bold text just leaves the last argument out.
void font(forms::Control& c, double size, bool bold = false)
{
    c.font_name = fonts::arial;
    c.font_size = size;
    c.font_bold = bold;
}

} // namespace

// The function-local static builds the one form on the first call and keeps it until the program
// ends. Each caller gets that same object.
Arzt2Form& arzt2_instance()
{
    static Arzt2Form f;
    return f;
}

Arzt2Form::Arzt2Form() : Form(QStringLiteral("Arzt2")) {}

// The form's own size and every move() below use the same units. The controls are created and
// placed here, and wire_events() runs last.
void Arzt2Form::design()
{
    width() = 15210;
    height() = 9945;
    back_color() = light_grey;
    border_style() = 1;

    // make() fills a control member under its design name. Array members also take an index, and a
    // trailing pointer puts the control inside that parent frame.
    forms::Image& banner = make(Image5_, QStringLiteral("Image5"));
    banner.move(100, 60, 14880, 600);
    banner.picture = pictures::weekday_banner;
    banner.stretch = true;

    // The six button positions are listed instead of computed because the spacing is not even:
    // most steps are 1830, but the fourth-to-fifth step is 1815. The array is read with g - 1
    // because control indexes start at 1.
    const double group_left[6] = {2130, 3960, 5790, 7620, 9435, 11265};
    for (int g = 1; g <= 6; ++g) {
        forms::CommandButton& b = make(Command2_, QStringLiteral("Command2"), g);
        b.caption = QStringLiteral("Termin-Gruppe-%1").arg(g);
        b.move(group_left[g - 1], 600, 1780, 285);
        font(b, 8.25);
        b.style = 1;
        // Button 1 starts out white. gruppe() paints all six grey the first time it runs, so this
        // mark only lasts until a group is shown.
        b.back_color = g == 1 ? white : light_grey;
    }

    // Time column: clock, scroll bar and the 17 time labels.
    forms::Frame& times = make(Frame6_, QStringLiteral("Frame6"));
    times.move(90, 900, 1100, 6040);
    times.back_color = light_grey;
    times.border_style = 0;
    // Index 0 is the dark box behind the clock. Indexes 1 to 3 are the two "00" fields and the
    // colon, laid over it with a transparent back.
    forms::Label& clock = make(Label10_, QStringLiteral("Label10"), 0, &times);
    clock.move(75, 90, 945, 390);
    clock.back_color = dark_blue;
    clock.border_style = 1;
    const double clock_left[3] = {120, 495, 615};
    // The colon sits 30 higher than the two digit fields.
    const double clock_top[3] = {120, 90, 120};
    const double clock_width[3] = {360, 120, 360};
    const QString clock_text[3] = {QStringLiteral("00"), QStringLiteral(":"), QStringLiteral("00")};
    for (int i = 1; i <= 3; ++i) {
        forms::Label& l = make(Label10_, QStringLiteral("Label10"), i, &times);
        l.caption = clock_text[i - 1];
        l.move(clock_left[i - 1], clock_top[i - 1], clock_width[i - 1], 330);
        l.back_style = 0;
        l.fore_color = white;
        font(l, 14.25, true);
    }
    forms::VScrollBar& scroll = make(VScroll1_, QStringLiteral("VScroll1"), &times);
    scroll.move(90, 990, 225, 5010);
    // Range 1..128 is only the starting range. VScroll1_Change resets the maximum to the day's
    // slot count minus 16.
    scroll.set_min(1);
    scroll.set_max(128);
    scroll.set_value(1);
    scroll.large_change = 10;
    // The time frame and each of the seven week frames point at this one bar.
    times.wheel_bar = &scroll;
    for (int r = 1; r <= 17; ++r) {
        forms::Label& t = make(Label5_, QStringLiteral("Label5"), r, &times);
        // The labels step by 300, like the week cells, so they line up row for row. For example, r
        // = 1 sits at 960 and r = 17 sits at 5760.
        t.move(380, 960 + 300 * (r - 1), 600, 225);
        font(t, 8.25);
        t.alignment = 2;
        t.back_style = 0;
    }

    // The seven week frames.
    const double header_left[3] = {35, 680, 1325};
    const double mark_left[3] = {35, 670, 1320};
    const double cell_left[3] = {20, 670, 1320};
    for (int w = 1; w <= 7; ++w) {
        forms::Frame& week = make(Frame1_, QStringLiteral("Frame1"), w);
        // Frame w starts at 1200 + 1970·(w−1), so frame 7 starts at 13020 and ends at 14990. The
        // cover frame spans the same strip.
        week.move(1200 + 1970 * (w - 1), 945, 1970, 6000);
        week.back_color = 0;
        week.border_style = 0;
        week.wheel_bar = &scroll;

        forms::Image& head = make(Image4_, QStringLiteral("Image4"), w, &week);
        head.move(0, 0, 1970, 405);
        head.picture = pictures::weekday_week_header;
        head.stretch = true;
        forms::Label& date = make(Label4_, QStringLiteral("Label4"), w, &week);
        date.move(60, 75, 1860, 300);
        font(date, 8.25, true);
        date.alignment = 2;
        date.back_style = 0;
        date.fore_color = 0x404040;

        // The pointer tables let one loop fill the three header arrays and the three cell arrays
        // by column.
        forms::ControlArray<forms::Label>* headers[3] = {&Label11_, &Label12_, &Label13_};
        forms::ControlArray<forms::Label>* cells[3] = {&Label1_, &Label2_, &Label3_};
        for (int c = 0; c < 3; ++c) {
            // With c + 1 the names come out as Label11, Label12 and Label13.
            forms::Label& h = make(*headers[c], QStringLiteral("Label1%1").arg(c + 1), w, &week);
            h.move(header_left[c], 420, 610, 225);
            font(h, 8.25);
            h.alignment = 2;
            h.back_color = white;

            // Index 3·w−2+c numbers the V marks 1 to 21 without gaps. For example, w = 1 gives 1
            // to 3 and w = 7 gives 19 to 21.
            forms::Label& v = make(Label16_, QStringLiteral("Label16"), 3 * w - 2 + c, &week);
            v.caption = QStringLiteral("V");
            v.move(mark_left[c], 660, 630, 225);
            font(v, 9, true);
            v.alignment = 2;
            v.back_color = white;
            v.fore_color = 0xC00000;

            for (int r = 1; r <= 17; ++r) {
                forms::Label& cell =
                    make(*cells[c], QStringLiteral("Label%1").arg(c + 1), (w - 1) * 20 + r, &week);
                // Row r's top is 600+300·r, so row 1 is at 900 and row 17 at 5700, below the
                // headers (420) and the V marks (660).
                cell.move(cell_left[c], 600 + 300 * r, 630, 260);
                font(cell, 8.25);
                cell.border_style = 1;
                cell.back_color = white;
            }
        }
    }

    // Cover panel over the week frames until a weekday is chosen.
    forms::Frame& cover = make(Frame3_, QStringLiteral("Frame3"));
    cover.move(1200, 945, 13800, 6000);
    cover.back_color = light_grey;
    cover.border_style = 0;
    forms::Image& faded = make(Image7_, QStringLiteral("Image7"), &cover);
    faded.move(0, 0, 13800, 6000);
    faded.picture = pictures::weekday_cover;
    faded.stretch = true;

    // Hover panel.
    forms::Frame& hover = make(Frame5_, QStringLiteral("Frame5"), 0);
    hover.move(2000, 3000, 3700, 1905);
    hover.back_color = white;
    hover.border_style = 0;
    hover.visible = false;
    forms::Image& hover_back = make(Image16_, QStringLiteral("Image16"), &hover);
    hover_back.move(0, 0, 3700, 1905);
    hover_back.picture = pictures::weekday_hover;
    hover_back.stretch = true;
    forms::Shape& hover_border = make(Shape2_, QStringLiteral("Shape2"), &hover);
    hover_border.move(0, 0, 3700, 1905);
    hover_border.border_width = 2;
    // tooltip2() fills these three labels: index 1 holds the time and name, index 2 the reason,
    // and index 3 the duration line.
    forms::Label& name = make(Label15_, QStringLiteral("Label15"), 1, &hover);
    name.move(120, 165, 3480, 480);
    name.border_style = 1;
    font(name, 8.25, true);
    name.back_color = vb::vb_window_background;
    forms::Label& reason = make(Label15_, QStringLiteral("Label15"), 2, &hover);
    reason.move(120, 690, 3480, 675);
    reason.border_style = 1;
    font(reason, 8.25);
    reason.back_color = white;
    reason.word_wrap = true;
    forms::Label& duration = make(Label15_, QStringLiteral("Label15"), 3, &hover);
    duration.caption = QStringLiteral("Doppel-Termin !");
    duration.move(105, 1500, 3495, 270);
    duration.border_style = 1;
    duration.back_style = 0;
    duration.alignment = 2;
    font(duration, 8.25, true);

    // Weekday panel: hint, arrows, weekday buttons and the way back.
    forms::Frame& panel = make(Frame1_, QStringLiteral("Frame1"), 0);
    panel.move(100, 7080, 14940, 2790);
    panel.back_color = light_grey;
    panel.border_style = 0;
    forms::Image& panel_back = make(Image1_, QStringLiteral("Image1"), &panel);
    panel_back.move(0, 0, 14940, 2790);
    panel_back.picture = pictures::weekday_panel;
    panel_back.stretch = true;

    forms::Label& hint = make(Label6_, QStringLiteral("Label6"), &panel);
    hint.caption = QStringLiteral("  Für die Terminvergabe bitte einen Wochentag auswählen");
    hint.move(3495, 180, 7980, 480);
    hint.back_color = white;
    hint.border_style = 1;
    hint.alignment = 2;
    font(hint, 14.25);
    // Two arrow images sit almost on top of each other. The timer and Command20_Click only touch
    // index 1.
    const double arrow_left[2] = {7290, 7300};
    for (int i = 0; i <= 1; ++i) {
        forms::Image& arrow = make(Image3_, QStringLiteral("Image3"), i, &panel);
        arrow.move(arrow_left[i], 765, 360, 330);
        arrow.picture = pictures::weekday_arrow;
        arrow.stretch = true;
    }

    const QString weekday_names[7] = {QStringLiteral("Montag"),  QStringLiteral("Dienstag"),
                                      QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"),
                                      QStringLiteral("Freitag"), QStringLiteral("Samstag"),
                                      QStringLiteral("Sonntag")};
    for (int k = 1; k <= 7; ++k) {
        forms::CommandButton& b = make(Command20_, QStringLiteral("Command20"), k, &panel);
        b.caption = weekday_names[k - 1];
        // Each button starts 1920 after the previous one, so Montag is at 855 and Sonntag at
        // 12375.
        b.move(855 + 1920 * (k - 1), 1290, 1770, 330);
        font(b, 8.25, true);
        b.style = 1;
        b.back_color = white;
        b.picture = pictures::weekday_button;
    }
    forms::Shape& chosen = make(Shape3_, QStringLiteral("Shape3"), &panel);
    // The shape sits 40 to the left of and 20 above a button and is 75 wider and 45 taller.
    // Command20_Click moves it with the same offsets onto the chosen button.
    chosen.move(855 - 40, 1290 - 20, 1845, 375);
    chosen.border_color = green;
    chosen.border_width = 3;
    chosen.visible = false;

    // The green label is slightly larger than the back button and sits behind it, so it shows as a
    // frame.
    forms::Label& ground = make(Label7_, QStringLiteral("Label7"), &panel);
    ground.move(3660, 1980, 7845, 465);
    ground.back_color = green;
    forms::CommandButton& back = make(Command22_, QStringLiteral("Command22"), &panel);
    back.caption = QStringLiteral("< < < < <  Zurück zum Kolvana");
    back.move(3765, 2055, 7635, 330);
    font(back, 9, true);
    back.style = 1;
    back.back_color = yellow;
    back.picture = pictures::weekday_back;

    forms::MonthView& calendar = make(MonthView1_, QStringLiteral("MonthView1"));
    calendar.visible = false;

    forms::Timer& blink = make(Timer4_, QStringLiteral("Timer4"));
    // open_weekday_view() switches the timer on. Each 500 tick flips the arrow, so one full blink
    // takes a second.
    blink.set_enabled(false);
    blink.set_interval(500);

    // This call has to come after every control exists, because it walks each control array's
    // items() to attach the handlers.
    wire_events();
}

} // namespace planner
