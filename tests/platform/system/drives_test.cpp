// The drives of an injected mount table and sysfs.
#include "platform/system/drives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a fresh temporary root holding proc/self and sys/class/block, and points the
// drive code there through set_system_roots; TearDown calls it again with empty strings when each
// test ends.
class Drives : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        // Made even when left empty, so a test that writes no mountinfo still finds the folders it
        // looks in.
        QDir().mkpath(root_ + QStringLiteral("/proc/self"));
        QDir().mkpath(root_ + QStringLiteral("/sys/class/block"));
        sys::set_system_roots(root_ + QStringLiteral("/proc"), root_ + QStringLiteral("/sys"));
    }
    void TearDown() override { sys::set_system_roots(QString(), QString()); }

    void write(const QString& name, const QByteArray& bytes)
    {
        // Makes the parent folders first, so write() can put a file at any sysfs depth.
        QDir().mkpath(QFileInfo(root_ + name).absolutePath());
        QFile f(root_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A partition under a disk of sysfs, reached through /sys/class/block.
    void partition(const QString& disk_path, const QString& name, const QByteArray& removable)
    {
        // Writes the disk's removable flag and a "partition" file in the partition's folder, then
        // links sys/class/block/<name> to it relatively, as sysfs does: for sda2,
        // "../../devices/pci/ata1/block/sda/sda2" resolves within root_.
        write(QStringLiteral("/sys/devices/") + disk_path + QStringLiteral("/removable"), removable);
        write(QStringLiteral("/sys/devices/") + disk_path + u'/' + name + QStringLiteral("/partition"), "1");
        QFile::link(QStringLiteral("../../devices/") + disk_path + u'/' + name,
                    root_ + QStringLiteral("/sys/class/block/") + name);
    }

    QTemporaryDir dir_;
    QString root_;
};

// Mounts of /proc, tmpfs, a bind of /srv/data, and a squashfs loop device are left out. The \040
// in mountinfo stands for a space. sdc's disk says removable 0, yet it is expected as removable,
// and its device path runs through usb2.
TEST_F(Drives, MountRootsOfDevicesAndNetworkFileSystemsWithTheirRemovableFlags)
{
    partition(QStringLiteral("pci/ata1/block/sda"), QStringLiteral("sda2"), "0");
    partition(QStringLiteral("pci/card/block/sdb"), QStringLiteral("sdb1"), "1");
    partition(QStringLiteral("pci/usb2/2-1/block/sdc"), QStringLiteral("sdc1"), "0");
    write(QStringLiteral("/proc/self/mountinfo"),
          "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
          "23 22 0:5 / /proc rw - proc proc rw\n"
          "24 22 0:21 / /run rw - tmpfs tmpfs rw\n"
          "30 22 8:2 /srv/data /mnt/bind rw - ext4 /dev/sda2 rw\n"
          "31 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
          "32 22 0:40 / /net/home rw - nfs4 server:/home rw\n"
          "41 22 8:17 / /media/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
          "42 22 8:33 / /media/zwei rw - exfat /dev/sdc1 rw\n");
    const QVector<sys::Drive> drives = sys::drives();
    QStringList roots;
    QList<bool> removable;
    for (const auto& d : drives) {
        roots << d.root;
        removable << d.removable;
    }
    EXPECT_EQ(roots, QStringList({"/", "/net/home", "/media/USB STICK", "/media/zwei"}));
    EXPECT_EQ(removable, QList<bool>({false, false, true, true}));
    // drive_type is expected to give three different values for a removable stick, the root disk,
    // and a tmpfs.
    EXPECT_EQ(sys::drive_type(QStringLiteral("/media/zwei")), 2);
    EXPECT_EQ(sys::drive_type(QStringLiteral("/")), 3);
    EXPECT_EQ(sys::drive_type(QStringLiteral("/run")), 1);
    // drive_of matches whole path components, so /media/zweite is not under /media/zwei and falls
    // back to /.
    EXPECT_EQ(sys::drive_of(QStringLiteral("/media/zwei/praxis/daten")), QStringLiteral("/media/zwei"));
    EXPECT_EQ(sys::drive_of(QStringLiteral("/media/zweite")), QStringLiteral("/"));
}

// No mountinfo is written, so only "/" is left.
TEST_F(Drives, WithoutAMountTableOnlyTheRoot)
{
    EXPECT_EQ(sys::drive_roots(), QStringList({"/"}));
}

} // namespace
