#pragma once
// The portable text form of the object stream over a standard output stream.
// Line ends are written as CR LF, as the engine's files have them on disk. Open the
// std::ostream in binary mode so that nothing is translated.
//
// The text is gathered in the writer's own buffer and goes to the stream in large pieces:
// when the outermost object frame ends, when a write outside any frame returns, when the
// buffer is full, on flush and when the writer is destroyed.

#include <memory>
#include <ostream>

#include "rw/RWvostream.h"

class RWpostream : public RWvostream
{
public:
    explicit RWpostream (std::ostream& out);
    // Writes what is held back.
    ~RWpostream() override;
    RWpostream (const RWpostream&) = delete;
    RWpostream& operator= (const RWpostream&) = delete;

    using RWvostream::operator<<;
    using RWvostream::put;

    RWvostream& operator<< (char c) override;
    RWvostream& operator<< (unsigned char c) override;
    RWvostream& operator<< (short v) override;
    RWvostream& operator<< (unsigned short v) override;
    RWvostream& operator<< (int v) override;
    RWvostream& operator<< (unsigned int v) override;
    RWvostream& operator<< (long long v) override;
    RWvostream& operator<< (unsigned long long v) override;
    RWvostream& operator<< (float v) override;
    RWvostream& operator<< (double v) override;
    RWvostream& operator<< (const char* s) override;
    RWvostream& put (char c) override;
    RWvostream& put (unsigned char c) override;
    RWvostream& putString (const char* s, std::size_t n) override;
    void beginObject() override { ++openObjects_; }
    void endObject() override;
    RWvostream& flush() override;
    bool good() const override;

    // The line-wrap column: starts at 0 and persists across top-level writes.
    int column() const { return column_; }

private:
    // Room for n more bytes in the buffer (n is at most the buffer's size): what it holds goes out first
    // when they do not fit.
    char* reserve (std::size_t n);
    // A piece of up to four columns: text holds four readable bytes, of which width are written.
    void putPiece (const char* text, int width);
    void putEscaped (unsigned char c);
    void putLine (const char* text, std::size_t n);
    template <class T>
    void putInteger (T v);
    // After each write: the buffer goes out unless a frame is open.
    void written();
    void writeOut();

    std::ostream& out_;
    int column_ = 0;
    int openObjects_ = 0;
    std::unique_ptr<char[]> buffer_;
    char* next_ = nullptr; // where the next byte goes
    char* end_ = nullptr;
};
