// The writer's text form, byte for byte (CR LF line ends).

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/StreamText.h"
#include "rw/RWCString.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWFactory.h"
#include "rw/RWKitClasses.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWpostream.h"

using streamtext::crlf;

namespace
{

// A fixture whose writer appends to a binary string stream, so text() returns the exact bytes
// written, CR LF included.
class StreamWrite : public ::testing::Test
{
protected:
    std::string text() const { return out.str(); }
    std::ostringstream out { std::ios::binary };
    // Declared after out because the writer keeps a reference to it.
    RWpostream stream { out };
};

TEST_F (StreamWrite, InstrumentsFileWithoutPatchesIsTwoTopLevelFrames)
{
    RWCollectableString tag ("HV313");
    RWOrdered patches;
    stream << &tag;
    stream << &patches;
    // Two top-level frames follow each other directly: no line end comes between the first frame's
    // closing "\\]" and the second frame's ':'.
    EXPECT_EQ (text(), crlf (":32779\n\\[5\n\"HV313\"\\]:32808\n\\[0\n\\]"));
}

TEST_F (StreamWrite, LongStringWrapsAfterColumn80)
{
    RWCString s (std::string (100, 'x'));
    stream << s;
    // The opening quote plus 79 characters fill 80 columns, so the line breaks there and the last
    // 21 characters continue on the next line.
    EXPECT_EQ (text(), crlf ("100\n\"" + std::string (79, 'x') + "\n" + std::string (21, 'x') + "\""));
}

TEST_F (StreamWrite, EscapedCharacters)
{
    RWCString s (std::string ("{a}\t\"\\\xe9\x0b", 8));
    stream << s;
    // Braces become "\\[" and "\\]", the tab, quote and backslash get C escapes, and the bytes
    // 0xe9 and 0x0b are written as two-digit hex escapes.
    EXPECT_EQ (text(), crlf ("8\n\"\\[a\\]\\t\\\"\\\\\\xe9\\x0b\""));
}

TEST_F (StreamWrite, WrapDirectlyAfterANumberLineLeavesAnEmptyLine)
{
    RWCString s (std::string (78, 'x'));
    stream << s;
    stream << 5;
    stream << 'a';
    // The quotes and 78 characters fill 80 columns and the 5 follows on that same line; the
    // expected bytes then hold the number's line end plus an empty line before the char.
    EXPECT_EQ (text(), crlf ("78\n\"" + std::string (78, 'x') + "\"5\n\na"));
}

TEST_F (StreamWrite, DictionaryMembersAreAssociationFrames)
{
    RWCollectableString key ("Tabla");
    RWCollectableInt value (3);
    RWHashDictionary dict;
    dict.insertKeyAndValue (&key, &value);
    stream << &dict;
    // Each dictionary entry is written as an association frame (32776) holding the key frame and
    // then the value frame.
    EXPECT_EQ (text(), crlf (":32802\n\\[1\n:32776\n\\[:32779\n\\[5\n\"Tabla\"\\]:32778\n\\[3\n\\]\\]\\]"));
}

TEST_F (StreamWrite, SharedObjectIsWrittenOnceThenByEntryNumber)
{
    RWCollectableString s ("a b");
    RWCollectableInt seven (7);
    RWOrdered list;
    list.insert (&s);
    list.insert (&s);
    list.insert (nullptr);
    list.insert (&seven);
    stream << &list;
    // The list is entry 1 and the string entry 2, so the second insertion is written as "@2" and
    // the null as "@0".
    EXPECT_EQ (text(), crlf (":32808\n\\[4\n:32779\n\\[3\n\"a\\x20b\"\\]@2\n@0\n:32778\n\\[7\n\\]\\]"));
}

TEST_F (StreamWrite, EachTopLevelWriteHasItsOwnTable)
{
    RWCollectableString s ("a");
    stream << &s;
    stream << &s;
    // Each top-level << starts a new store table, so writing the same object again repeats the
    // whole frame and does not use an @ reference.
    EXPECT_EQ (text(), crlf (":32779\n\\[1\n\"a\"\\]:32779\n\\[1\n\"a\"\\]"));
}

TEST_F (StreamWrite, NullPointerIsEntryZero)
{
    stream << static_cast<const RWCollectable*> (nullptr);
    stream << rwNil();
    // Both a null pointer and rwNil() are written as entry 0, each followed by a line end.
    EXPECT_EQ (text(), crlf ("@0\n@0\n"));
}

TEST_F (StreamWrite, EveryByteRoundTripsThroughTheValueForm)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back (static_cast<char> (i));
    // Writes all 256 byte values as one string to check that each byte has a value form that reads
    // back.
    stream << RWCString (all);
    std::string t = text();
    for (const char* piece :
         { "\\x20", "\\[", "\\]", "\\x0b", "\\xe9", "\\x00", "\\x7f", "\\xff", "\\b", "\\f", "\\n", "\\r", "\\t" })
        EXPECT_NE (t.find (piece), std::string::npos) << piece;
    // A space is always written as "\\x20", so no raw space may appear anywhere in the output.
    EXPECT_EQ (t.find (' '), std::string::npos);

    std::istringstream in (t, std::ios::binary);
    RWpistream reader (in);
    RWCString back;
    reader >> back;
    EXPECT_EQ (back.str(), all);
}

// One expected text for one value write: name labels the test, write performs it, and text is the
// exact output.
struct NumberCase
{
    const char* name;
    void (*write) (RWvostream&);
    const char* text;
};

void PrintTo (const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

// Integers end with CR LF; floating values use 17 significant digits and a signed three-digit
// exponent; a char written with << is escaped text, while put writes its code as a number.
const NumberCase numberCases[] = {
    { "int", [] (RWvostream& s) { s << -42; }, "-42\r\n" },
    { "unsignedMinusOne", [] (RWvostream& s) { s << static_cast<std::uint32_t> (-1); }, "4294967295\r\n" },
    { "short", [] (RWvostream& s) { s << static_cast<short> (-7); }, "-7\r\n" },
    { "ushort", [] (RWvostream& s) { s << static_cast<unsigned short> (65535); }, "65535\r\n" },
    { "int64", [] (RWvostream& s) { s << -9000000000LL; }, "-9000000000\r\n" },
    { "uint64", [] (RWvostream& s) { s << 18446744073709551615ULL; }, "18446744073709551615\r\n" },
    { "double", [] (RWvostream& s) { s << 0.9; }, "9.0000000000000002e-001\r\n" },
    { "float", [] (RWvostream& s) { s << 0.9f; }, "8.9999997615814209e-001\r\n" },
    { "zero", [] (RWvostream& s) { s << 0.0; }, "0.0000000000000000e+000\r\n" },
    { "bigExponent", [] (RWvostream& s) { s << 1e300; }, "1.0000000000000001e+300\r\n" },
    { "negative", [] (RWvostream& s) { s << -2.5; }, "-2.5000000000000000e+000\r\n" },
    { "putChar", [] (RWvostream& s) { s.put ('A'); }, "65\r\n" },
    { "putUnsignedChar", [] (RWvostream& s) { s.put (static_cast<unsigned char> (233)); }, "233\r\n" },
    { "charIsEscapedNotANumber", [] (RWvostream& s) { s << ' '; }, "\\x20" },
    { "cString", [] (RWvostream& s) { s << "a{b"; }, "\"a\\[b\"" },
    { "intArray",
      [] (RWvostream& s) {
          const int a[] = { 1, -2 };
          // put with a count writes each element as its own number line.
          s.put (a, 2);
      },
      "1\r\n-2\r\n" },
};

class StreamWriteNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P (StreamWriteNumbers, Text)
{
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    GetParam().write (stream);
    EXPECT_EQ (out.str(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P (Values, StreamWriteNumbers, ::testing::ValuesIn (numberCases),
                          [] (const auto& testParam) { return std::string (testParam.param.name); });

TEST_F (StreamWrite, ColumnCounterContinuesAcrossTopLevelWrites)
{
    RWCString s (std::string (70, 'x'));
    stream << s; // column 72
    RWCollectableString t ("abcdefgh");
    stream << &t; // ':' 73, '\[' 75, '"' 76, 4 chars 80, then wrap
    EXPECT_EQ (text(), crlf ("70\n\"" + std::string (70, 'x') + "\":32779\n\\[8\n\"abcd\nefgh\"\\]"));
    // After the wrap, the current line holds e, f, g, h, the closing quote, a backslash and a
    // bracket, which is 7 columns.
    EXPECT_EQ (stream.column(), 7);
}

// A writer that builds temporaries one after the other at one address, as a composition
// writes its tag and its name: a string member, then two temporary strings, then the
// member again.
class TemporaryWriter : public RWCollectable
{
public:
    // Written as ":4100" in the frame and used as the factory key when reading back.
    static constexpr RWClassID id = 4100;
    RWClassID isA() const override { return id; }
    RWCollectable* newSpecies() const override { return new TemporaryWriter; }

    // Writes the member, then two temporaries built one after the other at the same address, then
    // the member again. The expected text shows that the second temporary gets its own full frame,
    // not an @ reference to the first, while the repeated member becomes "@2".
    void saveGuts (RWvostream& s) const override
    {
        s << &member;
        // Raw storage reused by both placement-new strings, so they are bound to share an address,
        // which the check below confirms.
        alignas (RWCollectableString) unsigned char slot[sizeof (RWCollectableString)];
        auto* first = new (slot) RWCollectableString ("HV313");
        s << static_cast<const RWCollectable*> (first);
        first->~RWCollectableString();
        auto* second = new (slot) RWCollectableString ("");
        EXPECT_EQ (static_cast<void*> (first), static_cast<void*> (second));
        s << static_cast<const RWCollectable*> (second);
        second->~RWCollectableString();
        s << &member;
    }
    // Reads the four pointers back in the order saveGuts wrote them; the fourth resolves to the
    // object already created for the first.
    void restoreGuts (RWvistream& s) override
    {
        a = rwReadAs<RWCollectableString> (s);
        b = rwReadAs<RWCollectableString> (s);
        c = rwReadAs<RWCollectableString> (s);
        d = rwReadAs<RWCollectableString> (s);
    }

    RWCollectableString member { "m" };
    // After restoreGuts, these point to objects the caller must delete.
    RWCollectableString* a = nullptr;
    RWCollectableString* b = nullptr;
    RWCollectableString* c = nullptr;
    RWCollectableString* d = nullptr;
};

TEST_F (StreamWrite, ADestroyedTemporaryDoesNotAliasTheNextObjectAtItsAddress)
{
    TemporaryWriter w;
    stream << &w;
    const std::string expected =
        crlf (":4100\n\\[:32779\n\\[1\n\"m\"\\]:32779\n\\[5\n\"HV313\"\\]:32779\n\\[0\n\"\"\\]@2\n\\]");
    ASSERT_EQ (text(), expected);

    // The reader needs the kit classes and a factory entry for 4100 to build the outer object.
    rwRegisterKitClasses();
    rwAddToFactory ([]() -> RWCollectable* { return new TemporaryWriter; }, TemporaryWriter::id);
    std::istringstream in (text(), std::ios::binary);
    RWpistream reader (in);
    auto* back = rwReadAs<TemporaryWriter> (reader);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (*back->a, "m");
    EXPECT_EQ (*back->b, "HV313");
    EXPECT_EQ (*back->c, "");
    EXPECT_NE (back->b, back->c);
    EXPECT_EQ (back->d, back->a);
    // d is not deleted because it points to the same object as a.
    delete back->a;
    delete back->b;
    delete back->c;
    delete back;
    // Removes the factory entry so later tests do not see class 4100.
    rwRemoveFromFactory (TemporaryWriter::id);
}

// Four threads each write the same list 200 times; every write must produce the expected text with
// "@2" for the repeated string, whatever the other threads are doing.
TEST (StreamWriteThreads, EachThreadHasItsOwnStoreTable)
{
    const std::string expected = crlf (":32808\n\\[3\n:32779\n\\[1\n\"a\"\\]@2\n:32778\n\\[1\n\\]\\]");
    std::vector<std::thread> threads;
    // One counter per thread index, so each thread updates only its own slot.
    std::vector<int> mismatches (4, 0);
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value so each thread keeps its own index while the loop moves on.
        threads.emplace_back ([&, t] {
            for (int i = 0; i < 200; ++i)
            {
                RWCollectableString a ("a");
                RWCollectableInt one (1);
                RWOrdered list;
                list.insert (&a);
                list.insert (&a);
                list.insert (&one);
                if (streamtext::write (&list) != expected)
                    ++mismatches[t];
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (mismatches, std::vector<int> (4, 0));
}

} // namespace
