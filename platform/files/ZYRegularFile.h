#pragma once
// Opening a file to read it. Only a regular file opens, through a symbolic link as well; a FIFO, a device,
// a socket or a folder is refused. The decision is taken on the opened descriptor, so that nothing put in
// the file's place between a look at its name and the open gets past it, and the open never waits (a
// FIFO's would wait for a writer that may never come).
//
// Every reader of the plug-in's files opens them here; the readers that take a standard input stream use
// ZYRegularFileStream (ZYRegularFileStream.h).

#include <cstddef>
#include <cstdint>
#include <string>

class ZYRegularFile
{
public:
    enum class Status
    {
        open,
        missing,    // nothing at the path (or a link that leads nowhere)
        notRegular, // a FIFO, a device, a socket or a folder
        failed      // any other reason, in failure()
    };

    explicit ZYRegularFile (const std::string& nativePath);
    ~ZYRegularFile();
    ZYRegularFile (const ZYRegularFile&) = delete;
    ZYRegularFile& operator= (const ZYRegularFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    Status status() const { return status_; }
    // Why the file is not open, for a diagnostic line: "no such file", "not a regular file" or the
    // system's reason. Empty when it is open.
    const std::string& failure() const { return failure_; }
    // The file's size when it was opened.
    std::int64_t size() const { return size_; }

    // Up to n bytes from the current position: the number read, 0 at the end, -1 on an error.
    std::ptrdiff_t read (void* into, std::size_t n);
    // Moves the position as lseek does (SEEK_SET, SEEK_CUR, SEEK_END): the new position, or -1.
    std::int64_t seek (std::int64_t offset, int whence);
    // The file from the current position to its end; false on a read error.
    bool readAll (std::string& bytes);

private:
    int descriptor_ = -1;
    Status status_ = Status::failed;
    std::string failure_;
    std::int64_t size_ = 0;
};
