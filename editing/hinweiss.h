#pragma once
// The delete confirmation `hinweiss`: shows the appointment about to be deleted and answers
// in message_answer, 1 "bestätigen" or 2 "abbrechen".
#include "platform/forms/form.h"


namespace planner {

class HinweissForm : public forms::Form {
public:
    HinweissForm();

    // --- controls ---
    FORMS_ARRAY(Label, Label1)           // 1..4 name, column, time and date, minutes;
                                         // 5 the appointments of the field that stay;
                                         // 10..14 their headings
    FORMS_CONTROL(TextBox, Text1)        // the reason
    FORMS_ARRAY(CommandButton, Command1) // 1 "bestätigen", 2 "abbrechen"

    // --- procedures ---
    // Fills the window from week_records(column, day, slot); column is the planner column.
    void eintragen(int column, int day, int slot);
    // message_answer = index; the window unloads itself.
    void Command1_Click(int index);

protected:
    void design() override;
    void Form_Load() override { answered_ = false; }
    void Form_Unload(int& cancel) override;

private:
    bool answered_ = false;
};

HinweissForm& hinweiss_instance();
inline HinweissForm& hinweiss = hinweiss_instance();

} // namespace planner
