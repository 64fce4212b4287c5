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
//    own, only while the name still holds it as it was judged left (identity, size, file
//    times), and by looking at what moved: the very file, unchanged, is deleted; another (a
//    lock made meanwhile), or the file renewed meanwhile (rule 7), is renamed back over
//    whatever took the name since, and a live lock is never deleted. A lock made in that
//    moment is gone again before its maker passed its last check, which fails. Removals are
//    taken one at a time under a ".rmlock" made as the lock is (older builds take it too).
// 4. The age rule. A lock no process holds with flock() and no gone process of this
//    computer owns is judged left once this station has seen the very same file, unchanged
//    (identity, size, file times), for stale_ms on its own steady clock. No wall clock
//    enters: neither a station's clock against the share's, nor a file time that a slow sync
//    made old before the lock existed. This computer's is a lock of its machine id, its boot
//    id and this station's PID namespace: a disk-image clone keeps the machine id, a lock of
//    an earlier start, and one of a station in a PID namespace of its own (a sandbox, a
//    container: its process ids are not seen here) go by the age rule too, and so does every
//    lock naming a namespace where this station cannot read its own. An older build's lock
//    names no namespace: its owner may run out of this station's sight (this station in a
//    sandbox, or the older build in one), so it goes by the age rule too, its ".rmlock" by the
//    removal's age.
// 5. The last check. Before it renames its new week file into place, the save asks held():
//    the lock is renewed (its file times set to the share's now through the holder's own
//    open file, or its owner lines written again where the share sets no times on request;
//    a lock that cannot be renewed fails the check), then the lock's name must still hold the
//    station's own file, naming its own process. A station whose lock was taken (it stood
//    still for the stale age) learns it there and fails.
// 6. A lock put back is its maker's. A removal (rule 3) can move a lock aside in the moment
//    after link() made it, before its maker looked, and put it back once it sees the file is
//    not the one it judged left. The maker, finding its lock gone, keeps that file open while
//    it waits (so its number is no other file's meanwhile, another lock of this process's
//    included), and when the lock's name holds that very file again, the lock is its own.
// 7. The stale age counts from the last check. A holder reaches its last check within the
//    stale age of the moment its lock was last renewed (made, or checked), or its check may
//    find the lock taken and fail. After a check that passed, no station takes the lock until
//    the rename, unless the holder stands still past the stale age. Limits: a stand-still
//    after the check (a paused virtual machine) longer than the stale age; a client that
//    answers the check from a cached lookup (NFS without its lock service and with its
//    default lookup cache: mount with lookupcache=none or actimeo=0).
#include "store/core/week_file_lock.h"

#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/core/week_lock_files.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

using namespace lockfiles;
using Clock = std::chrono::steady_clock;

int since(Clock::time_point t)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// This station's PID namespace: the inode number of /proc/self/ns/pid, which readlink() gives
// as "pid:[4026531836]". Empty when it cannot be read.
QByteArray pid_namespace()
{
    char link[64];
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link);
    const QByteArray target(link, n > 0 ? int(n) : 0);
    if (!target.startsWith("pid:[") || !target.endsWith(']'))
        return {};
    const QByteArray number = target.mid(5, target.size() - 6);
    bool ok = false;
    return number.toULongLong(&ok) > 0 && ok ? number : QByteArray();
}

// The owner lines as older builds write them: process id, program, host, machine id, boot id;
// then the PID namespace, which older builds do not read (an empty line where it cannot be read).
QByteArray owner_lines()
{
    static const QByteArray rest = [] {
        QByteArray exe = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
        exe = exe.mid(exe.lastIndexOf('/') + 1);
        return exe + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
            + QSysInfo::bootUniqueId() + '\n' + pid_namespace() + '\n';
    }();
    return QByteArray::number(qint64(::getpid())) + '\n' + rest;
}

struct Owner {
    qint64 pid = 0; // 0: the owner cannot be read
    QByteArray host;
    QByteArray machine, boot; // empty in an older build's lock without those lines
    QByteArray pid_ns; // empty in an older build's lock, or where its station could not read it
};

Owner read_owner(int fd)
{
    // a line counts once it ends: the last element split off is what follows the last '\n'
    const QByteArrayList lines = read_head(fd).split('\n');
    Owner o;
    bool ok = false;
    const qint64 pid = lines.size() > 3 ? lines[0].toLongLong(&ok) : 0;
    if (ok && pid > 0)
        o = {pid, lines[2], lines.size() > 4 ? lines[3] : QByteArray(), lines.size() > 5 ? lines[4] : QByteArray(),
             lines.size() > 6 ? lines[5] : QByteArray()};
    return o;
}

// The lock file open in `fd` renewed (rule 7): its file times set to the share's now, or, where
// a share sets none on request, its owner lines written again, which sets them too.
bool renew(int fd)
{
    if (::futimens(fd, nullptr) == 0)
        return true;
    const QByteArray owner = read_head(fd);
    return !owner.isEmpty() && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) == owner.size();
}

bool process_gone(qint64 pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// The owner is a process of this computer, since its last start, that is gone (rule 4). This
// computer's is a lock whose machine id and boot id are this computer's: a host name can be
// another computer's too (cloned installations, default names), and a disk-image clone keeps
// the machine id but has a boot id of its own. By the host name only where a machine id is
// missing (none to be had there or here). And of this station's PID namespace: a process of
// another namespace (a sandboxed station's) is not seen here while it runs, and where this
// station cannot read its own, no namespace named is taken for its own. A lock that names no
// namespace (an older build's) is never this station's to judge so: its owner, in a sandbox
// or outside this station's, may be alive out of sight.
bool gone_from_here(const Owner& o)
{
    static const QByteArray machine = QSysInfo::machineUniqueId(), boot = QSysInfo::bootUniqueId(),
                            host = QSysInfo::machineHostName().toUtf8(), pid_ns = pid_namespace();
    if (o.pid == 0 || pid_ns.isEmpty() || o.pid_ns != pid_ns)
        return false;
    if (!machine.isEmpty() && !o.machine.isEmpty()) {
        if (o.machine != machine || boot.isEmpty() || o.boot != boot)
            return false;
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

// Removes the file at `name` only while it is the file seen as `judged` (rule 3). Without a
// shared flock() another station may have removed it and made its own meanwhile, or its holder
// renewed it, so it is renamed to a name of its own only while the name holds it as judged (one
// rename takes it), and what moved is looked at: the file as judged is deleted; another, or
// the file renewed meanwhile, is renamed back over whatever took the name since (that lock's
// maker fails its check). When the rename back fails, the moved lock stays where it is (a file
// left beside, cleared at a later load); a live lock is never deleted. True when `name` is gone.
bool remove_if_same(const QByteArray& name, const Look& judged)
{
    const Look now = look_at(name);
    if (now != judged)
        return now.id == FileId{} && errno == ENOENT;
    QByteArray aside;
    FileId empty;
    {
        const Fd placeholder(unique_file(name, {}, aside));
        if (placeholder.get() < 0) // no room for a name: removed as older builds do
            return ::unlink(name.constData()) == 0 || errno == ENOENT;
        empty = id_of(placeholder.get());
    }
    const bool gone = ::rename(name.constData(), aside.constData()) != 0 && errno == ENOENT;
    // judged by what the name holds now, opened so that a network client asks the server: a
    // rename over NFS may report a failure it carried out
    const Look moved = look_at(aside);
    const bool same = same_but_moved(moved, judged);
    if (same || moved.id == empty) {
        ::unlink(aside.constData());
        return same || gone;
    }
    if (moved.id == FileId{})
        return false;
    // over NFS a rename may report a failure it carried out: either way the moved file is kept
    ::rename(aside.constData(), name.constData());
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
    const Fd f(sys::open_plain(AT_FDCWD, name.constData(), O_RDONLY));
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

enum class Linked {
    made,       // the lock is this station's
    taken,      // another file has the name
    owner_gone, // the owner file was removed as left over (this station stood still for a minute)
    moved,      // the lock this station just made was moved aside (rule 6: it may come back)
};

// Makes the lock `name` from `owner` (made first when it is not there yet), with the lock file
// open in `fd` when it is made. Raises error 70 when the owner file cannot be made, UnfitShare
// when the share cannot hold the lock.
Linked link_lock(const QByteArray& name, int& fd, OwnerFile& owner)
{
    owner.lock = name;
    if (put_back(name, owner)) {
        fd = owner.moved.release();
        owner.remove();
        return Linked::made;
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
            return Linked::taken;
        if (error == ENOENT && ::access(owner.name.constData(), F_OK) != 0 && errno == ENOENT) {
            owner.fd.reset();
            return Linked::owner_gone;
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
        owner.moved.reset(owner.fd.release());
        return Linked::moved;
    }
    fd = owner.fd.release();
    return Linked::made;
}

// Gives up the lock `name` this station made, open in `fd`: its own file goes whatever way
// works. Moved aside as any removal is (rule 3); when that rename fails, by its name while the
// name still holds it, or every station would wait for the stale age on a lock nobody holds.
void release(const QByteArray& name, int fd)
{
    const Look mine = look_at(fd);
    if (!remove_if_same(name, mine) && is_file(name, mine.id))
        ::unlink(name.constData());
    ::close(fd);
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

// A lock file (or a removal's ".rmlock") as this station finds it.
struct Found {
    bool free = false; // the name holds nothing (or other than the file opened): to be made at once
    bool held = false; // held with flock(), or not to be looked at
    Look look;
    Owner owner;
};

Found find(const QByteArray& name)
{
    // a pipe or a device at the name is not to be looked at: held
    int fd = sys::open_plain(AT_FDCWD, name.constData(), O_RDWR);
    if (fd < 0 && errno == EACCES)
        fd = sys::open_plain(AT_FDCWD, name.constData(), O_RDONLY);
    const Fd f(fd);
    Found found;
    if (fd < 0) {
        found.free = errno == ENOENT;
        found.held = !found.free;
    } else if (held_elsewhere(fd)) {
        found.held = true;
    } else {
        found.look = look_at(fd);
        found.free = !is_file(name, found.look.id);
        found.owner = read_owner(fd);
    }
    return found;
}

// Looks at a removal's ".rmlock" `name`; removes it when it was left behind (rule 3). True when
// it is gone, so that it can be made at once.
bool remove_left_removal(const QByteArray& name, Sightings& seen)
{
    const Found f = find(name);
    if (f.free || f.held)
        return f.free;
    const WeekFileLock::Timing& t = WeekFileLock::timing();
    // an older build's removal writes its owner right after making it; named, its owner may be
    // out of sight (rule 4) and it goes by the removal's age
    const bool left =
        gone_from_here(f.owner) || seen_for(seen, name, f.look, f.owner.pid == 0 ? t.look_ms : t.removal_ms);
    return left && remove_if_same(name, f.look);
}

// The ".rmlock" that serializes the removal of a left lock with other stations' removals,
// older builds' included (rule 3).
bool take_removal(const QByteArray& name, int& fd, Sightings& seen)
{
    OwnerFile owner;
    for (int tries = 0; tries < 2; ++tries) {
        switch (link_lock(name, fd, owner)) {
        case Linked::made:
            return true;
        case Linked::owner_gone:
            break;
        case Linked::taken:
        case Linked::moved:
            if (!remove_left_removal(name, seen))
                return false;
            break;
        }
    }
    return false;
}

// Looks at the lock file `name`; removes it when it was left behind. True when it is gone, so
// that the lock can be made at once.
bool remove_left_lock(const QByteArray& name, Sightings& seen)
{
    const Found f = find(name);
    if (f.free || f.held)
        return f.free;
    // rule 4: another computer's or namespace's, an older build's, a live process's, or without
    // an owner: damaged, or an older build's in the making (this build's never is)
    if (!gone_from_here(f.owner) && !seen_for(seen, name, f.look, WeekFileLock::timing().stale_ms))
        return false;
    int rm = -1;
    const QByteArray rm_name = name + ".rmlock";
    if (!take_removal(rm_name, rm, seen))
        return false;
    const bool removed = remove_if_same(name, f.look);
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

WeekFileLock::WeekFileLock(const QString& week_path) : path_(lock_path(week_path))
{
    const QByteArray name = QFile::encodeName(path_);
    const Clock::time_point start = Clock::now();
    Sightings seen;
    OwnerFile owner;
    // short polls: the lock is held for milliseconds, a long back-off would only add waiting
    bool last_try = false;
    for (int pause = 1;;) {
        const Linked linked = link_lock(name, fd_, owner);
        if (linked == Linked::made)
            return;
        if (last_try)
            vb::raise(70);
        // an owner file removed as left over is made anew at once; a lock moved aside in the
        // moment after it was made may come back, and meanwhile the name is looked at as any
        const bool free = linked == Linked::owner_gone || remove_left_lock(name, seen);
        if (since(start) > timing().wait_ms) {
            if (!free)
                vb::raise(70);
            last_try = true; // a left lock removed as the wait ends (a slow share): tried once more
        }
        if (!free) {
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
    if (fd_ < 0)
        return false;
    // rule 7: renewed first, so that a waiting station's sighting changes and its stale age
    // counts from here; a lock that could not be renewed may be taken past it. Rule 5, the
    // last check.
    return renew(fd_) && is_file(QFile::encodeName(path_), id_of(fd_)) && read_owner(fd_).pid == ::getpid();
}

} // namespace planner::network
