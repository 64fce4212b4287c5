// The mode of a file the program writes: a new file gets what any new file of the process
// gets (0666 less the umask), a replaced file keeps its own. In a staff's folder (its group may
// write it, others may not) what the program makes is the group's and nobody else's, whatever
// the umask. The umask is never set: it is one for the whole process, and the loader's threads
// create files meanwhile.
#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "support/killed_at_mode_change.h"
#include "support/refused_call.h"
#include "system_test_util.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

#include <dirent.h>
#include <grp.h>
#include <sched.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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
    EXPECT_TRUE(sys::give_to_staff(QFile::decodeName(unique), fd, 0600));
    ::close(fd);
    return QString::number(mode_of(folder + QStringLiteral("tk.ini")), 8) + u' ' +
           QString::number(mode_of(folder + QStringLiteral("reco.tkz")), 8) + u' ' +
           QString::number(mode_of(folder + QStringLiteral("qzinfo.txt")), 8) + u' ' +
           QString::number(mode_of(folder + QStringLiteral("daten")), 8) + u' ' +
           QString::number(mode_of(QFile::decodeName(unique)), 8);
}

// Makes what the program makes in the staff's folder `program` (made_in) in a child process that
// first becomes another user (`become`, false when it cannot) and works with umask 077; the
// child's exit status, 0 when it made everything.
int made_by_child(const QString& program, const std::function<bool()>& become)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!become())
            ::_exit(3);
        set_umask(077);
        sys::share_with_group_of(program);
        try {
            made_in(program);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives `folder` an access ACL: its owner, the user 4711, its group and the mask everything,
// others nothing.
bool set_access_acl(const QString& folder)
{
    const auto entry = [](quint16 tag, quint16 perm, quint32 id) {
        QByteArray e(8, 0);
        std::memcpy(e.data(), &tag, 2);
        std::memcpy(e.data() + 2, &perm, 2);
        std::memcpy(e.data() + 4, &id, 4);
        return e;
    };
    const quint32 version = 2, none = 0xffffffff;
    QByteArray acl(reinterpret_cast<const char*>(&version), 4);
    acl += entry(0x01, 7, none) + entry(0x02, 7, 4711) + entry(0x04, 7, none) + entry(0x10, 7, none) + entry(0x20, 0, none);
    return ::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_access", acl.constData(),
                      size_t(acl.size()), 0) == 0;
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
        bool acl;     // the folder has an access ACL that names another user
        mode_t umask;
        bool outside; // made in a folder beside the staff's
        const char* modes; // tk.ini, a file written again, an appended file, a folder, an exclusive file
    } cases[] = {
        {"a staff's folder, umask 022", 02770, false, 022, false, "660 660 660 2770 660"},
        {"a staff's folder, umask 077", 02770, false, 077, false, "660 660 660 2770 660"},
        {"a staff's folder, umask 002", 02775, false, 002, false, "660 660 660 2770 660"},
        {"a staff's folder without g+s, umask 027", 0770, false, 027, false, "660 660 660 770 660"},
        {"a folder of its owner, umask 022", 0755, false, 022, false, "644 664 644 755 644"},
        {"a folder anyone may write, umask 022", 01777, false, 022, false, "644 664 644 755 644"},
        {"a folder anyone may write, umask 077", 0777, false, 077, false, "600 664 600 700 600"},
        {"beside a staff's folder, umask 022", 02770, false, 022, true, "644 664 644 755 644"},
        {"beside a staff's folder, umask 077", 02770, false, 077, true, "600 664 600 700 600"},
        // its group bits are the ACL's mask, not what the group may do
        {"a folder with an access ACL, umask 022", 02770, true, 022, false, "644 664 644 2755 644"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString program = folder(QByteArray("p" + QByteArray::number(++n)).constData(), c.folder_mode);
        const QString other = folder(QByteArray("o" + QByteArray::number(n)).constData(), 0755);
        if (c.acl) {
            ASSERT_TRUE(set_access_acl(program)) << std::strerror(errno);
        }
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

// Modes and groups of everything under `folder`, one "name mode group" each, sorted; the random
// part of a name made unique is "~XXXXX".
QString modes_under(const QString& folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(it.filePath()).constData(), &st);
        QString name = it.filePath().mid(folder.size());
        name.replace(QRegularExpression(QStringLiteral("\\.~[A-Za-z0-9]{5}$")), QStringLiteral(".~XXXXX"));
        all << name + u' ' + QString::number(st.st_mode & 07777, 8) + u' ' + QString::number(st.st_gid);
    }
    all.sort();
    return all.join(u'|');
}

// In a staff's folder without g+s that others may pass through, what a user makes takes the
// folder's group, never the user's primary group, which an outsider may share (as "users" on
// several systems): with umask 077 that outsider reads and lists nothing of it. A user who may
// write the folder but is no member of its group keeps what they make to themselves.
TEST_F(StaffFolder, WhatAUserMakesIsOpenedToTheFoldersGroupNotToTheirPrimaryGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "makes files as made-up users and looks as one outside the group: needs root";
    constexpr gid_t staff = 61010, users = 61100;
    constexpr uid_t member = 61011, outsider = 61012, owner = 61013;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const struct {
        const char* what;
        uid_t user;
        bool in_staff;
        uid_t folder_owner;
        const char* modes;
    } cases[] = {
        {"a member of the folder's group", member, true, 0,
         "daten 770 61010|daten/x.lck.~XXXXX 660 61010|qzinfo.txt 660 61010|reco.tkz 660 61010|tk.ini 660 61010"},
        {"the folder's owner, no member of its group", owner, false, owner,
         "daten 700 61100|daten/x.lck.~XXXXX 600 61100|qzinfo.txt 600 61100|reco.tkz 600 61100|tk.ini 600 61100"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString program = folder(QByteArray("p" + QByteArray::number(++n)).constData(), 0775);
        ASSERT_EQ(::chown(QFile::encodeName(program).constData(), c.folder_owner, staff), 0);
        const auto as = [](uid_t user, bool in_staff) {
            const gid_t groups[] = {staff};
            return ::setgroups(in_staff ? 1 : 0, groups) == 0 && ::setgid(users) == 0 && ::setuid(user) == 0;
        };
        ASSERT_EQ(made_by_child(program, [&] { return as(c.user, c.in_staff); }), 0);
        EXPECT_EQ(modes_under(program).toStdString(), c.modes);

        // the outsider, of the user's primary group: the number of files read and folders listed
        QStringList paths{program + QStringLiteral("daten")};
        for (const char* file : {"tk.ini", "reco.tkz", "qzinfo.txt"})
            paths << program + QLatin1String(file);
        const pid_t look = ::fork();
        ASSERT_GE(look, 0);
        if (look == 0) {
            if (!as(outsider, false))
                ::_exit(99);
            int seen = 0;
            for (const QString& p : paths) {
                const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY);
                char byte;
                if (fd >= 0 && (QFileInfo(p).isDir() ? ::opendir(QFile::encodeName(p).constData()) != nullptr
                                                     : ::read(fd, &byte, 1) >= 0))
                    ++seen;
            }
            ::_exit(seen);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(look, &status, 0), look);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "read or listed by the outsider";
    }
}

// Giving what a user makes the folder's group takes no root, only a member of that group: in a
// folder of a group the user has besides their primary one, without g+s, what they make is that
// group's and the staff's mode's (umask 077). Run as the user running the tests where they have
// such a group, else as root by a made-up member.
TEST_F(StaffFolder, AMemberGivesWhatTheyMakeTheFoldersGroupWithoutRoot)
{
    constexpr gid_t made_up_staff = 61010, made_up_primary = 61100;
    constexpr uid_t made_up_member = 61011;
    gid_t staff = made_up_staff;
    if (::geteuid() != 0) {
        std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
        const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == groups.end())
            GTEST_SKIP() << "needs a group besides the primary one to give a folder to (this user has none), or root "
                            "to make a user who has one";
        staff = *other;
    }
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString program = folder("program", 0770);
    ASSERT_EQ(::chown(QFile::encodeName(program).constData(), uid_t(-1), staff), 0) << std::strerror(errno);
    set_mode(program, 0770); // no g+s: a new file gets the user's primary group
    ASSERT_EQ(made_by_child(program,
                            [] {
                                const gid_t groups[] = {made_up_staff};
                                return ::geteuid() != 0 || (::setgroups(1, groups) == 0 &&
                                                            ::setgid(made_up_primary) == 0 &&
                                                            ::setuid(made_up_member) == 0);
                            }),
              0);
    const QString g = QString::number(staff);
    EXPECT_EQ(modes_under(program).toStdString(),
              QStringLiteral("daten 770 %1|daten/x.lck.~XXXXX 660 %1|qzinfo.txt 660 %1|reco.tkz 660 %1|tk.ini 660 %1")
                  .arg(g)
                  .toStdString());
}

// A kill right before what the program makes in the staff's folder is given its mode or group
// leaves nothing wider than its owner's alone (even with umask 000), and no folder at the
// folder's name that the rest of the staff could not use; what a kill left of a folder goes when
// the folder is made again a minute later.
TEST_F(StaffFolder, AKillBeforeTheStaffsModeLeavesNothingWiderAndNoFolderShut)
{
    const QString program = folder("program", 02770);
    sys::share_with_group_of(program);
    const struct {
        const char* what;
        std::function<void()> make;
        const char* left;
    } cases[] = {
        {"a file written whole", [&] { sys::write_all_atomic(program + QStringLiteral("tk.ini"), "new"); },
         "tk.ini.~XXXXX 600"},
        {"a file appended to", [&] { sys::append_all(program + QStringLiteral("qzinfo.txt"), "line\r\n"); },
         "qzinfo.txt 600"},
        {"a folder", [&] { sys::make_dir(program + QStringLiteral("daten")); }, "daten.~XXXXX 2700"},
    };
    QDir(program).removeRecursively();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkdir(program));
        set_mode(program, 02770);
        EXPECT_TRUE(modekill::killed_at_mode_change(c.make, 0)) << "not killed at a mode change";
        EXPECT_EQ(modes_under(program).remove(QRegularExpression(QStringLiteral(" \\d+(?=\\||$)"))).toStdString(), c.left);
        if (QByteArray(c.what) != "a folder") {
            ASSERT_TRUE(QDir(program).removeRecursively());
        }
    }
    // made again: the folder, and what the kill left is gone once it is a minute old
    const QString left = QDir(program).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    sys::make_dir(program + QStringLiteral("daten"));
    EXPECT_EQ(mode_of(program + QStringLiteral("daten")), mode_t(02770));
    ASSERT_TRUE(QDir().rmdir(program + QStringLiteral("daten")));
    const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(program + left).constData(), old, 0), 0);
    sys::make_dir(program + QStringLiteral("daten"));
    EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"daten"});
    EXPECT_EQ(mode_of(program + QStringLiteral("daten")), mode_t(02770));
}

// Sets the modification time of `path` (not of a link's target) `seconds` back.
void age(const QString& path, int seconds)
{
    const timespec then[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), then, AT_SYMLINK_NOFOLLOW), 0) << path.toStdString();
}

// A folder made beside others clears only what a kill left of the planner's own making: an
// empty folder of its name form, a minute old. An administrator's empty folder of a name alike
// stays, and so do a fresh one (a station making it now) and one that holds something.
TEST_F(StaffFolder, AFolderMadeClearsOnlyThePlannersOwnEmptyFoldersLeftBesideIt)
{
    const QString program = folder("program", 02770);
    sys::share_with_group_of(program);
    const struct {
        const char* name;
        int age_s;
        bool full;
        bool stays;
    } cases[] = {
        {"daten.backup", 120, false, true},  {"Archiv.202601", 120, false, true}, {"export.Maerz1", 120, false, true},
        {"daten.~Ab12C", 120, false, false}, {"daten.~Cd34E", 0, false, true},    {"daten.~Ef56G", 120, true, true},
    };
    for (const auto& c : cases) {
        const QString left = program + QLatin1String(c.name);
        ASSERT_TRUE(QDir().mkdir(left));
        if (c.full) {
            QFile kept(left + QStringLiteral("/2026-11_01.tkx"));
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        }
        age(left, c.age_s);
    }
    sys::make_dir(program + QStringLiteral("daten"));
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo(program + QLatin1String(c.name)).isDir(), c.stays) << c.name;
    EXPECT_EQ(mode_of(program + QStringLiteral("daten")), mode_t(02770));
}

// Where the system has no rename that never replaces (an older kernel) or a sandbox refuses it,
// a folder is still made in the staff's folder, with the staff's mode: in a process whose
// seccomp filter answers renameat2 with ENOSYS, or with EPERM.
TEST_F(StaffFolder, AFolderIsMadeWhereTheRenameThatNeverReplacesIsMissingOrRefused)
{
    const QString program = folder("program", 02770);
    for (const int error : {ENOSYS, EPERM}) {
        SCOPED_TRACE(std::strerror(error));
        const QString made = program + QStringLiteral("daten-%1").arg(error);
        const int code = refused::exit_code_refusing(__NR_renameat2, error, [&] {
            // the system call is answered as a sandbox answers it (the C library may make ENOSYS
            // its EINVAL of a flag it does not know)
            if (::syscall(__NR_renameat2, AT_FDCWD, "/nonexistent-a", AT_FDCWD, "/nonexistent-b", RENAME_NOREPLACE) == 0
                || errno != error)
                return 2;
            sys::share_with_group_of(program);
            try {
                sys::make_dir(made);
            } catch (const vb::Error& e) {
                return 10 + e.number() % 90;
            }
            return 0;
        });
        if (code == refused::no_filter)
            GTEST_SKIP() << "no seccomp filter can be set here";
        ASSERT_EQ(code, 0) << "10 + the error number: the folder was not made";
        EXPECT_EQ(mode_of(made), mode_t(02770));
        EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter(QStringLiteral(".~")),
                  QStringList());
    }
}

// What cannot be given the staff's mode (a share or a sandbox that refuses the change) is a
// write that failed, told as one: nothing is written that the rest of the staff could not go on
// with.
TEST_F(StaffFolder, WhatCannotBeGivenTheStaffsModeIsAFailedWrite)
{
    const QString program = folder("program", 02770);
    const struct {
        const char* what;
        std::function<void()> write;
        const char* file;
    } cases[] = {
        {"a file appended to", [&] { sys::append_all(program + QStringLiteral("qzinfo.txt"), "line\r\n"); }, "qzinfo.txt"},
        {"a file written whole", [&] { sys::write_all_atomic(program + QStringLiteral("tk.ini"), "new"); }, "tk.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int code = refused::exit_code_refusing(__NR_fchmod, EPERM, [&] {
            sys::share_with_group_of(program);
            try {
                c.write();
            } catch (const vb::Error& e) {
                return 10 + e.number() % 90;
            }
            return 0;
        });
        if (code == refused::no_filter)
            GTEST_SKIP() << "no seccomp filter can be set here";
        EXPECT_EQ(code, 10 + 70) << "not told as a failed write (0: written)";
        QFile file(program + QLatin1String(c.file));
        EXPECT_TRUE(!file.exists() || (file.open(QIODevice::ReadOnly) && file.readAll().isEmpty())) << c.file;
    }
}

} // namespace
