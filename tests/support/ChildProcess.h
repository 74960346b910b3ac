#pragma once
// Runs a piece of a test in a child process, for failures that must not reach the test process itself: a
// file-size limit (a full disk that also bites root) or no free file descriptor (a file that cannot be
// created, also for root). The child ends with _exit: nothing of it runs at exit.

#include <functional>

// The child's exit code: what `body` returns; -1 when the child could not be started or did not exit.
int runInChild (const std::function<int()>& body);

// In the child: files can grow to `bytes` bytes and no further (a write beyond fails with EFBIG).
void limitFileSize (unsigned long long bytes);

// In the child: every file descriptor from the lowest free one on is refused (an open fails with EMFILE).
void refuseNewFileDescriptors();
