// Several files of one folder replaced together: nothing changes before the commit, a set
// left out or abandoned leaves no temporary file, and without a commit name no commit file
// is ever written; one file with nothing to remove needs none; while a commit file is there,
// the temporary files it names are too. A commit left by a crash is finished, but never over a
// target that changed after it, and a rename that fails leaves it for the next start.
#include "failing_calls.h"
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "system_test_util.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FolderCommitTest : public systest::FolderTest {
protected:
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QString folder() const { return dir.path() + u'/'; }
};

TEST_F(FolderCommitTest, NothingChangesBeforeTheCommitAndNothingIsLeftAfterIt)
{
    for (const QString& commit_name : {QStringLiteral("kolvana.commit"), QString()}) {
        SCOPED_TRACE(commit_name.toStdString());
        for (const QString& n : names())
            QFile::remove(path(n));
        put(QStringLiteral("a"), "old a");
        put(QStringLiteral("b"), "old b");
        put(QStringLiteral("b_old"), "old form of b");
        {
            sys::FolderCommit commit(folder(), commit_name);
            commit.stage(QStringLiteral("a"), "new a");
            commit.stage(QStringLiteral("b"), "new b");
            commit.stage(QStringLiteral("c"), "new c");
            commit.remove_with(QStringLiteral("b_old"));
            commit.drop(QStringLiteral("c"));
            EXPECT_EQ(bytes(QStringLiteral("a")), "old a");
            EXPECT_EQ(names().size(), 5); // two temporary files beside the three
            QStringList failed;
            commit.commit(failed);
            EXPECT_TRUE(failed.isEmpty());
        }
        EXPECT_EQ(names(), QStringList({"a", "b"}));
        EXPECT_EQ(bytes(QStringLiteral("a")), "new a");
        EXPECT_EQ(bytes(QStringLiteral("b")), "new b");
        {
            sys::FolderCommit abandoned(folder(), commit_name);
            abandoned.stage(QStringLiteral("a"), "never");
        }
        EXPECT_EQ(names(), QStringList({"a", "b"}));
        EXPECT_EQ(bytes(QStringLiteral("a")), "new a");
    }
}

TEST_F(FolderCommitTest, AFolderInTheWayFailsWhenStaged)
{
    QDir().mkpath(path(QStringLiteral("a")));
    sys::FolderCommit commit(folder(), QStringLiteral("kolvana.commit"));
    EXPECT_EQ(error_of([&] { commit.stage(QStringLiteral("a"), "x"); }), 75);
    EXPECT_TRUE(names().isEmpty());
}

// A commit file is written (and synced) only where one rename is not enough: a single file
// with nothing to remove is one data sync and one folder sync.
TEST_F(FolderCommitTest, OneFileWithNothingToRemoveIsAPlainReplace)
{
    struct Case {
        const char* what;
        QStringList staged;
        bool old_form_there;
        long long data_syncs, folder_syncs;
        bool commit_file;
        QStringList unchanged{}; // staged with the bytes they hold
    } cases[] = {
        {"one file, its old name form missing", {"a"}, false, 1, 1, false},
        {"one file, its old name form there", {"a"}, true, 2, 2, true},
        {"two files", {"a", "b"}, false, 3, 2, true},
        {"two files, one of them as it is", {"a", "b"}, false, 2, 1, false, {"b"}},
    };
    int commit_files = 0;
    sys::after_commit_file_hook() = [&] { ++commit_files; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& n : names())
            QFile::remove(path(n));
        put(QStringLiteral("a"), "old a");
        if (c.old_form_there)
            put(QStringLiteral("a_old"), "old form of a");
        for (const QString& name : c.unchanged)
            put(name, "new " + name.toUtf8());
        commit_files = 0;
        const sys::SyncCount before = sys::sync_count();
        {
            sys::FolderCommit commit(folder(), QStringLiteral("kolvana.commit"));
            for (const QString& name : c.staged)
                commit.stage(name, "new " + name.toUtf8());
            commit.remove_with(QStringLiteral("a_old"));
            QStringList failed;
            commit.commit(failed);
            EXPECT_TRUE(failed.isEmpty());
        }
        const sys::SyncCount after = sys::sync_count();
        EXPECT_EQ(after.data - before.data, c.data_syncs);
        EXPECT_EQ(after.folders - before.folders, c.folder_syncs);
        EXPECT_EQ(commit_files, c.commit_file ? 1 : 0);
        EXPECT_EQ(names(), c.staged);
        EXPECT_EQ(bytes(QStringLiteral("a")), "new a");
    }
    sys::after_commit_file_hook() = nullptr;
}

// A rename or a folder sync that fails while a commit is carried out: as long as the commit
// file is there, every temporary file it names is there too (nothing but its own rename takes
// one away), so that a finishing puts all of the commit in place or nothing of it.
TEST_F(FolderCommitTest, WhileTheCommitFileIsThereTheTemporaryFilesItNamesAreToo)
{
    struct Case {
        const char* what;
        systest::FailingCalls fail;
        bool raises;
    } cases[] = {
        {"the rename of b fails, then the folder sync after the renames", {"b", 2}, false},
        {"the folder sync of the commit file fails after its rename", {{}, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& n : names())
            QFile::remove(path(n));
        put(QStringLiteral("a"), "old a");
        put(QStringLiteral("b"), "old b");
        {
            sys::FolderCommit commit(folder(), QStringLiteral("kolvana.commit"));
            commit.stage(QStringLiteral("a"), "new a");
            commit.stage(QStringLiteral("b"), "new b");
            const systest::FailingCallsArmed armed(c.fail);
            QStringList failed;
            EXPECT_EQ(error_of([&] { commit.commit(failed); }) != 0, c.raises);
        }
        // one that is gone was renamed: its target holds its new content
        for (const QString& temp : sys::commit_temporaries(folder(), QStringLiteral("kolvana.commit"))) {
            const QString target = temp.chopped(7);
            EXPECT_TRUE(names().contains(temp) || bytes(target) == "new " + target.toUtf8())
                << "named by the commit file, but gone: " << temp.toStdString();
        }
        sys::finish_commit(folder(), QStringLiteral("kolvana.commit"));
        const QByteArray a = bytes(QStringLiteral("a")), b = bytes(QStringLiteral("b"));
        EXPECT_TRUE((a == "old a" && b == "old b") || (a == "new a" && b == "new b")) << a.toStdString() << ", " << b.toStdString();
    }
}

// A file of an older name form goes with the commit because the new file holds its entries:
// when a rename fails, nothing of the older forms goes, whichever file it was.
TEST_F(FolderCommitTest, ARenameThatFailsKeepsTheOlderNameForms)
{
    put(QStringLiteral("a"), "old a");
    put(QStringLiteral("b_old"), "old b");
    QStringList failed;
    {
        sys::FolderCommit commit(folder(), QStringLiteral("kolvana.commit"));
        commit.stage(QStringLiteral("a"), "new a");
        commit.stage(QStringLiteral("b"), "new b");
        commit.remove_with(QStringLiteral("b_old"));
        const systest::FailingCallsArmed armed({"b", 0});
        commit.commit(failed);
    }
    EXPECT_EQ(failed, QStringList{QStringLiteral("b")});
    EXPECT_EQ(bytes(QStringLiteral("b_old")), "old b");
    EXPECT_EQ(bytes(QStringLiteral("a")), "new a");
    EXPECT_FALSE(names().contains(QStringLiteral("kolvana.commit")));
}

class LeftCommitTest : public FolderCommitTest {
protected:
    // A process that stages `staged` (name, bytes), removes `removed` with them and ends right
    // after its commit file is written, as a crash leaves the folder.
    void crash_after_commit_file(const QList<std::pair<QString, QByteArray>>& staged = {{"a", "new a"}, {"b", "new b"}},
                                 const QStringList& removed = {"a_old"})
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sys::after_commit_file_hook() = [] { ::_exit(0); };
            sys::FolderCommit commit(folder(), QStringLiteral("kolvana.commit"));
            for (const auto& [name, bytes] : staged)
                commit.stage(name, bytes);
            for (const QString& name : removed)
                commit.remove_with(name);
            QStringList failed;
            commit.commit(failed);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_TRUE(names().contains(QStringLiteral("kolvana.commit")));
    }
    // A folder of `a`, its older name form `a_old` and `b`, and a commit of new `a` and `b` left
    // by a crash.
    void leave_a_commit()
    {
        for (const QString& n : names())
            QFile::remove(path(n));
        put(QStringLiteral("a"), "old a");
        put(QStringLiteral("a_old"), "old form of a");
        put(QStringLiteral("b"), "old b");
        crash_after_commit_file();
    }
    // A keep_aside that writes into `folder`.
    static sys::KeepAside keep_in(const QTemporaryDir& folder)
    {
        return [path = folder.path() + u'/'](const QString& name, const QByteArray& b) {
            sys::write_all_atomic(path + name, b);
            return true;
        };
    }
    QString temporary_of(const QString& name) const
    {
        return names().filter(QRegularExpression(u'^' + name + QStringLiteral("\\.......$"))).value(0);
    }
};

// What finishing a left commit does to the folder, for each change made after it: a changed
// target is never replaced or removed, and then nothing of a commit not begun is done and
// nothing is removed; each new content not put in place is handed over, and nothing else of
// the commit stays.
TEST_F(LeftCommitTest, ACommitNeverReplacesATargetThatChangedAfterIt)
{
    struct Case {
        const char* what;
        bool b_before; // b is there when the save begins
        std::function<void()> after_crash;
        QByteArray a, b; // afterwards; "-" for no file
        bool a_old_there;
        QStringList kept;
    } cases[] = {
        {"nothing changed", true, [] {}, "new a", "new b", false, {}},
        {"b written", true, [this] { put(QStringLiteral("b"), "b of a station"); }, "old a", "b of a station",
         true, {"a", "b"}},
        {"b made", false, [this] { put(QStringLiteral("b"), "b of a station"); }, "old a", "b of a station",
         true, {"a", "b"}},
        {"a_old written", true, [this] { put(QStringLiteral("a_old"), "changed"); }, "old a", "old b", true,
         {"a", "b"}},
        {"a removed", true, [this] { QFile::remove(path(QStringLiteral("a"))); }, "-", "old b", true, {"a", "b"}},
        {"a renamed before the crash, then b written", true,
         [this] {
             sys::rename_replacing(path(temporary_of(QStringLiteral("a"))), path(QStringLiteral("a")));
             put(QStringLiteral("b"), "b of a station");
         },
         "new a", "b of a station", true, {"b"}},
        {"the temporary of a lost", true, [this] { QFile::remove(path(temporary_of(QStringLiteral("a")))); }, "old a", "old b",
         true, {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& n : names())
            QFile::remove(path(n));
        put(QStringLiteral("a"), "old a");
        put(QStringLiteral("a_old"), "old form of a");
        if (c.b_before)
            put(QStringLiteral("b"), "old b");
        crash_after_commit_file();
        c.after_crash();

        QStringList kept;
        EXPECT_EQ(sys::finish_commit(folder(), QStringLiteral("kolvana.commit"),
                                     [&](const QString& name, const QByteArray& b) {
                                         kept << name;
                                         EXPECT_EQ(b, "new " + name.toUtf8());
                                         return true;
                                     }),
                  sys::LeftCommit::finished);
        EXPECT_EQ(bytes(QStringLiteral("a")), c.a == "-" ? QByteArray("<missing>") : c.a);
        EXPECT_EQ(bytes(QStringLiteral("b")), c.b == "-" ? QByteArray("<missing>") : c.b);
        EXPECT_EQ(names().contains(QStringLiteral("a_old")), c.a_old_there);
        EXPECT_EQ(kept, c.kept);
        EXPECT_TRUE(names().filter(QStringLiteral("kolvana.commit")).isEmpty());
        EXPECT_TRUE(temporary_of(QStringLiteral("a")).isEmpty() && temporary_of(QStringLiteral("b")).isEmpty());
    }
}

// A new content to keep aside that cannot be read (larger than any file of a commit): the
// finishing is damaged and the commit file stays for its caller. Of a commit not begun nothing
// is done and every readable new content is handed over; of one begun the renames of the
// targets that did not change are done (b's) and the readable new content left out (c's) is
// handed over. Nothing is removed either way.
TEST_F(LeftCommitTest, ANewContentThatCannotBeReadLeavesTheCommitDamaged)
{
    for (const bool begun : {false, true}) {
        SCOPED_TRACE(begun ? "begun" : "not begun");
        for (const QString& n : names())
            QFile::remove(path(n));
        put(QStringLiteral("a"), "old a");
        put(QStringLiteral("a_old"), "old form of a");
        put(QStringLiteral("b"), "old b");
        put(QStringLiteral("c"), "old c");
        put(QStringLiteral("d"), "old d");
        crash_after_commit_file({{"a", "new a"}, {"b", "new b"}, {"c", "new c"}, {"d", "new d"}});
        if (begun)
            sys::rename_replacing(path(temporary_of(QStringLiteral("a"))), path(QStringLiteral("a")));
        put(QStringLiteral("c"), "c of a station");
        put(QStringLiteral("d"), "d of a station");
        {
            QFile huge(path(temporary_of(QStringLiteral("d"))));
            ASSERT_TRUE(huge.open(QIODevice::ReadWrite) && huge.resize(sys::commit_read_limit + 1));
        }

        QStringList kept;
        EXPECT_EQ(sys::finish_commit(folder(), QStringLiteral("kolvana.commit"),
                                     [&](const QString& name, const QByteArray&) {
                                         kept << name;
                                         return true;
                                     }),
                  sys::LeftCommit::damaged);
        EXPECT_EQ(bytes(QStringLiteral("a")), begun ? "new a" : "old a");
        EXPECT_EQ(bytes(QStringLiteral("b")), begun ? "new b" : "old b");
        EXPECT_EQ(bytes(QStringLiteral("c")), "c of a station");
        EXPECT_EQ(bytes(QStringLiteral("d")), "d of a station");
        EXPECT_EQ(bytes(QStringLiteral("a_old")), "old form of a");
        EXPECT_EQ(kept, begun ? QStringList{QStringLiteral("c")} : QStringList({"a", "b", "c"}));
        EXPECT_TRUE(names().contains(QStringLiteral("kolvana.commit")));
    }
}

// A finishing that leaves out a changed target, cut right after it set a first new content
// aside (its process killed there, or the next content could not be kept), is done the same
// way at the next start: a commit not begun is never begun by the finishing itself, so the
// other target is not replaced either.
TEST_F(LeftCommitTest, AFinishingCutAfterItsFirstSetAsideIsDoneTheSameWayNextTime)
{
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed after the first set-aside" : "the second could not be kept");
        leave_a_commit();
        put(QStringLiteral("a"), "a of a station");

        QTemporaryDir aside;
        const sys::KeepAside keep = keep_in(aside);
        if (killed) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                sys::after_set_aside_hook() = [] { ::_exit(0); };
                sys::finish_commit(folder(), QStringLiteral("kolvana.commit"), keep);
                ::_exit(1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not cut after a set-aside";
        } else {
            sys::finish_commit(folder(), QStringLiteral("kolvana.commit"),
                               [&](const QString& name, const QByteArray& b) { return name == "a" && keep(name, b); });
        }
        EXPECT_EQ(bytes(QStringLiteral("b")), "old b");
        ASSERT_TRUE(names().contains(QStringLiteral("kolvana.commit")));

        EXPECT_EQ(sys::finish_commit(folder(), QStringLiteral("kolvana.commit"), keep), sys::LeftCommit::finished);
        EXPECT_EQ(bytes(QStringLiteral("a")), "a of a station");
        EXPECT_EQ(bytes(QStringLiteral("b")), "old b");
        EXPECT_EQ(names(), QStringList({"a", "a_old", "b"}));
        EXPECT_EQ(sys::read_all(aside.path() + QStringLiteral("/a")), "new a");
        EXPECT_EQ(sys::read_all(aside.path() + QStringLiteral("/b")), "new b");
    }
}

// Finishings of a left commit killed at random moments, one after another until one ends by
// itself: the targets hold the whole commit or, when one changed after it, nothing of it, and
// then every new content is kept aside.
TEST_F(LeftCommitTest, FinishingsKilledAtRandomMomentsDoAllOrNothing)
{
    std::mt19937 rng(20240306);
    int killed = 0;
    // a finishing's time in a process of its own, measured on the first run of each kind
    std::array<qint64, 3> span_us{};
    for (int run = 0; run < 60; ++run) {
        const char* changed = run % 3 == 0 ? "" : run % 3 == 1 ? "a" : "b";
        SCOPED_TRACE(std::to_string(run) + " changed: " + changed);
        leave_a_commit();
        if (*changed)
            put(QString::fromLatin1(changed), "of a station");

        QTemporaryDir aside;
        const sys::KeepAside keep = keep_in(aside);
        for (int cut = 0; cut < 5 && names().contains(QStringLiteral("kolvana.commit")); ++cut) {
            QElapsedTimer clock;
            clock.start();
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                sys::finish_commit(folder(), QStringLiteral("kolvana.commit"), keep);
                ::_exit(0);
            }
            qint64& span = span_us[std::size_t(run % 3)];
            if (span > 0) {
                ::usleep(useconds_t(rng() % std::uint64_t(span)));
                ::kill(child, SIGKILL);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            if (span == 0)
                span = clock.nsecsElapsed() / 1000 + 1;
            killed += WIFSIGNALED(status);
        }
        sys::finish_commit(folder(), QStringLiteral("kolvana.commit"), keep);

        // without the temporary files a kill left (here and aside): stale ones
        auto without_temporaries = [](QStringList files) {
            files.removeIf([](const QString& n) { return n.contains(u'.'); });
            return files.join(u' ').toStdString();
        };
        const std::string targets = without_temporaries(names());
        const std::string kept = without_temporaries(QDir(aside.path()).entryList(QDir::Files));
        if (!*changed) {
            EXPECT_EQ(targets, "a b");
            EXPECT_EQ(bytes(QStringLiteral("a")), "new a");
            EXPECT_EQ(bytes(QStringLiteral("b")), "new b");
            EXPECT_EQ(kept, "");
            continue;
        }
        EXPECT_EQ(targets, "a a_old b");
        EXPECT_EQ(bytes(QStringLiteral("a")), *changed == 'a' ? "of a station" : "old a");
        EXPECT_EQ(bytes(QStringLiteral("b")), *changed == 'b' ? "of a station" : "old b");
        EXPECT_EQ(kept, "a b");
    }
    EXPECT_GT(killed, 0);
    std::printf("%d finishings killed; a finishing took %lld, %lld, %lld us\n", killed, span_us[0], span_us[1], span_us[2]);
}

// A commit of a file written back as it is beside two real changes, cut right after the first
// rename its commit file names: the next start finishes it. A rename that left its target as
// it was would look like a temporary file lost without its rename, and the real changes would
// only be kept aside.
TEST_F(LeftCommitTest, ACommitCutAfterItsFirstRenameIsFinishedThoughAFileWasWrittenBackAsItIs)
{
    for (const char* name : {"a", "b", "c"})
        put(QString::fromLatin1(name), QByteArray("old ") + name);
    crash_after_commit_file({{"a", "old a"}, {"b", "new b"}, {"c", "new c"}}, {});
    const QList<QByteArray> first = sys::read_all(path(QStringLiteral("kolvana.commit"))).split('\n').value(1).split('\t');
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(first[0], "R");
    sys::rename_replacing(path(QString::fromUtf8(first[1])), path(QString::fromUtf8(first[2])));

    QStringList kept;
    EXPECT_EQ(sys::finish_commit(folder(), QStringLiteral("kolvana.commit"),
                                 [&](const QString& name, const QByteArray&) {
                                     kept << name;
                                     return true;
                                 }),
              sys::LeftCommit::finished);
    EXPECT_EQ(bytes(QStringLiteral("a")), "old a");
    EXPECT_EQ(bytes(QStringLiteral("b")), "new b");
    EXPECT_EQ(bytes(QStringLiteral("c")), "new c");
    EXPECT_EQ(kept, QStringList());
    EXPECT_EQ(names(), QStringList({"a", "b", "c"}));
}

// A rename that fails while a left commit is finished (an immutable target, EIO) stops the
// finishing: the commit file stays with what is left of it, nothing is removed, and the next
// finishing, where the rename works, does the rest.
TEST_F(LeftCommitTest, ARenameThatFailsLeavesTheRestOfTheCommitForTheNextStart)
{
    leave_a_commit();
    {
        const systest::FailingCallsArmed armed({"b"});
        EXPECT_NE(sys::finish_commit(folder(), QStringLiteral("kolvana.commit")), sys::LeftCommit::finished);
    }
    EXPECT_TRUE(names().contains(QStringLiteral("kolvana.commit")));
    EXPECT_FALSE(temporary_of(QStringLiteral("b")).isEmpty());
    EXPECT_EQ(bytes(QStringLiteral("b")), "old b");
    EXPECT_TRUE(names().contains(QStringLiteral("a_old")));

    EXPECT_EQ(sys::finish_commit(folder(), QStringLiteral("kolvana.commit")), sys::LeftCommit::finished);
    EXPECT_EQ(names(), QStringList({"a", "b"}));
    EXPECT_EQ(bytes(QStringLiteral("a")), "new a");
    EXPECT_EQ(bytes(QStringLiteral("b")), "new b");
}

// What cannot be kept aside stays with its commit file for the next start; a commit file of
// the first form (no states) counts a target written after it as changed.
TEST_F(LeftCommitTest, WhatCannotBeKeptStaysAndTheFirstFormGoesByTime)
{
    put(QStringLiteral("a"), "old a");
    put(QStringLiteral("b"), "old b");
    crash_after_commit_file();
    put(QStringLiteral("b"), "b of a station");
    EXPECT_EQ(sys::finish_commit(folder(), QStringLiteral("kolvana.commit"), [](const QString&, const QByteArray&) { return false; }),
              sys::LeftCommit::left);
    EXPECT_TRUE(names().contains(QStringLiteral("kolvana.commit")));
    EXPECT_EQ(bytes(QStringLiteral("a")), "old a");
    EXPECT_EQ(sys::commit_temporaries(folder(), QStringLiteral("kolvana.commit")).size(), 2);

    for (const bool written_after : {false, true}) {
        SCOPED_TRACE(written_after);
        for (const QString& n : names())
            QFile::remove(path(n));
        put(QStringLiteral("a"), "old a");
        put(QStringLiteral("a.Ab12Cd"), "new a");
        put(QStringLiteral("kolvana.commit"), "kolvana commit 1\nR\ta.Ab12Cd\ta\nend\n");
        const QDateTime written = QDateTime::currentDateTime().addSecs(-60);
        QFile commit_file(path(QStringLiteral("kolvana.commit")));
        ASSERT_TRUE(commit_file.open(QIODevice::ReadWrite));
        commit_file.setFileTime(written, QFileDevice::FileModificationTime);
        QFile a(path(QStringLiteral("a")));
        ASSERT_TRUE(a.open(QIODevice::ReadWrite));
        a.setFileTime(written.addSecs(written_after ? 30 : -30), QFileDevice::FileModificationTime);
        a.close();
        QStringList kept;
        sys::finish_commit(folder(), QStringLiteral("kolvana.commit"), [&](const QString& name, const QByteArray&) {
            kept << name;
            return true;
        });
        EXPECT_EQ(bytes(QStringLiteral("a")), written_after ? "old a" : "new a");
        EXPECT_EQ(kept, written_after ? QStringList{"a"} : QStringList{});
        EXPECT_EQ(names(), QStringList{"a"});
    }
}

} // namespace
