/*
 * Exact rational numbers with a 32-bit signed numerator and a positive 32-bit unsigned
 * denominator, persisted as an RW collectable. The constructors and fromSigned reject a zero
 * denominator and reduce to lowest terms. The compound operators compute in 128-bit integers,
 * cancel common factors, and throw GTFractionError before touching the fields when the result does
 * not fit, so a failed operation leaves the value unchanged. The binary operators copy the left
 * operand and apply the compound operator to the copy. Ordering cross-multiplies in 128 bits,
 * while equality compares the fields, so it relies on both values being in lowest terms.
 */
#include "fraction/GTFraction.h"

#include <cstdio>
#include <limits>
#include <string>

#include "rw/RWCTokenizer.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWReadError.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

// A 128-bit type, a GCC and Clang extension, holds any product of two values of up to 64 bits
// without overflow.
__extension__ typedef __int128 Wide;

std::uint64_t magnitude (std::int64_t v)
{
    // Negation is done in unsigned arithmetic, so the most negative value gives its true magnitude
    // instead of overflowing.
    return v < 0 ? static_cast<std::uint64_t> (0) - static_cast<std::uint64_t> (v) : static_cast<std::uint64_t> (v);
}

std::uint64_t gcd64 (std::uint64_t a, std::uint64_t b)
{
    while (b != 0)
    {
        std::uint64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Reduces a wide result and checks that it fits the fields.
void store (Wide n, Wide d, std::int32_t& num, std::uint32_t& den, const char* op)
{
    if (d <= 0)
        throw GTFractionError (std::string ("fraction ") + op + ": zero denominator");
    if (n == 0)
    {
        num = 0;
        den = 1;
        return;
    }
    // The sign is kept in n; only the magnitude enters Euclid, and d is already positive.
    Wide an = n < 0 ? -n : n;
    // Euclid on the wide values.
    Wide a = an, b = d;
    while (b != 0)
    {
        Wide r = a % b;
        a = b;
        b = r;
    }
    n /= a;
    d /= a;
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()
        || d > std::numeric_limits<std::uint32_t>::max())
        throw GTFractionError (std::string ("fraction ") + op + ": result does not fit 32 bits");
    num = static_cast<std::int32_t> (n);
    den = static_cast<std::uint32_t> (d);
}

} // namespace

GTFraction::GTFraction (std::int32_t n, std::uint32_t d) : num_ (n), den_ (d)
{
    if (d == 0)
        throw GTFractionError ("fraction with a zero denominator");
    reduce();
}

GTFraction::GTFraction (const RWCString& text)
{
    RWCTokenizer next (text);
    // Defaults of 0/1 make empty text give 0 and a lone "5" give 5/1. Only the first two tokens
    // are read; a third is ignored.
    std::uint32_t fields[2] = { 0, 1 };
    for (std::uint32_t& field : fields)
    {
        RWCString token = next ("/ \t\n");
        if (token.isNull())
            break;
        unsigned value = field;
        // C "%u": a value beyond 32 bits is taken modulo 2^32, "-3" gives -3; a token
        // without digits leaves the field as it is.
        if (std::sscanf (token.data(), "%u", &value) == 1)
            field = value;
    }
    if (fields[1] == 0)
        throw GTFractionError ("fraction text \"" + text.str() + "\" has a zero denominator");
    num_ = static_cast<std::int32_t> (fields[0]);
    den_ = fields[1];
    reduce();
}

GTFraction& GTFraction::operator= (std::int32_t n)
{
    num_ = n;
    den_ = 1;
    return *this;
}

GTFraction GTFraction::fromSigned (std::int32_t n, std::int32_t d)
{
    if (d == 0)
        throw GTFractionError ("fraction with a zero denominator");
    std::int64_t wn = n;
    std::int64_t wd = d;
    if (wd < 0)
    {
        wn = -wn;
        wd = -wd;
    }
    // Only a positive overflow is possible: INT32_MIN over -1 negates to 2^31, which does not fit,
    // so it throws instead of wrapping.
    if (wn > std::numeric_limits<std::int32_t>::max())
        throw GTFractionError ("fraction does not fit 32 bits");
    GTFraction f;
    f.num_ = static_cast<std::int32_t> (wn);
    f.den_ = static_cast<std::uint32_t> (wd);
    f.reduce();
    return f;
}

std::uint32_t GTFraction::gcd (std::uint32_t a, std::uint32_t b)
{
    while (b != 0)
    {
        std::uint32_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void GTFraction::reduce()
{
    if (num_ == 0)
    {
        den_ = 1;
        return;
    }
    // magnitude turns INT32_MIN into 2^31, which still fits 32 unsigned bits. For example, -6/4
    // has g = 2 and becomes -3/2.
    std::uint32_t g = gcd (static_cast<std::uint32_t> (magnitude (num_)), den_);
    if (g != 1)
    {
        // Signed division: the numerator must not be converted to unsigned.
        num_ = static_cast<std::int32_t> (static_cast<std::int64_t> (num_) / static_cast<std::int64_t> (g));
        den_ /= g;
    }
}

GTFraction& GTFraction::operator+= (const GTFraction& o)
{
    std::uint64_t g = gcd64 (den_, o.den_);
    // Scaling by the denominators' gcd keeps the terms small: 1/4 + 1/6 has g = 2, so n = 3·1 +
    // 2·1 = 5 and d = 2·6 = 12, giving 5/12.
    Wide n = static_cast<Wide> (o.den_ / g) * num_ + static_cast<Wide> (den_ / g) * o.num_;
    Wide d = static_cast<Wide> (den_ / g) * o.den_;
    store (n, d, num_, den_, "addition");
    return *this;
}

GTFraction& GTFraction::operator-= (const GTFraction& o)
{
    std::uint64_t g = gcd64 (den_, o.den_);
    Wide n = static_cast<Wide> (o.den_ / g) * num_ - static_cast<Wide> (den_ / g) * o.num_;
    Wide d = static_cast<Wide> (den_ / g) * o.den_;
    store (n, d, num_, den_, "subtraction");
    return *this;
}

GTFraction& GTFraction::operator*= (const GTFraction& o)
{
    if (num_ == 0)
        return *this;
    if (o.num_ == 0)
    {
        if (&o != this)
        {
            num_ = 0;
            den_ = o.den_;
        }
        return *this;
    }
    // Cross-cancelling before multiplying keeps the result in lowest terms without a further
    // reduce: 2/3 × 9/4 has g1 = 2 and g2 = 3, so n = 1·3 and d = 1·2, giving 3/2.
    std::uint64_t g1 = gcd64 (magnitude (num_), o.den_);
    std::uint64_t g2 = gcd64 (magnitude (o.num_), den_);
    Wide n = static_cast<Wide> (num_ / static_cast<std::int64_t> (g1)) * (o.num_ / static_cast<std::int64_t> (g2));
    Wide d = static_cast<Wide> (den_ / g2) * (o.den_ / g1);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()
        || d > std::numeric_limits<std::uint32_t>::max())
        throw GTFractionError ("fraction multiplication: result does not fit 32 bits");
    num_ = static_cast<std::int32_t> (n);
    den_ = static_cast<std::uint32_t> (d);
    return *this;
}

GTFraction& GTFraction::operator/= (const GTFraction& o)
{
    if (o.num_ == 0)
        throw GTFractionError ("fraction division by zero");
    // The divisor's sign moves to the numerator so the denominator stays positive. For example,
    // 3/4 ÷ -9/2 has s = -1, g1 = 3 and g2 = 2, giving -1/6.
    std::int64_t s = o.num_ < 0 ? -1 : 1;
    if (num_ == 0)
        return *this;
    std::uint64_t on = magnitude (o.num_);
    std::uint64_t g1 = gcd64 (magnitude (num_), on);
    std::uint64_t g2 = gcd64 (den_, o.den_);
    Wide n = static_cast<Wide> (s) * (num_ / static_cast<std::int64_t> (g1)) * static_cast<Wide> (o.den_ / g2);
    Wide d = static_cast<Wide> (den_ / g2) * static_cast<Wide> (on / g1);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()
        || d > std::numeric_limits<std::uint32_t>::max())
        throw GTFractionError ("fraction division: result does not fit 32 bits");
    num_ = static_cast<std::int32_t> (n);
    den_ = static_cast<std::uint32_t> (d);
    return *this;
}

std::int32_t GTFraction::intValue() const
{
    // The shortcut for whole numbers skips the division; otherwise -7/2 gives -3 and 7/2 gives 3.
    if (den_ == 1)
        return num_;
    // Truncated toward zero, in signed arithmetic.
    return static_cast<std::int32_t> (static_cast<std::int64_t> (num_) / static_cast<std::int64_t> (den_));
}

RW_DEFINE_COLLECTABLE (GTFraction, classID)

namespace
{
// Sign of (a - b) without overflow; denominators are positive.
int signOfDifference (std::int32_t an, std::uint32_t ad, std::int32_t bn, std::uint32_t bd)
{
    Wide l = static_cast<Wide> (an) * bd;
    Wide r = static_cast<Wide> (bn) * ad;
    return l < r ? -1 : (l > r ? 1 : 0);
}
} // namespace

int GTFraction::compareTo (const RWCollectable* other) const
{
    const auto* o = dynamic_cast<const GTFraction*> (other);
    // An object that is not a fraction is ordered by the base class rule.
    if (o == nullptr)
        return RWCollectable::compareTo (other);
    if (isEqual (o))
        return 0;
    return signOfDifference (num_, den_, o->num_, o->den_) < 0 ? -1 : 1;
}

bool GTFraction::isEqual (const RWCollectable* other) const
{
    const auto* o = dynamic_cast<const GTFraction*> (other);
    return o != nullptr && o->num_ == num_ && o->den_ == den_;
}

void GTFraction::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    std::int32_t n = 0;
    std::uint32_t d = 0;
    stream >> n;
    // The values are stored as read; no reduce runs on them.
    stream >> d;
    if (d == 0)
        throw RWReadError ("fraction " + std::to_string (n) + "/0 has a zero denominator");
    num_ = n;
    den_ = d;
}

void GTFraction::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << num_;
    stream << den_;
}

GTFraction operator+ (const GTFraction& a, const GTFraction& b)
{
    GTFraction r (a);
    return r += b;
}

GTFraction operator- (const GTFraction& a, const GTFraction& b)
{
    GTFraction r (a);
    return r -= b;
}

GTFraction operator* (const GTFraction& a, const GTFraction& b)
{
    GTFraction r (a);
    return r *= b;
}

GTFraction operator/ (const GTFraction& a, const GTFraction& b)
{
    GTFraction r (a);
    return r /= b;
}

bool operator>= (const GTFraction& a, const GTFraction& b)
{
    // The cross-multiplication needs no division, so it cannot throw for any pair of fractions.
    return signOfDifference (a.getNumerator(), a.getDenominator(), b.getNumerator(), b.getDenominator()) >= 0;
}
