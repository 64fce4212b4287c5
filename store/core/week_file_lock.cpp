// The week lock. The rules it rests on, each named again where the code relies on it:
//
// 1. Exclusive link. A lock file comes into being only by link() of an owner file (the owner
//    lines written and synced into a file of a name of its own) to the lock's name. link()
//    fails when the name exists, on NFS and SMB too, so one station at a time makes the lock,
//    and no station ever finds a lock file without its owner in it. A data folder where
//    link() cannot be made cannot hold the lock: UnfitShare, and the owner file goes.
// 2. Identity by device and inode. Which file a name holds is told by (st_dev, st_ino): a
//    lock removed and made anew meanwhile is another file. The share must give both links of
//    one file one number (the server's inode numbers); where it does not, the lock cannot be
//    had: UnfitShare.
// 3. Moving aside and putting back. A left lock is removed by renaming it to a name of its
//    own and looking at what moved: the very file judged left is deleted; another (a lock
//    made meanwhile) is linked back, and a live lock is never deleted. Removals are taken
//    one at a time under a ".rmlock" made as the lock is (older builds take it too).
// 4. The age rule. A lock no process holds with flock() and no gone process of this
//    computer owns is judged left once this station has seen the very same file, unchanged
//    (identity, size, file times), for stale_ms on its own steady clock. No wall clock
//    enters: neither a station's clock against the share's, nor a file time that a slow sync
//    made old before the lock existed.
// 5. The last check. Before it renames its new week file into place, the save asks held():
//    the lock's name still holds the station's own file, naming its own process. A station
//    whose lock was taken (it stood still for the stale age) learns it there and fails.
// 6. A lock put back is its maker's. A removal (rule 3) can move a lock aside in the moment
//    after link() made it, before its maker looked, and link it back once it sees the file is
//    not the one it judged left. The maker, finding its lock gone, keeps that file open while
//    it waits (so its number is no other file's meanwhile, another lock of this process's
//    included), and when the lock's name holds that very file again, the lock is its own.
#include "store/core/week_file_lock.h"

#include "platform/vb/vb.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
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
    QByteArray machine, boot; // empty in an older build's lock without those lines
};

QByteArray read_head(int fd)
{
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    return QByteArray(buf, n > 0 ? int(n) : 0);
}

Owner read_owner(int fd)
{
    // a line counts once it ends: the last element split off is what follows the last '\n'
    const QByteArrayList lines = read_head(fd).split('\n');
    Owner o;
    bool ok = false;
    const qint64 pid = lines.size() > 3 ? lines[0].toLongLong(&ok) : 0;
    if (ok && pid > 0)
        o = {pid, lines[2], lines.size() > 4 ? lines[3] : QByteArray(), lines.size() > 5 ? lines[4] : QByteArray()};
    return o;
}

bool process_gone(qint64 pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// The owner is a process of this computer that is gone. This computer's is a lock whose
// machine id is this computer's (a host name can be another computer's too: cloned
// installations, default names); by the host name only where a machine id is missing (an
// older build's lock, or none to be had here). One of an earlier start of this computer (its
// boot id another) is gone whatever its process id names now.
bool gone_from_here(const Owner& o)
{
    static const QByteArray machine = QSysInfo::machineUniqueId(), boot = QSysInfo::bootUniqueId(),
                            host = QSysInfo::machineHostName().toUtf8();
    if (o.pid == 0)
        return false;
    if (!machine.isEmpty() && !o.machine.isEmpty()) {
        if (o.machine != machine)
            return false;
        if (!boot.isEmpty() && !o.boot.isEmpty() && o.boot != boot)
            return true;
    } else if (!o.host.isEmpty() && o.host != host) {
        return false;
    }
    return process_gone(o.pid);
}

// Held by some process (flock is per open file, so another thread's lock counts too). A file
// system without flock() tells nothing: false.
bool held_elsewhere(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return false;
    return errno == EWOULDBLOCK || errno == EAGAIN;
}

// Which file (rule 2): a name can be removed and made anew meanwhile.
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

// The name `name` holds the file `id`.
bool is_file(const QByteArray& name, const FileId& id) { return id != FileId{} && id_at(name) == id; }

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

// Removes the file at `name` only when it is the file `id` (rule 3). Without a shared flock()
// another station may have removed it and made its own meanwhile, so it is first renamed to a
// name of its own (one rename takes it), and the file renamed is looked at: the file `id` is
// deleted; another is a lock made meanwhile and is linked back. When that link finds the
// name taken again (a third station's lock, made since), the third's lock stands and the
// moved one goes: its owner finds at its last check that its lock is gone. When the link
// fails otherwise, the moved lock stays where it is (a file left beside, cleared at a later
// load); a live lock is never deleted. True when `name` is gone.
bool remove_if_same(const QByteArray& name, const FileId& id)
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
    if (moved == id || moved == empty) {
        ::unlink(aside.constData());
        return moved == id || gone;
    }
    if (moved == FileId{})
        return false;
    // another's lock, made meanwhile: back (over NFS a link() may report a failure it carried out)
    const bool back = ::link(aside.constData(), name.constData()) == 0;
    if (back || errno == EEXIST || is_file(name, moved))
        ::unlink(aside.constData());
    return false;
}

void release(const QByteArray& name, int fd);

// What a station makes the lock from (rule 1): its owner lines in a file of a name of its own
// beside the lock, synced, and held with flock() where that works, so that the lock file
// holds its owner, and is held, from the moment link() gives it the lock's name. Removed when
// it does not become the lock.
struct OwnerFile {
    QByteArray name;
    Fd fd;
    Clock::time_point stamped;
    // The file this station linked to the lock `lock` and then found moved away (rule 6), kept
    // open while it may come back. One standing at the lock's name when the station gives up
    // waiting is its own and goes.
    QByteArray lock;
    Fd moved;
    void remove()
    {
        if (fd.get() >= 0)
            ::unlink(name.constData());
        fd.reset();
    }
    ~OwnerFile()
    {
        remove();
        if (moved.get() >= 0 && is_file(lock, id_of(moved.get())))
            release(lock, moved.release());
    }
};

// The data folder cannot make a hard link at all (rule 1).
bool no_hard_links(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// The lock `name` holds the bytes `bytes` under a number other than `id`'s (the file `id`
// linked, seen under another number).
bool holds_apart(const QByteArray& name, const QByteArray& bytes, const FileId& id)
{
    const Fd f(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    return f.get() >= 0 && id_of(f.get()) != id && read_head(f.get()) == bytes;
}

// The file `owner` linked to the lock `name` and found moved away stands at that name again,
// still one of the share's (not deleted meanwhile), naming this process (rule 6).
bool put_back(const QByteArray& name, const OwnerFile& owner)
{
    struct stat st {};
    return owner.moved.get() >= 0 && ::fstat(owner.moved.get(), &st) == 0 && st.st_nlink > 0
        && is_file(name, FileId{st.st_dev, st.st_ino}) && read_owner(owner.moved.get()).pid == ::getpid();
}

enum class Linked { yes, exists };

// Makes the lock `name` from `owner` (made first when it is not there yet): yes, with the lock
// file open in `fd`, or exists when another file has the name. Raises error 70 when the owner
// file cannot be made, UnfitShare when the share cannot hold the lock.
Linked link_lock(const QByteArray& name, int& fd, OwnerFile& owner)
{
    owner.lock = name;
    if (put_back(name, owner)) {
        fd = owner.moved.release();
        owner.remove();
        return Linked::yes;
    }
    if (owner.fd.get() < 0) {
        owner.fd.reset(unique_file(name, owner_lines(), owner.name));
        if (owner.fd.get() < 0)
            vb::raise(70);
        ::flock(owner.fd.get(), LOCK_EX | LOCK_NB); // no flock() here: the file alone is the lock
        owner.stamped = {};
    }
    if (owner.stamped == Clock::time_point{} || since(owner.stamped) > 500) {
        // after the sync, and renewed while waiting: older builds judge a lock by its file
        // time, and this makes it the time the lock comes into being (a slow sync would
        // otherwise make it old from its first moment)
        ::futimens(owner.fd.get(), nullptr);
        owner.stamped = Clock::now();
    }
    const FileId mine = id_of(owner.fd.get());
    const bool linked = ::link(owner.name.constData(), name.constData()) == 0;
    const int error = errno;
    struct stat st {};
    // over NFS a link() may report a failure it carried out: the link count tells
    if (!linked && !is_file(name, mine) && !(::fstat(owner.fd.get(), &st) == 0 && st.st_nlink > 1)) {
        if (error == EEXIST)
            return Linked::exists;
        // the owner file was removed as left over (this station stood still for a minute): anew
        if (error == ENOENT && ::access(owner.name.constData(), F_OK) != 0 && errno == ENOENT) {
            owner.fd.reset();
            return Linked::exists;
        }
        owner.remove();
        if (no_hard_links(error))
            throw UnfitShare(UnfitShare::Lack::hard_links);
        vb::raise(70);
    }
    ::unlink(owner.name.constData());
    // still this station's (rule 5 at its first moment): not taken away in the moment since
    if (!is_file(name, mine) || read_owner(owner.fd.get()).pid != ::getpid()) {
        // rule 2: the name holds this very owner (its own process id among its lines), which
        // link() just made, yet under another number: the share numbers links apart, and
        // no lock can be told from another there. The file is this station's own: it goes.
        if (linked && holds_apart(name, owner_lines(), mine)) {
            owner.fd.reset();
            ::unlink(name.constData());
            throw UnfitShare(UnfitShare::Lack::file_identity);
        }
        // rule 6: a removal moved it aside, and may put it back
        owner.moved.reset(owner.fd.release());
        return Linked::exists;
    }
    fd = owner.fd.release();
    return Linked::yes;
}

// Gives up the lock `name` this station made, open in `fd`: its own file goes whatever way
// works. Moved aside as any removal is (rule 3); when that rename fails, by its name while the
// name still holds it, or every station would wait for the stale age on a lock nobody holds.
void release(const QByteArray& name, int fd)
{
    const FileId mine = id_of(fd);
    if (!remove_if_same(name, mine) && is_file(name, mine))
        ::unlink(name.constData());
    ::close(fd);
}

// How a lock file was seen (rule 4): which file, and unchanged since.
struct Look {
    FileId id;
    off_t size = 0;
    timespec mtime{}, ctime{};
    friend bool operator==(const Look& a, const Look& b)
    {
        return a.id == b.id && a.size == b.size && a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec
            && a.ctime.tv_sec == b.ctime.tv_sec && a.ctime.tv_nsec == b.ctime.tv_nsec;
    }
};

Look look_at(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return {{st.st_dev, st.st_ino}, st.st_size, st.st_mtim, st.st_ctim};
}

// When a file no process holds was first seen as it is, by name.
using Sightings = QHash<QByteArray, std::pair<Look, Clock::time_point>>;

// True once the file at `name` has been seen as `look` for `ms`, on this station's steady
// clock (rule 4). Sightings only: a lock left for hours costs the first station that meets it
// the stale age too, as no file time can be compared with a clock of this station's.
bool seen_for(Sightings& seen, const QByteArray& name, const Look& look, int ms)
{
    const auto it = seen.constFind(name);
    if (it != seen.cend() && it->first == look)
        return since(it->second) >= ms;
    seen.insert(name, {look, Clock::now()});
    return ms <= 0;
}

bool remove_if_left(const QByteArray& name, Sightings& seen, bool removal);

// The ".rmlock" that serializes the removal of a left lock with other stations' removals,
// older builds' included (rule 3).
bool take_removal(const QByteArray& name, int& fd, Sightings& seen)
{
    OwnerFile owner;
    for (int tries = 0; tries < 2; ++tries) {
        if (link_lock(name, fd, owner) == Linked::yes)
            return true;
        if (!remove_if_left(name, seen, true))
            return false;
    }
    return false;
}

// Looks at the lock file `name` (a removal's ".rmlock" when `removal`); removes it when it was
// left behind. True when it is gone, so that the lock can be made at once.
bool remove_if_left(const QByteArray& name, Sightings& seen, bool removal)
{
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    const Fd f(fd);
    if (fd < 0)
        return errno == ENOENT;
    if (held_elsewhere(f.get()))
        return false;
    const Look look = look_at(f.get());
    if (!is_file(name, look.id))
        return true;
    const Owner o = read_owner(f.get());
    const WeekFileLock::Timing& t = WeekFileLock::timing();
    bool left = false;
    if (gone_from_here(o))
        left = true;
    else if (removal) // an older build's removal writes its owner right after making it
        left = seen_for(seen, name, look, o.pid == 0 ? t.look_ms : t.removal_ms);
    else // rule 4: another computer's, a live process's here that no longer holds it (an older
         // build between releasing and removing it), or without an owner: damaged, or an older
         // build's in the making (this build's never is)
        left = seen_for(seen, name, look, t.stale_ms);
    if (!left)
        return false;
    if (removal)
        return remove_if_same(name, look.id);
    int rm = -1;
    const QByteArray rm_name = name + ".rmlock";
    if (!take_removal(rm_name, rm, seen))
        return false;
    const bool removed = remove_if_same(name, look.id);
    release(rm_name, rm);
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
    OwnerFile owner;
    // short polls: the lock is held for milliseconds, a long back-off would only add waiting
    for (int pause = 1;;) {
        if (link_lock(name, fd_, owner) == Linked::yes)
            return;
        const bool gone = remove_if_left(name, seen, false);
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
        release(QFile::encodeName(path_), fd_);
}

bool WeekFileLock::held() const
{
    // rule 5, the last check
    return fd_ >= 0 && is_file(QFile::encodeName(path_), id_of(fd_)) && read_owner(fd_).pid == ::getpid();
}

} // namespace planner::network
