// The slots a long appointment covers beyond its first: the span check with its planner
// messages, the continuation slots, and changing the duration of a stored long appointment.
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "store/tksubs.h"

#include <algorithm>

namespace planner {

namespace {

constexpr int max_slot = 150;

int slot_minute(int s) { return day_grid(2) + (s - 1) * day_grid(1); }

// The string of slot s; a slot past the end of the grid (a day of 150 slots) is free.
QString slot_string(const TksubsForm::StoreEntry& e, int s)
{
    return s > max_slot ? QString() : week_records(e.column, e.day, s);
}

// The time a message gives for slot s: the start minute of its string, or of the slot when
// it is empty.
QString slot_time(const TksubsForm::StoreEntry& e, int s)
{
    int t = int(vb::val(vb::left(slot_string(e, s), 4)));
    if (t < 1)
        t = slot_minute(s);
    QString text;
    tksubs.timechange(text, t);
    return text;
}

void span_message(int number, const QString& text)
{
    if (quiet_flag() != 0)
        return;
    tksubs.message(number, text);
}

} // namespace

bool TksubsForm::span_walk(const StoreEntry& e, int first, int last)
{
    int normal = 0, first_normal = 0;
    int locked = 0, first_locked = 0;
    for (int s = first; s <= last; ++s) {
        int k = cellstr::kind(slot_string(e, s));
        if (k == 0 && s <= max_slot)
            k = slot_status(e.day, s);
        // a slot that two stations booked is a double appointment, whatever its first's kind
        if (cellstr::joined_at(slot_string(e, s)) >= 0)
            k = kind_double;
        if (k == kind_normal) {
            if (normal++ == 0)
                first_normal = s;
        } else if (k >= kind_double && k <= kind_continuation_double) {
            span_message(13, slot_time(e, s));
            return false;
        } else if (k == kind_lock_outside_hours || k == kind_lock) {
            if (locked++ == 0)
                first_locked = s;
        }
        if (s > e.last_day_slot) {
            span_message(9, slot_time(e, s));
            break;
        }
    }
    if (normal > 0)
        span_message(11, slot_time(e, first_normal) + QString::number(normal));
    if (locked > 0)
        span_message(12, slot_time(e, first_locked));
    return true;
}

bool TksubsForm::write_continuations(const StoreEntry& e, int first, int last)
{
    const QString marker = continuation_marker();
    last = std::min(last, e.last_day_slot);
    for (int s = first; s <= last; ++s) {
        QString& slot = week_records(e.column, e.day, s);
        const int k = cellstr::kind(slot);
        if (k == kind_free) {
            slot = cellstr::make(slot_minute(s), kind_continuation, marker);
        } else if (k == kind_normal) {
            // A marker left in front of the text by an earlier delete is not doubled.
            const QString other = cellstr::without_stale_marker(k, cellstr::cell_text(slot));
            slot = cellstr::make(slot_minute(s), kind_continuation_double, marker + other);
        }
        // a lock, or a kind without a rule, keeps its slot
    }
    return write_day_back(e);
}

bool TksubsForm::change_duration(StoreEntry& e, const QString& cell, QVariant& result)
{
    const int length = day_grid(1);
    const int fresh = int(vb::val(e.duration));
    int old = cellstr::duration(cell);
    if (old == 0)
        old = length;
    const int last = e.slot + e.slots - 1;
    e.text += u'#' + e.duration;

    if (fresh < old) {
        // Shortening: the old appointment goes, its slots are free for the new one.
        quiet_delete(e, result);
        store_first_slot(e, false);
        return write_continuations(e, e.slot + 1, last);
    }
    if (fresh > old) {
        // Lengthening: only the added slots are walked. An old duration that is not a whole
        // number of slots ends where the grid shows its last continuation.
        const int covered = std::max(1, old / length);
        const int first = e.slot + covered;
        if (!span_walk(e, first, last)) {
            result = 1;
            return false;
        }
        store_first_slot(e, false);
        open_cell(0) = open_cell(0) - 1 + covered;
        return write_continuations(e, first, last);
    }
    return store_first_slot(e, true);
}

} // namespace planner
