#include "platform/system/staff_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace sys {

namespace {

std::mutex staff_mutex;
QString staff_folder; // ends with "/"; "" for none
gid_t staff_group = 0;

// An access ACL beyond the owner, group and others entries (each 8 bytes after a 4-byte
// header): the group bits of the mode are then the ACL's mask, not what the group may do.
bool has_access_acl(const QByteArray& folder)
{
    const ssize_t size = ::getxattr(folder.constData(), "system.posix_acl_access", nullptr, 0);
    return size > 4 + 3 * 8;
}

} // namespace

void share_with_group_of(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat st;
    const bool staff = ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWGRP) &&
                       !(st.st_mode & S_IWOTH) && !has_access_acl(name);
    QString f;
    if (staff) {
        f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (!f.endsWith(u'/'))
            f += u'/';
    }
    std::lock_guard lock(staff_mutex);
    staff_folder = f;
    staff_group = staff ? st.st_gid : 0;
}

bool for_staff(const QString& path)
{
    std::lock_guard lock(staff_mutex);
    return !staff_folder.isEmpty() && path.startsWith(staff_folder);
}

mode_t staff_mode(mode_t mode) { return (mode & ~mode_t(S_IRWXG | S_IRWXO)) | ((mode & S_IRWXU) >> 3); }

bool give_to_staff(const QString& path, int fd, mode_t mode)
{
    gid_t group;
    {
        std::lock_guard lock(staff_mutex);
        if (staff_folder.isEmpty() || !path.startsWith(staff_folder))
            return true;
        group = staff_group;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if (st.st_uid != ::geteuid())
        return true;
    // the folder's group, not the user's primary group: where it cannot be had, nobody but
    // the owner gets anything
    mode_t wanted = staff_mode(mode & 07777);
    if (st.st_gid != group && ::fchown(fd, uid_t(-1), group) != 0)
        wanted = mode & ~mode_t(S_IRWXG | S_IRWXO) & 07777;
    return wanted == (st.st_mode & 07777) || ::fchmod(fd, wanted) == 0;
}

void give_to_staff(const QString& path, int fd)
{
    struct stat st;
    if (::fstat(fd, &st) == 0)
        give_to_staff(path, fd, st.st_mode);
}

} // namespace sys
