/*
 * Claims the data folder's lock through the core; on a refusal it shows the core's message and
 * title and returns false.
 */
#include "store/instance_lock.h"

#include "platform/forms/runtime.h"
#include "store/core/instance_lock.h"

namespace planner {

bool claim_data_folder()
{
    QString refusal, title;
    if (lock_data_folder(refusal, title))
        return true;
    forms::msgbox(refusal, title);
    return false;
}

} // namespace planner
