#pragma once
// Process ids and PID namespaces for the tests of the week lock's owner.
#include <QByteArray>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {

// A process id that no process has here: a child's that ended.
inline qint64 gone_pid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The inode number of this process's PID namespace; empty when it cannot be read.
inline QByteArray pid_namespace()
{
    struct stat st {};
    return ::stat("/proc/self/ns/pid", &st) == 0 ? QByteArray::number(quint64(st.st_ino)) : QByteArray();
}

} // namespace planner::test
