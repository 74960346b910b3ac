#include "support/FifoGuard.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Long enough for any reader that does not open the FIFO to have finished: a reader that is still busy
// then is only released if it holds the FIFO open.
constexpr auto deadline = std::chrono::seconds (3);
constexpr auto poll = std::chrono::milliseconds (20);
} // namespace

FifoGuard::FifoGuard (std::string path) : path_ (std::move (path))
{
    made_ = ::mkfifo (path_.c_str(), 0600) == 0;
    if (made_)
        watcher_ = std::thread ([this] { watch(); });
}

FifoGuard::~FifoGuard()
{
    stop();
}

bool FifoGuard::readerWasStuck()
{
    stop();
    const std::lock_guard<std::mutex> hold (lock_);
    return released_;
}

void FifoGuard::stop()
{
    {
        const std::lock_guard<std::mutex> hold (lock_);
        done_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
}

void FifoGuard::watch()
{
    std::unique_lock<std::mutex> hold (lock_);
    if (wake_.wait_for (hold, deadline, [this] { return done_; }))
        return;
    // Past the deadline: open the writing end for every reader that waits in its open (without a reader
    // the non-blocking open fails at once), and close it again so that the reader reads an empty file.
    while (! done_)
    {
        const int writer = ::open (path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
        {
            released_ = true;
            ::close (writer);
        }
        wake_.wait_for (hold, poll, [this] { return done_; });
    }
}
