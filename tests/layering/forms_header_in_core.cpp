// Compiled as store-core code by the test Layering.CoreReachesNoFormsHeader, which passes
// only when the forms layer's header is not found.
#include "store/core/time_text.h"
#include "platform/forms/form.h"
