// The single-user edition's lock, with real processes of several users on one data folder: a
// lock of this computer is taken over exactly when no planner holds its file, whatever process
// its number names; a file that cannot be judged is never removed; older builds never run beside
// this one.
#include "planner_processes.h"
#include "support/process_ids.h"
#include "support/slow_share_rerun.h"

#include <QDateTime>
#include <QFileInfo>

#include <memory>
#include <sched.h>
#include <vector>

namespace planner::test {
namespace {

using InstanceLock = PlannerFolder;

// A lock that no process holds, left by what `leave` did; it names `pid` where one is given.
struct LeftLock {
    const char* what;
    // leaves the lock file; processes it starts stay until the case is done
    std::function<void(std::vector<std::unique_ptr<Process>>&)> leave;
};

// This binary's file name, as a planner's owner lines give it.
QByteArray this_program()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName().toUtf8();
}

// Owner lines of this computer naming `pid` as this program, with `boot` as its boot id.
QByteArray owner_lines(qint64 pid, const QByteArray& boot = QSysInfo::bootUniqueId())
{
    return QByteArray::number(pid) + '\n' + this_program() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + boot + '\n';
}

// Each of these is taken over at once by a start of a user who is not root: the number the lock
// names says who made it, never whether a planner still holds it.
TEST_F(InstanceLock, ALockNobodyHoldsIsTakenOverWhateverProcessItNames)
{
    const auto written = [](const QByteArray& bytes, uid_t user) {
        return [=](std::vector<std::unique_ptr<Process>>&) { write_lock(bytes, user); };
    };
    const LeftLock cases[] = {
        {"a live process of another user",
         [](std::vector<std::unique_ptr<Process>>& keep) {
             keep.push_back(std::make_unique<Process>(bert, [](Process& p) {
                 p.tell("up");
                 p.hear();
             }));
             ASSERT_EQ(keep.back()->note(), "up");
             write_lock(owner_lines(keep.back()->pid), bert);
         }},
        {"a live process of root's", written(owner_lines(::getpid()), 0)},
        {"process 1", written(owner_lines(1), bert)},
        {"process 1 before a restart", written(owner_lines(1, "00000000-0000-4000-8000-000000000001"), bert)},
        {"an empty host line and a process gone", written(QByteArray::number(gone_pid()) + "\nkolvana\n\n", bert)},
        {"an empty file", written("", bert)},
        {"a planner killed and not yet reaped",
         [](std::vector<std::unique_ptr<Process>>& keep) {
             auto killed = std::make_unique<Planner>(bert);
             ASSERT_EQ(killed->outcome, "taken");
             killed->kill(false);
             ASSERT_TRUE(became_zombie(killed->pid));
             keep.push_back(std::move(killed));
         }},
    };
    for (const LeftLock& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Process>> keep;
        c.leave(keep);
        ASSERT_TRUE(QFile::exists(lock_path()));
        Planner starter(anna);
        EXPECT_EQ(starter.outcome.toStdString(), "taken");
        EXPECT_EQ(owner_pid(lock_path()), starter.pid);
        EXPECT_TRUE(held(lock_path()));
        starter.end();
        EXPECT_FALSE(QFile::exists(lock_path())) << "given back at the planner's end";
        QFile::remove(lock_path());
    }
}

// A lock held by a running planner keeps a start out, whoever runs it; a file the starter cannot
// open is never removed, held or not, and the message names it and its owner.
TEST_F(InstanceLock, AHeldLockOrOneThatCannotBeJudgedKeepsTheStartOutAndStays)
{
    const QByteArray running = "Der Terminplaner läuft bereits mit dem Datenordner\n    " +
                               QFile::encodeName(sys::data_folder()) + '\n';
    const QByteArray unopened = "Die Sperrdatei\n    " + QFile::encodeName(lock_path()) + "\ngehört dem Benutzer ";
    struct Case {
        const char* what;
        uid_t holder;                       // uid_t(-1): nobody holds it
        Planner::Build build = Planner::this_build;
        std::function<void()> then;         // done to the lock file once it is there
        QByteArray message;                 // the refusal begins so
        QByteArray owner;                   // the owner it names
    } cases[] = {
        {"another user's planner", bert, Planner::this_build, {}, running, {}},
        {"root's planner", 0, Planner::this_build, {}, running, {}},
        {"an older build's planner", bert, Planner::older_build, {}, running, {}},
        {"a planner whose file the starter cannot open", bert, Planner::this_build,
         [] { ASSERT_EQ(::chmod(QFile::encodeName(lock_path()).constData(), 0600), 0); }, unopened, "\"61002\""},
        {"a file the starter cannot open, held by nobody", uid_t(-1), Planner::this_build,
         [] { write_lock(owner_lines(gone_pid()), bert, 0600); }, unopened, "\"61002\""},
        {"a link at the name", uid_t(-1), Planner::this_build,
         [] {
             ASSERT_EQ(::symlink("/nowhere", QFile::encodeName(lock_path()).constData()), 0);
         },
         unopened, "\"root\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Planner> holder;
        if (c.holder != uid_t(-1)) {
            holder = std::make_unique<Planner>(c.holder, c.build);
            ASSERT_EQ(holder->outcome, "taken");
        }
        if (c.then)
            c.then();
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock_path()).constData(), &before), 0);
        const QByteArray bytes = S_ISREG(before.st_mode) ? sys::read_all(lock_path()) : QByteArray();

        Planner starter(anna);
        EXPECT_TRUE(starter.outcome.startsWith(c.message)) << starter.outcome.toStdString();
        if (!c.owner.isEmpty()) {
            EXPECT_TRUE(starter.outcome.contains(c.owner + " und kann hier nicht geöffnet werden"))
                << starter.outcome.toStdString();
        }
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock_path()).constData(), &after), 0) << "removed";
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(sys::read_all(lock_path()), bytes);
        }
        if (holder) {
            EXPECT_TRUE(held(lock_path()));
            holder->end();
        }
        QFile::remove(lock_path());
    }
}

// A FIFO at the lock's name, or at a name of what is cleared beside the lock, made by the starter
// or by another user (any user who may write the data folder can plant one): the start answers
// within seconds, refused with the lock file and its owner named where the FIFO stands at the
// lock's name, else taken; the FIFO is never removed.
TEST_F(InstanceLock, AFifoAtOneOfTheLocksNamesNeverHangsAStartAndStays)
{
    for (const char* name : {"kolvana.lock", "kolvana.lock.~fifo1", "kolvana.lock.rmlock"}) {
        for (const uid_t maker : {anna, bert}) {
            SCOPED_TRACE((QByteArray(name) + " of " + QByteArray::number(maker)).toStdString());
            const QByteArray fifo = QFile::encodeName(sys::data_folder()) + name;
            ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
            ASSERT_EQ(::chown(fifo.constData(), maker, users_group), 0);
            struct stat before {};
            ASSERT_EQ(::lstat(fifo.constData(), &before), 0);

            Process starter(anna, [](Process& p) {
                p.tell(start_here());
                if (p.hear() == 'e')
                    std::exit(0);
            });
            const QByteArray outcome = starter.note_within(10000);
            EXPECT_FALSE(outcome.isEmpty()) << "the start hangs";
            if (QByteArray(name) == "kolvana.lock") {
                EXPECT_TRUE(outcome.startsWith("An der Stelle der Sperrdatei\n    " + fifo +
                                               "\nsteht keine Datei, sondern eine benannte Pipe (FIFO) des Benutzers \"" +
                                               QByteArray::number(maker) + "\""))
                    << outcome.toStdString();
            } else {
                EXPECT_EQ(outcome, "taken");
            }
            if (outcome.isEmpty()) {
                starter.kill();
            } else {
                starter.say('e');
                starter.reap();
            }
            struct stat after {};
            EXPECT_EQ(::lstat(fifo.constData(), &after), 0) << "removed";
            EXPECT_TRUE(S_ISFIFO(after.st_mode));
            EXPECT_EQ(after.st_ino, before.st_ino);
            ::unlink(fifo.constData());
            QFile::remove(lock_path());
        }
    }
}

// A lock this build holds keeps an older build out even where the older build takes the file for
// left by its age; and a planner in a PID namespace of its own (a sandbox, whose process number
// names another process outside) keeps this build out.
TEST_F(InstanceLock, ThisBuildKeepsAnOlderBuildOutAndASandboxedPlannerKeepsThisOneOut)
{
    {
        Planner holder(anna);
        ASSERT_EQ(holder.outcome, "taken");
        QFile f(lock_path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        const QByteArray bytes = sys::read_all(lock_path());
        for (uid_t user : {bert, uid_t(0)}) {
            Planner older(user, Planner::older_build);
            EXPECT_EQ(older.outcome, "refused") << user;
        }
        EXPECT_EQ(sys::read_all(lock_path()), bytes);
        EXPECT_TRUE(held(lock_path()));
        holder.end();
    }

    // root makes the namespace; its first process is a planner whose number there is 1
    Process sandbox(0, [](Process& p) {
        if (::unshare(CLONE_NEWPID) != 0) {
            p.tell("no namespace");
            return;
        }
        const pid_t inside = ::fork();
        if (inside == 0) {
            p.tell(start_here() + " as " + QByteArray::number(qint64(::getpid())));
            p.hear();
            ::_exit(0);
        }
        p.hear();
        ::kill(inside, SIGKILL);
        ::waitpid(inside, nullptr, 0);
    });
    const QByteArray sandboxed = sandbox.note();
    if (sandboxed == "no namespace")
        GTEST_SKIP() << "no PID namespace can be made here";
    ASSERT_EQ(sandboxed, "taken as 1");
    ASSERT_EQ(owner_pid(lock_path()), 1);
    for (uid_t user : {anna, uid_t(0)}) {
        Planner starter(user);
        EXPECT_TRUE(starter.outcome.startsWith("Der Terminplaner läuft bereits mit dem Datenordner"))
            << starter.outcome.toStdString();
    }
    EXPECT_TRUE(held(lock_path()));
}

// A planner gives its lock back by removing the file only while it is still its own: a planner
// whose file was removed by hand meanwhile (and taken by the next start) leaves the next one's
// lock standing and held when it ends.
TEST_F(InstanceLock, APlannerEndingRemovesOnlyItsOwnFile)
{
    Planner first(anna);
    ASSERT_EQ(first.outcome, "taken");
    ASSERT_TRUE(QFile::remove(lock_path()));
    Planner second(bert);
    ASSERT_EQ(second.outcome, "taken");
    first.end();
    EXPECT_EQ(owner_pid(lock_path()), second.pid);
    EXPECT_TRUE(held(lock_path()));
    second.end();
    EXPECT_FALSE(QFile::exists(lock_path()));
}

// In a data folder the starter may not change no lock can be made: the start goes on (the
// start-up names the folder), beside a left lock it cannot remove too; a planner holding its lock
// there keeps it out all the same.
TEST_F(InstanceLock, InAFolderTheStarterMayNotChangeOnlyAHeldLockKeepsItOut)
{
    ASSERT_EQ(::chmod(QFile::encodeName(sys::data_folder()).constData(), 0755), 0);
    const auto start = [] {
        Planner starter(anna);
        return starter.outcome;
    };
    EXPECT_EQ(start(), "taken");
    EXPECT_TRUE(QDir(sys::data_folder()).isEmpty());

    write_lock(owner_lines(gone_pid()));
    const QByteArray left = sys::read_all(lock_path());
    EXPECT_EQ(start(), "taken");
    EXPECT_EQ(sys::read_all(lock_path()), left);
    ASSERT_TRUE(QFile::remove(lock_path()));

    Planner holder(0);
    ASSERT_EQ(holder.outcome, "taken");
    EXPECT_TRUE(start().startsWith("Der Terminplaner läuft bereits mit dem Datenordner"));
    EXPECT_TRUE(held(lock_path()));
}

// Where the file system takes no flock() at all (every flock() fails with ENOLCK, as the shim
// makes it; the test runs again under it), a lock of this computer is judged as before: taken when
// its process is gone, or without owner at two looks; refused for a running planner, whoever's,
// and for another computer.
TEST_F(InstanceLock, WhereTheFileSystemTakesNoFlockALockIsJudgedByItsProcess)
{
    if (qEnvironmentVariableIsEmpty("KOLVANA_INSTANCE_LOCK_NO_FLOCK")) {
        expect_passes_on_slow_share(current_test(), {{"KOLVANA_INSTANCE_LOCK_NO_FLOCK", QStringLiteral("1")}});
        return;
    }
    const int folder = ::open(QFile::encodeName(program).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_NE(::flock(folder, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(errno, ENOLCK);
    ::close(folder);
    const struct {
        const char* what;
        QByteArray bytes;      // written by nobody's planner; empty: a planner of anna's holds it
        const char* refusal;   // nullptr: taken
    } cases[] = {
        {"a process gone", owner_lines(gone_pid()), nullptr},
        {"a file without owner", "\n", nullptr},
        {"another user's running planner", {}, "Der Terminplaner läuft bereits mit dem Datenordner"},
        {"another computer", "4711\nkolvana\nempfang-pc\n",
         "Der Terminplaner läuft bereits auf dem Rechner \"empfang-pc\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Planner> holder;
        if (c.bytes.isEmpty()) {
            holder = std::make_unique<Planner>(anna);
            ASSERT_EQ(holder->outcome, "taken");
        } else {
            write_lock(c.bytes, anna);
        }
        const QByteArray bytes = sys::read_all(lock_path());
        Planner starter(bert);
        if (!c.refusal) {
            EXPECT_EQ(starter.outcome, "taken");
            EXPECT_EQ(owner_pid(lock_path()), starter.pid);
        } else {
            EXPECT_TRUE(starter.outcome.startsWith(c.refusal)) << starter.outcome.toStdString();
            EXPECT_EQ(sys::read_all(lock_path()), bytes);
        }
        QFile::remove(lock_path());
    }
}

} // namespace
} // namespace planner::test
