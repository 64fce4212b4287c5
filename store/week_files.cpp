// Reading week files: one file per planner column and calendar week in the data folder, read
// into the year store (the one-year window, a past week, a lent slot given back).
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
#include "store/week_file_io.h"
#include "store/week_file_state.h"
#include "weekview/main_form.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace planner {

using namespace weekfiles;

namespace {

QString with_slash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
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

bool is_header(const weekfile::Record& r)
{
    return !r.malformed && r.count == 3 && plain_number(r.items[0]) && plain_number(r.items[1]) && plain_number(r.items[2]);
}

// The usual file after its header: entry lines of plain numbers only, each of a day 1..7,
// and room for all of them in their days. Then they are stored, each day's room taken once,
// and true; otherwise nothing is stored and false.
bool load_plain_entries(weekfile::Reader& in, int column, int slot, SlotFill& fill, bool& more)
{
    struct Entry {
        const char* text;
        qsizetype size;
        int minute;
        int day;
    };
    static thread_local std::vector<Entry> entries;
    entries.clear();
    std::array<int, 8> count{};
    std::array<qsizetype, 8> chars{};
    for (weekfile::Record r; !in.at_end();) {
        if (!in.next_plain(r))
            return false;
        const int day = r.values[1];
        if (day < 1 || day > 7)
            return false;
        entries.push_back({r.items[3].data, r.items[3].size, std::min(r.values[2], 9999), day});
        ++count[std::size_t(day)];
        chars[std::size_t(day)] += 4 + r.items[3].size;
    }
    // the day lists hold just what this load put there
    for (std::size_t d = 1; d <= 7; ++d)
        if (count[d] > 0
            && (fill.count[d] + count[d] > YearRecords::max_entry
                || year_records.held(column, slot, int(d)) != (fill.count[d] > 0 ? fill.count[d] + 1 : 0)))
            return false;
    std::array<YearRecords::Room, 8> room{};
    std::array<qsizetype, 8> at{};
    for (std::size_t d = 1; d <= 7; ++d)
        if (count[d] > 0) {
            room[d] = year_records.append(column, slot, int(d), count[d], chars[d]);
            fill.count[d] += count[d];
        }
    for (const Entry& e : entries) {
        YearRecords::Room& r = room[std::size_t(e.day)];
        qsizetype& a = at[std::size_t(e.day)];
        weekfile::write_cell(r.text + a, e.minute, weekfile::Item{e.text, e.size, true});
        a += 4 + e.size;
        *r.ends++ = r.base + quint32(a);
    }
    more = !entries.empty();
    return true;
}

// Loads the bytes of one week file into year_records(column, slot, ...) after the entries
// already there. A first line that is no header is read as an entry line.
FileRead load_week_bytes(const QByteArray& bytes, int column, int slot, SlotFill& fill)
{
    FileRead read;
    {
        weekfile::Reader in(bytes);
        weekfile::Record r;
        if (in.next(r) && is_header(r) && !in.saw_lone_cr() && load_plain_entries(in, column, slot, fill, read.more)) {
            read.header = true;
            ++fill.files;
            return read;
        }
    }
    weekfile::Reader in(bytes);
    // the records first, so that each day list is sized once for what the file adds to it
    static thread_local std::vector<weekfile::Record> records;
    records.clear();
    std::array<int, 8> entries{};
    std::array<qsizetype, 8> chars{};
    for (weekfile::Record r; in.next(r);) {
        if (r.plain && r.values[1] >= 1 && r.values[1] <= 7) {
            ++entries[std::size_t(r.values[1])];
            chars[std::size_t(r.values[1])] += 4 + r.items[3].size;
        }
        records.push_back(r);
    }
    for (int d = 1; d <= 7; ++d)
        if (entries[std::size_t(d)] > 0)
            year_records.reserve(column, slot, d, fill.count[std::size_t(d)] + entries[std::size_t(d)], chars[std::size_t(d)]);
    if (!records.empty()) {
        const weekfile::Record& r = records.front();
        read.header = is_header(r);
        if (!read.header) {
            read.whole = false;
            add_entry(r, column, slot, fill, read);
        }
        read.more = records.size() > 1;
        for (std::size_t i = 1; i < records.size(); ++i)
            add_entry(records[i], column, slot, fill, read);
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

// The folder a load reads its files from.
struct Source {
    explicit Source(const QString& f) : folder(f), files(f) {}
    QString folder;
    sys::FolderReader files;
    QByteArray bytes; // the file being loaded, its room used again
};

// Loads a file of the listing. For a file of the data folder (`own`): a file the loader could
// not take whole is copied aside first, one that cannot be read at all is noted and never
// written over, another name form of the week is noted for removal once the week is written
// under its own name, and a file that held a header and nothing else is deleted.
// False when the file could not be read; `modified_ms` receives the file's time otherwise.
bool load_listed_file(Source& source, const QString& name, const WeekName& n, bool own, SlotFill& fill,
                      qint64& modified_ms)
{
    const QString& folder = source.folder;
    const bool network_memo = own && network::edition();
    const network::Stamp before = network_memo ? network::stamp(folder + name) : network::Stamp{};
    if (!source.files.read(name, source.bytes, modified_ms)) {
        if (own)
            week_file_state().unread.insert(folder + name);
        return false;
    }
    const QByteArray& bytes = source.bytes;
    const FileRead read = load_week_bytes(bytes, n.column, n.week, fill);
    if (!own)
        return true;
    WeekFileState& state = week_file_state();
    if (!state.unread.isEmpty())
        state.unread.remove(folder + name);
    // a name of 14 characters ending in ".tkx" is the week's own name form
    if (name.size() != 14 || !name.endsWith(QLatin1String(".tkx")))
        state.other_names[week_file_name(n.year, n.week, n.column)] << name;
    if (!read.whole) {
        state.damaged << name;
        if (!keep_damaged_copy(folder, name, bytes)) {
            state.uncopied << name;
            state.unread.insert(folder + name); // no copy: the file must not be written over
        }
    }
    // network edition: memo of the file; a header-only file may be another station's rewrite
    if (network_memo) {
        network::loaded(folder + name, before, n.column, n.week);
        return true;
    }
    if (read.header && !read.more) {
        try {
            sys::remove_file(folder + name);
        } catch (const vb::Error&) {
        }
    }
    return true;
}

bool same_folder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

} // namespace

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
        // the newest file's time, compared as it is on disk and made a text once
        qint64 newest = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
        bool newer = false;
        std::vector<SlotFill> fills(std::size_t(YearRecords::max_column + 1) * (YearRecords::max_week + 1));
        Source source(folder);
        for (const QString& name : names) {
            WeekName n;
            if (!parse_week_name(name, n) || week_slot_year(n.week) != n.year)
                continue;
            qint64 modified = 0;
            if (load_listed_file(source, name, n, true, fills[std::size_t(n.column) * (YearRecords::max_week + 1) + n.week], modified)
                && modified > newest) {
                newest = modified;
                newer = true;
            }
        }
        if (newer)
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
