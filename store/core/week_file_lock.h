#pragma once
// The lock that network stations take in the shared data folder around reading, merging,
// writing and renaming one week file: "<week file without .tkx>.lck", created atomically.
#include <QString>

#include <memory>

class QLockFile;

namespace planner::network {

class WeekFileLock {
public:
    // Takes the lock of the week file at `week_path`, waiting while another station holds it.
    // A lock whose process is gone (same host) or that is older than stale_ms() is taken over.
    // Error 70 when the lock cannot be had within wait_ms(), or cannot be made at all.
    explicit WeekFileLock(const QString& week_path);
    ~WeekFileLock();
    WeekFileLock(const WeekFileLock&) = delete;
    WeekFileLock& operator=(const WeekFileLock&) = delete;

    static QString lock_path(const QString& week_path);
    // A lock is held for milliseconds: one older than this is left by a station that died.
    static constexpr int stale_ms() { return 10000; }
    static constexpr int wait_ms() { return 15000; }

private:
    std::unique_ptr<QLockFile> file_;
};

} // namespace planner::network
