// Network stations as real processes on a share whose flock() they don't share, each under the
// slow share (tests/station/slow_share.cpp): a station that stands still or syncs slowly inside
// its save while another takes its lock as left, or stands still after its last check; a
// station whose clock is a minute off the file server's; a clone of this computer; a station
// of this computer in a PID namespace of its own; an older build's lock, whose process may run
// out of sight; a left lock met on a slow share. Afterwards every booking a station answered
// saved is in the week file; a station whose lock was taken reports its save failed and writes
// nothing over the week.
#include "store/core/cell_string.h"
#include "store/core/week_file_load.h"
#include "support/process_ids.h"
#include "support/station_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("daten/2026-11_01.tkx"), lock11 = QStringLiteral("daten/2026-11_01.lck");
// The owner of a lock left by a station of another computer (its process id is none here).
const QByteArray another_computer = "2147483646\nkolvana\npraxis-pc2\n0123456789abcdef0123456789abcdef\n"
                                    "01234567-89ab-cdef-0123-456789abcdef\n";

// A station's environment under the slow share, with `settings` ("NAME=VALUE").
QProcessEnvironment share(const QStringList& settings = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_SHARE));
    for (const QString& s : settings)
        env.insert(s.section(u'=', 0, 0), s.section(u'=', 1));
    return env;
}

bool running(QProcess& p) { return p.state() != QProcess::NotRunning && !p.waitForFinished(0); }

// Polls `done` until it is true; false after `ms`.
bool wait_until(const std::function<bool()>& done, int ms = 120000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// A program folder of the network edition of its own, in use, and the stations that booked on it.
struct Folder {
    QTemporaryDir dir;
    QString path = dir.path() + u'/';
    struct Booking {
        QString name;
        std::unique_ptr<QProcess> station;
    };
    std::vector<Booking> bookings;

    Folder()
    {
        EXPECT_TRUE(dir.isValid() && QDir(path).mkdir(QStringLiteral("daten")));
        QFile f(path + QStringLiteral("kolvana_station.txt"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("edition=netzversion\r\n") > 0);
        f.close();
        // in use: the first start's files are made (a booking in another week)
        const auto first = test::start_station_process({QStringLiteral("--folder"), path, QStringLiteral("--role"),
                                                        QStringLiteral("client_first"), QStringLiteral("--book"),
                                                        QStringLiteral("12,1,480,First")});
        EXPECT_TRUE(first->waitForFinished(60000) && first->exitCode() == 0);
    }
    bool has(const QString& name) const { return QFile::exists(path + name); }
    // The lock of week 11 as a station killed inside it left it, naming `owner`.
    void leave_lock(const QByteArray& owner) const
    {
        QFile lock(path + lock11);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly) && lock.write(owner) == owner.size());
    }

    // The station client_<name> books `name` on `day` of week 11 at 08:00, in `env`, with `more`
    // arguments; started through the command `through` when one is given.
    QProcess& book(const QString& name, int day, const QProcessEnvironment& env, const QStringList& more = {},
                   const QStringList& through = {})
    {
        const QStringList args{QStringLiteral("--folder"), path, QStringLiteral("--role"),
                               QStringLiteral("client_") + name.toLower(), QStringLiteral("--book"),
                               QStringLiteral("11,%1,480,%2").arg(day).arg(name)};
        bookings.push_back({name, test::start_station_process(args + more, env, through)});
        return *bookings.back().station;
    }
    bool done()
    {
        for (Booking& b : bookings)
            if (running(*b.station))
                return false;
        return true;
    }
    int exit_code(const QString& name) const
    {
        for (const Booking& b : bookings)
            if (b.name == name)
                return b.station->exitStatus() == QProcess::NormalExit ? b.station->exitCode() : -1;
        return -1;
    }

    // Every booking a station answered saved is in the week file, which reads back whole;
    // neither the lock nor a temporary of the week is left.
    void check() const
    {
        std::array<QStringList, 8> days;
        QFile f(path + week11);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(weekload::read_entries(f.readAll(), days));
        QStringList on_disk;
        for (const QStringList& day : days)
            for (const QString& e : day)
                on_disk << cellstr::name(e);
        for (const Booking& b : bookings) {
            EXPECT_EQ(b.station->exitStatus(), QProcess::NormalExit) << qPrintable(b.name);
            if (b.station->exitCode() == 0) {
                EXPECT_TRUE(on_disk.contains(b.name))
                    << qPrintable(b.name) << " was answered saved and is not in the week file: "
                    << qPrintable(on_disk.join(u' '));
            }
        }
        EXPECT_EQ(QDir(path + QStringLiteral("daten")).entryList({QStringLiteral("2026-11_01.*")}, QDir::Files),
                  QStringList{QStringLiteral("2026-11_01.tkx")});
    }
};

// A station stands still for 11 s after it read and merged week 11, or every data sync it
// asks for takes 11 s, so that its lock looks left (10 s); another station books the same week
// 0.5 s after the lock file appeared, takes the lock after the stale age and saves, once or
// three times in a row. The first station finds its lock taken when it comes to the rename.
TEST(NetworkShare, AStationWhoseLockWasTakenInsideItsSaveWritesNothingOverTheWeek)
{
    struct Case {
        const char* what;
        QString setting;
        int bookings; // of the other station
        Folder folder{};
        QElapsedTimer since_lock{};
        int booked = 0;
    };
    std::array<Case, 2> cases{{
        {"a station standing still 11 s after its read", QStringLiteral("KOLVANA_SLOW_SHARE_STALL_MS=11000"), 1},
        {"a share on which every data sync of a station takes 11 s", QStringLiteral("KOLVANA_SLOW_SHARE_SYNC_MS=11000"),
         3},
    }};
    for (Case& c : cases)
        c.folder.book(QStringLiteral("Anna"), 1, share({c.setting}));
    // all cases at once, each in its own folder
    EXPECT_TRUE(wait_until([&] {
        bool all = true;
        for (Case& c : cases) {
            if (!c.since_lock.isValid() && c.folder.has(lock11))
                c.since_lock.start();
            QProcess& last = *c.folder.bookings.back().station;
            const bool next = c.booked < c.bookings && (c.booked == 0 || !running(last));
            if (next && c.since_lock.isValid() && c.since_lock.elapsed() >= 500) {
                ++c.booked;
                c.folder.book(QStringLiteral("Bert%1").arg(c.booked), 1 + c.booked, share());
            }
            all &= (c.booked == c.bookings || (!c.since_lock.isValid() && !running(last))) && c.folder.done();
        }
        return all;
    }));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.booked, c.bookings) << "the first station's lock file was never seen";
        for (int i = 1; i <= c.bookings; ++i)
            EXPECT_EQ(c.folder.exit_code(QStringLiteral("Bert%1").arg(i)), 0)
                << "a booking of the other station failed";
        c.folder.check();
    }
}

// A station whose clock is 60 s ahead of the file server's, or 60 s behind, books week 11:
// while another station holds the week's lock for 2 s (stopped inside its save) it waits, and
// both are saved; a lock left there by another computer (its process id is none here) it takes
// within the wait for a lock, long before its clock would call the lock old.
TEST(NetworkShare, AStationWhoseClockIsOffTheServersTakesNoLiveLockAndWaitsNotLongOnALeftOne)
{
    struct Case {
        const char* what;
        int clock_s;
        Folder live{}, left{};
        QElapsedTimer held{};
    };
    std::array<Case, 2> cases{{{"a clock 60 s ahead", 60}, {"a clock 60 s behind", -60}}};
    const QString hold = QStringLiteral("anna.hold");
    auto off = [](const Case& c) { return share({QStringLiteral("KOLVANA_SLOW_SHARE_CLOCK_S=%1").arg(c.clock_s)}); };
    for (Case& c : cases) {
        c.live.book(QStringLiteral("Anna"), 1, share(), {QStringLiteral("--hold"), c.live.path + hold});
        c.left.leave_lock(another_computer);
        c.left.book(QStringLiteral("Bert"), 2, off(c));
    }
    EXPECT_TRUE(wait_until([&] {
        bool all = true;
        for (Case& c : cases) {
            if (!c.held.isValid() && c.live.has(hold)) {
                c.held.start();
                c.live.book(QStringLiteral("Bert"), 2, off(c));
            }
            if (c.held.isValid() && c.held.elapsed() >= 2000)
                QFile::remove(c.live.path + hold);
            const bool stood = c.held.isValid() || !running(*c.live.bookings.front().station);
            all &= stood && c.live.done() && c.left.done();
        }
        return all;
    }));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.held.isValid()) << "the first station never stood inside its save";
        EXPECT_EQ(c.live.exit_code(QStringLiteral("Anna")), 0) << "the save of the station holding the lock failed";
        EXPECT_EQ(c.live.exit_code(QStringLiteral("Bert")), 0) << "the save of the station with the clock off failed";
        EXPECT_EQ(c.left.exit_code(QStringLiteral("Bert")), 0) << "the left lock was not taken within the wait";
        c.live.check();
        c.left.check();
    }
}

// A station whose every data sync takes 9.5 s passes the last check of its lock and stands
// still 1.5 s before its rename, while another station has waited for that lock since the
// moment it appeared: the check renewed the lock, so the waiting station's stale age counts
// from there, and the rename writes over no save of the other station's.
TEST(NetworkShare, AStationStandingStillBetweenItsCheckAndItsRenameKeepsItsLock)
{
    Folder folder;
    folder.book(QStringLiteral("Anna"), 1,
                share({QStringLiteral("KOLVANA_SLOW_SHARE_SYNC_MS=9500"), QStringLiteral("KOLVANA_SLOW_SHARE_RENAME_MS=1500")}));
    folder.book(QStringLiteral("Bert"), 2, share(), {QStringLiteral("--when"), folder.path + lock11});
    EXPECT_TRUE(wait_until([&] { return folder.done(); }));
    EXPECT_EQ(folder.exit_code(QStringLiteral("Anna")), 0) << "the save of the station standing still failed";
    folder.check();
}

// A disk-image clone of this computer (its machine id, a boot id of its own) holds the lock of
// week 11 for 3 s, stopped inside its save, while this computer books the same week: the
// clone's lock is a live one, waited for, and both bookings are saved.
TEST(NetworkShare, AClonesLiveLockIsWaitedFor)
{
    ASSERT_FALSE(QSysInfo::machineUniqueId().isEmpty()) << "a machine id for the clone to keep";
    const QByteArray clone_boot = "0badc10e-0000-4000-8000-00000000c10e";
    Folder folder;
    const QString hold = folder.path + QStringLiteral("clone.hold");
    QProcess& clone = folder.book(QStringLiteral("Anna"), 1,
                                  share({QStringLiteral("KOLVANA_SLOW_SHARE_BOOT_ID=") + QString::fromLatin1(clone_boot)}),
                                  {QStringLiteral("--hold"), hold});
    QElapsedTimer held;
    EXPECT_TRUE(wait_until([&] {
        if (!held.isValid() && folder.has(QStringLiteral("clone.hold"))) {
            held.start();
            QFile lock(folder.path + lock11);
            EXPECT_TRUE(lock.open(QIODevice::ReadOnly) && lock.readAll().contains(clone_boot))
                << "the clone's lock names its own boot id";
        }
        if (held.isValid() && held.elapsed() >= 500 && folder.bookings.size() == 1)
            folder.book(QStringLiteral("Bert"), 2, share());
        if (held.isValid() && held.elapsed() >= 3000)
            QFile::remove(hold);
        return (folder.bookings.size() == 2 || !running(clone)) && folder.done();
    }));
    ASSERT_TRUE(held.isValid()) << "the clone never stood inside its save";
    EXPECT_EQ(folder.exit_code(QStringLiteral("Anna")), 0) << "the clone's save failed";
    EXPECT_EQ(folder.exit_code(QStringLiteral("Bert")), 0) << "this computer's save failed";
    folder.check();
}

// The command that starts a station in a PID namespace of its own, its process id there
// `pid`; empty when no such namespace can be made here (it takes root).
QStringList in_pid_namespace(qint64 pid)
{
    // the station is not the namespace's first process: that one is 1, a live process outside
    const QStringList through{QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                              QStringLiteral("--mount-proc"), QStringLiteral("--kill-child"), QStringLiteral("sh"),
                              QStringLiteral("-c"),
                              QStringLiteral("echo $(($0 - 1)) > /proc/sys/kernel/ns_last_pid && \"$@\"; exit $?"),
                              QString::number(pid)};
    QProcess probe;
    probe.start(through.front(), through.mid(1) + QStringList{QStringLiteral("true")});
    const bool made = probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit;
    return made && probe.exitCode() == 0 ? through : QStringList();
}

// A station of this computer in a PID namespace of its own (a sandbox, a container: its machine
// id and boot id, its process id none outside) passes the last check of its lock and stands
// still 1 s before its rename; a station outside books the same week 0.3 s after the lock
// appeared. The lock names a process gone here, but of another namespace: a live lock, waited
// for, and both bookings are saved. In a real namespace where one can be made, and always in
// one the slow share makes.
TEST(NetworkShare, ASandboxedStationsLiveLockIsWaitedFor)
{
    const QByteArray this_ns = test::pid_namespace();
    ASSERT_FALSE(this_ns.isEmpty());
    const QString another_ns = QString::number(this_ns.toULongLong() + 1);
    const QString still = QStringLiteral("KOLVANA_SLOW_SHARE_RENAME_MS=1000");
    struct Case {
        const char* what;
        qint64 pid; // the sandboxed station's, in its namespace
        QStringList settings, through{}; // the command the station is started through
        Folder folder{};
        QElapsedTimer since_lock{};
        QByteArray lock{};
        bool gone_here = false;
    };
    const qint64 real_pid = test::gone_pid(), shim_pid = test::gone_pid();
    std::vector<std::unique_ptr<Case>> cases;
    if (QStringList through = in_pid_namespace(real_pid); !through.isEmpty())
        cases.emplace_back(new Case{"a real PID namespace", real_pid, {still}, through});
    else
        std::printf("no PID namespace can be made here: only the slow share's is tried\n");
    cases.emplace_back(new Case{"the slow share's PID namespace", shim_pid,
                                {still, QStringLiteral("KOLVANA_SLOW_SHARE_PID_NS=") + another_ns,
                                 QStringLiteral("KOLVANA_SLOW_SHARE_PID=%1").arg(shim_pid)}});
    for (auto& c : cases) {
        c->folder.book(QStringLiteral("Anna"), 1, share(c->settings), {}, c->through);
        c->folder.book(QStringLiteral("Bert"), 2, share(),
                       {QStringLiteral("--when"), c->folder.path + QStringLiteral("go")});
    }
    EXPECT_TRUE(wait_until([&] {
        bool all = true;
        for (auto& c : cases) {
            QProcess& sandboxed = *c->folder.bookings.front().station;
            if (!c->since_lock.isValid() && c->folder.has(lock11)) {
                c->since_lock.start();
                QFile lock(c->folder.path + lock11);
                if (lock.open(QIODevice::ReadOnly))
                    c->lock = lock.readAll();
                c->gone_here = ::kill(pid_t(c->pid), 0) != 0 && errno == ESRCH;
            }
            const bool due = c->since_lock.isValid() ? c->since_lock.elapsed() >= 300 : !running(sandboxed);
            if (due && !c->folder.has(QStringLiteral("go"))) {
                QFile go(c->folder.path + QStringLiteral("go"));
                EXPECT_TRUE(go.open(QIODevice::WriteOnly));
            }
            all &= c->folder.done();
        }
        return all;
    }));
    for (auto& c : cases) {
        SCOPED_TRACE(c->what);
        ASSERT_TRUE(c->since_lock.isValid()) << "the sandboxed station's lock file was never seen";
        EXPECT_TRUE(c->lock.startsWith(QByteArray::number(c->pid) + '\n')) << c->lock.toStdString();
        EXPECT_TRUE(c->gone_here) << "the process id in the lock is a live one here";
        EXPECT_EQ(c->folder.exit_code(QStringLiteral("Anna")), 0) << "the sandboxed station's save failed";
        EXPECT_EQ(c->folder.exit_code(QStringLiteral("Bert")), 0) << "the save of the station outside failed";
        c->folder.check();
    }
}

// An older build's lock of this computer (its five owner lines: no PID namespace) whose
// process this build cannot see: alive outside the PID namespace of a sandboxed station, or a
// process id none here (an older build's in a sandbox). The older build has read week 11 and
// renames its new week file (Carl's booking) into place 3 s after a station of this build set
// out to book the same week, and leaves its lock; the station waits until it has seen the lock
// unchanged for the stale age and then saves: Bert's booking and Carl's are in the week file.
TEST(NetworkShare, AnOlderBuildsLockOfAProcessOutOfSightIsWaitedFor)
{
    const QByteArray this_ns = test::pid_namespace();
    ASSERT_FALSE(this_ns.isEmpty());
    const QString older_week = QStringLiteral("daten/older.tmp");
    struct Case {
        const char* what;
        qint64 owner; // the older build's process id
        QStringList settings, through{}; // the command the station is started through
        Folder folder{};
        QElapsedTimer since_start{};
        qint64 saved_after_ms = -1;
    };
    const qint64 sandboxed_pid = test::gone_pid();
    std::vector<std::unique_ptr<Case>> cases;
    if (QStringList through = in_pid_namespace(sandboxed_pid); !through.isEmpty())
        cases.emplace_back(new Case{"a station in a real PID namespace, an older build's live process outside",
                                    ::getpid(), {}, through});
    else
        std::printf("no PID namespace can be made here: only the slow share's is tried\n");
    cases.emplace_back(new Case{"a station in the slow share's PID namespace, an older build's live process outside",
                                ::getpid(),
                                {QStringLiteral("KOLVANA_SLOW_SHARE_PID_NS=%1").arg(this_ns.toULongLong() + 1),
                                 QStringLiteral("KOLVANA_SLOW_SHARE_PID=%1").arg(sandboxed_pid),
                                 QStringLiteral("KOLVANA_SLOW_SHARE_ALONE=1")}});
    cases.emplace_back(new Case{"a station outside, the older build's process id none here", test::gone_pid(), {}});
    // the older build's new week file, Carl's booking in it, made by a station of this build
    for (auto& c : cases)
        c->folder.book(QStringLiteral("Carl"), 3, share());
    for (auto& c : cases) {
        ASSERT_TRUE(wait_until([&] { return c->folder.done(); }));
        ASSERT_TRUE(QFile::rename(c->folder.path + week11, c->folder.path + older_week));
        c->folder.leave_lock(test::this_computers_owner(c->owner));
        c->folder.book(QStringLiteral("Bert"), 2, share(c->settings), {}, c->through);
        c->since_start.start();
    }
    EXPECT_TRUE(wait_until([&] {
        bool all = true;
        for (auto& c : cases) {
            QProcess& bert = *c->folder.bookings.back().station;
            if (c->saved_after_ms < 0 && !running(bert))
                c->saved_after_ms = c->since_start.elapsed();
            if (c->folder.has(older_week) && (c->since_start.elapsed() >= 3000 || !running(bert))) {
                EXPECT_FALSE(c->folder.has(week11)) << c->what << ": saved while the older build held the lock";
                EXPECT_EQ(std::rename(QFile::encodeName(c->folder.path + older_week).constData(),
                                      QFile::encodeName(c->folder.path + week11).constData()),
                          0);
            }
            all &= !c->folder.has(older_week) && c->folder.done();
        }
        return all;
    }));
    for (auto& c : cases) {
        SCOPED_TRACE(c->what);
        std::printf("%s: saved %.1f s after it set out\n", c->what, double(c->saved_after_ms) / 1000);
        EXPECT_EQ(c->folder.exit_code(QStringLiteral("Bert")), 0) << "the save of the station of this build failed";
        c->folder.check();
    }
}

// A lock left by a crashed station of another computer, on a share where every data sync takes
// 3 s: the station that meets it removes it as its wait for the lock ends, takes the lock then,
// and its booking is saved.
TEST(NetworkShare, ALeftLockMetOnASlowShareCostsNoSave)
{
    Folder folder;
    folder.leave_lock(another_computer);
    folder.book(QStringLiteral("Bert"), 2, share({QStringLiteral("KOLVANA_SLOW_SHARE_SYNC_MS=3000")}));
    EXPECT_TRUE(wait_until([&] { return folder.done(); }));
    EXPECT_EQ(folder.exit_code(QStringLiteral("Bert")), 0) << "the save failed";
    folder.check();
}

} // namespace
