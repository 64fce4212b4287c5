#include "platform/system/staff_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

std::mutex staff_mutex;
QString staff_folder; // ends with "/"; "" for none

} // namespace

void share_with_group_of(const QString& folder)
{
    struct stat st;
    const bool staff = ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                       (st.st_mode & S_IWGRP) && !(st.st_mode & S_IWOTH);
    QString f;
    if (staff) {
        f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (!f.endsWith(u'/'))
            f += u'/';
    }
    std::lock_guard lock(staff_mutex);
    staff_folder = f;
}

bool for_staff(const QString& path)
{
    std::lock_guard lock(staff_mutex);
    return !staff_folder.isEmpty() && path.startsWith(staff_folder);
}

mode_t staff_mode(mode_t mode) { return (mode & ~mode_t(S_IRWXG | S_IRWXO)) | ((mode & S_IRWXU) >> 3); }

void give_to_staff(const QString& path, int fd)
{
    if (!for_staff(path))
        return;
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if ((fd >= 0 ? ::fstat(fd, &st) : ::lstat(name.constData(), &st)) != 0 || st.st_uid != ::geteuid() ||
        S_ISLNK(st.st_mode))
        return;
    const mode_t mode = staff_mode(st.st_mode & 07777);
    if (mode == (st.st_mode & 07777))
        return;
    if (fd >= 0)
        ::fchmod(fd, mode);
    else
        ::chmod(name.constData(), mode);
}

int create_unique(const QByteArray& base, QByteArray& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        name = base + '.';
        // from the system's randomness: a process forked from another goes other ways
        quint64 r = QRandomGenerator::system()->generate64();
        for (int i = 0; i < 6; ++i, r /= sizeof letters - 1)
            name += letters[r % (sizeof letters - 1)];
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace sys
