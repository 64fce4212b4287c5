#pragma once
#include "platform/vb/error.h"

// The run-time error number that f raises, 0 when it raises none.
template <class F>
int error_of(F&& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}
