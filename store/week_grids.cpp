// Conversions between the day lists of the year store and the slot grids of the week view
// and the weekday view, and the slot status of the opening hours.
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/week_grid.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace planner {

using namespace weekgrid;

namespace {

// Column c, day d of the week grid is the target place_day writes into, the same cells rebuild_day
// empties.
void build_day(int week, int d, int c)
{
    place_day(c, week, d, [&](int n) -> QString& { return week_records(c, d, n); });
}

} // namespace

void TksubsForm::docnachpw(int week)
{
    const auto build = [week](int c) {
        for (int d = 1; d <= 7; ++d)
            build_day(week, d, c);
    };
    trap(QStringLiteral(" tksubs\\docnachpw"), [&] {
        week_records.reset();
        // The shown group's columns are built now; the others the first time anything
        // reaches them (another group shown, the day overview, a search, a move ...).
        std::vector<int> later;
        for (int c = 1; c <= column_count; ++c) {
            // Columns come in threes: column 5 gives (5 - 1) / 3 + 1 = 2, so it is built now only
            // while group 2 is shown.
            if ((c - 1) / 3 + 1 == current_group)
                build(c);
            else
                later.push_back(c);
        }
        // built later on the slot grid of now, as if built now
        const int length = day_grid(1), start = day_grid(2);
        week_records.defer(later, [build, length, start](int c) {
            trap(QStringLiteral(" tksubs\\docnachpw"), [&] {
                // Grid restores the grid values that were current at the deferred call when the
                // lambda is left, also when it is left by an exception.
                struct Grid {
                    int length, start;
                    ~Grid() { day_grid(1) = length, day_grid(2) = start; }
                } now{day_grid(1), day_grid(2)};
                day_grid(1) = length;
                day_grid(2) = start;
                build(c);
            });
        });
    });
}

void TksubsForm::docnachpw2(int week, int day, int view_week)
{
    trap(QStringLiteral(" tksubs\\docnachpw2"), [&] {
        const int first = (weekday_view_group - 1) * 3 + 1;
        for (int c = first; c <= first + 2; ++c)
            for (int e = 1; e <= YearRecords::max_entry; ++e) {
                const QString s = year_records(c, week, day, e);
                // The first empty entry ends the list, so entries after a gap are not shown;
                // doc_aufrücken closes such gaps.
                if (s.isEmpty())
                    break;
                const int n = vb::cint(slot_position(cellstr::start_minute(s)));
                // Starts that map outside slots 0..max_slot are skipped instead of being written
                // past the grid.
                if (n < 0 || n > max_slot)
                    continue;
                auto slot_at = [&](int k) -> QString& { return week_records2(c, view_week, k); };
                place(slot_at(n), slot_minute(n), s, s);
                place_continuations(slot_at, n, s);
            }
    });
}

void TksubsForm::pwnachdoc(int week, int day, int column)
{
    trap(QStringLiteral(" tksubs\\pwnachdoc"), [&] {
        write_day(column, week, day, [&](int n) { return QString(week_records(column, day, n)); });
    });
}

void TksubsForm::rebuild_day(int week, int day, int column)
{
    trap(QStringLiteral(" tksubs\\docnachpw"), [&] {
        for (int n = 0; n <= max_slot; ++n)
            week_records(column, day, n) = QString();
        build_day(week, day, column);
    });
}

void TksubsForm::doc_aufrücken(int column, int week, int day)
{
    int k = 0;
    for (int e = 1; e <= YearRecords::max_entry; ++e) {
        const QString s = year_records(column, week, day, e);
        if (s.isEmpty())
            continue;
        // k never exceeds e, so no move overwrites an unread entry: entries at 2 and 4 go to 1 and
        // 2, in order.
        if (++k != e) {
            year_records(column, week, day, k) = s;
            year_records(column, week, day, e) = QString();
        }
    }
}

void TksubsForm::write_sz()
{
    slot_status.reset();
    const int start = day_grid(2);
    const int length = day_grid(1);
    // 08:00 to 17:00 in 15-minute slots gives (1020 - 480) / 15 + 1 = 37 slots, the last starting
    // at day end.
    const int last = int(std::floor((day_grid(3) - start) / day_grid(1))) + 1;
    auto position = [&](int d, int f) { return double(opening_hours(d, f) - start) / length + 1; };
    for (int d = 1; d <= 7; ++d) {
        for (int n = 1; n <= last; ++n)
            slot_status(d, n) = 6;
        // Fields 5-6 and 7-8 hold two opening ranges; with 480 to 720, position gives 1 and 17, so
        // slots 1 to 16 turn from 6 to 0 and the slot at closing stays 6.
        for (int f : {5, 7}) {
            double a = position(d, f);
            double e = 0;
            if (a < 0)
                a = 0;
            else
                e = position(d, f + 1) - 1;
            for (double k = a; k <= e; k += 1)
                slot_status(d, vb::cint(k)) = 0;
        }
    }
}

} // namespace planner
