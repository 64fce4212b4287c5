// Writing week files of the single-user edition: every file of a save written beside its
// target, then all committed together.
//
//   2024,10,1                      header: week-year, week, column
//   10,1,480,"-1Meier|Kontrolle"   entry: week, day, start minute, cell string from char 5
#include "store/core/week_file_commit.h"

#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "platform/system/records.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "store/core/week_file_state.h"
#include "store/core/week_window.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace planner::weekfiles {

namespace {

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

} // namespace

QByteArray week_bytes(int year, int slot, int column, const network::Days& days)
{
    sys::RecordWriter out;
    out.write_record({year, slot, column});
    for (int d = 1; d <= 7; ++d)
        for (const QString& s : days[d])
            // a double quote would end the quoted text early: it is written as "'"
            out.write_record({slot, d, cellstr::start_minute(s), s.mid(4).replace(u'"', u'\'')});
    return out.bytes();
}

PlannedFile plan_week_file(int column, int slot, int year)
{
    const network::Days days = network::slot_entries(column, slot);
    const bool any = std::any_of(days.begin() + 1, days.end(), [](const QStringList& day) { return !day.isEmpty(); });
    return {column, slot, year, week_bytes(year, slot, column, days), any};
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

void write_files(std::vector<PlannedFile>& files, SaveRun& run)
{
    if (view_only_mark() == QLatin1String("vis")) {
        data_changed = 0;
        return;
    }
    // A save left by a crash that its start could not finish is tried again, now without
    // putting anything under what this program read: what is left of it is kept aside.
    const QString left_commit = run.folder + commit_file_name();
    if (sys::exists(left_commit) || QFileInfo(left_commit).isSymLink()) {
        WeekFileState& state = week_file_state();
        weekload::finish_left_commit(run.folder, sys::Finish::aside);
        state.commit_unfinished.clear(); // told with the save, when it stays in its way
        state.commit_not_replaced.clear();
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
        if (e.number() == 58 && sys::exists(left_commit))
            run.left_commit = left_commit;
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

} // namespace planner::weekfiles
