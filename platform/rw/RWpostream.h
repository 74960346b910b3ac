#pragma once
// The portable text form of the object stream over a standard output stream.
// Line ends are written as CR LF, as the engine's files have them on disk. Open the
// std::ostream in binary mode so that nothing is translated.

#include <ostream>

#include "rw/RWvostream.h"

class RWpostream : public RWvostream {
public:
    explicit RWpostream(std::ostream& out);

    using RWvostream::operator<<;
    using RWvostream::put;

    RWvostream& operator<<(char c) override;
    RWvostream& operator<<(unsigned char c) override;
    RWvostream& operator<<(short v) override;
    RWvostream& operator<<(unsigned short v) override;
    RWvostream& operator<<(int v) override;
    RWvostream& operator<<(unsigned int v) override;
    RWvostream& operator<<(long long v) override;
    RWvostream& operator<<(unsigned long long v) override;
    RWvostream& operator<<(float v) override;
    RWvostream& operator<<(double v) override;
    RWvostream& operator<<(const char* s) override;
    RWvostream& put(char c) override;
    RWvostream& put(unsigned char c) override;
    RWvostream& putString(const char* s, std::size_t n) override;
    RWvostream& flush() override;
    bool good() const override;

    // The line-wrap column: starts at 0 and persists across top-level writes.
    int column() const { return column_; }

private:
    void putPiece(const char* text, int width);
    void putEscaped(unsigned char c);
    void putLine(const char* text);

    std::ostream& out_;
    int column_ = 0;
};
