#pragma once
// The planner started on a generated full year through the Qt front end, as the
// benchmarks of what a person does on screen need it.
#include "generated_year.h"
#include "platform/forms/runtime.h"
#include "qt/frontend.h"
#include "weekview/main_form.h"

#include <QCoreApplication>

namespace bench {

// The real start-up of the main window on the year (on a large screen).
inline qtfe::QtFrontEnd& show_planner()
{
    auto& fe = qtfe::QtFrontEnd::install();
    forms::runtime().app.path = sys::program_folder();
    forms::runtime().screen_width = 19200;
    forms::runtime().screen_height = 11520;
    planner::main.show();
    QCoreApplication::processEvents();
    return fe;
}

} // namespace bench
