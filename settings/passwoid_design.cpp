// The design of the password dialog `passwoid`: its controls with their design values.
#include "platform/vb/vb.h"
#include "settings/passwoid.h"
#include "settings/pictures.h"

namespace planner {

namespace {

constexpr forms::Colour white = vb::rgb(255, 255, 255);
constexpr forms::Colour green = vb::rgb(0, 255, 0);
constexpr forms::Colour orange = vb::rgb(255, 128, 0);
constexpr forms::Colour grey = vb::rgb(192, 192, 192);

// Gives a command button its caption, a bold font and a back colour; style 1 is set together with
// the colour.
void button(forms::CommandButton& b, const QString& text, forms::Colour back)
{
    b.caption = text;
    b.style = 1;
    b.back_color = back;
    b.font_bold = true;
}

// Stretch makes the picture fill the size that the control's move call gives it.
void picture(forms::Image& image, const QString& name)
{
    image.picture = name;
    image.stretch = true;
}

} // namespace

void PasswoidForm::design()
{
    // The 67 blanks push "Passworteingabe" towards the right end of the title bar.
    caption() = QStringLiteral("  Büro & Praxis-Kolvana") + QString(67, QLatin1Char(' ')) +
                QStringLiteral("Passworteingabe");
    width() = 9975;
    height() = 8175;
    border_style() = 1;
    // Without a control box the dialog closes only through its own buttons or Esc.
    control_box() = false;
    back_color() = white;

    picture(make(Image1_, QStringLiteral("Image1")), pictures::password_logo);
    Image1_->move(120, 120, 1200, 900);
    forms::Shape& box = make(Shape1_, QStringLiteral("Shape1"));
    box.move(1440, 240, 6960, 2760);
    box.border_color = grey;
    picture(make(Image2_, QStringLiteral("Image2")), pictures::password_banner);
    // The banner sits 60 twips inside Shape1 on every side: 1500 − 1440 = 60 and (6960 − 6840) / 2
    // = 60, likewise 300 − 240 and (2760 − 2640) / 2.
    Image2_->move(1500, 300, 6840, 2640);
    picture(make(Image3_, QStringLiteral("Image3")), pictures::password_maker);
    Image3_->move(8280, 6840, 1440, 720);

    // The password frame.
    forms::Frame& frame = make(Frame5_, QStringLiteral("Frame5"));
    frame.move(2460, 3315, 4980, 2775);
    frame.back_color = white;
    forms::Label& prompt = make(Label5_, QStringLiteral("Label5"), &frame);
    prompt.move(120, 180, 4740, 570);
    prompt.back_color = grey;
    prompt.font_bold = true;
    prompt.alignment = 2;
    prompt.border_style = 1;
    prompt.word_wrap = true;
    forms::Label& caption6 = make(Label6_, QStringLiteral("Label6"), &frame);
    // Placeholder: fr5 sets Label6's caption on each activation, and Label7's only in the change
    // layout, where Label7 is shown.
    caption6.caption = QStringLiteral("xxx");
    caption6.move(360, 900, 2400, 255);
    caption6.back_style = 0;
    forms::TextBox& password = make(Text6_, QStringLiteral("Text6"), &frame);
    password.move(360, 1170, 2640, 345);
    // 25 characters at most; password_key filters typed keys and clean_pasted filters pasted text.
    password.max_length = 25;
    // fr5 sets the mask again, so both layouts keep the old password hidden.
    password.password_char = QStringLiteral("#");
    forms::Label& caption7 = make(Label7_, QStringLiteral("Label7"), &frame);
    caption7.caption = QStringLiteral("xxx");
    caption7.move(360, 1620, 2400, 255);
    caption7.back_style = 0;
    caption7.visible = false;
    forms::TextBox& fresh = make(Text7_, QStringLiteral("Text7"), &frame);
    fresh.move(360, 1890, 2640, 345);
    fresh.max_length = 25;
    fresh.visible = false;
    button(make(Command6_, QStringLiteral("Command6"), &frame), QStringLiteral("übernehmen"), green);
    Command6_->move(3240, 1170, 1560, 420);
    button(make(Command7_, QStringLiteral("Command7"), &frame), QStringLiteral("abbrechen"), orange);
    Command7_->move(3240, 1815, 1560, 420);
    // Esc cancels in the password frame and in the practice-name frame; Enter accepts where
    // accepting changes no password (fr5)
    Command6_->is_default = true;
    Command7_->cancel = true;

    // The "???" button beside the password frame and the help frame it opens.
    button(make(Command2_, QStringLiteral("Command2"), 0), QStringLiteral("???"), green);
    // Index 0 belongs to the form, not to a frame; Form_Activate and fr5 show it only in the
    // change layout (form_call_mode 6).
    Command2_(0).move(7160, 4200, 600, 285);
    Command2_(0).visible = false;
    forms::Frame& help = make(Frame2_, QStringLiteral("Frame2"));
    // Form_Load moves this frame to left 2160, so 2400 holds only until loading.
    help.move(2400, 4170, 5595, 1935);
    help.back_color = white;
    help.visible = false;
    forms::TextBox& rules = make(Text2_, QStringLiteral("Text2"), &help);
    rules.move(120, 180, 5355, 1140);
    rules.multi_line = true;
    rules.locked = true;
    rules.set_text(QStringLiteral(" Das Passwort muss aus mindestens  3 - Zeichen  be-\r\n"
                                  " stehen.  Soll die Software ohne Passwort zugänglich \r\n"
                                  " sein, geben Sie  als  Zugangspasswort   eine   leere  \r\n"
                                  " Zeichenkette ein."));
    // Command2_Click hides the help for index 1. The button is centred in the frame: 2197 + 1200 /
    // 2 = 2797, about 5595 / 2.
    button(make(Command2_, QStringLiteral("Command2"), 1, &help), QStringLiteral("OK"), grey);
    Command2_(1).move(2197, 1410, 1200, 375);

    // The practice-name frame; it reaches below the window's inner area, so it has no
    // border and its controls sit in its upper part.
    forms::Frame& practice = make(Frame1_, QStringLiteral("Frame1"));
    practice.move(2460, 6210, 4995, 1905);
    practice.visible = false;
    practice.back_color = white;
    practice.border_style = 0;
    forms::Label& ask = make(Label1_, QStringLiteral("Label1"), &practice);
    ask.caption = QStringLiteral("Geben Sie hier den Namen der Praxis ein");
    ask.move(120, 60, 4755, 255);
    ask.back_style = 0;
    ask.font_bold = true;
    ask.alignment = 2;
    forms::TextBox& name = make(Text1_, QStringLiteral("Text1"), &practice);
    name.move(240, 390, 4515, 375);
    name.max_length = 50;
    // pwalesen replaces this default with the practice name read from the password file.
    name.set_text(QStringLiteral("Praxis"));
    button(make(Command1_, QStringLiteral("Command1"), 1, &practice), QStringLiteral("übernehmen"), green);
    Command1_(1).move(600, 900, 1680, 375);
    button(make(Command1_, QStringLiteral("Command1"), 2, &practice), QStringLiteral("abbrechen"), orange);
    Command1_(2).move(2715, 900, 1680, 375);
    // Enter takes the name and Esc leaves it; Command1_Click(1) restores the previous name when
    // the key file is not written.
    Command1_(1).is_default = true;
    Command1_(2).cancel = true;

    // Runs last because it loops over the items of Command1_ and Command2_; a button made after
    // this call would get no click handler.
    wire_dialog();
}

} // namespace planner
