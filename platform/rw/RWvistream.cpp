/*
 * Reads arrays of each type by calling the matching single-value virtual read once per element, so
 * a derived stream implements only the single reads. An n of 0 reads nothing.
 */
#include "rw/RWvistream.h"

RWvistream& RWvistream::get (char* p, std::size_t n)
{
    // Each char goes through get, which reads a decimal number line, not through >>, which reads
    // an escaped character.
    for (std::size_t i = 0; i < n; ++i)
        get (p[i]);
    return *this;
}

RWvistream& RWvistream::get (unsigned char* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        get (p[i]);
    return *this;
}

namespace
{
// Overload resolution on T picks the >> for the element type.
template <class T>
RWvistream& getNumbers (RWvistream& s, T* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        s >> p[i];
    return s;
}
} // namespace

RWvistream& RWvistream::get (short* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
RWvistream& RWvistream::get (unsigned short* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
RWvistream& RWvistream::get (int* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
RWvistream& RWvistream::get (unsigned int* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
RWvistream& RWvistream::get (long long* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
RWvistream& RWvistream::get (unsigned long long* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
RWvistream& RWvistream::get (float* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
RWvistream& RWvistream::get (double* p, std::size_t n)
{
    return getNumbers (*this, p, n);
}
