// tksubs.termsave: the store rule that turns the entry panel's texts into cell strings of the
// shown week.
#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/week_grid.h"
#include "store/tksubs.h"
#include "store/tksubs2.h"
#include "weekview/main_form.h"

#include <array>

namespace planner {

namespace {

const QChar marker_char(0x00AE);

// The reason without the line breaks at its end: from the last character back, CR and LF
// become blanks up to the first other character; blanks trimmed before and after.
QString clean_reason(const QString& typed)
{
    QString r = vb::trim(typed);
    for (int i = r.size() - 1; i >= 0 && (r[i] == u'\r' || r[i] == u'\n'); --i)
        r[i] = u' ';
    return vb::trim(r);
}

// One day of a column as the store holds it before a store changes it: its slots in the
// shown week, its day list and the week's dirty mark.
class StoredDay {
public:
    StoredDay(int column, int week, int day) : column_(column), week_(week), day_(day)
    {
        mark_ = year_records(column, week, 0, 0);
        for (int n = 0; n <= weekgrid::max_slot; ++n)
            slots_[std::size_t(n)] = week_records(column, day, n);
        for (int e = 1; e <= YearRecords::max_entry; ++e)
            entries_[std::size_t(e)] = year_records(column, week, day, e);
    }
    void restore() const
    {
        year_records(column_, week_, 0, 0) = mark_;
        for (int n = 0; n <= weekgrid::max_slot; ++n)
            week_records(column_, day_, n) = slots_[std::size_t(n)];
        for (int e = 1; e <= YearRecords::max_entry; ++e)
            year_records(column_, week_, day_, e) = entries_[std::size_t(e)];
    }

private:
    int column_, week_, day_;
    QString mark_;
    std::array<QString, weekgrid::max_slot + 1> slots_;
    std::array<QString, YearRecords::max_entry + 1> entries_;
};

// A day list is full: the store is refused with a message, nothing changed.
void refuse_full_day(int day)
{
    const QString date = main.Label4(day).tag;
    const int most = YearRecords::max_entry;
    if (ui_language == QStringLiteral("eng"))
        forms::msgbox(QStringLiteral("The appointment was not entered:\nthis column already holds %1 entries on %2, "
                                     "as many as one day can take.").arg(most).arg(date),
                      QStringLiteral("day full"));
    else
        forms::msgbox(QStringLiteral("Der Termin wurde nicht eingetragen:\nin dieser Spalte stehen am %2 bereits %1 "
                                     "Einträge, mehr fasst ein Tag nicht.").arg(most).arg(date),
                      QStringLiteral("Tag voll"));
}

} // namespace

bool TksubsForm::write_day_back(const StoreEntry& e)
{
    // A shown past week, changed or not, never reaches the year store of the current year.
    if (view_change_state() == 1 || view_change_state() == 2) {
        view_change_state() = 2;
        return false;
    }
    const QStringList list = weekgrid::day_list([&](int n) { return QString(week_records(e.column, e.day, n)); });
    if (list.size() > YearRecords::max_entry) {
        day_full = true;
        return false;
    }
    pwnachdoc(day_grid(6), e.day, e.column);
    return true;
}

bool TksubsForm::store_first_slot(const StoreEntry& e, bool write_back)
{
    // a second appointment joined into the slot (two stations booked it) stays
    QString& slot = week_records(e.column, e.day, e.slot);
    const qsizetype joined = cellstr::joined_at(slot);
    slot = cellstr::make(e.start, e.kind, e.text) + (joined < 0 ? e.behind : slot.mid(joined));
    year_records(e.column, day_grid(6), 0, 0) = QStringLiteral("1");
    return !write_back || write_day_back(e);
}

void TksubsForm::quiet_delete(StoreEntry& e, QVariant& result)
{
    // what is joined behind the open appointment stays behind the one stored in its place
    QString& slot = week_records(e.column, e.day, e.slot);
    const qsizetype joined = cellstr::joined_at(slot);
    const QString behind = joined < 0 ? QString() : slot.mid(joined);
    // one stored with a one-slot kind and a duration goes with its further slots
    if (const int kind = cellstr::kind(slot); kind == kind_normal || kind == kind_double)
        if (cellstr::duration(slot) > 0)
            slot = cellstr::with_kind(slot, kind_continuation);
    quiet_flag() = 1;
    tksubs2.termkill(result);
    quiet_flag() = 0;
    data_changed = -1;
    if (!behind.isEmpty()) {
        e.behind = behind;
        slot.clear();
    }
}

void TksubsForm::termsave(QVariant& result)
{
    const int open_index = open_cell(0);
    trap(QStringLiteral(" tksubs\\termsave"), [&] {
        StoreEntry e;
        const int length = day_grid(1);
        e.column = planner_column(current_group, open_cell(1));
        e.day = open_cell(2);
        // the slot the entry panel loaded and the delete rule deletes
        e.slot = vb::cint(double(open_cell(3) - day_grid(2)) / length + 1);
        // the last slot that starts by the day end, as the slot status counts the day
        e.last_day_slot = vb::int_div(day_grid(3) - day_grid(2), length) + 1;
        // a slot that two stations booked is drawn as a double appointment; its first
        // appointment, the one the entry panel loaded, is the one stored
        const QString held = week_records(e.column, e.day, e.slot);
        const QString cell = open_entry();
        // an appointment off the slot grid keeps its own start
        e.start = own_start(cell);
        int k = cellstr::joined_at(held) < 0 ? int(state_flags(9)) : cellstr::kind(cell);
        const StoredDay stored(e.column, day_grid(6), e.day);
        day_full = false;

        const QString name = vb::trim(main.Text20(1).text());
        const QString reason = clean_reason(main.Text20(2).text());
        if (name.isEmpty() && !reason.isEmpty()) {
            int number = 10;
            message(number, QString());
            result = 2;
            return;
        }
        if (name.isEmpty()) {
            // Deletion by clearing. A long double appointment (kind 4 with "#") goes to the
            // delete rule as it is, which removes it as a long appointment; so nothing is
            // changed before a confirmation the user may cancel.
            if (k > 0 && k != 3) {
                const bool quiet = k == 1 || k == 2 || (k == 4 && !cellstr::has_duration(cell));
                quiet_flag() = quiet ? 1 : 0;
                tksubs2.termkill(result);
                quiet_flag() = 0;
            }
            return;
        }

        last_entry_texts(1) = name;
        if (!reason.isEmpty())
            last_entry_texts(2) = reason;
        e.text = reason.isEmpty() ? name : name + u'|' + reason;
        e.caption = name;
        e.caption.replace(u' ', QChar(0x00A0));

        e.slots = main.Combo1().list_index() + 1;
        e.duration = main.Combo1().text();
        const int box = main.Check1().value();
        // The marker tells a slot that continues a long appointment; a one-slot appointment
        // left with a marker in front of its text does not.
        const QString own = cellstr::without_stale_marker(cellstr::kind(cell), cellstr::cell_text(cell));
        e.kind = e.slots > 1 || own.contains(marker_char) ? 3 : 1;
        e.kind += box == 2 ? 1 : box;

        if (k == 6 || k == 7 || k == 9)
            k = 0;
        if (k == 4 && e.kind <= 3)
            k = 3;
        // A one-slot kind that carries a duration of its own (a move leaves it in the text) is
        // a long appointment: its duration is compared, its own slots are not walked again,
        // and cut to one slot it leaves its further slots free.
        if ((k == 1 || k == 2) && cellstr::duration(cell) > 0)
            k = e.kind >= 3 ? e.kind : 3;

        bool finish = false;
        if (k >= 0 && k <= 2) {
            if (e.kind <= 2) {
                finish = store_first_slot(e, true);
            } else {
                const int last = e.slot + e.slots - 1;
                if (!span_walk(e, e.slot + 1, last)) {
                    result = 1;
                    return;
                }
                e.text += u'#' + e.duration;
                store_first_slot(e, false);
                finish = write_continuations(e, e.slot + 1, last);
            }
        } else if (k == 3 || k == 4) {
            if (e.kind <= 2) {
                quiet_delete(e, result);
                finish = store_first_slot(e, true);
            } else if (e.kind == 4 && !cellstr::has_duration(cell)) {
                // A pure continuation or a kind-4 further slot: the entry is the second
                // appointment of that slot, without a duration.
                e.caption = continuation_marker() + e.caption;
                e.text = continuation_marker() + e.text;
                finish = store_first_slot(e, true);
            } else {
                finish = change_duration(e, cell, result);
            }
        }
        if (day_full) {
            // the day as it was: its slots, its list and its cells
            stored.restore();
            main.redisplay_chain(MainForm::RedisplayEnd::scrolling);
            refuse_full_day(e.day);
            result = 1;
            return;
        }
        // the day as a rebuild of the week draws it: the continuation slots, every
        // appointment of a shared slot, one off the slot grid with its own time. The open
        // cell's saved highlight colour is its kind's; a name booked alone in it keeps
        // no-break spaces, so that it does not wrap.
        main.redraw_day(e.column, e.day);
        const int open_column = open_cell(1);
        colour_settings((e.day - 1) * 3 + open_column) = main.kind_colour(open_column, open_index);
        if (forms::Label& booked = main.week_cell(open_column, open_index);
            QString(booked.caption).replace(u' ', QChar(0x00A0)) == e.caption)
            booked.caption = e.caption;
        if (!finish)
            return;

        if (edition_flag() == QStringLiteral("netzversion")) {
            // the store's own year of the week slot
            docsave(e.column, day_grid(6), 0);
        }
    });
    open_cell(0) = open_index;
}

} // namespace planner
