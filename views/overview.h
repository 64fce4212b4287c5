#pragma once
// The day overview `overview`: one day of the shown week as a grid, a time column and one
// column per planner column.
#include "platform/forms/form.h"


namespace planner {

class OverviewForm : public forms::Form {
public:
    OverviewForm();

    // --- controls ---
    FORMS_CONTROL(Frame, Frame2)          // top bar
    FORMS_CONTROL(Label, Label1)          // day caption, in Frame2
    FORMS_CONTROL(CommandButton, Command1) // "<< zurück", in Frame2
    FORMS_CONTROL(CommandButton, Command2) // " d r u c k e n", in Frame2
    FORMS_CONTROL(FlexGrid, MSFlexGrid1)

    // --- procedures ---
    // Caption, row count, sizes of the grid.
    void ovw_ein();
    // The time column with the midday break row.
    void zeitcol();
    // Row 0: the names of the planner columns in their colours.
    void doc13();
    // The appointments of the day at their start times.
    void ovw_termine();
    void Command1_Click(); // back
    void Command2_Click(); // print

    // The weekday 1..7 shown; 0 shows today's weekday. Set by the opener before showing.
    int shown_day = 0;
    int rows = 0;           // grid rows with the header row
    int first_pm_row = 0;   // first afternoon row after the break row; 0 without a break

protected:
    void design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    int day() const;
    bool rebuilding_ = false;
};

OverviewForm& overview_instance();
inline OverviewForm& overview = overview_instance();

} // namespace planner
