#pragma once
// Raised by indexed access past the end of a collection or string.

#include <stdexcept>
#include <string>

class RWBoundsError : public std::out_of_range
{
public:
    explicit RWBoundsError (const std::string& what) : std::out_of_range (what) {}
};
