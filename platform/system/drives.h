#pragma once
// Drives: "/" and the mount roots of block devices and network file systems, from the
// mount table; a drive is removable when its block device, or the disk under its partition,
// is flagged removable or sits on USB. The proc and sys roots are injectable.
#include <QString>
#include <QStringList>
#include <QVector>

namespace sys {

struct Drive {
    QString root; // the mount point, absolute
    bool removable = false;
};

// The drives in mount-table order ("/" first).
QVector<Drive> drives();
QStringList drive_roots();
// 2 for a removable drive, 3 for another known drive, 1 for a path that is no drive root.
int drive_type(const QString& root);
// The drive root holding `path` (the longest mount root above it).
QString drive_of(const QString& path);

// Roots of /proc and /sys ("" the real ones, or KOLVANA_PROC_ROOT / KOLVANA_SYS_ROOT).
void set_system_roots(const QString& proc, const QString& sys);

} // namespace sys
