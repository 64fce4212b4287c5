/*
 * Builds the run-time error window once in design and shows it through message. message places the
 * window relative to the main window, writes the given text and the version into the error line,
 * and opens the window modally. Its two buttons are check boxes in button style. The first button,
 * Enter or Esc unload the window and the program goes on; the second button unloads it and ends
 * the program. A mode other than 2 only moves the window.
 */
#include "store/bb_msg.h"

#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "store/main_ref.h"
#include "store/pictures.h"

namespace planner {

BbMsgForm& bb_msg_instance()
{
    static BbMsgForm f;
    return f;
}

BbMsgForm::BbMsgForm() : Form(QStringLiteral("bb_msg")) {}

void BbMsgForm::design()
{
    caption() = QStringLiteral("  Laufzeitfehler");
    border_style() = 1;
    width() = 6915;
    height() = 3225;

    forms::Image& back = make(Image4_, QStringLiteral("Image4"));
    back.move(0, 0, 6915, 3225);
    back.picture = pictures::error_background;
    back.stretch = true;

    const QString texts[] = {
        QStringLiteral("es ist ein Fehler aufgetreten !"),
        QString(),
        QStringLiteral("    Bitte teilen Sie uns diese Fehlermeldung mit -"),
        QStringLiteral("So können wir den Fehler eliminieren und eine Berichtigung.erstellen."),
        QStringLiteral("vielen Dank !"), // no contact address: none is ours to give
    };
    // Tops of labels 1 to 5; label 1 is taller (360) for its 12-point heading, and label 5 starts
    // further in and is left-aligned.
    const double tops[] = {120, 540, 960, 1230, 1590};
    for (int i = 1; i <= 5; ++i) {
        forms::Label& l = make(Label1_, QStringLiteral("Label1"), i);
        l.move(i == 5 ? 360 : 120, tops[i - 1], i == 5 ? 6240 : 6600, i == 1 ? 360 : 270);
        l.caption = texts[i - 1];
        l.back_style = 0;
        l.alignment = i == 5 ? 0 : 2;
        l.font_name = fonts::arial;
        l.font_size = i == 1 ? 12 : 9.75;
        l.font_bold = i <= 2;
        // The heading is blue, the error line red and the rest black; only labels 1 and 2 are
        // bold.
        l.fore_color = i == 1 ? vb::rgb(0, 0, 255) : i == 2 ? vb::rgb(255, 0, 0) : vb::vb_black;
    }

    for (int i = 1; i <= 2; ++i) {
        forms::CheckBox& c = make(Check1_, QStringLiteral("Check1"), i);
        c.style = 1; // drawn as a button
        if (i == 1) {
            c.move(360, 2070, 3840, 495);
            c.caption = QStringLiteral("              O K              Programm fortsetzen");
            c.back_color = vb::rgb(255, 255, 192);
        } else {
            c.move(4440, 2070, 2115, 495);
            c.caption = QStringLiteral("Programm abbrechen");
            c.back_color = vb::rgb(255, 0, 0);
        }
        c.fore_color = vb::rgb(0, 0, 255);
        c.font_name = fonts::arial;
        c.font_size = 9;
        c.font_bold = true;
        c.on_click = [this, i] { Check1_Click(i); };
        c.on_key_down = [this](int& key, int) { Check1_KeyDown(key); };
    }
}

void BbMsgForm::message(int mode, const QString& text)
{
    top() = main_top() + 800;
    left() = main_left() + 1000;
    const forms::App& app = forms::runtime().app;
    // The version digits run together without separators: 4, 5 and 12 give "V-4512".
    const QString version = QString::number(app.major) + QString::number(app.minor) + QString::number(app.revision);
    if (mode == 2) {
        Label1(2).caption = QStringLiteral("  Error-Code :   ") + text + QStringLiteral("    V-") + version;
        // The focus goes on the continue button before the modal show, so Enter and Esc reach a
        // button's key handler.
        Check1(1).set_focus();
        show(forms::modal);
    }
}

void BbMsgForm::Check1_KeyDown(int& key_code)
{
    // Enter and Esc go on, whichever button has the focus: ending takes a click or the blank.
    if (key_code != 13 && key_code != 27)
        return;
    // The key code is set to 0 before continuing, so the key counts as handled.
    key_code = 0;
    Check1_Click(1);
}

void BbMsgForm::Check1_Click(int index)
{
    // The window is unloaded first, so for index 2 it is already gone when end_program runs.
    unload();
    if (index == 2)
        forms::end_program();
}

} // namespace planner
