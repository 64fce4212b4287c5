#pragma once
// Process ids and PID namespaces for the tests of the week lock's owner.
#include <QByteArray>
#include <QSysInfo>

#include <optional>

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

// The owner lines of a lock of the process `pid` of this computer as an older build writes them
// (process id, program, host, machine id, boot id); with `pid_ns`, as this build writes them,
// of a station in that PID namespace.
inline QByteArray this_computers_owner(qint64 pid, const std::optional<QByteArray>& pid_ns = std::nullopt)
{
    return QByteArray::number(pid) + "\nkolvana\n" + QSysInfo::machineHostName().toUtf8() + '\n'
        + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n' + (pid_ns ? *pid_ns + '\n' : QByteArray());
}

} // namespace planner::test
