// Fractions on the object stream: the text form, reading back, and damaged values.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fraction/GTFraction.h"
#include "persist/QBClassRegistration.h"
#include "support/StreamText.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

using streamtext::crlf;

namespace
{

class FractionStream : public ::testing::Test
{
protected:
    // Every test reads or writes through the object stream, so the engine classes are registered
    // before each one.
    void SetUp() override { QBRegisterEngineClasses(); }
};

TEST_F (FractionStream, SaveAndRestoreWriteTheTwoLines)
{
    // The stream is opened in binary mode so the CRLF line endings written by RWpostream reach the
    // string unchanged.
    std::ostringstream out (std::ios::binary);
    RWpostream w (out);
    // saveGuts writes only the two fields, numerator then denominator, each ended by CRLF, with no
    // surrounding frame.
    GTFraction (-3, 2).saveGuts (w);
    EXPECT_EQ (out.str(), "-3\r\n2\r\n");

    std::istringstream in (out.str(), std::ios::binary);
    RWpistream r (in);
    // The target starts as 5/7, so the checks below prove that restoreGuts overwrote both fields.
    GTFraction back (5, 7);
    back.restoreGuts (r);
    EXPECT_EQ (back.getNumerator(), -3);
    EXPECT_EQ (back.getDenominator(), 2u);
}

TEST_F (FractionStream, AMemberFrameAtTopLevel)
{
    // The expected text is kept with bare LF and passed through crlf for comparison, so one
    // literal serves both the exact written form and the looser forms read back below.
    const std::string lf = ":40\n\\[120\n1\n\\]";
    GTFraction tempo (120, 1);
    EXPECT_EQ (streamtext::write (&tempo), crlf (lf));

    // The reader must accept the CRLF form, the bare LF form, and the form with line wrapping
    // inserted throughout, and each must give a value equal to the fraction that was written.
    for (const std::string& text : { crlf (lf), lf, streamtext::wrapEverywhere (crlf (lf)) })
    {
        std::istringstream in (text, std::ios::binary);
        RWpistream r (in);
        GTFraction target;
        // rwReadInto fills an existing object rather than allocating a new one, which is how a
        // fraction held as a member is restored.
        rwReadInto (r, target);
        EXPECT_TRUE (target.isEqual (&tempo));
    }
}

TEST_F (FractionStream, MixedListWithSharedReferences)
{
    // The list holds a string inserted twice, a null entry, an int and a fraction, so one text
    // covers repeated pointers, null and several classes.
    const std::string lf = ":32808\n\\[5\n:32779\n\\[3\n\"a\\x20b\"\\]@2\n@0\n:32778\n\\[7\n\\]:40\n\\[-3\n2\n\\]\\]";
    RWCollectableString s ("a b");
    RWCollectableInt seven (7);
    GTFraction f (-3, 2);
    RWOrdered list;
    list.insert (&s);
    list.insert (&s);
    list.insert (nullptr);
    list.insert (&seven);
    list.insert (&f);
    EXPECT_EQ (streamtext::write (&list), crlf (lf));

    // The fourth variant passes true to wrapEverywhere on the LF text, adding a fourth spelling
    // that must read back the same.
    for (const std::string& text :
         { crlf (lf), lf, streamtext::wrapEverywhere (crlf (lf)), streamtext::wrapEverywhere (lf, true) })
    {
        std::istringstream in (text, std::ios::binary);
        RWpistream r (in);
        auto* back = rwReadAs<RWOrdered> (r);
        ASSERT_NE (back, nullptr);
        ASSERT_EQ (back->entries(), 5u);
        EXPECT_TRUE (back->at (0)->isEqual (&s));
        // The string was inserted twice as the same pointer, so it must read back as one shared
        // object, and the test compares pointers rather than values.
        EXPECT_EQ (back->at (1), back->at (0));
        EXPECT_EQ (back->at (2), nullptr);
        EXPECT_TRUE (back->at (3)->isEqual (&seven));
        auto* fraction = rwCheckedCast<GTFraction> (back->at (4));
        EXPECT_TRUE (fraction->isEqual (&f));
        // Writing the restored list must reproduce the original text exactly, which shows that the
        // sharing and the null entry survived the read.
        EXPECT_EQ (streamtext::write (back), crlf (lf));
        // The list returned by rwReadAs owns the objects it read, so its entries are destroyed
        // before the list itself is deleted.
        back->clearAndDestroy();
        delete back;
    }
}

TEST_F (FractionStream, ReadingTwiceIntoOneScratchFraction)
{
    // Two fraction frames sit back to back in one stream. The second read must replace both fields
    // that the first read set.
    std::istringstream in (crlf (":40\n\\[3\n4\n\\]:40\n\\[-5\n6\n\\]"), std::ios::binary);
    RWpistream r (in);
    GTFraction scratch;
    rwReadInto (r, scratch);
    EXPECT_EQ (scratch.getNumerator(), 3);
    rwReadInto (r, scratch);
    EXPECT_EQ (scratch.getNumerator(), -5);
    EXPECT_EQ (scratch.getDenominator(), 6u);
}

TEST_F (FractionStream, AStoredValueIsTakenAsStored)
{
    // The stored value is 6/4, which is not reduced.
    std::istringstream in (crlf (":40\n\\[6\n4\n\\]"), std::ios::binary);
    RWpistream r (in);
    auto* f = rwReadAs<GTFraction> (r);
    ASSERT_NE (f, nullptr);
    // The read keeps 6 and 4 as stored rather than reducing them to 3/2.
    EXPECT_EQ (f->getNumerator(), 6);
    EXPECT_EQ (f->getDenominator(), 4u);
    GTFraction reduced (3, 2);
    // isEqual compares the stored fields, so the unreduced 6/4 differs from 3/2.
    EXPECT_FALSE (f->isEqual (&reduced));
    delete f;
}

// Each case gives a test name, damaged stream text written with LF, and a substring that the read
// error message must contain.
struct DamagedFraction
{
    const char* name;
    const char* lf;
    const char* diagnostic;
};

// gtest calls this overload when it prints a failing parameter, so the output shows the case name
// instead of raw bytes.
void PrintTo (const DamagedFraction& c, std::ostream* os)
{
    *os << c.name;
}

class FractionStreamDamaged : public ::testing::TestWithParam<DamagedFraction>
{
protected:
    void SetUp() override { QBRegisterEngineClasses(); }
};

TEST_P (FractionStreamDamaged, FailsTheRead)
{
    std::istringstream in (crlf (GetParam().lf), std::ios::binary);
    RWpistream r (in);
    try
    {
        auto* list = rwReadAs<RWOrdered> (r);
        delete list;
        // Reaching this line means no RWReadError was thrown, which counts as a failure.
        FAIL() << "the read succeeded";
    }
    catch (const RWReadError& e)
    {
        // The full message is streamed on failure, so a mismatched diagnostic shows what was
        // actually reported.
        EXPECT_NE (std::string (e.what()).find (GetParam().diagnostic), std::string::npos) << e.what();
    }
}

// 4294967296 is one above the largest 32-bit unsigned value and 2147483648 is one above the
// largest 32-bit signed value, so each overflows its field by exactly one. The last case puts a
// bare fraction where a list is expected, and the error must name RWOrdered.
INSTANTIATE_TEST_SUITE_P (
    Cases, FractionStreamDamaged,
    ::testing::Values (
        DamagedFraction { "ZeroDenominator", ":32808\n\\[1\n:40\n\\[5\n0\n\\]\\]", "zero denominator" },
        DamagedFraction { "DenominatorBeyond32Bits", ":32808\n\\[1\n:40\n\\[5\n4294967296\n\\]\\]", "out of range" },
        DamagedFraction { "NumeratorBeyond32Bits", ":32808\n\\[1\n:40\n\\[2147483648\n1\n\\]\\]", "out of range" },
        DamagedFraction { "TruncatedFraction", ":32808\n\\[1\n:40\n\\[5\n", "end of data" },
        DamagedFraction { "FractionWhereAListIsExpected", ":40\n\\[1\n2\n\\]", "RWOrdered" }),
    [] (const auto& testParam) { return std::string (testParam.param.name); });

// A read that fails on a zero denominator must leave the existing 1/3 untouched, so a damaged
// stream cannot corrupt a live member.
TEST_F (FractionStream, AZeroDenominatorReadIntoAMemberLeavesItUnchanged)
{
    std::istringstream in (crlf (":40\n\\[5\n0\n\\]"), std::ios::binary);
    RWpistream r (in);
    GTFraction member (1, 3);
    EXPECT_THROW (rwReadInto (r, member), RWReadError);
    EXPECT_EQ (member.getNumerator(), 1);
    EXPECT_EQ (member.getDenominator(), 3u);
}

} // namespace
