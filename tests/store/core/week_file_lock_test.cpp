// The week file's lock: what a station killed inside it leaves is taken over long before a
// lock would be stale, what a live station or an older build holds is respected, older builds
// read its owner, and stations killed at random moments inside it never stop the others.
#include "platform/vb/error.h"
#include "store/core/week_file_lock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <random>
#include <utility>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using planner::network::WeekFileLock;

namespace {

// A process id that no process has: a child's that ended.
qint64 dead_pid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QString this_program() { return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName(); }

// Owner lines as the lock and older builds write them.
QByteArray owner(qint64 pid, const QByteArray& host = QSysInfo::machineHostName().toUtf8())
{
    return QByteArray::number(pid) + '\n' + this_program().toUtf8() + '\n' + host + '\n';
}

void write(const QString& path, const QByteArray& bytes, const QDateTime& time = QDateTime::currentDateTime())
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.flush();
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

bool takes(const QString& week)
{
    try {
        WeekFileLock lock(week);
        return true;
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 70);
        return false;
    }
}

class WeekLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = WeekFileLock::timing();
        // no lock becomes stale by its age in these tests, and none is waited for long
        WeekFileLock::timing().stale_ms = 3600 * 1000;
        WeekFileLock::timing().wait_ms = 3000;
    }
    void TearDown() override { WeekFileLock::timing() = saved; }

    QTemporaryDir dir;
    std::unique_ptr<QLockFile> held_by_older;
    std::optional<WeekFileLock> held;
    int fd = -1;
    const QString week = dir.path() + QStringLiteral("/2026-11_01.tkx");
    const QString lck = dir.path() + QStringLiteral("/2026-11_01.lck");
    const QString rmlock = lck + QStringLiteral(".rmlock");
    WeekFileLock::Timing saved;
};

// Files as a station killed inside the lock (or inside removing a left one) leaves them.
TEST_F(WeekLock, WhatAKilledStationLeavesIsTakenOverLongBeforeItWouldBeStale)
{
    const QByteArray none = "<none>";
    const QDateTime two_hours_ago = QDateTime::currentDateTime().addSecs(-7200);
    struct Case {
        const char* what;
        QByteArray lock, removal;
        QDateTime time = QDateTime::currentDateTime();
        int stale_ms = 3600 * 1000;
    } cases[] = {
        {"an empty lock file (killed before writing its owner)", "", none},
        {"the lock of a process gone", owner(dead_pid()), none},
        {"an empty lock file and an empty removal lock", "", ""},
        {"the lock and the removal lock of processes gone", owner(dead_pid()), owner(dead_pid())},
        {"a removal lock of another host nobody holds", owner(dead_pid()), owner(4242, "praxis-pc2")},
        {"a removal lock alone", none, ""},
        {"another host's lock older than stale", owner(4242, "praxis-pc2"), none, two_hours_ago, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeekFileLock::timing().stale_ms = c.stale_ms;
        if (c.lock != none)
            write(lck, c.lock, c.time);
        if (c.removal != none)
            write(rmlock, c.removal);
        try {
            WeekFileLock lock(week);
            QLockFile older(lck);
            qint64 pid = 0;
            QString host, app;
            ASSERT_TRUE(older.getLockInfo(&pid, &host, &app));
            EXPECT_EQ(pid, qint64(::getpid()));
        } catch (const vb::Error& e) {
            ADD_FAILURE() << "error " << e.number();
        }
        EXPECT_FALSE(QFile::exists(lck));
        QFile::remove(lck);
        QFile::remove(rmlock);
    }
}

// A lock some process holds, or that an owner alive on this host or another host's station
// made a moment ago, is waited for until wait_ms ends with error 70, and stays.
TEST_F(WeekLock, ALockHeldOrFreshIsRespected)
{
    WeekFileLock::timing().wait_ms = 300;
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"an older build's lock", [&] {
             auto* older = new QLockFile(lck);
             ASSERT_TRUE(older->tryLock(0));
             held_by_older.reset(older);
         }},
        {"another station's lock in this process", [&] { held.emplace(week); }},
        {"a lock being made: held, its owner not yet written", [&] {
             write(lck, "");
             fd = ::open(QFile::encodeName(lck).constData(), O_RDWR);
             ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
         }},
        {"another host's fresh lock", [&] { write(lck, owner(4242, "praxis-pc2")); }},
        {"an owner alive on this host that released it (an older build removing it)", [&] { write(lck, owner(::getpid())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_FALSE(takes(week));
        EXPECT_TRUE(QFile::exists(lck));
        held_by_older.reset();
        held.reset();
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
        QFile::remove(lck);
    }
}

// An older build reads the owner of the lock (this process, its program, its host) and waits
// for it; the lock, released, is its to take.
TEST_F(WeekLock, OlderBuildsReadTheOwnerAndWait)
{
    std::optional<WeekFileLock> lock(std::in_place, week);
    QLockFile older(lck);
    older.setStaleLockTime(10000);
    EXPECT_FALSE(older.tryLock(0));
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(older.getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, qint64(::getpid()));
    EXPECT_EQ(host, QSysInfo::machineHostName());
    EXPECT_EQ(app, this_program());
    lock.reset();
    EXPECT_FALSE(QFile::exists(lck));
    EXPECT_TRUE(older.tryLock(0));
}

// Three processes take and release the lock of one week as fast as they can; now and then one
// is killed, wherever it is: in making the lock, inside it, in releasing it, in removing a
// lock left behind. The others go on at once: none waits out a stale age (never reached here)
// or meets error 70, and no two hold the lock together.
TEST(WeekLockKills, ProcessesKilledAtAnyMomentNeverStopTheOthers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString week = dir.path() + QStringLiteral("/2026-11_01.tkx");
    const WeekFileLock::Timing saved = WeekFileLock::timing();
    WeekFileLock::timing().stale_ms = 3600 * 1000;
    WeekFileLock::timing().wait_ms = 5000;
    WeekFileLock::timing().look_ms = 20; // kills come every few ms here

    struct Shared {
        std::atomic<int> holder;       // the process inside the lock, 0 for none
        std::atomic<int> overlaps, errors, taken;
        std::atomic<int> killed_count;
        std::atomic<int> killed[1024]; // processes killed, so a holder killed inside counts as gone
    };
    auto* shared = static_cast<Shared*>(::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    new (shared) Shared{};
    auto was_killed = [shared](int pid) {
        for (int i = 0; i < shared->killed_count; ++i)
            if (shared->killed[i] == pid)
                return true;
        return false;
    };
    auto child = [&] {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        for (;;) {
            try {
                WeekFileLock lock(week);
                const int before = shared->holder.exchange(::getpid());
                if (before != 0 && !was_killed(before))
                    ++shared->overlaps;
                ::usleep(50);
                int me = ::getpid();
                shared->holder.compare_exchange_strong(me, 0);
                ++shared->taken;
            } catch (const vb::Error&) {
                ++shared->errors;
            }
        }
    };
    std::array<pid_t, 3> children{child(), child(), child()};
    std::mt19937 rng(52);
    constexpr int kills = 300;
    for (int k = 0; k < kills; ++k) {
        ::usleep(500 + rng() % 10000);
        pid_t& victim = children[rng() % children.size()];
        shared->killed[shared->killed_count] = victim;
        ++shared->killed_count;
        ::kill(victim, SIGKILL);
        ::waitpid(victim, nullptr, 0);
        victim = child();
    }
    // a while without kills: whatever the last kill left, the lock goes on being taken
    const int taken_at_last_kill = shared->taken;
    ::usleep(500 * 1000);
    const int taken_before_end = shared->taken;
    for (pid_t p : children) {
        shared->killed[shared->killed_count] = p;
        ++shared->killed_count;
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    }
    EXPECT_EQ(shared->errors, 0);
    EXPECT_EQ(shared->overlaps, 0);
    std::printf("%d kills, the lock taken %d times before the last kill, %d times after\n", kills, taken_at_last_kill,
                taken_before_end - taken_at_last_kill);
    EXPECT_GT(taken_before_end, taken_at_last_kill);
    // and whatever the last kills left, this process takes the lock
    EXPECT_TRUE(takes(week));
    WeekFileLock::timing() = saved;
    ::munmap(shared, sizeof(Shared));
}

} // namespace
