// The main window's menu entries of the print dialog and the day overview.
#include "store/core/model.h"
#include "views/drucker.h"
#include "views/overview.h"
#include "weekview/main_form.h"

namespace planner {

void MainForm::mnudruck_Click()
{
    if (names_hidden())
        return;
    // A card printout may have loaded the dialog hidden earlier: its lists would be stale.
    Drucker.unload();
    Drucker.show(forms::modal);
}

void MainForm::mnuex_overview_Click()
{
    if (names_hidden())
        return;
    overview.shown_day = day_grid(9);
    overview.show(forms::modal);
}

void MainForm::wire_printing()
{
    mnudruck_->on_click = [this] { mnudruck_Click(); };
    mnuex_overview_->on_click = [this] { mnuex_overview_Click(); };
}

} // namespace planner
