#include "store/core/week_file_lock.h"

#include "platform/vb/vb.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

namespace planner::network {

QString WeekFileLock::lock_path(const QString& week_path)
{
    QString p = week_path;
    if (p.endsWith(QLatin1String(".tkx"), Qt::CaseInsensitive))
        p.chop(4);
    return p + QStringLiteral(".lck");
}

WeekFileLock::WeekFileLock(const QString& week_path) : file_(std::make_unique<QLockFile>(lock_path(week_path)))
{
    file_->setStaleLockTime(stale_ms());
    QElapsedTimer waited;
    waited.start();
    // short polls: the lock is held for milliseconds, a long back-off would only add waiting
    for (int pause = 1;; pause = std::min(pause * 2, 20)) {
        if (file_->tryLock(0))
            return;
        if (file_->error() != QLockFile::LockFailedError || waited.elapsed() > wait_ms())
            vb::raise(70);
        QThread::msleep(pause);
    }
}

WeekFileLock::~WeekFileLock() { file_->unlock(); }

} // namespace planner::network
