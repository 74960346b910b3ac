// Elements of a sequence: times within their item, labels, the stored form, and what deleting them does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/QBRootFolder.h"
#include "support/engine/CatalogueTestSupport.h"
#include "support/engine/RhythmTestSupport.h"
#include "midi/ZYMidiSequence.h"
#include "ornaments/QBSpecificSequence.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

using namespace rhythmtest;
using streamtest::frame;
using streamtest::list;
using streamtest::nil;
using streamtest::num;

TEST (ElementTimes, WithinASubSequence)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 });
    auto* sub = pool.sequence ({ f (1, 4), f (1, 4), f (1, 2) }, leaf, "Sub");
    sub->setCurrentLength (f (8));
    // Element 2 of the sub sequence, placed from beat 1. Its start is 1 plus the shares before it
    // times the length, 1 + (1/4 + 1/4) * 8 = 5. Its duration is its own share times the length,
    // 1/2 * 8 = 4.
    QBSequencedItem element (sub, 2, f (1), nullptr);
    EXPECT_TRUE (same (element.computeStart(), f (5))) << text (element.computeStart());
    EXPECT_TRUE (same (element.computeDuration(), f (4))) << text (element.computeDuration());
    // Element 0 has no shares before it, so it starts at the given beat 1 and lasts 1/4 * 8 = 2.
    QBSequencedItem first (sub, 0, f (1), nullptr);
    EXPECT_TRUE (same (first.computeStart(), f (1)));
    EXPECT_TRUE (same (first.computeDuration(), f (2)));
    // A stroke has no elements: one beat from beat 1.
    QBSequencedItem ofStroke (leaf, 0, f (1), nullptr);
    EXPECT_TRUE (same (ofStroke.computeStart(), f (1)));
    EXPECT_TRUE (same (ofStroke.computeDuration(), f (1)));
}

// A read element playing element i of a sequence read before it starts at the sum of the shares before
// element i, whatever the order in which the elements ask.
TEST (ElementTimes, ReadElementsStartAtTheSumOfTheSharesBeforeThem)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 });
    auto* theka = pool.add (new QBRhythmicPattern);
    theka->setName ("Theka");
    auto* echo = pool.add (new QBRhythmicPattern);
    echo->setName ("Echo");
    // Because 17 and 40 share no factor, (i * 17) % 40 visits each index 0..39 exactly once, in
    // scrambled order: 0, 17, 34, 11, … So the echo elements ask for theka's elements out of
    // order. Theka's shares vary as (1 + i % 5) / (4 + i % 7) and do not sum to 1.
    for (unsigned i = 0; i < 40; ++i)
    {
        theka->appendElement (new QBSequencedItem (leaf, 0, f (1 + static_cast<int> (i % 5), 4 + i % 7), theka));
        echo->appendElement (new QBSequencedItem (theka, (i * 17) % 40, f (1, 40), echo));
    }
    theka->setLength (f (40));
    // The write order fixes the read-back positions: leaf 0, theka 1, echo 2.
    const std::string stored = writeAll ({ leaf, theka, echo });

    Reading reading ("HV312");
    ReadBack back (stored);
    const auto* readTheka = back.at<QBRhythmicPattern> (1);
    const auto* readEcho = back.at<QBRhythmicPattern> (2);
    ASSERT_NE (readTheka, nullptr);
    ASSERT_NE (readEcho, nullptr);
    ASSERT_EQ (readEcho->elementCount(), 40u);
    for (std::size_t i = 0; i < 40; ++i)
    {
        const QBSequencedItem* element = readEcho->getElement (i);
        GTFraction before;
        // Sums the shares of theka's elements before the one this echo element plays. The stored
        // start must equal that sum times theka's length 40, offset by beat 1.
        for (unsigned j = 0; j < element->getIndex(); ++j)
            before += readTheka->getElement (j)->getFraction();
        EXPECT_TRUE (same (element->getStart(), before * f (40) + f (1))) << i << ": " << text (element->getStart());
    }
}

TEST (ElementLabel, NameInAngleBracketsWithoutTrailingBlank)
{
    Pool pool;
    auto* leaf = pool.add (new QBMelodicStroke);
    leaf->setName ("Dha");
    QBSequencedItem element (leaf, 0, f (1), nullptr);
    // The name is wrapped in angle brackets, and nothing follows the closing bracket when the
    // stroke adds no strokes text.
    EXPECT_EQ (element.getLabel(), "<Dha>");
}

TEST (ElementLabel, NameAfterTheLastColonOfTheFullName)
{
    cattest::Library library (false, "Tabla");
    auto* leaf = cattest::place (library.catalogue, library.root, new QBMelodicStroke);
    leaf->setName ("Tin");
    // Placing the stroke in the catalogue's root folder prefixes its full name with the root's
    // name. The label keeps only the part after the last colon.
    ASSERT_EQ (leaf->getFullName(), "Tabla:Tin");
    QBSequencedItem element (leaf, 0, f (1), nullptr);
    EXPECT_EQ (element.getLabel(), "<Tin>");
}

TEST (ElementLabel, StrokesTextFollowsTheName)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 }, "Sa");
    QBSequencedItem element (leaf, 0, f (1), nullptr);
    const RWCString strokes = leaf->getStrokes().getStrokesText();
    ASSERT_FALSE (strokes.isNull());
    // The label is "<Sa>" directly followed by the stroke's strokes text, with trailing blanks
    // stripped.
    EXPECT_EQ (element.getLabel(), ("<Sa>" + strokes).strip (RWCString::trailing));
}

TEST (ElementLabel, LongLabelsAreCutTo159EndingInDots)
{
    Pool pool;
    auto* leaf = pool.add (new QBMelodicStroke);
    leaf->setName (RWCString ('x', 200));
    QBSequencedItem element (leaf, 0, f (1), nullptr);
    const RWCString label = element.getLabel();
    // A 200-character name would make a 202-character label. It is cut to 159 characters, and the
    // last three are replaced by "...".
    EXPECT_EQ (label.length(), 159u);
    EXPECT_EQ (label.subString (156, 3), "...");
    EXPECT_EQ (label.subString (0, 4), "<xxx");
    // 159 exactly is kept.
    leaf->setName (RWCString ('y', 157));
    EXPECT_EQ (element.getLabel().length(), 159u);
    EXPECT_EQ (element.getLabel().subString (156, 3), "yy>");
}

TEST (ElementStream, RoundTripKeepsItemIndexShareAndOverride)
{
    Pool pool;
    auto* leaf = pool.note ({});
    auto* sub = pool.sequence ({ f (1, 2), f (1, 2) }, leaf, "Sub");
    auto* outer = pool.add (new QBRhythmicPattern);
    outer->appendElement (new QBSequencedItem (sub, 1, f (2, 3), outer));
    outer->appendElement (new QBSequencedItem (leaf, 0, f (1, 3), outer));
    // A nonzero join amount gives element 0 an override, which must survive the round trip.
    // Element 1 gets none and must read back with a null override.
    outer->getElement (0)->setJoinAmount (-2);
    // Read-back positions follow the write order: leaf 0, sub 1, outer 2.
    const std::string stored = writeAll ({ leaf, sub, outer });
    Reading reading ("HV312");
    ReadBack back (stored);
    auto* read = back.at<QBRhythmicPattern> (2);
    ASSERT_NE (read, nullptr);
    ASSERT_EQ (read->elementCount(), 2u);
    EXPECT_EQ (read->getElement (0)->getItem(), back.at<QBRhythmicPattern> (1));
    EXPECT_EQ (read->getElement (0)->getIndex(), 1u);
    EXPECT_TRUE (same (read->getElement (0)->getFraction(), f (2, 3)));
    ASSERT_NE (read->getElement (0)->getOverride(), nullptr);
    EXPECT_EQ (read->getElement (0)->getOverride()->getMeendAmount(), -2);
    EXPECT_EQ (read->getElement (1)->getItem(), back.at<QBMelodicStroke> (0));
    EXPECT_EQ (read->getElement (1)->getOverride(), nullptr);
    // Start and duration are checked on the read element through getStart and getDuration rather
    // than computeStart and computeDuration.
    EXPECT_TRUE (same (read->getElement (0)->getStart(), f (9)));
    EXPECT_TRUE (same (read->getElement (0)->getDuration(), f (8)));
    // Under "HV312" no legacy join is stored, so none is read.
    EXPECT_EQ (read->getElement (1)->getLegacyJoin(), nullptr);
}

// The legacy join reference is stored only by multi-root catalogues older than "HV300".
struct JoinGateRow
{
    // The row's test name, used by RowName().
    const char* name;
    // Passed to Reading. A single-root catalogue never reads a join, whatever the tag.
    bool singleRoot;
    const char* tag;
    // Whether the hand-built element carries a trailing reference, and so whether the read element
    // must end up with a legacy join.
    bool hasJoin;
};

class ElementJoinGate : public ::testing::TestWithParam<JoinGateRow>
{
};

TEST_P (ElementJoinGate, ReadOnlyWhenStored)
{
    const JoinGateRow& row = GetParam();
    std::string stroke;
    {
        Pool pool;
        stroke = streamtest::write (pool.note ({}, "Dha"));
    }
    // A stored element built by hand: the written stroke, index 0, a frame holding two numbers, a
    // nil, and, only in rows with a join, a trailing reference to object 1.
    const std::string element = frame (111, stroke + num (0) + frame (40, num (1) + num (1)) + nil()
                                                + (row.hasJoin ? streamtest::ref (1) : ""));
    Reading reading (row.tag, row.singleRoot);
    ReadBack back (list ({ element }));
    auto* read = back.at<QBSequencedItem> (0);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getLegacyJoin() != nullptr, row.hasJoin);
    // Whether or not the join is read, the element's item must still come back as the melodic
    // stroke.
    EXPECT_NE (dynamic_cast<QBMelodicStroke*> (read->getItem()), nullptr);
}

// The gate sits between "HV299" and "HV300" for multi-root catalogues. An empty tag is treated
// like an old one and reads the join.
INSTANTIATE_TEST_SUITE_P (Rows, ElementJoinGate,
                          ::testing::Values (JoinGateRow { "MultiRootOld", false, "HV206", true },
                                             JoinGateRow { "MultiRootJustBelow", false, "HV299", true },
                                             JoinGateRow { "MultiRootCurrent", false, "HV300", false },
                                             JoinGateRow { "MultiRootJustAbove", false, "HV301", false },
                                             JoinGateRow { "SingleRootOld", true, "HV206", false },
                                             JoinGateRow { "SingleRootCurrent", true, "HV312", false },
                                             JoinGateRow { "MultiRootEmptyTag", false, "", true }),
                          RowName());

TEST (ElementStream, ReadOutsideACatalogueFails)
{
    std::string stroke;
    {
        Pool pool;
        stroke = streamtest::write (pool.note ({}, "Dha"));
    }
    // The same element form read without a Reading scope must report a non-empty error.
    EXPECT_NE (streamtest::readError (list ({ frame (111, stroke + num (0) + frame (40, num (1) + num (1)) + nil()) })),
               "");
}

// Scheduling: the glide runs from the element's start to the next element's start on the strokes' time
// line (the track's meend renderer stops it 28 ticks short and steps it in fours).
struct GlideRow
{
    const char* name;
    // Chooses the patch through setPatchKeys. The rows use only 50 and 0.
    std::int16_t program; // 50 bends pitch, 0 does not
    bool strike;
    // The glide-allowed argument given to schedule.
    bool glideAllowed;
    // The element's join amount. 0 means no meend.
    int amount;
    // The expected result: pitch-wheel events, or no events at all.
    bool glides;
};

class ElementGlide : public ::testing::TestWithParam<GlideRow>
{
};

TEST_P (ElementGlide, FromTheElementStartToTheNext)
{
    const GlideRow& row = GetParam();
    Pool pool;
    // Element 0 takes 1/16 of the pattern. The glide is scheduled from element 0 toward element 1.
    auto* pattern = pool.sequence ({ f (1, 16), f (15, 16) }, pool.note ({}));
    pattern->getElement (0)->setJoinAmount (row.amount);
    ZYMidiSequence output;
    QBInstrumentTrack track;
    track.setOutput (&output);
    track.setPatchKeys (108, 0, row.program);
    pattern->getElement (0)->schedule (&track, f (16), f (1), f (1), f (1, 4), 0, 0, row.strike, row.glideAllowed);
    const juce::MidiMessageSequence& events = output.getEvents();
    // Every non-gliding row must produce no events at all, not merely no pitch bends.
    if (! row.glides)
    {
        EXPECT_EQ (events.getNumEvents(), 0);
        return;
    }
    ASSERT_GT (events.getNumEvents(), 1);
    for (int i = 0; i < events.getNumEvents(); ++i)
        EXPECT_TRUE (events.getEventPointer (i)->message.isPitchWheel());
    EXPECT_EQ (events.getStartTime(), 9600.0);
    EXPECT_GT (events.getEndTime(), 10000.0);
    // The end may pass 10080 - 28 by at most one step of 4, so it lies in (10000, 10056].
    EXPECT_LE (events.getEndTime(), 10080.0 - 28 + 4);
}

INSTANTIATE_TEST_SUITE_P (Rows, ElementGlide,
                          ::testing::Values (GlideRow { "StrikeFalseStillGlides", 50, false, true, 2, true },
                                             GlideRow { "Struck", 50, true, true, -3, true },
                                             GlideRow { "NotAllowed", 50, false, false, 2, false },
                                             GlideRow { "PatchWithoutPitchBend", 0, false, true, 2, false },
                                             GlideRow { "NoMeend", 50, false, true, 0, false }),
                          RowName());

// Each element registers once as a user of its item, even when two elements share the same item.
TEST (ElementLifetime, LeavesItsItemsUsers)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 });
    auto* pattern = new QBRhythmicPattern;
    pattern->appendElement (new QBSequencedItem (leaf, 0, f (1, 2), pattern));
    pattern->appendElement (new QBSequencedItem (leaf, 0, f (1, 2), pattern));
    EXPECT_EQ (leaf->getUsers().entries(), 2u);
    // Removing an element drops its registration right away, and deleting the pattern drops the
    // remaining one.
    pattern->removeElementAt (0);
    EXPECT_EQ (leaf->getUsers().entries(), 1u);
    delete pattern;
    EXPECT_EQ (leaf->getUsers().entries(), 0u);
}

// The leaf is gone before the pattern is deleted. The element's destructor must not reach the
// deleted leaf while the clearing scope is alive, and the test passes if that delete returns.
TEST (ElementLifetime, WithTheClearingFlagTheItemIsNotTouched)
{
    auto* leaf = new QBMelodicStroke;
    auto* pattern = new QBRhythmicPattern;
    pattern->appendElement (new QBSequencedItem (leaf, 0, f (1), pattern));
    delete leaf;
    QBClearingScope clearing;
    delete pattern;
}

} // namespace
