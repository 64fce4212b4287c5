// The mode of a file the program writes: a new file gets what any new file of the process
// gets (0666 less the umask), a replaced file keeps its own. In a staff's folder (its group may
// write it, others may not) what the program makes is the group's and nobody else's, whatever
// the umask. The umask is never set: it is one for the whole process, and the loader's threads
// create files meanwhile.
#include "platform/system/files.h"
#include "system_test_util.h"

#include <atomic>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<int> umask_calls{0};

mode_t set_umask(mode_t mask)
{
    return mode_t(::syscall(SYS_umask, mask));
}

} // namespace

// Every umask() of this program, the file layer's included, comes here and is counted.
extern "C" mode_t umask(mode_t mask) noexcept
{
    ++umask_calls;
    return set_umask(mask);
}

namespace {

struct ModeCase {
    mode_t umask;
    int existing; // mode of the file before, -1 when there is none
    mode_t written;
};

class FileMode : public systest::FolderTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    void TearDown() override { set_umask(before); }
    const mode_t before = set_umask(022);
};

TEST_P(FileMode, NewFilesFollowTheUmaskWhichStaysUntouched)
{
    const ModeCase& c = GetParam();
    if (c.existing >= 0) {
        put("tk.ini", "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path("tk.ini")).constData(), mode_t(c.existing)), 0);
    }
    set_umask(c.umask);
    umask_calls = 0;
    sys::write_all_atomic(path("tk.ini"), "new");
    EXPECT_EQ(umask_calls, 0);
    EXPECT_EQ(set_umask(c.umask), c.umask);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("tk.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.written);
    EXPECT_EQ(bytes("tk.ini"), QByteArray("new"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FileMode,
                         ::testing::Values(ModeCase{027, -1, 0640}, ModeCase{022, -1, 0644},
                                           ModeCase{077, -1, 0600}, ModeCase{002, -1, 0664},
                                           ModeCase{022, 0604, 0604}, ModeCase{077, 0664, 0664}));

mode_t mode_of(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

void set_mode(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }

// The modes of what the program makes in `folder`: a new file written whole, a file an older
// build left readable by others written again, a file appended to, a folder, an exclusive file.
QString made_in(const QString& folder)
{
    sys::write_all_atomic(folder + QStringLiteral("tk.ini"), "new");
    {
        QFile old(folder + QStringLiteral("reco.tkz"));
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
    }
    set_mode(folder + QStringLiteral("reco.tkz"), 0664);
    sys::write_all_atomic(folder + QStringLiteral("reco.tkz"), "new");
    sys::append_all(folder + QStringLiteral("qzinfo.txt"), "line\r\n");
    sys::make_dir(folder + QStringLiteral("daten"));
    QByteArray unique;
    const int fd = sys::create_unique(QFile::encodeName(folder + QStringLiteral("daten/x.lck")), unique);
    EXPECT_GE(fd, 0);
    sys::give_to_staff(QFile::decodeName(unique), fd);
    ::close(fd);
    return QString::number(mode_of(folder + QStringLiteral("tk.ini")), 8) + u' ' +
           QString::number(mode_of(folder + QStringLiteral("reco.tkz")), 8) + u' ' +
           QString::number(mode_of(folder + QStringLiteral("qzinfo.txt")), 8) + u' ' +
           QString::number(mode_of(folder + QStringLiteral("daten")), 8) + u' ' +
           QString::number(mode_of(QFile::decodeName(unique)), 8);
}

class StaffFolder : public systest::FolderTest {
protected:
    void TearDown() override
    {
        sys::share_with_group_of(QString());
        set_umask(before);
    }
    QString folder(const char* name, mode_t mode)
    {
        const QString f = path(QString::fromLatin1(name)) + u'/';
        EXPECT_TRUE(QDir().mkdir(f));
        set_mode(f, mode);
        return f;
    }
    const mode_t before = set_umask(022);
};

// Whatever the user's umask, the group may read and write what the program makes in a staff's
// folder, and others get nothing; a folder keeps the g+s it got from its parent. Elsewhere (a
// folder only its owner may write, one anyone may write such as /tmp, a folder outside the staff's
// where print files and backup copies go) the umask stands. The umask itself is never set.
TEST_F(StaffFolder, WhatTheProgramMakesInTheStaffsFolderIsTheGroupsAndNobodyElses)
{
    const struct {
        const char* what;
        mode_t folder_mode;
        mode_t umask;
        bool outside; // made in a folder beside the staff's
        const char* modes; // tk.ini, a file written again, an appended file, a folder, an exclusive file
    } cases[] = {
        {"a staff's folder, umask 022", 02770, 022, false, "660 660 660 2770 660"},
        {"a staff's folder, umask 077", 02770, 077, false, "660 660 660 2770 660"},
        {"a staff's folder, umask 002", 02775, 002, false, "660 660 660 2770 660"},
        {"a staff's folder without g+s, umask 027", 0770, 027, false, "660 660 660 770 660"},
        {"a folder of its owner, umask 022", 0755, 022, false, "644 664 644 755 644"},
        {"a folder anyone may write, umask 022", 01777, 022, false, "644 664 644 755 644"},
        {"a folder anyone may write, umask 077", 0777, 077, false, "600 664 600 700 600"},
        {"beside a staff's folder, umask 022", 02770, 022, true, "644 664 644 755 644"},
        {"beside a staff's folder, umask 077", 02770, 077, true, "600 664 600 700 600"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString program = folder(QByteArray("p" + QByteArray::number(++n)).constData(), c.folder_mode);
        const QString other = folder(QByteArray("o" + QByteArray::number(n)).constData(), 0755);
        set_umask(c.umask);
        umask_calls = 0;
        sys::share_with_group_of(program);
        EXPECT_EQ(made_in(c.outside ? other : program).toStdString(), c.modes);
        EXPECT_EQ(umask_calls, 0);
        EXPECT_EQ(set_umask(022), c.umask);
    }
}

// Where /proc cannot be read the umask cannot be looked at: nothing rests on it, and a user's 077
// is not widened (run in a process of its own, with an empty /proc of its own).
TEST_F(StaffFolder, WhereTheUmaskCannotBeReadItIsLeftAsItIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "hides /proc in a mount namespace of its own: needs root";
    const QString program = folder("program", 02770), other = folder("other", 0755);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            ::_exit(3);
        if (QFile::exists(QStringLiteral("/proc/self/status")))
            ::_exit(4);
        set_umask(077);
        sys::share_with_group_of(program);
        try {
            sys::write_all_atomic(program + QStringLiteral("tk.ini"), "new");
            sys::write_all_atomic(other + QStringLiteral("print.pdf"), "new");
        } catch (...) {
            ::_exit(5);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no mount namespace to be had here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(mode_of(program + QStringLiteral("tk.ini")), mode_t(0660));
    EXPECT_EQ(mode_of(other + QStringLiteral("print.pdf")), mode_t(0600));
}

} // namespace
