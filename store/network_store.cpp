// The shared data folder of the network edition: the memo of each week file, what this
// station last saw of each slot, reading a week file whole, the merge of this station's
// change into a file another station changed, and the writer that uses them.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/cell_string.h"
#include "store/error_trap.h"
#include "store/model.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>

namespace planner::network {

namespace {

struct Memo {
    QHash<QString, Stamp> files;               // path -> stamp when last read or written
    std::map<std::pair<int, int>, Days> slots; // (column, slot) -> entries then; none: empty
};

Memo& memo_store()
{
    static Memo m;
    return m;
}

QString folder()
{
    QString f = data_folder.isEmpty() ? sys::data_folder() : data_folder;
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

QString file_name(int year, int week, int column, int column_width)
{
    return QStringLiteral("%1-%2_%3.tkx")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(week, 2, 10, QChar(u'0'))
        .arg(column, column_width, 10, QChar(u'0'));
}

bool at_line_end(QStringView t, qsizetype p)
{
    return p < t.size() && (t[p] == u'\n' || (t[p] == u'\r' && p + 1 < t.size() && t[p + 1] == u'\n'));
}

// The items of the record at p (numbers bare, texts in double quotes, a text may span lines);
// false at the end. A quoted text without its closing quote raises 62: the file is cut off.
bool next_record(QStringView t, qsizetype& p, QStringList& items)
{
    while (p < t.size() && (t[p] == u' ' || t[p] == u'\t' || t[p] == u'\r' || t[p] == u'\n'))
        ++p;
    if (p >= t.size())
        return false;
    items.clear();
    for (;;) {
        while (p < t.size() && (t[p] == u' ' || t[p] == u'\t'))
            ++p;
        if (p < t.size() && t[p] == u'"') {
            const qsizetype close = t.indexOf(u'"', p + 1);
            if (close < 0)
                vb::raise(62);
            items << t.mid(p + 1, close - p - 1).toString();
            p = close + 1;
        } else {
            const qsizetype start = p;
            while (p < t.size() && t[p] != u',' && !at_line_end(t, p))
                ++p;
            items << t.mid(start, p - start).trimmed().toString();
        }
        while (p < t.size() && t[p] != u',' && !at_line_end(t, p))
            ++p;
        if (p < t.size() && t[p] == u',') {
            ++p;
            continue;
        }
        if (at_line_end(t, p))
            p += t[p] == u'\r' ? 2 : 1;
        return true;
    }
}

bool number_items(const QStringList& items)
{
    for (const QString& s : items)
        if (s.isEmpty() || !std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
    return true;
}

// Removes the first entry equal to s; true when there was one.
bool take(QStringList& list, const QString& s)
{
    const qsizetype i = list.indexOf(s);
    if (i < 0)
        return false;
    list.removeAt(i);
    return true;
}

// Entries of `a` that `b` lacks, counting equal entries.
QStringList minus(const QStringList& a, QStringList b)
{
    QStringList out;
    for (const QString& s : a)
        if (!take(b, s))
            out << s;
    return out;
}

QString day_name(int d)
{
    static const char* de[] = {"", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    static const char* en[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return QString::fromUtf8(ui_language == u"eng" ? en[d] : de[d]);
}

QString time_text(int minute) { return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0')); }

} // namespace

bool edition() { return edition_flag() == u"netzversion"; }

Stamp stamp(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return {};
    return {info.lastModified(), info.size()};
}

Days slot_entries(int column, int slot)
{
    Days days;
    for (int d = 1; d <= 7; ++d)
        for (int e = 1; e <= YearRecords::max_entry; ++e) {
            const QString s = year_records(column, slot, d, e);
            if (s.isEmpty())
                break;
            days[d] << s;
        }
    return days;
}

void set_slot_entries(int column, int slot, const Days& days)
{
    // a merge that overfills a day keeps the slot as it is rather than dropping entries
    for (int d = 1; d <= 7; ++d)
        if (days[d].size() > YearRecords::max_entry)
            vb::raise(9);
    for (int d = 1; d <= 7; ++d) {
        const int old = year_records.count(column, slot, d);
        const int n = int(days[d].size());
        for (int e = 1; e <= n; ++e)
            year_records(column, slot, d, e) = days[d][e - 1];
        for (int e = n + 1; e <= old; ++e)
            year_records(column, slot, d, e) = QString();
    }
}

Days read_week_file(const QString& path)
{
    const QString text = sys::decode_1252(sys::read_all(path));
    const QStringView t(text);
    Days days;
    qsizetype p = 0;
    QStringList items;
    if (!next_record(t, p, items))
        vb::raise(62); // an empty file is no week file
    bool first = true;
    int last_day = 0;
    do {
        if (first && items.size() == 3 && number_items(items)) {
            first = false;
            continue; // the header
        }
        first = false;
        if (items.size() < 4)
            continue;
        const double day = vb::val(items[1]);
        if (day < 1 || day >= 8)
            continue;
        const int d = int(day);
        // a day's list starts again where the lines are not grouped by day, as the loader does
        if (d != last_day && !days[d].isEmpty())
            days[d].clear();
        last_day = d;
        if (days[d].size() >= YearRecords::max_entry)
            continue;
        const int start = int(std::clamp(vb::val(items[2]), 0.0, 9999.0));
        days[d] << cellstr::start_text(start) + items[3];
    } while (next_record(t, p, items));
    return days;
}

Days merge(const Days& file, const Days& before, const Days& now, QList<Clash>* clashes)
{
    Days out = file;
    for (int d = 1; d <= 7; ++d) {
        for (const QString& gone : minus(before[d], now[d]))
            take(out[d], gone);
        // entries of the file that this station never saw
        const QStringList unseen = minus(file[d], before[d]);
        for (const QString& added : minus(now[d], before[d])) {
            const int start = cellstr::start_minute(added);
            if (clashes)
                for (const QString& other : unseen)
                    if (cellstr::start_minute(other) == start)
                        clashes->append({d, start, cellstr::name(added), cellstr::name(other)});
            qsizetype at = 0;
            while (at < out[d].size() && cellstr::start_minute(out[d][at]) <= start)
                ++at;
            out[d].insert(at, added);
        }
    }
    return out;
}

void report_clashes(const QList<Clash>& clashes)
{
    const bool en = ui_language == u"eng";
    for (const Clash& c : clashes) {
        const QString text =
            en ? QStringLiteral("%1 %2: \"%3\" was booked beside \"%4\", which another station entered meanwhile.")
               : QStringLiteral("%1 %2: \"%3\" wurde neben \"%4\" eingetragen, das eine andere Station inzwischen gebucht hat.");
        forms::msgbox(text.arg(day_name(c.day), time_text(c.minute), c.ours, c.theirs));
    }
}

void loaded(const QString& path, const Stamp& before, int column, int slot)
{
    if (slot == lent_week_slot) {
        // a past week lent to the past-records view: no file of the window, nothing seen
        for (int c = 1; c <= YearRecords::max_column; ++c)
            memo_store().slots.erase({c, slot});
        return;
    }
    remember(path, before, column, slot, slot_entries(column, slot));
}

void forget_all()
{
    memo_store().files.clear();
    memo_store().slots.clear();
}

Stamp memo(const QString& path) { return memo_store().files.value(path); }

Days seen(int column, int slot)
{
    const auto it = memo_store().slots.find({column, slot});
    return it == memo_store().slots.end() ? Days{} : it->second;
}

void remember(const QString& path, const Stamp& s, int column, int slot, const Days& days)
{
    memo_store().files.insert(path, s);
    memo_store().slots[{column, slot}] = days;
}

bool write_week_file(int column, int slot, int year)
{
    const QString dir = folder();
    const QString name = file_name(year, slot, column, 2);
    const QString path = dir + name;
    const QString tag = QStringLiteral(" tksubs\\docsave ") + name;
    QList<Clash> clashes;
    bool merged = false;
    try {
        // Another station may write between the check and the rename: a few rounds, each
        // merging what it finds, before the file is given up for this save.
        for (int round = 0; round < 5; ++round) {
            const Stamp on_disk = stamp(path);
            if (on_disk != memo(path)) {
                const Days file = read_week_file(path);
                const Days result = merge(file, seen(column, slot), slot_entries(column, slot), &clashes);
                set_slot_entries(column, slot, result);
                remember(path, on_disk, column, slot, file);
                merged = true;
            }
            sys::RecordWriter out;
            out.write_record({year, slot, column});
            const Days days = slot_entries(column, slot);
            for (int d = 1; d <= 7; ++d)
                for (const QString& s : days[d])
                    // a double quote would end the quoted text early: it is written as "'"
                    out.write_record({slot, d, cellstr::start_minute(s), s.mid(4).replace(u'"', u'\'')});
            if (stamp(path) != on_disk)
                continue;
            if (!sys::dir_exists(dir))
                sys::make_dir(dir.chopped(1));
            out.commit(path);
            // a file of the older name form would be read after this one and overwrite it
            const QString old = dir + file_name(year, slot, column, 1);
            if (old != path && sys::exists(old))
                sys::remove_file(old);
            remember(path, stamp(path), column, slot, days);
            // written is clean, even with only its header: another station may need the file
            year_records(column, slot, 0, 0) = QString();
            report_clashes(clashes);
            if (merged)
                redraw_shown_week_of(slot);
            return true;
        }
        vb::raise(75); // the file kept changing
    } catch (const vb::Error& e) {
        report_error(e.number(), tag);
    }
    report_clashes(clashes);
    if (merged)
        redraw_shown_week_of(slot);
    return false;
}

void redraw_shown_week_of(int slot)
{
    if (slot == day_grid(6) && main.loaded() && view_mode() == 0)
        redraw_shown_week();
}

void redraw_shown_week()
{
    tksubs.docnachpw(day_grid(6));
    main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
}

} // namespace planner::network
