#pragma once
// Reads the portable text form of the object stream from a standard input stream.
// Line ends may be LF or CR LF anywhere (CR counts as part of a line end, also inside
// quoted strings). Open the std::istream in binary mode.
//
// The reader takes the bytes from the stream's buffer in large blocks into its own buffer
// and parses them there. The standard stream's state follows the reads as if each byte had
// been taken with peek and get: the end of data sets eofbit, a read past it failbit. When
// the reader is destroyed, the bytes it took and did not use are given back to the stream
// (by seeking back; a stream that cannot seek loses them).

#include <istream>
#include <memory>

#include "rw/RWvistream.h"

class RWpistream : public RWvistream
{
public:
    explicit RWpistream (std::istream& in);
    ~RWpistream() override;
    RWpistream (const RWpistream&) = delete;
    RWpistream& operator= (const RWpistream&) = delete;

    using RWvistream::get;
    using RWvistream::operator>>;

    RWvistream& operator>> (char& c) override;
    RWvistream& operator>> (unsigned char& c) override;
    RWvistream& operator>> (short& v) override;
    RWvistream& operator>> (unsigned short& v) override;
    RWvistream& operator>> (int& v) override;
    RWvistream& operator>> (unsigned int& v) override;
    RWvistream& operator>> (long long& v) override;
    RWvistream& operator>> (unsigned long long& v) override;
    RWvistream& operator>> (float& v) override;
    RWvistream& operator>> (double& v) override;
    RWvistream& get (char& c) override;
    RWvistream& get (unsigned char& c) override;
    RWvistream& getString (std::string& text) override;
    bool good() const override;
    void markFailed() override { failed_ = true; }

private:
    [[noreturn]] void raise (const std::string& why);
    void requireGood (const char* what);
    int next (const char* what);      // next raw byte; fails at the end of data
    int peekRaw();                    // next raw byte or EOF, not consumed
    bool refill();                    // false when the stream has no more bytes
    void reachedEnd (bool consuming); // the stream's state at the end of data
    void skipBlanksAndLineEnds();
    void skipLineEnds();
    unsigned char decodeChar (const char* what);   // one escaped character
    unsigned char decodeEscape (const char* what); // the character after a backslash
    // Reads an optional sign and the digits of a number; fails on no digits.
    unsigned long long readMagnitude (bool& negative, bool& overflow, const char* what);
    long long readSigned (long long lo, long long hi, const char* what);
    unsigned long long readUnsigned (unsigned long long hi, const char* what);
    double readReal (bool isFloat, const char* what);

    std::istream& in_;
    bool failed_ = false;
    std::unique_ptr<char[]> buffer_;
    const char* pos_ = nullptr; // the next byte to parse
    const char* end_ = nullptr; // the end of the bytes taken from the stream
    bool drained_ = false;      // the stream has given its last byte
};
