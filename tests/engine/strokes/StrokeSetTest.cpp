#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/engine/CatalogueTestSupport.h"
#include "support/engine/LegacyStrokeText.h"
#include "support/engine/StrokeKit.h"
#include "persist/QBUnownedObjects.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBMultiStroke.h"
#include "strokes/QBTunedStroke.h"

namespace
{

using namespace strokekit;

// Counts the strokes alive, so that a test sees which were deleted.
class CountedStroke : public QBAnyStroke
{
public:
    CountedStroke (QBInstrumentSound* sound, QBSwar* note, const RWCString& name, int emphasis)
        : QBAnyStroke (sound, note, name, emphasis, 0)
    {
        ++alive;
    }
    ~CountedStroke() override { --alive; }
    static inline int alive = 0;
};

QBMultiStroke makeSet (QBInstrument& instrument)
{
    QBMultiStroke set;
    set.addUnlessEqual (new QBAnyStroke (instrument.findSound ("Tone"), swar (62), "Ri", 2, 0));
    set.addUnlessEqual (new QBAnyStroke (instrument.findSound ("Hum"), swar (60), "Sa", -1, 3));
    return set;
}

TEST (StrokeSet, AddUnlessEqualDeletesTheArgumentWhenAnEqualStrokeIsThere)
{
    auto instrument = windInstrument();
    QBInstrumentSound* tone = instrument->findSound ("Tone");
    QBMultiStroke set;
    EXPECT_EQ (set.addUnlessEqual (new CountedStroke (tone, swar (62), "Ri", 2)), 1u);
    EXPECT_EQ (set.addUnlessEqual (new CountedStroke (tone, swar (62), "Ri", 2)), 1u);
    EXPECT_EQ (CountedStroke::alive, 1);
    // Any field that differs makes another stroke.
    EXPECT_EQ (set.addUnlessEqual (new CountedStroke (tone, swar (62), "Ri", 3)), 2u);
    EXPECT_EQ (set.addUnlessEqual (new CountedStroke (tone, swar (64), "Ri", 2)), 3u);
    EXPECT_EQ (set.addUnlessEqual (new CountedStroke (tone, swar (62), "Ga", 2)), 4u);
    EXPECT_TRUE (set.hasSeveral());
    set.clearStrokes();
    EXPECT_EQ (CountedStroke::alive, 0);
    EXPECT_FALSE (set.hasSeveral());
}

TEST (StrokeSet, CopyIsDeepAndFirstStrokeSkipsTheAlternatePart)
{
    auto instrument = windInstrument (true);
    QBMultiStroke set;
    set.addUnlessEqual (new QBAnyStroke (instrument->findSound ("Hum"), swar (60), "Sa", 0, 0));
    set.addUnlessEqual (new QBAnyStroke (instrument->findSound ("Tone"), swar (62), "Ri", 0, 0));
    const QBMultiStroke copy (set);
    ASSERT_EQ (copy.entries(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE (copy.anyStrokes()[i], set.anyStrokes()[i]);
        EXPECT_TRUE (copy.anyStrokes()[i]->equals (set.anyStrokes()[i]));
    }
    EXPECT_EQ (copy.firstStroke (true)->getSound(), instrument->findSound ("Hum"));
    EXPECT_EQ (copy.firstStroke (false)->getSound(), instrument->findSound ("Tone"));
    EXPECT_EQ (copy.firstSwar (false), swar (62));
    EXPECT_EQ (QBMultiStroke().firstSwar (true), nullptr);
}

// Each piece goes in front of the text so far when that text compares at or below it.
TEST (StrokeSet, StrokesTextOrder)
{
    auto drum = drumInstrument();
    QBMultiStroke set;
    set.addUnlessEqual (new QBAnyStroke (drum->findSound ("Ge"), nullptr, "", 0, 0));
    set.addUnlessEqual (new QBAnyStroke (drum->findSound ("Ke"), nullptr, "", -2, 4));
    set.addUnlessEqual (new QBAnyStroke (drum->findSound ("Ge"), nullptr, "", 1, 0));
    EXPECT_EQ (set.getStrokesText(),
               RWCString (" Left Hand : Ke [E:-2, P:4] Left Hand : Ge [E:0, P:0] Left Hand : Ge [E:1, P:0]"));
}

TEST (StrokeSet, RoundTripKeepsTheStrokesWithTheirSoundsNamesAndNotes)
{
    auto instrument = windInstrument();
    const QBMultiStroke set = makeSet (*instrument);
    ReadBack<QBMultiStroke> back = roundTrip (instrument.get(), set);
    ASSERT_TRUE (back.object && back.instrument);
    QBFactory* catalogue = back.instrument->getCurrentCatalogue();
    ASSERT_NE (catalogue, nullptr);
    ASSERT_EQ (back.object->entries(), 2u);
    const QBAnyStroke* first = back.object->anyStrokes()[0];
    const QBAnyStroke* second = back.object->anyStrokes()[1];
    EXPECT_EQ (first->getSound(), back.instrument->findSound ("Tone"));
    EXPECT_EQ (second->getSound(), back.instrument->findSound ("Hum"));
    EXPECT_EQ (first->getSwar(), swar (62));
    EXPECT_EQ (second->getSwar(), swar (60));
    EXPECT_EQ (first->getStrokeName(), catalogue->getSymbols().intern (6, RWCollectableString ("Ri")));
    EXPECT_EQ (second->getEmphasis(), -1);
    EXPECT_EQ (second->getPitchOffset(), 3);
}

// A stroke set of a current file keeps its strokes through the conversion that readies old sets.
TEST (StrokeSet, ConvertingACurrentSetKeepsItsStrokes)
{
    auto instrument = windInstrument();
    ReadBack<QBMultiStroke> back = roundTrip (instrument.get(), makeSet (*instrument));
    ASSERT_TRUE (back.object);
    const std::vector<QBAnyStroke*> before = back.object->anyStrokes();
    ASSERT_EQ (before.size(), 2u);
    EXPECT_TRUE (back.object->convertStrokes (back.instrument.get()));
    EXPECT_EQ (back.object->anyStrokes(), before);
}

TEST (StrokeSet, ReadOutsideACatalogueFails)
{
    using namespace streamtest;
    EXPECT_NE (readError (frame (159, set ({}))), "");
    CatalogueBeingRead catalogue ("HV312");
    EXPECT_EQ (readError (frame (159, set ({}))), "");
    // A member of another class fails the read.
    EXPECT_NE (readError (frame (159, set ({ str ("Dha") }))), "");
}

// Entries: 1 the list, 2 the stroke set, 3 its members, 4 an instrument among them, 5-8 its name, parts,
// catalogue name and root folders, 9 its sub-folders, 10 the folder A. The instrument's catalogue takes the
// stroke set into its spare list, then fails (A is its own parent) and deletes the set while the set's
// members are still being read. Before, the set's read then emptied the deleted set.
TEST (StrokeSet, ACatalogueThatTakesTheSetBeingReadAndFailsLeavesItAlone)
{
    using namespace streamtest;
    FileVersion version ("HV312");
    CatalogueBeingRead catalogue ("HV312");
    const std::string inner = frame (305, str ("Inner") + list ({}) + num (1) + num (1) + num (0) + str ("Inner")
                                              + set ({}) + set ({ frame (116, str ("A") + ref (10) + set ({})) })
                                              + set ({}) + nil() + list ({ ref (2) }));
    const std::string error = readError (list ({ frame (159, set ({ inner })) }));
    EXPECT_NE (error.find ("lead back"), std::string::npos) << error;
}

// A set of an older catalogue holds legacy strokes (equal ones collapse) until it is converted; until
// then no walk takes them for strokes of an instrument.
TEST (StrokeSet, OlderSetHoldsLegacyStrokesUntilConverted)
{
    using namespace legacytext;
    std::unique_ptr<QBMultiStroke> set;
    {
        CatalogueBeingRead catalogue ("HV250");
        set = read<QBMultiStroke> (frame (
            159, legacytext::set ({ tuned (sound ("Main - Ma"), 5, 0, nil()), tuned (sound ("Main - Ma"), 5, 0, nil()),
                                    tuned (sound ("Main - Ga"), 1, 0, nil()) })));
    }
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set->entries(), 2u);
    EXPECT_EQ (set->legacyCount(), 2u);
    EXPECT_EQ (set->firstStroke (true), nullptr);
    EXPECT_EQ (set->firstSwar (false), nullptr);
    EXPECT_EQ (set->getStrokesText(), RWCString());
    const QBMultiStroke copy (*set);
    EXPECT_EQ (copy.legacyCount(), 2u);

    auto instrument = windInstrument();
    instrument->addPart (new QBInstrumentPart ("Main"));
    EXPECT_TRUE (set->convertStrokes (instrument.get()));
    EXPECT_EQ (set->legacyCount(), 0u);
    ASSERT_EQ (set->entries(), 2u);
    const QBAnyStroke* first = set->anyStrokes()[0];
    ASSERT_NE (first->getSound(), nullptr);
    EXPECT_EQ (first->getSound()->getPart(), instrument->findPart ("Main"));
    EXPECT_EQ (RWCString (*first->getStrokeName()), RWCString ("Ma"));
    EXPECT_EQ (first->getEmphasis(), 5);
    EXPECT_EQ (RWCString (*set->anyStrokes()[1]->getStrokeName()), RWCString ("Ga"));
}

// Around "HV300": a set of an older catalogue takes the strokes manager's tuned stroke for each audible
// legacy stroke whose name a tuned sound has, so a left-hand stroke sounding like a tuned one becomes it and
// the two collapse; a newer set keeps the strokes as read.
TEST (StrokeSet, LegacyStrokesAreCanonicalOnlyBeforeHV300)
{
    using namespace legacytext;
    const struct
    {
        const char* tag;
        std::size_t entries;
        std::size_t tuned;
    } rows[] = { { "HV299", 1, 1 }, { "HV300", 2, 1 }, { "HV301", 2, 1 } };
    for (const auto& row : rows)
    {
        // A sound name of each row's own: read legacy strokes stay with the process-wide strokes manager.
        const std::string name = std::string ("Main - Gate ") + row.tag;
        std::unique_ptr<QBMultiStroke> set;
        {
            CatalogueBeingRead catalogue (row.tag);
            set = read<QBMultiStroke> (
                frame (159, legacytext::set ({ tuned (sound (name), 5, 0, nil()), left (sound (name), 5, 0) })));
        }
        ASSERT_NE (set, nullptr) << row.tag;
        EXPECT_EQ (set->entries(), row.entries) << row.tag;
        EXPECT_EQ (set->legacyCount(), row.entries) << row.tag;
        std::size_t tunedMembers = 0;
        for (const RWCollectable* member : set->getStrokes())
            if (dynamic_cast<const QBTunedStroke*> (member) != nullptr)
                ++tunedMembers;
        EXPECT_EQ (tunedMembers, row.tuned) << row.tag;
    }
}

struct OldFileCase
{
    const char* label;
    const char* version;
    bool fixedKeys;
    int emphasis;
    int pitchOffset;
    int expectedEmphasis;
    int expectedPitchOffset;
};

void PrintTo (const OldFileCase& c, std::ostream* os)
{
    *os << c.label;
}

class OldFileStrokeTest : public ::testing::TestWithParam<OldFileCase>
{
};

// Files older than "HV306" counted emphasis in single velocity steps and allowed any pitch offset.
TEST_P (OldFileStrokeTest, EmphasisAndPitchOffsetConverted)
{
    const OldFileCase& c = GetParam();
    auto instrument = c.fixedKeys ? drumInstrument() : windInstrument();
    QBInstrumentSound* sound = c.fixedKeys ? instrument->findSound ("Ge") : instrument->findSound ("Tone");
    const QBAnyStroke stroke (sound, nullptr, "Na", c.emphasis, c.pitchOffset);
    ReadBack<QBAnyStroke> back = roundTrip (instrument.get(), stroke, c.version);
    ASSERT_TRUE (back.object);
    EXPECT_EQ (back.object->getEmphasis(), c.expectedEmphasis);
    EXPECT_EQ (back.object->getPitchOffset(), c.expectedPitchOffset);
}

INSTANTIATE_TEST_SUITE_P (Table, OldFileStrokeTest,
                          ::testing::Values (OldFileCase { "emphasis 9", "HV305", true, 9, 0, 3, 0 },
                                             OldFileCase { "emphasis -9", "HV305", true, -9, 0, -3, 0 },
                                             OldFileCase { "emphasis 200", "HV305", true, 200, 0, 30, 0 },
                                             OldFileCase { "emphasis -200", "HV300", true, -200, 0, -30, 0 },
                                             OldFileCase { "emphasis 4", "HV305", true, 4, 0, 1, 0 },
                                             OldFileCase { "offset 40 fixed keys", "HV305", true, 0, 40, 0, 30 },
                                             OldFileCase { "offset -40 fixed keys", "HV305", true, 0, -40, 0, -30 },
                                             OldFileCase { "offset 12 fixed keys", "HV305", true, 0, 12, 0, 12 },
                                             OldFileCase { "offset 40 melodic", "HV305", false, 0, 40, 0, 0 },
                                             OldFileCase { "current emphasis 9", "HV306", true, 9, 40, 9, 40 },
                                             OldFileCase { "just above emphasis 9", "HV307", true, 9, 40, 9, 40 },
                                             OldFileCase { "current offset melodic", "HV312", false, -9, 40, -9, 40 }),
                          [] (const auto& p) { return testName (p.param.label); });

TEST (StrokeRelink, NameAndSoundMoveIntoTheTargetCatalogue)
{
    auto from = windInstrument();
    auto to = windInstrument();
    QBFactory* target = to->getCurrentCatalogue();
    QBAnyStroke stroke (from->findSound ("Tone"), swar (62), "Ri", 1, 0);
    stroke.relink (target);
    EXPECT_EQ (stroke.getSound(), to->findSound ("Tone"));
    EXPECT_EQ (stroke.getStrokeName(), target->getSymbols().intern (6, RWCollectableString ("Ri")));

    // No sound of that name in the same-named part: the part's first sound.
    auto sparse = std::make_unique<QBWindInstrument>();
    auto* flute = new QBInstrumentPart ("Flute");
    sparse->addPart (flute);
    flute->addSound ("Low", nullptr, nullptr, 0);
    flute->addSound ("Breath", nullptr, nullptr, 0);
    sparse->attachFactory (new QBFactory);
    QBMultiStroke set;
    set.addUnlessEqual (new QBAnyStroke (from->findSound ("Tone"), swar (62), "Ri", 1, 0));
    set.addUnlessEqual (new QBAnyStroke (from->findSound ("Breath"), swar (62), "Ri", 1, 0));
    set.relink (sparse->getCurrentCatalogue());
    ASSERT_EQ (set.entries(), 2u);
    EXPECT_EQ (set.anyStrokes()[0]->getSound(), sparse->findSound ("Low"));
    EXPECT_EQ (set.anyStrokes()[1]->getSound(), sparse->findSound ("Breath"));
}

// An item whose element 0 plays its own stroke set.
class ItemWithStrokes : public QBRhythmicItem
{
public:
    explicit ItemWithStrokes (const char* name) { setName (name); }
    QBRhythmicItem* clone() const override { return nullptr; }
    void resolveAfterLoad() override {}
    QBMultiStroke* getElementStrokes (int index) override { return index == 0 ? &strokes : nullptr; }
    QBMultiStroke strokes;
};

// On fixed keys a sound the target part lacks is found through the catalogue item named like it, when
// that item's first stroke plays a sound of the target catalogue's instrument.
TEST (StrokeRelink, FixedKeysFindTheSoundThroughTheItemOfItsName)
{
    const struct
    {
        const char* label;
        bool itemSoundInTarget;
        const char* sound;
    } rows[] = { { "item plays the target's sound", true, "Ke" },
                 { "item plays another instrument's sound", false, "Ge" } };
    for (const auto& row : rows)
    {
        auto from = drumInstrument();
        static_cast<QBInstrumentPart*> (from->getParts().at (0))->addSound ("Dha", nullptr, nullptr, 40);
        auto to = drumInstrument();
        auto elsewhere = drumInstrument();
        QBFactory* target = to->getCurrentCatalogue();
        target->getContainer().setSingleRoot (true);
        QBRootFolder* root = target->getContainer().addRootFolder (new QBRootFolder ("Root"));
        auto* item = cattest::place (*target, root, new ItemWithStrokes ("Dha"));
        QBInstrument* itemInstrument = row.itemSoundInTarget ? to.get() : elsewhere.get();
        item->strokes.addUnlessEqual (new QBAnyStroke (itemInstrument->findSound ("Ke"), nullptr, "", 0, 0));

        QBAnyStroke stroke (from->findSound ("Dha"), nullptr, "Dha", 0, 0);
        stroke.relink (target);
        EXPECT_EQ (stroke.getSound(), to->findSound (row.sound)) << row.label;
    }
}

} // namespace

// A stroke whose sound is gone has no catalogue to intern its name: the text read is kept by the engine
// (nothing leaks under the leak checker) and the stroke keeps its own copy of the name.
TEST (AnyStrokeRead, NameWithoutASoundIsKeptNotLost)
{
    QBAnyStroke stroke (nullptr, nullptr, "DHA", 2, 0);
    const std::string text = streamtest::write (&stroke);
    const std::size_t keptBefore = QBUnownedObjects::count();
    streamtest::FileVersion version ("HV312");
    std::unique_ptr<QBAnyStroke> back = streamtest::read<QBAnyStroke> (text);
    ASSERT_NE (back, nullptr);
    ASSERT_NE (back->getStrokeName(), nullptr);
    EXPECT_EQ (std::string (back->getStrokeName()->data()), "DHA");
    EXPECT_EQ (QBUnownedObjects::count(), keptBefore + 1);
}
