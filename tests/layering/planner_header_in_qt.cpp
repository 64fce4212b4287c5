// Compiled as front-end code by the test Layering.QtReachesNoPlannerHeader, which passes
// only when the planner's header is not found.
#include "qt/frontend.h"
#include "store/core/model.h"
