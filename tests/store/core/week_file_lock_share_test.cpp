// The week lock on a share that lacks what the lock needs, or where other stations act at the
// worst moment, as the LD_PRELOAD shim tests/station/slow_share.cpp makes it: each test runs
// again in a process of its own under the shim, once for each of its cases.
#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "store/core/week_file_lock.h"
#include "week_lock_folder.h"
#include "support/process_ids.h"
#include "support/slow_share_rerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using planner::network::UnfitShare;
using planner::network::WeekFileLock;

namespace {

// The case this process runs under the shim; empty in the process that starts them.
QByteArray shim_case() { return qgetenv("KOLVANA_LOCK_SHARE_CASE"); }

// Runs the current test again in a process of its own under the shim with the setting
// `name`=`value`.
void run_under_shim(const char* name, const char* value)
{
    SCOPED_TRACE(std::string(name) + "=" + value);
    planner::test::expect_passes_on_slow_share(
        planner::test::current_test(),
        {{name, QString::fromLatin1(value)}, {"KOLVANA_LOCK_SHARE_CASE", QString::fromLatin1(value)}});
}

class WeekLockShare : public locktest::WeekLockFolder {
protected:
    WeekLockShare() : WeekLockFolder(500) {}

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
    QByteArray read(const QString& name) const
    {
        QFile f(dir.path() + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // The lock of the week cannot be made here: UnfitShare, error 70 to every handler of
    // vb::Error.
    std::optional<UnfitShare::Lack> unfit()
    {
        try {
            WeekFileLock lock(week);
        } catch (const UnfitShare& e) {
            EXPECT_EQ(e.number(), 70);
            return e.lack();
        } catch (const vb::Error& e) {
            ADD_FAILURE() << "error " << e.number() << " without saying why";
        }
        return std::nullopt;
    }
};

// Where the share sets no file times on request, the last check renews the lock by writing its
// owner lines again, and a waiting station counts its stale age from the check as ever; where
// the lock file cannot be written either, the check fails: a lock not renewed could be taken
// between the check and the rename.
TEST_F(WeekLockShare, ACheckThatCannotSetItsLocksTimesRenewsItByItsOwnerLinesOrFails)
{
    if (shim_case().isEmpty()) {
        SCOPED_TRACE("KOLVANA_SLOW_SHARE_NO_TIMES=1");
        planner::test::expect_passes_on_slow_share(QStringLiteral("WeekLock.ALockIsRenewedAtEachCheck"),
                                                   {{"KOLVANA_SLOW_SHARE_NO_TIMES", QStringLiteral("1")}});
        run_under_shim("KOLVANA_SLOW_SHARE_NO_TIMES", "2");
        return;
    }
    WeekFileLock lock(week);
    EXPECT_FALSE(lock.held()) << "a check passed that could not renew its lock";
}

// A folder that cannot make hard links (FAT, exFAT, some NAS shares), and a share that gives
// two links of one file two numbers (CIFS with "noserverino"): the lock says so at once,
// distinct from a lock that could not be had in time, and leaves no file behind.
TEST_F(WeekLockShare, AShareThatCannotHoldTheLockSaysSoAndLeavesNothing)
{
    if (shim_case().isEmpty()) {
        run_under_shim("KOLVANA_SLOW_SHARE_NO_LINK", "1");
        run_under_shim("KOLVANA_SLOW_SHARE_SPLIT_IDS", "1");
        return;
    }
    const bool no_link = qEnvironmentVariableIsSet("KOLVANA_SLOW_SHARE_NO_LINK");
    WeekFileLock::timing().wait_ms = 3000;
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        EXPECT_EQ(unfit(), no_link ? UnfitShare::Lack::hard_links : UnfitShare::Lack::file_identity);
        EXPECT_EQ(files(), QStringList()) << "nothing left";
    }
}

// A left lock moved aside to be removed proves to be another station's, made in the moment
// between the look and the rename: it is put back and stands. When a third station made the
// lock meanwhile, the moved lock is put back over it and stands: the third's maker does not
// get the lock. When the put back fails, the moved lock stays where it was moved, never
// deleted.
TEST_F(WeekLockShare, ALockMovedAsideThatProvesAnothersIsNeverDeleted)
{
    if (shim_case().isEmpty()) {
        for (const char* c : {"other", "third", "fails"})
            run_under_shim("KOLVANA_SLOW_SHARE_ASIDE", c);
        return;
    }
    // left by a process of this computer and this PID namespace that is gone: removed at once
    {
        QFile f(lck);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(planner::test::this_computers_owner(planner::test::gone_pid(), planner::test::pid_namespace()));
    }
    const QByteArray c = shim_case();
    const bool taken = locktest::takes(week);
    if (c == "fails") {
        EXPECT_TRUE(taken) << "the lock's name was free";
        const QStringList left = files();
        ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
        // the planner's own name form: the next load clears it
        EXPECT_TRUE(left.front().startsWith(QStringLiteral("2026-11_01.lck.")) && sys::planners_temporary(left.front()))
            << left.front().toStdString();
        EXPECT_TRUE(read(left.front()).contains("praxis-pc2")) << "the other station's lock, kept";
    } else {
        EXPECT_FALSE(taken) << "the other station's lock was taken";
        EXPECT_EQ(files(), QStringList{QStringLiteral("2026-11_01.lck")});
        EXPECT_TRUE(read(QStringLiteral("2026-11_01.lck")).contains("praxis-pc2")) << "the moved lock stands";
    }
}

// A live lock judged left (its holder stood still for the stale age) that its holder renews,
// at its last check, in the moment before a removal moves it aside: the removal sees the moved
// file renewed and puts it back, and the holder keeps its lock; the waiting station counts its
// stale age anew.
TEST_F(WeekLockShare, ALockRenewedAsItIsMovedAsideIsPutBackAndStaysItsHolders)
{
    if (shim_case().isEmpty()) {
        run_under_shim("KOLVANA_SLOW_SHARE_ASIDE", "renewed");
        return;
    }
    std::optional<WeekFileLock> lock(std::in_place, week);
    WeekFileLock::timing().stale_ms = 300;
    WeekFileLock::timing().wait_ms = 450; // less than twice the stale age
    EXPECT_FALSE(locktest::takes(week)) << "the renewed lock was taken";
    EXPECT_TRUE(lock->held()) << "the holder lost its lock";
    EXPECT_EQ(files(), QStringList{QStringLiteral("2026-11_01.lck")});
    lock.reset();
    EXPECT_EQ(files(), QStringList()) << "nothing left";
}

// A lock that another station's removal moves aside in the moment after it was made, and puts
// back (it was not the left lock that station judged), is its maker's: had at once, never
// waited on for the stale age, and given back whole.
TEST_F(WeekLockShare, ALockPutBackRightAfterItWasMadeIsItsMakers)
{
    if (shim_case().isEmpty()) {
        for (const char* when : {"look", "next"})
            run_under_shim("KOLVANA_SLOW_SHARE_PUT_BACK", when);
        return;
    }
    std::optional<WeekFileLock> lock;
    try {
        lock.emplace(week);
    } catch (const UnfitShare&) {
        FAIL() << "the share taken for one that cannot hold the lock";
    } catch (const vb::Error& e) {
        FAIL() << "error " << e.number();
    }
    EXPECT_TRUE(lock->held());
    EXPECT_EQ(files(), QStringList{QStringLiteral("2026-11_01.lck")});
    EXPECT_TRUE(read(QStringLiteral("2026-11_01.lck")).startsWith(QByteArray::number(::getpid()) + '\n'));
    lock.reset();
    EXPECT_EQ(files(), QStringList()) << "nothing left";
}

// A station that cannot read its PID namespace cannot tell a lock of its namespace from one of
// another (a sandboxed station of this computer, its process ids not seen here): a lock naming
// a namespace, even its own, goes by the age rule, and so does one without that line (an older
// build's), as on every station. Its own lock names its namespace by an empty line.
TEST_F(WeekLockShare, AStationThatCannotReadItsPidNamespaceTakesNoLockNamingOneAtOnce)
{
    if (shim_case().isEmpty()) {
        run_under_shim("KOLVANA_SLOW_SHARE_PID_NS", "0");
        return;
    }
    const QByteArray ns = planner::test::pid_namespace();
    ASSERT_FALSE(ns.isEmpty());
    const struct {
        const char* what;
        std::optional<QByteArray> ns;
    } cases[] = {
        {"a lock naming this station's PID namespace", ns},
        {"a lock naming none: an empty line", QByteArray()},
        {"a lock without the line", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(lck);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(planner::test::this_computers_owner(planner::test::gone_pid(), c.ns));
        }
        EXPECT_FALSE(locktest::takes(week));
        QFile::remove(lck);
    }
    const WeekFileLock lock(week);
    const QByteArrayList lines = read(QStringLiteral("2026-11_01.lck")).split('\n');
    ASSERT_EQ(lines.size(), 7) << "six lines";
    EXPECT_EQ(lines[5], QByteArray());
}

// A release whose rename fails still gives the lock back: another process takes it at once,
// without waiting for the stale age.
TEST_F(WeekLockShare, AReleaseWhoseRenameFailsStillGivesTheLockBack)
{
    if (shim_case().isEmpty()) {
        run_under_shim("KOLVANA_SLOW_SHARE_NO_RENAME", "1");
        return;
    }
    std::optional<WeekFileLock> lock(std::in_place, week);
    ASSERT_TRUE(lock->held());
    lock.reset();
    EXPECT_EQ(files(), QStringList()) << "nothing left";
    const pid_t other = ::fork();
    if (other == 0)
        ::_exit(locktest::takes(week) ? 0 : 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process waited for the lock";
    EXPECT_EQ(files(), QStringList());
}

} // namespace
