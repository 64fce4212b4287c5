#include "platform/system/commit.h"

#include "platform/system/files.h"
#include "platform/vb/error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sys {

namespace {

// The commit file: a first line, "R<tab>temporary<tab>name<tab>state" a rename,
// "D<tab>name<tab>state" a removal, and "end" last, so that a cut file is seen. The state is
// what the target held when the commit file was written: the hex SHA-1 of its bytes, "-" for
// no file, "?" for one that could not be read. A build that knows only the first form
// ("kolvana commit 1", without states) takes this one for a cut file: it removes it and
// replaces nothing.
const QByteArray first_line = "kolvana commit 2";
const QByteArray first_line_v1 = "kolvana commit 1";
const QByteArray no_file = "-", unreadable = "?";

// A name of a file of the folder itself, nothing outside it, as the commit file holds it.
bool plain_name(const QByteArray& name)
{
    return !name.isEmpty() && !name.contains('/') && !name.contains('\0') && name != "." && name != ".."
        && QString::fromUtf8(name).toUtf8() == name;
}

// What the file `path` holds now; a file that cannot be read, or one larger than any file of
// a commit, matches no state.
QByteArray state_of(const QString& path)
{
    if (!exists(path))
        return no_file;
    try {
        return QCryptographicHash::hash(read_at_most(path, commit_read_limit), QCryptographicHash::Sha1).toHex();
    } catch (const vb::Error&) {
        return unreadable;
    }
}

bool plain_state(const QByteArray& state)
{
    return state == no_file || state == unreadable || (state.size() == 40 && QByteArray::fromHex(state).toHex() == state);
}

struct Step {
    QString temp, name; // a removal has no temporary
    QByteArray before; // the target's state; empty in a commit file of the first form
};

struct Plan {
    bool whole = false, first_form = false;
    std::vector<Step> renames, removals;
};

// The plan of the commit file `path`; not whole when it cannot be read or understood.
Plan read_plan(const QString& path)
{
    Plan plan;
    QByteArray bytes;
    try {
        bytes = read_at_most(path, commit_read_limit);
    } catch (const vb::Error&) {
        return plan;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || (lines.first() != first_line && lines.first() != first_line_v1) || lines[lines.size() - 2] != "end"
        || !lines.last().isEmpty())
        return plan;
    plan.first_form = lines.first() == first_line_v1;
    const qsizetype state = plan.first_form ? 0 : 1; // a state item after the names
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        QList<QByteArray> parts = lines[i].split('\t');
        if (state && (parts.size() < 2 || !plain_state(parts.last())))
            return plan;
        const QByteArray before = state ? parts.takeLast() : QByteArray();
        if (parts.size() < 2 || !plain_name(parts[1]))
            return plan;
        const QString a = QString::fromUtf8(parts[1]);
        // a temporary file is named as write_beside names it, seven characters after the name:
        // "<name>.~XXXXX", or an older build's "<name>.XXXXXX"
        if (parts.size() == 3 && parts[0] == "R" && plain_name(parts[2]) && parts[1].size() == parts[2].size() + 7
            && parts[1].startsWith(parts[2] + '.'))
            plan.renames.push_back({a, QString::fromUtf8(parts[2]), before});
        else if (parts.size() == 2 && parts[0] == "D")
            plan.removals.push_back({QString(), a, before});
        else
            return plan;
    }
    plan.whole = true;
    return plan;
}

} // namespace

std::function<void()>& after_commit_file_hook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& after_set_aside_hook()
{
    static std::function<void()> hook;
    return hook;
}

FolderCommit::FolderCommit(const QString& folder, const QString& commit_name) : folder_(folder), commit_name_(commit_name) {}

FolderCommit::~FolderCommit()
{
    for (const File& f : files_)
        QFile::remove(folder_ + f.temp);
}

bool FolderCommit::drop_commit_file(const QString& path) const
{
    QFile::remove(path);
    if (exists(path))
        return false;
    try {
        sync_folder(folder_);
    } catch (const vb::Error&) {
        return false; // it may come back with a crash: its temporary files go as stale ones
    }
    return true;
}

void FolderCommit::stage(const QString& name, const QByteArray& bytes)
{
    drop(name);
    // what a rename cannot replace fails here, before anything of the set is changed
    if (dir_exists(folder_ + name))
        vb::raise(75);
    const QString temp = write_beside(folder_ + name, bytes);
    files_.push_back({name, temp.mid(temp.lastIndexOf(u'/') + 1), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()});
}

void FolderCommit::drop(const QString& name)
{
    for (auto it = files_.begin(); it != files_.end(); ++it)
        if (it->name == name) {
            QFile::remove(folder_ + it->temp);
            files_.erase(it);
            return;
        }
}

void FolderCommit::remove_with(const QString& name)
{
    if (!removals_.contains(name))
        removals_ << name;
}

bool FolderCommit::staged(const QString& name) const
{
    for (const File& f : files_)
        if (f.name == name)
            return true;
    return false;
}

void FolderCommit::commit(QStringList& failed)
{
    // a file that is not there needs no removal
    QStringList removals;
    for (const QString& name : removals_)
        if (exists(folder_ + name))
            removals << name;
    // one rename is whole by itself
    auto journal_needed = [&] { return !commit_name_.isEmpty() && (files_.size() > 1 || !removals.isEmpty()); };
    const QString commit_path = folder_ + commit_name_;
    // a commit file left by a crash names temporaries of its own: it stays until it is finished
    if (journal_needed() && (exists(commit_path) || QFileInfo(commit_path).isSymLink()))
        vb::raise(58);
    removals_.clear();
    if (journal_needed()) {
        // A file whose target holds its new content already is left as it is, so that every
        // rename of a commit changes its target: a finishing tells a rename done from a
        // temporary file lost by the target's state.
        for (auto it = files_.begin(); it != files_.end();) {
            it->before = state_of(folder_ + it->name);
            if (it->before == it->after) {
                QFile::remove(folder_ + it->temp);
                it = files_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (files_.empty() && removals.isEmpty())
        return;
    const bool journal = journal_needed();
    if (journal) {
        QByteArray plan = first_line + '\n';
        for (const File& f : files_)
            plan += "R\t" + f.temp.toUtf8() + '\t' + f.name.toUtf8() + '\t' + f.before + '\n';
        for (const QString& name : removals)
            plan += "D\t" + name.toUtf8() + '\t' + state_of(folder_ + name) + '\n';
        plan += "end\n";
        if (plan.size() > commit_read_limit) // more than a finishing would read
            vb::raise(7);
        // the temporary files' data are synced; the folder sync of this write makes their
        // names and the commit file durable together
        try {
            write_all_atomic(commit_path, plan);
        } catch (const vb::Error&) {
            // renamed into place though its folder sync failed: it goes before its temporary
            // files (the destructor's), or they stay with it
            if (exists(commit_path) && !drop_commit_file(commit_path))
                files_.clear();
            throw;
        }
        if (after_commit_file_hook())
            after_commit_file_hook()();
    }
    QStringList not_renamed; // their temporary files, named by the commit file
    const qsizetype failed_before = failed.size();
    for (const File& f : files_) {
        try {
            rename_replacing(folder_ + f.temp, folder_ + f.name);
        } catch (const vb::Error&) {
            if (journal)
                not_renamed << f.temp;
            else
                QFile::remove(folder_ + f.temp);
            failed << f.name;
        }
    }
    files_.clear();
    // an older name form's entries are in a file renamed with it: none goes unless all came
    if (failed.size() == failed_before)
        for (const QString& name : removals)
            if (exists(folder_ + name))
                QFile::remove(folder_ + name);
    if (!journal) {
        sync_folder(folder_);
        return;
    }
    try {
        sync_folder(folder_);
    } catch (const vb::Error&) {
        // the commit file stays: the next start does the renames again where they were lost
        return;
    }
    if (not_renamed.isEmpty()) {
        QFile::remove(commit_path);
        return;
    }
    if (drop_commit_file(commit_path))
        for (const QString& temp : not_renamed)
            QFile::remove(folder_ + temp);
}

LeftCommit finish_commit(const QString& folder, const QString& commit_name, const KeepAside& keep_aside, Finish how,
                         QString* not_replaced)
{
    const QString commit_path = folder + commit_name;
    if (!exists(commit_path))
        return LeftCommit::none;
    const Plan plan = read_plan(commit_path);
    if (!plan.whole)
        return LeftCommit::damaged;
    // a commit file of the first form holds no states: a target written after it changed
    QDateTime written;
    if (plan.first_form)
        written = QFileInfo(commit_path).lastModified();
    auto unchanged = [&](const Step& step) {
        if (plan.first_form)
            return !exists(folder + step.name) || QFileInfo(folder + step.name).lastModified() <= written;
        const QByteArray now = state_of(folder + step.name);
        return now != unreadable && now == step.before;
    };
    // begun: a rename was done before the crash; incomplete: a target cannot take its new
    // content (it changed, or its temporary file is gone and it was never renamed). Every
    // rename of a commit changes its target, and nothing but a rename takes a temporary file
    // away while the commit file is there, so a finishing cut at any point leaves what decides
    // this as it was.
    bool begun = false, incomplete = false;
    std::vector<bool> keep(plan.renames.size());
    for (std::size_t i = 0; i < plan.renames.size(); ++i) {
        const Step& step = plan.renames[i];
        if (exists(folder + step.temp)) {
            keep[i] = !unchanged(step);
            incomplete |= keep[i];
        } else if (!plan.first_form && unchanged(step))
            incomplete = true;
        else
            begun = true;
    }
    for (const Step& step : plan.removals)
        incomplete |= exists(folder + step.name) && !unchanged(step);
    if (how == Finish::aside)
        incomplete = true;
    if (incomplete && (!begun || how == Finish::aside))
        std::fill(keep.begin(), keep.end(), true);
    // what is left out is kept aside before anything changes
    bool damaged = false;
    QStringList kept;
    for (std::size_t i = 0; i < plan.renames.size(); ++i) {
        const Step& step = plan.renames[i];
        if (!keep[i] || !exists(folder + step.temp))
            continue;
        QByteArray bytes;
        try {
            bytes = read_at_most(folder + step.temp, commit_read_limit);
        } catch (const vb::Error&) {
            damaged = true; // its content is lost with the commit file set aside
            continue;
        }
        if (keep_aside && !keep_aside(step.name, bytes))
            return LeftCommit::left;
        kept << step.temp;
        if (after_set_aside_hook())
            after_set_aside_hook()();
    }
    for (std::size_t i = 0; i < plan.renames.size(); ++i) {
        const Step& step = plan.renames[i];
        if (keep[i] || !exists(folder + step.temp))
            continue;
        try {
            rename_replacing(folder + step.temp, folder + step.name);
        } catch (const vb::Error&) {
            // the renames done and the one left are decided the same way at the next start
            if (not_replaced)
                *not_replaced = step.name;
            return LeftCommit::failed;
        }
    }
    // a removed file's entries are in a file renamed with it: nothing goes unless all came
    for (const Step& step : plan.removals)
        if (!incomplete && exists(folder + step.name))
            QFile::remove(folder + step.name);
    try {
        sync_folder(folder);
    } catch (const vb::Error&) {
        return LeftCommit::failed; // done again at the next start
    }
    if (damaged)
        return LeftCommit::damaged;
    QFile::remove(commit_path);
    if (exists(commit_path))
        return LeftCommit::failed;
    if (kept.isEmpty())
        return LeftCommit::finished;
    try {
        sync_folder(folder); // the commit file gone before what decided it
    } catch (const vb::Error&) {
        return LeftCommit::finished; // its temporary files go as stale ones
    }
    for (const QString& temp : kept)
        QFile::remove(folder + temp);
    return LeftCommit::finished;
}

QStringList commit_temporaries(const QString& folder, const QString& commit_name)
{
    QStringList names;
    if (!exists(folder + commit_name))
        return names;
    const Plan plan = read_plan(folder + commit_name);
    if (plan.whole)
        for (const Step& step : plan.renames)
            names << step.temp;
    return names;
}

} // namespace sys
