#pragma once
// A file system that fails where a test of this binary asks it to, in this process and the
// processes it forks: this binary's own rename() and fsync() come before the C library's, and
// do what the C library does unless armed.
#include <QByteArray>

namespace systest {

struct FailingCalls {
    // rename() onto a path whose last part is this fails with EIO
    QByteArray rename_to;
    // the folder sync of this number (1: the first after arming) fails with EIO; 0: none
    int folder_sync = 0;
    int folder_syncs = 0; // seen since arming
};

FailingCalls& failing_calls();

// Arms failing_calls() while it lives.
class FailingCallsArmed {
public:
    explicit FailingCallsArmed(const FailingCalls& calls) { failing_calls() = calls; }
    ~FailingCallsArmed() { failing_calls() = {}; }
    FailingCallsArmed(const FailingCallsArmed&) = delete;
    FailingCallsArmed& operator=(const FailingCallsArmed&) = delete;
};

} // namespace systest
