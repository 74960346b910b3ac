/*
 * Test helpers that run a callable in a forked child and wait for its exit code, and that, inside
 * such a child, cap file sizes or drop the capabilities that bypass file permission checks.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int runInChild (const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        int code = 1;
        try
        {
            code = body();
        }
        catch (...)
        {
            // An exception escaping body exits the child with 2, so it never unwinds into the
            // forked copy of the test process.
            code = 2;
        }
        ::_exit (code);
    }
    int status = 0;
    pid_t waited = -1;
    // The wait is retried while a signal interrupts it.
    do
        waited = ::waitpid (child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return -1;
    // A child ended by a signal reports -1.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

void limitFileSize (unsigned long long bytes)
{
    // The write fails instead of ending the process.
    std::signal (SIGXFSZ, SIG_IGN);
    const rlimit limit { static_cast<rlim_t> (bytes), static_cast<rlim_t> (bytes) };
    ::setrlimit (RLIMIT_FSIZE, &limit);
}

bool obeyFilePermissions()
{
    __user_cap_header_struct header {};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall (SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
    {
        // Capability n is bit n % 32 of word n / 32.
        const auto bit = 1u << (capability % 32);
        data[capability / 32].effective &= ~bit;
        data[capability / 32].permitted &= ~bit;
    }
    return ::syscall (SYS_capset, &header, data) == 0;
}
