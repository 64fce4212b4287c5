#pragma once
// The hidden window `netz` with the network refresh, and the shared data folder of the network
// edition: a memo of every week file as this station last read or wrote it, each slot as it
// stood then, and the merge that keeps other stations' entries when a week file is written.
#include "platform/forms/form.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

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

// The memo of a week file: a hash of the bytes this station last read or wrote of it;
// missing_file() for a file that is not there.
QByteArray content_hash(const QByteArray& bytes);
QByteArray missing_file();

// The entries of one (column, week slot), days 1..7, as cell strings.
using Days = std::array<QStringList, 8>;
Days slot_entries(int column, int slot);
// Replaces the entries of (column, slot); the dirty mark stays as it is. Error 9, and the slot
// unchanged, when a day holds more than 150.
void set_slot_entries(int column, int slot, const Days& days);

// The entries of a week file's bytes, read as the start-up loader reads them. A file the
// loader would not take whole is copied aside first (the damaged-file copy); when no copy can
// be made the path is noted never to be written over, and error 75 is raised. `whole`: false
// for such a file.
Days take_week_file(const QString& folder, const QString& name, const QByteArray& bytes, bool* whole = nullptr);

// An entry this station added that meets, at its start or overlapping, an entry another
// station wrote meanwhile; or (`kept`) one this station deleted that another station changed
// meanwhile, which stays.
struct Clash {
    int day = 0, minute = 0;
    QString ours, theirs; // the two names
    bool kept = false;
};
// This station's change of a slot (from `before` to `now`) applied to the file's `file`:
// entries it removed leave, entries it added join their day in start order; entries it only
// holds stay as the file has them.
Days merge(const Days& file, const Days& before, const Days& now, QList<Clash>* clashes);
// Tells the user of each clash (day, time and both names).
void report_clashes(const QList<Clash>& clashes);

// --- bookkeeping of the loader and the writer ---
// The loader read `path`, whose bytes have `hash`, whole into (column, slot).
void loaded(const QString& path, const QByteArray& hash, int column, int slot);
// The store was erased for a new load.
void forget_all();
// The memo of `path` (empty when this station never read or wrote it).
QByteArray memo(const QString& path);
// The slot as this station last read or wrote it.
Days seen(int column, int slot);
// After a read or write: the memo of `path` and what this station saw of the slot.
void remember(const QString& path, const QByteArray& hash, int column, int slot, const Days& days);

// Test hook: runs inside the save of a week file, after the file was read and merged and
// before the new file is renamed over it.
std::function<void()>& before_rename_hook();

// The writer of the network edition (called by the week-file writer). Under the week file's
// lock: a file whose bytes differ from this station's memo is merged into the slot (a file
// that vanished counts as empty), the result written and renamed over it. The slot is drawn
// again when it is the shown week; clashes are told after the lock is given back. Reported
// on failure; true when written.
bool write_week_file(int column, int slot, int year);

// Redraws the shown week from the store (refresh and merge).
void redraw_shown_week();
// The same when `slot` is the shown week and the week view shows the one-year window.
void redraw_shown_week_of(int slot);

} // namespace network

} // namespace planner
