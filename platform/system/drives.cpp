// The drives of the mount table with their removable flags.
#include "platform/system/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace sys {

namespace {

// Empty means "no override"; only set_system_roots assigns these, and root_of reads them on every
// call.
QString proc_root_override, sys_root_override;

// Precedence is the override, then the environment variable, then the real path: with no override
// and the variable unset, "/proc" is used.
QString root_of(const QString& over, const char* env, const char* real)
{
    if (!over.isEmpty())
        return over;
    const QString e = qEnvironmentVariable(env);
    return e.isEmpty() ? QString::fromLatin1(real) : e;
}

// Mount-table fields escape blanks, tabs, new lines and backslashes as \ooo.
QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Decodes three octal digits after a backslash, e.g. "\040" gives 32, a blank. A value of
        // 0 or non-octal digits leaves the backslash as it is.
        if (s[i] == u'\\' && i + 3 < s.size() && s.mid(i + 1, 3).toInt(nullptr, 8) > 0) {
            out += QChar(s.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool network_fs(const QString& type)
{
    static const QSet<QString> types = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs"};
    return types.contains(type);
}

bool image_fs(const QString& type, const QString& source)
{
    // Images such as snaps or loop-mounted files are not treated as drives, even though their
    // source is under /dev/.
    return type == u"squashfs" || type == u"erofs" || source.startsWith(u"/dev/loop");
}

QByteArray read_small(const QString& path)
{
    QFile f(path);
    // Reads at most 64 bytes, enough for a sysfs flag; an unopenable file gives an empty array,
    // which never equals "1".
    return f.open(QIODevice::ReadOnly) ? f.read(64).trimmed() : QByteArray();
}

bool removable_device(const QString& source)
{
    if (!source.startsWith(u"/dev/"))
        return false;
    const QString sys_root = root_of(sys_root_override, "KOLVANA_SYS_ROOT", "/sys");
    QString name = QFileInfo(source).fileName();
    // /dev/disk/by-... and /dev/mapper names are links to the device node
    if (const QString target = QFileInfo(source).symLinkTarget(); !target.isEmpty())
        name = QFileInfo(target).fileName();
    // canonicalFilePath resolves the /sys/class/block link into the device tree; it is empty when
    // no such block device exists.
    QString dev = QFileInfo(sys_root + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (dev.isEmpty())
        return false;
    if (QFileInfo::exists(dev + QStringLiteral("/partition")))
        dev = QFileInfo(dev).absolutePath(); // the disk under the partition
    // The "/usb" test matches the resolved device path, so a USB disk not flagged removable still
    // counts.
    return read_small(dev + QStringLiteral("/removable")) == "1" || dev.contains(u"/usb");
}

} // namespace

void set_system_roots(const QString& proc, const QString& sys)
{
    proc_root_override = proc;
    sys_root_override = sys;
}

QVector<Drive> drives()
{
    QVector<Drive> out;
    // "/" is always present and first, even when the mount table cannot be read.
    out.push_back({QStringLiteral("/"), false});
    QFile f(root_of(proc_root_override, "KOLVANA_PROC_ROOT", "/proc") + QStringLiteral("/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        const qsizetype dash = w.indexOf(QStringLiteral("-"));
        // mountinfo has six fixed fields, optional fields, then "-", the type and the source; dash
        // < 6 means a malformed line.
        if (w.size() < 5 || dash < 6 || dash + 2 >= w.size())
            continue;
        const QString root = unescape(w[3]), point = unescape(w[4]);
        const QString type = w[dash + 1], source = unescape(w[dash + 2]);
        if (root != u"/" && !network_fs(type))
            continue; // a bind mount of a sub-folder
        if (!(source.startsWith(u"/dev/") || network_fs(type)) || image_fs(type, source))
            continue;
        const bool removable = removable_device(source);
        // A later "/" line updates the initial "/" entry rather than adding a second one.
        auto same = std::find_if(out.begin(), out.end(), [&](const Drive& d) { return d.root == point; });
        if (same != out.end())
            same->removable = removable; // mounted over: the last mount counts
        else
            out.push_back({point, removable});
    }
    return out;
}

QStringList drive_roots()
{
    QStringList roots;
    for (const Drive& d : drives())
        roots << d.root;
    return roots;
}

int drive_type(const QString& root)
{
    // Every call rereads the mount table; matching is exact, so "/media/x/" is no root.
    for (const Drive& d : drives())
        if (d.root == root)
            return d.removable ? 2 : 3;
    return 1;
}

QString drive_of(const QString& path)
{
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString best = QStringLiteral("/");
    // The '/' boundary keeps "/media/usb" from matching "/media/usb2/a"; for "/media/usb/a",
    // "/media/usb" beats "/" by length.
    for (const Drive& d : drives())
        if ((p == d.root || p.startsWith(d.root + u'/')) && d.root.size() > best.size())
            best = d.root;
    return best;
}

} // namespace sys
