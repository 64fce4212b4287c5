// Week files: one file per planner column and calendar week in the data folder, written
// from the year store by the saver and read into it by the loader.
//
//   2024,10,1                      header: week-year, week, column
//   10,1,480,"-1Meier|Kontrolle"   entry: week, day, start minute, cell string from char 5
#include "platform/calendar/calendar.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/cell_string.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/model.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "store/week_file_format.h"
#include "store/week_file_state.h"
#include "weekview/main_form.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace planner {

namespace {

QString with_slash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString week_folder() { return with_slash(data_folder.isEmpty() ? sys::data_folder() : data_folder); }

QString week_file_name(int year, int week, int column)
{
    return QStringLiteral("%1-%2_%3.tkx").arg(year, 4, 10, QChar(u'0')).arg(week, 2, 10, QChar(u'0')).arg(column, 2, 10, QChar(u'0'));
}

// The older name form with a one-digit column.
QString old_week_file_name(int year, int week, int column)
{
    return QStringLiteral("%1-%2_%3.tkx").arg(year, 4, 10, QChar(u'0')).arg(week, 2, 10, QChar(u'0')).arg(column);
}

bool digits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// Year, week and column of a week file name "yyyy-ww_cc.tkx" or "yyyy-ww_c.tkx".
struct WeekName {
    int year = 0, week = 0, column = 0;
};

bool parse_week_name(const QString& name, WeekName& n)
{
    const qsizetype size = name.size();
    if ((size != 13 && size != 14) || name[4] != u'-' || name[7] != u'_'
        || !name.endsWith(QStringLiteral(".tkx"), Qt::CaseInsensitive))
        return false;
    const QStringView v(name);
    const QStringView year = v.mid(0, 4), week = v.mid(5, 2), column = v.mid(8, size - 12);
    if (!digits(year) || !digits(week) || !digits(column))
        return false;
    n = {year.toInt(), week.toInt(), column.toInt()};
    return n.week >= 1 && n.week <= YearRecords::max_week && n.column >= 1 && n.column <= YearRecords::max_column;
}

// --- reading -------------------------------------------------------------------------------

// The day lists of one (column, slot) while a load fills them from one or more files.
struct SlotFill {
    std::array<int, 8> count{};
    int files = 0;
};

struct FileRead {
    bool header = false; // the first record is a header of three numbers
    bool more = false;   // any record after the header, readable or not
    bool whole = true;   // every byte of the file reached the store
};

bool plain_number(const weekfile::Item& item)
{
    return !item.quoted && weekfile::plain_digits(item.data, item.size) >= 0 && item.size <= 6;
}

// Stores an entry line (week, day, start, text) as the next entry of its day. The numbers
// are read as Input # reads them, by their leading value. A line that cannot be read (too
// few items, a number Val cannot hold, a day outside 1..7, a full day) is dropped by itself.
void add_entry(const weekfile::Record& r, int column, int slot, SlotFill& fill, FileRead& read)
{
    if (r.plain) { // the usual line: read whole
        const int day = r.values[1];
        if (day < 1 || day > 7 || fill.count[day] >= YearRecords::max_entry) {
            read.whole = false;
            return;
        }
        const int e = ++fill.count[day];
        const int minute = std::min(r.values[2], 9999);
        if (QChar* out = year_records.add(column, slot, day, e, 4 + r.items[3].size))
            weekfile::write_cell(out, minute, r.items[3]);
        else
            year_records(column, slot, day, e) = weekfile::cell(minute, r.items[3]);
        return;
    }
    if (r.count < 4) {
        read.whole = false; // the rewrite would not give these bytes back
        return;
    }
    const int plain_day = r.items[1].quoted ? -1 : weekfile::plain_digits(r.items[1].data, r.items[1].size);
    const int plain_start = r.items[2].quoted ? -1 : weekfile::plain_digits(r.items[2].data, r.items[2].size);
    if (r.malformed || r.count != 4 || plain_day < 0 || plain_start < 0 || r.items[1].size > 6 || r.items[2].size > 6)
        read.whole = false;
    double day = plain_day, start = plain_start;
    try {
        if (plain_day < 0)
            day = weekfile::number(r.items[1]);
        if (plain_start < 0)
            start = weekfile::number(r.items[2]);
    } catch (const vb::Error&) {
        read.whole = false;
        return;
    }
    if (day < 1 || day >= 8 || fill.count[int(day)] >= YearRecords::max_entry) {
        read.whole = false;
        return;
    }
    const int e = ++fill.count[int(day)];
    const int minute = int(std::clamp(start, 0.0, 9999.0));
    if (QChar* out = year_records.add(column, slot, int(day), e, 4 + r.items[3].size))
        weekfile::write_cell(out, minute, r.items[3]);
    else
        year_records(column, slot, int(day), e) = weekfile::cell(minute, r.items[3]);
}

// Loads the bytes of one week file into year_records(column, slot, ...) after the entries
// already there. A first line that is no header is read as an entry line.
FileRead load_week_bytes(const QByteArray& bytes, int column, int slot, SlotFill& fill)
{
    weekfile::Reader in(bytes);
    FileRead read;
    weekfile::Record r;
    if (in.next(r)) {
        read.header = !r.malformed && r.count == 3 && plain_number(r.items[0]) && plain_number(r.items[1])
                      && plain_number(r.items[2]);
        if (!read.header) {
            read.whole = false;
            add_entry(r, column, slot, fill, read);
        }
        while (in.next(r)) {
            read.more = true;
            add_entry(r, column, slot, fill, read);
        }
    } else if (bytes.isEmpty()) {
        read.whole = false; // nothing to take, nothing to lose: kept as it is
    }
    if (in.saw_lone_cr())
        read.whole = false;
    ++fill.files;
    return read;
}

// Entries of one day in start order, those of one start in the order they were read.
void sort_by_start(int column, int slot)
{
    for (int d = 1; d <= 7; ++d) {
        const int n = year_records.count(column, slot, d);
        if (n < 2)
            continue;
        std::vector<QString> entries;
        for (int e = 1; e <= n; ++e)
            entries.push_back(year_records(column, slot, d, e));
        std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
            return cellstr::start_minute(a) < cellstr::start_minute(b);
        });
        for (int e = 1; e <= n; ++e)
            year_records(column, slot, d, e) = entries[std::size_t(e - 1)];
    }
}

// Loads a file of the listing. For a file of the data folder (`own`): a file the loader could
// not take whole is copied aside first, one that cannot be read at all is noted and never
// written over, another name form of the week is noted for removal once the week is written
// under its own name, and a file that held a header and nothing else is deleted.
// `modified` receives the file's time (invalid when it could not be read).
void load_listed_file(const QString& folder, const QString& name, const WeekName& n, bool own, SlotFill& fill,
                      QDateTime& modified)
{
    const QString path = folder + name;
    QByteArray bytes;
    modified = QDateTime();
    const network::Stamp before = own && network::edition() ? network::stamp(path) : network::Stamp{};
    try {
        bytes = sys::read_file(path, modified);
    } catch (const vb::Error&) {
        modified = QDateTime();
        if (own)
            week_file_state().unread.insert(path);
        return;
    }
    const FileRead read = load_week_bytes(bytes, n.column, n.week, fill);
    if (!own)
        return;
    WeekFileState& state = week_file_state();
    state.unread.remove(path);
    // a name of 14 characters ending in ".tkx" is the week's own name form
    if (name.size() != 14 || !name.endsWith(QLatin1String(".tkx")))
        state.other_names[week_file_name(n.year, n.week, n.column)] << name;
    if (!read.whole) {
        state.damaged << name;
        if (!keep_damaged_copy(folder, name, bytes)) {
            state.uncopied << name;
            state.unread.insert(path); // no copy: the file must not be written over
        }
    }
    // network edition: memo of the file; a header-only file may be another station's rewrite
    if (network::edition()) {
        network::loaded(path, before, n.column, n.week);
        return;
    }
    if (read.header && !read.more) {
        try {
            sys::remove_file(path);
        } catch (const vb::Error&) {
        }
    }
}

bool same_folder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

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
    bool wrote = false;

    void fail(int number, const QString& name)
    {
        if (failed.isEmpty())
            error = number;
        failed << name;
    }
};

// Writes one planned file through a temporary file. The dirty mark is cleared only once the
// file holding at least one entry is on disk; other name forms of the week are removed then.
bool write_planned(const PlannedFile& f, SaveRun& run)
{
    WeekFileState& state = week_file_state();
    const QString name = f.name();
    const QString old = old_week_file_name(f.year, f.slot, f.column);
    QStringList others = state.other_names.value(name);
    if (old != name && !others.contains(old))
        others << old;
    if (state.unread.contains(run.folder + name)) {
        run.fail(75, name);
        return false;
    }
    for (const QString& other : others)
        if (state.unread.contains(run.folder + other)) {
            run.fail(75, name);
            return false;
        }
    try {
        sys::replace_file(run.folder + name, f.bytes);
        run.wrote = true;
        // another name form of this week would be read beside this one: its entries are in it now
        for (const QString& other : others)
            if (sys::exists(run.folder + other))
                sys::remove_file(run.folder + other);
        state.other_names.remove(name);
    } catch (const vb::Error& e) {
        run.fail(e.number(), name);
        return false;
    }
    if (f.any)
        year_records(f.column, f.slot, 0, 0) = QString();
    return true;
}

// True when the new file holds an entry line that the file on disk does not: such a file is
// written before those that only lost entries, so that an appointment moved between them is
// on disk at least once at any moment.
bool gains_entries(const PlannedFile& f, const QString& folder)
{
    QByteArray old;
    try {
        QDateTime unused;
        old = sys::read_file(folder + f.name(), unused);
    } catch (const vb::Error&) {
        return f.any;
    }
    auto entry_lines = [](const QByteArray& bytes) {
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty())
            lines.removeFirst(); // the header
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const QList<QByteArray> before = entry_lines(old), after = entry_lines(f.bytes);
    return !std::includes(before.begin(), before.end(), after.begin(), after.end());
}

void sync(SaveRun& run)
{
    try {
        sys::sync_folder(run.folder);
    } catch (const vb::Error& e) {
        run.fail(e.number(), run.folder);
    }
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

// Writes the given files, those that gain entries first; the folder is synced once after
// the renames (and between the two groups when both are there).
void write_files(std::vector<PlannedFile>& files, SaveRun& run)
{
    if (view_only_mark() == QLatin1String("vis")) {
        data_changed = 0;
        return;
    }
    std::vector<PlannedFile*> first, then;
    for (PlannedFile& f : files)
        (files.size() == 1 || gains_entries(f, run.folder) ? first : then).push_back(&f);
    for (PlannedFile* f : first)
        write_planned(*f, run);
    if (run.wrote && !then.empty())
        sync(run);
    for (PlannedFile* f : then)
        write_planned(*f, run);
    if (run.wrote)
        sync(run);
}

// Writes every dirty (column, week) under its slot's week-year; a file that fails keeps its
// mark and the others are written. False when any failed (reported). `homeless` tells of a
// dirty slot outside the window, which has no file to go to.
bool write_dirty_weeks(bool& homeless)
{
    homeless = false;
    std::vector<PlannedFile> files;
    bool network_failed = false;
    for (int c = 1; c <= column_count; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w) {
            if (!year_records.is_dirty(c, w) || w == lent_week_slot)
                continue;
            const int y = week_slot_year(w);
            if (y == 0)
                homeless = true;
            else if (network::edition()) // merges with what other stations wrote; reports itself
                network_failed |= view_only_mark() != QLatin1String("vis") && !network::write_week_file(c, w, y);
            else
                files.push_back(plan_week_file(c, w, y));
        }
    if (network::edition())
        return !network_failed;
    if (files.empty())
        return true;
    SaveRun run = start_run();
    write_files(files, run);
    report(run);
    return run.failed.isEmpty();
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

bool dirty_elsewhere(int column, int slot)
{
    for (int c = 1; c <= YearRecords::max_column; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w)
            if ((c != column || w != slot) && w != lent_week_slot && year_records.is_dirty(c, w))
                return true;
    return false;
}

} // namespace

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
        QDateTime newest(QDate(2000, 1, 1), QTime(0, 0));
        std::vector<SlotFill> fills(std::size_t(YearRecords::max_column + 1) * (YearRecords::max_week + 1));
        for (const QString& name : names) {
            WeekName n;
            if (!parse_week_name(name, n) || week_slot_year(n.week) != n.year)
                continue;
            QDateTime modified;
            load_listed_file(folder, name, n, true, fills[std::size_t(n.column) * (YearRecords::max_week + 1) + n.week], modified);
            if (modified.isValid() && modified > newest) {
                newest = modified;
                last_sync_time() = modified.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
            }
        }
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
    for (int i = 0; i < file1.list_count(); ++i) {
        const QString name = file1.list(i);
        WeekName n;
        QDateTime modified;
        if (name.left(7) == key && parse_week_name(name, n))
            load_listed_file(from, name, n, own_folder, fills[n.column], modified);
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
    for (const QString& name : names) {
        WeekName n;
        QDateTime modified;
        if (parse_week_name(name, n) && n.week == w && n.year == year)
            load_listed_file(folder, name, n, true, fills[n.column], modified);
    }
    for (int c = 1; c <= YearRecords::max_column; ++c)
        if (fills[c].files > 1)
            sort_by_start(c, w);
}

} // namespace planner
