// The shared data folder of the network edition: the memo of each week file, what this
// station last saw of each slot, reading a week file as the loader does, the merge of this
// station's change into a file another station changed, and the writer that uses them.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/error_trap.h"
#include "store/core/folders.h"
#include "store/core/model.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "store/week_file_load.h"
#include "store/week_file_lock.h"
#include "store/core/week_file_state.h"
#include "weekview/main_form.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <map>

namespace planner::network {

namespace {

struct Memo {
    QHash<QString, QByteArray> files;          // path -> hash of the bytes last read or written
    std::map<std::pair<int, int>, Days> slots; // (column, slot) -> entries then; none: empty
};

Memo& memo_store()
{
    static Memo m;
    return m;
}

QString folder()
{
    return with_slash(data_folder.isEmpty() ? sys::data_folder() : data_folder);
}

QString file_name(int year, int week, int column, int column_width)
{
    return QStringLiteral("%1-%2_%3.tkx")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(week, 2, 10, QChar(u'0'))
        .arg(column, column_width, 10, QChar(u'0'));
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

QByteArray content_hash(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

QByteArray missing_file() { return QByteArrayLiteral("-"); }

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

Days take_week_file(const QString& folder, const QString& name, const QByteArray& bytes, bool* whole)
{
    Days days;
    const bool all = weekload::read_entries(bytes, days);
    if (whole)
        *whole = all;
    if (!all && !keep_damaged_copy(folder, name, bytes)) {
        // entries this station could not read would be lost with a new file
        week_file_state().unread.insert(folder + name);
        vb::raise(75);
    }
    return days;
}

Days merge(const Days& file, const Days& before, const Days& now, QList<Clash>* clashes)
{
    const int length = std::max(1, int(day_grid(1)));
    // the minutes an entry takes: its duration, or one slot
    auto end_of = [length](const QString& s) { return cellstr::start_minute(s) + std::max(cellstr::duration(s), length); };
    Days out = file;
    for (int d = 1; d <= 7; ++d) {
        // entries of the file that this station never saw
        const QStringList unseen = minus(file[d], before[d]);
        for (const QString& gone : minus(before[d], now[d])) {
            if (take(out[d], gone))
                continue;
            // gone from the file already: changed by another station when the file holds one
            // this station never saw at its start or of its name; that one stays
            for (const QString& other : unseen)
                if (cellstr::start_minute(other) == cellstr::start_minute(gone) || cellstr::name(other) == cellstr::name(gone)) {
                    if (clashes)
                        clashes->append({d, cellstr::start_minute(gone), cellstr::name(gone), cellstr::name(other), true});
                    break;
                }
        }
        for (const QString& added : minus(now[d], before[d])) {
            const int start = cellstr::start_minute(added);
            if (clashes)
                for (const QString& other : unseen)
                    if (start < end_of(other) && cellstr::start_minute(other) < end_of(added))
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
            c.kept ? (en ? QStringLiteral("%1 %2: \"%3\" was not deleted: another station changed it meanwhile to \"%4\".")
                         : QStringLiteral("%1 %2: \"%3\" wurde nicht gelöscht: eine andere Station hat den Termin inzwischen "
                                          "in \"%4\" geändert."))
            : en ? QStringLiteral("%1 %2: \"%3\" was booked beside \"%4\", which another station entered meanwhile.")
                 : QStringLiteral("%1 %2: \"%3\" wurde neben \"%4\" eingetragen, das eine andere Station inzwischen gebucht hat.");
        forms::msgbox(text.arg(day_name(c.day), time_text(c.minute), c.ours, c.theirs));
    }
}

void loaded(const QString& path, const QByteArray& hash, int column, int slot)
{
    if (slot == lent_week_slot) {
        // a past week lent to the past-records view: no file of the window, nothing seen
        for (int c = 1; c <= YearRecords::max_column; ++c)
            memo_store().slots.erase({c, slot});
        return;
    }
    remember(path, hash, column, slot, slot_entries(column, slot));
}

void forget_all()
{
    memo_store().files.clear();
    memo_store().slots.clear();
}

QByteArray memo(const QString& path) { return memo_store().files.value(path); }

Days seen(int column, int slot)
{
    const auto it = memo_store().slots.find({column, slot});
    return it == memo_store().slots.end() ? Days{} : it->second;
}

void remember(const QString& path, const QByteArray& hash, int column, int slot, const Days& days)
{
    memo_store().files.insert(path, hash);
    memo_store().slots[{column, slot}] = days;
}

std::function<void()>& before_rename_hook()
{
    static std::function<void()> hook;
    return hook;
}

namespace {

QByteArray week_bytes(int year, int slot, int column, const Days& days)
{
    sys::RecordWriter out;
    out.write_record({year, slot, column});
    for (int d = 1; d <= 7; ++d)
        for (const QString& s : days[d])
            // a double quote would end the quoted text early: it is written as "'"
            out.write_record({slot, d, cellstr::start_minute(s), s.mid(4).replace(u'"', u'\'')});
    return out.bytes();
}

// Read, merge, write and rename of one week file, under its lock. `merged`: the slot took
// what another station wrote.
void save_locked(const QString& dir, const QString& name, int column, int slot, int year, QList<Clash>& clashes,
                 bool& merged)
{
    const QString path = dir + name;
    WeekFileLock lock(path);
    QByteArray bytes;
    const bool there = sys::exists(path);
    if (there) {
        QDateTime unused;
        bytes = sys::read_file(path, unused);
    }
    const QByteArray hash = there ? content_hash(bytes) : missing_file();
    if (hash != memo(path)) {
        // a file that vanished is merged as empty: what this station holds is written
        const Days file = there ? take_week_file(dir, name, bytes) : Days{};
        const Days before = there ? seen(column, slot) : Days{};
        set_slot_entries(column, slot, merge(file, before, slot_entries(column, slot), &clashes));
        remember(path, hash, column, slot, file);
        merged = true;
    }
    const Days days = slot_entries(column, slot);
    const QByteArray out = week_bytes(year, slot, column, days);
    if (before_rename_hook())
        before_rename_hook()();
    sys::replace_file(path, out);
    // a file of the older name form would be read after this one and overwrite it
    const QString old = dir + file_name(year, slot, column, 1);
    if (old != path && sys::exists(old))
        sys::remove_file(old);
    sys::sync_folder(dir);
    remember(path, content_hash(out), column, slot, days);
}

} // namespace

bool write_week_file(int column, int slot, int year)
{
    const QString dir = folder();
    const QString name = file_name(year, slot, column, 2);
    const QString tag = QStringLiteral(" tksubs\\docsave ") + name;
    QList<Clash> clashes;
    bool merged = false, written = false;
    try {
        // a damaged file that could not be copied aside is never written over
        if (week_file_state().unread.contains(dir + name) || week_file_state().unread.contains(dir + file_name(year, slot, column, 1)))
            vb::raise(75);
        if (!sys::dir_exists(dir))
            sys::make_dir(dir.chopped(1));
        save_locked(dir, name, column, slot, year, clashes, merged);
        // written is clean, even with only its header: another station may need the file
        year_records(column, slot, 0, 0) = QString();
        written = true;
    } catch (const vb::Error& e) {
        report_error(e.number(), tag);
    }
    report_clashes(clashes);
    if (merged)
        redraw_shown_week_of(slot);
    return written;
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
