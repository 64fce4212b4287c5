// Kills during saves, as many as asked for: a child process moves appointments between weeks
// and columns and books new ones, saving again and again, and is killed at a random moment;
// then the folder is loaded as the next start loads it and every appointment of the start
// is counted. Prints the kills and how many left an appointment lost or doubled.
// Usage: bench_save_kills [kills] [folder]   (default: 1000 kills, a temporary folder)
#include "platform/calendar/calendar.h"
#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "store/tksubs.h"
#include "../tests/support/save_kills.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace planner;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int kills = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir temp;
    const QString where = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    reset_model();
    cal::set_now(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    sys::set_program_folder(where);
    sys::share_with_group_of(where); // as the planner's start-up: a staff's folder is shared
    program_folder = sys::program_folder();
    data_folder = sys::data_folder();
    QDir(data_folder).removeRecursively();
    QDir().mkpath(data_folder);
    tksubs.init_basic();
    dateien.datladen(QString());
    std::mt19937 rng(20240306);
    savekills::fill_store(rng);

    // a kill counts when it lost or doubled more than the kills before it had (the store goes
    // on from what each kill left)
    int killed = 0, lost = 0, doubled = 0, bookings_doubled = 0, damaged = 0;
    savekills::Outcome before;
    for (int run = 0; run < kills; ++run) {
        const savekills::Outcome out = savekills::kill_once(run, unsigned(run) * 7919u + 1u, unsigned(1000 + rng() % 20000));
        killed += out.killed;
        lost += out.lost > before.lost;
        doubled += out.doubled > before.doubled;
        bookings_doubled += out.bookings_doubled > before.bookings_doubled;
        damaged += out.damaged;
        if (out.lost > before.lost || out.doubled > before.doubled || out.bookings_doubled > before.bookings_doubled || out.damaged)
            std::printf("kill %d: %d lost, %d doubled, %d bookings doubled%s\n", run, out.lost, out.doubled,
                        out.bookings_doubled, out.damaged ? ", damaged file" : "");
        before = out;
    }
    std::printf("%d kills during saves (%d runs): %d lost an appointment, %d doubled one, %d doubled a booking, "
                "%d left a damaged file\n",
                killed, kills, lost, doubled, bookings_doubled, damaged);
    return lost || doubled || bookings_doubled || damaged ? 1 : 0;
}
