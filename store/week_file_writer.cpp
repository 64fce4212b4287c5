// Saving week files: every dirty week or one, the single-user files committed together (the
// core builds and commits them), failures reported together.
#include "platform/vb/vb.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "store/core/week_file_commit.h"
#include "store/week_file_io.h"

#include <QSet>

#include <vector>

namespace planner {

namespace weekfiles {

namespace {

// --- writing -------------------------------------------------------------------------------

bool english() { return ui_language == QLatin1String("eng"); }

// Reports the files a save could not write, all in one error window, and what became of a
// save left by a crash that the save met; a save of several files that such a save kept from
// being written is told with a message of its own.
void report(const SaveRun& run)
{
    dateien.report_left_commit(run.left_commit);
    if (run.failed.isEmpty() || !run.left_commit.isEmpty())
        return;
    QString names = run.failed.first();
    if (run.failed.size() == 2)
        names += QStringLiteral(", ") + run.failed[1];
    else if (run.failed.size() > 2)
        names += (english() ? QStringLiteral(" and %1 more") : QStringLiteral(" und %1 weitere")).arg(run.failed.size() - 1);
    report_error(run.error, QStringLiteral(" tksubs\\docsave ") + names);
}

// The network edition's weeks of one save, as this station changed them since it last read
// or wrote each: those that gained an appointment first; one that lost an appointment a
// failed week was to gain waits, marked. Each write merges with what other stations wrote
// and reports itself.
bool write_network_weeks(const std::vector<PlannedFile>& weeks)
{
    if (view_only_mark() == QLatin1String("vis"))
        return true;
    auto texts = [](const network::Days& a, const network::Days& b) {
        QSet<QString> only;
        for (int d = 1; d <= 7; ++d)
            for (const QString& s : a[d])
                if (!b[d].contains(s))
                    only.insert(s.mid(6)); // without start minute and kind
        return only;
    };
    struct Week {
        const PlannedFile* f;
        QSet<QString> added, removed;
    };
    std::vector<Week> first, then;
    for (const PlannedFile& f : weeks) {
        const network::Days now = network::slot_entries(f.column, f.slot), seen = network::seen(f.column, f.slot);
        Week week{&f, texts(now, seen), texts(seen, now)};
        (week.added.isEmpty() ? then : first).push_back(std::move(week));
    }
    bool all = true;
    QSet<QString> not_written;
    QList<network::Clash> clashes; // told together once every week is written
    for (const Week& week : first)
        if (!network::write_week_file(week.f->column, week.f->slot, week.f->year, &clashes)) {
            all = false;
            not_written |= week.added;
        }
    for (const Week& week : then) {
        if (week.removed.intersects(not_written)) {
            all = false;
            continue;
        }
        all &= network::write_week_file(week.f->column, week.f->slot, week.f->year, &clashes);
    }
    network::report_clashes(clashes);
    return all;
}

} // namespace

bool write_dirty_weeks(bool& homeless)
{
    homeless = false;
    std::vector<PlannedFile> files;
    for (int c = 1; c <= column_count; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w) {
            if (!year_records.is_dirty(c, w) || w == lent_week_slot)
                continue;
            const int y = week_slot_year(w);
            if (y == 0)
                homeless = true;
            else if (network::edition())
                files.push_back({c, w, y, {}, false});
            else
                files.push_back(plan_week_file(c, w, y));
        }
    if (network::edition())
        return write_network_weeks(files);
    if (files.empty())
        return true;
    SaveRun run = start_run();
    write_files(files, run);
    report(run);
    return run.failed.isEmpty() && !run.held;
}

bool write_one_week(int column, int slot, int year)
{
    if (network::edition() && view_only_mark() != QLatin1String("vis"))
        return network::write_week_file(column, slot, year);
    std::vector<PlannedFile> files{plan_week_file(column, slot, year)};
    SaveRun run = start_run();
    write_files(files, run);
    report(run);
    return run.failed.isEmpty();
}

namespace {

bool dirty_elsewhere(int column, int slot)
{
    for (int c = 1; c <= YearRecords::max_column; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w)
            if ((c != column || w != slot) && w != lent_week_slot && year_records.is_dirty(c, w))
                return true;
    return false;
}

} // namespace
} // namespace weekfiles

using namespace weekfiles;

void TksubsForm::docsave(int column, int week, int year)
{
    if (column != 0 || week != 0) {
        if (column < 1 || column > YearRecords::max_column || week < 1 || week > YearRecords::max_week) {
            report_error(9, QStringLiteral(" tksubs\\docsave"));
            return;
        }
        // a past week lent to the past-records view belongs to no file of the window
        if (week == lent_week_slot)
            return;
        // the slot's own week-year; a caller's year only for a slot outside the window
        int y = week_slot_year(week);
        if (y == 0 && year > 2000)
            y = year;
        if (y == 0) {
            report_error(9, QStringLiteral(" tksubs\\docsave"));
            return;
        }
        if (write_one_week(column, week, y) && !dirty_elsewhere(column, week))
            data_changed = 0;
        return;
    }

    Label1().caption = english() ? QStringLiteral("ending program") : QStringLiteral("Programm wird beendet !");
    if (!data_changed)
        return;
    Label1().caption = english() ? QStringLiteral("saving data") : QStringLiteral("Daten werden gespeichert !");
    bool homeless = false;
    if (write_dirty_weeks(homeless) && !homeless)
        data_changed = 0; // otherwise it stays set for what was not written
}

} // namespace planner
