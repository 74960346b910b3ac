#pragma once
// The portable text form of the object stream over a standard output stream.
// Line ends are written as CR LF, as the engine's files have them on disk. Open the
// std::ostream in binary mode so that nothing is translated.
//
// The text is gathered in the writer's own buffer and goes to the stream in large pieces:
// when the outermost object frame ends, when a write outside any frame returns, when the
// buffer is full, on flush and when the writer is destroyed.

#include <ostream>
#include <string>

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
    void putPiece (const char* text, int width);
    void putEscaped (unsigned char c);
    void putLine (const char* text, std::size_t n);
    template <class T>
    void putInteger (T v);
    // After each write: the buffer goes out unless a frame is open and there is room.
    void written();
    void writeOut();

    std::ostream& out_;
    int column_ = 0;
    std::string pending_;
    int openObjects_ = 0;
};
