#pragma once
// Input side of the portable object stream; the mirror of RWvostream.
// A read that cannot complete (end of data, a malformed or out-of-range number, an
// invalid escape) marks the stream failed and raises RWReadError: a damaged or
// truncated file never reads as a partial success.

#include <cstddef>
#include <string>

class RWvistream
{
public:
    virtual ~RWvistream() = default;

    // One escaped character; blanks and line ends before it are skipped.
    virtual RWvistream& operator>> (char& c) = 0;
    virtual RWvistream& operator>> (unsigned char& c) = 0;
    // Numbers: leading blanks and line ends skipped; the value must fit the type.
    virtual RWvistream& operator>> (short& v) = 0;
    virtual RWvistream& operator>> (unsigned short& v) = 0;
    virtual RWvistream& operator>> (int& v) = 0;
    virtual RWvistream& operator>> (unsigned int& v) = 0;
    virtual RWvistream& operator>> (long long& v) = 0;
    virtual RWvistream& operator>> (unsigned long long& v) = 0;
    RWvistream& operator>> (long&) = delete;
    RWvistream& operator>> (unsigned long&) = delete;
    virtual RWvistream& operator>> (float& v) = 0;
    virtual RWvistream& operator>> (double& v) = 0;

    // One character written with put: a decimal number line.
    virtual RWvistream& get (char& c) = 0;
    virtual RWvistream& get (unsigned char& c) = 0;
    // Arrays written with put.
    RWvistream& get (char* p, std::size_t n);
    RWvistream& get (unsigned char* p, std::size_t n);
    RWvistream& get (short* p, std::size_t n);
    RWvistream& get (unsigned short* p, std::size_t n);
    RWvistream& get (int* p, std::size_t n);
    RWvistream& get (unsigned int* p, std::size_t n);
    RWvistream& get (long long* p, std::size_t n);
    RWvistream& get (unsigned long long* p, std::size_t n);
    RWvistream& get (float* p, std::size_t n);
    RWvistream& get (double* p, std::size_t n);

    // A quoted string written with putString (or <<  of a C string), decoded.
    virtual RWvistream& getString (std::string& text) = 0;

    // False once a read has failed.
    virtual bool good() const = 0;
    // Marks the stream failed (a failed object read does this).
    virtual void markFailed() = 0;
    bool fail() const { return ! good(); }
};
