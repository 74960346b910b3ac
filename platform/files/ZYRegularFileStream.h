#pragma once
// A standard input stream over a regular file opened by ZYRegularFile: for the readers that take a
// std::istream (the object stream's reader). A path that ZYRegularFile refuses gives a stream that has
// failed before its first read, with the reason in file().failure(). A read error of the file sets badbit.

#include <istream>
#include <memory>
#include <string>

#include "files/ZYRegularFile.h"

class ZYRegularFileStream : public std::istream
{
public:
    explicit ZYRegularFileStream (const std::string& nativePath);
    ~ZYRegularFileStream() override;

    const ZYRegularFile& file() const { return file_; }

private:
    class Buffer;
    ZYRegularFile file_;
    std::unique_ptr<Buffer> buffer_;
};
