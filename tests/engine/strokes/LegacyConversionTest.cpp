/*
 * Tests converting legacy strokes read from legacy stream text into QBAnyStroke objects for a
 * given instrument. makeInstrument builds one of four instrument kinds with the part names
 * conversion searches for, plus a factory whose catalogue holds the stroke-name symbols. The table
 * drives tuned-stroke conversion: the legacy sound name is split into a sound name and a stroke
 * name, and the instrument kind and name choose the part, key and pitch range, or no stroke when
 * the needed part is missing. Further tests check that an existing sound on a part is reused with
 * its key unchanged, that hand strokes need a matching hand part, and that strokes without a sound
 * convert to null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/QBFactory.h"
#include "support/engine/LegacyStrokeText.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBHandStrokes.h"
#include "strokes/QBTunedStroke.h"
#include "strokes/QBUnaudibleStroke.h"

namespace
{

using namespace legacytext;

// Selects the concrete instrument class and the parts makeInstrument gives it.
enum class Kind
{
    strings,
    wind,
    drone,
    rhythmic
};

// An instrument of the kind with the parts a converted stroke may look for, and a catalogue for the
// stroke names.
std::unique_ptr<QBInstrument> makeInstrument (Kind kind)
{
    std::unique_ptr<QBInstrument> instrument;
    // Part names must match exactly those conversion looks up; the rhythmic kind has only a left
    // hand, so right strokes find no part.
    switch (kind)
    {
        case Kind::strings:
            instrument = std::make_unique<QBStringsInstrument>();
            instrument->addPart (new QBInstrumentPart ("Main"));
            instrument->addPart (new QBInstrumentPart ("Chikari Strings"));
            instrument->addPart (new QBInstrumentPart ("Sympathetic Strings"));
            break;
        case Kind::wind:
            instrument = std::make_unique<QBWindInstrument>();
            instrument->addPart (new QBInstrumentPart ("Main"));
            break;
        case Kind::drone:
            instrument = std::make_unique<QBDroneInstrument>();
            instrument->addPart (new QBInstrumentPart ("Main Strings"));
            break;
        case Kind::rhythmic:
            instrument = std::make_unique<QBRhythmicInstrument>();
            instrument->addPart (new QBInstrumentPart ("Left Hand"));
            break;
    }
    // The factory supplies the current catalogue in which converted stroke names are interned.
    instrument->attachFactory (new QBFactory);
    return instrument;
}

// Table marker for an absent range bound, compared against a null getRangeLow or getRangeHigh.
constexpr int none = -1;

// One tuned-stroke conversion: the legacy soundName and instrument kind, then the expected part,
// sound, key, range and stroke name.
struct ConversionCase
{
    const char* label;
    Kind kind;
    const char* soundName;
    const char* part; // nullptr: no stroke
    const char* sound;
    // Expected key: drone strings get 60, 72 and 84 for "String 1" to "String 3" and 48 for any
    // other name; every non-drone row expects 0.
    int key;
    // Range bounds as note indices: 48 to 84 for most strings and wind sounds, 60 to 60 for
    // chikari, none for drones.
    int low;
    int high;
    const char* strokeName;
};

// Prints the label when gtest shows the parameter; the suite has no name generator, so test names
// stay numbered.
void PrintTo (const ConversionCase& c, std::ostream* os)
{
    *os << c.label;
}

class TunedConversionTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P (TunedConversionTest, PartSoundAndStrokeName)
{
    const ConversionCase& c = GetParam();
    std::unique_ptr<QBInstrument> instrument = makeInstrument (c.kind);
    // A tuned legacy stroke with emphasis -3 on note 62; the converted stroke must keep that swar
    // and emphasis and have pitch offset 0.
    QBTunedStroke* legacy = readLegacy<QBTunedStroke> (tuned (sound (c.soundName, 11), -3, 4, note (62)));
    ASSERT_NE (legacy, nullptr);

    std::unique_ptr<QBAnyStroke> converted (legacy->toAnyStroke (instrument.get()));
    // A null part in the row means conversion must produce no stroke at all.
    if (c.part == nullptr)
    {
        EXPECT_EQ (converted, nullptr) << c.label;
        return;
    }
    ASSERT_NE (converted, nullptr) << c.label;
    QBInstrumentSound* sound = converted->getSound();
    ASSERT_NE (sound, nullptr) << c.label;
    ASSERT_NE (sound->getPart(), nullptr);
    EXPECT_EQ (sound->getPart(), instrument->findPart (c.part)) << c.label;
    EXPECT_EQ (sound->getName(), RWCString (c.sound)) << c.label;
    EXPECT_EQ (sound->getKey(), c.key) << c.label;
    EXPECT_EQ (sound->getRangeLow() == nullptr ? none : static_cast<int> (sound->getRangeLow()->getIndex()), c.low)
        << c.label;
    EXPECT_EQ (sound->getRangeHigh() == nullptr ? none : static_cast<int> (sound->getRangeHigh()->getIndex()), c.high)
        << c.label;
    ASSERT_NE (converted->getStrokeName(), nullptr);
    EXPECT_EQ (RWCString (*converted->getStrokeName()), RWCString (c.strokeName)) << c.label;
    // Pointer comparison: the stroke name must be the catalogue's interned symbol, not a separate
    // equal string.
    EXPECT_EQ (converted->getStrokeName(),
               instrument->getCurrentCatalogue()->getSymbols().intern (6, RWCollectableString (c.strokeName)));
    EXPECT_EQ (converted->getSwar(), legacy->getSwar());
    EXPECT_EQ (converted->getEmphasis(), -3);
    EXPECT_EQ (converted->getPitchOffset(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Table, TunedConversionTest,
    ::testing::Values (
        ConversionCase { "chikari", Kind::strings, "Chikari 3 - Pa", "Chikari Strings", "Chikari", 0, 60, 60, "Pa" },
        ConversionCase { "chikari without its part", Kind::wind, "Chikari 3 - Pa", nullptr, "", 0, none, none, "" },
        ConversionCase { "six letters of chikari", Kind::strings, "Chikar", "Main", "Chikar", 0, 48, 84, "" },
        ConversionCase { "sympathetic", Kind::strings, "Sympathetic 4 - Ga", "Sympathetic Strings",
                         "Sympathetic String", 0, 48, 84, "Ga" },
        ConversionCase { "sympathetic, no more", Kind::strings, "Sympathetic", "Sympathetic Strings",
                         "Sympathetic String", 0, 48, 84, "" },
        ConversionCase { "drone string 2", Kind::drone, "String 2 - Sa", "Main Strings", "String 2", 72, none, none,
                         "Sa" },
        ConversionCase { "drone string 1", Kind::drone, "String 1", "Main Strings", "String 1", 60, none, none, "" },
        ConversionCase { "drone string 3", Kind::drone, "String 3 - Ni", "Main Strings", "String 3", 84, none, none,
                         "Ni" },
        ConversionCase { "drone other", Kind::drone, "Tanpura - Pa", "Main Strings", "Tanpura", 48, none, none, "Pa" },
        ConversionCase { "strings string 2", Kind::strings, "String 2 - Sa", "Main", "String 2", 0, 48, 84, "Sa" },
        ConversionCase { "wind string 2", Kind::wind, "String 2 - Sa", "Main", "String 2", 0, 48, 84, "Sa" },
        ConversionCase { "no default part", Kind::rhythmic, "String 2 - Sa", nullptr, "", 0, none, none, "" },
        ConversionCase { "string 1 becomes Main", Kind::strings, "String 1", "Main", "Main", 0, 48, 84, "" },
        ConversionCase { "dash first", Kind::strings, "-Sa", "Main", "", 0, 48, 84, "a" },
        ConversionCase { "dash before the end", Kind::strings, "Main -", "Main", "Main", 0, 48, 84, "" },
        ConversionCase { "dash last", Kind::strings, "Main-", "Main", "Mai", 0, 48, 84, "" },
        ConversionCase { "dash only", Kind::wind, "-", "Main", "", 0, 48, 84, "" }));

// On a strings instrument "String 1" maps to the sound "Main"; an existing one is returned and no
// second sound is added, so the count stays 1.
TEST (TunedConversion, StringOneUsesAnExistingMainSound)
{
    std::unique_ptr<QBInstrument> sitar = makeInstrument (Kind::strings);
    QBInstrumentPart* main = sitar->findPart ("Main");
    QBInstrumentSound* existing = main->addSound ("Main", nullptr, nullptr, 5);
    QBTunedStroke* legacy = readLegacy<QBTunedStroke> (tuned (sound ("String 1"), 0, 0, note (60)));
    ASSERT_NE (legacy, nullptr);

    std::unique_ptr<QBAnyStroke> converted (legacy->toAnyStroke (sitar.get()));
    ASSERT_NE (converted, nullptr);
    EXPECT_EQ (converted->getSound(), existing);
    EXPECT_EQ (main->getSounds().entries(), 1u);
}

// The reused "String 2" keeps its key 5 instead of the 72 a new drone "String 2" would get.
TEST (TunedConversion, AnExistingSoundIsReused)
{
    std::unique_ptr<QBInstrument> tanpura = makeInstrument (Kind::drone);
    QBInstrumentSound* existing = tanpura->findPart ("Main Strings")->addSound ("String 2", nullptr, nullptr, 5);
    QBTunedStroke* legacy = readLegacy<QBTunedStroke> (tuned (sound ("String 2 - Re"), 0, 0, note (62)));
    ASSERT_NE (legacy, nullptr);
    std::unique_ptr<QBAnyStroke> converted (legacy->toAnyStroke (tanpura.get()));
    ASSERT_NE (converted, nullptr);
    EXPECT_EQ (converted->getSound(), existing);
    EXPECT_EQ (existing->getKey(), 5);
}

// A left stroke adds its sound to the Left Hand part with the legacy key 36, no range and no swar,
// while an existing sound keeps key 41 although the legacy stroke carries 99.
TEST (HandConversion, LeftAndRightStrokesOfADrum)
{
    std::unique_ptr<QBInstrument> tabla = makeInstrument (Kind::rhythmic);
    QBInstrumentPart* leftHand = tabla->findPart ("Left Hand");
    QBInstrumentSound* ka = leftHand->addSound ("Conv Ka", nullptr, nullptr, 41);

    QBLeftStroke* ge = readLegacy<QBLeftStroke> (left (sound ("Conv Ge", 36), 6, 3));
    ASSERT_NE (ge, nullptr);
    std::unique_ptr<QBAnyStroke> converted (ge->toAnyStroke (tabla.get()));
    ASSERT_NE (converted, nullptr);
    QBInstrumentSound* made = leftHand->findSound ("Conv Ge");
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (converted->getSound(), made);
    EXPECT_EQ (made->getKey(), 36);
    EXPECT_EQ (made->getRangeLow(), nullptr);
    EXPECT_EQ (converted->getSwar(), nullptr);
    EXPECT_EQ (converted->getEmphasis(), 6);
    EXPECT_EQ (converted->getPitchOffset(), 0); // cleared when the stroke was read
    EXPECT_EQ (RWCString (*converted->getStrokeName()), RWCString (""));

    QBLeftStroke* existing = readLegacy<QBLeftStroke> (left (sound ("Conv Ka", 99), 0, 0));
    ASSERT_NE (existing, nullptr);
    std::unique_ptr<QBAnyStroke> reused (existing->toAnyStroke (tabla.get()));
    ASSERT_NE (reused, nullptr);
    EXPECT_EQ (reused->getSound(), ka);
    EXPECT_EQ (ka->getKey(), 41);

    // The instrument has no right hand: no stroke.
    QBRightStroke* na = readLegacy<QBRightStroke> (right (sound ("Conv Na", 38), 0, 0));
    ASSERT_NE (na, nullptr);
    EXPECT_EQ (na->toAnyStroke (tabla.get()), nullptr);
    EXPECT_EQ (QBUnaudibleStroke().toAnyStroke (tabla.get()), nullptr);
}

// A nil sound in the legacy stream gives null for both a hand stroke and a tuned stroke.
TEST (HandConversion, NoSoundNoStroke)
{
    std::unique_ptr<QBInstrument> tabla = makeInstrument (Kind::rhythmic);
    QBLeftStroke* bare = readLegacy<QBLeftStroke> (left (streamtest::nil(), 0, 0));
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (bare->toAnyStroke (tabla.get()), nullptr);
    QBTunedStroke* bareTuned = readLegacy<QBTunedStroke> (tuned (streamtest::nil(), 0, 0, note (60)));
    ASSERT_NE (bareTuned, nullptr);
    // The temporary instrument lives until the end of the full expression, so the pointer stays
    // valid during the call.
    EXPECT_EQ (bareTuned->toAnyStroke (makeInstrument (Kind::strings).get()), nullptr);
}

} // namespace
