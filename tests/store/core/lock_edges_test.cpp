// The single-user edition's lock at its edges, with real processes whose flock() the shim
// (flock_shim.h) makes fail, pause or answer as NFS does: a maker never goes on with a file it
// could not lock; a judge and a maker meeting at one file never both run; each refusal says its
// true reason, in German and English.
#include "flock_shim.h"
#include "planner_processes.h"
#include "store/core/model.h"
#include "support/process_ids.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <string>
#include <vector>

namespace planner::test {
namespace {

using LockEdges = PlannerFolder;

const QByteArray running_here = "Der Terminplaner läuft bereits mit dem Datenordner";

// A start as `user` with `set` done in its process first (false: what it sets cannot be had
// here). It tells what became of it, and holds a lock it took until it is killed or told 'e'.
std::unique_ptr<Process> start_as(uid_t user, const std::function<bool()>& set = {})
{
    return std::make_unique<Process>(user, [set](Process& p) {
        if (set && !set()) {
            p.tell("no filter");
            return;
        }
        const QByteArray outcome = start_here();
        p.tell(outcome);
        if (outcome == "taken" && p.hear() == 'e')
            std::exit(0); // a normal end: the lock is given back
    });
}

// The process `pid` has the file `path` open.
bool has_open(pid_t pid, const QString& path)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QString fds = QStringLiteral("/proc/%1/fd/").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        if (QFileInfo(fds + fd).symLinkTarget() == wanted)
            return true;
    return false;
}

// A maker's flock() that fails with an error other than a file system's without flock() is tried
// again: once it gets it, the start runs and holds its file, and keeps the next start out; when
// it keeps failing the start is refused with that error, and leaves nothing that keeps a later
// start out. Before, the start ran with its file unlocked, and the next start removed that file
// and ran beside it.
TEST_F(LockEdges, AMakersFailedFlockIsTriedAgainOrRefusedNeverIgnored)
{
    const struct {
        const char* what;
        bool links;  // false: no hard links and no renameat2 (the file is made at its name)
        int error, times;
        const char* refused; // nullptr: taken
    } cases[] = {
        {"EBADF once", true, EBADF, 1, nullptr},
        {"EINTR once", true, EINTR, 1, nullptr},
        {"EBADF once at the name, without links", false, EBADF, 1, nullptr},
        {"EINTR twice at the name, without links", false, EINTR, 2, nullptr},
        {"EBADF every time", true, EBADF, -1, "ließ sich nicht sperren (Systemfehler EBADF)"},
        {"EIO every time at the name, without links", false, EIO, -1, "ließ sich nicht sperren (Systemfehler EIO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto maker = start_as(anna, [&c] {
            shim::flock_fault() = {c.error, c.times, !c.links};
            return c.links || shim::without_links_and_renameat2();
        });
        const QByteArray outcome = maker->note();
        if (outcome == "no filter")
            GTEST_SKIP() << "no seccomp filter can be installed here";
        const auto next = std::make_unique<Planner>(bert);
        if (!c.refused) {
            ASSERT_EQ(outcome, "taken");
            EXPECT_TRUE(held(lock_path()));
            EXPECT_TRUE(next->outcome.startsWith(running_here)) << next->outcome.toStdString();
            EXPECT_EQ(owner_pid(lock_path()), maker->pid);
            maker->say('e');
        } else {
            EXPECT_TRUE(outcome.startsWith("Die Sperrdatei\n    " + QFile::encodeName(lock_path()) + '\n' + c.refused))
                << outcome.toStdString();
            EXPECT_EQ(next->outcome, "taken");
            next->end();
        }
        maker->kill();
        QFile::remove(lock_path());
        EXPECT_EQ(QDir(sys::data_folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                  QStringList());
    }
}

// Where the lock file is made at its name, a start that judged it before its maker locked it
// holds it and removes it: its maker, standing still right after the judge's flock() and before
// the removal, learns so from its own flock() and is refused, and the judge runs alone.
TEST_F(LockEdges, AMakerWhoseFileAJudgeHoldsIsRefusedThoughTheFileStandsAtItsName)
{
    const auto maker = shim::start_paused_before_its_lock(anna);
    const QByteArray made = maker->note();
    if (made == "no filter")
        GTEST_SKIP() << "no seccomp filter can be installed here";
    ASSERT_EQ(made, "made");
    Process judge(bert, [](Process& p) {
        shim::after_locking_the_lock() = [&p] {
            p.tell("holds");
            p.hear();
        };
        p.tell(start_here() == "taken" ? "taken" : "refused");
        p.hear();
    });
    ASSERT_EQ(judge.note(), "holds");
    maker->say('g');
    EXPECT_EQ(maker->note(), "refused");
    judge.say('g');
    EXPECT_EQ(judge.note(), "taken");
    EXPECT_EQ(owner_pid(lock_path()), judge.pid);
    EXPECT_TRUE(held(lock_path()));
}

// An older build makes its lock file at the name an instant before it locks it and writes its
// owner: a start that finds it empty looks again before it judges it, and an older build standing
// still between the two steps then holds it. Its file is not taken for left.
TEST_F(LockEdges, AnOlderBuildStandingStillBeforeItLocksItsNewFileKeepsTheStartOut)
{
    Process older(bert, [](Process& p) {
        shim::before_locking_the_lock() = [&p] {
            p.tell("made");
            p.hear();
        };
        QLockFile lock(lock_path());
        p.tell(lock.tryLock(0) ? "taken" : "refused");
        p.hear();
    });
    ASSERT_EQ(older.note(), "made");
    Process starter(anna, [](Process& p) {
        p.tell(start_here());
        p.hear();
    });
    // the older build goes on once the start has the file open to judge it (or has already
    // judged it)
    QByteArray outcome;
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired() && !has_open(starter.pid, lock_path());)
        if (!(outcome = starter.note_within(1)).isEmpty())
            break;
    older.say('g');
    EXPECT_EQ(older.note(), "taken");
    if (outcome.isEmpty())
        outcome = starter.note();
    EXPECT_TRUE(outcome.startsWith(running_here)) << outcome.toStdString();
    EXPECT_TRUE(held(lock_path()));
}

// On a share that answers an exclusive flock() through a descriptor open for reading only with
// EBADF (NFS), a lock the starter may write is judged through one open for writing: taken when
// nobody holds it, refused when a planner does. One it may only read cannot be judged, and stays.
TEST_F(LockEdges, OnNfsALockIsJudgedThroughADescriptorOpenForWriting)
{
    const auto on_nfs = [] { return shim::as_on_nfs() = true; };
    const struct {
        const char* what;
        uid_t left_by;   // left by this user's killed planner; 0: a planner of anna's holds it
        const char* refused; // the refusal begins so; nullptr: taken
    } cases[] = {
        {"the starter's own left lock", anna, nullptr},
        {"another user's left lock, which the starter may only read", bert, "Die Sperrdatei"},
        {"a lock the starter's own planner holds", 0, running_here},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Process> holder;
        if (c.left_by == 0) {
            holder = start_as(anna, on_nfs);
            ASSERT_EQ(holder->note(), "taken");
        } else {
            write_lock(this_computers_owner(gone_pid()), c.left_by);
        }
        const QByteArray bytes = sys::read_all(lock_path());
        const auto starter = start_as(anna, on_nfs);
        const QByteArray outcome = starter->note();
        if (!c.refused) {
            EXPECT_EQ(outcome, "taken");
            EXPECT_EQ(owner_pid(lock_path()), starter->pid);
        } else {
            EXPECT_TRUE(outcome.startsWith(c.refused)) << outcome.toStdString();
            EXPECT_EQ(sys::read_all(lock_path()), bytes);
        }
        QFile::remove(lock_path());
    }
}

// The file at the lock's name is replaced each time this process's judge holds it (as by starts
// racing it): the making never settles.
struct ReplacedWhenHeld {
    void operator()() const
    {
        const QString beside = lock_path() + QStringLiteral(".new");
        sys::write_all_atomic(beside, this_computers_owner(gone_pid()));
        ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(lock_path()).constData());
        shim::after_locking_the_lock() = ReplacedWhenHeld{};
    }
};

// Each refusal says what happened, word for word in German and English: a left lock in a sticky
// folder that only its owner may remove, a lock that could not be locked, a making that did not
// settle, and a planner of this computer holding it, named with its process and user.
TEST_F(LockEdges, EachRefusalSaysItsTrueReasonInBothLanguages)
{
    const QString file = lock_path(), data = sys::data_folder();
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<Process>&)> leave; // may start a holder
        std::function<void()> in_starter;
        QString german, english; // %1 the lock file, %2 the data folder, %3 the holder's process
    } cases[] = {
        {"another user's left lock in a sticky folder",
         [](std::unique_ptr<Process>&) {
             ASSERT_EQ(::chmod(QFile::encodeName(sys::data_folder()).constData(), 01777), 0);
             write_lock(this_computers_owner(gone_pid()), bert);
         },
         {},
         QStringLiteral("Die Sperrdatei\n    %1\ngehört dem Benutzer \"61002\". Mit ihr läuft kein Terminplaner mehr, "
                        "doch sie kann hier nicht gelöscht werden: im Datenordner darf nur \"61002\" oder ein Verwalter "
                        "sie löschen. Das Programm wird beendet.\n\nLöschen Sie die Sperrdatei (als \"61002\" oder als "
                        "Verwalter) und starten Sie den Terminplaner erneut."),
         QStringLiteral("The lock file\n    %1\nbelongs to the user \"61002\". No planner runs with it any more, but it "
                        "cannot be removed here: in the data folder only \"61002\" or an administrator may delete it. "
                        "The program ends now.\n\nDelete the lock file (as \"61002\" or as an administrator) and start "
                        "the planner again.")},
        {"a lock that cannot be locked", {}, [] { shim::flock_fault() = {EBADF, -1, false}; },
         QStringLiteral("Die Sperrdatei\n    %1\nließ sich nicht sperren (Systemfehler EBADF). Ob schon ein "
                        "Terminplaner mit dem Datenordner läuft, lässt sich so nicht feststellen; das Programm wird "
                        "beendet.\n\nStarten Sie den Terminplaner erneut. Gelingt es wiederholt nicht, lassen Sie den "
                        "Datenordner von einem Verwalter prüfen."),
         QStringLiteral("The lock file\n    %1\ncould not be locked (system error EBADF). Whether a planner already "
                        "runs with the data folder cannot be told so; the program ends now.\n\nStart the planner again. "
                        "If it keeps failing, have an administrator check the data folder.")},
        {"a making that does not settle",
         [](std::unique_ptr<Process>&) { write_lock(this_computers_owner(gone_pid()), bert); },
         [] { shim::after_locking_the_lock() = ReplacedWhenHeld{}; },
         QStringLiteral("Die Sperrdatei\n    %1\nließ sich in 20 Versuchen nicht anlegen: jedes Mal kam ein anderer "
                        "Start dazwischen, der sie anlegte oder entfernte. Ob schon ein Terminplaner mit dem Datenordner "
                        "läuft, lässt sich so nicht feststellen; das Programm wird beendet.\n\nStarten Sie den "
                        "Terminplaner in einem Moment erneut."),
         QStringLiteral("The lock file\n    %1\ncould not be made in 20 tries: each time another start made or removed "
                        "it in between. Whether a planner already runs with the data folder cannot be told so; the "
                        "program ends now.\n\nStart the planner again in a moment.")},
        {"the starter's own lock file whose rights shut out even its owner",
         [](std::unique_ptr<Process>&) { write_lock(this_computers_owner(gone_pid()), anna, 0); },
         {},
         QStringLiteral("Die Sperrdatei\n    %1\ngehört Ihnen, doch ihre Rechte verbieten auch Ihnen, sie zu öffnen. "
                        "Ob mit ihr noch ein Terminplaner läuft, lässt sich so nicht feststellen; das Programm wird "
                        "beendet.\n\nLäuft mit ihr kein Terminplaner mehr, geben Sie sich die Rechte zurück, zum "
                        "Beispiel mit\n    chmod u+rw %1\noder löschen Sie sie, und starten Sie den Terminplaner "
                        "erneut."),
         QStringLiteral("The lock file\n    %1\nis your own, but its rights forbid even you to open it. Whether a "
                        "planner still runs with it cannot be told so; the program ends now.\n\nIf no planner runs "
                        "with it any more, give yourself the rights back, for example with\n    chmod u+rw %1\nor "
                        "delete it, and start the planner again.")},
        {"the starter's own pipe at the lock's name",
         [](std::unique_ptr<Process>&) {
             const QByteArray name = QFile::encodeName(lock_path());
             ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
             ASSERT_EQ(::chown(name.constData(), anna, users_group), 0);
         },
         {},
         QStringLiteral("An der Stelle der Sperrdatei\n    %1\nsteht keine Datei, sondern eine benannte Pipe (FIFO) "
                        "des Benutzers \"61001\". Kein Terminplaner legt so etwas an; das Programm lässt es, wo es "
                        "ist, und wird beendet.\n\nLassen Sie es (als \"61001\" oder als Verwalter) entfernen und "
                        "starten Sie den Terminplaner erneut."),
         QStringLiteral("In the place of the lock file\n    %1\nstands no file but a named pipe (FIFO) of the user "
                        "\"61001\". No planner makes such a thing; the program leaves it where it is and ends now.\n\n"
                        "Have it removed (as \"61001\" or as an administrator) and start the planner again.")},
        {"another user's planner",
         [](std::unique_ptr<Process>& holder) {
             holder = start_as(bert);
             ASSERT_EQ(holder->note(), "taken");
         },
         {},
         QStringLiteral("Der Terminplaner läuft bereits mit dem Datenordner\n    %2\nals Prozess %3 des Benutzers "
                        "\"61002\" auf diesem Rechner. Ein zweites Programm würde seine Termine überschreiben; es wird "
                        "beendet."),
         QStringLiteral("The planner is already running with the data folder\n    %2\nas process %3 of the user "
                        "\"61002\" on this computer. A second copy would overwrite its appointments; it ends now.")},
    };
    for (const Case& c : cases) {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (english ? " in English" : " in German"));
            std::unique_ptr<Process> holder;
            if (c.leave)
                c.leave(holder);
            const auto starter = start_as(anna, [&c, english] {
                if (c.in_starter)
                    c.in_starter();
                ui_language = english ? QStringLiteral("eng") : QStringLiteral("deu");
                return true;
            });
            const QString expected = QString(english ? c.english : c.german)
                                         .replace(QStringLiteral("%1"), file)
                                         .replace(QStringLiteral("%2"), data)
                                         .replace(QStringLiteral("%3"), QString::number(holder ? holder->pid : 0));
            EXPECT_EQ(starter->note().toStdString(), expected.toStdString());
            holder.reset();
            QFile::remove(lock_path());
            QFile::remove(lock_path() + QStringLiteral(".new"));
            ASSERT_EQ(::chmod(QFile::encodeName(sys::data_folder()).constData(), 0777), 0);
        }
    }
}

} // namespace
} // namespace planner::test
