#include "store/core/week_file_lock.h"

#include "platform/vb/vb.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace planner::network {

namespace {

using Clock = std::chrono::steady_clock;

int since(Clock::time_point t)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The owner lines as older builds write them: process id, program, host, machine id, boot id.
QByteArray owner_lines()
{
    static const QByteArray rest = [] {
        QByteArray exe = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
        exe = exe.mid(exe.lastIndexOf('/') + 1);
        return exe + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
            + QSysInfo::bootUniqueId() + '\n';
    }();
    return QByteArray::number(qint64(::getpid())) + '\n' + rest;
}

struct Owner {
    qint64 pid = 0; // 0: the owner cannot be read
    QByteArray host;
};

Owner read_owner(int fd)
{
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    const QByteArrayList lines = QByteArray(buf, n > 0 ? int(n) : 0).split('\n');
    Owner o;
    bool ok = false;
    const qint64 pid = lines.size() > 3 ? lines[0].toLongLong(&ok) : 0;
    if (ok && pid > 0)
        o = {pid, lines[2]};
    return o;
}

bool on_this_host(const Owner& o) { return o.host.isEmpty() || o.host == QSysInfo::machineHostName().toUtf8(); }

bool process_gone(qint64 pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// Held by some process (flock is per open file, so another thread's lock counts too). A file
// system without flock() tells nothing: false.
bool held_elsewhere(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return false;
    return errno == EWOULDBLOCK || errno == EAGAIN;
}

// The open file `fd` is still the file at `name` (not removed and made anew meanwhile).
bool still_there(const QByteArray& name, int fd)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(name.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

enum class Made { yes, exists, failed };

// Creates `name` exclusively, locks it and writes the owner: `fd` holds it afterwards.
Made make(const QByteArray& name, int& fd, Clock::time_point start)
{
    Fd f(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (f.get() < 0)
        return errno == EEXIST ? Made::exists : Made::failed;
    // a station looking at the new file holds it for an instant
    while (::flock(f.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EAGAIN)
            break; // no flock() here: the file alone is the lock, as in older builds
        if (since(start) > WeekFileLock::timing().wait_ms)
            return Made::failed;
        pause_ms(1);
    }
    // taken for a left-over and removed meanwhile
    if (!still_there(name, f.get()))
        return Made::exists;
    const QByteArray owner = owner_lines();
    if (::write(f.get(), owner.constData(), size_t(owner.size())) != owner.size()) {
        ::unlink(name.constData());
        return Made::failed;
    }
    ::fdatasync(f.get()); // the owner reaches other hosts before the lock is used
    fd = f.release();
    return Made::yes;
}

void drop(const QByteArray& name, int fd)
{
    if (still_there(name, fd))
        ::unlink(name.constData());
    ::close(fd);
}

// When a file no process holds was first seen, by file: a second look decides.
struct Sighting {
    dev_t dev;
    ino_t ino;
    Clock::time_point first;
};
using Sightings = QHash<QByteArray, Sighting>;

// True once the file `fd` at `name` has been seen for `ms`.
bool seen_for(Sightings& seen, const QByteArray& name, int fd, int ms)
{
    struct stat st {};
    ::fstat(fd, &st);
    const auto it = seen.constFind(name);
    if (it != seen.cend() && it->dev == st.st_dev && it->ino == st.st_ino)
        return since(it->first) >= ms;
    seen.insert(name, {st.st_dev, st.st_ino, Clock::now()});
    return ms <= 0;
}

bool clear_left(const QByteArray& name, Sightings& seen, Clock::time_point start, bool removal);

// The ".rmlock" that serializes the removal of a left lock with older builds' removals.
bool take_removal(const QByteArray& name, int& fd, Sightings& seen, Clock::time_point start)
{
    for (int tries = 0; tries < 2; ++tries) {
        switch (make(name, fd, start)) {
        case Made::yes:
            return true;
        case Made::failed:
            return false;
        case Made::exists:
            if (!clear_left(name, seen, start, true))
                return false;
        }
    }
    return false;
}

// Looks at the lock file `name`; removes it when it was left behind. True when it is gone, so
// that the lock can be made at once.
bool clear_left(const QByteArray& name, Sightings& seen, Clock::time_point start, bool removal)
{
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    const Fd f(fd);
    if (fd < 0)
        return errno == ENOENT;
    if (held_elsewhere(f.get()))
        return false;
    if (!still_there(name, f.get()))
        return true;
    const Owner o = read_owner(f.get());
    const WeekFileLock::Timing& t = WeekFileLock::timing();
    bool left = false;
    if (o.pid == 0)
        left = seen_for(seen, name, f.get(), t.look_ms); // a live station writes it at once
    else if (on_this_host(o) && process_gone(o.pid))
        left = true;
    else if (removal)
        left = seen_for(seen, name, f.get(), t.removal_ms);
    else
        left = std::abs(QFileInfo(QFile::decodeName(name)).lastModified().msecsTo(QDateTime::currentDateTime())) > t.stale_ms;
    if (!left)
        return false;
    if (removal) {
        ::unlink(name.constData());
        return true;
    }
    int rm = -1;
    const QByteArray rm_name = name + ".rmlock";
    if (!take_removal(rm_name, rm, seen, start))
        return false;
    const bool removed = still_there(name, f.get()) && ::unlink(name.constData()) == 0;
    drop(rm_name, rm);
    return removed;
}

} // namespace

WeekFileLock::Timing& WeekFileLock::timing()
{
    static Timing t;
    return t;
}

QString WeekFileLock::lock_path(const QString& week_path)
{
    QString p = week_path;
    if (p.endsWith(QLatin1String(".tkx"), Qt::CaseInsensitive))
        p.chop(4);
    return p + QStringLiteral(".lck");
}

WeekFileLock::WeekFileLock(const QString& week_path) : path_(lock_path(week_path))
{
    const QByteArray name = QFile::encodeName(path_);
    const Clock::time_point start = Clock::now();
    Sightings seen;
    // short polls: the lock is held for milliseconds, a long back-off would only add waiting
    for (int pause = 1;;) {
        switch (make(name, fd_, start)) {
        case Made::yes:
            return;
        case Made::failed:
            vb::raise(70);
        case Made::exists:
            break;
        }
        if (clear_left(name, seen, start, false))
            continue;
        if (since(start) > timing().wait_ms)
            vb::raise(70);
        pause_ms(pause);
        pause = std::min(pause * 2, 20);
    }
}

WeekFileLock::~WeekFileLock()
{
    if (fd_ >= 0)
        drop(QFile::encodeName(path_), fd_);
}

} // namespace planner::network
