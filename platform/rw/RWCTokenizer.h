#pragma once
// Successive tokens of a string. Runs of delimiters are skipped (also at the start);
// when no token is left the result is the empty string.

#include <cstddef>

#include "rw/RWCString.h"

class RWCTokenizer
{
public:
    explicit RWCTokenizer (const RWCString& text) : text_ (text) {}

    RWCString operator() (const char* delimiters = " \t\n");

private:
    RWCString text_;
    std::size_t pos_ = 0;
};
