// Writing week files: the save of every dirty week or of one, all files of a save committed
// together (single-user edition); failures reported together.
//
//   2024,10,1                      header: week-year, week, column
//   10,1,480,"-1Meier|Kontrolle"   entry: week, day, start minute, cell string from char 5
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/folders.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "store/week_file_io.h"
#include "store/core/week_file_state.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <vector>

namespace planner {

namespace weekfiles {

namespace {

// --- writing -------------------------------------------------------------------------------

bool english() { return ui_language == QLatin1String("eng"); }

// One week file to be written.
struct PlannedFile {
    int column = 0, slot = 0, year = 0;
    QByteArray bytes;
    bool any = false; // holds an entry line
    QString name() const { return week_file_name(year, slot, column); }
};

PlannedFile plan_week_file(int column, int slot, int year)
{
    PlannedFile f{column, slot, year, {}, false};
    sys::RecordWriter out;
    out.write_record({year, slot, column});
    for (int d = 1; d <= 7; ++d)
        for (int e = 1; e <= YearRecords::max_entry; ++e) {
            const QString s = year_records(column, slot, d, e);
            if (s.isEmpty())
                break;
            // a double quote would end the quoted text early: it is written as "'"
            out.write_record({slot, d, cellstr::start_minute(s), s.mid(4).replace(u'"', u'\'')});
            f.any = true;
        }
    f.bytes = out.bytes();
    return f;
}

// The files of one save: which failed, with the first failure's error number.
struct SaveRun {
    QString folder;
    QStringList failed;
    int error = 0;
    bool held = false; // a file waits for a failed one

    void fail(int number, const QString& name)
    {
        if (failed.isEmpty())
            error = number;
        failed << name;
    }
};

// The other name forms of the week of `f` (the one-digit form, names noted by the loader).
QStringList other_names_of(const PlannedFile& f)
{
    const QString name = f.name();
    const QString old = old_week_file_name(f.year, f.slot, f.column);
    QStringList others = week_file_state().other_names.value(name);
    if (old != name && !others.contains(old))
        others << old;
    return others;
}

// Writes the new content of one planned file beside it, to be committed with the others. A
// file the loader could not read (nor copy aside) is never written over.
bool stage_planned(const PlannedFile& f, sys::FolderCommit& commit, SaveRun& run)
{
    const WeekFileState& state = week_file_state();
    const QString name = f.name();
    if (state.unread.contains(run.folder + name)) {
        run.fail(75, name);
        return false;
    }
    for (const QString& other : other_names_of(f))
        if (state.unread.contains(run.folder + other)) {
            run.fail(75, name);
            return false;
        }
    try {
        commit.stage(name, f.bytes);
    } catch (const vb::Error& e) {
        run.fail(e.number(), name);
        return false;
    }
    // another name form of this week would be read beside this one: its entries are in it now
    for (const QString& other : other_names_of(f))
        commit.remove_with(other);
    return true;
}

// The entry lines of a week file without its header, sorted.
QList<QByteArray> entry_lines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty())
        lines.removeFirst(); // the header
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The appointments (the quoted text without its kind) of lines in `a` that `b` lacks.
QSet<QByteArray> texts_only_in(const QList<QByteArray>& a, const QList<QByteArray>& b)
{
    QList<QByteArray> only;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    QSet<QByteArray> texts;
    for (const QByteArray& line : only) {
        const qsizetype quote = line.indexOf('"');
        if (quote >= 0)
            texts.insert(line.mid(quote + 3).trimmed());
    }
    return texts;
}

// The file on disk and the new content compared: the appointments it gains and loses.
struct Change {
    QSet<QByteArray> added, removed;
};

Change change_of(const PlannedFile& f, const QString& folder)
{
    QList<QByteArray> before; // none when there is no file (or none that can be read)
    try {
        QDateTime unused;
        before = entry_lines(sys::read_file(folder + f.name(), unused));
    } catch (const vb::Error&) {
    }
    const QList<QByteArray> after = entry_lines(f.bytes);
    return {texts_only_in(after, before), texts_only_in(before, after)};
}

// Reports the files a save could not write, all in one error window.
void report(const SaveRun& run)
{
    if (run.failed.isEmpty())
        return;
    QString names = run.failed.first();
    if (run.failed.size() == 2)
        names += QStringLiteral(", ") + run.failed[1];
    else if (run.failed.size() > 2)
        names += (english() ? QStringLiteral(" and %1 more") : QStringLiteral(" und %1 weitere")).arg(run.failed.size() - 1);
    report_error(run.error, QStringLiteral(" tksubs\\docsave ") + names);
}

SaveRun start_run()
{
    SaveRun run;
    run.folder = week_folder();
    try {
        if (!sys::dir_exists(run.folder))
            sys::make_dir(run.folder.chopped(1));
    } catch (const vb::Error&) {
        // each file reports what it cannot do
    }
    return run;
}

// Writes the given files together: all of them are written beside their targets first, then
// committed at once, so that a crash leaves the old set or the new one. A file that lost an
// appointment which a failed file was to gain waits, marked, for that file: the appointment
// stays on disk in its old place.
void write_files(std::vector<PlannedFile>& files, SaveRun& run)
{
    if (view_only_mark() == QLatin1String("vis")) {
        data_changed = 0;
        return;
    }
    sys::FolderCommit commit(run.folder, commit_file_name());
    std::vector<PlannedFile*> staged;
    QSet<QByteArray> not_written; // what the failed files were to gain
    for (PlannedFile& f : files) {
        if (stage_planned(f, commit, run))
            staged.push_back(&f);
        else if (files.size() > 1)
            not_written |= change_of(f, run.folder).added;
    }
    if (!not_written.isEmpty())
        for (auto it = staged.begin(); it != staged.end();) {
            if (change_of(**it, run.folder).removed.intersects(not_written)) {
                commit.drop((*it)->name());
                run.held = true;
                it = staged.erase(it);
            } else {
                ++it;
            }
        }
    QStringList not_renamed;
    try {
        commit.commit(not_renamed);
    } catch (const vb::Error& e) {
        for (const PlannedFile* f : staged)
            run.fail(e.number(), f->name());
        return;
    }
    for (const PlannedFile* f : staged) {
        const QString name = f->name();
        if (not_renamed.contains(name)) {
            run.fail(75, name);
            continue;
        }
        week_file_state().other_names.remove(name);
        // the dirty mark goes once the file holding at least one entry is on disk
        if (f->any)
            year_records(f->column, f->slot, 0, 0) = QString();
    }
}

// Writes every dirty (column, week) under its slot's week-year; a file that fails keeps its
// mark and the others are written. False when any failed (reported). `homeless` tells of a
// dirty slot outside the window, which has no file to go to.
} // namespace

namespace {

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
    for (const Week& week : first)
        if (!network::write_week_file(week.f->column, week.f->slot, week.f->year)) {
            all = false;
            not_written |= week.added;
        }
    for (const Week& week : then) {
        if (week.removed.intersects(not_written)) {
            all = false;
            continue;
        }
        all &= network::write_week_file(week.f->column, week.f->slot, week.f->year);
    }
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
