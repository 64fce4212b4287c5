#include "store/core/instance_lock.h"

#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "platform/vb/error.h"
#include "store/core/model.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace planner {

namespace {

// The name `name` leads to the very file open as `fd` (not a link to it).
bool still_at(int fd, const QByteArray& name)
{
    struct stat open {}, there {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &there) == 0 && open.st_dev == there.st_dev &&
           open.st_ino == there.st_ino;
}

// The lock file of this process, held with flock() for as long as it exists (as older builds
// hold theirs).
struct HeldLock {
    QString path;
    int fd = -1;

    // Removes the file while it is still this lock's (a folder removed meanwhile, a test's
    // temporary folder, leaves nothing to remove), then lets it go.
    void release()
    {
        if (fd < 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        if (still_at(fd, name))
            ::unlink(name.constData());
        ::close(fd);
        fd = -1;
        path.clear();
    }
    ~HeldLock() { release(); }
};

HeldLock& held()
{
    static HeldLock lock;
    return lock;
}

// The owner lines older builds write and read: process id, program, host, machine id, boot id.
QByteArray owner_lines()
{
    QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    return QByteArray::number(qint64(::getpid())) + '\n' + QFileInfo(exe).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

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
    QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // a program file replaced by an update while it runs
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    return exe.isEmpty() || app.isEmpty() || QFileInfo(exe).fileName() == QFileInfo(app).fileName();
}

// flock()'s errors of a file system that takes none.
bool no_flock_here(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

// What a look at the file at the lock's name found.
struct Verdict {
    enum Kind {
        again,     // gone, or removed as left: the lock can be made
        running,   // held by a planner of this computer
        elsewhere, // another computer's
        unjudged,  // cannot be opened or judged: never removed
        no_lock,   // left, but it cannot be removed from a folder this user may not change
    } kind = again;
    QString host;        // elsewhere: the computer
    QString file_owner;  // unjudged: the file's owner
};

// The file at `name` cannot be judged; again when it is gone meanwhile.
Verdict unjudged(const QByteArray& name)
{
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return {};
    return {Verdict::unjudged, {}, sys::user_name(st.st_uid)};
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
        return {Verdict::no_lock, {}, {}};
    return unjudged(name);
}

// Where the file system takes no flock(): a lock of this computer whose process is gone, or one
// without owner at two looks 250 ms apart (the first made before the flock() was tried), is left;
// the removal is by its name.
Verdict judge_without_flock(const QByteArray& name, int fd, Owner owner)
{
    if (!owner.named())
        owner = owner_of(fd);
    if (owner.elsewhere())
        return {Verdict::elsewhere, owner.host, {}};
    if (owner.named() && runs_here(owner.pid, owner.app))
        return {Verdict::running, {}, {}};
    return still_at(fd, name) ? remove_left(name) : Verdict{};
}

// Opens the file `name` (not a link) to try its flock(): for writing where one may, since an
// exclusive flock() on NFS needs that; else for reading. -1 with errno set.
int open_to_lock(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return fd;
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
        return errno == ENOENT ? Verdict{} : unjudged(name); // ELOOP: a link at the name
    const auto done = [fd](Verdict verdict) {
        ::close(fd);
        return verdict;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return done(unjudged(name));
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
                return done({Verdict::elsewhere, owner.host, {}});
            return done({Verdict::running, {}, {}});
        }
        // a file system that takes no flock() at all, through any descriptor: as before
        if (no_flock_here(error))
            return done(judge_without_flock(name, fd, owner));
        // a look through a read-only descriptor on NFS (EBADF), or another failure, tells nothing
        return done(unjudged(name));
    }
    if (!still_at(fd, name))
        return done({}); // removed or replaced meanwhile: look again
    owner = owner_of(fd);
    if (owner.elsewhere())
        return done({Verdict::elsewhere, owner.host, {}});
    return done(remove_left(name)); // while it is held here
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

// The making of this process's lock at the name `name`: made, locked and written under a
// temporary name, then put at its name by a link (or where there are no links by a rename that
// replaces nothing), so that it is held from the moment it stands there. Where neither can be
// had, it is made at its name and locked there, then checked to be still at its name.
class Making {
public:
    enum Step { held, judge_it, again, failed };

    Making(const QByteArray& name, bool staff) : name_(name), staff_(staff) {}
    ~Making() { drop_temporary(); }

    // One step of the making. held: the lock is `fd`; judge_it: a file stands at the name;
    // again: a file of the making went meanwhile; failed: no lock can be made here.
    Step step(int& fd)
    {
        if (links_ || renames_) {
            // where none can be made (a folder this user may not change), a file at the name is
            // judged all the same
            if (temp_fd_ < 0 && !make_temporary())
                return made_at_name(fd);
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

private:
    // A temporary "<name>.~XXXXX" made exclusively, with its mode, locked and holding the owner
    // lines. False when it cannot be made.
    bool make_temporary()
    {
        for (int tries = 0; tries < 10; ++tries) {
            temp_fd_ = sys::create_unique(name_, temp_, staff_ ? 0600 : 0644);
            if (temp_fd_ < 0)
                return false;
            give_mode(temp_, temp_fd_, staff_);
            // any other error: the file system takes no flock(), and this start goes on without
            if (::flock(temp_fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                drop_temporary(); // held by a start that looked at it: another
                continue;
            }
            if (write_owner(temp_fd_))
                return true;
            drop_temporary();
            return false;
        }
        return false;
    }
    void drop_temporary()
    {
        if (temp_fd_ < 0)
            return;
        if (!temp_.isEmpty())
            ::unlink(temp_.constData());
        ::close(temp_fd_);
        temp_fd_ = -1;
        temp_.clear();
    }
    Step lost_temporary()
    {
        temp_.clear();
        drop_temporary();
        return again;
    }
    Step took(int& fd)
    {
        fd = temp_fd_;
        temp_fd_ = -1;
        temp_.clear();
        return held;
    }

    // The last way: the file made at its name, then locked and checked to be still there (a
    // start that judged it before it was locked removed it as left: made anew).
    Step made_at_name(int& fd)
    {
        const int made =
            ::open(name_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, staff_ ? 0600 : 0644);
        if (made < 0)
            return errno == EEXIST ? judge_it : failed;
        give_mode(name_, made, staff_);
        if (::flock(made, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(made); // a start judging it holds it: it removes it, or is refused
            return again;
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

    QByteArray name_, temp_;
    bool staff_;
    int temp_fd_ = -1;
    bool links_ = true, renames_ = true;
};

// Removes what a start killed while it made its lock left beside it ("kolvana.lock.~XXXXX"):
// each such file that no start making its lock holds.
void remove_left_temporaries(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath() + u'/');
    const QByteArray prefix = QFile::encodeName(QFileInfo(path).fileName()) + '.';
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix) && sys::planners_temporary(name))
            names << folder + name;
    }
    ::closedir(dir);
    for (const QByteArray& name : names) {
        const int fd = open_to_lock(name);
        const bool making = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!making)
            ::unlink(name.constData());
        if (fd >= 0)
            ::close(fd);
    }
}

QString age_text(const QString& path, bool english)
{
    const qint64 minutes = std::max<qint64>(0, QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) / 60);
    if (minutes < 120)
        return english ? QStringLiteral("%1 min").arg(minutes) : QStringLiteral("%1 Min.").arg(minutes);
    if (minutes < 48 * 60)
        return english ? QStringLiteral("%1 h").arg(minutes / 60) : QStringLiteral("%1 Std.").arg(minutes / 60);
    return english ? QStringLiteral("%1 days").arg(minutes / 1440) : QStringLiteral("%1 Tagen").arg(minutes / 1440);
}

} // namespace

bool lock_data_folder(QString& refusal, QString& title)
{
    const QString folder = sys::data_folder();
    const QString path = folder + QStringLiteral("kolvana.lock");
    HeldLock& lock = held();
    if (lock.fd >= 0 && lock.path == path)
        return true;
    lock.release();
    if (!sys::dir_exists(folder)) {
        try {
            sys::make_dir(folder.chopped(1));
        } catch (const vb::Error&) {
            // no folder can be made here; the start-up tells of the folder
        }
    }
    const QByteArray name = QFile::encodeName(path);
    Verdict verdict{Verdict::running, {}, {}}; // a making that does not settle is refused
    {
        Making making(name, sys::for_staff(path));
        for (int round = 0; round < 20; ++round) {
            int fd = -1;
            const Making::Step step = making.step(fd);
            if (step == Making::held) {
                lock.path = path;
                lock.fd = fd;
                // what an older build's removal of a left lock left when it was cut off, and what
                // a start killed while it made its lock left: nobody needs them while it is held
                QFile::remove(path + QStringLiteral(".rmlock"));
                remove_left_temporaries(path);
                return true;
            }
            if (step == Making::failed)
                return true; // no lock can be made here; the start-up tells of the folder
            if (step == Making::judge_it) {
                verdict = judge(name);
                if (verdict.kind == Verdict::no_lock)
                    return true; // the start-up tells of the folder
                if (verdict.kind != Verdict::again)
                    break;
                verdict.kind = Verdict::running;
            }
        }
    }
    const bool english = ui_language == QStringLiteral("eng");
    const QString data = QDir::toNativeSeparators(folder), file = QDir::toNativeSeparators(path);
    if (verdict.kind == Verdict::unjudged) {
        // such a file is never removed: whether a planner still holds it cannot be told
        title = english ? QStringLiteral("lock file") : QStringLiteral("Sperrdatei");
        refusal = english ? QStringLiteral("The lock file\n    %1\nbelongs to the user \"%2\" and cannot be opened "
                                           "here. Whether a planner still runs with it cannot be told so; the program "
                                           "ends now.\n\nIf no planner runs with it any more, delete the lock file "
                                           "(as \"%2\" or as an administrator) and start the planner again.")
                          : QStringLiteral("Die Sperrdatei\n    %1\ngehört dem Benutzer \"%2\" und kann hier nicht "
                                           "geöffnet werden. Ob mit ihr noch ein Terminplaner läuft, lässt sich so "
                                           "nicht feststellen; das Programm wird beendet.\n\nLäuft mit ihr kein "
                                           "Terminplaner mehr, löschen Sie die Sperrdatei (als \"%2\" oder als "
                                           "Verwalter) und starten Sie ihn erneut.");
        refusal = refusal.arg(file, verdict.file_owner);
        return false;
    }
    title = english ? QStringLiteral("already running") : QStringLiteral("Programm läuft bereits");
    if (verdict.kind == Verdict::running) {
        refusal = english ? QStringLiteral("The planner is already running with the data folder\n    %1\n"
                                           "A second copy would overwrite its appointments; it ends now.")
                                .arg(data)
                          : QStringLiteral("Der Terminplaner läuft bereits mit dem Datenordner\n    %1\n"
                                           "Ein zweites Programm würde seine Termine überschreiben; es wird beendet.")
                                .arg(data);
        return false;
    }
    // another computer's lock is never taken over: the user learns where the planner runs and
    // which file to remove when it no longer runs there
    refusal = english ? QStringLiteral("The planner is already running on the computer \"%1\" (locked %2 ago) with the "
                                       "data folder\n    %3\nA second copy would overwrite its appointments; it ends now.\n\n"
                                       "Start the planner on the computer \"%1\". If the planner is no longer used there "
                                       "(for instance the computer was renamed or replaced), delete the lock file\n    %4\n"
                                       "and start it here again.")
                      : QStringLiteral("Der Terminplaner läuft bereits auf dem Rechner \"%1\" (gesperrt vor %2) mit dem "
                                       "Datenordner\n    %3\nEin zweites Programm würde seine Termine überschreiben; es wird "
                                       "beendet.\n\nStarten Sie den Terminplaner auf dem Rechner \"%1\". Wird er dort nicht "
                                       "mehr benutzt (zum Beispiel weil der Rechner umbenannt oder ersetzt wurde), löschen Sie "
                                       "die Sperrdatei\n    %4\nund starten Sie ihn hier erneut.");
    refusal = refusal.arg(verdict.host, age_text(path, english), data, file);
    return false;
}

} // namespace planner
