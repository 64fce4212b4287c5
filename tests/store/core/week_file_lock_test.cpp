// The week file's lock: what a station killed inside it leaves is taken over long before a
// lock would be stale, what a live station or an older build holds is respected, older builds
// read its owner, a lock is never there without its owner, and stations killed at random
// moments inside it never stop the others; all of it on a share whose flock() fails, too.
#include "platform/vb/error.h"
#include "store/core/week_file_lock.h"
#include "week_lock_folder.h"
#include "support/process_ids.h"
#include "support/slow_share_rerun.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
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
#include <grp.h>
#include <poll.h>
#include <optional>
#include <random>
#include <utility>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using planner::network::WeekFileLock;

namespace {

QString this_program() { return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName(); }

// Owner lines as older builds without the machine and boot id write them.
QByteArray owner(qint64 pid, const QByteArray& host = QSysInfo::machineHostName().toUtf8())
{
    return QByteArray::number(pid) + '\n' + this_program().toUtf8() + '\n' + host + '\n';
}

// Owner lines as older builds with the machine and boot id write them, of a computer named
// `host` with `machine` and `boot` id; with `pid_ns`, as the lock writes them, of a station in
// that PID namespace.
QByteArray owner(qint64 pid, const QByteArray& host, const QByteArray& machine, const QByteArray& boot,
                 const std::optional<QByteArray>& pid_ns = std::nullopt)
{
    return owner(pid, host) + machine + '\n' + boot + '\n' + (pid_ns ? *pid_ns + '\n' : QByteArray());
}

const QByteArray this_host = QSysInfo::machineHostName().toUtf8();
const QByteArray this_machine = QSysInfo::machineUniqueId(), this_boot = QSysInfo::bootUniqueId();
const QByteArray this_pid_ns = planner::test::pid_namespace(), other_pid_ns = QByteArray::number(this_pid_ns.toULongLong() + 1);

// Owner lines as this build writes them, of a station of this computer and this PID namespace.
QByteArray this_builds(qint64 pid) { return owner(pid, this_host, this_machine, this_boot, this_pid_ns); }

void write(const QString& path, const QByteArray& bytes, const QDateTime& time = QDateTime::currentDateTime())
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.flush();
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

using locktest::takes;

class WeekLock : public locktest::WeekLockFolder {
protected:
    WeekLock() : WeekLockFolder(3000) {}

    std::unique_ptr<QLockFile> held_by_older;
    std::optional<WeekFileLock> held;
    int fd = -1;
    const QString rmlock = lck + QStringLiteral(".rmlock");
};

// Files as a station killed inside the lock (or inside making it, or removing a left one)
// leaves them, and as older builds killed leave them. A lock that names no process of this
// computer since its last start and this PID namespace (an older build's names no namespace)
// is taken once this station has seen it unchanged for the stale age, short here: its file
// time, hours old, counts for nothing; a removal lock of an older build once seen for the
// removal's age.
TEST_F(WeekLock, WhatAKilledStationLeavesIsTakenOverLongBeforeItWouldBeStale)
{
    ASSERT_FALSE(this_machine.isEmpty()) << "a machine id to tell this computer by";
    ASSERT_FALSE(this_pid_ns.isEmpty()) << "a PID namespace to tell this station by";
    const QByteArray none = "<none>";
    const QDateTime two_hours_ago = QDateTime::currentDateTime().addSecs(-7200);
    struct Case {
        const char* what;
        QByteArray lock, removal;
        QDateTime time = QDateTime::currentDateTime();
        int stale_ms = 3600 * 1000;
        QByteArray beside = "<none>"; // a file "….lck.XXXXXX" beside the lock
    } cases[] = {
        {"the lock of a process gone", this_builds(planner::test::gone_pid()), none},
        {"the lock and the removal lock of processes gone", this_builds(planner::test::gone_pid()),
         this_builds(planner::test::gone_pid())},
        {"a removal lock of another host nobody holds", this_builds(planner::test::gone_pid()), owner(4242, "praxis-pc2")},
        {"an older build's removal lock of a process gone", this_builds(planner::test::gone_pid()),
         owner(planner::test::gone_pid(), this_host, this_machine, this_boot)},
        {"a removal lock alone", none, ""},
        {"an empty removal lock (an older build killed making it)", this_builds(planner::test::gone_pid()), ""},
        {"another host's lock seen for the stale age", owner(4242, "praxis-pc2"), none, two_hours_ago, 300},
        {"an empty lock seen for the stale age (an older build killed making it)", "", none, two_hours_ago, 300},
        {"an empty lock and an empty removal lock, seen for the stale age", "", "", two_hours_ago, 300},
        {"a damaged lock seen for the stale age", "\x01\x02garbage", none, two_hours_ago, 300},
        {"an older build's lock of a process of this computer gone, with machine and boot id, seen for the stale age",
         owner(planner::test::gone_pid(), this_host, this_machine, this_boot), none, two_hours_ago, 300},
        {"an older build's lock of a process of this host gone, without machine and boot id, seen for the stale age",
         owner(planner::test::gone_pid()), none, two_hours_ago, 300},
        {"a lock of this computer from before its last start seen for the stale age, its process id a live one now",
         owner(::getppid(), this_host, this_machine, "an-earlier-boot"), none, two_hours_ago, 300},
        {"the same under another host name (the computer renamed)",
         owner(::getppid(), "renamed-pc", this_machine, "an-earlier-boot"), none, two_hours_ago, 300},
        {"the owner file of a station killed before it became the lock", none, none, {}, 3600 * 1000,
         this_builds(planner::test::gone_pid())},
        {"a lock of a process gone, with its owner file beside it", this_builds(planner::test::gone_pid()), none, {},
         3600 * 1000, this_builds(planner::test::gone_pid())},
    };
    const QString beside = lck + QStringLiteral(".k1LL3d");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeekFileLock::timing().stale_ms = c.stale_ms;
        if (c.lock != none)
            write(lck, c.lock, c.time.isValid() ? c.time : QDateTime::currentDateTime());
        if (c.removal != none)
            write(rmlock, c.removal);
        if (c.beside != none)
            write(beside, c.beside);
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
        QFile::remove(beside);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "nothing else left";
    }
}

// A lock some process holds, or that an owner alive on this host, another computer's station,
// a clone of this computer, a station of this computer in a PID namespace of its own or an
// older build (its process may run out of sight) made a moment ago, is waited for until
// wait_ms ends with error 70, and stays; so is a left lock while an older build removes it.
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
             if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                 ASSERT_EQ(errno, ENOLCK) << "held, but on a share whose flock() fails";
             }
         }},
        {"another host's fresh lock", [&] { write(lck, owner(4242, "praxis-pc2")); }},
        {"a fresh empty lock: an older build making it", [&] { write(lck, ""); }},
        {"a fresh damaged lock", [&] { write(lck, "\x01\x02garbage"); }},
        {"an owner alive on this host that released it (an older build removing it)", [&] { write(lck, owner(::getpid())); }},
        {"a fresh lock of another computer of this host name (a cloned installation), its process id none here",
         [&] { write(lck, owner(planner::test::gone_pid(), this_host, "0123456789abcdef0123456789abcdef", "another-boot")); }},
        {"a fresh lock of a disk-image clone of this computer (its machine id, a boot id of its own), its process id "
         "none here",
         [&] { write(lck, owner(planner::test::gone_pid(), this_host, this_machine, "a-clones-boot")); }},
        {"a fresh lock of this computer of an earlier start, its process id none now (told from a clone's by its age)",
         [&] { write(lck, owner(planner::test::gone_pid(), this_host, this_machine, "an-earlier-boot")); }},
        {"a fresh lock of this computer (its machine id and boot id) of another PID namespace (a sandboxed station), "
         "its process id none here",
         [&] { write(lck, owner(planner::test::gone_pid(), this_host, this_machine, this_boot, other_pid_ns)); }},
        {"a fresh lock of this computer whose station could not read its PID namespace, its process id none here",
         [&] { write(lck, owner(planner::test::gone_pid(), this_host, this_machine, this_boot, QByteArray())); }},
        {"a fresh lock of an older build of this computer (its machine id and boot id, no PID namespace), its "
         "process id none here",
         [&] { write(lck, owner(planner::test::gone_pid(), this_host, this_machine, this_boot)); }},
        {"a fresh lock of an older build of this host, without machine and boot id, its process id none here",
         [&] { write(lck, owner(planner::test::gone_pid())); }},
        {"a left lock with the fresh removal lock of an older build of this computer, its process id none here",
         [&] {
             write(lck, this_builds(planner::test::gone_pid()));
             write(rmlock, owner(planner::test::gone_pid(), this_host, this_machine, this_boot));
         }},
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
        QFile::remove(rmlock);
    }
}

// An older build reads the owner of the lock (this process, its program, its host) and waits
// for it; the lock, released, is its to take. The PID namespace follows the lines older builds
// read.
TEST_F(WeekLock, OlderBuildsReadTheOwnerAndWait)
{
    std::optional<WeekFileLock> lock(std::in_place, week);
    QFile file(lck);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              owner(::getpid(), this_host, this_machine, this_boot, this_pid_ns).toStdString());
    file.close();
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

// A lock taken from its station (it stood still past the stale age, and another station took
// it over) is no longer held by it, and its release leaves the other station's lock alone.
TEST_F(WeekLock, ALockTakenFromItsStationIsNoLongerItsOwn)
{
    std::optional<WeekFileLock> lock(std::in_place, week);
    EXPECT_TRUE(lock->held());
    const QByteArray others = owner(4242, "praxis-pc2");
    ASSERT_TRUE(QFile::rename(lck, lck + QStringLiteral(".old")));
    write(lck, others);
    EXPECT_FALSE(lock->held());
    lock.reset();
    QFile f(lck);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), others);
}

// The last check renews the lock: a station waiting for it counts its stale age from the
// holder's last check, so a holder that checks within the stale age keeps its lock however
// long it holds it (on a share whose flock() fails, too).
TEST_F(WeekLock, ALockIsRenewedAtEachCheck)
{
    WeekFileLock::timing().stale_ms = 1000;
    WeekFileLock::timing().wait_ms = 2500;
    std::optional<WeekFileLock> lock(std::in_place, week);
    std::atomic<bool> waited{false}, taken{false};
    std::thread other([&] {
        taken = takes(week);
        waited = true;
    });
    while (!waited) {
        EXPECT_TRUE(lock->held()) << "the lock was taken from its holder";
        ::usleep(200 * 1000);
    }
    other.join();
    EXPECT_FALSE(taken) << "a lock checked within the stale age was taken";
    EXPECT_TRUE(lock->held());
}

// Another computer's lock is judged by how long this station has seen it, never by its file
// time: fresh, it is respected whatever time it carries (a slow sync before it was linked, a
// computer's clock an hour or a minute off the file server's); left, it is taken once seen
// unchanged for the stale age.
TEST_F(WeekLock, AnotherComputersLockIsJudgedByHowLongItWasSeenNotByItsFileTime)
{
    WeekFileLock::timing().stale_ms = 800;
    const QByteArray others = owner(4242, "praxis-pc2", "0123456789abcdef0123456789abcdef", "its-boot");
    const QDateTime now = QDateTime::currentDateTime();
    const std::pair<const char*, QDateTime> cases[] = {
        {"its file time an hour old", now.addSecs(-3600)},
        {"its file time an hour ahead", now.addSecs(3600)},
        {"its file time a minute ahead", now.addSecs(60)},
    };
    for (const auto& [what, time] : cases) {
        SCOPED_TRACE(what);
        write(lck, others, time);
        WeekFileLock::timing().wait_ms = 150;
        EXPECT_FALSE(takes(week)) << "a fresh lock taken";
        QFile f(lck);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), others);
        f.close();
        WeekFileLock::timing().wait_ms = 5000;
        EXPECT_TRUE(takes(week)) << "a left lock waited for past the stale age";
        EXPECT_FALSE(QFile::exists(lck));
    }
}

// A station that waited for the lock until it had seen another host's lock for the stale age
// makes its own lock with a fresh file time: older builds judge it by that time.
TEST_F(WeekLock, ALockMadeAfterALongWaitIsFresh)
{
    WeekFileLock::timing().stale_ms = 2000;
    write(lck, owner(4242, "praxis-pc2"));
    QElapsedTimer waited;
    waited.start();
    const WeekFileLock lock(week);
    ASSERT_GE(waited.elapsed(), 1900);
    // well below the wait: the owner file kept while waiting has its time renewed
    EXPECT_LT(QFileInfo(lck).lastModified().msecsTo(QDateTime::currentDateTime()), 1000);
}

// Shared between the test and processes it forks.
template <typename T>
T* shared_memory()
{
    void* p = ::mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : new (p) T{};
}

// Three processes take and release the lock of one week as fast as they can while this one
// reads the lock file whenever it is there: it always names its owner, one of the three.
TEST(WeekLockKills, ALockIsNeverThereWithoutItsOwner)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString week = dir.path() + QStringLiteral("/2026-11_01.tkx");
    const QByteArray lck = QFile::encodeName(WeekFileLock::lock_path(week));
    struct Shared {
        std::atomic<int> taken;
    };
    auto* shared = shared_memory<Shared>();
    ASSERT_NE(shared, nullptr);
    std::array<pid_t, 3> children{};
    for (pid_t& child : children) {
        child = ::fork();
        if (child == 0)
            for (;;) {
                WeekFileLock lock(week);
                ++shared->taken;
            }
    }
    int looks = 0, without_owner = 0, others = 0;
    QByteArray seen;
    for (QElapsedTimer t; !t.isValid() || t.elapsed() < 1500;) {
        if (!t.isValid())
            t.start();
        const int fd = ::open(lck.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char buf[512];
        const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
        ::close(fd);
        ++looks;
        const QByteArrayList lines = QByteArray(buf, n > 0 ? int(n) : 0).split('\n');
        const qint64 pid = lines.size() > 3 ? lines[0].toLongLong() : 0;
        if (pid == 0) {
            ++without_owner;
            seen = QByteArray(buf, n > 0 ? int(n) : 0);
        } else if (std::find(children.begin(), children.end(), pid_t(pid)) == children.end()) {
            ++others;
        }
    }
    for (pid_t p : children) {
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    }
    std::printf("the lock taken %d times, looked at %d times\n", int(shared->taken), looks);
    EXPECT_GT(shared->taken, 10);
    EXPECT_EQ(without_owner, 0) << "e.g. \"" << seen.toStdString() << '"';
    EXPECT_EQ(others, 0);
    ::munmap(shared, sizeof(Shared));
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
    auto* shared = shared_memory<Shared>();
    ASSERT_NE(shared, nullptr);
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

// The tests above again, in a process of their own on a share whose flock() fails and whose
// lock files are slow to write: the lock rests on its files alone there.
TEST(WeekLockWithoutFlock, TheLockTestsPassOnAShareWhoseFlockFails)
{
    planner::test::expect_passes_on_slow_share(QStringLiteral("WeekLock.*:WeekLockKills.*"),
                                               {{"KOLVANA_SLOW_SHARE_WRITE_MS", QStringLiteral("1-3")},
                                                {"KOLVANA_SLOW_SHARE_STEP_MS", QStringLiteral("2")}},
                                               240000);
}

} // namespace

namespace {

// A pipe at the lock's name, or at its removal's, planted by root or by the station's own user,
// in a folder all may write: the station that wants the week is refused at once as by a held
// lock (it never waits on the pipe), and the pipe stays. Each try runs in a child process as
// that user, so that one that hangs fails instead of holding the suite.
TEST_F(WeekLock, APipeAtTheLocksNameIsHeldAndStays)
{
    WeekFileLock::timing().wait_ms = 300;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    constexpr uid_t other_user = 61001;
    for (const QString& name : {lck, rmlock})
        for (const uid_t planted_by : {uid_t(0), other_user})
            for (const uid_t station : {uid_t(0), other_user}) {
                SCOPED_TRACE((name + QStringLiteral(" planted by %1, station %2").arg(planted_by).arg(station)).toStdString());
                const QByteArray fifo = QFile::encodeName(name);
                ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
                ASSERT_EQ(::chown(fifo.constData(), planted_by, planted_by), 0);
                if (name == rmlock)
                    write(lck, this_builds(planner::test::gone_pid()));
                int out[2];
                ASSERT_EQ(::pipe(out), 0);
                std::fflush(nullptr);
                const pid_t child = ::fork();
                if (child == 0) {
                    ::close(out[0]);
                    if (station != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(station) != 0 || ::setuid(station) != 0))
                        ::_exit(3);
                    const char took = takes(week) ? 't' : 'r';
                    (void)!::write(out[1], &took, 1);
                    ::_exit(0);
                }
                ::close(out[1]);
                pollfd p{out[0], POLLIN, 0};
                char took = 0;
                const bool answered = ::poll(&p, 1, 20 * 1000) == 1 && ::read(out[0], &took, 1) == 1;
                ::close(out[0]);
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                EXPECT_TRUE(answered) << "the station hung";
                if (name == lck) {
                    EXPECT_EQ(took, 'r');
                }
                struct stat st;
                EXPECT_TRUE(::lstat(fifo.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
                QFile::remove(lck);
                QFile::remove(rmlock);
            }
}

} // namespace
