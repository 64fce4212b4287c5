// Folder names as the store compares and joins them.
#pragma once

#include <QString>

namespace planner {

// The folder with a trailing "/" (added only when missing).
QString with_slash(QString folder);

// Whether two paths name the same existing folder, links and "." or ".." resolved.
bool same_folder(const QString& a, const QString& b);

} // namespace planner
