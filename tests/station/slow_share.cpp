// A share as slow and lock-blind as the week lock must survive, for processes started with
// LD_PRELOAD=libslow_share.so: flock() fails with ENOLCK (a share whose flock() other computers
// don't see tells a station no more than that), and the steps on a week lock's files (names
// holding ".lck") take time:
//
//   KOLVANA_SLOW_SHARE_WRITE_MS=N[-M]  every write() into such a file (but a removal's
//                                   ".rmlock") waits N ms (or a random N..M ms) first: an owner
//                                   line that reaches the share late
//   KOLVANA_SLOW_SHARE_STEP_MS=N    every flock(), and every link(), rename() and unlink() of
//                                   such a name, waits a random 0..N ms first
//
// Other files are written and renamed as they are.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int setting(const char* name, int part = 0)
{
    const char* v = std::getenv(name);
    if (!v)
        return 0;
    const char* dash = std::strchr(v, '-');
    return part == 1 && dash ? std::atoi(dash + 1) : std::atoi(v);
}

int random_ms(int least, int most)
{
    thread_local unsigned seed = unsigned(::getpid()) * 2654435761u ^ unsigned(std::time(nullptr));
    return most > least ? least + int(unsigned(::rand_r(&seed)) % unsigned(most - least + 1)) : least;
}

void wait_ms(int ms)
{
    if (ms <= 0)
        return;
    timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

void step()
{
    static const int most = setting("KOLVANA_SLOW_SHARE_STEP_MS");
    wait_ms(random_ms(0, most));
}

bool lock_name(const char* path) { return path && std::strstr(path, ".lck"); }

bool owner_file(int fd)
{
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = 0;
    return lock_name(target) && !std::strstr(target, ".rmlock");
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int flock(int, int)
{
    step();
    errno = ENOLCK;
    return -1;
}

ssize_t write(int fd, const void* buf, size_t n)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    static const int least = setting("KOLVANA_SLOW_SHARE_WRITE_MS"), most = setting("KOLVANA_SLOW_SHARE_WRITE_MS", 1);
    if ((least > 0 || most > 0) && owner_file(fd))
        wait_ms(random_ms(least, most));
    return real(fd, buf, n);
}

int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    if (lock_name(from) || lock_name(to))
        step();
    return real(from, to);
}

int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (lock_name(from) || lock_name(to))
        step();
    return real(from, to);
}

int unlink(const char* path)
{
    static const auto real = next<int (*)(const char*)>("unlink");
    if (lock_name(path))
        step();
    return real(path);
}

} // extern "C"
