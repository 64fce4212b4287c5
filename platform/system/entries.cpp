/*
 * Lists a folder's entries in one readdir pass, splitting folders from everything else, and
 * creates new files and folders under random "<base>.~XXXXX" names. create_unique and
 * make_unique_dir draw a fresh name from unique_name on each try and retry only while the name is
 * taken. planners_temporary recognises names of that shape by their form alone, so leftovers can
 * be found without any record of what was made.
 */
#include "platform/system/entries.h"

#include "platform/system/error_numbers.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

QStringList folder_names(const QString& folder, QStringList* folders)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    // A missing or non-folder path maps to 76; other errno values go through raise_errno's own
    // mapping, with 75 left for the rest.
    if (!dir)
        raise_errno(errno, errno == ENOENT || errno == ENOTDIR ? 76 : 75);
    QStringList names;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        // Skips exactly "." and ".."; other names starting with a dot, such as ".x" or "..x", are
        // kept.
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        bool folder_entry = e->d_type == DT_DIR;
        // d_type is DT_UNKNOWN on file systems that do not fill it. Because fstatat runs with
        // flags 0, links are followed: a link to a folder counts as a folder, and a dangling link
        // fails the stat and is listed as a name.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            folder_entry = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!folder_entry)
            names << QFile::decodeName(e->d_name);
        else if (folders)
            *folders << QFile::decodeName(e->d_name);
    }
    ::closedir(dir);
    return names;
}

namespace {

// "<base>.~XXXXX", five letters and digits from the system's randomness: a process forked from
// another goes other ways.
QByteArray unique_name(const QByteArray& base)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = base + ".~";
    quint64 r = QRandomGenerator::system()->generate64();
    // Each step takes one base-62 digit of the same 64-bit draw, since the table holds 62
    // characters after the terminating null is left out.
    for (int i = 0; i < 5; ++i, r /= sizeof letters - 1)
        name += letters[r % (sizeof letters - 1)];
    return name;
}

char16_t code_of(char c) { return char16_t(uchar(c)); }
char16_t code_of(QChar c) { return c.unicode(); }

// `name` is a name of unique_name's.
template <typename Name>
bool unique_form(const Name& name)
{
    // n is where ".~" must start, seven characters from the end. For "a.~Ab3xZ" (size 8), n is 1;
    // n <= 0 rejects names with an empty base.
    const qsizetype n = name.size() - 7;
    if (n <= 0 || code_of(name[n]) != u'.' || code_of(name[n + 1]) != u'~')
        return false;
    for (qsizetype i = n + 2; i < name.size(); ++i) {
        const char16_t c = code_of(name[i]);
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

} // namespace

bool planners_temporary(const QByteArray& name) { return unique_form(name); }
bool planners_temporary(const QString& name) { return unique_form(name); }

int create_unique(const QByteArray& base, QByteArray& name, mode_t mode)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = unique_name(base);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only EEXIST, meaning the name is taken, leads to another try; any other failure returns
        // -1 at once with open's errno.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // Reached only after 100 names in a row were taken.
    errno = EEXIST;
    return -1;
}

bool make_unique_dir(const QByteArray& base, QByteArray& name, mode_t mode)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = unique_name(base);
        // As in create_unique, only EEXIST retries; any other mkdir failure returns false with its
        // errno.
        if (::mkdir(name.constData(), mode) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

} // namespace sys
