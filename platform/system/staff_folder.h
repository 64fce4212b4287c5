#pragma once
// A program folder shared by the staff of a computer: a folder its group may write and others
// may not. What this process makes inside it is made for that group (the group gets what the
// owner gets, others nothing), whatever the umask; elsewhere the umask stands.
#include <QString>

#include <sys/types.h>

namespace sys {

// Where `folder` is a staff's folder, what this process makes under it from now on is made for
// that group; where it is not (a folder only its owner may write, one that anyone may write such
// as /tmp), nothing is. Each call replaces the last.
void share_with_group_of(const QString& folder);

// `path` lies in the staff's folder of the last share_with_group_of.
bool for_staff(const QString& path);

// The mode `mode` made for the staff: the group gets the owner's bits, others none.
mode_t staff_mode(mode_t mode);

// Makes the file or folder that this process has just made at `path` (open as `fd`, or -1)
// the staff's, where `path` lies in their folder; a file of another owner is left as it is.
void give_to_staff(const QString& path, int fd = -1);

} // namespace sys
