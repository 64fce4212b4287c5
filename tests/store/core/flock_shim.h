#pragma once
// This test binary's own flock() (flock_shim.cpp), which comes before the C library's: the lock
// tests make a process's flock() of the data folder's lock stand still, pause, or fail as a
// share would. Each setting holds for the process that sets it (set in a forked planner).
#include "planner_processes.h"

#include <functional>
#include <memory>

namespace planner::test::shim {

// How long each flock() stands still first, in milliseconds: none, or a random time from `from`
// to `to`.
struct Stall {
    int from = 0, to = 0;
};
Stall& flock_stall();

// Done once, before this process's first flock() of a file at the lock's name.
std::function<void()>& before_locking_the_lock();
// Done once, right after this process's first flock() of a file at the lock's name that got it.
std::function<void()>& after_locking_the_lock();

// flock() of a file of the lock (at its name or a temporary beside it; only at its name where
// `at_name_only`) fails with `error`, `times` times (-1: every time).
struct Fault {
    int error = 0, times = 0;
    bool at_name_only = false;
};
Fault& flock_fault();

// An exclusive flock() through a descriptor open for reading only fails with EBADF, as on NFS.
bool& as_on_nfs();

// This process from now on on a file system without hard links (link() fails with EPERM, as on
// FAT) and without renameat2() (ENOSYS, an older kernel or a sandbox). False when it cannot be had.
bool without_links_and_renameat2();

// A random number of milliseconds in [from, to], other in each process.
int random_ms(int from, int to);

// A start as `user` on a share without hard links and renameat2, which makes its lock file at
// the lock's name, standing still right before it locks it: it tells "made" ("no filter" where
// the filter cannot be set here); told 'g' it goes on, and tells "taken" or "refused".
inline std::unique_ptr<Process> start_paused_before_its_lock(uid_t user)
{
    return std::make_unique<Process>(user, [](Process& p) {
        if (!without_links_and_renameat2()) {
            p.tell("no filter");
            return;
        }
        before_locking_the_lock() = [&p] {
            p.tell("made");
            p.hear();
        };
        p.tell(start_here() == "taken" ? "taken" : "refused");
        p.hear();
    });
}

} // namespace planner::test::shim
