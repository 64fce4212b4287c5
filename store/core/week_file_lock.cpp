#include "store/core/week_file_lock.h"

#include "platform/vb/vb.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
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

// Which file: a name can be removed and made anew meanwhile.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

FileId id_of(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
}

FileId id_at(const QByteArray& name)
{
    struct stat st {};
    return ::stat(name.constData(), &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
}

// The file at `name` is the file `id`.
bool names(const QByteArray& name, const FileId& id) { return id != FileId{} && id_at(name) == id; }

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// A new file "<base>.XXXXXX", of a name no other station has (made exclusively), holding
// `bytes` synced. -1 when it cannot be made.
int unique_file(const QByteArray& base, const QByteArray& bytes, QByteArray& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        name = base + '.';
        // from the system's randomness: a process forked from another goes other ways
        quint64 r = QRandomGenerator::system()->generate64();
        for (int i = 0; i < 6; ++i, r /= sizeof letters - 1)
            name += letters[r % (sizeof letters - 1)];
        Fd f(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (f.get() < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (!bytes.isEmpty()
            && (::write(f.get(), bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(f.get()) != 0)) {
            ::unlink(name.constData());
            return -1;
        }
        return f.release();
    }
    return -1;
}

// Removes the file at `name` only when it is the file `id`. Without a shared flock() another
// station may have removed it and made its own meanwhile, so it is first renamed to a name of
// its own (one rename takes it), and the file renamed is checked: when it is another, it is
// put back. True when `name` is gone.
bool remove_if(const QByteArray& name, const FileId& id)
{
    const FileId now = id_at(name);
    if (now != id)
        return now == FileId{} && errno == ENOENT;
    QByteArray aside;
    FileId empty;
    {
        const Fd placeholder(unique_file(name, {}, aside));
        if (placeholder.get() < 0) // no room for a name: removed as older builds do
            return ::unlink(name.constData()) == 0 || errno == ENOENT;
        empty = id_of(placeholder.get());
    }
    const bool gone = ::rename(name.constData(), aside.constData()) != 0 && errno == ENOENT;
    // judged by what the name holds now: a rename over NFS may report a failure it carried out
    const FileId moved = id_at(aside);
    bool removed = moved == id;
    if (moved == empty)
        removed = gone;
    else if (moved != FileId{} && !removed)
        ::link(aside.constData(), name.constData()); // another's lock, made meanwhile: back
    ::unlink(aside.constData());
    return removed;
}

// What a station makes the lock from: its owner lines in a file of a name of its own beside
// the lock, synced, and held with flock() where that works, so that the lock file holds its
// owner, and is held, from the moment link() gives it the lock's name.
struct Claim {
    QByteArray name;
    Fd fd;
    Clock::time_point made;
    ~Claim()
    {
        if (fd.get() >= 0)
            ::unlink(name.constData());
    }
};

enum class Made { yes, exists, failed };

Made make(const QByteArray& name, int& fd, Claim& claim)
{
    if (claim.fd.get() < 0) {
        claim.fd.reset(unique_file(name, owner_lines(), claim.name));
        if (claim.fd.get() < 0)
            return Made::failed;
        ::flock(claim.fd.get(), LOCK_EX | LOCK_NB); // no flock() here: the file alone is the lock
        claim.made = Clock::now();
    } else if (since(claim.made) > 500) {
        // kept while waiting: the lock's file time is when it was made, which others judge by
        ::futimens(claim.fd.get(), nullptr);
        claim.made = Clock::now();
    }
    const FileId mine = id_of(claim.fd.get());
    const bool linked = ::link(claim.name.constData(), name.constData()) == 0;
    const int error = errno;
    struct stat st {};
    // over NFS a link() may report a failure it carried out: the link count tells
    if (!linked && !names(name, mine) && !(::fstat(claim.fd.get(), &st) == 0 && st.st_nlink > 1)) {
        if (error == EEXIST)
            return Made::exists;
        // the claim was removed as left over (this station stood still for a minute): anew
        const bool claim_gone = error == ENOENT && ::access(claim.name.constData(), F_OK) != 0 && errno == ENOENT;
        claim.fd.reset();
        return claim_gone ? Made::exists : Made::failed;
    }
    ::unlink(claim.name.constData());
    // still this station's: not taken away in the moment since
    if (!names(name, mine) || read_owner(claim.fd.get()).pid != ::getpid()) {
        claim.fd.reset();
        return Made::exists;
    }
    fd = claim.fd.release();
    return Made::yes;
}

void drop(const QByteArray& name, int fd)
{
    remove_if(name, id_of(fd));
    ::close(fd);
}

// When a file no process holds was first seen, by file: a second look decides.
using Sightings = QHash<QByteArray, std::pair<FileId, Clock::time_point>>;

// True once the file `id` at `name` has been seen for `ms`.
bool seen_for(Sightings& seen, const QByteArray& name, const FileId& id, int ms)
{
    const auto it = seen.constFind(name);
    if (it != seen.cend() && it->first == id)
        return since(it->second) >= ms;
    seen.insert(name, {id, Clock::now()});
    return ms <= 0;
}

// Older than `ms` by its file time (either way: a clock far off counts as old, as in older
// builds).
bool older_than(int fd, int ms)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    const qint64 mtime = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return std::abs(QDateTime::currentMSecsSinceEpoch() - mtime) > ms;
}

bool clear_left(const QByteArray& name, Sightings& seen, bool removal);

// The ".rmlock" that serializes the removal of a left lock with other stations' removals,
// older builds' included.
bool take_removal(const QByteArray& name, int& fd, Sightings& seen)
{
    Claim claim;
    for (int tries = 0; tries < 2; ++tries) {
        switch (make(name, fd, claim)) {
        case Made::yes:
            return true;
        case Made::failed:
            return false;
        case Made::exists:
            if (!clear_left(name, seen, true))
                return false;
        }
    }
    return false;
}

// Looks at the lock file `name`; removes it when it was left behind. True when it is gone, so
// that the lock can be made at once.
bool clear_left(const QByteArray& name, Sightings& seen, bool removal)
{
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    const Fd f(fd);
    if (fd < 0)
        return errno == ENOENT;
    if (held_elsewhere(f.get()))
        return false;
    const FileId judged = id_of(f.get());
    if (!names(name, judged))
        return true;
    const Owner o = read_owner(f.get());
    const WeekFileLock::Timing& t = WeekFileLock::timing();
    bool left = false;
    if (o.pid != 0 && on_this_host(o) && process_gone(o.pid))
        left = true;
    else if (removal) // an older build's removal writes its owner right after making it
        left = seen_for(seen, name, judged, o.pid == 0 ? t.look_ms : t.removal_ms);
    else // another host's, a live process's here that no longer holds it (an older build
         // between releasing and removing it), or without an owner: damaged, or an older
         // build's in the making (this build's never is)
        left = older_than(f.get(), t.stale_ms);
    if (!left)
        return false;
    if (removal)
        return remove_if(name, judged);
    int rm = -1;
    const QByteArray rm_name = name + ".rmlock";
    if (!take_removal(rm_name, rm, seen))
        return false;
    const bool removed = remove_if(name, judged);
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

bool WeekFileLock::left_beside(const QString& name)
{
    const qsizetype n = name.size() - 7;
    if (n <= 0 || name[n] != u'.')
        return false;
    const QStringView stem = QStringView(name).left(n);
    return stem.endsWith(u".lck") || stem.endsWith(u".lck.rmlock");
}

WeekFileLock::WeekFileLock(const QString& week_path) : path_(lock_path(week_path))
{
    const QByteArray name = QFile::encodeName(path_);
    const Clock::time_point start = Clock::now();
    Sightings seen;
    Claim claim;
    // short polls: the lock is held for milliseconds, a long back-off would only add waiting
    for (int pause = 1;;) {
        switch (make(name, fd_, claim)) {
        case Made::yes:
            return;
        case Made::failed:
            vb::raise(70);
        case Made::exists:
            break;
        }
        const bool gone = clear_left(name, seen, false);
        if (since(start) > timing().wait_ms)
            vb::raise(70);
        if (!gone) {
            pause_ms(pause);
            pause = std::min(pause * 2, 20);
        }
    }
}

WeekFileLock::~WeekFileLock()
{
    if (fd_ >= 0)
        drop(QFile::encodeName(path_), fd_);
}

bool WeekFileLock::held() const
{
    return fd_ >= 0 && names(QFile::encodeName(path_), id_of(fd_)) && read_owner(fd_).pid == ::getpid();
}

} // namespace planner::network
