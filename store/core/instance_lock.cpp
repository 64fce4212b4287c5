#include "store/core/instance_lock.h"

#include "platform/system/files.h"
#include "store/core/model.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace planner {

namespace {

struct HeldLock {
    QString path;
    std::unique_ptr<QLockFile> file;

    ~HeldLock()
    {
        // a folder removed meanwhile (a test's temporary folder) leaves nothing to unlock
        if (file && !QFileInfo::exists(path))
            (void)file.release();
    }
};

HeldLock& held()
{
    static HeldLock lock;
    return lock;
}

// Removes a lock file nobody holds whose owner cannot be read (what a power cut right after
// it was made leaves). A starting planner makes the file an instant before it locks it and
// writes its owner: the file is looked at twice, a moment apart, and removed while locked
// here, so that a planner's fresh lock file is never taken for it.
bool remove_unowned(QLockFile& file, const QString& path)
{
    for (int look = 0; look < 2; ++look) {
        qint64 pid = 0;
        QString host, app;
        if (file.getLockInfo(&pid, &host, &app) && pid > 0)
            return false;
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno == EACCES && QFile::remove(path); // cannot be read at all
        bool removed = false;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (look == 1)
                removed = ::unlink(name.constData()) == 0;
            ::flock(fd, LOCK_UN);
        } else {
            look = 2; // held by a running planner
        }
        ::close(fd);
        if (removed)
            return true;
        if (look == 0)
            QThread::msleep(250);
    }
    return false;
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
    if (lock.file && lock.path == path && lock.file->isLocked())
        return true;
    lock.file.reset();
    if (!sys::dir_exists(folder))
        QDir().mkdir(folder);
    auto file = std::make_unique<QLockFile>(path);
    file->setStaleLockTime(0); // only a lock of a process that is gone is stale
    if (file->tryLock(0)) {
        lock.path = path;
        lock.file = std::move(file);
        return true;
    }
    if (file->error() != QLockFile::LockFailedError)
        return true; // no lock can be made here; the start-up tells of the folder
    // a lock whose owner cannot be read is stale (one of a process gone on this host, too)
    if (remove_unowned(*file, path) && file->tryLock(0)) {
        lock.path = path;
        lock.file = std::move(file);
        return true;
    }
    const bool english = ui_language == QStringLiteral("eng");
    qint64 pid = 0;
    QString host, app;
    QString where;
    if (file->getLockInfo(&pid, &host, &app) && !host.isEmpty() && host != QSysInfo::machineHostName())
        where = english ? QStringLiteral("on the computer \"%1\" (locked %2 ago)").arg(host, age_text(path, true))
                        : QStringLiteral("auf dem Rechner \"%1\" (gesperrt vor %2)").arg(host, age_text(path, false));
    if (!where.isEmpty())
        where = u' ' + where;
    refusal = english ? QStringLiteral("The planner is already running%2 with the data folder\n    %1\n"
                                       "A second copy would overwrite its appointments; it ends now.")
                            .arg(QDir::toNativeSeparators(folder), where)
                      : QStringLiteral("Der Terminplaner läuft bereits%2 mit dem Datenordner\n    %1\n"
                                       "Ein zweites Programm würde seine Termine überschreiben; es wird beendet.")
                            .arg(QDir::toNativeSeparators(folder), where);
    title = english ? QStringLiteral("already running") : QStringLiteral("Programm läuft bereits");
    return false;
}

} // namespace planner
