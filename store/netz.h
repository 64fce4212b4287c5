#pragma once
// The hidden window `netz` with the network refresh, and the shared data folder of the network
// edition: a memo of every week file as this station last read or wrote it, each slot as it
// stood then, and the merge that keeps other stations' entries when a week file is written.
#include "platform/forms/form.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace planner {

class NetzForm : public forms::Form {
public:
    NetzForm();

    FORMS_CONTROL(FileListBox, File1) // hidden: the data folder's "*.tkx*"
    FORMS_CONTROL(ListBox, List1)     // hidden: the week files to read again

    // "Termine aktualisieren": reads every week file of the one-year window that differs from
    // what this station last read or wrote, into its slot (merged with this station's unsaved
    // changes of that slot), shows the time in main.Label24 and redraws the shown week when
    // one of them has its week number.
    void routine1();

protected:
    void design() override;
};

NetzForm& netz_instance();
inline NetzForm& netz = netz_instance();

namespace network {

// edition_flag is "netzversion".
bool edition();

// Modification time and size of a file; size -1 for a missing file.
struct Stamp {
    QDateTime time;
    qint64 size = -1;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};
Stamp stamp(const QString& path);

// The entries of one (column, week slot), days 1..7, as cell strings.
using Days = std::array<QStringList, 8>;
Days slot_entries(int column, int slot);
// Replaces the entries of (column, slot); the dirty mark stays as it is. Error 9, and the slot
// unchanged, when a day holds more than 150.
void set_slot_entries(int column, int slot, const Days& days);

// A week file read whole: its entries as cell strings. Raises vb::Error when the file cannot
// be read or is not a week file (no header, a quoted text without its end).
Days read_week_file(const QString& path);

// One entry this station added at a start minute where the file holds an entry of another
// station that this station never saw.
struct Clash {
    int day = 0, minute = 0;
    QString ours, theirs; // the two names
};
// This station's change of a slot (from `before` to `now`) applied to the file's `file`:
// entries it removed leave, entries it added join their day in start order.
Days merge(const Days& file, const Days& before, const Days& now, QList<Clash>* clashes);
// Tells the user of each clash (day, time and both names).
void report_clashes(const QList<Clash>& clashes);

// --- bookkeeping of the loader and the writer ---
// The loader read `path` whole into (column, slot); `before` was taken before reading.
void loaded(const QString& path, const Stamp& before, int column, int slot);
// The store was erased for a new load.
void forget_all();
// The memo of `path`: the stamp of the file when this station last read or wrote it.
Stamp memo(const QString& path);
// The slot as this station last read or wrote it.
Days seen(int column, int slot);
// After a read or write: the memo of `path` and what this station saw of the slot.
void remember(const QString& path, const Stamp& s, int column, int slot, const Days& days);

// The writer of the network edition (called by the week-file writer): a file that changed
// since this station's memo is merged into the slot first; the result is written, taken into
// the slot and drawn when the slot is the shown week. Reported on failure; true when written.
bool write_week_file(int column, int slot, int year);

// Redraws the shown week from the store (refresh and merge).
void redraw_shown_week();
// The same when `slot` is the shown week and the week view shows the one-year window.
void redraw_shown_week_of(int slot);

} // namespace network

} // namespace planner
