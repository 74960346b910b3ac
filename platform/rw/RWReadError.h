#pragma once
// Raised when an object stream cannot be read: damaged or truncated data, an unknown
// class, a bad reference, an object of the wrong class, a number out of range.
// The whole top-level read fails; the caller treats the file as unreadable.

#include <stdexcept>
#include <string>

class RWReadError : public std::runtime_error
{
public:
    explicit RWReadError (const std::string& what) : std::runtime_error (what) {}
};
