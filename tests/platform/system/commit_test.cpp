// Several files of one folder replaced together: nothing changes before the commit, a set
// left out or abandoned leaves no temporary file, and without a commit name no commit file
// is ever written.
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "system_test_util.h"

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

} // namespace
