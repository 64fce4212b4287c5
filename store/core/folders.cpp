/*
 * Trailing-slash normalization for joining, and folder sameness by resolved canonical path.
 */
#include "store/core/folders.h"

#include <QFileInfo>

namespace planner {

QString with_slash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool same_folder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    // Missing paths resolve to empty, so they never match.
    return !ca.isEmpty() && ca == cb;
}

} // namespace planner
