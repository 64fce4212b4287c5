#pragma once
// What the loader learnt of the week files on disk, for the saver and for the start-up
// message: files never to be written over, other name forms of one week, damaged files.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace planner {

struct WeekFileState {
    // Paths of data-folder files that could not be read (or not be copied aside): writing
    // them anew would destroy entries that never reached the store.
    QSet<QString> unread;
    // Name of a week's file -> other names of the same week and column that were loaded
    // (the one-digit form, another case of ".tkx"); removed once the week is written.
    QHash<QString, QStringList> other_names;
    // Files of the last load that the loader could not take whole: copied aside, and those
    // whose copy failed.
    QStringList damaged;
    QStringList uncopied;
    // Week files that an interrupted save was to replace and that changed after it: its new
    // content was copied aside and not put in place. Read from the note (aside_note_name()) once
    // the commit file is gone; kept over the load until reported.
    QStringList commit_left_out;
    // `commit_left_out` was kept aside by a save of this program, because it had read those
    // week files (not because they changed after the interrupted save).
    bool commit_left_read = false;
    // The commit file of an interrupted save that could not be read or carried out: moved into
    // the damaged files' folder, or, when that failed too, left in place (`commit_unmoved`).
    // Kept over the load until reported with the damaged files.
    QStringList commit_damaged, commit_unmoved;
    // The commit file (its path) of an interrupted save that stays for the next start, because
    // what it would have put over a changed week file could not be copied aside, or a file of
    // the data folder could not be replaced (`commit_not_replaced`, its name; empty when the
    // folder could not be synced). Kept over the load until reported.
    QString commit_unfinished;
    QString commit_not_replaced;
    // The note of `commit_left_out` in the data folder (its path), removed once they are told.
    QString commit_note;

    void forget_files()
    {
        unread.clear();
        other_names.clear();
        damaged.clear();
        uncopied.clear();
    }
};

WeekFileState& week_file_state();

// Folder of the copies of damaged week files: the data folder's "beschädigt/".
QString damaged_folder(const QString& data_folder);
// Copies the bytes of a damaged file (a week file, the settings file) once into damaged_folder() as the name plus the
// date and time; an identical copy already there counts. False when no copy could be made.
bool keep_damaged_copy(const QString& data_folder, const QString& name, const QByteArray& bytes);
// True when the file `name` of the data folder holds what a copy of it in damaged_folder()
// holds (a new content kept aside there that a later finishing put in place).
bool holds_kept_copy(const QString& data_folder, const QString& name);
// Moves the damaged file `name` of the data folder into damaged_folder(), named as
// keep_damaged_copy names a copy (however large it is, nothing is read). False when it could
// not be moved.
bool move_damaged_file(const QString& data_folder, const QString& name);
// The names for a message, each on a line of its own after `line_end`: the first `shown`, and
// when there are more a line with the count of the rest.
QString listed(const QStringList& names, const QString& line_end = QStringLiteral("\n"), int shown = 12);
// The note in the data folder of the week files whose new content a finished interrupted save
// kept in damaged_folder(): written before the commit file goes, and removed once they were
// told, so that they are told though a start ends before it tells them. One name a line.
inline QString aside_note_name() { return QStringLiteral("kolvana.beiseite"); }
// Adds `name` to the note (made durable); false when it could not be written.
bool note_kept_aside(const QString& data_folder, const QString& name);
// The names of the note; none when there is none.
QStringList noted_aside(const QString& data_folder);
// Removes the note (made durable where the folder can be synced).
void drop_aside_note(const QString& data_folder);

} // namespace planner
