#pragma once
// The weekday view `Arzt2`: one weekday of one group across seven weeks, side by side.
#include "platform/forms/form.h"

namespace planner {

class Arzt2Form : public forms::Form {
public:
    Arzt2Form();

    // --- controls ---
    FORMS_CONTROL(Image, Image5)           // banner with the window's title
    FORMS_ARRAY(CommandButton, Command2)   // group buttons 1..6
    FORMS_CONTROL(Frame, Frame6)           // time column
    FORMS_CONTROL(VScrollBar, VScroll1)    // in Frame6
    FORMS_ARRAY(Label, Label10)            // clock in Frame6: (0) box, (1) hours, (2) ":", (3) minutes
    FORMS_ARRAY(Label, Label5)             // time labels of rows 1..17, in Frame6
    // Week frames 1..7 (the weekday panel is element 0).
    FORMS_ARRAY(Frame, Frame1)
    FORMS_ARRAY(Image, Image4)             // header picture of week w
    FORMS_ARRAY(Label, Label4)             // date line of week w; tag: its week key
    FORMS_ARRAY(Label, Label11)            // column headers of week w
    FORMS_ARRAY(Label, Label12)
    FORMS_ARRAY(Label, Label13)
    FORMS_ARRAY(Label, Label16)            // "V" marks 3w-2..3w
    // Cells of group columns 1, 2, 3: index (w - 1) * 20 + row, rows 1..17.
    FORMS_ARRAY(Label, Label1)
    FORMS_ARRAY(Label, Label2)
    FORMS_ARRAY(Label, Label3)
    FORMS_CONTROL(Frame, Frame3)           // cover panel over the week frames
    FORMS_CONTROL(Image, Image7)           // in Frame3
    FORMS_ARRAY(Frame, Frame5)             // (0) hover panel
    FORMS_CONTROL(Image, Image16)          // hover panel background
    FORMS_CONTROL(Shape, Shape2)           // hover panel border
    FORMS_ARRAY(Label, Label15)            // hover panel: (1) time and name, (2) reason, (3) duration
    FORMS_CONTROL(Image, Image1)           // background of the weekday panel Frame1(0)
    FORMS_CONTROL(Label, Label6)           // the hint
    FORMS_ARRAY(Image, Image3)             // arrows; (1) blinks
    FORMS_ARRAY(CommandButton, Command20)  // weekday buttons 1..7
    FORMS_CONTROL(Shape, Shape3)           // frame around the chosen weekday button
    FORMS_CONTROL(Label, Label7)           // green ground of Command22
    FORMS_CONTROL(CommandButton, Command22) // back to the main window
    FORMS_CONTROL(MonthView, MonthView1)   // hidden; date arithmetic
    FORMS_CONTROL(Timer, Timer4)           // hint blink

    // --- group captions ---

    // --- weekday view ---

    // --- time axis ---

protected:
    void design() override;
};

Arzt2Form& arzt2_instance();
inline Arzt2Form& Arzt2 = arzt2_instance();

} // namespace planner
