// The main window's controls with their design values (the 18-inch arrangement; the layout
// for the chosen screen format moves and sizes them afterwards).
#include "store/core/fonts.h"
#include "weekview/main_form.h"
#include "weekview/pictures.h"

namespace planner {

namespace {

// The colour values pack red in the low byte and blue in the high byte, as orange shows: 33023 is
// 0x0080FF, which is RGB(255, 128, 0), and red is 255 = &HFF.
constexpr forms::Colour white = 16777215;
constexpr forms::Colour black = 0;
constexpr forms::Colour light_grey = 14737632;   // &HE0E0E0
constexpr forms::Colour grey = 8421504;          // &H808080
constexpr forms::Colour orange = 33023;          // RGB(255, 128, 0)
constexpr forms::Colour dark_blue = 8388608;     // &H800000
constexpr forms::Colour blue = 16711680;         // &HFF0000
constexpr forms::Colour mark_blue = 12582912;    // &HC00000
constexpr forms::Colour red = 255;               // &HFF
constexpr forms::Colour green = 65280;           // &HFF00
constexpr forms::Colour light_green = 12648384;  // &HC0FFC0
constexpr forms::Colour light_cyan = 16777152;   // &HFFFFC0
constexpr forms::Colour light_yellow = 12648447; // &HC0FFFF
constexpr forms::Colour header_text = 4210752;   // &H404040


// Sets all three font properties together. Because `bold` defaults to false, every call without
// the flag also clears bold on that control.
void font(forms::Control& c, const QString& name, double size, bool bold = false)
{
    c.font_name = name;
    c.font_size = size;
    c.font_bold = bold;
}

} // namespace

// Only names the form "main". No controls exist until `design()` runs.
MainForm::MainForm() : Form(QStringLiteral("main")) {}

// The function-local static is built on the first call only. Every later call returns that same
// form, and C++ makes the first construction thread-safe.
MainForm& main_instance()
{
    static MainForm f;
    return f;
}

// Builds every control in a fixed order: containers first, then their children, then the menus.
// The `wire_*` calls run last, after every control exists.
void MainForm::design()
{
    caption() = QStringLiteral("  Büro + Praxis-Kolvana");
    // These design sizes equal the 18-inch screen-format entry "19200 : 11100" in the Bild menu
    // below.
    width() = 19200;
    height() = 11100;
    back_color() = light_grey;

    // Every helper takes its arguments as left, top, width, height, in that order, and returns the
    // control so callers can chain further settings onto it. A frame gets border 0 unless the
    // caller asks for one.
    auto frame = [](forms::Frame& f, double l, double t, double w, double h, forms::Colour back,
                    int border = 0) -> forms::Frame& {
        f.move(l, t, w, h);
        f.back_color = back;
        f.border_style = border;
        return f;
    };
    auto label = [](forms::Label& c, double l, double t, double w, double h, const QString& text,
                    int align = 0) -> forms::Label& {
        c.move(l, t, w, h);
        c.caption = text;
        c.alignment = align;
        return c;
    };
    // Buttons and option buttons: placed and captioned.
    auto button = [](auto& c, double l, double t, double w, double h, const QString& text) -> auto& {
        c.move(l, t, w, h);
        c.caption = text;
        return c;
    };
    auto image = [](forms::Image& c, double l, double t, double w, double h,
                    const QString& picture) -> forms::Image& {
        c.move(l, t, w, h);
        c.picture = picture;
        c.stretch = true;
        return c;
    };

    // Week view.
    auto& view = frame(make(Frame20_, QStringLiteral("Frame20")), 0, 0, 19000, 7000, light_grey);

    // Frame5 is a control array shared by five frames: 4 is this navigation box, 0 the info panel,
    // 1 the tip, 2 the lock frame and 3 the lock-scope box inside it.
    auto& nav = frame(make(Frame5_, QStringLiteral("Frame5"), 4, &view), 200, 200, 2100, 630, light_grey);
    // Command5 indices: 2 moves forward, 1 moves back, 0 is "Heute", and 4 and 3 are the two small
    // buttons at the right of the banner.
    button(make(Command5_, QStringLiteral("Command5"), 2, &nav), 60, 30, 1000, 260, QStringLiteral("vor  >>"));
    button(make(Command5_, QStringLiteral("Command5"), 1, &nav), 60, 330, 1000, 260, QStringLiteral("<<  zurück"));
    // Works only because `button` returns a reference to the control it just placed, so `font`
    // styles that same button.
    font(button(make(Command5_, QStringLiteral("Command5"), 0, &nav), 1140, 30, 900, 550, QStringLiteral("Heute")),
         fonts::arial, 9.75, true);

    // The caption label that follows sits on this banner at 4600..14600. It uses `back_style` 0
    // over the image and starts with no text.
    image(make(Image17_, QStringLiteral("Image17"), &view), 2300, 200, 14560, 360, pictures::week_caption_banner);
    auto& caption_label = label(make(Label8_, QStringLiteral("Label8"), &view), 4600, 220, 10000, 360, {}, 2);
    caption_label.back_style = 0;
    caption_label.fore_color = dark_blue;
    font(caption_label, fonts::arial, 11.25, true);

    // Left 16880 starts 40 twips after the last group button ends at 16840, and Command5(3)
    // follows at 17900. The 1000-wide pair ends at 18900.
    font(button(make(Command5_, QStringLiteral("Command5"), 4, &view), 16880, 200, 1000, 640,
                QStringLiteral("Termin über Wochentag")),
         fonts::small_fonts, 6.75);
    font(button(make(Command5_, QStringLiteral("Command5"), 3, &view), 17900, 200, 1000, 640,
                QStringLiteral(" Suche Term/Name")),
         fonts::small_fonts, 6.75);

    // Group g sits at left 2300 + (g-1)*2430. For g = 6 that is 2300 + 12150 = 14450, ending at
    // 14450 + 2390 = 16840. Only group 1 starts with a white back, and the other five start light
    // grey.
    for (int g = 1; g <= 6; ++g) {
        auto& b = button(make(Command2_, QStringLiteral("Command2"), g, &view), 2300 + (g - 1) * 2430, 560, 2390,
                         285, QStringLiteral("Termin-Gruppe-%1").arg(g));
        b.style = 1;
        b.back_color = g == 1 ? white : light_grey;
        font(b, fonts::arial, 8.25);
    }

    // Time column.
    auto& times = frame(make(Frame6_, QStringLiteral("Frame6"), &view), 200, 960, 1200, 6040, light_grey);
    // Label10(0) is the dark-blue box behind the clock. Labels 1..3 are laid over it with
    // transparent backs and white text, so the box shows through.
    auto& clock_box = label(make(Label10_, QStringLiteral("Label10"), 0, &times), 75, 90, 945, 390, {});
    clock_box.back_color = dark_blue;
    clock_box.border_style = 1;
    // Clock parts 1 and 3 start empty, and part 2 holds the colon between them. All three share
    // height 330 and centred alignment 2.
    const struct {
        int index;
        double left, top, width;
        const char* text;
    } clock[] = {{1, 120, 120, 375, ""}, {2, 495, 90, 120, ":"}, {3, 615, 120, 375, ""}};
    for (const auto& k : clock) {
        auto& c = label(make(Label10_, QStringLiteral("Label10"), k.index, &times), k.left, k.top, k.width, 330,
                        QString::fromLatin1(k.text), 2);
        c.back_style = 0;
        c.fore_color = white;
        font(c, fonts::arial, 14.25, true);
    }
    auto& time_head = label(make(Label10_, QStringLiteral("Label10"), 6, &times), 400, 620, 500, 240,
                            QStringLiteral("Zeit"), 2);
    time_head.back_style = 0;
    font(time_head, fonts::arial, 8.25, true);
    // Range 1..128, starting at 1, with a large change of 10 rows per page click.
    auto& scroll = make(VScroll1_, QStringLiteral("VScroll1"), &times);
    scroll.move(90, 920, 225, 5100);
    scroll.set_min(1);
    scroll.set_max(128);
    scroll.set_value(1);
    scroll.large_change = 10;
    // The time column and all seven day frames point their `wheel_bar` at this one scroll bar, so
    // the wheel over any of them drives the same bar.
    times.wheel_bar = &scroll;
    // Seventeen time rows at top = 900 + 300*(r-1). Row 17 starts at 5700 and ends at 6000, inside
    // the 6040-high column.
    for (int r = 1; r <= 17; ++r) {
        auto& t = label(make(Label5_, QStringLiteral("Label5"), r, &times), 400, 900 + 300 * (r - 1), 500, 300, {}, 2);
        t.back_style = 0;
        t.back_color = orange;
        font(t, fonts::arial, 8.25);
    }

    // Day frames.
    for (int d = 1; d <= 7; ++d) {
        // Day d starts at 1400 + 2500*(d-1), flush with the time column's right edge (200 + 1200).
        // Day 7 starts at 16400 and ends at 18900, inside the 19000-wide view.
        auto& day = frame(make(Frame1_, QStringLiteral("Frame1"), d, &view), 1400 + 2500 * (d - 1), 960, 2500, 6000,
                          black);
        day.wheel_bar = &scroll;
        image(make(Image4_, QStringLiteral("Image4"), d, &day), 0, 0, 2500, 400, pictures::day_header);
        // Image4 indices split as follows: 1..7 are the day headers, 8..14 the collapse buttons (7
        // + d), and 0 and 15 today's copies placed on the view itself.
        image(make(Image4_, QStringLiteral("Image4"), 7 + d, &day), 40, 40, 320, 320, pictures::collapse_button);
        auto& head = label(make(Label4_, QStringLiteral("Label4"), d, &day), 400, 80, 1900, 320, {}, 2);
        head.back_style = 0;
        head.fore_color = header_text;
        head.tool_tip_text = QStringLiteral("Terminübersicht / Tag -- Maus rechts");
        font(head, fonts::arial, 8.25, true);
        // Pointers to the three member arrays let one loop fill Label11, Label12 and Label13 with
        // the same index d.
        forms::ControlArray<forms::Label>* headers[] = {&Label11_, &Label12_, &Label13_};
        const QString header_names[] = {QStringLiteral("Label11"), QStringLiteral("Label12"), QStringLiteral("Label13")};
        for (int c = 0; c < 3; ++c) {
            // Header c starts at 30 + 830*c, that is 30, 860 or 1690. Each is 800 wide.
            auto& h = label(make(*headers[c], header_names[c], d, &day), 30 + 830 * c, 420, 800, 225, {}, 2);
            h.back_color = white;
            font(h, fonts::arial, 8.25);
        }
        // The holiday label lies under the three thirds, which hide it while shown.
        auto& holiday = label(make(Label16_, QStringLiteral("Label16"), 23 + d, &day), 0, 660, 2480, 260, {}, 2);
        holiday.back_color = white;
        holiday.fore_color = red;
        font(holiday, fonts::arial, 8.25, true);
        for (int k = 0; k < 3; ++k) {
            // Thirds of day d use indices 3d-2 .. 3d, so day 1 has 1..3 and day 7 has 19..21.
            // Lefts are 0, 833 and 1666. The first is 838 wide, so the three cover 0..2499 with a
            // small overlap.
            auto& third = label(make(Label16_, QStringLiteral("Label16"), 3 * d - 2 + k, &day), k == 0 ? 0 : 833 * k,
                                660, k == 0 ? 838 : 833, 225, QStringLiteral("V"), 2);
            third.back_color = white;
            third.fore_color = mark_blue;
            font(third, fonts::arial, 9, true);
        }
        forms::ControlArray<forms::Label>* cells[] = {&Label1_, &Label2_, &Label3_};
        const QString cell_names[] = {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3")};
        for (int r = 1; r <= 17; ++r)
            for (int c = 0; c < 3; ++c) {
                // The cell index (d-1)*20 + r gives day 1 rows 1..17 and day 2 rows 21..37,
                // leaving 18..20 unused, up to day 7 at 121..137. Cell rows share the time rows'
                // 300 pitch: row 17 starts at 880 + 4800 = 5680 and ends at 5980.
                auto& cell = label(make(*cells[c], cell_names[c], (d - 1) * 20 + r, &day), 20 + 800 * c,
                                   880 + 300 * (r - 1), 780, 300, {});
                cell.back_color = white;
                cell.border_style = 1;
                font(cell, fonts::small_fonts, 6.75);
            }
        // A full-height strip 500 wide per day, with its picture chosen by day number. It starts
        // hidden.
        image(make(Image12_, QStringLiteral("Image12"), d, &day), 0, 0, 500, 6000, pictures::day_strip(d)).visible =
            false;
    }
    // Today's pictures, copied onto today's column when the current week is shown.
    image(make(Image4_, QStringLiteral("Image4"), 0, &view), 0, 0, 2500, 400, pictures::day_header_today).visible =
        false;
    image(make(Image4_, QStringLiteral("Image4"), 15, &view), 0, 0, 320, 320, pictures::collapse_button_today)
        .visible = false;

    // Panels over the week view.
    auto& info = frame(make(Frame5_, QStringLiteral("Frame5"), 0, &view), 3000, 2500, 4100, 2300, white, 1);
    info.visible = false;
    auto& info_title = label(make(Label15_, QStringLiteral("Label15"), 1, &info), 100, 100, 3900, 300, {});
    info_title.back_style = 0;
    font(info_title, fonts::arial, 9.75, true);
    auto& info_reason = label(make(Label15_, QStringLiteral("Label15"), 2, &info), 100, 450, 3900, 1350, {});
    info_reason.back_style = 0;
    info_reason.word_wrap = true;
    font(info_reason, fonts::arial, 9);
    auto& info_length = label(make(Label15_, QStringLiteral("Label15"), 3, &info), 100, 1900, 3900, 300,
                              QStringLiteral("Doppel-Termin !"));
    info_length.back_style = 0;
    font(info_length, fonts::arial, 9);

    auto& tip = frame(make(Frame5_, QStringLiteral("Frame5"), 1, &view), 0, 0, 840, 380, light_yellow, 1);
    tip.visible = false;
    auto& tip_text = label(make(Label15_, QStringLiteral("Label15"), 0, &tip), 0, 60, 840, 260, {}, 2);
    tip_text.back_style = 0;
    font(tip_text, fonts::arial, 9.75, true);

    // A hidden yellow box. Label28(0) holds the fixed caption and Label28(1) is left empty, in red
    // bold, for a time.
    auto& last = frame(make(Frame15_, QStringLiteral("Frame15"), &view), 1700, 5600, 3400, 420, light_yellow, 1);
    last.visible = false;
    auto& last_head = label(make(Label28_, QStringLiteral("Label28"), 0, &last), 100, 80, 2400, 260,
                            QStringLiteral("letzter Termin Heute  um:"));
    last_head.back_style = 0;
    font(last_head, fonts::arial, 9);
    auto& last_time = label(make(Label28_, QStringLiteral("Label28"), 1, &last), 2500, 80, 800, 260, {});
    last_time.back_style = 0;
    last_time.fore_color = red;
    font(last_time, fonts::arial, 9, true);

    // Shape7 is inset 30 twips on each side (3140 = 3200 - 60), so a white border line shows on
    // the black frame.
    auto& rename = frame(make(Frame11_, QStringLiteral("Frame11"), &view), 3000, 1700, 3200, 1400, black);
    rename.visible = false;
    auto& rename_frame = make(Shape7_, QStringLiteral("Shape7"), &rename);
    rename_frame.move(30, 30, 3140, 1340);
    rename_frame.border_color = white;
    auto& rename_head = label(make(Label19_, QStringLiteral("Label19"), &rename), 150, 120, 2900, 260,
                              QStringLiteral("Name für Termingruppe ändern"));
    rename_head.back_style = 0;
    rename_head.fore_color = white;
    font(rename_head, fonts::arial, 9, true);
    // The new group name is capped at 20 characters.
    auto& rename_text = make(Text11_, QStringLiteral("Text11"), &rename);
    rename_text.move(150, 450, 2900, 330);
    rename_text.max_length = 20;
    font(rename_text, fonts::arial, 9.75);
    auto& accept = button(make(Command11_, QStringLiteral("Command11"), 1, &rename), 150, 900, 1400, 360,
                          QStringLiteral("übernehmen"));
    accept.style = 1;
    accept.back_color = green;
    auto& cancel = button(make(Command11_, QStringLiteral("Command11"), 2, &rename), 1650, 900, 1400, 360,
                          QStringLiteral("abbrechen"));
    cancel.style = 1;
    cancel.back_color = red;

    // Week strip.
    auto& strip = frame(make(Frame7_, QStringLiteral("Frame7"), nullptr), 100, 7160, 4500, 3140, light_grey);
    // Label6(0) is hidden and has the boxes' size. The clickable boxes take indices 1..60.
    auto& keeper = label(make(Label6_, QStringLiteral("Label6"), 0, &strip), 0, 0, 495, 240, {});
    keeper.visible = false;
    const double box_left[] = {1305, 1810, 2320, 2830, 3340};
    for (int r = 1; r <= 12; ++r)
        for (int b = 1; b <= 5; ++b) {
            // The box index is 5*(r-1) + b, so row 12, box 5 gives 60. Box lefts come from
            // `box_left` because their spacing is uneven (505 or 510 twips).
            auto& box = label(make(Label6_, QStringLiteral("Label6"), 5 * (r - 1) + b, &strip), box_left[b - 1],
                              45 + 255 * (r - 1), 495, 240, {}, 2);
            box.border_style = 1;
            box.back_color = white;
            box.fore_color = black;
            font(box, fonts::arial, 9.75, true);
            // The index is captured by value when the box is made, so each handler reports its own
            // box. Capturing `this` relies on the form outliving the handler, which the static
            // instance provides.
            box.on_click = [this, i = box.index()] { Label6_Click(i); };
        }
    // The strings are UTF-8 ("März"), hence `fromUtf8` when they become captions.
    const char* months[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
                            "September", "Oktober", "November", "Dezember"};
    for (int m = 1; m <= 12; ++m) {
        // Month rows step 253 twips from top 90, while the boxes step 255 from 45. The two columns
        // drift slightly apart down the strip.
        auto& month = label(make(Label50_, QStringLiteral("Label50"), m, &strip), 110, 90 + 253 * (m - 1), 900, 240,
                            QString::fromUtf8(months[m - 1]));
        month.back_style = 0;
        font(month, fonts::small_fonts, 6.75, true);
        month.on_click = [this, m] { Label50_Click(m); };
    }
    // Eight digit labels in two groups of four. Tops 255..1095 are white on black text, and
    // 1785..2610 are grey with white text.
    const double digit_top[] = {255, 540, 810, 1095, 1785, 2055, 2325, 2610};
    const char* digit_text[] = {"2", "0", "0", "0", "2", "0", "0", "0"};
    for (int i = 1; i <= 8; ++i) {
        auto& digit = label(make(Label9_, QStringLiteral("Label9"), i, &strip), 3980, digit_top[i - 1], 150, 270,
                            QString::fromLatin1(digit_text[i - 1]), 2);
        digit.back_color = i <= 4 ? white : grey;
        digit.fore_color = i <= 4 ? black : white;
        font(digit, fonts::arial, 11.25, true);
    }
    // Left 4130 + width 370 = 4500, so the title picture fills the strip's right edge over its
    // full height.
    image(make(Image10_, QStringLiteral("Image10"), &strip), 4130, 0, 370, 3140, pictures::week_strip_title);

    // Calendar.
    auto& calendar = frame(make(Frame3_, QStringLiteral("Frame3"), nullptr), 4600, 7160, 3500, 3140, light_grey);
    make(MonthView2_, QStringLiteral("MonthView2"), &calendar).move(30, 60, 2960, 3000);
    // Both month views share one rectangle, and only MonthView2 starts visible.
    auto& hidden_calendar = make(MonthView1_, QStringLiteral("MonthView1"), &calendar);
    hidden_calendar.move(30, 60, 2960, 3000);
    hidden_calendar.visible = false;

    // Entry panel.
    auto& entry = frame(make(Frame2_, QStringLiteral("Frame2"), 1, nullptr), 8100, 7160, 10900, 3140, light_grey, 1);
    // A box entry gets alignment 2, a border, a white back and a bold font. Plain labels get a
    // transparent back and alignment 0 for indices 5 and 7, or 1 for the rest.
    const struct {
        int index;
        double left, top, width, height;
        const char* text;
        bool box;
    } entry_labels[] = {
        {2, 20, 240, 2060, 300, "Termin anlegen um", false},
        {0, 2100, 200, 1760, 360, "", true},
        {5, 3900, 240, 280, 300, "für", false},
        {1, 4200, 200, 2400, 360, "", true},
        {3, 20, 740, 2060, 300, "Name", false},
        {4, 20, 1180, 2060, 300, "Termingrund", false},
        {7, 9000, 1000, 1700, 280, "Termindauer/Min.", false},
    };
    for (const auto& e : entry_labels) {
        auto& c = label(make(Label20_, QStringLiteral("Label20"), e.index, &entry), e.left, e.top, e.width, e.height,
                        QString::fromUtf8(e.text), e.box ? 2 : (e.index == 5 || e.index == 7 ? 0 : 1));
        if (e.box) {
            c.border_style = 1;
            c.back_color = white;
        } else {
            c.back_style = 0;
        }
        font(c, fonts::arial, 11, e.box);
    }
    // Text20(1) takes up to 60 characters and Text20(2) up to 500 in several lines. Both start
    // locked.
    auto& name = make(Text20_, QStringLiteral("Text20"), 1, &entry);
    name.move(2100, 700, 4480, 360);
    name.max_length = 60;
    name.locked = true;
    name.tool_tip_text = QStringLiteral(" mit  F1  letzten EIntrag holen ");
    font(name, fonts::arial, 11);
    auto& reason = make(Text20_, QStringLiteral("Text20"), 2, &entry);
    reason.move(2100, 1140, 6800, 1100);
    reason.max_length = 500;
    reason.multi_line = true;
    // `scroll_bars` 2 is the same setting the message log uses.
    reason.scroll_bars = 2;
    reason.locked = true;
    reason.tool_tip_text = QStringLiteral(" mit  F2  letzten Eintrag holen ");
    font(reason, fonts::arial, 11);
    auto& double_box = make(Check1_, QStringLiteral("Check1"), &entry);
    double_box.move(7200, 220, 1800, 300);
    double_box.caption = QStringLiteral("Doppel-Termin");
    double_box.back_color = light_grey;
    font(double_box, fonts::arial, 9.75);
    auto& duration = make(Combo1_, QStringLiteral("Combo1"), &entry);
    duration.move(9000, 1300, 1700, 315);
    duration.style = 2;
    font(duration, fonts::arial, 9.75);
    // Index 2 is "Übernehmen" at the left and index 1 is "Abbrechen" beside it. Both end at 8900,
    // level with the reason box.
    button(make(Command4_, QStringLiteral("Command4"), 2, &entry), 2100, 2400, 3000, 420, QStringLiteral("Übernehmen"));
    button(make(Command4_, QStringLiteral("Command4"), 1, &entry), 5120, 2400, 3780, 420, QStringLiteral("Abbrechen"));
    // Starts disabled, like the reminder-list menu entry further down.
    button(make(Command10_, QStringLiteral("Command10"), &entry), 9000, 2200, 1700, 260, QStringLiteral("erinnern"))
        .enabled = false;
    label(make(Label21_, QStringLiteral("Label21"), &entry), 2100, 2900, 4480, 200, {}).visible = false;
    // A hidden cyan box nested inside the entry panel, covering part of the text fields when
    // shown.
    auto& refresh = frame(make(Frame12_, QStringLiteral("Frame12"), &entry), 3400, 1200, 3600, 1000, light_cyan, 1);
    refresh.visible = false;
    button(make(Command3_, QStringLiteral("Command3"), &refresh), 100, 150, 2000, 700,
           QStringLiteral("Termine aktualisieren"));
    label(make(Label26_, QStringLiteral("Label26"), &refresh), 2250, 150, 1200, 260, QStringLiteral("Stand:"))
        .back_style = 0;
    // Label24 starts empty, in bold, under the "Stand:" caption.
    font(label(make(Label24_, QStringLiteral("Label24"), &refresh), 2250, 450, 1200, 300, {}), fonts::arial, 9.75, true);

    // Search panel.
    auto& search = frame(make(Frame8_, QStringLiteral("Frame8"), nullptr), 200, 7160, 7400, 3000, white, 1);
    search.visible = false;
    image(make(Image18_, QStringLiteral("Image18"), &search), 0, 0, 7400, 3000, pictures::search_background);
    image(make(Image19_, QStringLiteral("Image19"), &search), 15, 15, 7370, 675, pictures::search_banner);
    make(Shape5_, QStringLiteral("Shape5"), &search).move(150, 760, 3150, 620);
    // Chained onto `button`, so only Option1(1) starts selected.
    button(make(Option1_, QStringLiteral("Option1"), 1, &search), 200, 800, 3000, 260,
           QStringLiteral("Name beginnt mit Buchstab . . ."))
        .set_value(true);
    button(make(Option1_, QStringLiteral("Option1"), 2, &search), 200, 1090, 3000, 260,
           QStringLiteral("Name enthält Buchstabe/n . . ."));
    auto& letters = make(Text1_, QStringLiteral("Text1"), &search);
    letters.move(3450, 800, 2000, 380);
    letters.max_length = 20;
    letters.fore_color = blue;
    font(letters, fonts::arial, 11.25, true);
    button(make(Command8_, QStringLiteral("Command8"), &search), 5600, 800, 1650, 380, QStringLiteral("schliessen"));
    make(Shape6_, QStringLiteral("Shape6"), &search).move(150, 1430, 7100, 1480);
    // `make` returns the new list, so the font is set before the move below. `List3_` is reached
    // through `->`.
    font(make(List3_, QStringLiteral("List3"), &search), fonts::courier_new, 9);
    // 59 characters of a 70-character hit line fit beside the scroll bar; the key behind them
    // is cut
    List3_->move(200, 1480, 6420, 1380);
    // Left 6650 is 30 twips right of the list's end (200 + 6420). The green strip spans the list's
    // full height.
    label(make(Label17_, QStringLiteral("Label17"), &search), 6650, 1480, 550, 1380, {}).back_color = light_green;

    // Past-records view.
    auto& past = frame(make(Frame4_, QStringLiteral("Frame4"), nullptr), 200, 7160, 7400, 3000, white, 1);
    past.visible = false;
    image(make(Image3_, QStringLiteral("Image3"), &past), 0, 0, 7400, 3000, pictures::past_records_background);
    make(Shape3_, QStringLiteral("Shape3"), &past).move(60, 60, 7280, 2880);
    label(make(Label14_, QStringLiteral("Label14"), 0, &past), 200, 200, 2300, 260,
          QStringLiteral("Anzahl Termin-Dateien :"))
        .back_style = 0;
    auto& file_count = label(make(Label14_, QStringLiteral("Label14"), 1, &past), 2550, 200, 700, 260, {});
    file_count.back_style = 0;
    file_count.font_bold = true;
    // A line is placed by its two end points rather than `move`. This one is a horizontal rule at
    // y 560 from 60 to 7340.
    auto& rule = make(Line14_, QStringLiteral("Line14"), &past);
    rule.x1 = 60;
    rule.y1 = 560;
    rule.x2 = 7340;
    rule.y2 = 560;
    // The folder and file lists share one rectangle, and the file list stays hidden. It shows only
    // `*.tkx` files.
    make(Dir1_, QStringLiteral("Dir1"), &past).move(200, 700, 3000, 2150);
    auto& files = make(File1_, QStringLiteral("File1"), &past);
    files.move(200, 700, 3000, 2150);
    files.pattern = QStringLiteral("*.tkx");
    files.visible = false;
    // the notice of a folder without earlier weeks is longer than the lists are wide
    auto& weeks = make(List2_, QStringLiteral("List2"), &past);
    weeks.move(3400, 700, 3800, 1700);
    weeks.wrap_items = true;
    // List1 lies exactly over List2 and starts hidden. It is the one with `multi_select` 2.
    auto& marked = make(List1_, QStringLiteral("List1"), &past);
    marked.move(3400, 700, 3800, 1700);
    marked.wrap_items = true;
    marked.multi_select = 2;
    marked.visible = false;
    auto& hint = label(make(Label7_, QStringLiteral("Label7"), &past), 3400, 120, 3800, 440,
                       QStringLiteral("Mehrfach Markierung durch drücken         von     <Strg>    oder    <Shift>"));
    hint.word_wrap = true;
    hint.back_style = 0;
    hint.visible = false;
    // Command1(1) "Löschen" and Command1(2) "Öffnen" occupy the same spot, and only "Öffnen"
    // starts visible. Their tags differ ("0" and "1"), and "Schliessen" carries "1" as well.
    auto& erase = button(make(Command1_, QStringLiteral("Command1"), 1, &past), 3400, 2480, 1800, 380,
                         QStringLiteral("Löschen"));
    erase.tag = QStringLiteral("0");
    erase.visible = false;
    button(make(Command1_, QStringLiteral("Command1"), 2, &past), 3400, 2480, 1800, 380, QStringLiteral("Öffnen")).tag =
        QStringLiteral("1");
    button(make(Command1_, QStringLiteral("Command1"), 3, &past), 5400, 2480, 1800, 380, QStringLiteral("Schliessen"))
        .tag = QStringLiteral("1");

    // Lock-range frame.
    auto& locks = frame(make(Frame5_, QStringLiteral("Frame5"), 2, nullptr), 100, 7180, 7400, 2900, light_yellow, 1);
    locks.visible = false;
    auto& lock_title = label(make(Label22_, QStringLiteral("Label22"), 0, &locks), 200, 100, 5000, 360,
                             QStringLiteral("Termin-Felder  sperren"));
    lock_title.back_style = 0;
    font(lock_title, fonts::arial, 12, true);
    const struct {
        int index;
        double left;
        const char* text;
    } lock_heads[] = {{1, 200, "von "}, {2, 1500, "bis"}, {3, 3000, "permanent  für:"}};
    for (const auto& h : lock_heads)
        label(make(Label22_, QStringLiteral("Label22"), h.index, &locks), h.left, 600, 1800, 260,
              QString::fromUtf8(h.text))
            .back_style = 0;
    // The start time label shows "08:30" until something replaces it.
    auto& from = label(make(Label23_, QStringLiteral("Label23"), 1, &locks), 200, 900, 1000, 360,
                       QStringLiteral("08:30"), 2);
    from.border_style = 1;
    from.back_color = white;
    from.fore_color = red;
    font(from, fonts::arial, 9.75, true);
    auto& until = make(Combo2_, QStringLiteral("Combo2"), 1, &locks);
    until.move(1500, 900, 1200, 360);
    until.fore_color = red;
    font(until, fonts::arial, 9.75, true);
    make(Combo2_, QStringLiteral("Combo2"), 2, &locks).move(3000, 900, 900, 360);
    button(make(Option2_, QStringLiteral("Option2"), 1, &locks), 4100, 900, 1300, 300, QStringLiteral("Wochen"))
        .set_value(true);
    button(make(Option2_, QStringLiteral("Option2"), 2, &locks), 4100, 1200, 1300, 300, QStringLiteral("  immer"));
    // The scope box is Frame5(3), nested inside the lock frame. Its option buttons Option3 are
    // kept apart from Option2.
    auto& scopes = frame(make(Frame5_, QStringLiteral("Frame5"), 3, &locks), 200, 1500, 5200, 1250, light_yellow, 1);
    const char* scope_text[] = {"nur  diese Spalte ", "alle 3 Spalten", "alle Gruppen"};
    const char* scope_note[] = {" Spalte-1", " Gruppe-1", " Gruppe 1-6"};
    // Option k sits at top 100 + 350*(k-1), and its note Label22(3 + k) sits 20 twips lower. That
    // gives notes 4..6, after the lock frame's headings 0..3.
    for (int k = 1; k <= 3; ++k) {
        button(make(Option3_, QStringLiteral("Option3"), k, &scopes), 100, 100 + 350 * (k - 1), 2400, 300,
               QString::fromUtf8(scope_text[k - 1]));
        label(make(Label22_, QStringLiteral("Label22"), 3 + k, &scopes), 2600, 120 + 350 * (k - 1), 2400, 260,
              QString::fromUtf8(scope_note[k - 1]))
            .back_style = 0;
    }
    // Set after the loop, once all three options exist, so scope 1 starts selected.
    Option3_(1).set_value(true);
    // Both buttons show only a picture (empty caption, style 1). Index 1 confirms and index 0
    // closes.
    auto& confirm = button(make(Command6_, QStringLiteral("Command6"), 1, &locks), 5600, 1500, 800, 700, {});
    confirm.style = 1;
    confirm.picture = pictures::lock_confirm;
    auto& close = button(make(Command6_, QStringLiteral("Command6"), 0, &locks), 6500, 1500, 800, 700, {});
    close.style = 1;
    close.picture = pictures::lock_close;

    // Message panel.
    auto& messages = frame(make(Frame14_, QStringLiteral("Frame14"), nullptr), 40, 5400, 4360, 5000, light_green, 1);
    messages.visible = false;
    auto& message_head = label(make(Label27_, QStringLiteral("Label27"), &messages), 200, 100, 3960, 300,
                               QStringLiteral("Nachricht  absetzen"));
    message_head.back_style = 0;
    message_head.fore_color = blue;
    font(message_head, fonts::arial, 11.25, true);
    auto& log = make(Text5_, QStringLiteral("Text5"), 0, &messages);
    log.move(100, 450, 4160, 2800);
    log.multi_line = true;
    log.scroll_bars = 2;
    log.locked = true;
    log.back_color = light_grey;
    log.fore_color = blue;
    font(log, fonts::arial, 11.25);
    // The input starts with the word "Text" in grey, and input is capped at 200 characters.
    auto& input = make(Text5_, QStringLiteral("Text5"), 1, &messages);
    input.move(100, 3350, 4160, 900);
    input.multi_line = true;
    input.max_length = 200;
    input.set_text(QStringLiteral("Text"));
    input.fore_color = grey;
    font(input, fonts::arial, 11.25);
    button(make(Command12_, QStringLiteral("Command12"), 1, &messages), 100, 4400, 2000, 450,
           QStringLiteral("ok / senden"))
        .back_color = light_green;
    button(make(Command12_, QStringLiteral("Command12"), 2, &messages), 2260, 4400, 2000, 450,
           QStringLiteral("abbrechen / schliessen"))
        .back_color = light_cyan;
    // Style is set through the array afterwards, because each chain above already ends in
    // `back_color`.
    Command12_(1).style = 1;
    Command12_(2).style = 1;

    // Timers.
    auto timer = [](forms::Timer& t, int interval, bool on) {
        t.set_interval(interval);
        t.set_enabled(on);
    };
    timer(make(Timer1_, QStringLiteral("Timer1")), 60000, true);
    timer(make(Timer2_, QStringLiteral("Timer2")), 1500, true);
    timer(make(Timer3_, QStringLiteral("Timer3")), 600, false);

    // Menu bar.
    auto menu = [this](forms::Menu*& slot, const char* name, forms::Menu* parent, const char* text) -> forms::Menu& {
        auto& m = make(slot, QString::fromLatin1(name), parent);
        m.caption = QString::fromUtf8(text);
        return m;
    };
    // Used for three separator entries, each disabled so it cannot be chosen.
    const char* rule_text = "------------------------------------------";

    auto& file = menu(mnudatei_, "mnudatei", nullptr, "   Datei");
    menu(mnuspeichern_, "mnuspeichern", &file, "Daten  speichern");
    menu(mnudruck_, "mnudruck", &file, "Termindaten  drucken");
    menu(mnuende_, "mnuende", &file, "Beenden");

    auto& extras = menu(mnuextras_, "mnuextras", nullptr, "        Extras");
    menu(mnuex_erinner_, "mnuex_erinner", &extras, "Erinnerungsliste öffnen").enabled = false;
    menu(mnuex_overview_, "mnuex_overview", &extras, "Terminübersicht  Heute");
    menu(mnuex_mess_, "mnuex_mess", &extras, "Nachricht absetzen").visible = false;
    menu(mnuex_ein_, "mnuex_ein", &extras, "Einstellungen");
    menu(mnusuchen_, "mnusuchen", &extras, "Terminsuche / Termineintrag");
    menu(mnuex_twoch_, "mnuex_twoch", &extras, "Termin über Wochentag");
    menu(Trennlinie1_, "Trennlinie1", &extras, rule_text).enabled = false;
    menu(mnuex_praxis_, "mnuex_praxis", &extras, "Firmenname / Praxisnamen ändern");
    menu(mnuex_passwort_, "mnuex_passwort", &extras, "Passwort ändern");
    menu(Trennlinie2_, "Trennlinie2", &extras, rule_text).enabled = false;
    menu(mnualte_, "mnualte", &extras, "Datensätze aus Vergangenheit einsehen");
    menu(mnuusb_, "mnuusb", &extras, "Daten von USB-Stick einsehen").enabled = false;
    menu(mnubackup_, "mnubackup", &extras, "Datensicherung / Backup");
    menu(trennlinie3_, "trennlinie3", &extras, rule_text).enabled = false;
    menu(mnu_up_, "mnu_up", &extras, ">>Updaten<<");

    auto& supply = menu(mnubezug_, "mnubezug", nullptr, "        Bezug/Version");
    menu(mnu_bv1_, "mnu_bv1", &supply, "Version");
    menu(mnu_bv2_, "mnu_bv2", &supply, "Software-Bezug");

    // Built with `make` directly rather than the `menu` helper, so its caption is set separately.
    auto& screen = make(mnu_5_, QStringLiteral("mnu_5"), 0);
    screen.caption = QStringLiteral("         Bild");
    // Entry indices 15, 17, 18, 22, 24 and 27 match the diagonals of the full layout profiles.
    // Index 1 is the heading, and 99 is the free "x : y" entry. Only 1 and 15 start enabled, and
    // no entry exists for the partial 19-inch profile.
    const struct {
        int index;
        const char* text;
        bool enabled;
    } formats[] = {
        {1, "Bildgröße festlegen", true},  {15, "   15300 : 10900", true}, {17, "   18300 : 11100", false},
        {18, "   19200 : 11100", false},   {22, "   22000 : 13200", false}, {24, "   28000 : 14600", false},
        {27, "   28800 : 15600", false},   {99, "  x : y", false},
    };
    for (const auto& f : formats) {
        auto& entry_item = make(mnubild_, QStringLiteral("mnubild"), f.index, &screen);
        entry_item.caption = QString::fromUtf8(f.text);
        entry_item.enabled = f.enabled;
    }

    auto& help = menu(mnuhilfe_, "mnuhilfe", nullptr, "        Hilfe \\ Handbuch");
    menu(mnuhilfe_hb_, "mnuhilfe_hb", &help, "Handbuch einsehen");
    menu(mnuhilfe_kurz_, "mnuhilfe_kurz", &help, "Kurzanleitung");
    menu(mnuhilfe_feat_, "mnuhilfe_feat", &help, "Features Kolvana");
    menu(mnu_soft_, "mnu_soft", &help, "Software");

    // Popup menus.
    auto& field = menu(mnumaus_, "mnumaus", nullptr, "Mausmenü");
    field.visible = false;
    const char* field_items[] = {"Feld sperren / einzel",  "Feld sperren / Dauer", "Feld entsperren",
                                 "Feld entsperren / Dauer", "Termin verschieben",   "Termin verschieben/einsetzen",
                                 "Termin löschen",          "Termin-Info Aus",      "alle Termine anzeigen",
                                 "abbrechen"};
    // Field-popup items use indices 1..10, and only item 6 starts disabled.
    for (int i = 1; i <= 10; ++i) {
        auto& item = make(maus_, QStringLiteral("maus"), i, &field);
        item.caption = QString::fromUtf8(field_items[i - 1]);
        item.enabled = i != 6;
    }
    auto& column = menu(mnumaus2_, "mnumaus2", nullptr, "Mausmenü2");
    column.visible = false;
    const char* column_items[] = {"Name ändern",           "Spalte sperren", "Spalte entsperren", "Tag sperren_alle Gruppen",
                                  "Tag entsperren_alle Gruppen", "abbrechen"};
    // Column-popup items start at index 0, unlike the field popup.
    for (int i = 0; i <= 5; ++i)
        make(maus2_, QStringLiteral("maus2"), i, &column).caption = QString::fromUtf8(column_items[i]);
    auto& day_menu = menu(mnumaus3_, "mnumaus3", nullptr, "Mausmenü3");
    day_menu.visible = false;
    menu(maus3_, "maus3", &day_menu, "Terminübersicht aufrufen");

    // The wiring runs only after every control above exists, in this fixed order.
    wire_day_columns();
    wire_cell_drawing();
    wire_entry_panel();
    wire_field_popup();
    wire_navigation();
    wire_name_search();
    wire_menu_bar();
    wire_locks();
    wire_renaming();
    wire_startup();
    wire_past_records();
    wire_printing();
    wire_settings_menus();
    wire_network();
    wire_recall_backup();
}

} // namespace planner
