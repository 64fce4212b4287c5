// Several files of one folder replaced together: nothing changes before the commit, a set
// left out or abandoned leaves no temporary file, and without a commit name no commit file
// is ever written; one file with nothing to remove needs none. A commit left by a crash is
// finished, but never over a target that changed after it.
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "system_test_util.h"

#include <QRegularExpression>

#include <functional>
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
    } cases[] = {
        {"one file, its old name form missing", {"a"}, false, 1, 1, false},
        {"one file, its old name form there", {"a"}, true, 2, 2, true},
        {"two files", {"a", "b"}, false, 3, 2, true},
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

class LeftCommitTest : public FolderCommitTest {
protected:
    // A process that stages `a` and `b`, removes `a_old` with them and ends right after its
    // commit file is written, as a crash leaves the folder.
    void crash_after_commit_file()
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sys::after_commit_file_hook() = [] { ::_exit(0); };
            sys::FolderCommit commit(folder(), QStringLiteral("kolvana.commit"));
            commit.stage(QStringLiteral("a"), "new a");
            commit.stage(QStringLiteral("b"), "new b");
            commit.remove_with(QStringLiteral("a_old"));
            QStringList failed;
            commit.commit(failed);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_TRUE(names().contains(QStringLiteral("kolvana.commit")));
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
