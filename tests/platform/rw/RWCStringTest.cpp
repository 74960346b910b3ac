// RWCString operations and the version-tag ordering.

#include <gtest/gtest.h>

#include <string>

#include "rw/RWBoundsError.h"
#include "rw/RWCString.h"

namespace
{

// index returns the match position or -1, with exact case by default; a start past the end, as 3
// in "ab", gives -1 rather than throwing.
TEST (RWCStringSearch, IndexExactAndIgnoringCase)
{
    EXPECT_EQ (RWCString ("xab").index ("AB", 0, RWCString::ignoreCase), 1);
    EXPECT_EQ (RWCString ("xyz").index ("AB", 0, RWCString::ignoreCase), -1);
    EXPECT_EQ (RWCString ("xab").index ("AB"), -1);
    // From 1 the match at 0 is skipped and the next one, at 2, is found.
    EXPECT_EQ (RWCString ("abab").index ("ab", 1), 2);
    EXPECT_EQ (RWCString ("ab").index ("ab", 3), -1);
    EXPECT_TRUE (RWCString ("String 2 Pluck").contains ("String 2"));
    EXPECT_FALSE (RWCString ("string 2").contains ("String 2"));
    EXPECT_TRUE (RWCString ("string 2").contains ("String 2", RWCString::ignoreCase));
}

TEST (RWCStringSearch, FirstAndLast)
{
    // Positions are a 0, backslash 1, b 2, colon 3, c 4; first with a string finds the earliest
    // byte from that set.
    RWCString path ("a\\b:c");
    EXPECT_EQ (path.last ('\\'), 1);
    EXPECT_EQ (path.first ("\\:"), 1);
    EXPECT_EQ (path.first (':'), 3);
    EXPECT_EQ (path.last ('z'), -1);
    EXPECT_EQ (path.first ("xyz"), -1);
}

struct StripCase
{
    const char* text;
    RWCString::stripType where;
    char c;
    const char* expected;
};

// Names each row by side, character and text in test output.
void PrintTo (const StripCase& k, std::ostream* os)
{
    *os << (k.where == RWCString::both      ? "both"
            : k.where == RWCString::leading ? "leading"
                                            : "trailing")
        << " '" << k.c << "' of " << ::testing::PrintToString (k.text);
}

class RWCStringStrip : public ::testing::TestWithParam<StripCase>
{
};

// strip removes only runs of c at the chosen end or ends; inner copies stay, as "a-b" shows, and
// an all-c text becomes empty.
TEST_P (RWCStringStrip, Strips)
{
    const StripCase& k = GetParam();
    EXPECT_EQ (RWCString (k.text).strip (k.where, k.c).str(), k.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, RWCStringStrip,
                          ::testing::Values (StripCase { "  a ", RWCString::both, ' ', "a" },
                                             StripCase { "  a ", RWCString::leading, ' ', "a " },
                                             StripCase { "  a ", RWCString::trailing, ' ', "  a" },
                                             StripCase { "--a-b--", RWCString::both, '-', "a-b" },
                                             StripCase { "    ", RWCString::both, ' ', "" },
                                             StripCase { "", RWCString::both, ' ', "" }));

// resize pads with blanks when growing and cuts when shrinking.
TEST (RWCStringEdit, ResizeCutsOrPadsWithBlanks)
{
    RWCString s ("ab");
    s.resize (5);
    EXPECT_EQ (s.str(), "ab   ");
    s.resize (1);
    EXPECT_EQ (s.str(), "a");
}

TEST (RWCStringEdit, ToUpperIsPerByteAndLeavesOtherBytes)
{
    // Only ASCII letters change; the byte 0xe9 and the digit stay as they are.
    RWCString s ("ab\xe9z1");
    s.toUpper();
    EXPECT_EQ (s.str(), "AB\xe9Z1");
}

TEST (RWCStringEdit, AppendReplaceConcatenateSubstring)
{
    RWCString s ("Bases");
    s.append ("/").append (RWCString ("Binaries"));
    EXPECT_EQ (s, "Bases/Binaries");
    // replace(5, 1, ...) swaps the single '/' at position 5.
    s.replace (5, 1, "\\");
    EXPECT_EQ (s, "Bases\\Binaries");
    EXPECT_EQ (("C:\\" + RWCString ("Songs") + "\\temp").str(), "C:\\Songs\\temp");
    EXPECT_EQ (s.subString (6, 3), "Bin");
    // s(0, 5) gives the same as subString(0, 5).
    EXPECT_EQ (s (0, 5), "Bases");
    // The string is 14 bytes, so subString(10, 5) would run past the end and throws; s[14] is one
    // past the last byte and throws too.
    EXPECT_THROW (s.subString (10, 5), RWBoundsError);
    EXPECT_THROW (s.replace (20, 1, "x"), RWBoundsError);
    EXPECT_THROW (s[14], RWBoundsError);
    EXPECT_EQ (s[0], 'B');
}

TEST (RWCStringValue, HoldsNulBytes)
{
    // The length form keeps the inner zero, and equality compares all 3 bytes.
    RWCString s ("a\0b", 3);
    EXPECT_EQ (s.length(), 3u);
    EXPECT_NE (s, RWCString ("a"));
    EXPECT_FALSE (s == "a");
}

struct TagCase
{
    const char* smaller;
    const char* larger;
};

void PrintTo (const TagCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.smaller) << " before " << ::testing::PrintToString (c.larger);
}

class VersionTags : public ::testing::TestWithParam<TagCase>
{
};

TEST_P (VersionTags, CompareAsText)
{
    // compareTo orders byte by byte, not by number: "HV3000" comes before "HV304" because '0' <
    // '4' at position 4, a prefix comes before any longer form, uppercase before lowercase, and
    // bytes compare as unsigned so 0x7f < 0x80.
    RWCString a (GetParam().smaller), b (GetParam().larger);
    EXPECT_LT (a.compareTo (b), 0);
    EXPECT_GT (b.compareTo (a), 0);
    EXPECT_TRUE (a < b);
    EXPECT_FALSE (b < a);
}

INSTANTIATE_TEST_SUITE_P (Cases, VersionTags,
                          ::testing::Values (TagCase { "HV311", "HV312" }, TagCase { "HV300", "HV3000" },
                                             TagCase { "HV3000", "HV304" }, TagCase { "", "HV300" },
                                             TagCase { "HV313", "HV314" }, TagCase { "HV", "HV300" },
                                             TagCase { "HV312", "hv312" }, TagCase { "a\x7f", "a\x80" }));

TEST (VersionTagsEqual, EqualTagsCompareZero)
{
    EXPECT_EQ (RWCString ("HV312").compareTo ("HV312"), 0);
    // ignoreCase makes tags that differ only in case compare equal.
    EXPECT_EQ (RWCString ("HV312").compareTo (RWCString ("hv312"), RWCString::ignoreCase), 0);
}

} // namespace
