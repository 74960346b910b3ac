/*
 * Tests reading hand-typed instrument records. One test checks that the reader fills in each
 * part's instrument and each sound's part even when the record stores nil there. The others feed
 * damaged records and expect the error text to contain the case's words. Later entries of a record
 * can be pointed back to with ref, by the entry numbers given in the comments below. That lets a
 * case make one part or sound appear twice in the same record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/engine/EngineStreamSupport.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"

namespace
{

using namespace streamtest;

// Hand-typed instrument records. Entries: 1 the instrument, 2 its name, 3 its parts, then the parts.
std::string instrument (const std::string& parts)
{
    // After the parts come num (0) and num (1), which fill the instrument's remaining fields, so a
    // record with an empty part list is still complete.
    return frame (305, str ("Sitar") + parts + num (0) + num (1));
}

std::string part (const std::string& name, const std::string& sounds, const std::string& owner)
{
    // Field order: name, three shorts with the base key (60) last, the sounds, three longs, a
    // flag, the owning instrument, then four trailing ints. The first of those ints is the alt
    // channel (0 here).
    return frame (310, str (name) + num (0) + num (0) + num (60) + sounds + num (0) + num (0) + num (0) + num (1)
                           + owner + num (0) + num (0) + num (-1) + num (-1));
}

std::string sound (const std::string& name, const std::string& owner)
{
    // Field order: name, low and high range notes (both nil here), the owning part, then the key
    // 0.
    return frame (311, str (name) + nil() + nil() + owner + num (0));
}

// The first part is entry 4 (its name 5, its sounds 6), its first sound entry 7 (its name 8).
const std::string firstPart = part ("Main", list ({ sound ("Main", ref (4)) }), ref (1));

// The stored owners are nil, so any back-pointer the test sees must have been set by the reader
// itself.
TEST (InstrumentRead, BackPointersAreSetToTheOwners)
{
    FileVersion version ("HV312");
    // The part names no instrument and its sound no part.
    std::unique_ptr<QBInstrument> sitar =
        read<QBInstrument> (instrument (list ({ part ("Main", list ({ sound ("Main", nil()) }), nil()) })));
    ASSERT_TRUE (sitar);
    QBInstrumentPart* main = sitar->findPart ("Main");
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->getInstrument(), sitar.get());
    ASSERT_NE (main->findSound ("Main"), nullptr);
    EXPECT_EQ (main->findSound ("Main")->getPart(), main);
}

struct DamageCase
{
    const char* label;
    std::string text;
    const char* errorWords;
};

// Lets gtest show each case by its label instead of dumping the struct's bytes.
void PrintTo (const DamageCase& c, std::ostream* os)
{
    *os << c.label;
}

class DamagedInstrumentTest : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P (DamagedInstrumentTest, FailsToLoad)
{
    FileVersion version ("HV312");
    // The case's error words are searched for in the returned text; an empty error cannot contain
    // them, so a record that loads without error fails the case.
    const std::string error = readError (GetParam().text);
    EXPECT_NE (error.find (GetParam().errorWords), std::string::npos) << GetParam().label << ": " << error;
}

// A wrong class in a slot is expected to give "expected", and an object reached twice through ref
// to give "two owners". Cutting the record at 60 characters is expected to give "end".
INSTANTIATE_TEST_SUITE_P (
    Cases, DamagedInstrumentTest,
    ::testing::Values (
        DamageCase { "a sound among the parts", instrument (list ({ sound ("Main", nil()) })), "expected" },
        DamageCase { "a string among the sounds",
                     instrument (list ({ part ("Main", list ({ str ("Main") }), ref (1)) })), "expected" },
        DamageCase { "one part twice", instrument (list ({ firstPart, ref (4) })), "two owners" },
        DamageCase { "one sound in two parts",
                     instrument (list ({ firstPart, part ("Chikari Strings", list ({ ref (7) }), ref (1)) })),
                     "two owners" },
        DamageCase { "an instrument as a sound's part",
                     instrument (list ({ part ("Main", list ({ sound ("Main", ref (1)) }), ref (1)) })), "expected" },
        DamageCase { "a string as a part's instrument", instrument (list ({ part ("Main", list ({}), str ("Sitar")) })),
                     "expected" },
        DamageCase { "a truncated instrument", instrument (list ({ firstPart })).substr (0, 60), "end" }));

} // namespace
