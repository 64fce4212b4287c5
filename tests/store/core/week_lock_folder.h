#pragma once
// A folder with one week for the tests of the week lock: the lock's timings set for a test
// (no lock stale by its age, a short wait) and given back after it.
#include "platform/vb/error.h"
#include "store/core/week_file_lock.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace locktest {

// The lock of `week` taken and given back at once; false after error 70.
inline bool takes(const QString& week)
{
    try {
        planner::network::WeekFileLock lock(week);
        return true;
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 70);
        return false;
    }
}

class WeekLockFolder : public ::testing::Test {
protected:
    explicit WeekLockFolder(int wait_ms) : wait_ms_(wait_ms) {}
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = planner::network::WeekFileLock::timing();
        planner::network::WeekFileLock::timing().stale_ms = 3600 * 1000;
        planner::network::WeekFileLock::timing().wait_ms = wait_ms_;
    }
    void TearDown() override { planner::network::WeekFileLock::timing() = saved; }

    QTemporaryDir dir;
    const QString week = dir.path() + QStringLiteral("/2026-11_01.tkx");
    const QString lck = dir.path() + QStringLiteral("/2026-11_01.lck");
    planner::network::WeekFileLock::Timing saved;

private:
    int wait_ms_;
};

} // namespace locktest
