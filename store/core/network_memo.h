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

// --- bookkeeping of the loader, the refresh and the writer ---
// What the folder tells of a week file without reading it: its modification time in
// milliseconds since the epoch and its size.
struct FileStamp {
    qint64 modified_ms = 0;
    qint64 size = -1;
    bool operator==(const FileStamp&) const = default;
};
// A rewrite can carry the time of the file it replaces when both fall in one tick of the file
// system's clock (1 s, 2 s on FAT and some shares). A file is taken as unchanged without
// reading it only when this station read it at least this long after the file's time: the
// 2 s tick and 10 s for this station's clock running ahead of the one that stamps the files
// (the week locks allow the same difference).
inline constexpr qint64 settle_ms = 12000;

// The loader read `path`, whose bytes have `hash`, whole into (column, slot); the file had
// `stamp` and was read at `read_ms` (this station's clock, milliseconds since the epoch) or
// later.
void loaded(const QString& path, const QByteArray& hash, int column, int slot, const FileStamp& stamp, qint64 read_ms);
// Notes with the memo of `path` that its bytes were read with `stamp`, at `read_ms` or later.
void stamped(const QString& path, const FileStamp& stamp, qint64 read_ms);
// True when `path` has `now`, the stamp noted with its memo, and that read came settle_ms or
// more after the file's time: its bytes are the memo's.
bool unchanged(const QString& path, const FileStamp& now);
// The store was erased for a new load.
void forget_all();
// The memo of `path` (empty when this station never read or wrote it).
QByteArray memo(const QString& path);
// The slot as this station last read or wrote it.
Days seen(int column, int slot);
// After a read or write: the memo of `path` (without a stamp) and what this station saw of
// the slot.
void remember(const QString& path, const QByteArray& hash, int column, int slot, const Days& days);

} // namespace planner::network
