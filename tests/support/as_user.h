#pragma once
// Runs a piece of the program in a child process as another user (needs root): its result comes
// back as text through a pipe; the child ends without running this process's destructors.
#include <QString>

#include <cerrno>
#include <functional>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {

// `fn` run in a child as `uid` (group `uid`, no other groups) with the umask 022: its text, or
// nullopt when the child could not become that user or did not end by itself.
inline std::optional<QString> as_user(uid_t uid, const std::function<QString()>& fn)
{
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(uid)) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        ::umask(022);
        QByteArray text;
        try {
            text = fn().toUtf8();
        } catch (...) {
            ::_exit(4);
        }
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(out[1], text.constData() + done, size_t(text.size() - done));
            if (n <= 0)
                ::_exit(5);
            done += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            text.append(buffer, n);
        else if (errno != EINTR)
            break;
    ::close(out[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace planner::test
