#pragma once
// The entries of a folder: the names in it, and new ones under names of the planner's own.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace sys {

// Names (without folder) of every entry of `folder` that is not a folder (files and links),
// in the order the file system gives them, from one pass over the folder; with `folders`, the
// names of its folders go there in the same pass. Error 76 when the folder is missing.
QStringList folder_names(const QString& folder, QStringList* folders = nullptr);

// A name of the planner's own temporaries, as create_unique and make_unique_dir make them:
// "<base>.~" and five letters and digits (a name, not a path; the base not empty). Nobody else
// names a file so: what a kill left is cleared by this test alone. Seven characters follow the
// base, as after older builds' "<base>.XXXXXX" (six letters and digits), so that their readers,
// which take any seven (a commit file's temporaries, a week lock's files beside it), take these.
bool planners_temporary(const QByteArray& name);
bool planners_temporary(const QString& name);
// Creates a new file "<base>.~XXXXX" (planners_temporary()) exclusively, with `mode` less the
// umask; its name goes into `name`. The open file, or -1 with errno set.
int create_unique(const QByteArray& base, QByteArray& name, mode_t mode = 0666);
// Makes a new folder "<base>.~XXXXX" (planners_temporary()) with `mode` less the umask; its name
// goes into `name`. False with errno set when it cannot be made.
bool make_unique_dir(const QByteArray& base, QByteArray& name, mode_t mode);

} // namespace sys
