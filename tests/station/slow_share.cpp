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
// and a share that lacks what the lock needs, or loses a race at a chosen moment:
//
//   KOLVANA_SLOW_SHARE_NO_LINK=1    every link() to such a name fails with EPERM (a FAT or
//                                   exFAT volume, a NAS share without hard links)
//   KOLVANA_SLOW_SHARE_NO_RENAME=1  every rename() of such a name fails with EIO
//   KOLVANA_SLOW_SHARE_SPLIT_IDS=1  stat() and fstat() of such a file give an inode number of
//                                   the name it was reached by (a CIFS mount with
//                                   "noserverino": two links of one file, two numbers)
//   KOLVANA_SLOW_SHARE_NO_TIMES=N   futimens() of a lock file fails with EPERM (a share that
//                                   sets no file times on request); N=2: pwrite() into it
//                                   fails with EIO, too
//   KOLVANA_SLOW_SHARE_ASIDE=WHAT   at the first rename of a lock "….lck" to a name of its own
//                                   (moved aside to be removed), another station's fresh lock
//                                   takes the lock's name first, so that one is moved; when the
//                                   moved file is renamed back: "other" nothing more, "third" a
//                                   third station's lock takes the name first, "fails" the
//                                   rename fails with EIO; or "renewed": no other lock, but the
//                                   lock's holder renews it (its last check) first, so the very
//                                   file is moved, renewed
//   KOLVANA_SLOW_SHARE_PUT_BACK=WHEN  right after the first link() that makes a lock "….lck",
//                                   a station removing a lock it judged left moves that name
//                                   aside, and renames it back (the file moved was not the one
//                                   it judged): "look" once the maker has looked at the name
//                                   (stat()) and found it empty, "next" right before the
//                                   maker's next link() to it
//
// Other files are written and renamed as they are. A station's own computer can be made slow,
// stopped or off the file server's clock, too:
//
//   KOLVANA_SLOW_SHARE_SYNC_MS=N    every data sync (fdatasync(), fsync()) waits N ms first: a
//                                   share that takes its time to make data durable
//   KOLVANA_SLOW_SHARE_STALL_MS=N   the first data sync of a week file's temporary
//                                   ("….tkx.~XXXXX") waits N ms first: a station standing still
//                                   (a paused machine) after it read and merged a week, with its
//                                   new content not yet on the share
//   KOLVANA_SLOW_SHARE_RENAME_MS=N  every rename of a week file's temporary over its week file
//                                   waits N ms first: a station standing still between the last
//                                   check of its lock and its rename
//   KOLVANA_SLOW_SHARE_BOOT_ID=ID   reading /proc/sys/kernel/random/boot_id gives ID: a
//                                   disk-image clone of this computer (its machine id, a boot id
//                                   of its own)
//   KOLVANA_SLOW_SHARE_PID_NS=N     reading the link /proc/self/ns/pid gives "pid:[N]" (N=0: it
//                                   fails with EACCES): a station of this computer in a PID
//                                   namespace of its own (a sandbox, a container)
//   KOLVANA_SLOW_SHARE_PID=P        getpid() gives P: the station's process id as its own PID
//                                   namespace numbers it, none or another process's outside
//   KOLVANA_SLOW_SHARE_ALONE=1      kill(Q, 0) of any process Q but the station's own fails with
//                                   ESRCH: a station alone in its PID namespace, which sees no
//                                   process outside it
//   KOLVANA_SLOW_SHARE_CLOCK_S=N    the wall clock (clock_gettime() of CLOCK_REALTIME and
//                                   CLOCK_REALTIME_COARSE, gettimeofday(), time()) reads N s
//                                   later (N < 0: earlier) than the file server's, which stamps
//                                   the files' times; steady clocks are as they are
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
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

// A week file's temporary: "….tkx.~XXXXX".
bool week_temporary(int fd)
{
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 11 && std::strncmp(target + n - 11, ".tkx.", 5) == 0;
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// --- a share that lacks what the lock needs, or loses a race at a chosen moment ------------

bool ends_with(const char* s, const char* end)
{
    const size_t n = std::strlen(s), m = std::strlen(end);
    return n >= m && std::strcmp(s + n - m, end) == 0;
}

bool is_set(const char* name) { return setting(name) != 0; }

// A lock file as another station makes it, at `path`: written beside it, then renamed over it.
void others_lock(const char* path, const char* host)
{
    static const auto real_rename = next<int (*)(const char*, const char*)>("rename");
    char tmp[4096], bytes[256];
    std::snprintf(tmp, sizeof tmp, "%s.other", path);
    const int n = std::snprintf(bytes, sizeof bytes, "4242\nkolvana\n%s\n%s-machine\n%s-boot\n", host, host, host);
    const int fd = ::open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    static const auto real_write = next<ssize_t (*)(int, const void*, size_t)>("write");
    real_write(fd, bytes, size_t(n));
    ::close(fd);
    real_rename(tmp, path);
}

// The name a lock was last moved aside to (KOLVANA_SLOW_SHARE_ASIDE).
char moved_aside[4096];

// Before a rename(): true with errno set when it fails here.
bool rename_fails(const char* from, const char* to)
{
    if (is_set("KOLVANA_SLOW_SHARE_NO_RENAME") && lock_name(from)) {
        errno = EIO;
        return true;
    }
    static bool taken = false;
    const char* aside = std::getenv("KOLVANA_SLOW_SHARE_ASIDE");
    if (aside && moved_aside[0] && std::strcmp(from, moved_aside) == 0) {
        moved_aside[0] = 0;
        if (std::strcmp(aside, "third") == 0)
            others_lock(to, "praxis-pc3");
        if (std::strcmp(aside, "fails") == 0) {
            errno = EIO;
            return true;
        }
    }
    const size_t n = std::strlen(from);
    if (aside && !taken && ends_with(from, ".lck") && std::strncmp(from, to, n) == 0 && std::strlen(to) == n + 7
        && to[n] == '.') {
        taken = true;
        if (std::strcmp(aside, "renewed") == 0) {
            ::utimensat(AT_FDCWD, from, nullptr, 0);
            return false;
        }
        others_lock(from, "praxis-pc2");
        std::snprintf(moved_aside, sizeof moved_aside, "%s", to);
    }
    return false;
}

// Before a link(): true with errno set when it fails here.
bool link_fails(const char* to)
{
    if (is_set("KOLVANA_SLOW_SHARE_NO_LINK") && lock_name(to)) {
        errno = EPERM;
        return true;
    }
    return false;
}

// The lock a remover moved aside right after it was made, and where to (KOLVANA_SLOW_SHARE_PUT_BACK).
char put_back_name[4096], put_back_aside[4096];

// After a link() that made `to`.
void after_link(const char* to)
{
    static bool done = false;
    if (done || !std::getenv("KOLVANA_SLOW_SHARE_PUT_BACK") || !ends_with(to, ".lck"))
        return;
    done = true;
    static const auto real_rename = next<int (*)(const char*, const char*)>("rename");
    std::snprintf(put_back_name, sizeof put_back_name, "%s", to);
    std::snprintf(put_back_aside, sizeof put_back_aside, "%s.pUtBk1", to);
    real_rename(to, put_back_aside);
}

// The remover puts the moved lock back at `path` when it is `when`.
void put_back(const char* path, const char* when)
{
    const char* setting = std::getenv("KOLVANA_SLOW_SHARE_PUT_BACK");
    if (!put_back_name[0] || std::strcmp(path, put_back_name) != 0 || !setting || std::strcmp(setting, when) != 0)
        return;
    put_back_name[0] = 0;
    static const auto real_rename = next<int (*)(const char*, const char*)>("rename");
    const int error = errno;
    real_rename(put_back_aside, path);
    errno = error;
}

// The inode number a file reached by `path` shows (KOLVANA_SLOW_SHARE_SPLIT_IDS).
void split_id(struct stat* st, const char* path)
{
    if (!is_set("KOLVANA_SLOW_SHARE_SPLIT_IDS") || !lock_name(path))
        return;
    unsigned long h = 5381;
    for (const char* c = path; *c && *c != ' '; ++c) // "/proc/self/fd" adds " (deleted)"
        h = h * 33 + static_cast<unsigned char>(*c);
    st->st_ino ^= h << 8;
}

} // namespace

extern "C" {

int stat(const char* path, struct stat* st)
{
    static const auto real = next<int (*)(const char*, struct stat*)>("stat");
    const int r = real(path, st);
    if (r == 0)
        split_id(st, path);
    put_back(path, "look");
    return r;
}

int fstat(int fd, struct stat* st)
{
    static const auto real = next<int (*)(int, struct stat*)>("fstat");
    const int r = real(fd, st);
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = r == 0 ? ::readlink(link, target, sizeof target - 1) : -1;
    if (n > 0) {
        target[n] = 0;
        split_id(st, target);
    }
    return r;
}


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

int futimens(int fd, const timespec times[2])
{
    static const auto real = next<int (*)(int, const timespec*)>("futimens");
    if (is_set("KOLVANA_SLOW_SHARE_NO_TIMES") && owner_file(fd)) {
        errno = EPERM;
        return -1;
    }
    return real(fd, times);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (setting("KOLVANA_SLOW_SHARE_NO_TIMES") == 2 && owner_file(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, n, at);
}

int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    if (lock_name(from) || lock_name(to))
        step();
    put_back(to, "next");
    if (link_fails(to))
        return -1;
    const int r = real(from, to);
    if (r == 0)
        after_link(to);
    return r;
}

int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (lock_name(from) || lock_name(to))
        step();
    static const int rename_ms = setting("KOLVANA_SLOW_SHARE_RENAME_MS");
    const size_t n = std::strlen(to);
    if (rename_ms > 0 && ends_with(to, ".tkx") && std::strncmp(from, to, n) == 0 && std::strlen(from) == n + 7
        && from[n] == '.')
        wait_ms(rename_ms);
    if (rename_fails(from, to))
        return -1;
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

// --- the station's own computer: slow or stopped syncs, a clock off the server's -----------

namespace {

void before_sync(int fd)
{
    static const int sync_ms = setting("KOLVANA_SLOW_SHARE_SYNC_MS"), stall_ms = setting("KOLVANA_SLOW_SHARE_STALL_MS");
    static bool stalled = false;
    wait_ms(sync_ms);
    if (stall_ms > 0 && !stalled && week_temporary(fd)) {
        stalled = true;
        wait_ms(stall_ms);
    }
}

// A file of its own holding KOLVANA_SLOW_SHARE_BOOT_ID when `path` is the boot id's and that
// is set; -2 otherwise.
int boot_id(const char* path, int flags)
{
    const char* id = std::getenv("KOLVANA_SLOW_SHARE_BOOT_ID");
    if (!id || !path || std::strcmp(path, "/proc/sys/kernel/random/boot_id") != 0)
        return -2;
    const int fd = ::memfd_create("boot_id", flags & O_CLOEXEC ? MFD_CLOEXEC : 0);
    if (fd < 0)
        return -1;
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s\n", id);
    static const auto real_write = next<ssize_t (*)(int, const void*, size_t)>("write");
    real_write(fd, line, size_t(n));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

mode_t mode_of(int flags, va_list args) { return flags & (O_CREAT | O_TMPFILE) ? mode_t(va_arg(args, int)) : 0; }

long long clock_shift_s()
{
    static const long long s = setting("KOLVANA_SLOW_SHARE_CLOCK_S");
    return s;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    const int fd = boot_id(path, flags);
    return fd != -2 ? fd : real(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    const int fd = boot_id(path, flags);
    return fd != -2 ? fd : real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    const int fd = boot_id(path, flags);
    return fd != -2 ? fd : real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    const int fd = boot_id(path, flags);
    return fd != -2 ? fd : real(dir, path, flags, mode);
}

ssize_t readlink(const char* path, char* buf, size_t size)
{
    static const auto real = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    const char* ns = std::getenv("KOLVANA_SLOW_SHARE_PID_NS");
    if (!ns || std::strcmp(path, "/proc/self/ns/pid") != 0)
        return real(path, buf, size);
    if (std::atoll(ns) <= 0) {
        errno = EACCES;
        return -1;
    }
    char link[64];
    const int n = std::snprintf(link, sizeof link, "pid:[%s]", ns);
    const size_t length = size < size_t(n) ? size : size_t(n);
    std::memcpy(buf, link, length);
    return ssize_t(length);
}

pid_t getpid()
{
    static const auto real = next<pid_t (*)()>("getpid");
    static const int pid = setting("KOLVANA_SLOW_SHARE_PID");
    return pid > 0 ? pid_t(pid) : real();
}

int kill(pid_t pid, int signal)
{
    static const auto real = next<int (*)(pid_t, int)>("kill");
    static const bool alone = setting("KOLVANA_SLOW_SHARE_ALONE") == 1;
    if (alone && signal == 0 && pid > 0 && pid != getpid()) {
        errno = ESRCH;
        return -1;
    }
    return real(pid, signal);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    before_sync(fd);
    return real(fd);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    before_sync(fd);
    return real(fd);
}

int clock_gettime(clockid_t clock, timespec* t)
{
    static const auto real = next<int (*)(clockid_t, timespec*)>("clock_gettime");
    const int r = real(clock, t);
    if (r == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        t->tv_sec += clock_shift_s();
    return r;
}

int gettimeofday(timeval* tv, void* tz)
{
    static const auto real = next<int (*)(timeval*, void*)>("gettimeofday");
    const int r = real(tv, tz);
    if (r == 0)
        tv->tv_sec += clock_shift_s();
    return r;
}

time_t time(time_t* out)
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    if (out)
        *out = t.tv_sec;
    return t.tv_sec;
}

} // extern "C"
