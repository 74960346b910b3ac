// Exact fractions: construction, arithmetic, errors, parsing.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "fraction/GTFraction.h"

namespace
{

::testing::AssertionResult is (const GTFraction& f, std::int32_t n, std::uint32_t d)
{
    // The helper compares the exact stored numerator and denominator, not equal values, so it also
    // checks that the fraction was reduced. On a mismatch the failure message shows both forms.
    if (f.getNumerator() == n && f.getDenominator() == d)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << f.getNumerator() << "/" << f.getDenominator() << " instead of " << n << "/"
                                         << d;
}

TEST (FractionConstruction, ReducesAndHoldsZeroAsZeroOverOne)
{
    // Every zero is held as 0/1 whatever denominator it was built with.
    EXPECT_TRUE (is (GTFraction(), 0, 1));
    EXPECT_TRUE (is (GTFraction (0, 5), 0, 1));
    EXPECT_TRUE (is (GTFraction (6, 4), 3, 2));
    EXPECT_TRUE (is (GTFraction (-6, 4), -3, 2));
    // -2147483648/2 reduces by 2 to -1073741824/1, which checks that reducing the lowest int32
    // value does not overflow.
    EXPECT_TRUE (is (GTFraction (std::numeric_limits<std::int32_t>::min(), 2), -1073741824, 1));
    // fromSigned moves a negative denominator's sign to the numerator: 3/-6 becomes -1/2, and
    // -3/-6 becomes 1/2.
    EXPECT_TRUE (is (GTFraction::fromSigned (3, -6), -1, 2));
    EXPECT_TRUE (is (GTFraction::fromSigned (-3, -6), 1, 2));
    EXPECT_TRUE (is (GTFraction::fromSigned (4, 2), 2, 1));
    GTFraction f (3, 4);
    // Assigning an integer gives that value over 1.
    f = 7;
    EXPECT_TRUE (is (f, 7, 1));
    GTFraction g (1, 3);
    g = f;
    EXPECT_TRUE (is (g, 7, 1));
}

TEST (FractionConstruction, ZeroDenominatorIsAnError)
{
    EXPECT_THROW (GTFraction (1, 0), GTFractionError);
    EXPECT_THROW (GTFraction::fromSigned (1, 0), GTFractionError);
    // Negating both parts of -2147483648/-1 would need +2147483648, which does not fit in int32,
    // so fromSigned throws.
    EXPECT_THROW (GTFraction::fromSigned (std::numeric_limits<std::int32_t>::min(), -1), GTFractionError);
}

enum class Op
{
    add,
    sub,
    mul,
    div
};

// One arithmetic case: a is an/ad, b is bn/bd, and the expected result is rn/rd.
struct ArithmeticCase
{
    std::int32_t an;
    std::uint32_t ad;
    Op op;
    std::int32_t bn;
    std::uint32_t bd;
    std::int32_t rn;
    std::uint32_t rd;
};

void PrintTo (const ArithmeticCase& c, std::ostream* os)
{
    // The words are indexed by the enum value, so their order must match the order of Op.
    static const char* const words[] = { "plus", "minus", "times", "divided by" };
    *os << c.an << "/" << c.ad << " " << words[static_cast<int> (c.op)] << " " << c.bn << "/" << c.bd;
}

class FractionArithmetic : public ::testing::TestWithParam<ArithmeticCase>
{
};

TEST_P (FractionArithmetic, FreeAndInPlaceFormsAgree)
{
    const ArithmeticCase& k = GetParam();
    const GTFraction a (k.an, k.ad), b (k.bn, k.bd);
    // The in-place form runs on a copy of a, so both the free and compound operators are checked
    // against the same expected value.
    GTFraction inPlace (a);
    GTFraction result;
    switch (k.op)
    {
        case Op::add:
            result = a + b;
            inPlace += b;
            break;
        case Op::sub:
            result = a - b;
            inPlace -= b;
            break;
        case Op::mul:
            result = a * b;
            inPlace *= b;
            break;
        case Op::div:
            result = a / b;
            inPlace /= b;
            break;
    }
    EXPECT_TRUE (is (result, k.rn, k.rd));
    EXPECT_TRUE (is (inPlace, k.rn, k.rd));
}

INSTANTIATE_TEST_SUITE_P (
    Cases, FractionArithmetic,
    ::testing::Values (ArithmeticCase { 1, 2, Op::add, 1, 3, 5, 6 }, ArithmeticCase { 1, 2, Op::sub, 1, 2, 0, 1 },
                       ArithmeticCase { 1, 6, Op::add, 1, 3, 1, 2 }, ArithmeticCase { 2, 3, Op::mul, 3, 4, 1, 2 },
                       ArithmeticCase { 0, 1, Op::mul, 7, 3, 0, 1 }, ArithmeticCase { 7, 3, Op::mul, 0, 1, 0, 1 },
                       ArithmeticCase { 1, 2, Op::div, -1, 4, -2, 1 }, ArithmeticCase { 0, 1, Op::div, 5, 3, 0, 1 },
                       ArithmeticCase { -1, 6, Op::add, 1, 3, 1, 6 }, ArithmeticCase { -3, 4, Op::mul, 2, 3, -1, 2 },
                       ArithmeticCase { -3, 2, Op::div, 3, 4, -2, 1 }, ArithmeticCase { -6, 1, Op::div, 2, 1, -3, 1 },
                       ArithmeticCase { -6, 7, Op::mul, 7, 2, -3, 1 }, ArithmeticCase { -1, 2, Op::sub, 1, 2, -1, 1 },
                       ArithmeticCase { -3, 4, Op::div, -3, 8, 2, 1 }, ArithmeticCase { 1, 3, Op::sub, 1, 2, -1, 6 },
                       // intermediate products beyond 32 bits with a result that fits
                       ArithmeticCase { 2147483647, 2, Op::add, 1, 2, 1073741824, 1 },
                       ArithmeticCase { 65536, 65537, Op::mul, 65537, 65536, 1, 1 },
                       ArithmeticCase { 2147483647, 2, Op::sub, 2147483645, 2, 1, 1 },
                       ArithmeticCase { std::numeric_limits<std::int32_t>::min(), 1, Op::div, -2, 1, 1073741824, 1 }));

TEST (FractionArithmeticSelf, MultiplyingZeroByItselfStaysZero)
{
    GTFraction z;
    // Each operand aliases the target, so the operators must read b before overwriting the result.
    z *= z;
    EXPECT_TRUE (is (z, 0, 1));
    GTFraction h (1, 2);
    h *= h;
    EXPECT_TRUE (is (h, 1, 4));
    // h is 1/4 at this point, and dividing it by itself gives 1/1.
    h /= h;
    EXPECT_TRUE (is (h, 1, 1));
}

TEST (FractionErrors, DivisionByZeroIsCatchableAndLeavesTheDividend)
{
    GTFraction f (3, 4);
    // Division by zero throws GTFractionError, and the dividend keeps its value of 3/4.
    EXPECT_THROW (f /= GTFraction(), GTFractionError);
    EXPECT_TRUE (is (f, 3, 4));
    GTFraction zero;
    EXPECT_THROW (zero /= GTFraction (0, 1), GTFractionError);
    EXPECT_TRUE (is (zero, 0, 1));
    EXPECT_THROW (GTFraction (1, 2) / GTFraction(), GTFractionError);
}

TEST (FractionErrors, AResultBeyond32BitsIsAnErrorAndLeavesTheValue)
{
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        GTFraction a;
        Op op;
        GTFraction b;
    };
    const Case cases[] = {
        { GTFraction (big, 1), Op::add, GTFraction (1, 1) },
        { GTFraction (-big, 1), Op::sub, GTFraction (2, 1) },
        { GTFraction (big, 1), Op::mul, GTFraction (2, 1) },
        { GTFraction (1, 4294967295u), Op::mul, GTFraction (1, 2) },
        { GTFraction (big, 1), Op::div, GTFraction (1, 2) },
        { GTFraction (1, 65536), Op::add, GTFraction (1, 65539) },
        { GTFraction (std::numeric_limits<std::int32_t>::min(), 1), Op::div, GTFraction (-1, 1) },
    };
    for (const Case& c : cases)
    {
        GTFraction f (c.a);
        switch (c.op)
        {
            case Op::add:
                EXPECT_THROW (f += c.b, GTFractionError);
                break;
            case Op::sub:
                EXPECT_THROW (f -= c.b, GTFractionError);
                break;
            case Op::mul:
                EXPECT_THROW (f *= c.b, GTFractionError);
                break;
            case Op::div:
                EXPECT_THROW (f /= c.b, GTFractionError);
                break;
        }
        // Each failed operation must leave f equal to its starting value.
        EXPECT_TRUE (f.isEqual (&c.a));
    }
}

TEST (FractionValue, IntValueTruncatesTowardZero)
{
    EXPECT_EQ (GTFraction (7, 2).intValue(), 3);
    EXPECT_EQ (GTFraction (-7, 2).intValue(), -3);
    EXPECT_EQ (GTFraction (4, 1).intValue(), 4);
    EXPECT_EQ (GTFraction().intValue(), 0);
    EXPECT_EQ (GTFraction (-1, 3).intValue(), 0);
    // The product -3/4 × 480/1 is -1440/4, which is -360 exactly.
    EXPECT_EQ ((GTFraction (-3, 4) * GTFraction (480, 1)).intValue(), -360);
}

TEST (FractionValue, CompareToAndGreaterOrEqual)
{
    const GTFraction half (1, 2), third (1, 3), minusHalf (-1, 2);
    EXPECT_EQ (half.compareTo (&half), 0);
    EXPECT_EQ (half.compareTo (&third), 1);
    EXPECT_EQ (third.compareTo (&half), -1);
    EXPECT_EQ (minusHalf.compareTo (&third), -1);
    EXPECT_TRUE (half >= GTFraction (2, 4));
    EXPECT_TRUE (half >= third);
    EXPECT_FALSE (minusHalf >= third);
    const GTFraction big (std::numeric_limits<std::int32_t>::max(), 1),
        low (-std::numeric_limits<std::int32_t>::max(), 1);
    // Comparing 2147483647/1 with -2147483647/1 checks that the comparison still orders correctly
    // at the extremes of int32.
    EXPECT_EQ (big.compareTo (&low), 1);
    EXPECT_TRUE (big >= low);
    EXPECT_FALSE (low >= big);
}

TEST (FractionValue, EqualityNeedsBothFieldsAndAFraction)
{
    const GTFraction a (3, 4), b (6, 8), c (3, 5);
    // 6/8 reduces on construction to 3/4, so the two fractions compare equal.
    EXPECT_TRUE (a.isEqual (&b));
    EXPECT_FALSE (a.isEqual (&c));
    RWCollectable other;
    // An RWCollectable that is not a GTFraction is never equal to a fraction.
    EXPECT_FALSE (a.isEqual (&other));
    EXPECT_EQ (a.isA(), 40);
    std::unique_ptr<RWCollectable> species (a.newSpecies());
    // newSpecies returns a fresh 0/1 fraction, not a copy of a.
    EXPECT_TRUE (is (dynamic_cast<GTFraction&> (*species), 0, 1));
    std::unique_ptr<RWCollectable> copy (a.copy());
    EXPECT_TRUE (copy->isEqual (&a));
}

struct ParseCase
{
    const char* text;
    std::int32_t n;
    std::uint32_t d;
};

void PrintTo (const ParseCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.text);
}

class FractionParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P (FractionParse, Parses)
{
    EXPECT_TRUE (is (GTFraction (RWCString (GetParam().text)), GetParam().n, GetParam().d)) << GetParam().text;
}

// Whitespace around the numbers and the slash is ignored, and empty text gives 0/1. A missing
// numerator takes the denominator's number: "/4" gives 4/1. Text after a second slash is ignored,
// a non-numeric numerator gives 0/1, and a non-numeric denominator counts as 1.
INSTANTIATE_TEST_SUITE_P (Cases, FractionParse,
                          ::testing::Values (ParseCase { "3/4", 3, 4 }, ParseCase { "6/8", 3, 4 },
                                             ParseCase { "5", 5, 1 }, ParseCase { "", 0, 1 },
                                             ParseCase { " 3 / 4 ", 3, 4 }, ParseCase { "/4", 4, 1 },
                                             ParseCase { "3/4/9", 3, 4 }, ParseCase { "-3/4", -3, 4 },
                                             ParseCase { "\t3\n/\n4", 3, 4 }, ParseCase { "abc/4", 0, 1 },
                                             ParseCase { "3/abc", 3, 1 }, ParseCase { "99999999999/1", 1215752191, 1 },
                                             ParseCase { "0/7", 0, 1 }));

TEST (FractionParseErrors, ZeroDenominatorIsAnError)
{
    // Parsing reduces the fraction like the constructor does, and a zero denominator in text
    // throws the same error, even for 0/0.
    EXPECT_THROW (GTFraction (RWCString ("5/0")), GTFractionError);
    EXPECT_THROW (GTFraction (RWCString ("0/0")), GTFractionError);
}

} // namespace
