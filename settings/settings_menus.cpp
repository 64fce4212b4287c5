// The main window's menu entries that open the settings dialog, the password dialog and the
// version window.
#include "settings/einstell.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

namespace planner {

void MainForm::wire_settings_menus()
{
    mnuex_ein_->on_click = [this] { mnuex_ein_Click(); };
}

void MainForm::mnuex_ein_Click()
{
    double w = einstell.width(), h = einstell.height();
    resolut.wincenter(w, h);
    einstell.left() = w;
    einstell.top() = h;
    einstell.show(forms::modal);
}

} // namespace planner
