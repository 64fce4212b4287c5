#include "platform/system/files.h"

#include "platform/system/error_numbers.h"
#include "platform/system/staff_folder.h"
#include "platform/vb/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <new>

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

QString program_folder_override;

void check_name(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        vb::raise(52);
}

bool folder_of_exists(const QString& path) { return QFileInfo(QFileInfo(path).absolutePath()).isDir(); }

// An existing file (or, with `folders`, a folder) is wanted: 53 or 76 when there is none.
void check_existing(const QString& path, bool folders = false)
{
    check_name(path);
    const QFileInfo fi(path);
    if (fi.isDir() ? !folders : !fi.exists())
        vb::raise(folder_of_exists(path) ? 53 : 76);
}

// A file is to be written at `path`: its folder must exist and it must not be a folder.
void check_target(const QString& path)
{
    check_name(path);
    if (!folder_of_exists(path))
        vb::raise(76);
    if (QFileInfo(path).isDir())
        vb::raise(75);
}

} // namespace

QString absolute_folder(const QString& folder)
{
    QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

QString program_folder()
{
    if (program_folder_override.isEmpty()) {
        program_folder_override = absolute_folder(
            QCoreApplication::instance()
                ? QCoreApplication::applicationDirPath()
                : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    }
    return program_folder_override;
}

void set_program_folder(const QString& path) { program_folder_override = absolute_folder(path); }

QString data_folder() { return program_folder() + QStringLiteral("daten/"); }

bool exists(const QString& path)
{
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.exists() && !fi.isDir();
}

bool dir_exists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QDateTime mtime(const QString& path)
{
    check_existing(path, true);
    return QFileInfo(path).lastModified();
}

QString mtime_text(const QString& path)
{
    return mtime(path).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QStringList list_files(const QString& folder, const QString& pattern)
{
    if (!dir_exists(folder))
        vb::raise(76);
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.removeIf([&](const QString& n) { return !match.match(n).hasMatch(); });
    sort_names(names);
    return names;
}

void sort_names(QStringList& names)
{
    const auto before = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    // names of plain ASCII compared directly, A-Z as a-z; the same order as `before`
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
        const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            char16_t cx = x[i], cy = y[i];
            if (cx == cy)
                continue;
            if (cx >= 0x80 || cy >= 0x80)
                return before(a, b);
            cx = cx >= u'A' && cx <= u'Z' ? cx + 32 : cx;
            cy = cy >= u'A' && cy <= u'Z' ? cy + 32 : cy;
            if (cx != cy)
                return cx < cy;
        }
        if (a.size() != b.size())
            return a.size() < b.size();
        for (qsizetype i = 0; i < n; ++i) // equal but for case: in code order
            if (x[i] != y[i])
                return before(a, b);
        return false;
    });
}

int open_plain(int dir, const char* name, int flags, mode_t mode, struct stat* seen)
{
    const int fd = ::openat(dir, name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == ENXIO)
            errno = EINVAL; // a pipe nobody reads, a socket
        return -1;
    }
    struct stat st;
    int e = 0;
    if (::fstat(fd, &st) != 0)
        e = errno;
    else if (S_ISDIR(st.st_mode))
        e = EISDIR;
    else if (!S_ISREG(st.st_mode))
        e = EINVAL;
    // O_NONBLOCK stays: it changes nothing of a plain file's reads and writes
    if (e != 0) {
        ::close(fd);
        errno = e;
        return -1;
    }
    if (seen)
        *seen = st;
    return fd;
}

bool plain_file(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// A file's modification time in milliseconds since the epoch.
qint64 modified_ms_of(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000; }

// Reads the plain file `name` (relative to the folder open as `dir`, or AT_FDCWD) whole into
// `bytes`, never waiting on what stands at its name; 0 or the errno of the failure (open_plain's
// for what is no plain file), ENOMEM when the room for the file's bytes cannot be had (a file
// too large for memory is one that cannot be read, not a failure of the program) or the file
// holds more than `limit` bytes (when `limit` is not negative).
int read_whole(int dir, const char* name, QByteArray& bytes, qint64& modified_ms, qint64 limit = -1)
{
    struct stat st;
    int fd = open_plain(dir, name, O_RDONLY, 0, &st);
    if (fd < 0)
        return errno;
    const std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
    int e = 0;
    if (limit >= 0 && st.st_size > limit) {
        e = ENOMEM;
    } else {
        modified_ms = modified_ms_of(st);
        // the size is a hint: files of /proc and pipes tell 0 and still have bytes
        qsizetype done = 0;
        const auto room = [&](qsizetype size) {
            if (limit >= 0 && size > limit + 1) {
                if (qint64(done) > limit) {
                    e = ENOMEM;
                    return false;
                }
                size = qsizetype(limit + 1); // one byte more tells a file that grew past the limit
            }
            try {
                bytes.resize(size);
                return true;
            } catch (const std::bad_alloc&) {
                bytes = QByteArray();
                e = ENOMEM;
                return false;
            }
        };
        if (!room(st.st_size > 0 ? qsizetype(st.st_size) : 4096))
            return e;
        for (;;) {
            if (done == bytes.size() && !room(done + std::max<qsizetype>(4096, done)))
                return e;
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                e = errno;
                break;
            }
            if (n == 0)
                break;
            done += n;
            if (st.st_size > 0 && done == qsizetype(st.st_size))
                break; // all that fstat told of
        }
        bytes.truncate(done);
    }
    return e;
}

} // namespace

QByteArray read_all(const QString& path)
{
    check_existing(path);
    QDateTime unused;
    return read_file(path, unused);
}

QByteArray read_file(const QString& path, QDateTime& modified)
{
    check_name(path);
    QByteArray bytes;
    qint64 ms = 0;
    if (const int e = read_whole(AT_FDCWD, QFile::encodeName(path).constData(), bytes, ms))
        raise_errno(e, e == ENOENT ? 53 : e == ENOTDIR ? 76 : 75);
    modified = QDateTime::fromMSecsSinceEpoch(ms);
    return bytes;
}

QByteArray read_at_most(const QString& path, qint64 limit)
{
    QByteArray bytes;
    if (const int e = read_plain(path, bytes, limit))
        raise_errno(e, e == ENOENT ? 53 : e == ENOTDIR ? 76 : 75);
    return bytes;
}

int read_plain(const QString& path, QByteArray& bytes, qint64 limit)
{
    check_name(path);
    qint64 ms = 0;
    return read_whole(AT_FDCWD, QFile::encodeName(path).constData(), bytes, ms, limit);
}

FolderReader::FolderReader(const QString& folder)
    : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

FolderReader::~FolderReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderReader::encode(const QString& name)
{
    if (fd_ < 0 || name.isEmpty())
        return false;
    // names of plain ASCII are their own bytes; others go through the file system's encoding
    name_.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c == 0 || c >= 0x80) {
            name_ = QFile::encodeName(name);
            break;
        }
        name_[i] = char(c);
    }
    return !name_.contains('\0');
}

bool FolderReader::read(const QString& name, QByteArray& bytes, qint64& modified_ms)
{
    if (!encode(name))
        return false;
    return read_whole(fd_, name_.constData(), bytes, modified_ms) == 0;
}

bool FolderReader::stat(const QString& name, qint64& modified_ms, qint64& size)
{
    struct stat st;
    if (!encode(name) || ::fstatat(fd_, name_.constData(), &st, 0) != 0 || S_ISDIR(st.st_mode))
        return false;
    modified_ms = modified_ms_of(st);
    size = qint64(st.st_size);
    return true;
}

namespace {
std::atomic<long long> data_syncs{0}, folder_syncs{0};
} // namespace

SyncCount sync_count() { return {data_syncs.load(), folder_syncs.load()}; }

QString write_beside(const QString& path, const QByteArray& bytes)
{
    check_name(path);
    const QByteArray target = QFile::encodeName(path);
    // in the staff's folder made for its owner alone until it has the staff's mode
    const bool staff = for_staff(path);
    QByteArray temp;
    const int fd = create_unique(target, temp, staff ? 0600 : 0666);
    if (fd < 0)
        raise_errno(errno, errno == ENOENT || errno == ENOTDIR ? 76 : 75);
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(temp.constData());
        raise_errno(e);
    };
    // the replaced file's permissions, or those the umask gives a new file; for the staff in
    // their folder
    struct stat st, made;
    if (::fstat(fd, &made) != 0)
        fail(errno);
    const mode_t mode = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : made.st_mode & 07777;
    if (staff ? !give_to_staff(path, fd, mode) : mode != (made.st_mode & 07777) && ::fchmod(fd, mode) != 0)
        fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    ++data_syncs;
    if (::fdatasync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        raise_errno(e);
    }
    return QFile::decodeName(temp);
}

void rename_replacing(const QString& from, const QString& to)
{
    // a pipe or a device at the name is no file of the planner's to replace
    struct stat st;
    if (::lstat(QFile::encodeName(to).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)
        && !S_ISDIR(st.st_mode))
        vb::raise(75);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        raise_errno(errno, errno == ENOENT ? 53 : 75);
}

void replace_file(const QString& path, const QByteArray& bytes)
{
    const QString temp = write_beside(path, bytes);
    try {
        rename_replacing(temp, path);
    } catch (const vb::Error&) {
        ::unlink(QFile::encodeName(temp).constData());
        throw;
    }
}

void sync_folder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        raise_errno(errno, errno == ENOENT || errno == ENOTDIR ? 76 : 75);
    ++folder_syncs;
    const int r = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    // a file system that cannot sync a folder has nothing more to make durable
    if (r != 0 && e != EINVAL && e != EROFS)
        raise_errno(e);
}

void write_all_atomic(const QString& path, const QByteArray& bytes)
{
    check_target(path);
    replace_file(path, bytes);
    sync_folder(QFileInfo(path).absolutePath());
}

void append_all(const QString& path, const QByteArray& bytes)
{
    check_target(path);
    // a new file in the staff's folder is its owner's alone until it has the staff's mode
    const int fd = open_plain(AT_FDCWD, QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT,
                              for_staff(path) ? 0600 : 0666);
    if (fd < 0)
        raise_errno(errno);
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
    // a file the staff could not go on with is not written to
    struct stat st;
    if (::fstat(fd, &st) != 0 || !give_to_staff(path, fd, st.st_mode))
        raise_errno(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            (void)!::ftruncate(fd, st.st_size); // no half record stays behind
            raise_errno(e);
        }
        done += n;
    }
}

void copy_file(const QString& from, const QString& to)
{
    check_existing(from);
    QDateTime time;
    const QByteArray bytes = read_file(from, time);
    write_all_atomic(to, bytes);
    const qint64 ms = time.toMSecsSinceEpoch();
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    (void)::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0);
}

void rename_no_replace(const QString& from, const QString& to)
{
    check_existing(from);
    check_name(to);
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        vb::raise(58);
    if (!folder_of_exists(to))
        vb::raise(76);
    // QFile::rename never replaces an existing target (it renames with "no replace").
    errno = 0;
    if (!QFile::rename(from, to)) {
        const int e = errno;
        if (QFileInfo(to).exists())
            vb::raise(58);
        raise_errno(e);
    }
}

void make_dir(const QString& path)
{
    check_name(path);
    const QFileInfo fi(path);
    if (fi.exists() || fi.isSymLink())
        vb::raise(75);
    if (!folder_of_exists(path))
        vb::raise(76);
    const QString folder = fi.absoluteFilePath();
    if (for_staff(folder)) {
        if (!make_staff_dir(folder))
            raise_errno(errno, errno == ENOENT || errno == ENOTDIR ? 76 : 75);
        return;
    }
    errno = 0;
    if (!QDir().mkdir(folder))
        raise_errno(errno);
}

void remove_file(const QString& path)
{
    check_existing(path);
    errno = 0;
    if (!QFile::remove(path))
        raise_errno(errno);
}

QString user_name(uid_t uid)
{
    struct passwd entry, *found = nullptr;
    char room[4096];
    if (::getpwuid_r(uid, &entry, room, sizeof room, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

} // namespace sys
