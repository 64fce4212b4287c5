#pragma once
// The program as a fresh process finds it: every window unloaded, the program-wide variables
// at their start values, the loader's and the network writer's memory of the week files and
// the recall list empty, the loader's thread count its own, nothing printed, and errors going
// to the error window.
#include "platform/forms/runtime.h"
#include "platform/printer/printer.h"
#include "recall_backup/erinner.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/netz.h"
#include "store/core/week_file_load.h"
#include "store/core/week_file_state.h"

namespace planner::test {

inline void reset_program_state()
{
    forms::runtime().reset();
    reset_model();
    erinner.recall_list.reset(); // a form's own memory outlives its unload
    week_file_state() = WeekFileState{};
    network::forget_all();
    network::unfit_share_told() = false;
    weekload::load_threads() = 0;
    prn::printer().kill_doc();
    prn::printed_documents().clear();
    install_error_sink();
}

} // namespace planner::test
