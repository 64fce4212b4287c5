// Reading week files: one file per planner column and calendar week in the data folder, read
// into the year store (the one-year window, a past week, a lent slot given back).
#include "platform/calendar/calendar.h"
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/folders.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "store/week_file_io.h"
#include "store/core/week_file_load.h"
#include "store/core/week_file_state.h"
#include "weekview/main_form.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace planner {

using namespace weekfiles;
using namespace weekload;

void DateienForm::datladen(const QString& key)
{
    const QString folder = week_folder();
    WeekFileState& state = week_file_state();

    if (key.isEmpty()) {
        // Erasing the store would lose what is not saved yet: it is written first, and when
        // that fails (reported) the store stays as it is.
        if (data_changed) {
            bool homeless = false;
            if (!write_dirty_weeks(homeless))
                return;
            data_changed = 0;
        }
        const QDate last_week = cal::today().addDays(-7);
        first_week_key() = QStringLiteral("%1%2").arg(cal::iso_week_year(last_week)).arg(cal::iso_week(last_week), 2, 10, QChar(u'0'));
        // A save of the single-user edition that a crash interrupted is finished first. In the
        // network edition each week is written by itself; a commit file there is left alone.
        if (!network::edition())
            sys::finish_commit(folder, commit_file_name());
        // one pass over the folder: the week files, and temporaries of an interrupted save
        QStringList names, temporaries;
        try {
            for (QString& name : sys::folder_names(folder)) {
                if (name.endsWith(QStringLiteral(".tkx"), Qt::CaseInsensitive))
                    names << std::move(name);
                else if (name.size() > 11 && name.mid(name.size() - 11, 5).compare(QStringLiteral(".tkx."), Qt::CaseInsensitive) == 0)
                    temporaries << std::move(name);
            }
        } catch (const vb::Error&) {
        }
        sys::sort_names(names);
        for (const QString& name : sys::commit_temporaries(folder, commit_file_name()))
            temporaries.removeAll(name);
        remove_stale_temporaries(folder, temporaries);
        if (names.size() > 3100) {
            int number = 45;
            tksubs.message(number, QStringLiteral("3.000"));
        }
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
        return;
    }

    // one past week, from the folder that main.File1 lists
    WeekName past;
    if (!parse_week_name(key + QStringLiteral("_01.tkx"), past))
        return;
    const int w = past.week;
    give_back_lent_slot();
    // The slot's window week must neither be lost nor reach the past week's files: its
    // unsaved columns are written first, then the slot holds the past week under its year.
    if (week_slot_year(w) != 0) {
        for (int c = 1; c <= YearRecords::max_column; ++c)
            if (year_records.is_dirty(c, w) && !write_one_week(c, w, week_slot_year(w)))
                return;
    }
    for (int c = 1; c <= YearRecords::max_column; ++c)
        year_records.clear_week(c, w);
    set_week_slot_year(w, past.year);
    lent_week_slot = w;

    auto& file1 = main.File1();
    const QString from = with_slash(file1.path());
    const bool own_folder = same_folder(from, folder);
    std::vector<SlotFill> fills(YearRecords::max_column + 1);
    Source source(from);
    for (int i = 0; i < file1.list_count(); ++i) {
        const QString name = file1.list(i);
        WeekName n;
        qint64 modified = 0;
        if (name.left(7) == key && parse_week_name(name, n))
            load_listed_file(source, name, n, own_folder, fills[n.column], modified);
    }
    for (int c = 1; c <= YearRecords::max_column; ++c)
        if (fills[c].files > 1)
            sort_by_start(c, w);
}

void DateienForm::give_back_lent_slot()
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

} // namespace planner
