#include "platform/system/staff_folder.h"

#include "platform/system/entries.h"
#include "platform/system/left_files.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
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

QString staff_group_of_member()
{
    gid_t group;
    {
        std::lock_guard lock(staff_mutex);
        if (staff_folder.isEmpty())
            return QString();
        group = staff_group;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(count, 0)));
    const bool member = ::getegid() == group
        || (count > 0 && ::getgroups(count, groups.data()) == count
            && std::find(groups.begin(), groups.end(), group) != groups.end());
    if (!member)
        return QString();
    struct group entry, *found = nullptr;
    char room[4096];
    if (::getgrgid_r(group, &entry, room, sizeof room, &found) == 0 && found && found->gr_name)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(group);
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

namespace {

// Removes the folders beside `path` that a kill left under a name of make_staff_dir's own:
// empty, and made more than a minute before `now` (the share's time). Another name, one an
// administrator gave an empty folder ("daten.backup", "Archiv.202601"), is never the planner's.
void remove_left_folders(const QString& path, const timespec& now)
{
    const QString parent = path.left(path.lastIndexOf(u'/') + 1);
    QStringList folders;
    try {
        folder_names(parent, &folders);
    } catch (const vb::Error&) {
        return;
    }
    folders.removeIf([](const QString& name) { return !planners_temporary(name); });
    remove_made_before(parent, folders, qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - 60 * 1000);
}

// The system cannot rename "no replace": an older kernel (ENOSYS), a file system that does not
// take it (EINVAL), or a sandbox that refuses the call (ENOSYS or EPERM from its filter).
bool no_noreplace_rename(int error) { return error == EINVAL || error == ENOSYS || error == EPERM; }

} // namespace

bool make_staff_dir(const QString& path)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp;
    if (!make_unique_dir(target, temp, 0700))
        return false;
    const auto fail = [&](int e) {
        ::rmdir(temp.constData());
        errno = e == ENOTEMPTY ? EEXIST : e;
        return false;
    };
    const int fd = ::open(temp.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat made;
    const bool given = ::fstat(fd, &made) == 0 && give_to_staff(path, fd, made.st_mode);
    const int e = errno;
    ::close(fd);
    if (!given)
        return fail(e);
    // never over a folder made meanwhile; where the system cannot rename so, an empty one in
    // the way is replaced and a full one is not (a refused rename fails as itself)
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0 &&
        (!no_noreplace_rename(errno) || ::rename(temp.constData(), target.constData()) != 0))
        return fail(errno);
    remove_left_folders(path, made.st_mtim);
    return true;
}

} // namespace sys
