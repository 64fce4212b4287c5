/*
 * Shows a trapped error's number and tag in the error window, and sends the forms runtime's
 * untrapped errors there under the event tag.
 */
#include "store/error_trap.h"

#include "platform/forms/runtime.h"
#include "store/bb_msg.h"

namespace planner {

void report_error(int number, const QString& tag)
{
    bb_msg.message(2, vb::error_text(number, tag));
}

void install_error_sink()
{
    forms::runtime().error_sink = [](const vb::Error& e) { report_error(e.number(), untrapped_tag); };
}

} // namespace planner
