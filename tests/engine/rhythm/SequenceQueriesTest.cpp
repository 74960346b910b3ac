// What a sequence answers about its elements: positions, texts and marks, rhythm, runs, the directive of
// the description, legacy joins, copies, and chains of items that lead back to themselves.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "support/engine/CatalogueTestSupport.h"
#include "support/engine/RhythmTestSupport.h"
#include "rw/RWBoundsError.h"
#include "settings/QBPreferences.h"
#include "loops/QBLoopRange.h"
#include "loops/QBSequencedPoint.h"
#include "ornaments/QBSpecificSequence.h"

namespace
{

using namespace rhythmtest;

// One lookup case: the position asked, the element index expected and the start the call must
// write back through its second argument.
struct PositionRow
{
    const char* name;
    GTFraction position;
    std::size_t index;
    GTFraction start;
};

class ElementAtPosition : public ::testing::TestWithParam<PositionRow>
{
};

// The shares 1/4, 1/4 and 1/2 start the elements at 0, 1/4 and 1/2, with the end at 1. start is
// seeded with 7 so every row shows the call overwrites it: a position inside an element, such as
// 3/4, gives that element, 2, and its start 1/2, while a position at or past the end gives the
// count, 3, and the end, 1.
TEST_P (ElementAtPosition, OnQuarterQuarterHalf)
{
    Pool pool;
    auto* pattern = pool.sequence ({ f (1, 4), f (1, 4), f (1, 2) }, pool.note ({ 60 }));
    GTFraction start (7, 1);
    EXPECT_EQ (pattern->elementIndexAtPosition (GetParam().position, start), GetParam().index);
    EXPECT_TRUE (same (start, GetParam().start)) << text (start);
}

INSTANTIATE_TEST_SUITE_P (Rows, ElementAtPosition,
                          ::testing::Values (PositionRow { "Zero", f (0), 0, f (0) },
                                             PositionRow { "SecondStart", f (1, 4), 1, f (1, 4) },
                                             PositionRow { "Half", f (1, 2), 2, f (1, 2) },
                                             PositionRow { "InsideLast", f (3, 4), 2, f (1, 2) },
                                             PositionRow { "End", f (1), 3, f (1) },
                                             PositionRow { "PastTheEnd", f (2), 3, f (1) }),
                          RowName());

struct BeatRow
{
    const char* name;
    GTFraction beat;
    std::size_t index;
};

class ElementAtBeat : public ::testing::TestWithParam<BeatRow>
{
};

// Beats count from 1 at sixteen to the whole, so the shares cover beats 1 to 4, 5 to 8 and 9 to
// 16: beat 5 starts at 4/16 = 1/4 and falls in element 1, beat 9 in element 2, and beat 17, at 1,
// is past the end and gives the count 3.
TEST_P (ElementAtBeat, OfSixteenBeats)
{
    Pool pool;
    auto* pattern = pool.sequence ({ f (1, 4), f (1, 4), f (1, 2) }, pool.note ({ 60 }));
    EXPECT_EQ (pattern->elementIndexAtBeat (GetParam().beat), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P (Rows, ElementAtBeat,
                          ::testing::Values (BeatRow { "First", f (1), 0 }, BeatRow { "Four", f (4), 0 },
                                             BeatRow { "Five", f (5), 1 }, BeatRow { "Nine", f (9), 2 },
                                             BeatRow { "Seventeen", f (17), 3 }),
                          RowName());

// sumFractions(n) adds the first n shares, 0 for none and 1/2 + 1/2 = 1 for two. Normalising
// divides each share by the total 2, so 1/2 becomes 1/4 and 1 becomes 1/2, and the total becomes
// 1.
TEST (SequenceShares, SumsAndNormalising)
{
    Pool pool;
    auto* pattern = pool.sequence ({ f (1, 2), f (1, 2), f (1) }, pool.note ({ 60 }));
    EXPECT_TRUE (same (pattern->sumFractions (0), f (0)));
    EXPECT_TRUE (same (pattern->sumFractions (2), f (1)));
    EXPECT_TRUE (same (pattern->totalFraction(), f (2)));
    pattern->normalizeElementFractions();
    EXPECT_TRUE (same (pattern->getElement (0)->getFraction(), f (1, 4)));
    EXPECT_TRUE (same (pattern->getElement (2)->getFraction(), f (1, 2)));
    EXPECT_TRUE (same (pattern->totalFraction(), f (1)));
}

// The shares 1/2 and -1/2 total zero, and with that total no share is divided, so both stay as
// they were; an empty sequence also normalises without a fault.
TEST (SequenceShares, NormalisingATotalOfZeroChangesNothing)
{
    Pool pool;
    auto* pattern = pool.sequence ({ f (1, 2), f (-1, 2) }, pool.note ({ 60 }));
    pattern->normalizeElementFractions();
    EXPECT_TRUE (same (pattern->getElement (0)->getFraction(), f (1, 2)));
    EXPECT_TRUE (same (pattern->getElement (1)->getFraction(), f (-1, 2)));
    QBRhythmicPattern empty;
    empty.normalizeElementFractions();
    EXPECT_EQ (empty.elementCount(), 0u);
}

// Element indexes run from 0 to count - 1, while sumFractions takes 0 to count; one past either
// limit throws RWBoundsError.
TEST (SequenceShares, ElementIndexesAreChecked)
{
    Pool pool;
    auto* pattern = pool.sequence ({ f (1) }, pool.note ({ 60 }));
    EXPECT_THROW (pattern->getElement (1), RWBoundsError);
    EXPECT_THROW (pattern->removeElementAt (1), RWBoundsError);
    EXPECT_THROW (pattern->sumFractions (2), RWBoundsError);
    pattern->removeElementAt (0);
    EXPECT_EQ (pattern->elementCount(), 0u);
}

// The sum of the shares of elements 0..n-1 as a plain running sum over the elements, in order.
GTFraction runningSum (const QBRhythmicSequence& sequence, std::size_t n)
{
    // Adds the shares one by one on every call, so it is the reference the sequence's own
    // sumFractions must match.
    GTFraction sum;
    for (std::size_t i = 0; i < n; ++i)
        sum += sequence.getElement (i)->getFraction();
    return sum;
}

// The fraction a computation gives, or the error it meets.
template <class Computation>
std::string outcome (Computation computation)
{
    // Fractions and errors both become text, so one EXPECT_EQ can check that two computations
    // agree on a value or on the error message.
    try
    {
        return text (computation());
    }
    catch (const std::exception& error)
    {
        return std::string ("error: ") + error.what();
    }
}

// Every sum from none to one past the last element, asked from the first up, then from the last down.
void expectRunningSums (const QBRhythmicSequence& sequence, const char* after)
{
    const std::size_t count = sequence.elementCount();
    // n goes up to count + 1, so the out-of-range case is compared too: runningSum fails there
    // through getElement's check, and sumFractions must fail with the same message.
    for (std::size_t n = 0; n <= count + 1; ++n)
        EXPECT_EQ (outcome ([&] { return sequence.sumFractions (n); }),
                   outcome ([&] { return runningSum (sequence, n); }))
            << after << ", " << n << " elements";
    // The second pass asks from the largest n down, so the answers must not depend on the order in
    // which sums are asked for.
    for (std::size_t n = count + 2; n-- > 0;)
        EXPECT_EQ (outcome ([&] { return sequence.sumFractions (n); }),
                   outcome ([&] { return runningSum (sequence, n); }))
            << after << ", " << n << " elements";
}

// Every kind of change is followed by a full comparison of all sums: an element appended, a share
// set through the element itself, an element removed inside and at the front, and normalising.
TEST (SequenceShares, SumsFollowEveryChangeOfTheShares)
{
    Pool pool;
    QBMelodicStroke* note = pool.note ({ 60 });
    auto* pattern = pool.sequence ({ f (1, 3), f (1, 6), f (1, 4), f (1, 12), f (1, 8), f (1, 24) }, note);
    expectRunningSums (*pattern, "built");
    pattern->appendElement (new QBSequencedItem (note, 0, f (5, 7), pattern));
    expectRunningSums (*pattern, "appended");
    pattern->getElement (2)->setFraction (f (2, 9));
    expectRunningSums (*pattern, "share changed");
    pattern->removeElementAt (4);
    expectRunningSums (*pattern, "removed");
    pattern->removeElementAt (0);
    expectRunningSums (*pattern, "first removed");
    pattern->normalizeElementFractions();
    expectRunningSums (*pattern, "normalised");
    EXPECT_TRUE (same (pattern->totalFraction(), f (1)));
}

// Shares of 1 over the primes up to 37: from the tenth on the sum's denominator does not fit 32 bits.
TEST (SequenceShares, ASumThatDoesNotFitMeetsTheRunningSumsError)
{
    Pool pool;
    auto* pattern = pool.sequence ({ f (1, 2), f (1, 3), f (1, 5), f (1, 7), f (1, 11), f (1, 13), f (1, 17), f (1, 19),
                                     f (1, 23), f (1, 29), f (1, 31), f (1, 37) },
                                   pool.note ({ 60 }));
    // The sum of 1/p over the first nine primes has denominator 2·3·5·7·11·13·17·19·23 =
    // 223092870, which fits in 32 bits; adding 1/29 makes it 6469693230, which does not, so the
    // tenth running sum is the first to fail.
    ASSERT_EQ (outcome ([&] { return runningSum (*pattern, 9); }).rfind ("error", 0), std::string::npos);
    ASSERT_EQ (outcome ([&] { return runningSum (*pattern, 10); }).rfind ("error", 0), 0u);
    // sumFractions must then fail at exactly the sums where runningSum fails, with the same
    // message.
    expectRunningSums (*pattern, "primes");

    // An element playing each element of it starts where the running sum puts it, or fails as it does.
    pattern->setCurrentLength (f (4));
    // With the length set to 4, the element playing element i must compute its start as the
    // running sum before i times 4 plus 1, so element 1 starts at 1/2·4 + 1 = 3; from element 10
    // on both sides must meet the same error.
    for (unsigned i = 0; i < pattern->elementCount(); ++i)
    {
        const QBSequencedItem element (pattern, i, f (1), nullptr);
        EXPECT_EQ (outcome ([&] { return element.computeStart(); }),
                   outcome ([&] { return runningSum (*pattern, i) * f (4) + f (1); }))
            << i;
    }
}

// The "#T:" directive of a description, taken out by initAfterLoad.
struct DirectiveRow
{
    const char* name;
    const char* description;
    int low; // -1: the tempo's class
    int high;
    // The description that remains once the directive is taken out.
    const char* left;
};

class Directive : public ::testing::TestWithParam<DirectiveRow>
{
};

// The tempo is set to 200, so rows without a directive expect the class the preferences give for
// 200; in every row the loop range added beforehand is gone after initAfterLoad.
TEST_P (Directive, SetsTheTempoClasses)
{
    Pool pool;
    auto* pattern = pool.sequence ({ f (1) }, pool.note ({ 60 }));
    pattern->setTempo (f (200));
    pattern->setDescription (GetParam().description);
    pattern->addLoopRange (new QBLoopRange (0, 3, 1, nullptr));
    EXPECT_EQ (pattern->getLoopRangeNumber1 (2), 0);
    EXPECT_TRUE (pattern->initAfterLoad());
    const auto tempoClass = static_cast<std::uint32_t> (QBPreferences::instance().getTempoClass (f (200)));
    const auto expect = [tempoClass] (int value) {
        return value < 0 ? tempoClass : static_cast<std::uint32_t> (value);
    };
    EXPECT_EQ (pattern->getTempoClassLow(), expect (GetParam().low));
    EXPECT_EQ (pattern->getTempoClassHigh(), expect (GetParam().high));
    EXPECT_EQ (pattern->getDescription(), GetParam().left);
    EXPECT_EQ (pattern->getLoopRanges().entries(), 0u);
}

// Only an upper-case "#T:" is read, and the four-character "#T:2" is left whole. The characters at
// offsets 3 and 5 give the low and high class whatever stands between them, so "#T:123" gives 1
// and 3 and leaves nothing, a letter gives 0, and everything after offset 5 is kept, including its
// leading space.
INSTANTIATE_TEST_SUITE_P (Rows, Directive,
                          ::testing::Values (DirectiveRow { "ClassesAndTitle", "#T:1-5 word", 1, 5, " word" },
                                             DirectiveRow { "OneDigitOnly", "#T:2", -1, -1, "#T:2" },
                                             DirectiveRow { "ExactlySix", "#T:123", 1, 3, "" },
                                             DirectiveRow { "LetterGivesZero", "#T:1-a word", 1, 0, " word" },
                                             DirectiveRow { "NoDirective", "Teentaal", -1, -1, "Teentaal" },
                                             DirectiveRow { "LowerCase", "#t:1-5 word", -1, -1, "#t:1-5 word" }),
                          RowName());

// Marks of a four-element sequence whose element 3 glides.
TEST (ElementMarks, MeendStartsOnTheGlidingElementAndEndsOnTheNext)
{
    // Element 3 glides, so it carries the meend start; being the last element, its meend ends on
    // element 0 after wrapping round, and element 1 gets no marks.
    Pool pool;
    auto* pattern = pool.sequence ({ f (1, 4), f (1, 4), f (1, 4), f (1, 4) }, pool.note ({ 60 }));
    pattern->getElement (3)->setJoinAmount (2);
    EXPECT_EQ (pattern->getElementMarks (3), QBPreferences::getMeendStartCode());
    EXPECT_EQ (pattern->getElementMarks (0), QBPreferences::getMeendEndCode());
    EXPECT_EQ (pattern->getElementMarks (1), "");
    // The leaf's marks come first.
    auto* upper = pool.note ({ 76 });
    auto* outer = pool.sequence ({ f (1, 2), f (1, 2) }, upper);
    outer->getElement (0)->setJoinAmount (-1);
    EXPECT_EQ (outer->getElementMarks (0), "11{02{");
    EXPECT_EQ (outer->getElementMarks (1), "11{03{");
}

// The outer elements play elements 0 and 1 of inner, so getElementOverride(1) answers the override
// of inner's element 1, the one with the join. The marks follow that override: element 1 gets the
// gliding element's marks and element 0, the next one after wrapping, the ending ones.
TEST (ElementMarks, ASubSequencesOverrideCounts)
{
    Pool pool;
    auto* inner = pool.sequence ({ f (1, 2), f (1, 2) }, pool.note ({ 60 }), "Inner");
    inner->getElement (1)->setJoinAmount (3);
    auto* outer = pool.add (new QBRhythmicPattern);
    outer->appendElement (new QBSequencedItem (inner, 0, f (1, 2), outer));
    outer->appendElement (new QBSequencedItem (inner, 1, f (1, 2), outer));
    EXPECT_EQ (outer->getElementOverride (1), inner->getElement (1)->getOverride());
    EXPECT_EQ (outer->getElementMarks (1), "02{");
    EXPECT_EQ (outer->getElementMarks (0), "03{");
}

// An element's name, glyphs, item and strokes come from the leaf it plays, and still do through a
// nested sequence: outer's only element plays pattern, yet its item and name are those of leaf.
TEST (ElementTexts, OverrideNamesWinOverTheItems)
{
    Pool pool;
    auto* leaf = pool.note ({ 62 });
    leaf->setNameText ("Dha");
    leaf->setGlyphText ("dha");
    auto* pattern = pool.sequence ({ f (1, 2), f (1, 2) }, leaf);
    EXPECT_EQ (pattern->getElementName (0), "Dha");
    EXPECT_EQ (pattern->getElementGlyphs (1), "dha");
    EXPECT_EQ (pattern->getElementItem (0), leaf);
    EXPECT_EQ (pattern->getElementStrokes (1), &leaf->getStrokes());
    auto* outer = pool.sequence ({ f (1) }, pattern, "Outer");
    EXPECT_EQ (outer->getElementItem (0), leaf);
    EXPECT_EQ (outer->getElementName (0), "Dha");
}

// A sequence whose element plays, through others, the sequence itself.
TEST (CyclicItems, QueriesStopAndAnswerNothing)
{
    Pool pool;
    auto* a = pool.add (new QBRhythmicPattern);
    auto* b = pool.add (new QBRhythmicPattern);
    a->appendElement (new QBSequencedItem (b, 0, f (1), a));
    b->appendElement (new QBSequencedItem (a, 0, f (1), b));
    EXPECT_EQ (a->getElementItem (0), nullptr);
    EXPECT_EQ (a->getElementName (0), "");
    EXPECT_EQ (a->getElementGlyphs (0), "");
    EXPECT_EQ (a->getElementMarks (0), "");
    EXPECT_EQ (a->getElementStrokes (0), nullptr);
    EXPECT_EQ (a->getElementOverride (0), nullptr);
    EXPECT_EQ (a->getElementLabel (0), "<Item>");
}

TEST (NullItem, SkippedInTextsAndShownAsUnknownInTheLabel)
{
    // An element with no item gets the label "<?>", apart from the cyclic case's "<Item>".
    Pool pool;
    auto* pattern = pool.add (new QBRhythmicPattern);
    pattern->appendElement (new QBSequencedItem (nullptr, 0, f (1), pattern));
    EXPECT_EQ (pattern->getElementItem (0), nullptr);
    EXPECT_EQ (pattern->getElementName (0), "");
    EXPECT_EQ (pattern->getElementStrokes (0), nullptr);
    EXPECT_EQ (pattern->getElementLabel (0), "<?>");
    EXPECT_FALSE (pattern->usesItem (pool.note ({ 60 })));
}

// Shares are compared in order for as many elements as the asking sequence has, and the other must
// have at least that many: a matches b despite b's extra element, not the shorter c or the
// reordered d, and an empty sequence matches a. Two notes match each other, and a note and a
// sequence never match in either direction.
TEST (SameRhythm, ComparesTheSharesInOrder)
{
    Pool pool;
    auto* a = pool.sequence ({ f (1, 4), f (3, 4) }, pool.note ({ 60 }));
    auto* b = pool.sequence ({ f (1, 4), f (3, 4), f (1) }, pool.note ({ 67 }));
    auto* c = pool.sequence ({ f (1, 4) }, pool.note ({ 60 }));
    auto* d = pool.sequence ({ f (3, 4), f (1, 4) }, pool.note ({ 60 }));
    QBRhythmicPattern empty;
    EXPECT_TRUE (a->hasSameRhythm (b));
    EXPECT_FALSE (a->hasSameRhythm (c));
    EXPECT_FALSE (a->hasSameRhythm (d));
    EXPECT_FALSE (a->hasSameRhythm (pool.note ({ 60 })));
    EXPECT_TRUE (empty.hasSameRhythm (a));
    EXPECT_TRUE (pool.note ({ 60 })->hasSameRhythm (pool.note ({ 61 })));
    EXPECT_FALSE (pool.note ({ 60 })->hasSameRhythm (a));
}

// outer plays sub's elements 0, 1 and 2, then the leaf directly, then sub's 3 and then sub's 0.
// The run around an element spreads over neighbours playing consecutive elements of the same
// sub-sequence: from 1 it covers 0 to 2, element 3 playing the leaf stands alone, and element 4
// does not join 5, whose sub element 0 does not follow 3.
TEST (ConsecutiveRun, ElementsPlayingConsecutiveElementsOfOneSubSequence)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 });
    auto* sub = pool.sequence ({ f (1, 4), f (1, 4), f (1, 4), f (1, 4) }, leaf, "Sub");
    auto* outer = pool.add (new QBRhythmicPattern);
    for (unsigned index : { 0u, 1u, 2u })
        outer->appendElement (new QBSequencedItem (sub, index, f (1, 6), outer));
    outer->appendElement (new QBSequencedItem (leaf, 0, f (1, 6), outer));
    outer->appendElement (new QBSequencedItem (sub, 3, f (1, 6), outer));
    outer->appendElement (new QBSequencedItem (sub, 0, f (1, 6), outer));
    // Seeded with 99 so each call is shown to write both ends.
    std::size_t first = 99;
    std::size_t last = 99;
    outer->findConsecutiveRun (1, first, last);
    EXPECT_EQ (first, 0u);
    EXPECT_EQ (last, 2u);
    outer->findConsecutiveRun (3, first, last);
    EXPECT_EQ (first, 3u);
    EXPECT_EQ (last, 3u);
    outer->findConsecutiveRun (4, first, last);
    EXPECT_EQ (first, 4u);
    EXPECT_EQ (last, 4u);
    // usesItem sees the sub-sequence and the leaf played directly; sub does not use outer, which
    // plays it.
    EXPECT_TRUE (outer->usesItem (sub));
    EXPECT_TRUE (outer->usesItem (leaf));
    EXPECT_FALSE (sub->usesItem (outer));
}

std::string fraction (int n)
{
    // The whole number n written as n over 1, in the same framed form the marker tests use for a
    // position.
    return streamtest::frame (40, streamtest::num (n) + streamtest::num (1));
}

// A melodic stroke without strokes, as the engine's writer stores it.
std::string frame158()
{
    Pool pool;
    return streamtest::write (pool.note ({}, "Dha"));
}

// Legacy joins: the glide goes on the element before the joined one.
struct JoinRow
{
    const char* name;
    std::size_t joined;
    int joinedNote; // -1: none
    int beforeNote;
    std::size_t gliding;
    int amount;
};

class LegacyJoins : public ::testing::TestWithParam<JoinRow>
{
};

TEST_P (LegacyJoins, BecomeAGlideOnTheElementBefore)
{
    const JoinRow& row = GetParam();
    // A multi-root catalogue older than "HV300" stores a join reference after each element.
    std::string elements;
    const std::string stroke = frame158();
    // Three elements with share 1/3; only the row's joined element stores a reference where the
    // others store nil.
    for (std::size_t i = 0; i < 3; ++i)
        elements += streamtest::frame (
            111, stroke + streamtest::num (0) + streamtest::frame (40, streamtest::num (1) + streamtest::num (3))
                     + streamtest::nil() + (i == row.joined ? streamtest::ref (1) : streamtest::nil()));
    std::string guts = streamtest::nil() + streamtest::num (0) + streamtest::str ("Old") + streamtest::str ("")
                       + streamtest::str ("") + fraction (16)
                       + streamtest::frame (32808, streamtest::num (3) + elements) + fraction (16) + fraction (16)
                       + fraction (1);
    guts += streamtest::nil() + streamtest::nil() + streamtest::nil() + streamtest::nil() + streamtest::nil();
    guts += fraction (120) + streamtest::set ({});
    // HV206 is older than HV300, so the reader expects a join reference after each element.
    Reading reading ("HV206", false);
    ReadBack back (streamtest::list ({ streamtest::frame (107, guts) }));
    auto* pattern = back.at<QBRhythmicPattern> (0);
    ASSERT_NE (pattern, nullptr);
    // The element before the joined one wraps round: before element 0 comes the last, element 2.
    const std::size_t before = row.joined == 0 ? 2 : row.joined - 1;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ (pattern->getElement (i)->getLegacyJoin() != nullptr, i == row.joined);
    // The notes are given after the read: strokes of such old files are converted later.
    QBSwarManager::instance().buildTables();
    // A note of -1 leaves the element without strokes; otherwise one stroke for that note is added
    // to the item the element plays.
    auto give = [&] (std::size_t i, int note) {
        if (note >= 0)
            static_cast<QBMelodicStroke*> (pattern->getElement (i)->getItem())
                ->getStrokes()
                .addUnlessEqual (new QBAnyStroke (nullptr, QBSwarManager::instance().swarAt (note), "", 0, 0));
    };
    give (row.joined, row.joinedNote);
    give (before, row.beforeNote);
    // After conversion no element keeps its join reference, and only the gliding element may gain
    // an override.
    pattern->convertLegacyJoins();
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (pattern->getElement (i)->getLegacyJoin(), nullptr);
        const QBSpecificSequence* o = pattern->getElement (i)->getOverride();
        if (i == row.gliding)
        {
            ASSERT_NE (o, nullptr);
            EXPECT_EQ (o->getMeendAmount(), row.amount);
        }
        else
        {
            EXPECT_EQ (o, nullptr) << i;
        }
    }
}

// With both notes given, the meend amount is the joined note minus the note before: 62 - 60 = 2
// going up and 60 - 64 = -4 going down.
INSTANTIATE_TEST_SUITE_P (Rows, LegacyJoins,
                          ::testing::Values (JoinRow { "StepUp", 1, 62, 60, 0, 2 },
                                             JoinRow { "StepDown", 2, 60, 64, 1, -4 },
                                             JoinRow { "FirstWrapsToLast", 0, 62, 60, 2, 2 },
                                             JoinRow { "OnlyBeforeHasANote", 1, -1, 60, 0, 2 },
                                             JoinRow { "OnlyJoinedHasANote", 1, 62, -1, 0, 0 },
                                             JoinRow { "Neither", 1, -1, -1, 0, 0 }),
                          RowName());

// The clone gets new elements owned by the copy but playing the same leaf, its own override and
// expression point, and no loop ranges; the spare number comes back as 1 rather than 5, the binary
// name is kept, the same tag object is found, and the version tag is empty.
TEST (SequenceCopy, DeepCopiesElementsAndPoints)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 });
    auto* source = pool.sequence ({ f (1, 2), f (1, 2) }, leaf);
    source->getElement (1)->setJoinAmount (2);
    source->appendExpressionPoint (new QBSequencedPoint (1, 0, 64));
    source->addLoopRange (new QBLoopRange (0, 1, 1, nullptr));
    source->setSpareNumber (5);
    source->setBinaryName ("bin");
    RWCollectableString tag ("Practice Cycle");
    source->appendTag (&tag);
    std::unique_ptr<QBRhythmicItem> item (source->clone());
    auto* copy = dynamic_cast<QBRhythmicPattern*> (item.get());
    ASSERT_NE (copy, nullptr);
    ASSERT_EQ (copy->elementCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE (copy->getElement (i), source->getElement (i));
        EXPECT_EQ (copy->getElement (i)->getOwner(), copy);
        EXPECT_EQ (copy->getElement (i)->getItem(), leaf);
    }
    ASSERT_NE (copy->getElement (1)->getOverride(), nullptr);
    EXPECT_NE (copy->getElement (1)->getOverride(), source->getElement (1)->getOverride());
    ASSERT_EQ (copy->getExpressionPoints().entries(), 1u);
    EXPECT_NE (copy->getExpressionPoints().at (0), source->getExpressionPoints().at (0));
    EXPECT_EQ (copy->getLoopRanges().entries(), 0u);
    EXPECT_EQ (copy->getSpareNumber(), 1);
    EXPECT_EQ (copy->getBinaryName(), "bin");
    EXPECT_EQ (copy->findTag ("Practice Cycle"), &tag);
    EXPECT_EQ (copy->getVersionTag(), "");
    // The leaf lists each sequence once per element.
    std::size_t bySource = 0;
    std::size_t byCopy = 0;
    for (RWCollectable* user : leaf->getUsers())
    {
        bySource += user == source ? 1 : 0;
        byCopy += user == copy ? 1 : 0;
    }
    EXPECT_EQ (bySource, 2u);
    EXPECT_EQ (byCopy, 2u);
    item.reset();
    EXPECT_EQ (leaf->getUsers().entries(), 2u);
}

TEST (StoragePath, OnlySequencesWithABinaryName)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 });
    auto* pattern = pool.sequence ({ f (1) }, leaf);
    EXPECT_EQ (leaf->getStoragePath(), "");
    EXPECT_EQ (pattern->getStoragePath(), "");
    pattern->setBinaryName ("Teentaal.bin");
    EXPECT_EQ (pattern->getStoragePath(), QBPreferences::instance().getBinariesFolder() + "\\" + "Teentaal.bin");
}

TEST (PlayWindow, OwnOrTheLinkedSequences)
{
    Pool pool;
    auto* leaf = pool.note ({ 60 });
    auto* pattern = pool.sequence ({ f (1) }, leaf);
    auto* linked = pool.sequence ({ f (1) }, leaf);
    pattern->setPlayWindow (f (1050));
    EXPECT_TRUE (same (pattern->getPlayWindow (false), f (1050)));
    EXPECT_TRUE (same (pattern->getPlayWindow (true), f (-1)));
    linked->setPlayWindow (f (25075));
    pattern->setLinkedSequence (linked);
    EXPECT_TRUE (same (pattern->getPlayWindow (true), f (25075)));
}

} // namespace

namespace
{

// A sequence copied into another catalogue takes the items its elements play along, to the same folder
// path there, and its symbols are interned there.
TEST (SequenceRelink, CopyIntoAnotherCatalogueBringsItsItems)
{
    cattest::Library source (true);
    cattest::Library target (true);
    auto* leaf = cattest::place (source.catalogue, source.root, new QBMelodicStroke);
    leaf->setName ("Sa");
    auto* pattern = cattest::place (source.catalogue, source.root, new QBRhythmicPattern);
    pattern->setName ("Theka");
    pattern->appendElement (new QBSequencedItem (leaf, 0, f (1), pattern));
    pattern->getElement (0)->setJoinAmount (2);
    RWCollectableString* symbol = source.catalogue.getSymbols().intern (1, RWCollectableString ("Teentaal"));
    pattern->setSymbol (1, symbol);

    // Moving into another catalogue's root yields a new object, so the source sequence stays apart
    // from its copy.
    QBRhythmicItem* placed = source.catalogue.moveOrCopyItem (pattern, target.root, "Theka");
    auto* copy = dynamic_cast<QBRhythmicPattern*> (placed);
    ASSERT_NE (copy, nullptr);
    ASSERT_NE (copy, pattern);
    EXPECT_EQ (copy->getFactory(), &target.catalogue);
    // The played leaf is copied as well: it belongs to the target, is found there by its name, and
    // has one user, the copy's only element; the element's index and its meend override carry
    // over.
    QBRhythmicItem* played = copy->getElement (0)->getItem();
    ASSERT_NE (played, nullptr);
    EXPECT_NE (played, leaf);
    EXPECT_EQ (played->getFactory(), &target.catalogue);
    EXPECT_EQ (played->getFullName(), "Sa");
    EXPECT_EQ (target.catalogue.findItem ("Sa"), played);
    EXPECT_EQ (played->getUsers().entries(), 1u);
    EXPECT_EQ (copy->getElement (0)->getIndex(), 0u);
    ASSERT_NE (copy->getElementOverride (0), nullptr);
    EXPECT_TRUE (copy->getElementOverride (0)->hasMeend());
    // The copy's symbol is not the source's string but the target's: interning "Teentaal" in slot
    // 1 of the target again gives back that same object.
    ASSERT_NE (copy->getSymbol (1), nullptr);
    EXPECT_NE (copy->getSymbol (1), symbol);
    EXPECT_EQ (copy->getSymbol (1), target.catalogue.getSymbols().intern (1, RWCollectableString ("Teentaal")));
}

} // namespace
