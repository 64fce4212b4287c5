#include "store/instance_lock.h"

#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "store/model.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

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

} // namespace

bool claim_data_folder()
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
    const bool english = ui_language == QStringLiteral("eng");
    forms::msgbox(english ? QStringLiteral("The planner is already running with the data folder\n    %1\n"
                                           "A second copy would overwrite its appointments; it ends now.")
                                .arg(QDir::toNativeSeparators(folder))
                          : QStringLiteral("Der Terminplaner läuft bereits mit dem Datenordner\n    %1\n"
                                           "Ein zweites Programm würde seine Termine überschreiben; es wird beendet.")
                                .arg(QDir::toNativeSeparators(folder)),
                  english ? QStringLiteral("already running") : QStringLiteral("Programm läuft bereits"));
    return false;
}

} // namespace planner
