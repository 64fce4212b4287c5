#include "store/core/instance_lock.h"

#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "platform/vb/error.h"
#include "store/core/model.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace planner {

namespace {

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
        struct stat mine {}, there {};
        if (::fstat(fd, &mine) == 0 && ::lstat(name.constData(), &there) == 0 && mine.st_dev == there.st_dev &&
            mine.st_ino == there.st_ino)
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

enum class Made { taken, exists, failed };

// Makes the lock file `path` for this process, exclusively: in the staff's folder its owner's
// alone until it has the staff's mode.
Made make_lock(HeldLock& lock, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, sys::for_staff(path) ? 0600 : 0666);
    if (fd < 0)
        return errno == EEXIST ? Made::exists : Made::failed;
    sys::give_to_staff(path, fd, 0600);
    ::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray lines = owner_lines();
    if (::write(fd, lines.constData(), size_t(lines.size())) != lines.size()) {
        ::unlink(name.constData());
        ::close(fd);
        return Made::failed;
    }
    ::fdatasync(fd);
    lock.path = path;
    lock.fd = fd;
    return Made::taken;
}

// What a look at a lock file finds while it takes the file's lock for an instant.
enum class Look { gone, unreadable, held, free, removed };

// Looks at the lock file `name`: held by a running planner, or free (then removed when
// `remove`).
Look look_at(const QByteArray& name, bool remove)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? Look::unreadable : Look::gone;
    Look look = Look::held;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        look = remove && ::unlink(name.constData()) == 0 ? Look::removed : Look::free;
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return look;
}

// Removes a lock file nobody holds whose owner cannot be read (what a power cut right after
// it was made leaves). A starting planner makes the file an instant before it locks it and
// writes its owner: the file is looked at twice, a moment apart, and removed while locked
// here, so that a planner's fresh lock file is never taken for it.
bool remove_unowned(QLockFile& file, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int look = 0; look < 2; ++look) {
        qint64 pid = 0;
        QString host, app;
        if (file.getLockInfo(&pid, &host, &app) && pid > 0)
            return false;
        switch (look_at(name, look == 1)) {
        case Look::unreadable:
            return QFile::remove(path); // cannot be read at all
        case Look::removed:
            return true;
        case Look::free:
            if (look == 0)
                QThread::msleep(250);
            break;
        default:
            return false; // gone meanwhile, or held by a running planner
        }
    }
    return false;
}

// The process `pid` of this computer still runs the program `app` that the lock names (a
// number the system has given again to another program is no planner).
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
    const auto take = [&] {
        // what an older build's removal of a left lock left when it was cut off: nobody needs it
        // while this lock is held
        QFile::remove(path + QStringLiteral(".rmlock"));
        return true;
    };
    const Made made = make_lock(lock, path);
    if (made == Made::taken)
        return take();
    if (made == Made::failed)
        return true; // no lock can be made here; the start-up tells of the folder
    // a lock whose owner cannot be read is stale (one of a process gone on this host, too)
    QLockFile file(path); // reads the owner lines
    if (remove_unowned(file, path) && make_lock(lock, path) == Made::taken)
        return take();
    qint64 pid = 0;
    QString host, app;
    const bool named = file.getLockInfo(&pid, &host, &app) && !host.isEmpty();
    // host names are one name whatever their letter case (a computer renamed "EMPFANG" to
    // "Empfang" finds its own lock): a lock of this computer whose process is gone is stale
    const bool here = !named || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
    if (named && here && !runs_here(pid, app) && look_at(QFile::encodeName(path), true) == Look::removed &&
        make_lock(lock, path) == Made::taken)
        return take();
    const bool english = ui_language == QStringLiteral("eng");
    const QString data = QDir::toNativeSeparators(folder);
    title = english ? QStringLiteral("already running") : QStringLiteral("Programm läuft bereits");
    if (here) {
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
    refusal = refusal.arg(host, age_text(path, english), data, QDir::toNativeSeparators(path));
    return false;
}

} // namespace planner
