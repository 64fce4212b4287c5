#pragma once
// A program folder shared by the staff of a computer: a folder its group may write and others
// may not. What this process makes inside it is opened to that folder's group (the group gets
// what the owner gets, others nothing), whatever the umask and the user's primary group;
// elsewhere the umask stands.
#include <QString>

#include <sys/types.h>

namespace sys {

// Where `folder` is a staff's folder, what this process makes under it from now on is made for
// that folder's group; where it is not (a folder only its owner may write, one that anyone may
// write such as /tmp, one with an access ACL, whose modes do not tell who may write it), nothing
// is. Each call replaces the last.
void share_with_group_of(const QString& folder);

// `path` lies in the staff's folder of the last share_with_group_of.
bool for_staff(const QString& path);

// The name of the staff's group of the last share_with_group_of (its number where it has no
// name) when this process is a member of it; empty where there is no staff's folder or this
// process is no member (the folder's owner, say).
QString staff_group_of_member();

// The mode `mode` made for the staff: the group gets the owner's bits, others none.
mode_t staff_mode(mode_t mode);

// Opens the file or folder this process has just made, open as `fd`, to the staff, with the
// owner's bits of `mode`: it is given the staff's group where it has another, then the staff's
// mode; where the group cannot be given (the user is no member), it stays its owner's alone.
// False, with errno set, when its mode could not be set: what the staff could not use, which
// the caller takes for a failure. Nothing is done to a file of another owner, or outside the
// staff's folder.
bool give_to_staff(const QString& path, int fd, mode_t mode);

// Makes the folder `path` (absolute, clean, in the staff's folder; its parent there) so that a
// kill leaves no folder at `path`, or one the staff may use: made under a name of its own
// ("<path>.~XXXXX", planners_temporary() of entries.h) for its owner alone, given the staff's
// mode, then renamed into place, never over a folder made there meanwhile. A kill in between
// leaves that empty folder beside it, of the owner alone: such folders of the planner's own
// beside `path` that are empty and more than a minute old (by the time the new folder got, the
// share's) go then, and nothing else. False with errno set when it cannot be made (EEXIST when
// something took its name meanwhile).
bool make_staff_dir(const QString& path);

} // namespace sys
