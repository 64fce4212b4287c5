#pragma once
// The lock that network stations take in the shared data folder around reading, merging,
// writing and renaming one week file: "<week file without .tkx>.lck", created exclusively,
// held with flock() by its station for as long as it exists, and naming its owner in the
// lines older builds write and read (process id, program, host, machine and boot id).
#include <QString>

namespace planner::network {

class WeekFileLock {
public:
    // Takes the lock of the week file at `week_path`, waiting while another station holds it.
    // A lock file no process holds is taken over: at once when its process is gone (same
    // host); after a second look when its owner cannot be read (a station killed while it
    // made the file); when it is older than stale_ms otherwise (another host). Error 70 when
    // the lock cannot be had within wait_ms, or cannot be made at all.
    explicit WeekFileLock(const QString& week_path);
    ~WeekFileLock();
    WeekFileLock(const WeekFileLock&) = delete;
    WeekFileLock& operator=(const WeekFileLock&) = delete;

    static QString lock_path(const QString& week_path);

    struct Timing {
        int stale_ms = 10000;  // a lock is held for milliseconds: one this old was left behind
        int wait_ms = 15000;   // the longest wait for a lock
        int look_ms = 250;     // between two looks at a lock file whose owner cannot be read
        int removal_ms = 1000; // a removal's ".rmlock" nobody holds that long was left behind
    };
    static Timing& timing();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace planner::network
