#pragma once
// Files and folders with the platform's error numbers. Paths are absolute and use "/".
// Failures raise vb::Error: 52 bad file name, 53 file not found, 58 file already exists,
// 61 disk full, 70 permission denied, 75 path/file access error, 76 path not found.
#include "platform/system/codec.h"
#include "platform/system/entries.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <sys/stat.h>

namespace sys {

// The executable's own folder, absolute, ending in "/"; tests point it elsewhere.
QString program_folder();
void set_program_folder(const QString& path);
// program_folder() + "daten/".
QString data_folder();
// `folder` absolute and clean, ending in "/".
QString absolute_folder(const QString& folder);

bool exists(const QString& path); // a file (not a folder)
bool dir_exists(const QString& path);

// Modification time at full precision, and as "dd.mm.yyyy hh:mm:ss". Error 53 when missing.
QDateTime mtime(const QString& path);
QString mtime_text(const QString& path);

// Names (without folder) of the files in `folder` matching `pattern` ("*" and "?"),
// case-insensitive, sorted by name. Error 76 when the folder is missing.
QStringList list_files(const QString& folder, const QString& pattern);

// Sorts names as list_files does: case-insensitive, ties in code order.
void sort_names(QStringList& names);

// Opens the file `name` (relative to the folder open as `dir`, or AT_FDCWD) with `flags` so
// that nothing at the name can hold the open: a pipe, a device or a socket there is refused, not
// waited for. The open plain file (with O_NONBLOCK, which a plain file's reads and writes
// ignore), or -1 with errno set: EISDIR for a folder, EINVAL for anything else that is not a
// plain file. With `seen`, what the open file's fstat told goes there.
int open_plain(int dir, const char* name, int flags, mode_t mode = 0, struct stat* seen = nullptr);
// The file at `path` (a link followed) is a plain file.
bool plain_file(const QString& path);

// Whole contents of the plain file `path`. Error 53 when missing, 76 when its folder is missing,
// 75 for anything that is not a plain file.
QByteArray read_all(const QString& path);
// Whole file contents and its modification time, from one open, fstat and read. Error 53
// when missing, 75 for a folder, anything else that is not a plain file or a file that cannot
// be read, 70 without permission.
QByteArray read_file(const QString& path, QDateTime& modified);
// Whole contents of the plain file `path` when it holds at most `limit` bytes; no more room
// than that is ever taken. Error 7 for a larger file or when the room cannot be had, 53 when
// missing, 75 for a folder or anything else that is not a plain file, 70 without permission.
QByteArray read_at_most(const QString& path, qint64 limit);
// read_at_most without a raise: 0, or the error number (EISDIR for a folder, EINVAL for anything
// else that is not a plain file, ENOMEM past `limit` when it is not negative).
int read_plain(const QString& path, QByteArray& bytes, qint64 limit = -1);
// Reads many files of one folder by name: each with one open relative to the folder (its path
// is not walked again), one fstat and one read.
class FolderReader {
public:
    explicit FolderReader(const QString& folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Whole contents of the file `name` of the folder into `bytes` (its room is used again) and
    // its modification time in milliseconds since the epoch. False when the file cannot be read
    // (missing, a folder, no permission, a read error, or the folder could not be opened).
    bool read(const QString& name, QByteArray& bytes, qint64& modified_ms);
    // The modification time (milliseconds since the epoch) and size of the file `name`, without
    // opening it. False when it is missing, a folder, or cannot be looked at.
    bool stat(const QString& name, qint64& modified_ms, qint64& size);

private:
    bool encode(const QString& name); // into name_; false for a name no file can have
    int fd_ = -1;
    QByteArray name_; // the encoded name, room used again
};
// Replaces the file through a temporary file in the same folder: afterwards the file holds
// either its old bytes or all of `bytes`, never a part. The data and the folder entry are
// on disk when it returns.
void write_all_atomic(const QString& path, const QByteArray& bytes);
// write_all_atomic without the sync of the folder: the temporary file "<path>.~XXXXX" is
// written, its data synced and renamed over `path`. A caller writing several files of one
// folder syncs the folder once afterwards.
void replace_file(const QString& path, const QByteArray& bytes);
// The first half of replace_file: writes `bytes` into a new temporary file "<path>.~XXXXX"
// beside `path`, its data synced, and gives its path; `path` is not touched.
QString write_beside(const QString& path, const QByteArray& bytes);
// Renames `from` over `to`, replacing it (error 53 when `from` is missing); error 75 where
// something other than a plain file, a link or a folder stands at `to`: it stays.
void rename_replacing(const QString& from, const QString& to);
// Makes the renames and deletions in `folder` durable (fsync of the folder).
void sync_folder(const QString& folder);
// The syncs this process asked for so far: of file data, and of folders.
struct SyncCount {
    long long data = 0, folders = 0;
};
SyncCount sync_count();
// Adds `bytes` at the end (creating the file); a failed append is cut back to the old end.
// Error 75 for anything at `path` that is not a plain file.
void append_all(const QString& path, const QByteArray& bytes);

// Copies through a temporary file in the target folder, replacing the target; the copy keeps
// the source's modification time.
void copy_file(const QString& from, const QString& to);
// Renames or moves a file; error 58 when `to` exists, whatever it is.
void rename_no_replace(const QString& from, const QString& to);
// Creates one folder level: error 76 when the parent is missing, 75 when the path exists. In the
// staff's folder as make_staff_dir() makes it (staff_folder.h).
void make_dir(const QString& path);
// Deletes a file: error 53 when there is none.
void remove_file(const QString& path);
// The name of the user `uid`, else its number.
QString user_name(uid_t uid);

} // namespace sys
