#pragma once
// Output side of the portable object stream. Numbers are written as decimal lines;
// characters and strings are written escaped and counted for the line wrap.
// "long" fields of stored objects are 32-bit: write them as std::int32_t/std::uint32_t
// (int/unsigned); 64-bit values go through long long/unsigned long long. The C++ type
// long is refused, because its width differs between platforms.

#include <cstddef>

class RWvostream
{
public:
    virtual ~RWvostream() = default;

    // One character, escaped and counted for the line wrap (no quotes).
    virtual RWvostream& operator<< (char c) = 0;
    virtual RWvostream& operator<< (unsigned char c) = 0;
    // Numbers: decimal text, then a line end.
    virtual RWvostream& operator<< (short v) = 0;
    virtual RWvostream& operator<< (unsigned short v) = 0;
    virtual RWvostream& operator<< (int v) = 0;
    virtual RWvostream& operator<< (unsigned int v) = 0;
    virtual RWvostream& operator<< (long long v) = 0;
    virtual RWvostream& operator<< (unsigned long long v) = 0;
    RWvostream& operator<< (long) = delete;
    RWvostream& operator<< (unsigned long) = delete;
    // %.16e with at least three exponent digits, then a line end; a float goes as double.
    virtual RWvostream& operator<< (float v) = 0;
    virtual RWvostream& operator<< (double v) = 0;
    // A C string: putString of its characters.
    virtual RWvostream& operator<< (const char* s) = 0;

    // One character as a decimal number line.
    virtual RWvostream& put (char c) = 0;
    virtual RWvostream& put (unsigned char c) = 0;
    // Arrays: one line per value (chars as numbers).
    RWvostream& put (const char* p, std::size_t n);
    RWvostream& put (const unsigned char* p, std::size_t n);
    RWvostream& put (const short* p, std::size_t n);
    RWvostream& put (const unsigned short* p, std::size_t n);
    RWvostream& put (const int* p, std::size_t n);
    RWvostream& put (const unsigned int* p, std::size_t n);
    RWvostream& put (const long long* p, std::size_t n);
    RWvostream& put (const unsigned long long* p, std::size_t n);
    RWvostream& put (const float* p, std::size_t n);
    RWvostream& put (const double* p, std::size_t n);

    // A double quote, the n characters escaped, a double quote.
    virtual RWvostream& putString (const char* s, std::size_t n) = 0;

    // rwWriteObject brackets every object frame with these. A stream may hold its output back while a
    // frame is open; by the time the outermost frame ends (or any write outside a frame returns), the
    // bytes are in the stream it writes to.
    virtual void beginObject() {}
    virtual void endObject() {}

    virtual RWvostream& flush() = 0;
    // False once the underlying stream has failed (for example a full disk).
    virtual bool good() const = 0;
    bool fail() const { return ! good(); }
};
