/*
 * Builds and lays out the modal message box. design creates the text label, five buttons with five
 * icons, the frame and two hidden palette labels; messein sizes the box to its lines and buttons,
 * places it and colours it. A click stores the button's power-of-two code in message_answer and
 * unloads; a close without a button lets Form_Unload store close_answer instead. default_answer
 * and keeping_answer run after messein. answered_ and keeping_ are reset on each load, so they
 * hold for one showing.
 */
#include "store/nachricht.h"

#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "store/core/model.h"
#include "store/pictures.h"

#include <algorithm>
#include <cmath>

namespace planner {

namespace {
const QString lf = QStringLiteral("\n");
const QString lf_cr = QStringLiteral("\n\r");
// Right of the label's text: the label's distance from the box's edge and two pixels for
// the rounding of its edges.
constexpr double text_margin = 200 + 30;
} // namespace

NachrichtForm& nachricht_instance()
{
    // One instance, built on the first call; the inline reference nachricht binds to it.
    static NachrichtForm f;
    return f;
}

NachrichtForm::NachrichtForm() : Form(QStringLiteral("nachricht")) {}

void NachrichtForm::design()
{
    border_style() = 1;
    width() = 4965;
    height() = 2970;

    forms::Label& text = make(Label6_, QStringLiteral("Label6"));
    text.move(1095, 495, 3600, 750);
    text.back_style = 0;
    text.font_name = fonts::arial;
    text.font_size = 9.75;

    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                                QStringLiteral("abbrechen"), QStringLiteral("wiederholen")};
    for (int i = 1; i <= 5; ++i) {
        forms::CommandButton& b = make(Command1_, QStringLiteral("Command1"), i);
        b.move(0, 0, 1200, 300);
        b.caption = captions[i - 1];
        b.style = 1;
        b.visible = false;
        b.cancel = i == 4; // Esc answers "abbrechen" where the box shows it
        // Each button captures its own index, from which Command1_Click derives the code.
        b.on_click = [this, i] { Command1_Click(i); };

        forms::Image& img = make(Image1_, QStringLiteral("Image1"), i);
        img.move(300, 650, 615, 495);
        img.picture = pictures::message_icon_picture(i);
        img.stretch = true;
        img.visible = false;
    }

    forms::Shape& frame = make(Shape1_, QStringLiteral("Shape1"));
    // The frame sits inside the box by 220 in width and 600 in height; messein keeps the same
    // insets when it resizes the box.
    frame.move(60, 60, 4965 - 220, 2970 - 600);
    frame.border_color = vb::rgb(255, 255, 0);
    frame.border_width = 3;
    frame.fill_style = 1;

    forms::Label& p1 = make(Label1_, QStringLiteral("Label1"));
    p1.visible = false;
    p1.fore_color = vb::rgb(255, 255, 255);
    p1.back_color = vb::rgb(0, 0, 192);
    forms::Label& p2 = make(Label2_, QStringLiteral("Label2"));
    p2.visible = false;
    p2.fore_color = vb::rgb(0, 255, 255);
    p2.back_color = vb::rgb(255, 255, 0);
}

void NachrichtForm::messein(QString& text, int& buttons, const QString& title, double& x, double& y, int& icon,
                           QString& layout)
{
    if (ui_language == QStringLiteral("eng")) {
        const QString captions[] = {QStringLiteral("OK"), QStringLiteral("YES"), QStringLiteral("NO"),
                                    QStringLiteral("abort"), QStringLiteral("repeat")};
        for (int i = 1; i <= 5; ++i)
            Command1(i).caption = captions[i - 1];
    }
    // Zero or a negative value shows OK alone.
    if (buttons <= 0)
        buttons = 1;
    if (icon < 0)
        icon = 2;

    // Lines are counted by their line feeds; a segment runs from one line feed to the next.
    text += lf;
    int start = 1, line_count = 1, max_segment = 0, previous = 0;
    // Each segment's length includes its closing line feed. For "ab\ncd" the loop measures 3 and 3
    // and ends with line_count 3; the increment after the chop makes it 4. A text of one character
    // or none skips the loop.
    while (start + 1 < vb::len(text)) {
        const int p = vb::instr(start, text, lf);
        max_segment = std::max(max_segment, p - previous);
        previous = p;
        start = p + 1;
        ++line_count;
    }
    text.chop(1);
    ++line_count;

    bool shown[6] = {};
    // The buttons value is split into its bits from 16 down: 6 (Ja + Nein) shows buttons 3 and 2,
    // so button_count is 2.
    int b = buttons, button_count = 0;
    for (int i = 5; i >= 1; --i) {
        const int code = 1 << (i - 1);
        if (b > code - 1) {
            shown[i] = true;
            b -= code;
            ++button_count;
        }
    }

    if (max_segment == 0)
        max_segment = vb::len(text);
    // A segment over 150 characters keeps only the first and last 120 characters of the whole
    // text, split by LF CR. Over 240 characters, ". . . " marks the cut. A text of at most 240
    // characters keeps all of it.
    if (max_segment > 150) {
        max_segment = 100;
        const int n = vb::len(text);
        if (n > 240)
            text = vb::left(text, 120) + lf_cr + QStringLiteral(". . . ") + vb::right(text, 120);
        else
            text = vb::left(text, 120) + lf_cr + vb::right(text, n - 120);
    }

    const double bw = Command1(1).width;
    // With two 1200-wide buttons, a longest segment of 30 and line_count 4, the box is max(3950,
    // max(3400, 4000)) = 4000 wide and max(2300, 2700) = 2700 high.
    const double w = std::max(bw * button_count + 1000, 4000.0);
    double box_width = std::max(105.0 * max_segment + 800, w);
    double box_height = std::max(200.0 * line_count + 1500, 2700.0);

    forms::Label& label = Label6();
    // The label grows by 250 per line while the box grows by 200, above the box's minimum height.
    label.height = 250.0 * line_count;
    label.caption = text;
    caption() = QStringLiteral("      ") + title;

    double r_left = 0, r_width = 0, r_top = 0, r_height = 0;
    // Whatever follows the bar in layout is read as left, width, top and height. These four values
    // later centre the box when x is 0.
    if (const int bar = vb::instr(layout, QStringLiteral("|")); bar > 0) {
        const QString rect = vb::mid(layout, bar + 1);
        r_left = vb::val(rect.section(QLatin1Char(','), 0, 0));
        r_width = vb::val(rect.section(QLatin1Char(','), 1, 1));
        r_top = vb::val(rect.section(QLatin1Char(','), 2, 2));
        r_height = vb::val(rect.section(QLatin1Char(','), 3));
        layout = vb::left(layout, bar - 1);
    }

    // The icon's index picks the picture. Icon 0 shows none: the box loses 2000 in width and the
    // label moves 700 to the left.
    if (icon > 0) {
        forms::Image& img = Image1(icon);
        img.left = 300;
        img.top = 650;
        img.visible = true;
    } else {
        box_width -= 2000;
        label.left -= 700;
    }

    // The box is as wide as its longest line is drawn, where that is more than the rule's
    // width for its characters: a line the label wraps would run into the buttons.
    // No wider than the screen: a line longer than that wraps, and the box grows by its lines.
    const QStringList drawn = message_display_text(text).split(u'\n');
    double widest = 0;
    for (const QString& line : drawn)
        widest = std::max(widest, forms::runtime().front_end().text_width(label, line));
    const double screen_width = screen_size(1, 1), screen_height = screen_size(1, 2);
    if (widest > 0) {
        box_width = std::max(box_width, label.left + widest + text_margin);
        if (screen_width > 0 && box_width > screen_width) {
            box_width = std::max(screen_width, w);
            const double room = box_width - label.left - text_margin;
            int wrapped = 0;
            for (const QString& line : drawn) {
                // a little more than the width needs: a wrap breaks between words
                const double need = forms::runtime().front_end().text_width(label, line) * 1.15;
                if (need > room)
                    wrapped += int(std::ceil(need / room)) - 1;
            }
            line_count += wrapped;
            box_height = std::max(200.0 * line_count + 1500, 2700.0);
            label.height = 250.0 * line_count;
        }
    }

    width() = box_width;
    height() = box_height;
    Shape1().width = box_width - 220;
    Shape1().height = box_height - 600;
    // The label reaches to the right side of the box.
    label.width = box_width - label.left - 200;

    // An x of 0 centres the box, overwriting y too. It is centred on the layout rectangle when
    // that rectangle's left is not 0, and otherwise on a 15200 by 10700 area.
    if (x == 0) {
        if (r_left != 0) {
            x = r_left + r_width / 2 - box_width / 2;
            y = r_top + r_height / 2 - box_height / 2;
        } else {
            x = vb::int_((15200 - box_width) / 2);
            y = vb::int_((10700 - box_height) / 2);
        }
    }
    // a box that grew for its lines is moved back onto the screen
    if (widest > 0 && screen_width > 0 && x + box_width > screen_width)
        x = std::max(0.0, screen_width - box_width);
    if (widest > 0 && screen_height > 0 && y + box_height > screen_height)
        y = std::max(0.0, screen_height - box_height);
    left() = vb::int_(x);
    top() = vb::int_(y);

    const double fw = width();
    double first = 0, gap = 0;
    // One button is centred. Several start at 700 with gaps that leave 700 on each side; for fw
    // 4000 and two 1200-wide buttons the gap is 200, so they stand at 700 and 2100. A negative gap
    // retries with margins of 400.
    if (button_count == 1) {
        first = vb::int_((fw - bw) / 2);
    } else if (button_count > 1) {
        first = 700;
        gap = vb::int_((fw - button_count * bw - 1400) / (button_count - 1));
        if (gap < 0) {
            first = 400;
            gap = vb::int_((fw - button_count * bw - 800) / (button_count - 1));
        }
    }
    double pos = first;
    for (int i = 1; i <= 5; ++i) {
        if (!shown[i])
            continue;
        forms::CommandButton& c = Command1(i);
        c.left = pos;
        // Shown buttons stand in index order, 1100 above the box's bottom.
        c.top = box_height - 1100;
        c.visible = true;
        pos += gap + bw;
    }

    if (!layout.isEmpty()) {
        // The first digit of layout colours the box, the second colours the text and the last
        // colours the buttons. Digits 1 to 4 take the hidden labels' colours. Any other value is
        // used as the colour itself, except that 0 gives white for the buttons.
        auto colour = [this](const QString& digit, bool button) -> forms::Colour {
            const int v = int(vb::val(digit));
            switch (v) {
            case 1: return Label1().fore_color;
            case 2: return Label1().back_color;
            case 3: return Label2().fore_color;
            case 4: return Label2().back_color;
            default: return button && v == 0 ? vb::vb_white : v;
            }
        };
        back_color() = colour(vb::left(layout, 1), false);
        label.fore_color = colour(vb::mid(layout, 2, 1), false);
        const forms::Colour buttons_back = colour(vb::right(layout, 1), true);
        for (int i = 1; i <= 5; ++i)
            Command1(i).back_color = buttons_back;
    }
}

void NachrichtForm::default_answer(int code)
{
    for (int i = 1; i <= 5; ++i) {
        forms::CommandButton& b = Command1(i);
        // Only a shown button whose code equals code becomes the default; a code of no shown
        // button, or a sum of codes, leaves every button without the default.
        b.is_default = b.visible && 1 << (i - 1) == code;
        if (b.is_default)
            b.set_focus();
    }
}

void NachrichtForm::keeping_answer(int code)
{
    default_answer(code);
    for (int i = 1; i <= 5; ++i) {
        forms::CommandButton& b = Command1(i);
        // Esc moves to the keeping button. When code names no shown button, no button answers Esc
        // and keeping_ stays 0.
        b.cancel = b.is_default;
        if (b.is_default)
            keeping_ = code;
    }
}

void NachrichtForm::Command1_Click(int index)
{
    // Index 3 gives 4, btn_nein.
    message_answer = 1 << (index - 1);
    // Set before unload, so Form_Unload keeps the clicked answer.
    answered_ = true;
    unload();
}

int NachrichtForm::close_answer()
{
    if (keeping_)
        return keeping_;
    if (Command1(4).visible)
        return btn_abbrechen;
    if (Command1(3).visible)
        return btn_nein;
    for (int i = 1; i <= 5; ++i)
        if (Command1(i).visible)
            return 1 << (i - 1);
    // A box with no shown button answers "abbrechen".
    return btn_abbrechen;
}

void NachrichtForm::Form_Unload(int& /*cancel*/)
{
    // Closed without a button: answer for the box instead of leaving a stale answer.
    if (!answered_)
        message_answer = close_answer();
}

QString message_display_text(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == u'\n' || c == u'\r') {
            const QChar partner = c == u'\n' ? u'\r' : u'\n';
            // "a\r\nb\n\rc" gives "a\nb\nc", while "\n\n" stays two line feeds, since a line
            // feed's partner is only a carriage return.
            if (i + 1 < caption.size() && caption.at(i + 1) == partner)
                ++i;
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace planner
