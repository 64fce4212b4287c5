#pragma once
// A system call refused as a sandbox refuses it: a forked child sets a seccomp filter that
// answers the call with an error number, then runs the code under test.
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace refused {

// The exit code of a child whose filter could not be set (no seccomp here).
constexpr int no_filter = 120;

// From now on in this process each system call of `calls` fails with its error number, every
// other call as ever. False when no filter can be set here (no seccomp).
inline bool refuse_here(std::initializer_list<std::pair<long, int>> calls)
{
#if defined(__x86_64__)
    constexpr unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned arch = AUDIT_ARCH_AARCH64;
#else
    constexpr unsigned arch = 0;
#endif
    std::vector<sock_filter> code{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const auto& [nr, error] : calls) {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(nr), 0, 1));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)));
    }
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    return arch != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// Runs `run` in a child process whose system call `nr` fails with `error`, every other call as
// ever; its exit code is what `run` returns (below no_filter), or no_filter.
inline int exit_code_refusing(long nr, int error, const std::function<int()>& run)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!refuse_here({{nr, error}}))
            ::_exit(no_filter);
        int code_of_run = 99;
        try {
            code_of_run = run();
        } catch (...) {
        }
        ::_exit(code_of_run);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace refused
