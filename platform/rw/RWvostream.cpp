/*
 * Writes arrays element by element through the single-value virtual writes, so each derived stream
 * supplies only those, and an array reads back with the matching RWvistream get.
 */
#include "rw/RWvostream.h"

RWvostream& RWvostream::put (const char* p, std::size_t n)
{
    // Chars go through put, one decimal number per element, not through <<, which would escape
    // them.
    for (std::size_t i = 0; i < n; ++i)
        put (p[i]);
    return *this;
}

RWvostream& RWvostream::put (const unsigned char* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        put (p[i]);
    return *this;
}

namespace
{
// The element type selects the << overload, so the derived stream formats each number.
template <class T>
RWvostream& putNumbers (RWvostream& s, const T* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        s << p[i];
    return s;
}
} // namespace

RWvostream& RWvostream::put (const short* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
RWvostream& RWvostream::put (const unsigned short* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
RWvostream& RWvostream::put (const int* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
RWvostream& RWvostream::put (const unsigned int* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
RWvostream& RWvostream::put (const long long* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
RWvostream& RWvostream::put (const unsigned long long* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
RWvostream& RWvostream::put (const float* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
RWvostream& RWvostream::put (const double* p, std::size_t n)
{
    return putNumbers (*this, p, n);
}
