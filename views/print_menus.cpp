// The main window's menu entries of the print dialog.
#include "views/drucker.h"
#include "weekview/main_form.h"

namespace planner {

void MainForm::mnudruck_Click()
{
    // A card printout may have loaded the dialog hidden earlier: its lists would be stale.
    Drucker.unload();
    Drucker.show(forms::modal);
}

void MainForm::wire_printing()
{
    mnudruck_->on_click = [this] { mnudruck_Click(); };
}

} // namespace planner
