#pragma once
// Planners of the single-user edition as processes of their own on one program folder, each as
// a user of its own (the tests run as root and fork), for the tests of the data folder's lock.
#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "store/core/instance_lock.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {

// Users of the computer without an account of their own, and their primary group.
constexpr uid_t anna = 61001, bert = 61002;
constexpr gid_t users_group = 61100;

// This process becomes `user` (root stays root).
inline bool become(uid_t user)
{
    return user == 0 || (::setgroups(0, nullptr) == 0 && ::setgid(users_group) == 0 && ::setuid(user) == 0);
}

// A process forked from the test. It tells the test short notes (each ending in '\0') through a
// pipe, and hears single bytes from it; it is killed and reaped when it goes out of scope.
class Process {
public:
    // Runs `body` as `user`; the process ends when `body` returns. One that cannot become
    // `user` tells "no user".
    Process(uid_t user, const std::function<void(Process&)>& body)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        std::fflush(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            to_test_ = up[1];
            from_test_ = down[0];
            ::alarm(60); // a process the test lost ends
            if (!become(user))
                tell("no user");
            else
                body(*this);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        from_child_ = up[0];
        to_child_ = down[1];
    }
    ~Process()
    {
        if (from_child_ >= 0)
            ::close(from_child_);
        if (to_child_ >= 0)
            ::close(to_child_);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            reap();
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // In the process: a note to the test, and a byte from it (0 when the test is gone).
    void tell(const QByteArray& note) const
    {
        const QByteArray bytes = note + '\0';
        (void)!::write(to_test_, bytes.constData(), size_t(bytes.size()));
    }
    char hear() const
    {
        char byte = 0;
        return ::read(from_test_, &byte, 1) == 1 ? byte : char(0);
    }

    // In the test: the next note (empty when the process ended without one), and a byte to it.
    QByteArray note() const
    {
        QByteArray bytes;
        char c;
        while (::read(from_child_, &c, 1) == 1 && c != '\0')
            bytes += c;
        return bytes;
    }
    // The next note, waited for `ms` milliseconds at most: empty when none came by then (a start
    // that hangs) or the process ended without one.
    QByteArray note_within(int ms) const
    {
        QByteArray bytes;
        QDeadlineTimer deadline(ms);
        for (;;) {
            pollfd ready{from_child_, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) != 1)
                return {};
            char c;
            if (::read(from_child_, &c, 1) != 1)
                return {};
            if (c == '\0')
                return bytes;
            bytes += c;
        }
    }
    void say(char byte) const { (void)!::write(to_child_, &byte, 1); }
    // Kills the process; `reap`: waits for it, else it stays a zombie until it goes out of scope.
    void kill(bool reaped = true)
    {
        ::kill(pid, SIGKILL);
        if (reaped)
            reap();
    }
    // Waits for the end of the process.
    void reap()
    {
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid = -1;

private:
    int to_test_ = -1, from_test_ = -1, from_child_ = -1, to_child_ = -1;
};

// What became of a start: "taken", or the message it was refused with.
inline QByteArray start_here()
{
    QString refusal, title;
    return planner::lock_data_folder(refusal, title) ? QByteArray("taken") : refusal.toUtf8();
}

// A planner of this build, or of an older build that locks with QLockFile, started as `user` on
// the program folder set before. It tells what became of its start; one that took the lock holds
// it until it is killed or told to end ('e': it gives its lock back as at a normal end).
class Planner : public Process {
public:
    enum Build { this_build, older_build };
    Planner(uid_t user, Build build = this_build)
        : Process(user, [build](Process& p) {
              if (build == older_build) {
                  QLockFile lock(sys::data_folder() + QStringLiteral("kolvana.lock"));
                  const bool taken = lock.tryLock(0);
                  p.tell(taken ? QByteArray("taken") : QByteArray("refused"));
                  if (taken && p.hear() == 'e')
                      lock.unlock();
                  return;
              }
              const QByteArray outcome = start_here();
              p.tell(outcome);
              if (outcome == "taken" && p.hear() == 'e')
                  std::exit(0); // a normal end: the lock is given back as the planner's end does
          })
        , outcome(note())
    {
    }
    // Ends the planner as it ends normally; waits for it.
    void end()
    {
        say('e');
        reap();
    }

    QByteArray outcome;
};

// The lock file's path in the data folder set before.
inline QString lock_path() { return sys::data_folder() + QStringLiteral("kolvana.lock"); }

// A process holds the flock() of the file at `path` (tried through a descriptor of this test's
// own, given back at once).
inline bool held(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool is_held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return is_held;
}

// The process id on the first line of the file at `path`; 0 when there is none.
inline qint64 owner_pid(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
}

// Waits (a few milliseconds at a time) until the killed process `pid` is a zombie: its files
// closed, not yet reaped.
inline bool became_zombie(pid_t pid)
{
    for (int tries = 0; tries < 2000; ++tries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const qsizetype end = line.lastIndexOf(')');
            if (end > 0 && line.size() > end + 2 && line[end + 2] == 'Z')
                return true;
        }
        ::usleep(1000);
    }
    return false;
}

// A program folder with a data folder that every user may write (no staff's folder, not sticky),
// in a temporary folder others may pass.
class PlannerFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "starts planners as other users: needs root";
        ASSERT_TRUE(dir.isValid());
        ::signal(SIGPIPE, SIG_IGN); // a word to a process that ended already
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        program = dir.path() + QStringLiteral("/program/");
        ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("daten")));
        ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(program + QStringLiteral("daten")).constData(), 0777), 0);
        sys::share_with_group_of(QString());
        sys::set_program_folder(program);
    }
    void TearDown() override { sys::set_program_folder(dir.path()); }

    // Writes the lock file as `bytes` with `mode`, owned by `user`, held by nobody.
    static void write_lock(const QByteArray& bytes, uid_t user = 0, mode_t mode = 0644)
    {
        QFile f(lock_path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        const QByteArray name = QFile::encodeName(lock_path());
        ASSERT_EQ(::chown(name.constData(), user, users_group), 0);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
    }

    QTemporaryDir dir;
    QString program;
};

} // namespace planner::test
