// The making of this process's lock at the data folder's lock name. Its rule: the lock is made,
// given its mode, flock()ed and written under a temporary name "kolvana.lock.~XXXXX", and only
// then put at its name (a link, or a rename that replaces nothing), so that it is held from the
// moment it stands there; where neither can be had it is made at its name, locked, and checked to
// be still there. A flock() that fails is never ignored.
#include "store/core/lock_making.h"

#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "store/core/lock_verdict.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace planner::instance_lock {

namespace {

// The owner lines older builds write and read: process id, program, host, machine id, boot id.
QByteArray owner_lines()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + program_of(QStringLiteral("/proc/self")).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

// Gives the lock file just made, open as `fd`, its mode: in the staff's folder the staff's,
// elsewhere 0644 whatever the umask, so that another user's start (of this build or an older
// one) can open and judge it; it holds only owner lines. Where the mode cannot be given it stays
// its owner's alone: others are refused with its name.
void give_mode(const QByteArray& path, int fd, bool staff)
{
    if (staff)
        (void)sys::give_to_staff(QFile::decodeName(path), fd, 0600);
    else
        (void)::fchmod(fd, 0644);
}

// Writes this process's owner lines into the lock file open as `fd`.
bool write_owner(int fd)
{
    const QByteArray lines = owner_lines();
    if (::write(fd, lines.constData(), size_t(lines.size())) != lines.size())
        return false;
    ::fdatasync(fd);
    return true;
}

} // namespace

Making::Step Making::step(int& fd)
{
    if (links_ || renames_) {
        // where none can be made (a folder this user may not change), a file at the name is
        // judged all the same
        if (temp_fd_ < 0) {
            const Step made = make_temporary();
            if (made == failed)
                return made_at_name(fd);
            if (made != held)
                return made;
        }
        if (links_) {
            if (::link(temp_.constData(), name_.constData()) == 0) {
                // a share that copies where it is asked to link does not hold this file
                if (!still_at(temp_fd_, name_)) {
                    links_ = false;
                    return again;
                }
                ::unlink(temp_.constData());
                return took(fd);
            }
            if (errno == EEXIST)
                return judge_it;
            if (errno == ENOENT) // the temporary went meanwhile
                return lost_temporary();
            links_ = false; // no hard links here (FAT, exFAT, some NAS)
        }
        if (::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD, name_.constData(), RENAME_NOREPLACE) == 0) {
            temp_.clear();
            return still_at(temp_fd_, name_) ? took(fd) : lost_temporary();
        }
        if (errno == EEXIST)
            return judge_it;
        if (errno == ENOENT)
            return lost_temporary();
        renames_ = false; // EINVAL, ENOSYS, EPERM: no such rename here
        drop_temporary();
    }
    return made_at_name(fd);
}

// Locks the file just made, open as `fd`: 0 when it is locked, or where the file system takes no
// flock() at all (no_flock_here: the start goes on without one, and is judged by its process);
// EWOULDBLOCK when a start judging it holds it. Any other error (EINTR, EBADF, EIO) is passing or
// not known to be lasting: flock() is tried again a bounded number of times, and the last error
// is given back when it kept failing. A start never goes on with such a file unlocked: a start
// after it would take it for left and run beside it.
int Making::lock_made(int fd)
{
    for (int tries = 0;; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int error = errno;
        if (error == EWOULDBLOCK)
            return error;
        if (no_flock_here(error))
            return 0;
        if (tries == 20)
            return lock_error_ = error;
        if (error != EINTR)
            QThread::msleep(25);
    }
}

// A temporary "<name>.~XXXXX" made exclusively, with its mode, locked and holding the owner
// lines: held. failed when it cannot be made; not_locked when it could not be locked.
Making::Step Making::make_temporary()
{
    for (int tries = 0; tries < 10; ++tries) {
        temp_fd_ = sys::create_unique(name_, temp_, staff_ ? 0600 : 0644);
        if (temp_fd_ < 0)
            return failed;
        give_mode(temp_, temp_fd_, staff_);
        const int error = lock_made(temp_fd_);
        if (error == EWOULDBLOCK) {
            drop_temporary(); // held by a start that looked at it: another
            continue;
        }
        if (error != 0) {
            drop_temporary();
            return not_locked;
        }
        if (write_owner(temp_fd_))
            return held;
        drop_temporary();
        return failed;
    }
    return failed;
}

void Making::drop_temporary()
{
    if (temp_fd_ < 0)
        return;
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
    ::close(temp_fd_);
    temp_fd_ = -1;
    temp_.clear();
}

Making::Step Making::lost_temporary()
{
    temp_.clear();
    drop_temporary();
    return again;
}

Making::Step Making::took(int& fd)
{
    fd = temp_fd_;
    temp_fd_ = -1;
    temp_.clear();
    return held;
}

// The last way: the file made at its name, then locked and checked to be still there (a start
// that judged it before it was locked removed it as left: made anew).
Making::Step Making::made_at_name(int& fd)
{
    const int made = ::open(name_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, staff_ ? 0600 : 0644);
    if (made < 0)
        return errno == EEXIST ? judge_it : failed;
    give_mode(name_, made, staff_);
    const int error = lock_made(made);
    if (error == EWOULDBLOCK) {
        ::close(made); // a start judging it holds it: it removes it, or is refused
        return again;
    }
    if (error != 0) {
        // left as it is, without owner: removing it by name unlocked could remove another
        // start's lock put there meanwhile; a later start judges it as left
        ::close(made);
        return not_locked;
    }
    if (!still_at(made, name_)) {
        ::close(made);
        return again;
    }
    if (!write_owner(made)) {
        ::unlink(name_.constData());
        ::close(made);
        return failed;
    }
    fd = made;
    return held;
}

} // namespace planner::instance_lock
