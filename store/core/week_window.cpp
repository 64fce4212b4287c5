#include "store/core/week_window.h"

#include "platform/calendar/calendar.h"
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "platform/system/left_files.h"
#include "platform/vb/vb.h"
#include "store/core/model.h"
#include "store/core/network_memo.h"
#include "store/core/week_file_load.h"
#include "store/core/week_file_names.h"
#include "store/core/week_file_state.h"

#include <QDateTime>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace planner::weekload {

using namespace weekfiles;

namespace {

// The weeks of the note (no commit file left) whose new content is not in place: a week whose
// file holds the copy kept aside was put in place by a later finishing, after a finishing of
// the same save that kept it aside ended first. The note goes when none is left.
void note_left_out(const QString& folder, sys::Finish how)
{
    WeekFileState& state = week_file_state();
    const QStringList noted = noted_aside(folder);
    state.commit_left_out.clear();
    for (const QString& name : noted)
        if (!holds_kept_copy(folder, name))
            state.commit_left_out << name;
    if (state.commit_left_out.isEmpty()) {
        if (!noted.isEmpty())
            drop_aside_note(folder);
        return;
    }
    state.commit_note = folder + aside_note_name();
    state.commit_left_read = how == sys::Finish::aside;
}

} // namespace

void finish_left_commit(const QString& folder, sys::Finish how)
{
    WeekFileState& state = week_file_state();
    if (!sys::exists(folder + commit_file_name()) && !QFileInfo(folder + commit_file_name()).isSymLink()) {
        note_left_out(folder, how);
        return;
    }
    bool not_kept = false;
    const auto keep_aside = [&](const QString& name, const QByteArray& bytes) {
        // noted before the commit file goes, so that a start ending before it tells of the
        // copy leaves it to the next one
        if (!keep_damaged_copy(folder, name, bytes) || !note_kept_aside(folder, name)) {
            not_kept = true;
            return false;
        }
        return true;
    };
    QString not_replaced;
    const sys::LeftCommit done = sys::finish_commit(folder, commit_file_name(), keep_aside, how, &not_replaced);
    if (done == sys::LeftCommit::damaged) {
        state.commit_damaged << commit_file_name();
        if (!move_damaged_file(folder, commit_file_name()))
            state.commit_unmoved << commit_file_name();
    } else if (done == sys::LeftCommit::left || done == sys::LeftCommit::failed) {
        // nothing more of it was done: told as a save that stays, not as weeks left out (the
        // note keeps those kept aside so far for the start that finishes it)
        state.commit_unfinished = folder + commit_file_name();
        state.commit_not_replaced = not_kept ? QString() : folder + not_replaced; // the folder: its sync failed
        return;
    }
    note_left_out(folder, how);
}

QStringList list_week_files(const QString& folder)
{
    // A save of the single-user edition that a crash interrupted is finished first, but never
    // over a week file written after it (a station of the network edition may have saved it
    // meanwhile): what it would have replaced is kept in the folder of damaged files, and
    // noted until it is told. A commit file that cannot be read or carried out goes there
    // itself and is told of with the damaged week files; its temporary files of the planner's
    // own form go as stale ones.
    // One whose new content cannot be kept aside, or whose rename fails, stays for the next
    // start, told at each. In the network edition each week is written by itself; a commit
    // file there is left alone.
    if (!network::edition())
        finish_left_commit(folder, sys::Finish::in_place);
    // one pass over the folder: the week files, and what a kill left there of the planner's own
    // making, a file or folder "<name>.~XXXXX" (of a save, of a week lock's making or removal,
    // of a look at the share's time); never one a commit file names. An older build's
    // "<name>.XXXXXX" cannot be told from a person's copy ("2026-11_01.tkx.backup"): it stays.
    QStringList names, temporaries, folders;
    try {
        for (QString& name : sys::folder_names(folder, &folders)) {
            if (name.endsWith(QStringLiteral(".tkx"), Qt::CaseInsensitive))
                names << std::move(name);
            else if (sys::planners_temporary(name))
                temporaries << std::move(name);
        }
    } catch (const vb::Error&) {
    }
    for (QString& name : folders)
        if (sys::planners_temporary(name))
            temporaries << std::move(name);
    sys::sort_names(names);
    for (const QString& name : sys::commit_temporaries(folder, commit_file_name()))
        temporaries.removeAll(name);
    sys::remove_stale(folder, temporaries);
    return names;
}

void load_window(const QString& folder, const QStringList& names, const QDate& last_week)
{
    WeekFileState& state = week_file_state();
    year_records.reset();
    lent_week_slot = 0;
    state.forget_files();
    network::forget_all(); // network edition
    set_week_slot_years(last_week);
    last_sync_time() = QStringLiteral("01.01.2000");
    std::vector<ListedFile> files;
    for (const QString& name : names) {
        WeekName n;
        if (parse_week_name(name, n) && week_slot_year(n.week) == n.year)
            files.push_back({name, n});
    }
    std::vector<SlotFill> fills(std::size_t(YearRecords::max_column + 1) * (YearRecords::max_week + 1));
    // the newest file's time, compared as it is on disk and made a text once
    const qint64 oldest = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    qint64 newest = oldest;
    load_window_files(folder, files, fills, newest);
    if (newest > oldest)
        last_sync_time() = QDateTime::fromMSecsSinceEpoch(newest).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // a week of one column in two files (two name forms): one list per day
    for (int c = 1; c <= YearRecords::max_column; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w)
            if (fills[std::size_t(c) * (YearRecords::max_week + 1) + w].files > 1)
                sort_by_start(c, w);
    year_records.squeeze();
}

void load_past_week(const QString& from, const QStringList& names, const QString& key, int week, bool own)
{
    std::vector<SlotFill> fills(YearRecords::max_column + 1);
    Source source(from);
    for (const QString& name : names) {
        WeekName n;
        qint64 modified = 0;
        if (name.left(7) == key && parse_week_name(name, n))
            load_listed_file(source, name, n, own, fills[n.column], modified);
    }
    for (int c = 1; c <= YearRecords::max_column; ++c)
        if (fills[c].files > 1)
            sort_by_start(c, week);
}

void give_back_lent_slot()
{
    const int w = lent_week_slot;
    if (w == 0)
        return;
    lent_week_slot = 0;
    for (int c = 1; c <= YearRecords::max_column; ++c)
        year_records.clear_week(c, w);
    // the year of week w in the one-year window that begins with first_week_key
    int year = 0;
    const QString first = first_week_key();
    const QDate monday = cal::monday_of_iso_week(vb::left(first, 4).toInt(), vb::right(first, 2).toInt());
    for (int k = 0; monday.isValid() && k < 52 && year == 0; ++k) {
        int y = 0;
        if (monday.addDays(3 + 7 * k).weekNumber(&y) == w)
            year = y;
    }
    set_week_slot_year(w, year);
    if (year == 0)
        return;
    const QString folder = week_folder();
    QStringList names;
    try {
        names = sys::list_files(folder, QStringLiteral("*.tkx"));
    } catch (const vb::Error&) {
    }
    std::vector<SlotFill> fills(YearRecords::max_column + 1);
    Source source(folder);
    for (const QString& name : names) {
        WeekName n;
        qint64 modified = 0;
        if (parse_week_name(name, n) && n.week == w && n.year == year)
            load_listed_file(source, name, n, true, fills[n.column], modified);
    }
    for (int c = 1; c <= YearRecords::max_column; ++c)
        if (fills[c].files > 1)
            sort_by_start(c, w);
}

} // namespace planner::weekload
