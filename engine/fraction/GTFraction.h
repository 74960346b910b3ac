#pragma once
// Exact rational number used for every musical position, duration and tempo.
// Signed 32-bit numerator, unsigned 32-bit denominator (> 0); after every constructor
// and operation the value is reduced and zero is 0/1, so equal values have equal fields.
// Values read from a stream are taken as stored (not reduced).
// Persistent with class ID 40: the numerator as an int line, the denominator as an
// unsigned line.

#include <cstdint>

#include "fraction/GTFractionError.h"
#include "rw/RWCString.h"
#include "rw/RWCollectable.h"
#include "rw/RWDefineCollectable.h"

class GTFraction : public RWCollectable
{
public:
    static constexpr RWClassID classID = 40;

    // 0/1.
    GTFraction() = default;
    // d must be > 0 (GTFractionError otherwise); the result is reduced.
    GTFraction (std::int32_t n, std::uint32_t d);
    // Parses "n/d": tokens separated by runs of '/', blank, tab and newline, each read
    // as an unsigned decimal taken modulo 2^32 ("-3" gives -3). No token gives 0/1.
    // A zero denominator raises GTFractionError.
    explicit GTFraction (const RWCString& text);
    GTFraction (const GTFraction&) = default;
    GTFraction& operator= (const GTFraction&) = default;
    // n/1.
    GTFraction& operator= (std::int32_t n);

    // Any signs: a negative denominator is negated together with the numerator.
    // A zero denominator raises GTFractionError.
    static GTFraction fromSigned (std::int32_t n, std::int32_t d);

    std::int32_t getNumerator() const { return num_; }
    std::uint32_t getDenominator() const { return den_; }

    // In place; a divisor of zero or a result that does not fit raises GTFractionError
    // and leaves this value unchanged.
    GTFraction& operator+= (const GTFraction& o);
    GTFraction& operator-= (const GTFraction& o);
    GTFraction& operator*= (const GTFraction& o);
    GTFraction& operator/= (const GTFraction& o);

    // The numerator when the denominator is 1, otherwise n/d truncated toward zero.
    std::int32_t intValue() const;

    // Divides both fields by their greatest common divisor; zero becomes 0/1.
    void reduce();
    static std::uint32_t gcd (std::uint32_t a, std::uint32_t b);

    RW_DECLARE_COLLECTABLE
    ~GTFraction() override = default;
    // 0 when isEqual; otherwise -1 when this is smaller, else 1.
    int compareTo (const RWCollectable* other) const override;
    // Both fields equal.
    bool isEqual (const RWCollectable* other) const override;
    // A stored denominator of 0 fails the read (RWReadError).
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

private:
    std::int32_t num_ = 0;
    std::uint32_t den_ = 1;
};

GTFraction operator+ (const GTFraction& a, const GTFraction& b);
GTFraction operator- (const GTFraction& a, const GTFraction& b);
GTFraction operator* (const GTFraction& a, const GTFraction& b);
GTFraction operator/ (const GTFraction& a, const GTFraction& b);
// True when the numerator of (a - b) is >= 0.
bool operator>= (const GTFraction& a, const GTFraction& b);
