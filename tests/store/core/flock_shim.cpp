// This binary's flock() comes before the C library's (flock_shim.h). It goes on to the next
// flock() in line, not to the system call: tests of this binary run again under a shim
// (LD_PRELOAD) whose flock() fails.
#include "flock_shim.h"

#include "support/refused_call.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace planner::test::shim {

Stall& flock_stall()
{
    static Stall stall;
    return stall;
}
std::function<void()>& before_locking_the_lock()
{
    static std::function<void()> wait;
    return wait;
}
std::function<void()>& after_locking_the_lock()
{
    static std::function<void()> wait;
    return wait;
}
Fault& flock_fault()
{
    static Fault fault;
    return fault;
}
bool& as_on_nfs()
{
    static bool nfs = false;
    return nfs;
}
bool without_links_and_renameat2()
{
#ifdef __NR_link
    return refused::refuse_here({{__NR_link, EPERM}, {__NR_linkat, EPERM}, {__NR_renameat2, ENOSYS}});
#else
    return refused::refuse_here({{__NR_linkat, EPERM}, {__NR_renameat2, ENOSYS}});
#endif
}
int random_ms(int from, int to) { return from + int(QRandomGenerator::system()->bounded(to - from + 1)); }

namespace {

enum class Lock { none, name, temporary };

// What the file open as `fd` is to a data folder's lock.
Lock lock_file(int fd)
{
    char target[4096];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    const QByteArray path = size > 0 ? QByteArray(target, size) : QByteArray();
    if (path.endsWith("/kolvana.lock"))
        return Lock::name;
    return path.contains("/kolvana.lock.~") ? Lock::temporary : Lock::none;
}

// Does `hook` once (it is emptied first).
void once(std::function<void()>& hook)
{
    const std::function<void()> run = std::move(hook);
    hook = nullptr;
    run();
}

} // namespace
} // namespace planner::test::shim

extern "C" int flock(int fd, int operation) noexcept
{
    using namespace planner::test::shim;
    static const auto next = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    if (const Stall stall = flock_stall(); stall.to > 0)
        ::usleep(useconds_t(random_ms(stall.from, stall.to)) * 1000);
    const Lock lock = lock_file(fd);
    if (before_locking_the_lock() && lock == Lock::name)
        once(before_locking_the_lock());
    if (Fault& fault = flock_fault();
        fault.times != 0 && (lock == Lock::name || (lock == Lock::temporary && !fault.at_name_only))) {
        if (fault.times > 0)
            --fault.times;
        errno = fault.error;
        return -1;
    }
    if (as_on_nfs() && (operation & LOCK_EX) && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    const int result = next(fd, operation);
    if (result == 0 && after_locking_the_lock() && lock == Lock::name)
        once(after_locking_the_lock());
    return result;
}
