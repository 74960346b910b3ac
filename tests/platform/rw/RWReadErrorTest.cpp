// Damaged or crafted input fails the read with a diagnostic; it never crashes, and the
// objects the failed read created are freed (the sanitizer build checks for leaks).

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/StreamText.h"
#include "rw/RWCString.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWFactory.h"
#include "rw/RWKitClasses.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWReadTable.h"
#include "rw/RWpistream.h"

namespace
{

// Owns one object read through a pointer, and holds one string member read in place.
class Owner : public RWCollectable
{
public:
    static constexpr RWClassID id = 4200;
    ~Owner() override { delete owned; }
    RWClassID isA() const override { return id; }
    RWCollectable* newSpecies() const override { return new Owner; }
    void restoreGuts (RWvistream& s) override
    {
        rwReadInto (s, name);
        RWCollectable* p = rwReadObject (s);
        rwAdopt (p);
        owned = p;
    }
    void saveGuts (RWvostream& s) const override
    {
        s << name;
        s << owned;
    }
    RWCollectableString name;
    RWCollectable* owned = nullptr;
};

// Reads a string, keeps its text, deletes it, then reads another pointer.
class Scratch : public RWCollectable
{
public:
    static constexpr RWClassID id = 4201;
    RWClassID isA() const override { return id; }
    RWCollectable* newSpecies() const override { return new Scratch; }
    void restoreGuts (RWvistream& s) override
    {
        delete rwReadObject (s);
        other = rwReadObject (s);
    }
    RWCollectable* other = nullptr;
};

struct DamagedCase
{
    const char* name;
    std::string text;       // LF line ends, converted to CR LF
    const char* diagnostic; // part of the error text
};

void PrintTo (const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string nested (int depth)
{
    std::string t;
    for (int i = 0; i < depth; ++i)
        t += ":32808\n\\[1\n";
    return t + "@0\n";
}

// A list of n ints: enough entries to put what follows far from what went before.
std::string filler (int n)
{
    std::string t = ":32808\n\\[" + std::to_string (n) + "\n";
    for (int i = 0; i < n; ++i)
        t += ":32778\n\\[" + std::to_string (i) + "\n\\]";
    return t + "\\]";
}

constexpr int fillerInts = 5000;

// An owner named `name` that owns `owned` (its name is the entry after its own).
std::string ownerText (const char* name, const std::string& owned)
{
    return ":4200\n\\[:32779\n\\[1\n\"" + std::string (name) + "\"\\]" + owned + "\\]";
}

// A list of an owner "a" (entry 2, its name 3, its int 4), a filler (entry 5, its ints 6 on) and an owner
// "b" that owns `owned`, then `more` members.
std::string ownersFarApart (const std::string& owned, const std::string& more = "", int moreCount = 0)
{
    return ":32808\n\\[" + std::to_string (3 + moreCount) + "\n" + ownerText ("a", ":32778\n\\[1\n\\]")
           + filler (fillerInts) + ownerText ("b", owned) + more + "\\]";
}

const DamagedCase damagedCases[] = {
    { "UnknownClassId", ":999\n\\[\\]", "no create function for class ID 999" },
    { "UnknownClassIdInsideACollection", ":32808\n\\[2\n:32778\n\\[1\n\\]:999\n\\[\\]\\]", "class ID 999" },
    { "ReferenceBeyondTheTable", ":32808\n\\[1\n@5\n\\]", "bad reference @5" },
    { "NegativeReference", ":32808\n\\[1\n@-1\n\\]", "bad reference @-1" },
    { "ReferenceToADifferentTarget", ":4200\n\\[@1\n@0\n\\]", "does not name the object being read in place" },
    { "ReferenceToADestroyedObject", ":4201\n\\[:32778\n\\[1\n\\]@2\n\\]", "no longer exists" },
    { "ClassIdNotFollowedByBrace", ":32779\nx5\n\"HV313\"\\]", "not followed by '{'" },
    { "ClassIdOutOfRange", ":65536\n\\[\\]", "out of range" },
    { "NotAnObject", "x", "where an object was expected" },
    { "StringWithoutOpeningQuote", ":32779\n\\[3\nabc\"\\]", "does not start with" },
    { "StringShorterThanItsLengthLine", ":32779\n\\[5\n\"abc\"\\]", "3 characters under a length line of 5" },
    { "StringLongerThanItsLengthLine", ":32779\n\\[2\n\"abc\"\\]", "3 characters under a length line of 2" },
    { "InvalidHexEscape", ":32779\n\\[1\n\"\\xZZ\"\\]", "invalid \\x escape" },
    { "ShortHexEscape", ":32779\n\\[1\n\"\\x4\"\\]", "invalid \\x escape" },
    { "IntAbove32Bits", ":32778\n\\[4294967296\n\\]", "out of range" },
    { "IntBelow32Bits", ":32778\n\\[-2147483649\n\\]", "out of range" },
    { "IntNotANumber", ":32778\n\\[abc\n\\]", "no number" },
    { "CountNotANumber", ":32808\n\\[many\n\\]", "no number" },
    { "HugeCountThenEnd", ":32808\n\\[4294967295\n:32778\n\\[1\n\\]", "end of data" },
    { "EmptyInput", "", "end of data" },
    { "DictionaryMemberNotAnAssociation", ":32802\n\\[1\n:32778\n\\[3\n\\]\\]", "RWCollectableAssociation" },
    { "ObjectClaimedByTwoOwners",
      ":32808\n\\[2\n:4200\n\\[:32779\n\\[1\n\"a\"\\]:32778\n\\[1\n\\]\\]:4200\n\\[:32779\n\\[1\n\"b\"\\]@4\n\\]\\]",
      "claimed by two owners" },
    { "OwningAMemberReadInPlace", ":4200\n\\[:32779\n\\[1\n\"a\"\\]@2\n\\]", "read in place" },
    // The object being read belongs to the read's caller; its own member cannot own it too.
    { "OwningTheObjectBeingRead", ":4200\n\\[:32779\n\\[1\n\"a\"\\]@1\n\\]", "claimed by two owners" },
    { "OwningTheListBeingRead", ":32808\n\\[1\n:4200\n\\[:32779\n\\[1\n\"a\"\\]@1\n\\]\\]", "claimed by two owners" },
    // A pair whose key leads back to itself would make hashing it recurse without end.
    { "PairThatIsItsOwnKeyInADictionary", ":32802\n\\[1\n:32776\n\\[@2\n@0\n\\]\\]", "key is another pair" },
    { "PairThatIsItsOwnKeyInASet", ":32811\n\\[1\n:32776\n\\[@2\n@0\n\\]\\]", "key is another pair" },
    { "PairsThatAreEachOthersKeys", ":32811\n\\[1\n:32776\n\\[:32776\n\\[@2\n@0\n\\]@0\n\\]\\]",
      "key is another pair" },
    { "NestedTooDeeply", nested (100000), "nested more than" },
    // The same, with thousands of objects between the object and the claim or reference.
    { "ObjectClaimedByTwoOwnersFarApart", ownersFarApart ("@4\n"), "claimed by two owners" },
    { "OwningAMemberReadInPlaceFarBack", ownersFarApart ("@3\n"), "read in place" },
    { "ReferenceToAnObjectDestroyedFarBack", ":32808\n\\[1\n:4201\n\\[" + filler (fillerInts) + "@3\n\\]\\]",
      "no longer exists" },
};

class DamagedInput : public ::testing::TestWithParam<DamagedCase>
{
protected:
    static void SetUpTestSuite()
    {
        rwRegisterKitClasses();
        rwAddToFactory ([]() -> RWCollectable* { return new Owner; }, Owner::id);
        rwAddToFactory ([]() -> RWCollectable* { return new Scratch; }, Scratch::id);
    }
    static void TearDownTestSuite()
    {
        rwRemoveFromFactory (Owner::id);
        rwRemoveFromFactory (Scratch::id);
    }
};

TEST_P (DamagedInput, FailsTheReadWithADiagnostic)
{
    std::istringstream in (streamtext::crlf (GetParam().text), std::ios::binary);
    RWpistream stream (in);
    try
    {
        RWCollectable* obj = rwReadObject (stream);
        delete obj;
        FAIL() << "the read succeeded";
    }
    catch (const RWReadError& e)
    {
        EXPECT_NE (std::string (e.what()).find (GetParam().diagnostic), std::string::npos) << e.what();
    }
    EXPECT_TRUE (stream.fail());
    EXPECT_EQ (RWReadTable::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Cases, DamagedInput, ::testing::ValuesIn (damagedCases),
                          [] (const auto& testParam) { return std::string (testParam.param.name); });

TEST (DamagedInputTyped, WrongClassAtATypedSlot)
{
    rwRegisterKitClasses();
    std::istringstream in (streamtext::crlf (":32779\n\\[1\n\"a\"\\]"), std::ios::binary);
    RWpistream stream (in);
    try
    {
        rwReadAs<RWOrdered> (stream);
        FAIL() << "a string was accepted as an RWOrdered";
    }
    catch (const RWReadError& e)
    {
        EXPECT_NE (std::string (e.what()).find ("class ID 32779 where RWOrdered was expected"), std::string::npos)
            << e.what();
    }
}

// The value form outside any object frame: the stream is left failed, not misaligned.
TEST (DamagedInputValue, AStringOfTheWrongLengthFailsTheStream)
{
    std::istringstream in ("2\r\n\"abc\"7\r\n", std::ios::binary);
    RWpistream stream (in);
    RWCString s ("kept");
    EXPECT_THROW (stream >> s, RWReadError);
    EXPECT_EQ (s, "kept");
    EXPECT_TRUE (stream.fail());
    int next = 0;
    EXPECT_THROW (stream >> next, RWReadError);
}

TEST (DamagedInputTyped, NullIsAcceptedAtATypedSlot)
{
    std::istringstream in ("@0\r\n", std::ios::binary);
    RWpistream stream (in);
    EXPECT_EQ (rwReadAs<RWOrdered> (stream), nullptr);
}

TEST (DamagedInputTyped, ReadingIntoATargetRequiresThatTarget)
{
    std::istringstream in ("@0\r\n", std::ios::binary);
    RWpistream stream (in);
    RWCollectableString target;
    EXPECT_THROW (rwReadInto (stream, target), RWReadError);
}

// Every strict prefix of a valid file is a truncated file: it never reads as a success.
TEST (DamagedInputTruncated, EveryPrefixOfAFileFails)
{
    rwRegisterKitClasses();
    const std::string full = streamtext::crlf (
        ":32808\n\\[3\n:32802\n\\[1\n:32776\n\\[:32779\n\\[5\n\"Tabla\"\\]:32778\n\\[3\n\\]\\]\\]@2\n@0\n\\]");
    for (std::size_t n = 0; n < full.size(); ++n)
    {
        std::istringstream in (full.substr (0, n), std::ios::binary);
        RWpistream stream (in);
        EXPECT_THROW (rwReadObject (stream), RWReadError) << "prefix of " << n << " bytes";
    }
    std::istringstream in (full, std::ios::binary);
    RWpistream stream (in);
    auto* list = rwReadAs<RWOrdered> (stream);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->entries(), 3u);
    EXPECT_EQ (list->at (1), list->at (0));
    auto* dict = dynamic_cast<RWHashDictionary*> (list->at (0));
    ASSERT_NE (dict, nullptr);
    EXPECT_EQ (dict->entries(), 1u);
    dict->clearAndDestroy();
    list->clearAndDestroy();
    delete list;
}

TEST (DamagedInputRecovery, AFailedReadLeavesNoTableBehind)
{
    rwRegisterKitClasses();
    std::istringstream bad (streamtext::crlf (":32808\n\\[2\n:32779\n\\[1\n\"a\"\\]:999\n\\[\\]\\]"), std::ios::binary);
    RWpistream badStream (bad);
    EXPECT_THROW (rwReadObject (badStream), RWReadError);
    // A later read on the failed stream gives nothing.
    EXPECT_EQ (rwReadObject (badStream), nullptr);

    std::istringstream good (streamtext::crlf (":32778\n\\[1\n\\]@1\n"), std::ios::binary);
    RWpistream goodStream (good);
    RWCollectable* first = rwReadObject (goodStream);
    ASSERT_NE (first, nullptr);
    // Entry 1 of the first read is gone: the second top-level read has a new table.
    EXPECT_THROW (rwReadObject (goodStream), RWReadError);
    delete first;
}

TEST (OwnershipMarks, AnOwnerAdoptsItsObjectAndKeepsItWhenTheReadSucceeds)
{
    rwRegisterKitClasses();
    rwAddToFactory ([]() -> RWCollectable* { return new Owner; }, Owner::id);
    const std::string text =
        streamtext::crlf (":32808\n\\[2\n:4200\n\\[:32779\n\\[1\n\"a\"\\]:32778\n\\[1\n\\]\\]@4\n\\]");
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    auto* list = rwReadAs<RWOrdered> (stream);
    ASSERT_NE (list, nullptr);
    auto* owner = dynamic_cast<Owner*> (list->at (0));
    ASSERT_NE (owner, nullptr);
    EXPECT_EQ (owner->name, "a");
    // The list refers to the owned int too, without owning it.
    EXPECT_EQ (list->at (1), owner->owned);
    delete owner;
    delete list;
    rwRemoveFromFactory (Owner::id);
}

TEST (OwnershipMarks, OwnersAndReferencesThousandsOfObjectsApart)
{
    rwRegisterKitClasses();
    rwAddToFactory ([]() -> RWCollectable* { return new Owner; }, Owner::id);
    // Then references to the first owner, its int and the filler's last int.
    const std::string text =
        ownersFarApart (":32778\n\\[2\n\\]", "@2\n@4\n@" + std::to_string (5 + fillerInts) + "\n", 3);
    std::istringstream in (streamtext::crlf (text), std::ios::binary);
    RWpistream stream (in);
    auto* list = rwReadAs<RWOrdered> (stream);
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->entries(), 6u);
    auto* a = dynamic_cast<Owner*> (list->at (0));
    auto* filled = dynamic_cast<RWOrdered*> (list->at (1));
    auto* b = dynamic_cast<Owner*> (list->at (2));
    ASSERT_TRUE (a != nullptr && filled != nullptr && b != nullptr);
    EXPECT_EQ (b->name, "b");
    EXPECT_EQ (list->at (3), a);
    EXPECT_EQ (list->at (4), a->owned);
    ASSERT_EQ (filled->entries(), static_cast<std::size_t> (fillerInts));
    EXPECT_EQ (list->at (5), filled->at (fillerInts - 1));
    EXPECT_EQ (static_cast<RWCollectableInt*> (list->at (5))->value(), fillerInts - 1);
    filled->clearAndDestroy();
    delete filled;
    delete a;
    delete b;
    delete list;
    rwRemoveFromFactory (Owner::id);
}

TEST (OwnershipMarks, OutsideAReadAdoptionDoesNothing)
{
    RWCollectableInt i (1);
    EXPECT_NO_THROW (rwAdopt (&i));
    EXPECT_NO_THROW (rwAdopt (&i));
}

TEST (ReadIntoSameClass, TheStoredClassMustBeTheTargets)
{
    rwRegisterKitClasses();
    {
        std::istringstream in (streamtext::crlf (":32808\n\\[0\n\\]"), std::ios::binary);
        RWpistream stream (in);
        RWOrdered list;
        EXPECT_NO_THROW (rwReadIntoSameClass (stream, list));
    }
    {
        // A text read into a list: its length line would pass for a count of 0.
        std::istringstream in (streamtext::crlf (":32779\n\\[0\n\"\"\\]"), std::ios::binary);
        RWpistream stream (in);
        RWOrdered list;
        EXPECT_THROW (rwReadIntoSameClass (stream, list), RWReadError);
        EXPECT_TRUE (stream.fail());
    }
}

} // namespace
