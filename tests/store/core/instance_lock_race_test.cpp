// Starts racing for the single-user edition's lock, several at once on one data folder, each
// standing still before every flock(), some killed while they start or hold it: never two
// planners at once. On a file system with hard links, and on one without them and without
// renameat2's RENAME_NOREPLACE, where the lock file is made at its name and locked afterwards.
#include "flock_shim.h"
#include "planner_processes.h"
#include "support/process_ids.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <memory>
#include <vector>
#include <sys/syscall.h>

namespace planner::test {
namespace {

using shim::random_ms;
using shim::without_links_and_renameat2;

enum class Links { there, missing };

class RacingStarts : public PlannerFolder, public ::testing::WithParamInterface<Links> {
protected:
    // A start racing the others, 0-100 ms after the round began: it tells "won" once it holds the
    // lock and the referee's file
    // (tried for 100 ms: a killed planner's files close a moment apart), "two at once" when it
    // holds the lock and another still holds the referee's, else "refused". A winner holds both
    // for 100-300 ms and ends normally, unless it is killed first.
    std::unique_ptr<Process> racer(uid_t user, const QString& referee) const
    {
        const Links links = GetParam();
        return std::make_unique<Process>(user, [=](Process& p) {
            if (links == Links::missing && !without_links_and_renameat2()) {
                p.tell("no filter");
                return;
            }
            shim::flock_stall() = {30, 50};
            ::usleep(useconds_t(random_ms(0, 100)) * 1000); // started by hand, a moment apart
            if (start_here() != "taken") {
                p.tell("refused");
                return;
            }
            const int fd = ::open(QFile::encodeName(referee).constData(), O_RDWR | O_CLOEXEC);
            bool alone = false;
            for (int tries = 0; tries < 100 && !(alone = ::syscall(SYS_flock, fd, LOCK_EX | LOCK_NB) == 0); ++tries)
                ::usleep(1000);
            p.tell(alone ? "won" : "two at once");
            ::usleep(useconds_t(random_ms(100, 300)) * 1000);
            ::close(fd);
            std::exit(0);
        });
    }
};

TEST_P(RacingStarts, NeverRunTwoAtOnce)
{
    const QString referee = program + QStringLiteral("referee");
    {
        QFile f(referee);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(referee).constData(), 0666), 0);
    if (GetParam() == Links::missing) {
        // the filter as the racers have it: no link, no renameat2, and the lock still made
        Process probe(anna, [](Process& p) {
            QByteArray linked = "x";
            if (without_links_and_renameat2()) {
                const bool link_fails = ::link("/nonexistent", "/nonexistent2") != 0 && errno == EPERM;
                // the C library tells a missing renameat2() as EINVAL
                const bool rename_fails = ::renameat2(AT_FDCWD, "/nonexistent", AT_FDCWD, "/nonexistent2",
                                                      RENAME_NOREPLACE) != 0 && (errno == ENOSYS || errno == EINVAL);
                linked = link_fails && rename_fails ? start_here() : QByteArray("not refused");
            }
            p.tell(linked);
        });
        const QByteArray made = probe.note();
        if (made == "x")
            GTEST_SKIP() << "no seccomp filter can be installed here";
        ASSERT_EQ(made, "taken");
    }
    constexpr int rounds = 40;
    int doubles = 0, wins = 0, killed = 0;
    for (int round = 0; round < rounds; ++round) {
        // each round begins at the lock a killed planner left (written so where the last ended
        // normally)
        if (!QFileInfo::exists(lock_path()))
            write_lock(this_computers_owner(gone_pid()), bert);
        // 5-6 starts; about half are killed at a random moment in the round's first 400 ms
        const int count = random_ms(5, 6);
        std::vector<std::unique_ptr<Process>> racers;
        std::vector<std::pair<int, std::size_t>> kills;
        for (int i = 0; i < count; ++i) {
            racers.push_back(racer(i % 2 ? anna : bert, referee));
            if (random_ms(0, 1))
                kills.emplace_back(random_ms(0, 400), racers.size() - 1);
        }
        std::sort(kills.begin(), kills.end());
        int waited = 0;
        for (const auto& [at, which] : kills) {
            ::usleep(useconds_t(at - waited) * 1000);
            waited = at;
            racers[which]->kill(false);
            ++killed;
        }
        for (const auto& r : racers) {
            const QByteArray note = r->note();
            ASSERT_NE(note, "no filter");
            ASSERT_NE(note, "no user");
            doubles += note == "two at once";
            wins += note == "won";
        }
    }
    RecordProperty("wins", wins);
    EXPECT_EQ(doubles, 0) << "in " << rounds << " rounds with " << wins << " wins and " << killed << " kills";
    EXPECT_GE(wins, rounds / 2) << "too few starts won to tell anything";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, RacingStarts, ::testing::Values(Links::there, Links::missing),
                         [](const ::testing::TestParamInfo<Links>& info) {
                             return std::string(info.param == Links::there ? "WithHardLinks"
                                                                           : "WithoutHardLinksAndRenameat2");
                         });

} // namespace
} // namespace planner::test

namespace planner::test {
namespace {

using LockedLate = PlannerFolder;

// Where the lock file is made at its name (no hard links, no renameat2), a start standing still
// between making and locking it for longer than a judge waits for an owner has its file taken for
// left by a start beside it. It learns so once it holds the file (no longer at its name), and is
// refused by the other's lock: never two at once.
TEST_F(LockedLate, AFileMadeAtItsNameAndLockedLateIsHeldByOneStartOnly)
{
    const auto slow = shim::start_paused_before_its_lock(anna);
    const QByteArray made = slow->note();
    if (made == "no filter")
        GTEST_SKIP() << "no seccomp filter can be installed here";
    ASSERT_EQ(made, "made");
    Planner quick(bert);
    EXPECT_EQ(quick.outcome, "taken");
    slow->say('g');
    EXPECT_EQ(slow->note(), "refused");
    EXPECT_EQ(owner_pid(lock_path()), quick.pid);
    EXPECT_TRUE(held(lock_path()));
}

} // namespace
} // namespace planner::test
