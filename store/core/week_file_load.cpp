// Loading week files into the year store, one file at a time or, for the one-year window,
// the plain files on a few threads.
//
//   2024,10,1                      header: week-year, week, column
//   10,1,480,"-1Meier|Kontrolle"   entry: week, day, start minute, cell string from char 5
#include "store/core/week_file_load.h"

#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "store/core/network_memo.h"
#include "store/core/week_file_format.h"
#include "store/core/week_file_names.h"
#include "store/core/week_file_state.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace planner::weekload {

namespace {

bool digits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

struct FileRead {
    bool header = false; // the first record is a header of three numbers
    bool more = false;   // any record after the header, readable or not
    bool whole = true;   // every byte of the file reached the store
};

bool plain_number(const weekfile::Item& item)
{
    return !item.quoted && weekfile::plain_digits(item.data, item.size) >= 0 && item.size <= 6;
}

// Stores entry e of a day, its start minute (0..9999) and text, in place where it can.
void store_entry(int column, int slot, int day, int e, int minute, const weekfile::Item& text)
{
    const bool latin1 = weekfile::latin1(text);
    const YearRecords::Place out = year_records.add(column, slot, day, e, 4 + text.size, latin1);
    if (out.bytes)
        weekfile::write_cell(out.bytes, minute, text);
    else if (out.chars)
        weekfile::write_cell(out.chars, minute, text);
    else
        year_records(column, slot, day, e) = weekfile::cell(minute, text);
}

// The day and start minute of an entry line (week, day, start, text), its numbers read as
// Input # reads them, by their leading value. False when the line cannot be read (too few
// items, a number Val cannot hold, a day outside 1..7, no text after the start minute): it is
// dropped by itself. `whole` turns false for a line the rewrite would not give back.
bool entry_of(const weekfile::Record& r, int& day, int& start, bool& whole)
{
    if (r.plain) { // the usual line: read whole
        day = r.values[1];
        start = std::min(r.values[2], 9999);
        if (day >= 1 && day <= 7)
            return true;
        whole = false;
        return false;
    }
    // a line cut after its start minute has an empty fourth item, without quotes
    if (r.count < 4 || (!r.items[3].quoted && r.items[3].size == 0)) {
        whole = false;
        return false;
    }
    const int plain_day = r.items[1].quoted ? -1 : weekfile::plain_digits(r.items[1].data, r.items[1].size);
    const int plain_start = r.items[2].quoted ? -1 : weekfile::plain_digits(r.items[2].data, r.items[2].size);
    if (r.malformed || r.count != 4 || plain_day < 0 || plain_start < 0 || r.items[1].size > 6 || r.items[2].size > 6)
        whole = false;
    double d = plain_day, s = plain_start;
    try {
        if (plain_day < 0)
            d = weekfile::number(r.items[1]);
        if (plain_start < 0)
            s = weekfile::number(r.items[2]);
    } catch (const vb::Error&) {
        whole = false;
        return false;
    }
    if (d < 1 || d >= 8) {
        whole = false;
        return false;
    }
    day = int(d);
    start = int(std::clamp(s, 0.0, 9999.0));
    return true;
}

// Stores an entry line as the next entry of its day through `store`(day, entry, start, text);
// a line that cannot be read, or finds its day full, is dropped by itself.
template <class Store>
void add_entry(const weekfile::Record& r, std::array<int, 8>& count, FileRead& read, Store&& store)
{
    int day = 0, start = 0;
    if (!entry_of(r, day, start, read.whole))
        return;
    if (count[day] >= YearRecords::max_entry) {
        read.whole = false;
        return;
    }
    store(day, ++count[day], start, r.items[3]);
}

void add_entry(const weekfile::Record& r, int column, int slot, SlotFill& fill, FileRead& read)
{
    add_entry(r, fill.count, read, [&](int day, int e, int minute, const weekfile::Item& text) {
        store_entry(column, slot, day, e, minute, text);
    });
}

bool is_header(const weekfile::Record& r)
{
    return !r.malformed && r.count == 3 && plain_number(r.items[0]) && plain_number(r.items[1]) && plain_number(r.items[2]);
}

// The usual file after its header: entry lines of plain numbers only, each of a day 1..7,
// and room for all of them in their days. Then they are stored, each day's room taken once
// (one byte a character where the day's texts allow it), and true; otherwise nothing is
// stored and false. `latin1`: every byte of the file is weekfile::latin1.
bool load_plain_entries(weekfile::Reader& in, bool latin1, int column, int slot, SlotFill& fill, bool& more)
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
    std::array<bool, 8> narrow;
    narrow.fill(true);
    for (weekfile::Record r; !in.at_end();) {
        if (!in.next_plain(r))
            return false;
        const int day = r.values[1];
        if (day < 1 || day > 7)
            return false;
        entries.push_back({r.items[3].data, r.items[3].size, std::min(r.values[2], 9999), day});
        ++count[std::size_t(day)];
        chars[std::size_t(day)] += 4 + r.items[3].size;
        if (!latin1 && !weekfile::latin1(r.items[3]))
            narrow[std::size_t(day)] = false;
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
            room[d] = year_records.append(column, slot, int(d), count[d], chars[d], narrow[d]);
            fill.count[d] += count[d];
        }
    for (const Entry& e : entries) {
        YearRecords::Room& r = room[std::size_t(e.day)];
        qsizetype& a = at[std::size_t(e.day)];
        const weekfile::Item text{e.text, e.size, true};
        if (r.text.bytes)
            weekfile::write_cell(r.text.bytes + a, e.minute, text);
        else
            weekfile::write_cell(r.text.chars + a, e.minute, text);
        a += 4 + e.size;
        *r.ends++ = r.base + quint32(a);
    }
    more = !entries.empty();
    return true;
}

// A plain file (a header, then what load_plain_entries takes) stored whole: true. Any other
// file: false, nothing stored.
bool load_plain_file(const QByteArray& bytes, int column, int slot, SlotFill& fill, FileRead& read)
{
    weekfile::Reader in(bytes);
    weekfile::Record r;
    if (!in.next(r) || !is_header(r) || in.saw_lone_cr()
        || !load_plain_entries(in, weekfile::latin1(bytes.constData(), bytes.size()), column, slot, fill, read.more))
        return false;
    read.header = true;
    ++fill.files;
    return true;
}

// Loads the bytes of one week file into year_records(column, slot, ...) after the entries
// already there. A first line that is no header is read as an entry line.
FileRead load_week_bytes(const QByteArray& bytes, int column, int slot, SlotFill& fill)
{
    FileRead read;
    if (load_plain_file(bytes, column, slot, fill, read))
        return read;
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

// A week file as the network edition's memo takes it: its stamp and when it was read.
struct MemoRead {
    network::FileStamp stamp;
    qint64 read_ms = 0;
};

// What a load notes of a file of the data folder that it read (see load_listed_file); `bytes`
// for the copy of a file not taken whole and, in the network edition (`memo`), for the memo.
void note_loaded_file(const QString& folder, const QString& name, const WeekName& n, const FileRead& read,
                      const QByteArray& bytes, const MemoRead* memo)
{
    WeekFileState& state = week_file_state();
    if (!state.unread.isEmpty())
        state.unread.remove(folder + name);
    // a name of 14 characters ending in ".tkx" is the week's own name form
    if (name.size() != 14 || !name.endsWith(QLatin1String(".tkx")))
        state.other_names[weekfiles::week_file_name(n.year, n.week, n.column)] << name;
    if (!read.whole) {
        state.damaged << name;
        if (!keep_damaged_copy(folder, name, bytes)) {
            state.uncopied << name;
            state.unread.insert(folder + name); // no copy: the file must not be written over
        }
    }
    // network edition: memo of the file; a header-only file may be another station's rewrite
    if (memo) {
        network::loaded(folder + name, network::content_hash(bytes), n.column, n.week, memo->stamp, memo->read_ms);
        return;
    }
    if (read.header && !read.more) {
        try {
            sys::remove_file(folder + name);
        } catch (const vb::Error&) {
        }
    }
}

std::size_t slot_of(const WeekName& n) { return std::size_t(n.column) * (YearRecords::max_week + 1) + n.week; }

} // namespace

bool whole_week_file(const QByteArray& bytes, const WeekName& n)
{
    weekfile::Reader in(bytes);
    weekfile::Record r;
    if (!in.next(r) || !is_header(r) || weekfile::number(r.items[0]) != n.year || weekfile::number(r.items[1]) != n.week)
        return false;
    std::array<int, 8> count{};
    bool whole = true;
    while (whole && in.next(r)) {
        int day = 0, start = 0;
        if (!entry_of(r, day, start, whole) || ++count[std::size_t(day)] > YearRecords::max_entry)
            return false;
    }
    return whole && !in.saw_lone_cr();
}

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

bool read_entries(const QByteArray& bytes, std::array<QStringList, 8>& days)
{
    for (QStringList& day : days)
        day.clear();
    FileRead read;
    std::array<int, 8> count{};
    weekfile::Reader in(bytes);
    bool first = true;
    for (weekfile::Record r; in.next(r);) {
        if (std::exchange(first, false)) {
            if (is_header(r))
                continue;
            read.whole = false; // a first line that is no header is read as an entry line
        }
        add_entry(r, count, read, [&](int day, int, int minute, const weekfile::Item& text) {
            days[std::size_t(day)] << weekfile::cell(minute, text);
        });
    }
    return read.whole && !bytes.isEmpty() && !in.saw_lone_cr();
}

bool load_listed_file(Source& source, const QString& name, const WeekName& n, bool own, SlotFill& fill,
                      qint64& modified_ms)
{
    const QString& folder = source.folder;
    MemoRead memo;
    const bool network_memo = own && network::edition();
    if (network_memo)
        memo.read_ms = QDateTime::currentMSecsSinceEpoch(); // before the read
    if (!source.files.read(name, source.bytes, modified_ms)) {
        if (own)
            week_file_state().unread.insert(folder + name);
        return false;
    }
    memo.stamp = {modified_ms, source.bytes.size()};
    const FileRead read = load_week_bytes(source.bytes, n.column, n.week, fill);
    if (own)
        note_loaded_file(folder, name, n, read, source.bytes, network_memo ? &memo : nullptr);
    return true;
}

int& load_threads()
{
    static int threads = 0;
    return threads;
}

void load_window_files(const QString& folder, const std::vector<ListedFile>& files, std::vector<SlotFill>& fills,
                       qint64& newest)
{
    int threads = load_threads();
    if (threads <= 0)
        threads = files.size() < 64 ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (network::edition())
        threads = 1; // the memo wants the bytes of each file as they were read
    // the files the threads loaded whole
    struct Taken {
        bool loaded = false;
        bool more = false;
        qint64 modified = 0;
    };
    std::vector<Taken> taken(files.size());
    if (threads > 1) {
        // the files of each slot, in listing order
        std::vector<std::vector<std::size_t>> slots;
        std::vector<int> slot_index(fills.size(), -1);
        for (std::size_t i = 0; i < files.size(); ++i) {
            int& k = slot_index[slot_of(files[i].n)];
            if (k < 0) {
                k = int(slots.size());
                slots.emplace_back();
            }
            slots[std::size_t(k)].push_back(i);
        }
        // Each thread takes one slot after another and loads its plain files in order; it
        // leaves a slot at its first file that is not plain or cannot be read, and that file
        // and those after it are loaded below. A thread reads files and fills the day lists of
        // its slots, nothing else. An exception (memory running out) stops every thread after
        // its slot and goes on from the calling thread once all have stopped, as on one thread.
        std::atomic<std::size_t> next_slot{0};
        std::mutex failed_lock;
        std::exception_ptr failed;
        auto work = [&](Source& source) {
            try {
                for (std::size_t k; (k = next_slot.fetch_add(1, std::memory_order_relaxed)) < slots.size();)
                    for (const std::size_t i : slots[k]) {
                        const ListedFile& f = files[i];
                        FileRead read;
                        qint64 modified = 0;
                        if (!source.files.read(f.name, source.bytes, modified)
                            || !load_plain_file(source.bytes, f.n.column, f.n.week, fills[slot_of(f.n)], read))
                            break;
                        taken[i] = {true, read.more, modified};
                    }
            } catch (...) {
                next_slot = slots.size();
                const std::lock_guard<std::mutex> hold(failed_lock);
                if (!failed)
                    failed = std::current_exception();
            }
        };
        std::vector<std::unique_ptr<Source>> sources;
        for (int t = 0; t < threads; ++t)
            sources.push_back(std::make_unique<Source>(folder));
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) {
            try {
                pool.emplace_back(work, std::ref(*sources[std::size_t(t)]));
            } catch (const std::system_error&) {
                break; // the threads running take the slots
            }
        }
        work(*sources[0]);
        for (std::thread& t : pool)
            t.join();
        if (failed)
            std::rethrow_exception(failed);
    }
    // the bookkeeping in listing order, and the files no thread took
    Source source(folder);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ListedFile& f = files[i];
        qint64 modified = 0;
        if (taken[i].loaded) {
            FileRead read;
            read.header = true;
            read.more = taken[i].more;
            note_loaded_file(folder, f.name, f.n, read, QByteArray(), nullptr);
            modified = taken[i].modified;
        } else if (!load_listed_file(source, f.name, f.n, true, fills[slot_of(f.n)], modified)) {
            continue;
        }
        newest = std::max(newest, modified);
    }
}

} // namespace planner::weekload
