#pragma once
// The lock that network stations take in the shared data folder around reading, merging,
// writing and renaming one week file: "<week file without .tkx>.lck". It comes into being
// with its owner in it, in the lines older builds write and read (process id, program, host,
// machine and boot id): the owner is written to a file of a name of its own, synced, and
// link()ed to the lock's name, which is exclusive on a share whose flock() other computers
// don't see, too. Where flock() works, the station holds it for as long as the lock exists.
// The rules it rests on are set out at the top of week_file_lock.cpp.
#include "platform/vb/error.h"

#include <QString>

namespace planner::network {

// The data folder cannot make the hard link the lock is made with (link() fails with EPERM,
// EOPNOTSUPP or ENOSYS: a FAT or exFAT volume, some NAS shares), or a hard link there is not
// the file it links (a CIFS mount with "noserverino" numbers them apart). Error 70 as a lock
// that cannot be had, so every handler of vb::Error takes it as one.
class UnfitShare : public vb::Error {
public:
    enum class Lack { hard_links, file_identity };
    explicit UnfitShare(Lack lack) : vb::Error(70), lack_(lack) {}
    Lack lack() const noexcept { return lack_; }

private:
    Lack lack_;
};

class WeekFileLock {
public:
    // Takes the lock of the week file at `week_path`, waiting while another station holds it.
    // A lock file no process holds is taken over: at once when it names a process of this
    // computer since its last start, of this station's PID namespace, that is gone; otherwise
    // once this station has seen that very file, unchanged, for stale_ms (another computer's,
    // a clone's of this one, one of an earlier start, one of another PID namespace, an older
    // build's, which names none, or no owner to read: a damaged file, or an older build's
    // still being made). Error 70 when the lock cannot be had within wait_ms (a
    // left lock removed as the wait ends is tried once more), or cannot be made at all;
    // UnfitShare when the data folder cannot make it.
    explicit WeekFileLock(const QString& week_path);
    ~WeekFileLock();
    WeekFileLock(const WeekFileLock&) = delete;
    WeekFileLock& operator=(const WeekFileLock&) = delete;

    static QString lock_path(const QString& week_path);

    // The last check before a rename: renews the lock (its file times), so that a waiting
    // station's stale age counts from here, then tells whether the lock file is still this
    // one, naming this process: no rule took it meanwhile.
    bool held() const;

    struct Timing {
        int stale_ms = 10000;  // a lock is held for milliseconds: one seen unchanged this long was left behind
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
