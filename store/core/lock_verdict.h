#pragma once
// The judging of a file found at the data folder's lock name (single-user edition): a file of
// this computer is taken over exactly when no planner holds its flock(); one that cannot be
// judged is never removed. Used by instance_lock.cpp and lock_making.cpp only.
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <utility>

namespace planner::instance_lock {

// The name `name` leads to the very file open as `fd` (not a link to it).
inline bool still_at(int fd, const QByteArray& name)
{
    struct stat open {}, there {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &there) == 0 && open.st_dev == there.st_dev &&
           open.st_ino == there.st_ino;
}

// The file name of the program the process at `proc` ("/proc/self", "/proc/<pid>") runs; empty
// where it cannot be read (another user's process).
QString program_of(const QString& proc);

// flock()'s errors of a file system that takes none.
bool no_flock_here(int error);

// What a look at the file at the lock's name found.
struct Verdict {
    enum Kind {
        again,     // gone, or removed as left: the lock can be made
        running,   // held by a planner of this computer
        elsewhere, // another computer's
        unjudged,  // cannot be opened or judged: never removed
        no_lock,   // left, but it cannot be removed from a folder this user may not change
        kept,      // left, but another user's in a folder where only its owner may remove it
    } kind = again;
    QString host;        // elsewhere: the computer
    QString file_owner;  // unjudged, kept: the file's owner
    qint64 pid = 0;      // running: the planner's process where it is one of this computer
    QString user;        // running: that process's user
    mode_t type = 0;     // unjudged: what stands at the name (S_IFREG, S_IFIFO, ...)
    bool own = false;    // unjudged: it is this user's

    Verdict() = default;
    Verdict(Kind kind, QString host = {}, QString file_owner = {})
        : kind(kind), host(std::move(host)), file_owner(std::move(file_owner))
    {
    }
};

// Opens the file `name` (not a link) to try its flock(): for writing where one may, since an
// exclusive flock() on NFS needs that; else for reading. Never blocks (a FIFO at the name). -1
// with errno set.
int open_to_lock(const QByteArray& name);

// Judges the file at the lock's name `name` (see lock_verdict.cpp).
Verdict judge(const QByteArray& name);

} // namespace planner::instance_lock
