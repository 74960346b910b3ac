#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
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
            code = 2;
        }
        ::_exit (code);
    }
    int status = 0;
    pid_t waited = -1;
    do
        waited = ::waitpid (child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return -1;
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

void limitFileSize (unsigned long long bytes)
{
    // The write fails instead of ending the process.
    std::signal (SIGXFSZ, SIG_IGN);
    const rlimit limit { static_cast<rlim_t> (bytes), static_cast<rlim_t> (bytes) };
    ::setrlimit (RLIMIT_FSIZE, &limit);
}

void refuseNewFileDescriptors()
{
    const int lowestFree = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowestFree >= 0)
        ::close (lowestFree);
    const rlimit limit { static_cast<rlim_t> (lowestFree), static_cast<rlim_t> (lowestFree) };
    ::setrlimit (RLIMIT_NOFILE, &limit);
}
