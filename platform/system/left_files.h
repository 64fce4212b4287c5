#pragma once
// What a kill leaves behind of the planner's own making (a temporary file before its rename, a
// folder before it has the staff's mode) is cleared once it is a minute old by the share's time:
// stations of the network edition share the folders, and a live station's temporary is seconds
// old. Nothing but a plain file or an empty folder goes, never a link.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace sys {

// The file made in a folder for a moment to read the share's time: "kolvana.zeit.~XXXXX".
inline QString share_time_name() { return QStringLiteral("kolvana.zeit"); }

// The time the share of `folder` (ending in "/") stamps a new file with now, that of a
// share_time_name() file made there and removed at once: a station's clock can be off the file
// server's, which stamps the files of every station. This computer's clock where no file can be
// made there.
QDateTime share_now(const QString& folder);

// Removes those of the entries `names` of `folder` (ending in "/") that are plain files or
// empty folders last changed before `limit_ms` (milliseconds since the epoch, the share's
// time); links and anything else stay.
void remove_made_before(const QString& folder, const QStringList& names, qint64 limit_ms);
// remove_made_before() a minute before share_now(). No time is read without a name.
void remove_stale(const QString& folder, const QStringList& names);

// Removes from `folder` (ending in "/") what the planner left there under a name of its own
// (planners_temporary() of entries.h), as remove_stale() does.
void remove_left_temporaries(const QString& folder);

} // namespace sys
