// The mode of a file the program writes: a new file gets what any new file of the process
// gets (0666 less the umask), a replaced file keeps its own. The umask is read, never set on
// the way: it is one for the whole process, and the loader's threads create files meanwhile.
#include "platform/system/files.h"
#include "system_test_util.h"

#include <atomic>

#include <sys/stat.h>
#include <sys/syscall.h>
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

} // namespace
