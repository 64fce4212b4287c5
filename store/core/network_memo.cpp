// The network edition's memo of the shared data folder and the merge of this station's change
// into a week file another station changed.
#include "store/core/network_memo.h"

#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "store/core/week_file_load.h"
#include "store/core/week_file_state.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace planner::network {

namespace {

struct FileMemo {
    QByteArray hash;       // of the bytes last read or written
    FileStamp stamp;       // the file's then, when known
    qint64 read_ms = 0;    // when they were read
};

struct Memo {
    QHash<QString, FileMemo> files;            // path -> what this station last read or wrote
    std::map<std::pair<int, int>, Days> slots; // (column, slot) -> entries then; none: empty
};

Memo& memo_store()
{
    static Memo m;
    return m;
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
        const QStringList added_now = minus(now[d], before[d]);
        // the same appointment before and after: of the same start or the same name
        auto same = [](const QString& a, const QString& b) {
            return cellstr::start_minute(a) == cellstr::start_minute(b) || cellstr::name(a) == cellstr::name(b);
        };
        QSet<QString> told; // an added entry and the other station's entry told with it
        for (const QString& gone : minus(before[d], now[d])) {
            if (take(out[d], gone))
                continue;
            // gone from the file already: changed by another station when the file holds one
            // this station never saw at its start or of its name; that one stays, and so does
            // what this station changed it into
            for (const QString& other : unseen)
                if (same(other, gone)) {
                    QString changed;
                    for (const QString& added : added_now)
                        if (same(added, gone)) {
                            changed = added;
                            told.insert(added + u'\n' + other);
                            break;
                        }
                    if (clashes)
                        clashes->append({d, cellstr::start_minute(gone), cellstr::name(gone), cellstr::name(other), true,
                                         changed.isEmpty() ? QString() : cellstr::name(changed)});
                    break;
                }
        }
        for (const QString& added : added_now) {
            const int start = cellstr::start_minute(added);
            if (clashes)
                for (const QString& other : unseen)
                    if (start < end_of(other) && cellstr::start_minute(other) < end_of(added)
                        && !told.contains(added + u'\n' + other))
                        clashes->append({d, start, cellstr::name(added), cellstr::name(other), false, {}});
            qsizetype at = 0;
            while (at < out[d].size() && cellstr::start_minute(out[d][at]) <= start)
                ++at;
            out[d].insert(at, added);
        }
    }
    return out;
}

void loaded(const QString& path, const QByteArray& hash, int column, int slot, const FileStamp& stamp, qint64 read_ms)
{
    if (slot == lent_week_slot) {
        // a past week lent to the past-records view: no file of the window, nothing seen
        for (int c = 1; c <= YearRecords::max_column; ++c)
            memo_store().slots.erase({c, slot});
        return;
    }
    remember(path, hash, column, slot, slot_entries(column, slot));
    stamped(path, stamp, read_ms);
}

void stamped(const QString& path, const FileStamp& stamp, qint64 read_ms)
{
    const auto it = memo_store().files.find(path);
    if (it == memo_store().files.end())
        return;
    it->stamp = stamp;
    it->read_ms = read_ms;
}

bool unchanged(const QString& path, const FileStamp& now)
{
    const auto it = memo_store().files.constFind(path);
    return it != memo_store().files.cend() && it->stamp.size >= 0 && it->stamp == now
        && it->read_ms - now.modified_ms >= settle_ms;
}

void forget_all()
{
    memo_store().files.clear();
    memo_store().slots.clear();
}

QByteArray memo(const QString& path) { return memo_store().files.value(path).hash; }

Days seen(int column, int slot)
{
    const auto it = memo_store().slots.find({column, slot});
    return it == memo_store().slots.end() ? Days{} : it->second;
}

void remember(const QString& path, const QByteArray& hash, int column, int slot, const Days& days)
{
    memo_store().files.insert(path, {hash, {}, 0});
    memo_store().slots[{column, slot}] = days;
}

} // namespace planner::network
