// The locks in a staff's program folder (its group may write it, others may not): the week lock
// and the single-user edition's lock are the folder's group's and nobody else's, and a kill while
// one is made leaves it its owner's alone, which a later start clears.
#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "store/core/instance_lock.h"
#include "store/core/week_file_lock.h"
#include "support/killed_at_mode_change.h"
#include "support/process_ids.h"
#include "support/refused_call.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class StaffLocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = dir.path() + QStringLiteral("/program/");
        ASSERT_TRUE(QDir().mkdir(program));
        // a group other than this user's where one can be given
        group = ::geteuid() == 0 ? 61010 : ::getegid();
        ASSERT_EQ(::chown(QFile::encodeName(program).constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 02770), 0);
        sys::set_program_folder(program);
        sys::share_with_group_of(program);
        sys::make_dir(program + QStringLiteral("daten"));
    }
    void TearDown() override { sys::share_with_group_of(QString()); }

    // "name mode" of each entry of the data folder, sorted, the group where it is not the
    // folder's; the random part of a unique name is "~XXXXX".
    QString data_entries() const
    {
        QStringList all;
        const QString data = program + QStringLiteral("daten/");
        for (QString name : QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            struct stat st {};
            ::lstat(QFile::encodeName(data + name).constData(), &st);
            name.replace(QRegularExpression(QStringLiteral("\\.~[A-Za-z0-9]{5}$")), QStringLiteral(".~XXXXX"));
            all << name + u' ' + QString::number(st.st_mode & 07777, 8) +
                       (st.st_gid == group ? QString() : QStringLiteral(" group %1").arg(st.st_gid));
        }
        all.sort();
        return all.join(u'|');
    }

    QTemporaryDir dir;
    QString program;
    gid_t group = 0;
};

// What the week lock makes is the staff's: the lock file a station holds, and what a station
// killed while it made one leaves is its own alone (with umask 000, too).
TEST_F(StaffLocks, TheWeekLockIsTheStaffsAndAKillWhileItIsMadeLeavesItsOwnersAlone)
{
    const QString week = program + QStringLiteral("daten/2026-11_01.tkx");
    {
        planner::network::WeekFileLock lock(week);
        EXPECT_EQ(data_entries().toStdString(), "2026-11_01.lck 660");
    }
    EXPECT_TRUE(modekill::killed_at_mode_change([&] { planner::network::WeekFileLock lock(week); }, 0));
    EXPECT_EQ(data_entries().toStdString(), "2026-11_01.lck.~XXXXX 600");
}

// A week lock whose file cannot be given the staff's mode (a share or a sandbox that refuses
// the change) would be one the other stations cannot read to judge: it is not taken, the save
// fails as for any lock that cannot be had (error 70), and nothing of it stays.
TEST_F(StaffLocks, AWeekLockThatCannotBeGivenTheStaffsModeIsNotTaken)
{
    const QString week = program + QStringLiteral("daten/2026-11_01.tkx");
    const int code = refused::exit_code_refusing(__NR_fchmod, EPERM, [&] {
        try {
            planner::network::WeekFileLock lock(week);
        } catch (const vb::Error& e) {
            return 10 + e.number() % 90;
        }
        return 0;
    });
    if (code == refused::no_filter)
        GTEST_SKIP() << "no seccomp filter can be set here";
    EXPECT_EQ(code, 10 + 70) << "0: the lock was taken";
    EXPECT_EQ(data_entries().toStdString(), "");
}

// The single-user edition's lock: a kill while it is made leaves its owner's alone what it made,
// beside the lock's name; a later start clears it and what an older build's cut removal of a left
// lock left beside it; the lock it holds is the staff's.
TEST_F(StaffLocks, TheDataFoldersLockIsTheStaffsAndALaterStartClearsWhatAKillLeft)
{
    const auto take = [] {
        QString refusal, title;
        EXPECT_TRUE(planner::lock_data_folder(refusal, title)) << refusal.toStdString();
    };
    EXPECT_TRUE(modekill::killed_at_mode_change(take, 0));
    EXPECT_EQ(data_entries().toStdString(), "kolvana.lock.~XXXXX 600");

    QFile rmlock(program + QStringLiteral("daten/kolvana.lock.rmlock"));
    ASSERT_TRUE(rmlock.open(QIODevice::WriteOnly));
    rmlock.write(planner::test::this_computers_owner(planner::test::gone_pid()));
    rmlock.close();
    take();
    EXPECT_EQ(data_entries().toStdString(), "kolvana.lock 660");
    EXPECT_TRUE(sys::read_all(program + QStringLiteral("daten/kolvana.lock"))
                    .startsWith(QByteArray::number(qint64(::getpid())) + '\n'));
    // given back for the tests after this one
    sys::set_program_folder(dir.path());
    take();
}

} // namespace
