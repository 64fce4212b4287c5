/*
 * Gives the process one FailingCalls state and replaces rename() and fsync() with versions that
 * fail with EIO when that state is armed; otherwise they pass straight to renameat and the raw
 * fsync system call.
 */
#include "failing_calls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace systest {

FailingCalls& failing_calls()
{
    static FailingCalls calls;
    return calls;
}

} // namespace systest

extern "C" int rename(const char* from, const char* to) noexcept
{
    const QByteArray& name = systest::failing_calls().rename_to;
    if (!name.isEmpty()) {
        const char* slash = std::strrchr(to, '/');
        if (name == (slash ? slash + 1 : to)) {
            errno = EIO;
            return -1;
        }
    }
    // Calls renameat rather than rename, which would land back in this function.
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int fsync(int fd)
{
    systest::FailingCalls& calls = systest::failing_calls();
    struct stat st {};
    // Only syncs of folders count; with folder_sync 2, the first folder sync passes and the second
    // fails.
    if (calls.folder_sync > 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && ++calls.folder_syncs == calls.folder_sync) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}
