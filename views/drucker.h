#pragma once
// The print dialog `Drucker`: which groups and columns, one day or one week; it also holds
// the other printouts (day overview, appointment card), which run without showing it.
#include "platform/forms/form.h"

#include <QDate>

namespace planner {

class DruckerForm : public forms::Form {
public:
    DruckerForm();

    // --- controls ---
    FORMS_CONTROL(Image, Image1)            // banner (decoration)
    FORMS_CONTROL(Label, Label20)           // " Auswahl Terminobjekt"
    FORMS_CONTROL(Frame, Frame1)            // holds the selection
    FORMS_ARRAY(CheckBox, Check1)           // group boxes 1..6
    FORMS_ARRAY(CommandButton, Command1)    // column buttons 1..18; tag "1": the chosen column
    FORMS_ARRAY(OptionButton, Option1)      // 1 one day, 2 one calendar week
    FORMS_CONTROL(ComboBox, Combo1)         // day list
    FORMS_CONTROL(ComboBox, Combo2)         // week list
    FORMS_CONTROL(ListBox, List1)           // hidden: year of each day item
    FORMS_CONTROL(ListBox, List2)           // hidden: year of each week item's Monday
    FORMS_CONTROL(Label, Label21)           // year of a past week
    FORMS_ARRAY(CommandButton, Command5)    // 1 "Drucken", 2 "Abbrechen"
    FORMS_ARRAY(Label, Label4)              // hidden colour legend of columns 1..3
    FORMS_CONTROL(MonthView, MonthView1)    // hidden
    FORMS_CONTROL(CommonDialog, CommonDialog1)

    // --- dialog ---
    // Colours the three column buttons of group: state 1 in the legend colours, else grey.
    void c1change(int group, int state);
    // Fills the day and week lists and their year lists.
    void do_combos();
    void Command1_Click(int index); // column button: chooses that column of its group
    void Check1_Click(int index);   // group box
    void Option1_Click(int index);  // day or week printing
    void Command5_Click(int index); // 1 print, 2 close

    // --- schedule printout ---
    // Product line and practice name at the top of a page.
    void druckkopf();
    // Prints the chosen schedule; result becomes 1 when an appointment line was printed.
    void druck(int& result);

    // --- other printouts ---
    // The day overview's time column and the current group's three columns.
    void druck_ovw();
    // The appointment card from dateien.List2 and the name in dateien.Label3.
    void druckterminliste();

    // Shows the printer set-up (cancel raises 32755).
    void printer_setup();

protected:
    void design() override;
    void Form_Load() override;
};

DruckerForm& drucker_instance();
inline DruckerForm& Drucker = drucker_instance();

} // namespace planner
