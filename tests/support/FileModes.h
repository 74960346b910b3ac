#pragma once
// File permissions in tests: a file's mode as it is on disk, and the process's umask for one scope.

#include <sys/stat.h>

#include <string>

// The permission bits of the file at `path` itself (a link is not followed); 0 when there is none.
inline unsigned fileMode (const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat (path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class ScopedUmask
{
public:
    explicit ScopedUmask (mode_t mask) : old_ (::umask (mask)) {}
    ~ScopedUmask() { ::umask (old_); }
    ScopedUmask (const ScopedUmask&) = delete;
    ScopedUmask& operator= (const ScopedUmask&) = delete;

private:
    mode_t old_;
};
