#pragma once
// A process killed right where what it has just made is given its mode or its group: this
// binary's chmod(), fchmod() and fchown() come before the C library's, and end the process
// instead when it was forked by killed_at_mode_change(). Include it in one file of a test binary.
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace modekill {

inline bool& armed()
{
    static bool a = false;
    return a;
}

// A part of the path whose change ends the process; none: any.
inline const char*& path_part()
{
    static const char* part = nullptr;
    return part;
}

inline void end_here_when_armed(const char* path)
{
    if (armed() && (!path_part() || (path && std::strstr(path, path_part()))))
        ::_exit(0);
}

inline void end_here_when_armed(int fd)
{
    if (!armed())
        return;
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    target[n > 0 ? n : 0] = 0;
    end_here_when_armed(target);
}

// Runs `make` in a child process that ends at its first change of a mode or group (or when
// `make` returns), with `part`: of a file or folder whose path holds `part`. True when the
// child ended at one.
inline bool killed_at_mode_change(const std::function<void()>& make, mode_t umask = 022, const char* part = nullptr)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::syscall(SYS_umask, umask);
        path_part() = part;
        armed() = true;
        try {
            make();
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace modekill

extern "C" int chmod(const char* path, mode_t mode) noexcept
{
    modekill::end_here_when_armed(path);
    return int(::syscall(SYS_fchmodat, AT_FDCWD, path, mode));
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    modekill::end_here_when_armed(fd);
    return int(::syscall(SYS_fchmod, fd, mode));
}

extern "C" int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    modekill::end_here_when_armed(fd);
    return int(::syscall(SYS_fchown, fd, owner, group));
}
