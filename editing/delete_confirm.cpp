// "Termin löschen": deletes the appointment of the selected cell through the delete rule and
// leaves the entry panel closed.
#include "store/core/model.h"
#include "store/tksubs2.h"
#include "weekview/main_form.h"

namespace planner {

void MainForm::maus_löschen()
{
    state_flags(8) = 1;
    int column = selected_column;
    int cell = selected_cell;
    lieszeit(column, cell);
    Frame6().enabled = true;
    state_flags(1) = selected_column;
    state_flags(2) = cell_day(selected_cell);
    QVariant result;
    tksubs2.termkill(result);
    const bool deleted = result.toInt() <= 0;
    if (deleted) {
        data_changed = -1;
        if (quiet_flag() == 1) {
            state_flags(8) = 0;
            return; // the store rule's own delete: its entry stays open
        }
    }
    close_entry_panel();
    // The panel closes with the refresh panel shown, also over a past or search-jump week
    // (where the common close leaves the window as it is).
    Frame12().visible = true;
    // A changed past week; a week reached by a search jump keeps its state.
    if (deleted && view_change_state() == 1)
        view_change_state() = 2;
    state_flags(8) = 0;
}

} // namespace planner
