#pragma once
// The settings window `einstell`: the settings dialog, the source of the column colours
// (its swatches Label3) and the host of the week view's day-column layout.
#include "platform/forms/form.h"
#include "platform/vb/integer.h"


namespace planner {

class EinstellForm : public forms::Form {
public:
    EinstellForm();

    // --- controls ---
    FORMS_CONTROL(Frame, Frame1)         // holds everything
    FORMS_CONTROL(Frame, Frame2)         // column colours and treatment days
    FORMS_ARRAY(Frame, Frame3)           // (0) font size and the two toggles
    FORMS_CONTROL(Frame, Frame6)         // in Frame3(0): the font-size options
    FORMS_CONTROL(Frame, Frame5)         // opening hours, interval, shown days, uniform times
    FORMS_CONTROL(Image, Image8)         // background of Frame5
    FORMS_CONTROL(Shape, Shape1)         // the box around the uniform times
    // Captions: 0 interval, 1..7 weekday rows "Mo".."So", 8/22/23 uniform box, 9/10/13/14
    // column heads, 11 "Vormittag", 12 "Öffnungszeiten", 21..15 over Check1(1..7),
    // 30..24 over the columns of Check3.
    FORMS_ARRAY(Label, Label1)
    FORMS_CONTROL(Label, Label8)         // "Nachmittag"
    FORMS_ARRAY(Label, Label10)          // opening times d + 7 * (k - 1) (1..28); 35, 36 uniform
    FORMS_CONTROL(ComboBox, Combo4)      // the time picker
    FORMS_CONTROL(ComboBox, Combo1)      // the appointment interval
    FORMS_ARRAY(CheckBox, Check1)        // 1..7 weekday shown
    FORMS_CONTROL(CommandButton, Command2) // uniform times for all days
    FORMS_ARRAY(Label, Label12)          // (0) title of the colour choice
    FORMS_ARRAY(Label, Label4)           // (0) "Farbe wählen", (2) treatment days, (3) weekdays
    FORMS_ARRAY(Label, Label2)           // 1..3 row captions, 4..6 column previews
    FORMS_ARRAY(Label, Label3)           // colour swatches (c - 1) * 6 + k
    FORMS_ARRAY(CheckBox, Check3)        // treatment days d + 7 * (c - 1)
    FORMS_ARRAY(Label, Label5)           // (0) title of the font and toggle box
    FORMS_ARRAY(Label, Label13)          // (0) font size, (1) delete warning, (2) lock marking
    FORMS_ARRAY(OptionButton, Option2)   // 1..4 font size code 0..3
    FORMS_ARRAY(Label, Label14)          // toggles: (1) delete warning, (2) lock marking
    FORMS_CONTROL(Label, Label11)        // over the two buttons
    FORMS_ARRAY(CommandButton, Command1) // (2) "übernehmen", (1) "abbrechen"

    // --- day-column layout ---
    // Widths and Lefts of the seven day frames of the main window: a collapsed day 500 twips,
    // the open days share the rest (the width table is computed once per screen format).
    void tage_width();

    // --- settings dialog ---
    vb::Integer dialog_changed = 0; // -1: a setting was touched since the load or the last store
    vb::Integer edit_field = 0;     // the Label10 under the time picker
    // Fills every setting control from the shared settings.
    void init();
    // Fills the time picker for Label10(edit_field) and selects that label's time.
    void c4x();
    // Checks the dialog's times and, when all pass, stores the settings; a rejected time is
    // reported and sets status to 1. On a client station only the client key file is written.
    void einok(int& status);
    // A client station may change only the font size.
    void einstellsub();

    void Label10_MouseMove(int index, int button, int shift, double x, double y);
    void Image8_MouseMove(int button, int shift, double x, double y);
    void Combo4_Click();
    void Command2_Click();
    void Combo1_Click();
    void Check1_Click(int index);
    void Check3_Click(int index);
    void Label3_Click(int index);
    void Option2_Click(int index);
    void Label14_Click(int index);
    void Command1_Click(int index); // 2 "übernehmen", 1 "abbrechen"

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

private:
    void wire_dialog(); // connects the controls' events to their handlers
};

EinstellForm& einstell_instance();
inline EinstellForm& einstell = einstell_instance();

} // namespace planner
