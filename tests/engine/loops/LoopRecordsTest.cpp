/*
 * Checks how loop ranges, sequenced points and loop sequences are written to the object stream and
 * read back. Each test builds a record, writes it with write and reads the text back with read,
 * then compares fields. Some tests also compare the whole written text with a fixed literal. A
 * sequenced point is read only while a CatalogueBeingRead is open, and its tag chooses which
 * stored layout is expected. Loop sequences are also checked for ordering, equality and hash.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compositions/QBComposition.h"
#include "support/engine/EngineStreamSupport.h"
#include "support/engine/CatalogueBeingRead.h"
#include "loops/QBLoopRange.h"
#include "loops/QBLoopSequence.h"
#include "loops/QBSequencedPoint.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWOrdered.h"

namespace
{

using namespace streamtest;

TEST (LoopRange, TicksAreStoredTwoBeatsLater)
{
    // Start 0, end 1920, enabled 1, no owner. The read-back below has initial start and end of 0,
    // so the initial span does not survive the stream round trip.
    QBLoopRange range (0, 1920, 1, nullptr);
    range.setName ("A b");
    range.setNumbers (-3, 4, 5);
    const std::string text = write (&range);
    // The literal fixes both the field order and the escaping, so any change to how a range writes
    // itself must change this text as well.
    EXPECT_EQ (text, ":321\r\n\\[-3\r\n:32779\r\n\\[3\r\n\"A\\x20b\"\\]@0\r\n5\r\n4\r\n960\r\n\\x001\r\n2880\r\n\\]");

    std::unique_ptr<QBLoopRange> back = read<QBLoopRange> (text);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStart(), 0);
    EXPECT_EQ (back->getEnd(), 1920);
    EXPECT_EQ (back->getEnabled(), 1);
    EXPECT_EQ (back->getInitialStart(), 0);
    EXPECT_EQ (back->getInitialEnd(), 0);
    EXPECT_EQ (back->getName(), RWCString ("A b"));
    EXPECT_EQ (back->getNumber1(), -3);
    EXPECT_EQ (back->getNumber2(), 4);
    EXPECT_EQ (back->getNumber3(), 5u);
    // The range was written with no owner, and the range read back has none either.
    EXPECT_EQ (back->getOwner(), nullptr);
}

TEST (LoopRange, FlagIsOneEscapedCharacter)
{
    // A negative start of -960 checks that signed ticks survive the round trip alongside the
    // one-character flag.
    QBLoopRange range (-960, 0, 0, nullptr);
    range.setFlag ('A');
    std::unique_ptr<QBLoopRange> back = read<QBLoopRange> (write (&range));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getFlag(), 'A');
    EXPECT_EQ (back->getStart(), -960);
}

TEST (LoopRange, CopyKeepsTheInitialSpanAndTheOwner)
{
    QBComposition composition;
    // The constructor sets the initial span from start and end, 480 and 960 here, and copy() keeps
    // it along with the owner pointer, which the stream round trip does not.
    const QBLoopRange range (480, 960, 1, &composition);
    EXPECT_EQ (range.getInitialStart(), 480);
    EXPECT_EQ (range.getInitialEnd(), 960);
    // copy() returns the base type, so this cast relies on it creating a QBLoopRange; the
    // unique_ptr then deletes the copy.
    std::unique_ptr<QBLoopRange> copy (static_cast<QBLoopRange*> (range.copy()));
    EXPECT_EQ (copy->getInitialStart(), 480);
    EXPECT_EQ (copy->getInitialEnd(), 960);
    EXPECT_EQ (copy->getStart(), 480);
    EXPECT_EQ (copy->getEnabled(), 1);
    EXPECT_EQ (copy->getOwner(), &composition);
}

// A point of an older catalogue holds a fraction (dropped) and its value; unit and percent keep (1, 0).
TEST (SequencedPoint, LayoutByCatalogueVersion)
{
    // In these rows, HV250 and HV303 give the point a framed pair of numbers before the value,
    // while HV304 and HV305 give unit, percent and value directly.
    const struct
    {
        const char* tag;
        std::string guts;
        int unit;
        int percent;
    } rows[] = { { "HV303", frame (40, num (3) + num (4)) + num (90), 1, 0 },
                 { "HV250", frame (40, num (3) + num (4)) + num (90), 1, 0 },
                 { "HV304", num (3) + num (25) + num (90), 3, 25 },
                 { "HV305", num (3) + num (25) + num (90), 3, 25 } };
    for (const auto& row : rows)
    {
        CatalogueBeingRead catalogue (row.tag);
        // An integer follows the point in the same list, so the point's layout must be read to its
        // exact end or the integer comes out wrong.
        std::unique_ptr<RWOrdered> held = read<RWOrdered> (list ({ frame (320, row.guts), integer (77) }));
        ASSERT_TRUE (held && held->entries() == 2) << row.tag;
        // The members are moved into unique_ptrs and the list is then cleared, so each object is
        // deleted once, by its own pointer.
        std::unique_ptr<QBSequencedPoint> point (dynamic_cast<QBSequencedPoint*> (held->at (0)));
        std::unique_ptr<RWCollectable> marker (held->at (1));
        held->clear();
        ASSERT_NE (point, nullptr) << row.tag;
        EXPECT_EQ (point->getUnit(), row.unit) << row.tag;
        EXPECT_EQ (point->getPercent(), row.percent) << row.tag;
        EXPECT_EQ (point->getValue(), 90) << row.tag;
        const auto* next = dynamic_cast<const RWCollectableInt*> (marker.get());
        ASSERT_NE (next, nullptr) << row.tag;
        EXPECT_EQ (next->value(), 77) << row.tag;
    }
}

TEST (SequencedPoint, RoundTripAndReadOutsideACatalogue)
{
    // Unit 2, percent 50, value 127.
    const QBSequencedPoint point (2, 50, 127);
    const std::string text = write (&point);
    // With no catalogue open, the same text gives a read error.
    EXPECT_NE (readError (text), "");
    // HV312 selects the layout that write produced, so the read now succeeds.
    CatalogueBeingRead catalogue ("HV312");
    std::unique_ptr<QBSequencedPoint> back = read<QBSequencedPoint> (text);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getUnit(), 2);
    EXPECT_EQ (back->getPercent(), 50);
    EXPECT_EQ (back->getValue(), 127);
    // A default point has unit 1, the same value older catalogues give; assignment then copies
    // percent 50 from the point.
    QBSequencedPoint assigned;
    EXPECT_EQ (assigned.getUnit(), 1);
    assigned = point;
    EXPECT_EQ (assigned.getPercent(), 50);
}

TEST (LoopSequence, OrderByFirstThenFourthNumber)
{
    // Sequences order by the first number, then the fourth; the second and third numbers, 7 and 8
    // against 0 and 0, never change order or equality.
    const struct
    {
        unsigned n1a, n4a, n1b, n4b;
        int order;
        bool equal;
    } rows[] = { { 5, 1, 5, 2, -1, false },
                 { 4, 9, 5, 1, -1, false },
                 { 5, 1, 4, 9, 1, false },
                 { 5, 2, 5, 2, 0, true },
                 { 0xFFFFFFFFu, 1, 1, 1, 1, false } };
    for (const auto& row : rows)
    {
        QBLoopSequence a;
        QBLoopSequence b;
        a.setNumbers (row.n1a, 7, 8, row.n4a);
        b.setNumbers (row.n1b, 0, 0, row.n4b);
        EXPECT_EQ (a.compareTo (&b), row.order) << row.n1a << "/" << row.n4a;
        EXPECT_EQ (a.isEqual (&b), row.equal) << row.n1a << "/" << row.n4a;
        // The hash is the first number itself, so the last row also checks that 0xFFFFFFFF
        // compares as greater than 1, that is, as unsigned.
        EXPECT_EQ (a.hash(), row.n1a);
    }
}

TEST (LoopSequence, SecondBoxedNumberIsWrittenFirst)
{
    QBLoopSequence sequence;
    sequence.setNumbers (1, 2, 3, 4);
    // The literal writes the boxed 20 before the 10, yet after reading, each value is back in its
    // own field.
    sequence.setBoxed (10, 20);
    const std::string text = write (&sequence);
    EXPECT_EQ (text, ":156\r\n\\[1\r\n2\r\n3\r\n:32778\r\n\\[20\r\n\\]:32778\r\n\\[10\r\n\\]4\r\n\\]");
    std::unique_ptr<QBLoopSequence> back = read<QBLoopSequence> (text);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getBoxed1().value(), 10);
    EXPECT_EQ (back->getBoxed2().value(), 20);
    EXPECT_EQ (back->getNumber3(), 3u);
    EXPECT_EQ (back->getNumber4(), 4u);
}

} // namespace
