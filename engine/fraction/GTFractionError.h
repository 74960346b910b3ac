#pragma once
// Raised by fraction operations that have no result: division by zero, a zero
// denominator, or a result that does not fit 32 bits. The operand is left unchanged.

#include <stdexcept>
#include <string>

class GTFractionError : public std::runtime_error
{
public:
    explicit GTFractionError (const std::string& what) : std::runtime_error (what) {}
};
