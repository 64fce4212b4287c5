// The design of the settings window `einstell`: its controls with their design values.
#include "settings/einstell.h"

#include "platform/vb/vb.h"
#include "settings/pictures.h"
#include "store/core/fonts.h"

namespace planner {

namespace {

// White is the background of the dialog, its frames and the time fields, and the text colour on
// the black opening-hours panel.
constexpr forms::Colour white = vb::rgb(255, 255, 255);
constexpr forms::Colour black = 0;
constexpr forms::Colour green = vb::rgb(0, 255, 0);
constexpr forms::Colour red = vb::rgb(255, 0, 0);
constexpr forms::Colour orange = vb::rgb(255, 128, 0);
constexpr forms::Colour light_grey = vb::rgb(192, 192, 192);

// The six swatch colours of every row, by k = 1..6: cyan, green, yellow, blue, brown, white.
constexpr forms::Colour swatch_colours[6] = {vb::rgb(0, 255, 255), vb::rgb(0, 255, 0),
                                             vb::rgb(255, 255, 0), vb::rgb(0, 0, 255),
                                             vb::rgb(128, 64, 0),  vb::rgb(255, 255, 255)};

// These are Monday-first abbreviations indexed by d - 1 for d = 1..7. The treatment-day heads, the
// opening-hours rows and the shown-weekday heads all use them.
const QString day_names[7] = {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                              QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                              QStringLiteral("So")};

// A caption: transparent, in the given colour, optionally bold and larger.
void text_label(forms::Label& l, const QString& text, forms::Colour colour, bool bold = false,
             double size = 8.25)
{
    l.caption = text;
    l.back_style = 0;
    l.fore_color = colour;
    l.font_bold = bold;
    l.font_size = size;
}

// A title line of a panel.
void title(forms::Label& l, const QString& text, forms::Colour colour)
{
    // A title is a bold caption at 9.75 points in Arial; callers may still override the size
    // afterwards, as the opening-hours title does.
    text_label(l, text, colour, true, 9.75);
    l.font_name = fonts::arial;
}

// A coloured push button.
void button(forms::CommandButton& b, const QString& text, forms::Colour back)
{
    b.caption = text;
    b.style = 1;
    b.back_color = back;
    b.font_bold = true;
}

} // namespace

// The function-local static creates the one settings form on first call; every caller gets that
// same object for the rest of the run.
EinstellForm& einstell_instance()
{
    static EinstellForm f;
    return f;
}

// The constructor only names the form; no control exists until design() runs.
EinstellForm::EinstellForm() : Form(QStringLiteral("einstell")) {}

// Controls are created in a fixed order and given positions, with each panel made before its
// children. wire_dialog() must come last: it walks the items of every control array, so a control
// made after it would get no handler.
void EinstellForm::design()
{
    caption() = QString(9, QLatin1Char(' ')) +
                QStringLiteral("Büro & Praxis-Kolvana    -    Einstellungen") +
                QString(140, QLatin1Char(' ')); // no web address of our own
    width() = 14175;
    height() = 8055;
    border_style() = 1;
    back_color() = white;

    // Frame1 spans the whole window and is the parent of the three panels and the store/cancel
    // row.
    forms::Frame& all = make(Frame1_, QStringLiteral("Frame1"));
    all.move(0, 0, 14055, 7650);
    all.back_color = white;
    all.border_style = 0;

    // Upper left: column colours and treatment days.
    forms::Frame& colours = make(Frame2_, QStringLiteral("Frame2"), &all);
    colours.move(120, 120, 6480, 3840);
    colours.back_color = white;

    // make returns the new control, which title() styles at once. Since the reference is not kept,
    // the following line reaches the same label again through its index, 0.
    title(make(Label12_, QStringLiteral("Label12"), 0, &colours),
          QStringLiteral(" Auswahl Farben für Terminspalten"), black);
    Label12_(0).move(120, 120, 6240, 330);
    forms::Label& choose = make(Label4_, QStringLiteral("Label4"), 0, &colours);
    text_label(choose, QStringLiteral("Farbe wählen"), black);
    choose.move(1740, 540, 2820, 255);
    choose.alignment = 2;

    // Each colour row c sits 420 lower than the last: tops 840, 1260 and 1680. Within a row,
    // swatch k gets Label3 index (c - 1) * 6 + k, so row 2, yellow (k = 3) is index 9 and the
    // indexes run 1..18. Label3_Click recovers the row from this numbering. Label2 1..3 are the
    // row names, and 4..6 are the previews that take a clicked swatch's colours.
    for (int c = 1; c <= 3; ++c) {
        const double top = 840 + (c - 1) * 420;
        forms::Label& row = make(Label2_, QStringLiteral("Label2"), c, &colours);
        text_label(row, QStringLiteral("Terminspalte-%1").arg(c), black);
        row.move(120, top + 30, 1560, 255);
        for (int k = 1; k <= 6; ++k) {
            forms::Label& s = make(Label3_, QStringLiteral("Label3"), (c - 1) * 6 + k, &colours);
            // The swatch left edge is 1740 + (k - 1) * 480; for k = 6 that gives 4140, ending at
            // 4560, before the preview at 4800.
            s.move(1740 + (k - 1) * 480, top, 420, 300);
            s.border_style = 1;
            s.back_color = swatch_colours[k - 1];
            s.fore_color = k == 4 ? white : black;
        }
        forms::Label& preview = make(Label2_, QStringLiteral("Label2"), c + 3, &colours);
        preview.caption = QStringLiteral("B-%1").arg(c);
        preview.move(4800, top, 1560, 300);
        preview.border_style = 1;
        preview.alignment = 2;
        preview.font_bold = true;
        preview.back_color = white;
    }

    // Label4 index 2 is used here; index 0 is the "Farbe wählen" heading and index 3 the weekday
    // heading on the hours panel.
    forms::Label& days_title = make(Label4_, QStringLiteral("Label4"), 2, &colours);
    text_label(days_title, QStringLiteral("Termin/Behandlungstage"), black, true);
    days_title.move(120, 2220, 3000, 255);
    for (int d = 1; d <= 7; ++d) {
        // The Label1 array is shared by all panels, and every index from 0 to 30 occurs exactly
        // once. The heads here get 31 - d (Mo 30 … So 24); the hours panel uses 0..23.
        forms::Label& head = make(Label1_, QStringLiteral("Label1"), 31 - d, &colours);
        text_label(head, day_names[d - 1], black);
        head.move(1740 + (d - 1) * 480, 2520, 420, 240);
        head.alignment = 2;
        for (int c = 1; c <= 3; ++c) {
            // Check3 index d + 7 * (c - 1) holds day d of column c; for example Tuesday in column
            // 3 is 16. init fills box c of day d from character c + 1 of day_code(d), and einok
            // reads the boxes back in the same order.
            forms::CheckBox& box = make(Check3_, QStringLiteral("Check3"), d + 7 * (c - 1), &colours);
            box.move(1800 + (d - 1) * 480, 2790 + (c - 1) * 330, 300, 300);
            box.back_color = white;
        }
    }

    // Lower left: font size and the two toggles.
    forms::Frame& options = make(Frame3_, QStringLiteral("Frame3"), 0, &all);
    options.move(120, 4080, 6480, 2280);
    options.back_color = white;
    title(make(Label5_, QStringLiteral("Label5"), 0, &options),
          QStringLiteral("Schrift  /  löschen  /  Feld-sperren "), black);
    Label5_(0).move(120, 120, 6240, 330);

    // Frame6 holds only the four font-size option buttons, inside the options panel.
    forms::Frame& fonts = make(Frame6_, QStringLiteral("Frame6"), &options);
    fonts.move(120, 480, 6240, 840);
    fonts.back_color = white;
    fonts.border_style = 0;
    forms::Label& font_title = make(Label13_, QStringLiteral("Label13"), 0, &fonts);
    text_label(font_title, QStringLiteral("Schriftgröße in den Terminfeldern festlegen"), black);
    font_title.move(120, 60, 6000, 255);
    const QString sizes[4] = {QStringLiteral("klein"), QStringLiteral("mittel"), QStringLiteral("groß"),
                              QStringLiteral("groß +")};
    // Option button i stands for font size code i - 1: Option2_Click stores index - 1, and init
    // selects code + 1.
    for (int i = 1; i <= 4; ++i) {
        forms::OptionButton& o = make(Option2_, QStringLiteral("Option2"), i, &fonts);
        o.caption = sizes[i - 1];
        o.move(120 + (i - 1) * 1500, 390, 1380, 300);
        o.back_color = white;
    }

    const QString toggle_texts[2] = {QStringLiteral("Warnhinweis vor dem löschen"),
                                     QStringLiteral(" Kennzeichnung gesperrte Felder- An/Aus")};
    // The toggle labels Label14 1 and 2 sit 30 higher than their texts so that the 300-high boxes
    // centre on the 255-high captions.
    for (int i = 1; i <= 2; ++i) {
        const double top = 1440 + (i - 1) * 420;
        forms::Label& text = make(Label13_, QStringLiteral("Label13"), i, &options);
        text_label(text, toggle_texts[i - 1], black);
        text.move(240, top, 4200, 255);
        forms::Label& t = make(Label14_, QStringLiteral("Label14"), i, &options);
        t.move(4560, top - 30, 1560, 300);
        t.border_style = 1;
        t.alignment = 2;
        t.font_bold = true;
    }
    // These are design values that init overwrites. Label14(1) shows the delete warning through
    // its back colour and caption. For Label14(2), the marking counts as off when its fore colour
    // equals its back colour, which hides the caption.
    Label14_(1).caption = QStringLiteral("An");
    Label14_(1).back_color = green;
    Label14_(2).caption = QStringLiteral("gesperrt");
    Label14_(2).fore_color = white;
    Label14_(2).back_color = light_grey;

    // Bottom left: store or discard.
    forms::Label& save = make(Label11_, QStringLiteral("Label11"), &all);
    text_label(save, QStringLiteral("   Einstellungen speichern "), black, true);
    save.move(120, 6480, 6480, 255);
    save.alignment = 2;
    // Command1 index 2 stores the settings and index 1 discards them. Command1_Click runs einok
    // only for index 2, and closing the window runs the index 1 path.
    button(make(Command1_, QStringLiteral("Command1"), 2, &all), QStringLiteral("übernehmen"), green);
    Command1_(2).move(840, 6840, 2400, 450);
    button(make(Command1_, QStringLiteral("Command1"), 1, &all), QStringLiteral("abbrechen"), red);
    Command1_(1).move(3480, 6840, 2400, 450);
    Command1_(1).cancel = true; // Esc

    // Right: opening hours, interval, shown weekdays and the uniform times, on black.
    forms::Frame& hours = make(Frame5_, QStringLiteral("Frame5"), &all);
    // The background picture fills the whole black frame. Moving the mouse over it hides the time
    // picker, so leaving a time field onto free space closes the list.
    hours.move(6720, 120, 7215, 7410);
    hours.back_color = black;
    hours.border_style = 0;
    forms::Image& back = make(Image8_, QStringLiteral("Image8"), &hours);
    back.move(0, 0, 7215, 7410);
    back.picture = pictures::settings_hours_background;
    back.stretch = true;

    title(make(Label1_, QStringLiteral("Label1"), 12, &hours), QStringLiteral("Öffnungszeiten"), white);
    Label1_(12).move(240, 180, 3000, 330);
    // This overrides the 9.75-point size that title() set, making this the largest caption of the
    // dialog.
    Label1_(12).font_size = 12;
    forms::Label& morning = make(Label1_, QStringLiteral("Label1"), 11, &hours);
    text_label(morning, QStringLiteral("Vormittag"), white, true);
    morning.move(840, 600, 1965, 255);
    morning.alignment = 2;
    forms::Label& afternoon = make(Label8_, QStringLiteral("Label8"), &hours);
    text_label(afternoon, QStringLiteral("Nachmittag"), white, true);
    afternoon.move(3360, 600, 1965, 255);
    afternoon.alignment = 2;

    // Columns k = 1..4 of the opening times: morning begin, end, afternoon begin, end.
    const double column_left[4] = {840, 1980, 3360, 4500};
    // These are the Label1 indexes of the four column heads, placed among the other Label1 indexes
    // so that none repeats.
    const int head_index[4] = {13, 14, 9, 10};
    const QString begin_head = QStringLiteral("     Beginn          1.Termin");
    const QString end_head = QStringLiteral("          Ende    [letzter Termin]");
    for (int k = 1; k <= 4; ++k) {
        forms::Label& head = make(Label1_, QStringLiteral("Label1"), head_index[k - 1], &hours);
        // Odd columns (1 and 3) are the begin columns, and even columns are the end columns.
        text_label(head, k % 2 == 1 ? begin_head : end_head, white);
        head.move(column_left[k - 1], 900, 1100, 420);
        head.word_wrap = true;
    }
    // Time field Label10 d + 7 * (k - 1) holds column k of day d: 1..7 morning begins, 8..14
    // morning ends, 15..21 afternoon begins and 22..28 afternoon ends. For example, Wednesday's
    // afternoon begin is 3 + 14 = 17. init, c4x, Combo4_Click and einok all rely on this
    // numbering.
    for (int d = 1; d <= 7; ++d) {
        const double top = 1440 + (d - 1) * 420;
        forms::Label& name = make(Label1_, QStringLiteral("Label1"), d, &hours);
        text_label(name, day_names[d - 1], white, true);
        name.move(240, top + 30, 480, 255);
        for (int k = 1; k <= 4; ++k) {
            forms::Label& t = make(Label10_, QStringLiteral("Label10"), d + 7 * (k - 1), &hours);
            // "x x x" marks a closed period. The other files compare captions against this exact
            // text.
            t.caption = QStringLiteral("x x x");
            t.move(column_left[k - 1], top, 825, 300);
            t.border_style = 1;
            t.alignment = 2;
            t.back_color = white;
        }
    }

    // The uniform times for all days, boxed.
    forms::Shape& box = make(Shape1_, QStringLiteral("Shape1"), &hours);
    // The box spans 5580..7020 by 1380..3900 and encloses the "all days" heading, both uniform
    // times and the "einstellen" button.
    box.move(5580, 1380, 1440, 2520);
    box.shape = 4;
    box.border_color = white;
    forms::Label& all_days = make(Label1_, QStringLiteral("Label1"), 23, &hours);
    text_label(all_days, QStringLiteral("Alle Tage anzeigen"), white, true);
    all_days.move(5640, 1440, 1320, 420);
    all_days.word_wrap = true;
    all_days.alignment = 2;
    const int uniform_head[2] = {8, 22};
    const QString uniform_text[2] = {QStringLiteral(" Beginn"), QStringLiteral("Ende")};
    const QString uniform_time[2] = {QStringLiteral("08:00"), QStringLiteral("17:00")};
    for (int i = 0; i < 2; ++i) {
        forms::Label& head = make(Label1_, QStringLiteral("Label1"), uniform_head[i], &hours);
        text_label(head, uniform_text[i], white);
        head.move(5640, 1920 + i * 690, 1320, 255);
        head.alignment = 2;
        // The uniform times are Label10 35 (begin) and 36 (end), after the 28 day fields. c4x,
        // Combo4_Click and Command2_Click address them by these numbers.
        forms::Label& t = make(Label10_, QStringLiteral("Label10"), 35 + i, &hours);
        t.caption = uniform_time[i];
        t.move(5880, 2190 + i * 690, 825, 300);
        t.border_style = 1;
        t.alignment = 2;
        t.back_color = white;
    }
    // Command2 is a single control, not an array, so it is reached through -> without an index.
    button(make(Command2_, QStringLiteral("Command2"), &hours), QStringLiteral("einstellen"), orange);
    Command2_->move(5700, 3360, 1200, 420);

    // The picker starts hidden; hovering over a time field moves it onto that field and shows it.
    forms::ComboBox& picker = make(Combo4_, QStringLiteral("Combo4"), &hours);
    picker.move(column_left[0], 1440, 825, 315);
    picker.visible = false;

    forms::Label& interval = make(Label1_, QStringLiteral("Label1"), 0, &hours);
    text_label(interval, QStringLiteral("  Einstellen Termin-Intervall / Minuten"), white);
    interval.move(240, 4860, 3840, 255);
    // The slot-length list is left empty here; init fills it each time the form loads.
    forms::ComboBox& slot = make(Combo1_, QStringLiteral("Combo1"), &hours);
    slot.move(4200, 4800, 1100, 315);
    slot.back_color = white;

    forms::Label& weekdays = make(Label4_, QStringLiteral("Label4"), 3, &hours);
    text_label(weekdays, QStringLiteral("Wochentage :    Einblenden / Ausblenden"), white, true);
    weekdays.move(240, 5520, 5400, 255);
    const QString tip = QStringLiteral("Tag im Kalender sichtbar/unsichtbar machen");
    for (int d = 1; d <= 7; ++d) {
        // The weekday heads get Label1 21..15, while Check1 d holds whether day d is shown in the
        // calendar.
        forms::Label& head = make(Label1_, QStringLiteral("Label1"), 22 - d, &hours);
        text_label(head, day_names[d - 1], white);
        head.move(840 + (d - 1) * 600, 5880, 480, 240);
        head.alignment = 2;
        forms::CheckBox& box = make(Check1_, QStringLiteral("Check1"), d, &hours);
        box.move(930 + (d - 1) * 600, 6150, 300, 300);
        box.back_color = black;
        box.tool_tip_text = d >= 4 ? QLatin1Char(' ') + tip : tip;
    }
    wire_dialog();
}

} // namespace planner
