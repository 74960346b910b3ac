#pragma once
// A FIFO planted where a reader expects a file, for the tests of readers that must never open one. Opening
// a FIFO for reading waits for a writer: should the code under test do that, the guard releases it after a
// deadline by opening the writing end (the reader then sees an empty file), so that a failing test ends
// with a failure instead of hanging the suite.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FifoGuard
{
public:
    // Makes the FIFO at `path` and starts watching it.
    explicit FifoGuard (std::string path);
    // Stops watching; the FIFO stays.
    ~FifoGuard();
    FifoGuard (const FifoGuard&) = delete;
    FifoGuard& operator= (const FifoGuard&) = delete;

    bool made() const { return made_; }
    // Call once the code under test has returned: stops watching, and tells whether a reader had opened
    // the FIFO and had to be released.
    bool readerWasStuck();

private:
    void watch();
    void stop();

    std::string path_;
    bool made_ = false;
    std::mutex lock_;
    std::condition_variable wake_;
    bool done_ = false;
    bool released_ = false;
    std::thread watcher_;
};
