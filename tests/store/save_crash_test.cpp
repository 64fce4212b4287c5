// A planner killed at any moment of its saves loses no appointment: a child process moves
// appointments between weeks and columns and saves again and again until it is killed; then
// every appointment is found at least once and every file reads back whole.
// KOLVANA_CRASH_RUNS sets the number of kills (more by hand).
#include "store/cell_string.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "store/week_file_state.h"
#include "support/planner_fixture.h"

#include <QDir>

#include <csignal>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {
namespace {

constexpr int appointments = 120;

struct Place {
    int c, w, d;
};

// A random (column, week slot, day) of the one-year window.
Place random_place(std::mt19937& rng)
{
    int w = 0;
    do
        w = int(rng() % 53) + 1;
    while (week_slot_year(w) == 0);
    return {int(rng() % 18) + 1, w, int(rng() % 7) + 1};
}

void append(const Place& p, const QString& cell)
{
    year_records(p.c, p.w, p.d, year_records.count(p.c, p.w, p.d) + 1) = cell;
    year_records(p.c, p.w, 0, 0) = QStringLiteral("1");
}

// Moves a few appointments, no week file both giving and taking, and saves.
void move_and_save(std::mt19937& rng)
{
    std::set<std::pair<int, int>> from, to;
    for (int moves = 0; moves < 3;) {
        const Place a = random_place(rng), b = random_place(rng);
        const int n = year_records.count(a.c, a.w, a.d);
        const std::pair<int, int> fa{a.c, a.w}, fb{b.c, b.w};
        if (n == 0 || fa == fb || to.count(fa) || from.count(fb))
            continue;
        const int e = int(rng() % n) + 1;
        const QString cell = year_records(a.c, a.w, a.d, e);
        for (int k = e; k < n; ++k)
            year_records(a.c, a.w, a.d, k) = year_records(a.c, a.w, a.d, k + 1).value();
        year_records(a.c, a.w, a.d, n) = QString();
        year_records(a.c, a.w, 0, 0) = QStringLiteral("1");
        append(b, cell);
        from.insert(fa);
        to.insert(fb);
        ++moves;
    }
    data_changed = -1;
    tksubs.docsave(0, 0, 0);
}

class SaveCrashTest : public PlannerTest {};

TEST_F(SaveCrashTest, KilledDuringSavesEveryAppointmentIsFoundAndEveryFileReads)
{
    set_today(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    QDir().mkpath(data_folder);
    dateien.datladen(QString());
    std::mt19937 rng(20240306);
    for (int k = 0; k < appointments; ++k)
        append(random_place(rng), cellstr::start_text(480 + k % 40 * 15) + QStringLiteral("-1P%1|ä").arg(k));
    data_changed = -1;
    tksubs.docsave(0, 0, 0);
    ASSERT_TRUE(errors.empty());

    const int runs = qEnvironmentVariableIntValue("KOLVANA_CRASH_RUNS") > 0 ? qEnvironmentVariableIntValue("KOLVANA_CRASH_RUNS") : 30;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                std::mt19937 moves(unsigned(run) * 7919u + 1u);
                for (;;)
                    move_and_save(moves);
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(useconds_t(1000 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        dateien.datladen(QString());
        EXPECT_TRUE(week_file_state().damaged.isEmpty()) << week_file_state().damaged.join(u' ').toStdString();
        EXPECT_TRUE(week_file_state().unread.isEmpty());
        std::vector<int> found(appointments);
        for (int c = 1; c <= 18; ++c)
            for (int w = 1; w <= 53; ++w)
                for (int d = 1; d <= 7; ++d)
                    for (int e = 1; e <= year_records.count(c, w, d); ++e) {
                        const QString cell = year_records(c, w, d, e);
                        ++found[std::size_t(cell.mid(7, cell.indexOf(u'|') - 7).toInt())];
                    }
        for (int k = 0; k < appointments; ++k)
            ASSERT_GE(found[std::size_t(k)], 1) << "P" << k << " lost";
    }
}

} // namespace
} // namespace planner::test
