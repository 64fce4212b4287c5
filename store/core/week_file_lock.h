#pragma once
// The lock that network stations take in the shared data folder around reading, merging,
// writing and renaming one week file: "<week file without .tkx>.lck". It comes into being
// with its owner in it, in the lines older builds write and read (process id, program, host,
// machine and boot id): the owner is written to a file of a name of its own, synced, and
// link()ed to the lock's name, which is exclusive on a share whose flock() other computers
// don't see, too. Where flock() works, the station holds it for as long as the lock exists.
#include <QString>

namespace planner::network {

class WeekFileLock {
public:
    // Takes the lock of the week file at `week_path`, waiting while another station holds it.
    // A lock file no process holds is taken over: at once when its process is gone (same
    // host); when it is older than stale_ms otherwise (another host, or no owner to read: a
    // damaged file, or an older build's still being made). Error 70 when the lock cannot be
    // had within wait_ms, or cannot be made at all.
    explicit WeekFileLock(const QString& week_path);
    ~WeekFileLock();
    WeekFileLock(const WeekFileLock&) = delete;
    WeekFileLock& operator=(const WeekFileLock&) = delete;

    static QString lock_path(const QString& week_path);
    // A name of a file the lock keeps beside a lock file for a moment ("….lck.XXXXXX",
    // "….lck.rmlock.XXXXXX": an owner before it becomes the lock, a lock being removed); one
    // that stays was left by a station killed in between.
    static bool left_beside(const QString& name);

    // The lock file is still this one, naming this process: no rule took it meanwhile.
    bool held() const;

    struct Timing {
        int stale_ms = 10000;  // a lock is held for milliseconds: one this old was left behind
        int wait_ms = 15000;   // the longest wait for a lock
        int look_ms = 250;     // between two looks at a removal's ".rmlock" whose owner cannot be read
        int removal_ms = 1000; // a removal's ".rmlock" nobody holds that long was left behind
    };
    static Timing& timing();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace planner::network
