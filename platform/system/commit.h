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

    // Puts the staged files in place and does the removals. Raises vb::Error when the commit
    // file cannot be written (nothing changed then). A rename that fails afterwards leaves its
    // old file; its name is handed back in `failed`.
    void commit(QStringList& failed);

private:
    struct File {
        QString name, temp;
    };
    QString folder_, commit_name_;
    std::vector<File> files_;
    QStringList removals_;
};

// Test hook: runs right after a commit file was written, before its renames.
std::function<void()>& after_commit_file_hook();

// Takes the new content of a target that finish_commit does not put in place; false when it
// could not be kept.
using KeepAside = std::function<bool(const QString& name, const QByteArray& bytes)>;

// Finishes a commit of `folder` that a crash interrupted: the renames whose temporary file is
// still there, the removals, then the commit file goes. False when there was none. A commit
// file that is not whole was never acted on: it is removed and nothing else is done.
// A target that changed after the commit file was written is never replaced nor removed: when
// none of the renames was done yet, nothing of the commit is done (a part of it could take an
// appointment out of one file without putting it into the other); otherwise only the changed
// targets are left out, and nothing is removed. A target whose temporary file is gone without
// having been renamed counts as changed. The new content of each target left out goes to
// `keep_aside` and its temporary file is removed; when one cannot be kept, the commit file
// stays for the next start.
bool finish_commit(const QString& folder, const QString& commit_name, const KeepAside& keep_aside = {});
// The temporary files named by a commit file of `folder` (they must not be removed as stale).
QStringList commit_temporaries(const QString& folder, const QString& commit_name);

} // namespace sys
