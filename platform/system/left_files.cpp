/*
 * Clears the entries a killed planner left in a shared folder, judging age by the file server's
 * clock rather than this computer's. remove_left_temporaries keeps the listed names that
 * planners_temporary accepts. remove_stale reads the share's time only when a name remains.
 * remove_made_before then checks each name through one open folder descriptor.
 */
#include "platform/system/left_files.h"

#include "platform/system/entries.h"
#include "platform/vb/error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// Nanoseconds are truncated to whole milliseconds: 5 s and 999999999 ns give 5999.
qint64 modified_ms(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000; }

} // namespace

QDateTime share_now(const QString& folder)
{
    QByteArray name;
    // A real file is made so that the server sets its mtime; `name` receives the path actually
    // made, which is what gets unlinked.
    const int fd = create_unique(QFile::encodeName(folder + share_time_name()), name, 0600);
    if (fd < 0)
        return QDateTime::currentDateTime();
    struct stat st {};
    const bool stamped = ::fstat(fd, &st) == 0;
    ::close(fd);
    ::unlink(name.constData());
    // A failed fstat still closes and unlinks the file before the local clock is used instead.
    return stamped ? QDateTime::fromMSecsSinceEpoch(modified_ms(st)) : QDateTime::currentDateTime();
}

void remove_stale(const QString& folder, const QStringList& names)
{
    if (!names.isEmpty())
        remove_made_before(folder, names, share_now(folder).toMSecsSinceEpoch() - 60 * 1000);
}

void remove_made_before(const QString& folder, const QStringList& names, qint64 limit)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    for (const QString& name : names) {
        const QByteArray entry = QFile::encodeName(name);
        struct stat st;
        // An entry that vanished or cannot be stat'ed, or that is at or after the limit, is kept;
        // without following links, a link matches neither test below.
        if (::fstatat(dir, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || modified_ms(st) >= limit)
            continue;
        if (S_ISREG(st.st_mode))
            ::unlinkat(dir, entry.constData(), 0);
        else if (S_ISDIR(st.st_mode))
            ::unlinkat(dir, entry.constData(), AT_REMOVEDIR); // fails where it is not empty
    }
    ::close(dir);
}

void remove_left_temporaries(const QString& folder)
{
    QStringList names, folders;
    try {
        // An unreadable folder, reported by a vb::Error, ends the cleanup without removing
        // anything.
        names = folder_names(folder, &folders);
    } catch (const vb::Error&) {
        return;
    }
    // Folders join the files so that a leftover folder is judged by the same rule.
    names += folders;
    names.removeIf([](const QString& name) { return !planners_temporary(name); });
    remove_stale(folder, names);
}

} // namespace sys
