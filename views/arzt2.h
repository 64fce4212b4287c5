#pragma once
// The weekday view `Arzt2`: one weekday of one group across seven weeks, side by side.
#include "platform/forms/form.h"
#include "platform/vb/vb.h"

#include <cstdint>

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
    vb::Integer chosen_weekday = 0;     // 1 Monday .. 7 Sunday; 0 until a weekday button
    vb::Integer last_highlight_row = 0; // row 1..17 highlighted last; 0 none yet
    // Back colours of the highlighted row before it was highlighted: week 1 columns 1..3,
    // week 2 columns 1..3, .. (elements 1..21); element 1 = 0: nothing saved.
    vb::Array<std::int32_t, 1> saved_row_colours{{0, 30}};
    // The week view's first minute when this window was opened; the way back redraws the
    // week view's rows when scrolling here changed it.
    int week_view_first_minute = -1;

    // Navigation: group g shown and redrawn; the seven dates of `weekday` and their data;
    // the week of cell `index` opened in the week view (the column is not used).
    void gruppe(int g);
    void labelanz(int weekday);
    void t2_ein(int column, int index);
    // The redraw of group and weekday buttons: dates, layout, closed slots, texts, colours.
    void full_redraw();
    void Command2_Click(int index);
    void Command20_Click(int index);
    void Command22_Click();
    void Timer4_Timer();
    void Label1_DblClick(int index);
    void Label2_DblClick(int index);
    void Label3_DblClick(int index);

    // Grid drawing. label_width: n = 1..3 opens or closes that column in all seven frames,
    // 99 applies the chosen weekday's day_code.
    void label_width(int n);
    void zeitbalken(int start);
    void sprechzeiten();
    void termdarst();
    void label_BC(int mode);
    void Label11_MouseDown(int index, int button, int shift, double x, double y);
    void Label12_MouseDown(int index, int button, int shift, double x, double y);
    void Label13_MouseDown(int index, int button, int shift, double x, double y);
    // Cell of column 1..3 at index (w - 1) * 20 + row.
    forms::Label& cell(int column, int index);
    // Column header 1..3 of week frame w.
    forms::Label& header(int w, int column);

    // Row highlight, hover panel, scrolling.
    void querbalken(int index);
    void tooltip2(int column, int index);
    void Label1_MouseMove(int index, int button, int shift, double x, double y);
    void Label2_MouseMove(int index, int button, int shift, double x, double y);
    void Label3_MouseMove(int index, int button, int shift, double x, double y);
    void Label5_MouseMove(int index, int button, int shift, double x, double y);
    void VScroll1_Change();
    // The scroll bar at the value that shows day_grid(4) first, when the week view moved the
    // shared axis; no change event.
    void VScroll1_to_axis();

    // --- time axis ---

protected:
    void design() override;
    // Closing the window only returns to the main window.
    void Form_Unload(int& cancel) override;

private:
    // Hands the controls' events to their handlers (called by the design).
    void wire_events();
};

Arzt2Form& arzt2_instance();
inline Arzt2Form& Arzt2 = arzt2_instance();

} // namespace planner
