#pragma once
// The cell string: the text of one slot of a week grid and of one entry of the year store.
//
//   "0480-1Meier|Kontrolle#45"
//    ^^^^                     start minute, four digits, zero-padded
//        ^^                   kind code: "-" and the kind digit
//          ^^^^^^^^^^^^^^^^^^ cell text: name, optional "|" reason, optional "#" duration
//
// A lock's cell text is "gesperrt"; a pure continuation is the start minute, "-3" and the
// continuation marker (9 characters); a further slot that also holds a second appointment is
// kind 4 with the marker in front of that appointment's name. Readers split at the first "#"
// and then at the first "|". The empty string is a free slot (kind 0).
#include <QString>
#include <QStringList>

namespace planner {

// Kind digits.
enum : int {
    kind_free = 0,
    kind_normal = 1,
    kind_double = 2,
    kind_continuation = 3,
    kind_continuation_double = 4,
    kind_lock_outside_hours = 6,
    kind_lock = 7,
};

namespace cellstr {

// Three characters of code page 1252 code 174.
QString marker();
// The text of a lock.
inline QString lock_word() { return QStringLiteral("gesperrt"); }

// --- reading -------------------------------------------------------------------------------

// The kind digit (character 6); 0 for "" and for a string shorter than 6 characters.
int kind(const QString& s);
// "-" and the kind digit (characters 5 and 6).
QString kind_code(const QString& s);
// The numeric value of the first four characters.
int start_minute(const QString& s);
// Everything from character 7 on.
QString cell_text(const QString& s);
// The last 8 characters are "gesperrt".
bool is_locked(const QString& s);
// Kind 3 and exactly 9 characters: a further slot of a long appointment, grid only.
bool is_continuation(const QString& s);
// The cell text starts with the marker (a kind-4 further slot holding a second appointment,
// or a pure continuation).
bool has_marker(const QString& s);

// Characters 7 up to the first "#" (or to the end).
QString appointment_text(const QString& s);
// The appointment text before its first "|" (all of it without "|"). For a kind-4 further
// slot it begins with the marker: this is the name the week view shows.
QString name(const QString& s);
// As name(), without the marker in front: the name the entry panel shows.
QString name_without_marker(const QString& s);
// A one-slot appointment (kind 1 or 2) left with the marker of a former further slot in
// front of its text is read without it; other kinds keep their text.
QString without_stale_marker(int kind, const QString& text);
// The appointment text after its first "|"; "" without "|".
QString reason(const QString& s);
// Whether the string holds a "#".
bool has_duration(const QString& s);
// Everything after the first "#"; "" without "#".
QString duration_text(const QString& s);
// The duration in minutes when the text after the first "#" is a run of digits, up to the end
// or to the "#" that joins an off-grid entry; 0 (one slot) otherwise, so the start minute of a
// joined entry is never read as a duration.
int duration(const QString& s);

// --- building ------------------------------------------------------------------------------

// The minute as four digits: "000" and the number, the last four characters taken.
QString start_text(int minute);
// Start minute, "-", kind digit and cell text.
QString make(int minute, int kind, const QString& text);
// The cell text of an appointment: name, "|" and the reason when there is one, "#" and the
// duration when it is above 0.
QString appointment(const QString& name, const QString& reason = {}, int duration = 0);
// A whole appointment cell.
QString make_appointment(int minute, int kind, const QString& name, const QString& reason = {},
                         int duration = 0);
// A lock: kind 6 or 7 and "gesperrt".
QString make_lock(int minute, int kind = kind_lock);
// The 9-character pure continuation of the slot starting at `minute`.
QString make_continuation(int minute);
// A further slot of a long appointment that also holds a one-slot appointment (kind 4).
QString make_continuation_double(int minute, const QString& name, const QString& reason = {});
// `s` with its kind digit replaced (s must have at least 6 characters).
QString with_kind(const QString& s, int kind);

// --- off-grid entries ----------------------------------------------------------------------

// The form of an entry whose start is off the slot grid, shown in the slot starting at
// `slot_minute`: slot start, the entry's kind code, its own time "hh:mm", a blank and its
// cell text.
QString off_grid_part(int slot_minute, const QString& entry);
// Adds an off-grid part to what a slot holds: the part alone into an empty slot, otherwise
// appended after a "#".
QString join_off_grid(const QString& slot, const QString& part);
// Whether `s` begins as an off-grid part does: a start, a kind code, "hh:mm" and a blank.
// An entry stored with such a name looks the same; week_grid.h tells them apart.
bool is_off_grid_part(const QString& s);
// Where the first joined part of a slot begins (its "#"); -1 when the slot joins none. A
// joined part is "#", a start, a kind code, "hh:mm" and a blank.
qsizetype joined_at(const QString& slot);
// The entries a slot holds: the first as it stands, then each joined part as the entry it
// came from (its own start minute, kind code and cell text).
QStringList slot_entries(const QString& slot);
// The slot once its first entry is gone: the joined parts, the first of them as an entry of
// its own; "" when none.
QString without_first(const QString& slot);
// The slot's first entry: the slot without the parts joined behind it. Everything read of an
// appointment (duration, name, reason, kind) is read of this.
QString first_entry(const QString& slot);
// The names of the appointments that start with the slot (two stations booked it), each
// without the marker; one name when nothing is joined at the slot's start.
QStringList names_at_start(const QString& slot);

} // namespace cellstr
} // namespace planner
