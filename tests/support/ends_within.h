#pragma once
// Runs a piece of the program in a child process that may hang (a pipe at a file's name): its
// text comes back through a pipe, and a child that does not end in time is killed, so that the
// hang fails the test instead of holding the suite.
#include <QString>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {

// The text of `fn` run in a child process, or nullopt when it did not end within `seconds`.
inline std::optional<QString> ended_within(int seconds, const std::function<QString()>& fn)
{
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const QByteArray bytes = fn().toUtf8();
        (void)!::write(out[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray bytes;
    bool ended = false;
    for (int waited = 0; waited < seconds * 10;) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) == 0) {
            ++waited;
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = n == 0;
            break;
        }
        bytes.append(buffer, n);
    }
    ::close(out[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return ended ? std::optional<QString>(QString::fromUtf8(bytes)) : std::nullopt;
}

} // namespace planner::test
