#pragma once
// The error window `bb_msg`: shows a run-time error and lets the user go on or end.
#include "platform/forms/form.h"

namespace planner {

class BbMsgForm : public forms::Form {
public:
    BbMsgForm();

    // --- controls ---
    FORMS_CONTROL(Image, Image4)
    FORMS_ARRAY(Label, Label1)  // 1 heading, 2 error line, 3-5 request and contact
    FORMS_ARRAY(CheckBox, Check1) // button style: 1 continue, 2 end the program

    // --- procedures ---
    // Places the window; with mode 2 writes the error line from text (str(number) + tag)
    // and the version, and shows the window modally with the focus on "fortsetzen".
    void message(int mode, const QString& text);
    // 1 continues; 2 ends the program at once, without saving.
    void Check1_Click(int index);
    // Enter and Esc continue.
    void Check1_KeyDown(int& key_code);

protected:
    void design() override;
};

BbMsgForm& bb_msg_instance();
inline BbMsgForm& bb_msg = bb_msg_instance();

} // namespace planner
