// The judging of a file found at the data folder's lock name. Its rule: a file of this computer
// is taken over exactly when no planner holds its flock(), whatever process its lines name (a
// number given again, a zombie, another boot); every remover holds the file's flock() while it
// removes it, so a file a live planner holds is never removed. Another computer's file is never
// taken over, and one that cannot be opened or judged is never removed. Only where the file
// system takes no flock() at all is a file judged by the process it names.
#include "store/core/lock_verdict.h"

#include "platform/system/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace planner::instance_lock {

namespace {

// The owner a lock file names, read through its descriptor: no process id on its first line
// (empty, blanks, garbage) is no owner.
struct Owner {
    qint64 pid = 0;
    QString app, host;

    bool named() const { return pid > 0; }
    // a host named and not this computer's (host names are one name whatever their letter
    // case: a computer renamed "EMPFANG" to "Empfang" finds its own lock)
    bool elsewhere() const
    {
        return !host.isEmpty() && host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0;
    }
};

Owner owner_of(int fd)
{
    char bytes[4096];
    const ssize_t got = ::pread(fd, bytes, sizeof bytes, 0);
    Owner owner;
    if (got <= 0)
        return owner;
    QList<QByteArray> lines = QByteArray(bytes, got).split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    bool number = false;
    const qint64 pid = lines[0].toLongLong(&number);
    if (!number || pid <= 0)
        return owner;
    owner.pid = pid;
    owner.app = lines.size() > 1 ? QString::fromUtf8(lines[1]) : QString();
    owner.host = lines.size() > 2 ? QString::fromUtf8(lines[2]) : QString();
    return owner;
}

// The process `pid` of this computer still runs the program `app` that the lock names (a
// number the system has given again to another program is no planner). Only where the file
// system takes no flock().
bool runs_here(qint64 pid, const QString& app)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    const QString program = program_of(QStringLiteral("/proc/%1").arg(pid));
    return program.isEmpty() || app.isEmpty() || program == QFileInfo(app).fileName();
}

// A planner holds the lock: the verdict names the process its file names, and that process's
// user, where it is a process of this computer that runs the planner (another user's program file
// cannot be read: its name as the system keeps it, cut to 15 bytes, then tells).
Verdict running(const Owner& owner)
{
    Verdict verdict{Verdict::running};
    if (!owner.named() || owner.elsewhere())
        return verdict;
    const QString proc = QStringLiteral("/proc/%1").arg(owner.pid);
    struct stat st {};
    if (::stat(QFile::encodeName(proc).constData(), &st) != 0)
        return verdict;
    const QString program = QFileInfo(owner.app).fileName(), runs = program_of(proc);
    QFile comm(proc + QStringLiteral("/comm"));
    const bool planner = !runs.isEmpty() ? runs == program
                                         : comm.open(QIODevice::ReadOnly) && !program.isEmpty() &&
                                               comm.readAll().trimmed() == program.toUtf8().left(15);
    if (planner) {
        verdict.pid = owner.pid;
        verdict.user = sys::user_name(st.st_uid);
    }
    return verdict;
}

// The file at `name` cannot be judged (`kind` unjudged), or is left but cannot be removed
// (kept): the verdict names its owner; again when it is gone meanwhile.
Verdict named_file(const QByteArray& name, Verdict::Kind kind = Verdict::unjudged)
{
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return {};
    Verdict verdict{kind, {}, sys::user_name(st.st_uid)};
    verdict.type = st.st_mode & S_IFMT;
    verdict.own = st.st_uid == ::geteuid();
    return verdict;
}

// Removes the left lock file at `name` (held here where the file system takes flock()).
Verdict remove_left(const QByteArray& name)
{
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return {};
    // a folder this user may not change: no lock can be made here, as where none stands
    const int error = errno;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    if (error == EROFS || ::access(folder.constData(), W_OK) != 0)
        return {Verdict::no_lock};
    // a folder with the sticky bit: another user's file, which only its owner may remove
    return named_file(name, Verdict::kept);
}

// Where the file system takes no flock(): a lock of this computer whose process is gone, or one
// without owner at two looks 250 ms apart (the first made before the flock() was tried), is left;
// the removal is by its name.
Verdict judge_without_flock(const QByteArray& name, int fd, Owner owner)
{
    if (!owner.named())
        owner = owner_of(fd);
    if (owner.elsewhere())
        return {Verdict::elsewhere, owner.host};
    if (owner.named() && runs_here(owner.pid, owner.app))
        return running(owner);
    return still_at(fd, name) ? remove_left(name) : Verdict{};
}

} // namespace

QString program_of(const QString& proc)
{
    QString exe = QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget();
    // a program file replaced by an update while it runs
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    return QFileInfo(exe).fileName();
}

bool no_flock_here(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

int open_to_lock(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return fd;
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Judges the file at the lock's name through one descriptor: a planner holds it, or it is
// another computer's, or it cannot be judged; a file of this computer that nobody holds is
// removed while it is held here, whatever process its lines name (a number given again, a
// zombie, another boot). Every remover of a lock holds its flock() while it removes it, so a
// file a live planner holds is never removed.
Verdict judge(const QByteArray& name)
{
    const int fd = open_to_lock(name);
    if (fd < 0)
        return errno == ENOENT ? Verdict{} : named_file(name); // ELOOP: a link at the name
    const auto done = [fd](Verdict verdict) {
        ::close(fd);
        return verdict;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return done(named_file(name)); // a folder, a FIFO, a device: never removed
    Owner owner = owner_of(fd);
    // a start of an older build, or one where there are no links, makes its file at the name an
    // instant before it locks it and writes its owner
    if (!owner.named())
        QThread::msleep(250);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            owner = owner_of(fd);
            if (owner.elsewhere())
                return done(Verdict{Verdict::elsewhere, owner.host});
            return done(running(owner));
        }
        // a file system that takes no flock() at all, through any descriptor: as before
        if (no_flock_here(error))
            return done(judge_without_flock(name, fd, owner));
        // a look through a read-only descriptor on NFS (EBADF), or another failure, tells nothing
        return done(named_file(name));
    }
    if (!still_at(fd, name))
        return done({}); // removed or replaced meanwhile: look again
    owner = owner_of(fd);
    if (owner.elsewhere())
        return done(Verdict{Verdict::elsewhere, owner.host});
    return done(remove_left(name)); // while it is held here
}

} // namespace planner::instance_lock
