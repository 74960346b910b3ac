/*
 * Tests the stored form of instrument parts, sounds, instruments and aliases. This covers field
 * order, fields gated on the version tag at HV306 and HV308, back-pointers set on read, the class
 * each instrument comes back as, the degree-keyed flag taken from the name, and that only the
 * current catalogue is written. readBeforeMarker reads an object followed by an integer marker in
 * one list. A reader that took too many or too few fields would spoil the marker or the entry
 * count. Further tests cover copies and clones, lookups by name and the answers each instrument
 * class gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "support/engine/EngineStreamSupport.h"
#include "instruments/QBInstrumentAlias.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "notes/QBSwar.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWOrdered.h"

namespace
{

using namespace streamtest;

// A part's stored form with every field set: name, three shorts, no sounds, longs 3, 2, 1, flag, no owner,
// then the four ints of files from "HV306" on.
std::string partText (bool withTrailingInts)
{
    std::string guts =
        str ("Main") + num (1) + num (2) + num (72) + list ({}) + num (3) + num (4) + num (5) + num (0) + nil();
    // In read order these four land in the alt channel (1), spare int 1 (7), spare int 3 (8) and
    // spare int 2 (9).
    if (withTrailingInts)
        guts += num (1) + num (7) + num (8) + num (9);
    return frame (310, guts);
}

// An object read from a list where a marker follows it; the marker must come out intact, so that the object
// read no more and no less than its own fields.
template <class T>
std::unique_ptr<T> readBeforeMarker (const std::string& text, const char* tag)
{
    FileVersion version (tag);
    // integer (77) is the marker that must come back intact after the object's own fields.
    std::unique_ptr<RWOrdered> held = read<RWOrdered> (list ({ text, integer (77) }));
    // A failed read, or a list not of two entries, means the object's reader took the marker or
    // left fields behind.
    if (! held || held->entries() != 2)
    {
        ADD_FAILURE() << tag << ": not the list written";
        return nullptr;
    }
    // Both entries pass into unique_ptrs, and clear() then empties the list, so each object is
    // deleted once, through those pointers.
    std::unique_ptr<T> object (dynamic_cast<T*> (held->at (0)));
    std::unique_ptr<RWCollectable> marker (held->at (1));
    held->clear();
    const auto* next = dynamic_cast<const RWCollectableInt*> (marker.get());
    // The marker must still be an int and still hold 77.
    EXPECT_TRUE (next != nullptr && next->value() == 77) << tag;
    return object;
}

// Every field comes back from its own position; the nil owner leaves getInstrument null.
TEST (InstrumentPartStream, FromHV306OnTheFourIntsFollowTheOwner)
{
    FileVersion version ("HV312");
    std::unique_ptr<QBInstrumentPart> part = read<QBInstrumentPart> (partText (true));
    ASSERT_TRUE (part);
    EXPECT_EQ (part->getName(), RWCString ("Main"));
    EXPECT_EQ (part->getSpareShort1(), 1);
    EXPECT_EQ (part->getSpareShort2(), 2);
    EXPECT_EQ (part->getBaseKey(), 72);
    EXPECT_EQ (part->getSpareLong3(), 3u);
    EXPECT_EQ (part->getSpareLong2(), 4u);
    EXPECT_EQ (part->getSpareLong1(), 5u);
    EXPECT_FALSE (part->getSpareFlag());
    EXPECT_EQ (part->getInstrument(), nullptr);
    EXPECT_EQ (part->getAltChannel(), 1);
    EXPECT_EQ (part->getSpareInt1(), 7);
    EXPECT_EQ (part->getSpareInt3(), 8);
    EXPECT_EQ (part->getSpareInt2(), 9);
}

TEST (InstrumentPartStream, BeforeHV306TheReadStopsAfterTheOwner)
{
    // Under HV304 the reader stops after the owner, so the part keeps its defaults: alt channel 0,
    // spare int 1 at 0, spare ints 2 and 3 at -1.
    FileVersion version ("HV304");
    // The same bytes: the four ints are not the part's.
    std::unique_ptr<QBInstrumentPart> part = read<QBInstrumentPart> (partText (true));
    ASSERT_TRUE (part);
    EXPECT_EQ (part->getBaseKey(), 72);
    EXPECT_EQ (part->getAltChannel(), 0);
    EXPECT_EQ (part->getSpareInt1(), 0);
    EXPECT_EQ (part->getSpareInt2(), -1);
    EXPECT_EQ (part->getSpareInt3(), -1);

    // The older form itself reads completely.
    part = read<QBInstrumentPart> (partText (false));
    ASSERT_TRUE (part);
    EXPECT_EQ (part->getSpareLong1(), 5u);
}

// The four ints after the owner are stored from "HV306" on: the tags just below, at and just above the
// gate, each part followed in its list by a marker that must come out intact.
TEST (InstrumentPartStream, TrailingIntsAroundHV306)
{
    // Each row pairs a tag with whether the four ints are present, so a missing or extra read
    // shows up in the marker check.
    const struct
    {
        const char* tag;
        bool stored;
    } rows[] = { { "HV305", false }, { "HV306", true }, { "HV307", true } };
    for (const auto& row : rows)
    {
        std::unique_ptr<QBInstrumentPart> part = readBeforeMarker<QBInstrumentPart> (partText (row.stored), row.tag);
        ASSERT_TRUE (part) << row.tag;
        EXPECT_EQ (part->getSpareLong1(), 5u) << row.tag;
        EXPECT_EQ (part->getAltChannel(), row.stored ? 1 : 0) << row.tag;
        EXPECT_EQ (part->getSpareInt1(), row.stored ? 7 : 0) << row.tag;
        EXPECT_EQ (part->getSpareInt3(), row.stored ? 8 : -1) << row.tag;
        EXPECT_EQ (part->getSpareInt2(), row.stored ? 9 : -1) << row.tag;
    }
}

// Writes a full instrument and reads it back under HV312. The parts, sounds, keys, range notes and
// back-pointers should all survive.
TEST (InstrumentPartStream, WrittenPartReadsBackWithItsSounds)
{
    QBStringsInstrument sitar;
    sitar.setName ("Sitar");
    auto* main = new QBInstrumentPart ("Main");
    main->setBaseKey (60);
    main->setAltChannel (1);
    sitar.addPart (main);
    QBSwar low (48, 1, -1, false, false);
    QBSwar high (84, 1, 2, false, false);
    main->addSound ("Main", &low, &high, 0);
    main->addSound ("Chikari", nullptr, nullptr, 64);

    FileVersion version ("HV312");
    std::unique_ptr<QBInstrument> copy = read<QBInstrument> (write (&sitar));
    ASSERT_TRUE (copy);
    ASSERT_EQ (copy->getParts().entries(), 1u);
    QBInstrumentPart* part = copy->findPart ("Main");
    ASSERT_NE (part, nullptr);
    EXPECT_EQ (part->getInstrument(), copy.get());
    EXPECT_EQ (part->getBaseKey(), 60);
    EXPECT_EQ (part->getAltChannel(), 1);
    // With the part's alt channel set to 1, the instrument reports that it uses the alt channel.
    EXPECT_TRUE (copy->usesAltChannel());
    ASSERT_EQ (part->getSounds().entries(), 2u);
    QBInstrumentSound* sound = part->findSound ("Main");
    ASSERT_NE (sound, nullptr);
    EXPECT_EQ (sound->getPart(), part);
    ASSERT_NE (sound->getRangeLow(), nullptr);
    ASSERT_NE (sound->getRangeHigh(), nullptr);
    // The range notes come back with their table indexes, 48 and 84.
    EXPECT_EQ (sound->getRangeLow()->getIndex(), 48u);
    EXPECT_EQ (sound->getRangeHigh()->getIndex(), 84u);
    // The instrument-level lookup finds a sound inside its part.
    QBInstrumentSound* chikari = copy->findSound ("Chikari");
    ASSERT_NE (chikari, nullptr);
    EXPECT_EQ (chikari->getKey(), 64);
    EXPECT_EQ (chikari->getRangeLow(), nullptr);
}

// The last note and last channel are not among the stored fields and read back as -1.
TEST (InstrumentSoundStream, FieldsInOrder)
{
    // name, low, high, part, key
    FileVersion version ("HV312");
    std::unique_ptr<QBInstrumentSound> sound =
        read<QBInstrumentSound> (frame (311, str ("Ge") + nil() + nil() + nil() + num (-2)));
    ASSERT_TRUE (sound);
    EXPECT_EQ (sound->getName(), RWCString ("Ge"));
    EXPECT_EQ (sound->getKey(), -2);
    EXPECT_EQ (sound->getPart(), nullptr);
    EXPECT_EQ (sound->getLastNote(), -1);
    EXPECT_EQ (sound->getLastChannel(), -1);
}

// GM, HV and audio instruments all answer 302 from isA(). Reading what any of them wrote therefore
// gives a QBAudioInstrument with fixed keys, while a drone comes back as a drone.
TEST (InstrumentStream, ThreeKindsAnswering302ReadBackAsAudio)
{
    FileVersion version ("HV312");
    QBGMInstrument gm;
    QBHVInstrument hv;
    QBAudioInstrument audio;
    // The static_casts give the braced list one element type.
    for (const QBInstrument* written : { static_cast<const QBInstrument*> (&gm), static_cast<const QBInstrument*> (&hv),
                                         static_cast<const QBInstrument*> (&audio) })
    {
        EXPECT_EQ (written->isA(), 302);
        std::unique_ptr<QBInstrument> copy = read<QBInstrument> (write (written));
        ASSERT_TRUE (copy);
        EXPECT_NE (dynamic_cast<QBAudioInstrument*> (copy.get()), nullptr);
        EXPECT_TRUE (copy->hasFixedKeys());
    }
    QBDroneInstrument drone;
    std::unique_ptr<QBInstrument> copy = read<QBInstrument> (write (&drone));
    EXPECT_NE (dynamic_cast<QBDroneInstrument*> (copy.get()), nullptr);
}

struct NameCase
{
    const char* name;
    bool degreeKeyed;
};

void PrintTo (const NameCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.name);
}

class DegreeKeyedNameTest : public ::testing::TestWithParam<NameCase>
{
};

// setName alone does not set the flag; only the read does. In these cases the match is
// case-sensitive and at the start of the name: "Duggis" counts, but "duggi", "Dugg" and "A Tumbi"
// do not.
TEST_P (DegreeKeyedNameTest, SetByTheNameOnRestore)
{
    QBWindInstrument written;
    written.setName (GetParam().name);
    EXPECT_FALSE (written.isDegreeKeyed());
    FileVersion version ("HV312");
    std::unique_ptr<QBInstrument> copy = read<QBInstrument> (write (&written));
    ASSERT_TRUE (copy);
    EXPECT_EQ (copy->isDegreeKeyed(), GetParam().degreeKeyed);
    // A copy keeps the flag.
    std::unique_ptr<QBInstrument> clone (copy->cloneInstrument());
    ASSERT_TRUE (clone);
    EXPECT_EQ (clone->isDegreeKeyed(), GetParam().degreeKeyed);
}

INSTANTIATE_TEST_SUITE_P (Names, DegreeKeyedNameTest,
                          ::testing::Values (NameCase { "Duggis", true }, NameCase { "Tumbi", true },
                                             NameCase { "Ektara", true }, NameCase { "Duggi", true },
                                             NameCase { "Dugg", false }, NameCase { "duggi", false },
                                             NameCase { "A Tumbi", false }, NameCase { "Sitar", false }));

// The note-name style is stored from "HV308" on: the tags just below, at and just above the gate.
TEST (InstrumentStream, NoteNameStyleFromHV308On)
{
    // Without a stored style the instrument reads back with style 1.
    const struct
    {
        const char* tag;
        bool stored;
    } rows[] = { { "HV306", false }, { "HV307", false }, { "HV308", true }, { "HV309", true }, { "HV312", true } };
    for (const auto& row : rows)
    {
        // Name, an empty part list and num (0), then the style only where the tag stores it.
        const std::string text = frame (305, str ("Veena") + list ({}) + num (0) + (row.stored ? num (2) : ""));
        std::unique_ptr<QBInstrument> veena = readBeforeMarker<QBInstrument> (text, row.tag);
        ASSERT_TRUE (veena) << row.tag;
        EXPECT_EQ (veena->getNoteNameStyle(), row.stored ? 2 : 1) << row.tag;
        EXPECT_EQ (veena->getCurrentCatalogue(), nullptr) << row.tag;
    }
}

// Attaching a catalogue renames its container after the instrument, and the last one attached
// becomes current. Only that one (Gat) is written. On read it points back at the copy and carries
// the read's version tag.
TEST (InstrumentStream, OnlyTheCurrentCatalogueIsWritten)
{
    QBStringsInstrument sitar;
    sitar.setName ("Sitar");
    for (const char* folder : { "Alaap", "Jor", "Gat" })
    {
        auto* catalogue = new QBFactory;
        QBRootFolder* root = catalogue->getContainer().addRootFolder (new QBRootFolder);
        catalogue->createSubFolder (folder, root);
        EXPECT_TRUE (sitar.attachFactory (catalogue));
    }
    ASSERT_EQ (sitar.getCatalogues().entries(), 3u);
    EXPECT_EQ (sitar.getCurrentCatalogue()->getContainer().getName(), RWCString ("Sitar"));

    FileVersion version ("HV312");
    std::unique_ptr<QBInstrument> copy = read<QBInstrument> (write (&sitar));
    ASSERT_TRUE (copy);
    ASSERT_EQ (copy->getCatalogues().entries(), 1u);
    QBFactory* catalogue = copy->getCurrentCatalogue();
    ASSERT_NE (catalogue, nullptr);
    EXPECT_EQ (catalogue->getInstrument(), copy.get());
    EXPECT_EQ (catalogue->getVersion(), RWCString ("HV312"));
    EXPECT_EQ (catalogue->getContainer().getName(), RWCString ("Sitar"));
    // Sub-folder paths are looked up with a trailing backslash.
    EXPECT_NE (catalogue->findSubFolder ("Gat\\"), nullptr);
    EXPECT_EQ (catalogue->findSubFolder ("Alaap\\"), nullptr);
}

// copy() gives an instrument of the same class with the name, the style and new parts whose
// back-pointers name the copy. No catalogue is carried over, though the original has one attached.
TEST (InstrumentStream, CopyHasPartsButNoCatalogue)
{
    QBDroneInstrument tanpura;
    tanpura.setName ("Tanpura");
    tanpura.setNoteNameStyle (3);
    auto* strings = new QBInstrumentPart ("Main Strings");
    tanpura.addPart (strings);
    strings->addSound ("String 1", nullptr, nullptr, 60);
    tanpura.attachFactory (new QBFactory);

    std::unique_ptr<QBInstrument> copy (static_cast<QBInstrument*> (tanpura.copy()));
    EXPECT_NE (dynamic_cast<QBDroneInstrument*> (copy.get()), nullptr);
    EXPECT_EQ (copy->getName(), RWCString ("Tanpura"));
    EXPECT_EQ (copy->getNoteNameStyle(), 3);
    EXPECT_EQ (copy->getCurrentCatalogue(), nullptr);
    EXPECT_EQ (copy->getCatalogues().entries(), 0u);
    QBInstrumentPart* part = copy->getDefaultPart();
    ASSERT_NE (part, nullptr);
    EXPECT_NE (part, strings);
    EXPECT_EQ (part->getInstrument(), copy.get());
    ASSERT_NE (part->findSound ("String 1"), nullptr);
    EXPECT_EQ (part->findSound ("String 1")->getPart(), part);
}

// findPart returns the first part of exactly the given name. getDefaultPart returns the first part
// named exactly "Main" and nullptr when there is none; "Mains" does not count.
TEST (InstrumentParts, LookUpsAreExactAndFirstWins)
{
    QBStringsInstrument sitar;
    auto* first = new QBInstrumentPart ("Main");
    auto* second = new QBInstrumentPart ("Main");
    sitar.addPart (new QBInstrumentPart ("Chikari Strings"));
    sitar.addPart (first);
    sitar.addPart (second);
    EXPECT_EQ (sitar.findPart ("Main"), first);
    EXPECT_EQ (sitar.findPart ("main"), nullptr);
    EXPECT_EQ (sitar.getDefaultPart(), first);
    second->addSound ("Jhala", nullptr, nullptr, 0);
    EXPECT_EQ (sitar.findSound ("Jhala"), second->findSound ("Jhala"));

    QBStringsInstrument withoutMain;
    withoutMain.addPart (new QBInstrumentPart ("Mains"));
    EXPECT_EQ (withoutMain.getDefaultPart(), nullptr);
    EXPECT_EQ (QBRhythmicInstrument().getDefaultPart(), nullptr);
}

struct KindCase
{
    const char* label;
    // A factory rather than an instance, so each run builds a fresh instrument of the case's
    // class.
    std::unique_ptr<QBInstrument> (*make)();
    bool clones;
    bool fixedKeys;
    bool drone;
};

void PrintTo (const KindCase& c, std::ostream* os)
{
    *os << c.label;
}

template <class T>
std::unique_ptr<QBInstrument> makeKind()
{
    return std::make_unique<T>();
}

class InstrumentKindTest : public ::testing::TestWithParam<KindCase>
{
};

// cloneInstrument returns nullptr for the base, HV and melodic classes, and an object of the same
// class otherwise. copy() keeps the class in every case.
TEST_P (InstrumentKindTest, AnswersOfTheKind)
{
    const KindCase& c = GetParam();
    std::unique_ptr<QBInstrument> instrument = c.make();
    std::unique_ptr<QBInstrument> clone (instrument->cloneInstrument());
    EXPECT_EQ (clone != nullptr, c.clones) << c.label;
    if (clone)
    {
        EXPECT_EQ (typeid (*clone), typeid (*instrument)) << c.label;
    }
    EXPECT_EQ (instrument->hasFixedKeys(), c.fixedKeys) << c.label;
    EXPECT_EQ (instrument->isDrone(), c.drone) << c.label;
    std::unique_ptr<RWCollectable> copy (instrument->copy());
    EXPECT_EQ (typeid (*copy), typeid (*instrument)) << c.label;
}

INSTANTIATE_TEST_SUITE_P (
    Kinds, InstrumentKindTest,
    ::testing::Values (KindCase { "instrument", &makeKind<QBInstrument>, false, false, false },
                       KindCase { "HV", &makeKind<QBHVInstrument>, false, false, false },
                       KindCase { "rhythmic", &makeKind<QBRhythmicInstrument>, true, true, false },
                       KindCase { "melodic", &makeKind<QBMelodicInstrument>, false, false, false },
                       KindCase { "strings", &makeKind<QBStringsInstrument>, true, false, false },
                       KindCase { "wind", &makeKind<QBWindInstrument>, true, false, false },
                       KindCase { "drone", &makeKind<QBDroneInstrument>, true, false, true },
                       KindCase { "audio", &makeKind<QBAudioInstrument>, true, true, false },
                       KindCase { "GM", &makeKind<QBGMInstrument>, true, true, false }));

// The instrument and bank names are written before the alias's own name, although the constructor
// takes the alias name first.
TEST (InstrumentAliasStream, InstrumentAndBankNamesComeFirst)
{
    QBInstrumentAlias sitar ("Sitar", "Strings", "General", true, false);
    const std::string text = write (&sitar);
    EXPECT_LT (text.find ("Strings"), text.find ("General"));
    EXPECT_LT (text.find ("General"), text.find ("Sitar"));

    std::unique_ptr<QBInstrumentAlias> copy = read<QBInstrumentAlias> (text);
    ASSERT_TRUE (copy);
    EXPECT_EQ (copy->getName(), RWCString ("Sitar"));
    EXPECT_EQ (copy->getInstrumentName(), RWCString ("Strings"));
    EXPECT_EQ (copy->getBankName(), RWCString ("General"));
    EXPECT_TRUE (copy->getFlag1());
    EXPECT_FALSE (copy->getFlag2());

    // Any non-zero int sets a flag.
    std::unique_ptr<QBInstrumentAlias> flags =
        read<QBInstrumentAlias> (frame (317, str ("I") + str ("B") + str ("D") + num (2) + num (0)));
    ASSERT_TRUE (flags);
    EXPECT_TRUE (flags->getFlag1());
    EXPECT_FALSE (flags->getFlag2());
    // A default-constructed alias is named "Alias".
    EXPECT_EQ (QBInstrumentAlias().getName(), RWCString ("Alias"));
}

} // namespace
