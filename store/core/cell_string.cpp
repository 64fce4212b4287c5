/*
 * Reads and builds cell strings by position: a four-digit start minute, "-", a kind digit and the
 * cell text. The cell text splits at its first "#" into appointment text and duration, and that
 * text splits at its first "|" into name and reason. Builders compose the same layout through
 * make. Several entries can share one slot: off_grid_part rewrites an entry with the slot's start
 * and its own "hh:mm", and join_off_grid appends it after a "#". next_joined tells such a joined
 * "#" from a duration's "#" by the shape that follows, and slot_entries, without_first and
 * names_at_start turn the parts back into entries.
 */
#include "store/core/cell_string.h"

#include "platform/vb/numbers.h"
#include "platform/vb/text.h"
#include "store/core/time_text.h"

namespace planner::cellstr {

namespace {

const QChar hash(u'#');
const QChar bar(u'|');

// An empty text counts as no digits, so "Meier#" has duration 0.
bool all_digits(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString marker()
{
    static const QString m = vb::string_of(3, vb::chr(174));
    return m;
}

int kind(const QString& s)
{
    // Strings shorter than 6 characters, the empty free slot among them, have no kind digit and
    // read as kind_free.
    if (s.size() < 6)
        return 0;
    const QChar k = s[5];
    if (k >= u'0' && k <= u'9')
        return k.unicode() - u'0'; // what Val gives a digit, without the detour
    return int(vb::val(s.mid(5, 1)));
}

QString kind_code(const QString& s) { return s.mid(4, 2); }

int start_minute(const QString& s)
{
    if (s.size() >= 4) {
        int v = 0;
        // Four digits are summed directly, so "0480" gives 480; any other character among the four
        // hands the first four characters to vb::val.
        for (int i = 0; i < 4; ++i) {
            const QChar c = s[i];
            if (c < u'0' || c > u'9')
                return int(vb::val(s.left(4))); // anything else as Val reads it
            v = v * 10 + (c.unicode() - u'0');
        }
        return v;
    }
    return int(vb::val(s.left(4)));
}

QString cell_text(const QString& s) { return s.mid(6); }

bool is_locked(const QString& s) { return s.endsWith(lock_word()); }

// Exactly 9 characters means four for the start, "-3" and the three-character marker; a kind-3
// string with more text is no continuation.
bool is_continuation(const QString& s) { return s.size() == 9 && kind(s) == kind_continuation; }

bool has_marker(const QString& s) { return cell_text(s).startsWith(marker()); }

QString without_stale_marker(int kind, const QString& text)
{
    // Only kinds 1 and 2 lose a leading marker; a kind-4 further slot keeps its marker in front of
    // the second appointment.
    if ((kind == kind_normal || kind == kind_double) && text.startsWith(marker()))
        return text.mid(marker().size());
    return text;
}

QString appointment_text(const QString& s)
{
    const QString t = cell_text(s);
    const qsizetype h = t.indexOf(hash);
    return h < 0 ? t : t.left(h);
}

QString name(const QString& s)
{
    const QString t = appointment_text(s);
    const qsizetype b = t.indexOf(bar);
    return b < 0 ? t : t.left(b);
}

QString name_without_marker(const QString& s)
{
    const QString n = name(s);
    return n.startsWith(marker()) ? n.mid(marker().size()) : n;
}

QString reason(const QString& s)
{
    const QString t = appointment_text(s);
    const qsizetype b = t.indexOf(bar);
    return b < 0 ? QString() : t.mid(b + 1);
}

bool has_duration(const QString& s) { return s.contains(hash); }

QString duration_text(const QString& s)
{
    const qsizetype h = s.indexOf(hash);
    return h < 0 ? QString() : s.mid(h + 1);
}

int duration(const QString& s)
{
    // The digits after the first "#", up to the end or to the "#" of a joined off-grid entry
    // (whose own text begins with its start minute and "-", never with digits and "#").
    QString t = duration_text(s);
    // Worked: "0480-1Meier#45" gives 45, and "0480-1Meier#45#0480-108:15 Schulz" is cut to "45";
    // "0480-1Meier#0480-108:15 Schulz" leaves "0480-108:15 Schulz", which is not all digits, so 0.
    if (const int next = int(t.indexOf(u'#')); next >= 0)
        t.truncate(next);
    if (!all_digits(t))
        return 0;
    bool ok = false;
    const int d = t.toInt(&ok);
    return ok ? d : 0;
}

QString start_text(int minute)
{
    // Outside 0..9999 the padded number is cut to its last four characters: 12345 becomes "2345",
    // and -5 becomes "00-5".
    if (minute < 0 || minute > 9999)
        return vb::right(QStringLiteral("000") + QString::number(minute), 4);
    QString t(4, Qt::Uninitialized);
    for (int i = 3; i >= 0; --i, minute /= 10)
        t[i] = QChar(u'0' + minute % 10);
    return t;
}

QString make(int minute, int kind, const QString& text)
{
    return start_text(minute) + u'-' + QString::number(kind) + text;
}

QString appointment(const QString& name, const QString& reason, int duration)
{
    QString t = name;
    // Worked: ("Meier", "Kontrolle", 45) gives "Meier|Kontrolle#45"; an empty reason drops the
    // "|", and a duration of 0 or below drops the "#".
    if (!reason.isEmpty())
        t += bar + reason;
    if (duration > 0)
        t += hash + QString::number(duration);
    return t;
}

QString make_appointment(int minute, int kind, const QString& name, const QString& reason, int duration)
{
    return make(minute, kind, appointment(name, reason, duration));
}

QString make_lock(int minute, int kind) { return make(minute, kind, lock_word()); }

QString make_continuation(int minute) { return make(minute, kind_continuation, marker()); }

QString make_continuation_double(int minute, const QString& name, const QString& reason)
{
    return make(minute, kind_continuation_double, marker() + appointment(name, reason));
}

QString with_kind(const QString& s, int kind)
{
    QString r = s;
    // Position 6, counting from 1, is the kind digit: "0480-1Meier" with kind 2 becomes
    // "0480-2Meier".
    vb::mid_assign(r, 6, 1, QString::number(kind));
    return r;
}

QString off_grid_part(int slot_minute, const QString& entry)
{
    // Worked: slot 480 and entry "0495-1Meier" give "0480-1", then the entry's own time "08:15",
    // then " Meier".
    return start_text(slot_minute) + kind_code(entry) + time_text(start_minute(entry)) + u' ' + cell_text(entry);
}

QString join_off_grid(const QString& slot, const QString& part)
{
    return slot.isEmpty() ? part : slot + hash + part;
}

namespace {

// An off-grid part at p: four digits, "-", a digit, "hh:mm", a blank.
bool off_grid_part_at(const QString& s, qsizetype p)
{
    // Needs 12 characters: digits at 0-3, "-" at 4, the kind digit at 5, hour digits at 6-7, ":"
    // at 8, minute digits at 9-10 and a blank at 11.
    if (p + 12 > s.size() || s[p + 4] != u'-' || s[p + 8] != u':' || s[p + 11] != u' ')
        return false;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 7, 9, 10})
        if (s[p + i] < u'0' || s[p + i] > u'9')
            return false;
    return true;
}

// A joined part at p: "#" and an off-grid part.
bool joined_part_at(const QString& s, qsizetype p) { return p < s.size() && s[p] == hash && off_grid_part_at(s, p + 1); }

qsizetype next_joined(const QString& s, qsizetype from)
{
    // Every "#" is tried; a duration's "#", as in "#45", is passed over because no off-grid part
    // follows it.
    for (qsizetype p = s.indexOf(hash, from); p >= 0; p = s.indexOf(hash, p + 1))
        if (joined_part_at(s, p))
            return p;
    return -1;
}

// The entry a joined part (without its "#") came from.
QString entry_of_part(const QString& part)
{
    // Reverses off_grid_part: "0480-108:15 Meier" gives minute 8 * 60 + 15 = 495 and the entry
    // "0495-1Meier".
    const int minute = part.mid(6, 2).toInt() * 60 + part.mid(9, 2).toInt();
    return start_text(minute) + part.mid(4, 2) + part.mid(12);
}

} // namespace

bool is_off_grid_part(const QString& s) { return off_grid_part_at(s, 0); }

qsizetype joined_at(const QString& slot) { return next_joined(slot, 0); }

QStringList slot_entries(const QString& slot)
{
    QStringList out;
    qsizetype p = joined_at(slot);
    out << (p < 0 ? slot : slot.left(p));
    while (p >= 0) {
        const qsizetype next = next_joined(slot, p + 1);
        // Each part runs to the next joined "#" or to the end, so "0480-1Meier#45#0480-108:15
        // Schulz" yields "0480-1Meier#45" and "0495-1Schulz".
        out << entry_of_part(slot.mid(p + 1, next < 0 ? -1 : next - p - 1));
        p = next;
    }
    return out;
}

QString without_first(const QString& slot)
{
    const qsizetype p = joined_at(slot);
    if (p < 0)
        return QString();
    const qsizetype next = next_joined(slot, p + 1);
    const QString first = entry_of_part(slot.mid(p + 1, next < 0 ? -1 : next - p - 1));
    // Only the first joined part is turned back into an entry; the parts after it stay behind it
    // in joined form, still bearing the slot's start.
    return next < 0 ? first : first + slot.mid(next);
}

QString first_entry(const QString& slot)
{
    const qsizetype p = joined_at(slot);
    return p < 0 ? slot : slot.left(p);
}

QStringList names_at_start(const QString& slot)
{
    if (joined_at(slot) < 0)
        return {name_without_marker(slot)};
    QStringList names;
    // The first entry shares the slot's first four characters and so always counts; a joined part
    // counts only when its own time equals the slot's start.
    for (const QString& entry : slot_entries(slot))
        if (start_minute(entry) == start_minute(slot))
            names << name_without_marker(entry);
    return names;
}

} // namespace planner::cellstr
