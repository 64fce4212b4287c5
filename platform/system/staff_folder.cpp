#include "platform/system/staff_folder.h"

#include "platform/system/files.h"

#include <QFile>

#include <mutex>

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
    const QString f = staff ? absolute_folder(folder) : QString();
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

} // namespace sys
