#pragma once
// The making of this process's lock at the data folder's lock name (single-user edition): it is
// held from the moment it stands at its name. Used by instance_lock.cpp only.
#include <QByteArray>

namespace planner::instance_lock {

// The making of this process's lock at the name `name`: made, locked and written under a
// temporary name, then put at its name by a link (or where there are no links by a rename that
// replaces nothing), so that it is held from the moment it stands there. Where neither can be
// had, it is made at its name and locked there, then checked to be still at its name.
class Making {
public:
    enum Step { held, judge_it, again, failed, not_locked };

    Making(const QByteArray& name, bool staff) : name_(name), staff_(staff) {}
    ~Making() { drop_temporary(); }
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;

    // One step of the making. held: the lock is `fd`; judge_it: a file stands at the name;
    // again: a file of the making went meanwhile; failed: no lock can be made here; not_locked:
    // the file made could not be locked (lock_error()).
    Step step(int& fd);
    // The error of a flock() of the file made that kept failing.
    int lock_error() const { return lock_error_; }

private:
    Step make_temporary();
    int lock_made(int fd);
    void drop_temporary();
    Step lost_temporary();
    Step took(int& fd);
    Step made_at_name(int& fd);

    QByteArray name_, temp_;
    bool staff_;
    int temp_fd_ = -1, lock_error_ = 0;
    bool links_ = true, renames_ = true;
};

} // namespace planner::instance_lock
