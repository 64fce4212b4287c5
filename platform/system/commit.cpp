#include "platform/system/commit.h"

#include "platform/system/files.h"
#include "platform/vb/error.h"

#include <QFile>

namespace sys {

namespace {

// The commit file: a first line, "R<tab>temporary<tab>name" a rename, "D<tab>name" a
// removal, and "end" last, so that a cut file is seen.
const QByteArray first_line = "kolvana commit 1";

// A name of the folder itself, nothing outside it.
bool plain_name(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") && name != QStringLiteral("..");
}

struct Plan {
    bool whole = false;
    std::vector<std::pair<QString, QString>> renames; // temporary, name
    QStringList removals;
};

Plan read_plan(const QString& path)
{
    Plan plan;
    QByteArray bytes;
    try {
        bytes = read_all(path);
    } catch (const vb::Error&) {
        return plan;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || lines.first() != first_line || lines[lines.size() - 2] != "end" || !lines.last().isEmpty())
        return plan;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        const QString a = parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString();
        if (parts.size() == 3 && parts[0] == "R" && plain_name(a) && plain_name(QString::fromUtf8(parts[2])))
            plan.renames.emplace_back(a, QString::fromUtf8(parts[2]));
        else if (parts.size() == 2 && parts[0] == "D" && plain_name(a))
            plan.removals << a;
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

FolderCommit::FolderCommit(const QString& folder, const QString& commit_name) : folder_(folder), commit_name_(commit_name) {}

FolderCommit::~FolderCommit()
{
    for (const File& f : files_)
        QFile::remove(folder_ + f.temp);
}

void FolderCommit::stage(const QString& name, const QByteArray& bytes)
{
    drop(name);
    // what a rename cannot replace fails here, before anything of the set is changed
    if (dir_exists(folder_ + name))
        vb::raise(75);
    const QString temp = write_beside(folder_ + name, bytes);
    files_.push_back({name, temp.mid(temp.lastIndexOf(u'/') + 1)});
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
    if (empty())
        return;
    // one rename is whole by itself
    const bool journal = !commit_name_.isEmpty() && (files_.size() > 1 || !removals_.isEmpty());
    const QString commit_path = folder_ + commit_name_;
    if (journal) {
        QByteArray plan = first_line + '\n';
        for (const File& f : files_)
            plan += "R\t" + f.temp.toUtf8() + '\t' + f.name.toUtf8() + '\n';
        for (const QString& name : removals_)
            plan += "D\t" + name.toUtf8() + '\n';
        plan += "end\n";
        // the temporary files' data are synced; the folder sync of this write makes their
        // names and the commit file durable together
        write_all_atomic(commit_path, plan);
        if (after_commit_file_hook())
            after_commit_file_hook()();
    }
    for (const File& f : files_) {
        try {
            rename_replacing(folder_ + f.temp, folder_ + f.name);
        } catch (const vb::Error&) {
            QFile::remove(folder_ + f.temp);
            failed << f.name;
        }
    }
    files_.clear();
    for (const QString& name : removals_)
        if (exists(folder_ + name))
            QFile::remove(folder_ + name);
    removals_.clear();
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
    QFile::remove(commit_path);
}

bool finish_commit(const QString& folder, const QString& commit_name)
{
    const QString commit_path = folder + commit_name;
    if (!exists(commit_path))
        return false;
    const Plan plan = read_plan(commit_path);
    if (plan.whole) {
        for (const auto& [temp, name] : plan.renames)
            if (exists(folder + temp)) {
                try {
                    rename_replacing(folder + temp, folder + name);
                } catch (const vb::Error&) {
                }
            }
        for (const QString& name : plan.removals)
            if (exists(folder + name))
                QFile::remove(folder + name);
        try {
            sync_folder(folder);
        } catch (const vb::Error&) {
            return true; // done again at the next start
        }
    }
    QFile::remove(commit_path);
    return true;
}

QStringList commit_temporaries(const QString& folder, const QString& commit_name)
{
    QStringList names;
    if (!exists(folder + commit_name))
        return names;
    for (const auto& [temp, name] : read_plan(folder + commit_name).renames)
        names << temp;
    return names;
}

} // namespace sys
