#pragma once
// The backup window over a program folder with a data folder, an injected mount table and
// sysfs (sdb1 on a disk flagged removable, sdc1 on USB, sda2 fixed, a tmpfs), message boxes
// answered by a chosen button and recorded.
#include "platform/system/drives.h"
#include "recall_backup/datensich.h"
#include "recall_backup/info.h"
#include "store/nachricht.h"
#include "support/planner_fixture.h"

#include <QDir>
#include <QFile>

namespace planner::test {

class BackupTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        ASSERT_TRUE(system_.isValid());
        sys::make_dir(path(QStringLiteral("daten")));
        answer(QStringLiteral("nachricht"), [this](forms::Form&) {
            messages.push_back({nachricht.caption(), nachricht.Label6().caption});
            forms::user::click(nachricht.Command1(nachricht.Command1(4).visible ? reply : 1));
        });
        answer(QStringLiteral("info"), [](forms::Form&) { forms::user::click(info_close()); });
        sticks(true);
        main.show();
    }

    void TearDown() override
    {
        sys::set_system_roots(QString(), QString());
        PlannerTest::TearDown();
    }

    static forms::CommandButton& info_close() { return info.Command1(); }

    // The injected drives; with `present` false only the fixed disk and the tmpfs.
    void sticks(bool present)
    {
        const QString root = system_.path();
        QDir().mkpath(root + QStringLiteral("/proc/self"));
        stick1 = root + QStringLiteral("/media/stick1");
        stick2 = root + QStringLiteral("/media/stick2");
        QDir().mkpath(stick1);
        QDir().mkpath(stick2);
        QByteArray table = "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                           "40 22 0:33 / " + root.toUtf8() + "/tmp rw - tmpfs tmpfs rw\n";
        if (present)
            table += "41 22 8:17 / " + stick1.toUtf8() + " rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
                     "42 22 8:33 / " + stick2.toUtf8() + " rw - vfat /dev/sdc1 rw\n";
        QFile f(root + QStringLiteral("/proc/self/mountinfo"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(table);
        f.close();
        device(QStringLiteral("pci0/ata1/block/sda"), QStringLiteral("sda2"), "0");
        device(QStringLiteral("pci0/card/block/sdb"), QStringLiteral("sdb1"), "1");
        device(QStringLiteral("pci0/usb1/1-1/block/sdc"), QStringLiteral("sdc1"), "0");
        sys::set_system_roots(root + QStringLiteral("/proc"), root + QStringLiteral("/sys"));
    }

    // A week file of the data folder (or another folder) with the given bytes and time.
    void week_file(const QString& folder, const QString& name, const QByteArray& bytes,
                   const QDateTime& time = QDateTime(QDate(2025, 1, 1), QTime(8, 0)))
    {
        const QString p = folder + u'/' + name;
        sys::write_all_atomic(p, bytes);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QString data() const { return path(QStringLiteral("daten")); }

    bool shown(const QString& text) const
    {
        for (const auto& m : messages)
            if (m.text.contains(text))
                return true;
        return false;
    }

    QString stick1, stick2;
    int reply = 1; // the button (1 OK, 4 abbrechen) of a box that offers "abbrechen"

private:
    void device(const QString& disk, const QString& partition, const QByteArray& removable)
    {
        const QString sys_root = system_.path() + QStringLiteral("/sys");
        const QString disk_dir = sys_root + QStringLiteral("/devices/") + disk;
        QDir().mkpath(disk_dir + u'/' + partition);
        QDir().mkpath(sys_root + QStringLiteral("/class/block"));
        QFile r(disk_dir + QStringLiteral("/removable"));
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write(removable + "\n");
        r.close();
        QFile p(disk_dir + u'/' + partition + QStringLiteral("/partition"));
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write("1\n");
        p.close();
        QFile::link(QStringLiteral("../../devices/") + disk + u'/' + partition,
                    sys_root + QStringLiteral("/class/block/") + partition);
    }

    QTemporaryDir system_;
};

} // namespace planner::test
