// main.frm_sperren: the commands of the main window around an open panel.
#include "platform/vb/vb.h"
#include "store/core/model.h"
#include "weekview/main_form.h"

namespace planner {

void MainForm::frm_sperren(int mode)
{
    const bool enable = mode == 1;
    for (int i = 0; i <= 4; ++i)
        Command5(i).enabled = enable;
    if (names_hidden())
        Command5(3).enabled = false; // the search lists names
    Frame6().enabled = enable;
    Frame7().enabled = enable;
    mnudatei().enabled = enable;
    mnuextras().enabled = enable;
    for (int i = 1; i <= 7; ++i)
        maus(i).enabled = enable;
    for (int g = 1; g <= vb::int_div(column_count, 3); ++g)
        Command2(g).enabled = enable;
    maus(6).enabled = false;
    if (mode == 10)
        return;
    for (int d = 1; d <= 7; ++d) {
        Frame1(d).enabled = enable;
        Image12(d).enabled = enable;
    }
}

} // namespace planner
