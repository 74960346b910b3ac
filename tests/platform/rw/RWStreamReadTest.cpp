// Reading the text form back: CR LF, bare LF, and extra line ends between all tokens.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/StreamText.h"
#include "rw/RWCString.h"
#include "rw/RWCollectableAssociation.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWKitClasses.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

using streamtext::crlf;

namespace
{

// The four text forms each parameterized read test is fed: crlf turns every LF of the written text
// into CR LF, lf keeps bare LF, and the two wrapped forms pass the CR LF or LF text through
// streamtext::wrapEverywhere.
enum class LineEnds
{
    crlf,
    lf,
    wrapped,
    wrappedLf
};

// Gives gtest a readable name for each form; the name generator at the instantiation below calls
// PrintToString, so these strings become the test-name suffixes.
void PrintTo (LineEnds form, std::ostream* os)
{
    switch (form)
    {
        case LineEnds::crlf:
            *os << "CrLf";
            return;
        case LineEnds::lf:
            *os << "Lf";
            return;
        case LineEnds::wrapped:
            *os << "ExtraLineEnds";
            return;
        case LineEnds::wrappedLf:
            *os << "ExtraBareLineEnds";
            return;
    }
    *os << "unknown";
}

// Builds the stream text for one form from the LF text a test spells out, so each test states its
// input once and runs against all four forms.
std::string variant (const std::string& lfText, LineEnds form)
{
    switch (form)
    {
        case LineEnds::crlf:
            return crlf (lfText);
        case LineEnds::lf:
            return lfText;
        case LineEnds::wrapped:
            return streamtext::wrapEverywhere (crlf (lfText));
        case LineEnds::wrappedLf:
            return streamtext::wrapEverywhere (lfText, true);
    }
    // Reached only for a value outside the enumerators; the text is then used unchanged.
    return lfText;
}

class StreamRead : public ::testing::TestWithParam<LineEnds>
{
protected:
    // Registers the kit classes so the reader can create an object for each class number written
    // after ':' (32779, 32808 and so on).
    void SetUp() override { rwRegisterKitClasses(); }
    // Replaces the buffer's contents and returns the one reader bound to that buffer, so a test
    // calls open once and reads every token from the returned reader.
    RWpistream& open (const std::string& lfText)
    {
        in.str (variant (lfText, GetParam()));
        return reader;
    }
    // Declared before reader because reader is constructed with a reference to it, and members are
    // built in declaration order.
    std::istringstream in { std::ios::binary };
    RWpistream reader { in };
};

// Whatever form is read, the writer always emits CR LF, so writing both objects back must give
// crlf of the LF text.
TEST_P (StreamRead, InstrumentsFileWithoutPatches)
{
    const std::string lf = ":32779\n\\[5\n\"HV313\"\\]:32808\n\\[0\n\\]";
    RWpistream& s = open (lf);
    auto* tag = rwReadAs<RWCollectableString> (s);
    auto* patches = rwReadAs<RWOrdered> (s);
    ASSERT_NE (tag, nullptr);
    ASSERT_NE (patches, nullptr);
    EXPECT_EQ (*tag, "HV313");
    EXPECT_EQ (patches->entries(), 0u);

    std::ostringstream out (std::ios::binary);
    RWpostream w (out);
    w << tag << patches;
    EXPECT_EQ (out.str(), crlf (lf));
    delete tag;
    delete patches;
}

TEST_P (StreamRead, SharedReferencesComeBackAsTheSameObject)
{
    // Entry 1 is the list and entry 2 the string, so "@2" refers back to that string and "@0" is a
    // null entry; "\\x20" is the escaped space of "a b".
    const std::string lf = ":32808\n\\[4\n:32779\n\\[3\n\"a\\x20b\"\\]@2\n@0\n:32778\n\\[7\n\\]\\]";
    auto* list = rwReadAs<RWOrdered> (open (lf));
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->entries(), 4u);
    auto* s = dynamic_cast<RWCollectableString*> (list->at (0));
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (*s, "a b");
    EXPECT_EQ (list->at (1), list->at (0));
    EXPECT_EQ (list->at (2), nullptr);
    auto* seven = dynamic_cast<RWCollectableInt*> (list->at (3));
    ASSERT_NE (seven, nullptr);
    EXPECT_EQ (seven->value(), 7);
    EXPECT_EQ (streamtext::write (list), crlf (lf));
    list->clearAndDestroy();
    delete list;
}

TEST_P (StreamRead, Dictionary)
{
    // The dictionary frame holds one association frame (32776) that wraps a key frame and a value
    // frame.
    const std::string lf = ":32802\n\\[1\n:32776\n\\[:32779\n\\[5\n\"Tabla\"\\]:32778\n\\[3\n\\]\\]\\]";
    auto* dict = rwReadAs<RWHashDictionary> (open (lf));
    ASSERT_NE (dict, nullptr);
    ASSERT_EQ (dict->entries(), 1u);
    RWCollectableString key ("Tabla");
    auto* value = dynamic_cast<RWCollectableInt*> (dict->findValue (&key));
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->value(), 3);
    EXPECT_EQ (streamtext::write (dict), crlf (lf));
    dict->clearAndDestroy();
    delete dict;
}

TEST_P (StreamRead, StringValueForms)
{
    // A length of 100 followed by a quoted value broken by a line end after 79 characters; the
    // reader must drop that line end, not keep it as data.
    const std::string x100 = "100\n\"" + std::string (79, 'x') + "\n" + std::string (21, 'x') + "\"";
    const std::string escapes = "8\n\"\\[a\\]\\t\\\"\\\\\\xe9\\x0b\"";
    const std::string afterNumber = "78\n\"" + std::string (78, 'x') + "\"5\n\na";
    // The three values are joined with no separators, so the reader finds each token's end from
    // the closing quote and the line ends that follow.
    RWpistream& s = open (x100 + escapes + afterNumber);
    RWCString a, b, c;
    int five = 0;
    char letter = 0;
    // The 5 is followed by an empty line before 'a'; the char read must skip both line ends.
    s >> a >> b >> c >> five >> letter;
    EXPECT_EQ (a.str(), std::string (100, 'x'));
    EXPECT_EQ (b.str(), std::string ("{a}\t\"\\\xe9\x0b", 8));
    EXPECT_EQ (c.str(), std::string (78, 'x'));
    EXPECT_EQ (five, 5);
    EXPECT_EQ (letter, 'a');
}

// Runs every StreamRead test once per line-end form, named by PrintTo above.
INSTANTIATE_TEST_SUITE_P (LineEndForms, StreamRead,
                          ::testing::Values (LineEnds::crlf, LineEnds::lf, LineEnds::wrapped, LineEnds::wrappedLf),
                          [] (const auto& testParam) { return ::testing::PrintToString (testParam.param); });

TEST (StreamReadNumbers, DoublesAndFloatsReadBackExactly)
{
    std::ostringstream out (std::ios::binary);
    RWpostream w (out);
    // The doubles are written with 17 significant digits, as the numberCases table shows for 0.9,
    // so each value must come back bit for bit.
    w << 0.9 << 0.9f << -1.0e-300 << 123456.789f;
    std::istringstream in (out.str(), std::ios::binary);
    RWpistream r (in);
    double d = 0, tiny = 0;
    float f = 0, g = 0;
    r >> d >> f >> tiny >> g;
    EXPECT_EQ (d, 0.9);
    EXPECT_EQ (f, 0.9f);
    EXPECT_EQ (tiny, -1.0e-300);
    EXPECT_EQ (g, 123456.789f);
}

TEST (StreamReadNumbers, EachTypeAcceptsItsWholeRange)
{
    // Separators mix CR LF, bare LF and a space; each value is the extreme of its type.
    std::istringstream in (
        "-2147483648\r\n4294967295\r\n-32768\n65535\n-9223372036854775808 18446744073709551615\n233\n-1\n",
        std::ios::binary);
    RWpistream r (in);
    int i = 0;
    unsigned u = 0;
    short sh = 0;
    unsigned short us = 0;
    long long ll = 0;
    unsigned long long ull = 0;
    unsigned char uc = 0;
    char c = 0;
    r >> i >> u >> sh >> us >> ll >> ull;
    // get reads the numbers 233 and -1 into unsigned char and char, rather than taking single
    // characters.
    r.get (uc);
    r.get (c);
    EXPECT_EQ (i, INT32_MIN);
    EXPECT_EQ (u, UINT32_MAX);
    EXPECT_EQ (sh, -32768);
    EXPECT_EQ (us, 65535);
    EXPECT_EQ (ll, INT64_MIN);
    EXPECT_EQ (ull, UINT64_MAX);
    EXPECT_EQ (uc, 233);
    EXPECT_EQ (c, -1);
}

TEST (StreamReadChars, CharReadSkipsBlanksButAStringKeepsThem)
{
    // The char read must skip spaces, CR LF and a tab before 'x', while the space inside the
    // quotes stays part of the string.
    std::istringstream in ("  \r\n\t x \"a b\"", std::ios::binary);
    RWpistream r (in);
    char c = 0;
    std::string s;
    r >> c;
    r.getString (s);
    EXPECT_EQ (c, 'x');
    EXPECT_EQ (s, "a b");
}

TEST (StreamReadChars, UnknownEscapeStandsForTheCharacter)
{
    // "\\q" maps to plain q, "\\[" and "\\]" to braces, the C escapes to their control characters,
    // and "\\x" with two hex digits to that byte.
    std::istringstream in ("\"\\q\\\"\\[\\]\\b\\f\\n\\r\\t\\x4A\"", std::ios::binary);
    RWpistream r (in);
    std::string s;
    r.getString (s);
    EXPECT_EQ (s, std::string ("q\"{}\b\f\n\r\tJ"));
}

} // namespace
