// Compiled as store-core code by the test Layering.CoreReachesNoWindowHeader, which passes
// only when the window's header is not found.
#include "store/core/time_text.h"
#include "store/tksubs.h"
