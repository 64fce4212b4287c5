#pragma once
// A planner killed at random moments of its saves. A child process books appointments and
// moves others between weeks and columns (one save may take an appointment out of a week file
// and book another into it), saving after every few changes, until it is killed; then the
// next start reads the folder. Used by the suite and by the longer run by hand
// (bench/save_kills).
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "store/core/week_file_state.h"

#include <QHash>
#include <QString>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace planner::savekills {

// Appointments in the store before the kills; each is to be found exactly once after each.
constexpr int appointments = 120;

struct Place {
    int c, w, d;
};

// A random (column, week slot, day) of the one-year window.
inline Place random_place(std::mt19937& rng)
{
    int w = 0;
    do
        w = int(rng() % 53) + 1;
    while (week_slot_year(w) == 0);
    return {int(rng() % 18) + 1, w, int(rng() % 7) + 1};
}

inline void append(const Place& p, const QString& cell)
{
    year_records(p.c, p.w, p.d, year_records.count(p.c, p.w, p.d) + 1) = cell;
    year_records(p.c, p.w, 0, 0) = QStringLiteral("1");
}

// An appointment "P<n>" (in the store from the start) or a booking "B<n>" of the child.
inline QString cell(QChar kind, int n) { return cellstr::start_text(480 + n % 40 * 15) + QStringLiteral("-1%1%2|ä").arg(kind).arg(n); }

// The store of `appointments`, saved.
inline void fill_store(std::mt19937& rng)
{
    for (int k = 0; k < appointments; ++k)
        append(random_place(rng), cell(u'P', k));
    data_changed = -1;
    tksubs.docsave(0, 0, 0);
}

// Moves a few appointments, books one into a week an appointment left and marks another week
// changed without changing it, then saves.
inline void move_book_and_save(std::mt19937& rng, int& bookings)
{
    for (int moves = 0; moves < 3;) {
        const Place a = random_place(rng), b = random_place(rng);
        const int n = year_records.count(a.c, a.w, a.d);
        if (n == 0 || (a.c == b.c && a.w == b.w))
            continue;
        const int e = int(rng() % n) + 1;
        const QString moved = year_records(a.c, a.w, a.d, e);
        for (int k = e; k < n; ++k)
            year_records(a.c, a.w, a.d, k) = year_records(a.c, a.w, a.d, k + 1).value();
        year_records(a.c, a.w, a.d, n) = QString();
        year_records(a.c, a.w, 0, 0) = QStringLiteral("1");
        append(b, moved);
        if (moves == 0)
            append(a, cell(u'B', bookings++));
        ++moves;
    }
    // a week written back as it is, as after a booking made and deleted again
    for (;;) {
        const Place p = random_place(rng);
        if (year_records.count(p.c, p.w, p.d) > 0) {
            year_records(p.c, p.w, 0, 0) = QStringLiteral("1");
            break;
        }
    }
    data_changed = -1;
    tksubs.docsave(0, 0, 0);
}

struct Outcome {
    bool killed = false; // the child was still saving when it was killed
    int lost = 0, doubled = 0; // appointments of the start found never, or more than once
    int bookings_doubled = 0;
    bool damaged = false; // the next start found a file it could not read whole
};

// One child saving from the store as it is, killed after `delay_us`; then the folder loaded.
// Run k books "B<k * 1000>" on.
inline Outcome kill_once(int run, unsigned seed, unsigned delay_us)
{
    Outcome out;
    const pid_t child = ::fork();
    if (child < 0)
        return out;
    if (child == 0) {
        try {
            std::mt19937 rng(seed);
            int bookings = run * 1000;
            for (;;)
                move_book_and_save(rng, bookings);
        } catch (...) {
        }
        ::_exit(1);
    }
    ::usleep(delay_us);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    out.killed = WIFSIGNALED(status);

    dateien.datladen(QString());
    out.damaged = !week_file_state().damaged.isEmpty() || !week_file_state().unread.isEmpty();
    std::vector<int> found(appointments);
    QHash<int, int> booked;
    for (int c = 1; c <= 18; ++c)
        for (int w = 1; w <= 53; ++w)
            for (int d = 1; d <= 7; ++d)
                for (int e = 1; e <= year_records.count(c, w, d); ++e) {
                    const QString s = year_records(c, w, d, e);
                    const int n = s.mid(7, s.indexOf(u'|') - 7).toInt();
                    if (s[6] == u'P' && n < appointments)
                        ++found[std::size_t(n)];
                    else if (s[6] == u'B')
                        ++booked[n];
                }
    for (int k : found) {
        out.lost += k == 0;
        out.doubled += k > 1;
    }
    for (int k : booked)
        out.bookings_doubled += k > 1;
    return out;
}

} // namespace planner::savekills
