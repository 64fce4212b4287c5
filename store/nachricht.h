#pragma once
// The message box `nachricht`: a modal box with a text of several lines, a title, up to three
// of five buttons, an optional icon, a colour scheme and a position. The caller lays it out
// with messein, shows it modally and reads message_answer.
#include "platform/forms/form.h"

namespace planner {

// button_code of nachricht.Command1(1..5).
enum ButtonCode { btn_ok = 1, btn_ja = 2, btn_nein = 4, btn_abbrechen = 8, btn_wiederholen = 16 };

class NachrichtForm : public forms::Form {
public:
    NachrichtForm();

    // --- controls ---
    FORMS_CONTROL(Label, Label6)      // the text
    FORMS_ARRAY(CommandButton, Command1) // 1 OK, 2 Ja, 3 Nein, 4 abbrechen, 5 wiederholen
    FORMS_ARRAY(Image, Image1)        // icons 1..5
    FORMS_CONTROL(Shape, Shape1)      // the yellow frame
    FORMS_CONTROL(Label, Label1)      // hidden: palette colours 1 (text) and 2 (back)
    FORMS_CONTROL(Label, Label2)      // hidden: palette colours 3 (text) and 4 (back)

    // --- procedures ---
    // Lays the box out (does not show it). Writes back: text when a line is too long,
    // buttons 1 when it was 0 or less, icon 2 when it was below 0, x and y when x was 0
    // (centred), layout without its rectangle.
    void messein(QString& text, int& buttons, const QString& title, double& x, double& y, int& icon,
                 QString& layout);
    // After messein: the shown button of `code` answers Enter and holds the focus when the
    // box opens (otherwise the first shown button holds it).
    void default_answer(int code);
    // After messein: default_answer(code), and Esc and the close button answer `code` too, for
    // an answer that keeps the user's work where the others drop it.
    void keeping_answer(int code);
    // message_answer = the button's code; unloads the window.
    void Command1_Click(int index);

    // The answer of a box closed without a button: the keeping answer when one is set, else
    // "abbrechen" when shown, else "Nein" when shown, else the lowest shown code.
    int close_answer();

protected:
    void design() override;
    void Form_Load() override
    {
        answered_ = false;
        keeping_ = 0;
    }
    void Form_Unload(int& cancel) override;

private:
    bool answered_ = false;
    int keeping_ = 0; // keeping_answer's code for this showing
};

NachrichtForm& nachricht_instance();
inline NachrichtForm& nachricht = nachricht_instance();

// The text as drawn: LF CR, CR LF, a lone LF and a lone CR each become one "\n".
QString message_display_text(const QString& caption);

} // namespace planner
