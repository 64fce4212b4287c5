#pragma once
// The network edition's memo of the shared data folder: a hash of every week file as this
// station last read or wrote it, each slot as it stood then, reading a week file as the loader
// does, and the merge that keeps other stations' entries when a week file is written.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace planner::network {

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
// station wrote meanwhile; or (`kept`) one this station deleted or changed that another
// station changed meanwhile, which stays. A change (`changed_to` the new name) is kept beside
// the other station's and is not told again as an entry added beside it.
struct Clash {
    int day = 0, minute = 0;
    QString ours, theirs; // the two names
    bool kept = false;
    QString changed_to;
};
// This station's change of a slot (from `before` to `now`) applied to the file's `file`:
// entries it removed leave, entries it added join their day in start order; entries it only
// holds stay as the file has them.
Days merge(const Days& file, const Days& before, const Days& now, QList<Clash>* clashes);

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

} // namespace planner::network
