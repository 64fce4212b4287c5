#include "store/core/week_lock_files.h"

#include "platform/system/files.h"
#include "platform/system/staff_folder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace planner::network::lockfiles {

FileId id_of(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
}

FileId id_at(const QByteArray& name)
{
    struct stat st {};
    return ::stat(name.constData(), &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
}

bool is_file(const QByteArray& name, const FileId& id) { return id != FileId{} && id_at(name) == id; }

namespace {
bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
} // namespace

bool operator==(const Look& a, const Look& b) { return same_but_moved(a, b) && same_time(a.ctime, b.ctime); }

bool same_but_moved(const Look& a, const Look& b)
{
    return a.id == b.id && a.size == b.size && same_time(a.mtime, b.mtime);
}

Look look_at(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return {{st.st_dev, st.st_ino}, st.st_size, st.st_mtim, st.st_ctim};
}

Look look_at(const QByteArray& name)
{
    const Fd f(sys::open_plain(AT_FDCWD, name.constData(), O_RDONLY));
    if (f.get() >= 0)
        return look_at(f.get());
    if (errno == ENOENT)
        return {};
    // not to be opened (no read permission, not a plain file): by its name
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return {};
    return {{st.st_dev, st.st_ino}, st.st_size, st.st_mtim, st.st_ctim};
}

void Fd::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

QByteArray read_head(int fd)
{
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    return QByteArray(buf, n > 0 ? int(n) : 0);
}

int unique_file(const QByteArray& base, const QByteArray& bytes, QByteArray& name)
{
    // in the staff's folder its owner's alone until it has the staff's mode; one that cannot be
    // given it is no lock: the other stations could not read its owner to judge it
    const QString path = QFile::decodeName(base);
    Fd f(sys::create_unique(base, name, sys::for_staff(path) ? 0600 : 0666));
    if (f.get() < 0)
        return -1;
    if (!sys::give_to_staff(QFile::decodeName(name), f.get(), 0600)) {
        ::unlink(name.constData());
        return -1;
    }
    if (!bytes.isEmpty()
        && (::write(f.get(), bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(f.get()) != 0)) {
        ::unlink(name.constData());
        return -1;
    }
    return f.release();
}

} // namespace planner::network::lockfiles
