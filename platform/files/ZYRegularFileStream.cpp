/*
 * Gives ZYRegularFile a std::istream face. The stream's Buffer reads through the file, keeping a
 * 4096-byte get area for byte-wise reads and sending bulk reads straight into the caller's memory.
 * Because file_ is declared before buffer_, it exists when the Buffer takes its reference, and the
 * buffer is attached in the constructor body.
 */
#include "files/ZYRegularFileStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <streambuf>

// Large reads go straight into the reader's memory; single bytes come from a small buffer.
class ZYRegularFileStream::Buffer : public std::streambuf
{
public:
    explicit Buffer (ZYRegularFile& file) : file_ (file) {}

protected:
    int_type underflow() override
    {
        // Refills the whole get area; 0 from the file marks its end, and -1 has already thrown in
        // readFile.
        const std::ptrdiff_t got = readFile (bytes_, sizeof bytes_);
        if (got <= 0)
            return traits_type::eof();
        setg (bytes_, bytes_, bytes_ + got);
        return traits_type::to_int_type (*gptr());
    }

    std::streamsize xsgetn (char* into, std::streamsize n) override
    {
        // Buffered bytes go first, so the order of bytes matches the file: with n = 10000 and 100
        // bytes buffered, 100 are copied and the file is asked for 9900, looping on short reads
        // until the end.
        std::streamsize done = std::min<std::streamsize> (n, egptr() - gptr());
        if (done > 0)
        {
            std::memcpy (into, gptr(), static_cast<std::size_t> (done));
            gbump (static_cast<int> (done));
        }
        while (done < n)
        {
            const std::ptrdiff_t got = readFile (into + done, static_cast<std::size_t> (n - done));
            if (got <= 0)
                break;
            done += got;
        }
        return done;
    }

    pos_type seekoff (off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override
    {
        // Only the input side can be positioned.
        if ((which & std::ios_base::in) == 0)
            return pos_type (off_type (-1));
        // For cur, the offset is taken back by the buffered bytes: offset 0 with 300 bytes waiting
        // becomes -300, the position of the next byte the reader would see.
        int whence = SEEK_SET;
        if (direction == std::ios_base::cur)
        {
            // The file stands after the bytes buffered and not yet taken.
            offset -= egptr() - gptr();
            whence = SEEK_CUR;
        }
        else if (direction == std::ios_base::end)
        {
            whence = SEEK_END;
        }
        const std::int64_t position = file_.seek (offset, whence);
        if (position < 0)
            return pos_type (off_type (-1));
        // The buffered bytes belong to the old position, so the get area is emptied and the next
        // read refills from the new one.
        setg (bytes_, bytes_, bytes_);
        return pos_type (off_type (position));
    }

    pos_type seekpos (pos_type position, std::ios_base::openmode which) override
    {
        return seekoff (off_type (position), std::ios_base::beg, which);
    }

private:
    std::ptrdiff_t readFile (char* into, std::size_t n)
    {
        const std::ptrdiff_t got = file_.read (into, n);
        // The stream turns this into badbit.
        if (got < 0)
            throw std::ios_base::failure ("cannot read the file");
        return got;
    }

    ZYRegularFile& file_;
    char bytes_[4096];
};

ZYRegularFileStream::ZYRegularFileStream (const std::string& nativePath)
    : std::istream (nullptr),
      file_ (nativePath),
      buffer_ (std::make_unique<Buffer> (file_))
{
    rdbuf (buffer_.get());
    // A path the file refused gives a stream that has failed before any read.
    if (! file_.isOpen())
        setstate (std::ios::failbit);
}

ZYRegularFileStream::~ZYRegularFileStream() = default;
