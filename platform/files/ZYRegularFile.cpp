/*
 * Opens a path read-only without waiting, checks on the opened descriptor that it is a regular
 * file, then clears the non-blocking flag and records the size. read, seek and readAll work on
 * that descriptor and answer -1 or false when nothing is open, so a refused path is harmless to
 * read from.
 */
#include "files/ZYRegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ZYRegularFile::ZYRegularFile (const std::string& nativePath)
{
    if (nativePath.empty())
    {
        status_ = Status::missing;
        failure_ = "no such file";
        return;
    }

    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer.
    const int descriptor = ::open (nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
    {
        const int error = errno;
        // ENOENT, which a link that leads nowhere also gives, counts as missing; any other error
        // keeps the system's own text as the failure.
        status_ = error == ENOENT ? Status::missing : Status::failed;
        failure_ = error == ENOENT ? "no such file" : std::strerror (error);
        return;
    }

    struct stat info
    {
    };
    // The check runs on the descriptor, not the name, and a refused file is closed again at once,
    // so the object never holds a descriptor it will not read.
    if (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (descriptor);
        status_ = Status::notRegular;
        failure_ = "not a regular file";
        return;
    }

    // A regular file reads the same either way; the flag goes so that no read is ever non-blocking.
    const int flags = ::fcntl (descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl (descriptor, F_SETFL, flags & ~O_NONBLOCK);

    descriptor_ = descriptor;
    status_ = Status::open;
    size_ = static_cast<std::int64_t> (info.st_size);
}

ZYRegularFile::~ZYRegularFile()
{
    if (descriptor_ >= 0)
        ::close (descriptor_);
}

std::ptrdiff_t ZYRegularFile::read (void* into, std::size_t n)
{
    if (descriptor_ < 0)
        return -1;
    for (;;)
    {
        const ssize_t got = ::read (descriptor_, into, n);
        // An interrupted read is retried; every other result, an error included, goes back to the
        // caller as it is.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

std::int64_t ZYRegularFile::seek (std::int64_t offset, int whence)
{
    if (descriptor_ < 0)
        return -1;
    return static_cast<std::int64_t> (::lseek (descriptor_, static_cast<off_t> (offset), whence));
}

bool ZYRegularFile::readAll (std::string& bytes)
{
    bytes.clear();
    if (descriptor_ < 0)
        return false;
    // Reads in 64 KiB blocks until read answers 0; on an error it returns false with the bytes
    // read before it left in bytes.
    char block[64 * 1024];
    for (;;)
    {
        const std::ptrdiff_t got = read (block, sizeof block);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append (block, static_cast<std::size_t> (got));
    }
}
