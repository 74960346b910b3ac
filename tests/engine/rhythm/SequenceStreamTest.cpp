// The stored form of sequences: round trips, the version gates of the catalogue being read, the repairs,
// and damaged streams that must fail the read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine/RhythmTestSupport.h"
#include "persist/QBWritingContext.h"
#include "rhythm/QBBar.h"
#include "loops/QBLoopRange.h"
#include "loops/QBSequencedPoint.h"
#include "ornaments/QBSpecificSequence.h"
#include "settings/QBPreferences.h"

namespace
{

using namespace rhythmtest;
using streamtest::FileVersion;
using streamtest::frame;
using streamtest::list;
using streamtest::nil;
using streamtest::num;
using streamtest::set;
using streamtest::str;

// A fraction frame as stored, denominator 0 allowed.
std::string fr (int n, unsigned d)
{
    // The numerator and denominator are written as stored, so a denominator of 0 can be fed to the
    // reader.
    return frame (40, num (n) + num (d));
}

// A melodic stroke without strokes as the engine's writer stores it (it holds no references, so it can
// stand anywhere, and every catalogue tag reads it).
std::string strokeFrame()
{
    // The pool exists only to make the stroke; the written text is complete on return, so it
    // outlives the pool.
    Pool pool;
    return streamtest::write (pool.note ({}, "Sa"));
}

// A pattern as stored by hand.
std::string patternFrame (const std::string& guts)
{
    return frame (107, guts);
}

std::string element (const std::string& item, unsigned index, const std::string& share,
                     const std::string& override = nil())
{
    // Fields are written in this order: item, index, share, then override. An override of nil
    // means the element has none.
    return frame (111, item + num (index) + share + override);
}

// A sequence's guts, with the fields of the gates asked for.
struct Crafted
{
    // The defaults give a stream that reads without error. Each test changes only the fields it is
    // about.
    std::string name = "Pat";
    std::string length = fr (16, 1);
    std::vector<std::string> elements { element (strokeFrame(), 0, fr (1, 1)) };
    std::string currentLength = fr (16, 1);
    std::string wrapAt = fr (8, 1);
    // Left nil unless a stream older than the HV311 gate needs its single tag.
    std::string legacyTag = nil();
    // Each has flag adds the fields behind one version gate. They must match the Reading tag, or
    // the reader runs out of fields or is left with extra ones.
    bool has300 = true;
    bool has310 = true;
    bool has311 = true;
    bool hasLink = false;

    std::string guts() const
    {
        // The 5 comes back as getNumber(), and the "S1" a few fields later as symbol kind 1.
        std::string text = nil() + num (5) + str (name) + str ("") + str ("v");
        // The member list holds its count first, then the element frames.
        std::string members = num (static_cast<long long> (elements.size()));
        for (const std::string& e : elements)
            members += e;
        text += length + frame (32808, members) + currentLength + wrapAt + fr (1, 1);
        text += str ("S1") + nil() + nil() + nil();
        text += legacyTag;
        // The 90 is read back as the tempo.
        text += fr (90, 1) + set ({});
        if (has300)
            text += num (2) + num (5) + list ({});
        if (has310)
            text += num (7);
        if (has311)
            text += list ({ str ("Practice Cycle") }) + fr (1, 3) + str ("bin") + fr (3050, 1);
        if (hasLink)
            text += nil();
        return text;
    }
    std::string text() const { return patternFrame (guts()); }
};

TEST (SequenceDefaults, NewSequence)
{
    QBRhythmicPattern pattern;
    EXPECT_TRUE (same (pattern.getTempo(), f (120)));
    EXPECT_TRUE (same (pattern.getLength(), f (16)));
    EXPECT_TRUE (same (pattern.getWrapAt(), f (16)));
    EXPECT_TRUE (same (pattern.getCurrentLength(), f (16)));
    EXPECT_TRUE (same (pattern.getViewScale(), f (1)));
    EXPECT_TRUE (same (pattern.getPlayWindow (false), f (-1)));
    EXPECT_EQ (pattern.elementCount(), 0u);
    EXPECT_EQ (pattern.getSpareNumber(), 1);
    EXPECT_EQ (pattern.getExpressionStartElement(), -1);
    // A new pattern has no elements, a play window of -1 and the name "Item".
    EXPECT_EQ (pattern.getName(), "Item");
}

// A pattern with every stored field set, written and read back.
class SequenceRoundTrip : public ::testing::Test
{
protected:
    SequenceRoundTrip()
    {
        leaf = pool.note ({}, "Re");
        pattern = pool.sequence ({ f (1, 4), f (3, 4) }, leaf, "Theka");
        pattern->setDescription ("A theka");
        pattern->setTempo (f (96));
        pattern->setLength (f (12));
        pattern->setCurrentLength (f (6));
        pattern->setWrapAt (f (4));
        pattern->setViewScale (f (1, 2));
        pattern->setTempoClasses (1, 3);
        pattern->appendExpressionPoint (new QBSequencedPoint (2, 50, 100));
        pattern->setSpareNumber (9);
        pattern->appendTag (&tag);
        pattern->setSpareFraction (f (2, 3));
        pattern->setBinaryName ("Binary");
        pattern->setPlayWindow (f (25075));
        // Kinds 0, 1, 2 and 4 are set; kind 4 uses symbols[3] ("Four") and kind 3 is left unset.
        for (unsigned kind : { 0u, 1u, 2u, 4u })
            pattern->setSymbol (kind, &symbols[kind == 4 ? 3 : kind]);
        // Element 1 is the only element given a stored change; after the read it is the only one
        // with an override, and that override reports a meend.
        pattern->getElement (1)->setJoinAmount (3);
    }

    Pool pool;
    QBMelodicStroke* leaf = nullptr;
    QBRhythmicPattern* pattern = nullptr;
    RWCollectableString tag { "Practice Cycle" };
    RWCollectableString symbols[4] { "Zero", "One", "Two", "Four" };
};

TEST_F (SequenceRoundTrip, KeepsEveryStoredField)
{
    // The leaf is written first, at index 0, so the pattern at index 1 can refer back to it.
    const std::string stored = writeAll ({ leaf, pattern });
    Reading reading ("HV312");
    ReadBack back (stored);
    auto* read = back.at<QBRhythmicPattern> (1);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getName(), "Theka");
    EXPECT_EQ (read->getDescription(), "A theka");
    // The version tag reads back as "HV3000" in this test and in every gate row below.
    EXPECT_EQ (read->getVersionTag(), "HV3000");
    EXPECT_EQ (read->getNumber(), 0);
    EXPECT_TRUE (same (read->getTempo(), f (96)));
    EXPECT_TRUE (same (read->getLength(), f (12)));
    EXPECT_TRUE (same (read->getCurrentLength(), f (6)));
    EXPECT_TRUE (same (read->getWrapAt(), f (4)));
    EXPECT_TRUE (same (read->getViewScale(), f (1, 2)));
    EXPECT_EQ (read->getTempoClassLow(), 1u);
    EXPECT_EQ (read->getTempoClassHigh(), 3u);
    ASSERT_EQ (read->getExpressionPoints().entries(), 1u);
    EXPECT_EQ (read->getSpareNumber(), 9);
    ASSERT_EQ (read->getTags().entries(), 1u);
    EXPECT_EQ (*static_cast<RWCollectableString*> (read->getTags().at (0)), "Practice Cycle");
    EXPECT_NE (read->findTag ("Practice Cycle"), nullptr);
    EXPECT_TRUE (same (read->getSpareFraction(), f (2, 3)));
    EXPECT_EQ (read->getBinaryName(), "Binary");
    EXPECT_TRUE (same (read->getPlayWindow (false), f (25075)));
    EXPECT_EQ (read->getLinkedSequence(), nullptr);
    // Indexed by kind; slot 3 is nullptr because kind 3 was never set.
    const char* texts[] = { "Zero", "One", "Two", nullptr, "Four" };
    for (unsigned kind : { 0u, 1u, 2u, 4u })
    {
        ASSERT_NE (read->getSymbol (kind), nullptr) << kind;
        EXPECT_EQ (*read->getSymbol (kind), texts[kind]);
        EXPECT_EQ (reading.catalogue.getSymbols().entries (kind), 1u) << kind;
    }
    // The catalogue holds one kind-3 entry, although the pattern sets no symbol of kind 3.
    EXPECT_EQ (reading.catalogue.getSymbols().entries (3), 1u);

    ASSERT_EQ (read->elementCount(), 2u);
    auto* readLeaf = back.at<QBMelodicStroke> (0);
    ASSERT_NE (readLeaf, nullptr);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (read->getElement (i)->getItem(), readLeaf);
        EXPECT_EQ (read->getElement (i)->getOwner(), read);
        EXPECT_TRUE (same (read->getElement (i)->getFraction(), pattern->getElement (i)->getFraction()));
    }
    EXPECT_EQ (read->getElement (0)->getOverride(), nullptr);
    ASSERT_NE (read->getElement (1)->getOverride(), nullptr);
    EXPECT_TRUE (read->getElement (1)->getOverride()->hasMeend());
    // Each element lists the sequence with its item.
    EXPECT_EQ (readLeaf->getUsers().entries(), 2u);
}

TEST_F (SequenceRoundTrip, LoopRangesAreReadAndGoWhenTheLoadingCompletes)
{
    pattern->addLoopRange (new QBLoopRange (0, 1, 1, nullptr));
    const std::string stored = writeAll ({ leaf, pattern });
    Reading reading ("HV312");
    ReadBack back (stored);
    auto* read = back.at<QBRhythmicPattern> (1);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getLoopRanges().entries(), 1u);
    // The loop range is read in, then initAfterLoad removes it; the numbers it held read back as
    // 0.
    EXPECT_TRUE (read->initAfterLoad());
    EXPECT_EQ (read->getLoopRanges().entries(), 0u);
    EXPECT_EQ (read->getLoopRangeNumber1 (0), 0);
    EXPECT_EQ (read->getLoopRangeNumber3 (1), 0);
    // The tempo's own class, twice (the description has no directive).
    const auto tempoClass = static_cast<std::uint32_t> (QBPreferences::instance().getTempoClass (f (96)));
    EXPECT_EQ (read->getTempoClassLow(), tempoClass);
    EXPECT_EQ (read->getTempoClassHigh(), tempoClass);
}

// The linked sequence is stored in files of "HV313" on: the writer follows the file being written, the
// reader the file being read, so that the two stay in step.
struct LinkRow
{
    const char* name;
    const char* version;
    // Whether the read pattern is expected to keep its link.
    bool linked;
};

class SequenceLink : public SequenceRoundTrip, public ::testing::WithParamInterface<LinkRow>
{
};

TEST_P (SequenceLink, StoredFromHV313)
{
    QBRhythmicPattern* other = pool.sequence ({ f (1) }, leaf, "Other");
    other->setPlayWindow (f (50100));
    pattern->setLinkedSequence (other);
    std::string stored;
    {
        // The writing scope is closed before the read begins; the file version below is the one
        // the reader sees.
        QBWritingVersionScope writing (GetParam().version);
        // other comes before pattern, so the link refers back to index 1 and the pattern sits at
        // index 2.
        stored = writeAll ({ leaf, other, pattern });
    }
    FileVersion file (GetParam().version);
    Reading reading ("HV312");
    ReadBack back (stored);
    auto* read = back.at<QBRhythmicPattern> (2);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getLinkedSequence(), GetParam().linked ? back.at<QBRhythmicPattern> (1) : nullptr);
    // Asked with true, the play window is the other's 50100 when linked, and -1 otherwise, not the
    // pattern's own 25075.
    EXPECT_TRUE (same (read->getPlayWindow (true), GetParam().linked ? f (50100) : f (-1)));
}

INSTANTIATE_TEST_SUITE_P (Rows, SequenceLink,
                          ::testing::Values (LinkRow { "Components", "HV312", false },
                                             LinkRow { "Composition", "HV313", true },
                                             LinkRow { "Newer", "HV314", true }, LinkRow { "Older", "HV306", false }),
                          RowName());

TEST (SequenceLink, NoWritingContextWritesNoLink)
{
    // Outside any scope the writing version is empty. Nested scopes restore the outer version when
    // they close.
    EXPECT_EQ (QBWritingVersion(), "");
    {
        QBWritingVersionScope outer ("HV313");
        {
            QBWritingVersionScope inner ("HV312");
            EXPECT_EQ (QBWritingVersion(), "HV312");
        }
        EXPECT_EQ (QBWritingVersion(), "HV313");
    }
    EXPECT_EQ (QBWritingVersion(), "");
}

// The fields each catalogue tag holds: the tags just below, at and just above each gate ("HV300", "HV310",
// "HV311").
struct GateRow
{
    const char* tag;
    bool has300;
    bool has310;
    bool has311;
};

struct TagName
{
    std::string operator() (const ::testing::TestParamInfo<GateRow>& row) const
    {
        const std::string tag = row.param.tag;
        // A test name cannot be empty, so the empty tag is named "Empty".
        return tag.empty() ? std::string ("Empty") : tag;
    }
};

class SequenceGates : public ::testing::TestWithParam<GateRow>
{
};

TEST_P (SequenceGates, ReadTheFieldsOfTheCataloguesTag)
{
    const GateRow& row = GetParam();
    Crafted crafted;
    crafted.has300 = row.has300;
    crafted.has310 = row.has310;
    crafted.has311 = row.has311;
    // Newer files store nil in place of the older single tag.
    if (! row.has311)
        crafted.legacyTag = str ("Old Tag");
    Reading reading (row.tag);
    ReadBack back (list ({ crafted.text() }));
    auto* read = back.at<QBRhythmicPattern> (0);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getVersionTag(), "HV3000");
    EXPECT_EQ (read->getNumber(), 5);
    // The kind code 6 comes from the stream, not from the class default of 3.
    EXPECT_EQ (read->getKindCode(), 6);
    EXPECT_TRUE (same (read->getTempo(), f (90)));
    // Missing gated fields fall back to defaults: classes 0, spare number 1, binary name "", spare
    // fraction 1, play window -1.
    EXPECT_EQ (read->getTempoClassLow(), row.has300 ? 2u : 0u);
    EXPECT_EQ (read->getTempoClassHigh(), row.has300 ? 5u : 0u);
    EXPECT_EQ (read->getSpareNumber(), row.has310 ? 7 : 1);
    ASSERT_EQ (read->getTags().entries(), 1u);
    EXPECT_EQ (*static_cast<RWCollectableString*> (read->getTags().at (0)), row.has311 ? "Practice Cycle" : "Old Tag");
    // One kind-3 entry whichever tag is read, whether it came from the tag list or from the legacy
    // tag.
    EXPECT_EQ (reading.catalogue.getSymbols().entries (3), 1u);
    EXPECT_EQ (read->getBinaryName(), row.has311 ? "bin" : "");
    EXPECT_TRUE (same (read->getSpareFraction(), row.has311 ? f (1, 3) : f (1)));
    EXPECT_TRUE (same (read->getPlayWindow (false), row.has311 ? f (3050) : f (-1)));
    ASSERT_NE (read->getSymbol (1), nullptr);
    EXPECT_EQ (*read->getSymbol (1), "S1");
    // The stream stores nil for symbol kind 0, so kind 0 stays empty.
    EXPECT_EQ (read->getSymbol (0), nullptr);
}

INSTANTIATE_TEST_SUITE_P (
    Tags, SequenceGates,
    ::testing::Values (GateRow { "", false, false, false }, GateRow { "HV206", false, false, false },
                       GateRow { "HV299", false, false, false }, GateRow { "HV300", true, false, false },
                       GateRow { "HV3000", true, false, false }, GateRow { "HV301", true, false, false },
                       GateRow { "HV306", true, false, false }, GateRow { "HV309", true, false, false },
                       GateRow { "HV310", true, true, false }, GateRow { "HV311", true, true, true },
                       GateRow { "HV312", true, true, true }, GateRow { "HV313", true, true, true }),
    TagName());

// WrapAt of 0 or below, or stored with a denominator 0, becomes the length.
struct WrapRow
{
    const char* name;
    int numerator;
    unsigned denominator;
    bool repaired;
};

class SequenceWrapAt : public ::testing::TestWithParam<WrapRow>
{
};

TEST_P (SequenceWrapAt, RepairedToTheLength)
{
    Crafted crafted;
    crafted.length = fr (12, 1);
    crafted.wrapAt = fr (GetParam().numerator, GetParam().denominator);
    Reading reading ("HV312");
    // Only output printed during the read is captured; the repair is reported on stdout.
    testing::internal::CaptureStdout();
    ReadBack back (list ({ crafted.text() }));
    const std::string output = testing::internal::GetCapturedStdout();
    auto* read = back.at<QBRhythmicPattern> (0);
    ASSERT_NE (read, nullptr);
    if (GetParam().repaired)
    {
        // The wrap point is reset to the stream's length of 12.
        EXPECT_TRUE (same (read->getWrapAt(), f (12)));
        EXPECT_EQ (output, "rhythm: WrapAt at ZERO!!!\n");
    }
    else
    {
        EXPECT_TRUE (same (read->getWrapAt(), f (GetParam().numerator, GetParam().denominator)));
        EXPECT_EQ (output, "");
    }
}

INSTANTIATE_TEST_SUITE_P (Rows, SequenceWrapAt,
                          ::testing::Values (WrapRow { "DenominatorZero", 16, 0, true }, WrapRow { "Zero", 0, 1, true },
                                             WrapRow { "Negative", -4, 1, true }, WrapRow { "Kept", 6, 4, false }),
                          RowName());

// Damaged streams fail the read, and leave nothing behind.
struct DamageRow
{
    const char* name;
    // The test needs only this text to appear somewhere in the error, not the full message.
    const char* error; // a part of the error's text
    void (*change) (Crafted&);
};

DamageRow damaged (const char* name, const char* error, void (*change) (Crafted&))
{
    // Lambdas without captures convert to the function pointer stored in the row.
    return DamageRow { name, error, change };
}

class SequenceDamage : public ::testing::TestWithParam<DamageRow>
{
};

TEST_P (SequenceDamage, FailsTheRead)
{
    Crafted crafted;
    GetParam().change (crafted);
    Reading reading ("HV312");
    // No text is written on a good read, so a change that still reads produces no match.
    EXPECT_THAT (streamtest::readError (list ({ crafted.text() })), ::testing::HasSubstr (GetParam().error));
}

INSTANTIATE_TEST_SUITE_P (
    Rows, SequenceDamage,
    ::testing::Values (
        damaged ("LengthZero", "length of 0", [] (Crafted& c) { c.length = fr (0, 1); }),
        damaged ("LengthNegative", "length of 0", [] (Crafted& c) { c.length = fr (-16, 1); }),
        damaged ("CurrentLengthZero", "length of 0", [] (Crafted& c) { c.currentLength = fr (0, 1); }),
        damaged ("CurrentLengthNegative", "length of 0", [] (Crafted& c) { c.currentLength = fr (-1, 2); }),
        damaged ("LengthDenominatorZero", "zero denominator", [] (Crafted& c) { c.length = fr (16, 0); }),
        damaged ("ShareZero", "share of 0",
                 [] (Crafted& c) { c.elements = { element (strokeFrame(), 0, fr (0, 1)) }; }),
        damaged ("ShareNegative", "share of 0",
                 [] (Crafted& c) { c.elements = { element (strokeFrame(), 0, fr (-1, 4)) }; }),
        damaged ("NilElement", "nil member", [] (Crafted& c) { c.elements.push_back (nil()); }),
        damaged ("ElementOfAnotherClass", "QBSequencedItem", [] (Crafted& c) { c.elements.push_back (fr (1, 1)); }),
        damaged ("ItemNil", "without an item", [] (Crafted& c) { c.elements = { element (nil(), 0, fr (1, 1)) }; }),
        damaged ("ItemNotAnItem", "QBRhythmicItem",
                 [] (Crafted& c) { c.elements = { element (frame (117, fr (1, 1)), 0, fr (1, 1)) }; }),
        damaged ("IndexPastTheSubSequence", "plays element 1",
                 [] (Crafted& c) {
                     // A default sub-pattern has only element 0, so index 1 is past its end.
                     Crafted sub;
                     c.elements = { element (sub.text(), 1, fr (1, 1)) };
                 }),
        damaged ("OverrideOfAnotherClass", "QBSpecificSequence",
                 [] (Crafted& c) { c.elements = { element (strokeFrame(), 0, fr (1, 1), fr (1, 1)) }; }),
        damaged ("Truncated", "where an int",
                 [] (Crafted& c) {
                     c.has311 = false;
                     c.has310 = false;
                 })),
    RowName());

TEST (SequenceDamage, SharedElementFailsTheRead)
{
    // Two sequences that would own one element.
    // Entries: the list 1, the pattern 2, its name, description and tag 3 to 5, its length 6, its list of
    // elements 7, the first element 8.
    Crafted crafted;
    // The reference's number depends on the entry counts given above. Adding entries before the
    // elements, for example fields in guts(), changes which entry is 8.
    crafted.elements.push_back ("@" + num (8));
    Reading reading ("HV312");
    EXPECT_THAT (streamtest::readError (list ({ crafted.text() })), ::testing::HasSubstr ("two owners"));
}

TEST (SequenceDamage, ReadOutsideACatalogueFails)
{
    // Without a Reading in scope there is no catalogue, so the read reports an error.
    EXPECT_NE (streamtest::readError (list ({ Crafted().text() })), "");
}

TEST (SequenceDamage, IndexInsideTheSubSequenceReads)
{
    Crafted sub;
    // Two halves of a 16-beat sub-pattern; the outer element plays the second half.
    sub.elements = { element (strokeFrame(), 0, fr (1, 2)), element (strokeFrame(), 0, fr (1, 2)) };
    Crafted outer;
    outer.elements = { element (sub.text(), 1, fr (1, 1)) };
    Reading reading ("HV312");
    ReadBack back (list ({ outer.text() }));
    auto* read = back.at<QBRhythmicPattern> (0);
    ASSERT_NE (read, nullptr);
    // Element 1 of the halved sub-pattern gives a start of 9 and a duration of 8.
    EXPECT_TRUE (same (read->getElement (0)->getStart(), f (9)));
    EXPECT_TRUE (same (read->getElement (0)->getDuration(), f (8)));
}

// A cycle: the sequence part, its markers, its start beat.
TEST (CycleStream, MarkersAndStartBeatRoundTrip)
{
    Pool pool;
    QBMelodicStroke* leaf = pool.note ({});
    auto* cycle = pool.sequence<QBRhythmicCycle> ({ f (1) }, leaf, "Teentaal");
    EXPECT_TRUE (cycle->addBar (new QBTali (f (1))));
    EXPECT_TRUE (cycle->addBar (new QBKhali (f (9))));
    EXPECT_TRUE (cycle->addBar (new QBTali (f (13))));
    // 26/2 is 13, a position already held, so the bar is refused.
    EXPECT_FALSE (cycle->addBar (new QBKhali (f (26, 2))));
    cycle->setStartBeat (f (5, 2));
    const std::string stored = writeAll ({ leaf, cycle });
    // The set of three marker frames (tali, khali, tali), then the start beat (line ends and wraps
    // aside).
    std::string lines;
    for (char c : stored)
        if (c != '\r' && ! (c == '\n' && ! lines.empty() && lines.back() == '\n'))
            lines += c;
    const std::string markers =
        streamtest::set ({ frame (117, fr (1, 1)), frame (103, fr (9, 1)), frame (117, fr (13, 1)) });
    EXPECT_NE (lines.find (markers + fr (5, 2)), std::string::npos) << lines;

    Reading reading ("HV312");
    ReadBack back (stored);
    auto* read = back.at<QBRhythmicCycle> (1);
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isCycle());
    EXPECT_TRUE (same (read->getDisplayStartBeat(), f (5, 2)));
    ASSERT_EQ (read->getBars().entries(), 3u);
    std::vector<std::pair<int, bool>> bars;
    for (RWCollectable* member : read->getBars())
    {
        auto* bar = static_cast<QBBar*> (member);
        // The numerator alone serves as the position, because every position here is whole.
        bars.emplace_back (bar->getPosition().getNumerator(), bar->isKhali());
    }
    EXPECT_EQ (bars, (std::vector<std::pair<int, bool>> { { 1, false }, { 9, true }, { 13, false } }));
}

TEST (CycleStream, MarkerAtAPositionHeldAlreadyIsDropped)
{
    Crafted crafted;
    // 6/2 is the position 3 already held by the tali, so that khali is dropped; the khali at 9
    // stays.
    const std::string bars = set ({ frame (117, fr (3, 1)), frame (103, fr (6, 2)), frame (103, fr (9, 1)) });
    Reading reading ("HV312");
    // A cycle frame is a pattern's guts followed by its bar set and its start beat.
    ReadBack back (list ({ frame (105, crafted.guts() + bars + fr (0, 1)) }));
    auto* read = back.at<QBRhythmicCycle> (0);
    ASSERT_NE (read, nullptr);
    ASSERT_EQ (read->getBars().entries(), 2u);
    EXPECT_FALSE (static_cast<QBBar*> (*read->getBars().begin())->isKhali());
}

TEST (CycleStream, MarkerOfAnotherClassFailsTheRead)
{
    Crafted crafted;
    Reading reading ("HV312");
    // The bar set holds a fraction instead of a bar.
    EXPECT_NE (streamtest::readError (list ({ frame (105, crafted.guts() + set ({ fr (3, 1) }) + fr (0, 1)) })), "");
}

TEST (CycleStream, CopyOwnsItsMarkers)
{
    Pool pool;
    QBMelodicStroke* leaf = pool.note ({});
    auto* source = new QBRhythmicCycle;
    source->appendElement (new QBSequencedItem (leaf, 0, f (1), source));
    source->addBar (new QBTali (f (1)));
    source->addBar (new QBKhali (f (9)));
    std::unique_ptr<QBRhythmicItem> copy (source->clone());
    // The source is deleted before the copy is checked, so the copy's bars must still be valid on
    // their own.
    delete source;
    auto* cycle = dynamic_cast<QBRhythmicCycle*> (copy.get());
    ASSERT_NE (cycle, nullptr);
    ASSERT_EQ (cycle->getBars().entries(), 2u);
    for (RWCollectable* member : cycle->getBars())
        EXPECT_NE (static_cast<QBBar*> (member)->getName(), "");
    // The copy's element lists the copy with the item; the source has left.
    ASSERT_EQ (leaf->getUsers().entries(), 1u);
    EXPECT_EQ (leaf->getUsers().at (0), cycle);
}

TEST (KindCodes, CyclesAndPatternsByNumber)
{
    QBRhythmicCycle cycle;
    QBRhythmicPattern pattern;
    EXPECT_EQ (cycle.getKindCode(), 4);
    EXPECT_EQ (pattern.getKindCode(), 3);
    EXPECT_TRUE (cycle.isCycle());
    EXPECT_FALSE (pattern.isCycle());
    // A stream gives the number; the writer writes 0.
    Crafted crafted;
    Reading reading ("HV312");
    ReadBack back (list ({ frame (105, crafted.guts() + set ({}) + fr (0, 1)), crafted.text() }));
    ASSERT_NE (back.at<QBRhythmicCycle> (0), nullptr);
    // Read from a stream, the cycle takes code 7 and the pattern code 6.
    EXPECT_EQ (back.at<QBRhythmicCycle> (0)->getKindCode(), 7);
    EXPECT_EQ (back.at<QBRhythmicPattern> (1)->getKindCode(), 6);
    // Rewritten and read back, the writer's 0 gives the cycle its default code 4 again.
    const std::string rewritten = writeAll ({ back.at<QBRhythmicCycle> (0) });
    Reading again ("HV312");
    ReadBack second (rewritten);
    EXPECT_EQ (second.at<QBRhythmicCycle> (0)->getKindCode(), 4);
}

} // namespace
