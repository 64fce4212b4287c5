/*
 * Maps an errno to the platform's error number and raises it through vb::raise; space, permission,
 * name-length and memory errors get fixed numbers, and everything else gets the caller's fallback.
 */
#include "platform/system/error_numbers.h"

#include "platform/vb/error.h"

#include <cerrno>

namespace sys {

void raise_errno(int e, int fallback)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        vb::raise(61);
    case EACCES:
    case EPERM:
    case EROFS:
        vb::raise(70);
    case ENAMETOOLONG:
        vb::raise(52);
    case ENOMEM:
        vb::raise(7);
    default:
        vb::raise(fallback);
    }
}

} // namespace sys
