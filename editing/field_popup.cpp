// The field popup of the week-view cells: its entries by the cell's kind, their dispatch,
// the hover-information toggle, cancel, and the time tip over cells without an appointment.
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

void MainForm::popmenu4()
{
    if (station_role() == u"sub")
        return;
    trap(QStringLiteral(" popmenu4"), [&] {
        const forms::Label& cell = week_cell(selected_column, selected_cell);
        int kind = int(vb::val(cell.tag));
        // A continuation slot counts as free; a one-slot appointment whose text still begins
        // with the marker does not.
        if (cell.caption.contains(vb::chr(174)) && kind != 1 && kind != 2 && kind != 4)
            kind = 0;
        for (int i = 1; i <= 4; ++i)
            maus(i).enabled = false;
        maus(7).enabled = true;
        maus(9).enabled = false;
        if ((kind == 0 || kind == 9) && move_pending() == 0)
            maus(1).enabled = maus(2).enabled = true;
        if (kind == 6 || kind == 7)
            maus(3).enabled = maus(4).enabled = true;
        if (kind == 0 || kind > 5)
            maus(5).enabled = maus(7).enabled = false;
        if (kind == 1 || kind == 3 || kind == 4)
            maus(9).enabled = true;
        popup_menu(mnumaus(), 4); // centred on the mouse
    });
}

void MainForm::maus_Click(int index)
{
    // The person list (9) joins with its command.
    switch (index) {
    case 1:
    case 3: {
        int column = index == 1 ? 0 : 1;
        feldsperren(1, column);
        if (edition_flag() == u"netzversion" && lock_changed_columns.contains(column))
            tksubs.docsave(column, day_grid(6), day_grid(8));
        break;
    }
    case 2: sperre_f5(0); break;
    case 4: sperre_f5(1); break;
    case 5:
        for (int i = 1; i <= 8; ++i)
            maus(i).enabled = false;
        maus(6).enabled = true;
        maus_verschieben();
        break;
    case 6: maus_einsetzen(); break;
    case 7: maus_löschen(); break;
    case 8: maus_lupe(); break;
    case 9: show_person_list(); break;
    case 10: maus_abbrechen(); break;
    default: break;
    }
}

void MainForm::maus_lupe()
{
    const bool eng = ui_language == u"eng";
    if (info_mode() == 1 || names_hidden()) { // where names are hidden the panel stays off
        info_mode() = 0;
        Frame5(0).visible = false;
        maus(8).caption = eng ? QStringLiteral("schedule info  ON") : QStringLiteral("Termin-Info Ein");
    } else {
        info_mode() = 1; // the panel shows with the next appointment under the mouse
        maus(8).caption = eng ? QStringLiteral("schedule info  OFF") : QStringLiteral("Termin-Info Aus");
    }
}

void MainForm::maus_abbrechen()
{
    Command4_Click(1);
    for (int i = 1; i <= 9; ++i)
        maus(i).enabled = true;
    maus(6).enabled = false;
    move_pending() = 0;
    state_flags(16) = 0;
    state_flags(17) = 0;
}

void MainForm::tool_zeit(int column, int cell, double x)
{
    const int day = cell_day(cell);
    const int row = cell_row(cell);
    Label15(0).caption = Label5(row).caption;
    const double frame_left = Frame1(day).left;
    double left = frame_left + (column - 1) * Label1(cell).width + x + 400;
    if (left > layout_table(2, 1) - 1000)
        left = frame_left - x;
    const double top = layout_table(14, 4) + Label1(row).top;
    forms::Frame& tip = Frame5(1);
    tip.move(left, top);
    tip.visible = true;
}

void MainForm::wire_field_popup()
{
    for (int i = 1; i <= 10; ++i)
        maus_(i).on_click = [this, i] { maus_Click(i); };
}

} // namespace planner
