#pragma once
// Several files of one folder replaced together: after a crash at any moment the folder holds
// all of them as they were or all of them new, never a mix.
//
// Every new file is first written beside its target and synced; then a small commit file in
// the folder names the renames and removals, with what each target held, and is synced with
// the folder; then the renames and removals are done and the commit file goes. A start that
// finds a commit file finishes it (finish_commit) before it reads the folder, but never over a
// target that changed after the commit file was written. One file with nothing to remove is
// a plain durable replace, without a commit file.
//
// A commit file is never written over a left one, and while a commit file names a temporary
// file, nothing but that file's own rename takes it away: a temporary file not renamed goes
// only once the commit file is gone and its removal synced. So a finishing may take a
// temporary file that is gone for a rename that was done.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace sys {

class FolderCommit {
public:
    // `folder` ends in "/"; `commit_name` is the commit file's name in it. Without a name the
    // files are put in place one by one, each whole, and no commit file is written.
    FolderCommit(const QString& folder, const QString& commit_name);
    ~FolderCommit(); // temporary files not committed are removed
    FolderCommit(const FolderCommit&) = delete;
    FolderCommit& operator=(const FolderCommit&) = delete;

    // Writes the new content of `name` beside it (raises vb::Error when it cannot).
    void stage(const QString& name, const QByteArray& bytes);
    // Leaves the staged `name` out of the commit.
    void drop(const QString& name);
    // Removes `name` together with the renames, when it exists then.
    void remove_with(const QString& name);
    bool staged(const QString& name) const;
    bool empty() const { return files_.empty() && removals_.isEmpty(); }

    // Puts the staged files in place and does the removals. A staged file that its target
    // holds already when a commit file is to be written is left out (its target stays as it
    // is). Raises vb::Error when the commit file cannot be written (nothing changed then), 58
    // when one is needed and a commit file left by a crash is in its place. A rename that fails
    // afterwards leaves its old file; its name is handed back in `failed`, and nothing is
    // removed then.
    void commit(QStringList& failed);

private:
    // Removes the commit file at `path` and syncs the folder; false when it may still be there.
    bool drop_commit_file(const QString& path) const;

    struct File {
        QString name, temp;
        QByteArray after, before = {}; // the states of its new content and of its target
    };
    QString folder_, commit_name_;
    std::vector<File> files_;
    QStringList removals_;
};

// Test hook: runs right after a commit file was written, before its renames.
std::function<void()>& after_commit_file_hook();
// Test hook: runs right after finish_commit handed a target's new content to its keep_aside.
std::function<void()>& after_set_aside_hook();

// The most finish_commit reads of one file. A commit file holds a line of some 80 bytes for
// each week file it replaces and each older name form it removes: a save names at most the
// weeks of the one-year window, a restore each week file of its backup, and 8 MiB hold some
// 100 000 lines. A week file holds at most 7 x 150 entries of some 600 bytes, under 1 MiB.
constexpr qint64 commit_read_limit = qint64(8) << 20;

// Takes the new content of a target that finish_commit does not put in place; false when it
// could not be kept.
using KeepAside = std::function<bool(const QString& name, const QByteArray& bytes)>;

// What finish_commit found and did.
enum class LeftCommit {
    none,     // no commit file
    finished, // done, the commit file is gone
    left,     // the commit file stays for the next start (a new content could not be kept)
    failed,   // the commit file stays for the next start (a rename, the folder's sync or the
              // commit file's removal failed)
    damaged,  // the commit file cannot be read or carried out: it stays for the caller to set
              // aside, and its temporary files are no longer its own
};

// How finish_commit deals with the targets: as a start does before it reads the folder, or
// as a program that has read the folder already does: it puts nothing in place, and every new
// content goes to keep_aside.
enum class Finish { in_place, aside };

// Finishes a commit of `folder` that a crash interrupted: the renames whose temporary file is
// still there, the removals, then the commit file goes.
// A target that changed after the commit file was written is never replaced nor removed: when
// none of the renames was done yet, nothing of the commit is done (a part of it could take an
// appointment out of one file without putting it into the other); otherwise only the changed
// targets are left out, and nothing is removed. A target whose temporary file is gone without
// having been renamed counts as changed, as does one larger than commit_read_limit. The new
// content of each target left out goes to `keep_aside`; its temporary file is removed only
// after the commit file, so that a finishing cut at any point is decided the same way at the
// next start. When one cannot be kept, nothing more is done and the commit file stays. A
// rename that fails stops the finishing too (its target in `not_replaced`): what was done and
// what was not are decided the same way at the next start.
// A commit file that is not whole, larger than commit_read_limit, not a plain file or naming
// what is no file of the folder is damaged: nothing of it is done. One whose new content to
// keep aside cannot be read is damaged too, once the rest of the finishing is done: the other
// contents left out are kept aside, and the renames of a commit already begun are done but for
// the targets left out; no removal is done.
LeftCommit finish_commit(const QString& folder, const QString& commit_name, const KeepAside& keep_aside = {},
                         Finish how = Finish::in_place, QString* not_replaced = nullptr);
// The temporary files named by a whole commit file of `folder` (they must not be removed as
// stale).
QStringList commit_temporaries(const QString& folder, const QString& commit_name);

} // namespace sys
