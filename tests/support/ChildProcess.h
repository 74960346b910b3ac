#pragma once
// Runs a piece of a test in a child process, for failures that must not reach the test process itself: a
// file-size limit (a full disk, which also bites root) or a folder that cannot be written to even by root.
// The child ends with _exit: nothing of it runs at exit.

#include <functional>

// The child's exit code: what `body` returns; -1 when the child could not be started or did not exit.
int runInChild (const std::function<int()>& body);

// In the child: files can grow to `bytes` bytes and no further (a write beyond fails with EFBIG).
void limitFileSize (unsigned long long bytes);

// In the child: the permission checks of files and folders bite even when it runs as root (it gives up
// the capabilities that pass them over). False when they could not be given up.
bool obeyFilePermissions();
