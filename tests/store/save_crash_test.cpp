// A planner killed at any moment of its saves loses no appointment and doubles none: a child
// process moves appointments between weeks and columns and books new ones, saving again and
// again until it is killed; then every appointment is found exactly once and every file
// reads back whole. KOLVANA_CRASH_RUNS sets the number of kills; bench/save_kills runs more.
#include "support/planner_fixture.h"
#include "support/save_kills.h"

#include <QDir>

namespace planner::test {
namespace {

class SaveCrashTest : public PlannerTest {};

TEST_F(SaveCrashTest, KilledDuringSavesEveryAppointmentIsFoundOnceAndEveryFileReads)
{
    set_today(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    QDir().mkpath(data_folder);
    dateien.datladen(QString());
    std::mt19937 rng(20240306);
    savekills::fill_store(rng);
    ASSERT_TRUE(errors.empty());

    const int runs = qEnvironmentVariableIntValue("KOLVANA_CRASH_RUNS") > 0 ? qEnvironmentVariableIntValue("KOLVANA_CRASH_RUNS") : 40;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const savekills::Outcome out = savekills::kill_once(run, unsigned(run) * 7919u + 1u, unsigned(1000 + rng() % 20000));
        ASSERT_TRUE(out.killed) << "the saving child stopped by itself";
        EXPECT_FALSE(out.damaged);
        ASSERT_EQ(out.lost, 0);
        ASSERT_EQ(out.doubled, 0);
        ASSERT_EQ(out.bookings_doubled, 0);
    }
}

} // namespace
} // namespace planner::test
