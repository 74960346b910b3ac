// Tali and khali markers: equality and order by position, the hash, the stream form.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/engine/RhythmTestSupport.h"
#include "rhythm/QBBar.h"
#include "rw/RWSet.h"

namespace
{

using rhythmtest::RowName;
using streamtest::frame;
using streamtest::num;

using rhythmtest::f;

// 3/1 and 6/2 reduce to the same position, so a tali and a khali there must count as equal,
// compare as 0 and hash alike: the kind of marker plays no part in any of the three.
TEST (Bar, PositionsEqualOnceReduced)
{
    QBTali three (f (3, 1));
    QBKhali sixHalves (f (6, 2));
    EXPECT_TRUE (three.isEqual (&sixHalves));
    EXPECT_EQ (three.compareTo (&sixHalves), 0);
    EXPECT_EQ (three.hash(), sixHalves.hash());
}

// One ordering case: the positions of a and b and the expected result of comparing a with b, -1, 0
// or 1.
struct OrderRow
{
    const char* name;
    GTFraction a;
    GTFraction b;
    int order;
};

class BarOrder : public ::testing::TestWithParam<OrderRow>
{
};

// Both directions are checked, so the comparison must flip its sign when swapped, and isEqual must
// agree with a zero result; the HalfBeatApart row, 5/2 against 3, gives -1 one way and +1 the
// other.
TEST_P (BarOrder, IsTheSignOfTheDifference)
{
    QBTali a (GetParam().a);
    QBTali b (GetParam().b);
    EXPECT_EQ (a.compareTo (&b), GetParam().order);
    EXPECT_EQ (b.compareTo (&a), -GetParam().order);
    EXPECT_EQ (a.isEqual (&b), GetParam().order == 0);
}

// The Equal row pairs 13/1 with 26/2, so positions must be compared by value and not by their
// written terms; the Negative row shows that -1/2 sorts before 0.
INSTANTIATE_TEST_SUITE_P (Rows, BarOrder,
                          ::testing::Values (OrderRow { "Smaller", f (1, 1), f (9, 1), -1 },
                                             OrderRow { "HalfBeatApart", f (5, 2), f (3, 1), -1 },
                                             OrderRow { "Negative", f (-1, 2), f (0, 1), -1 },
                                             OrderRow { "Equal", f (13, 1), f (26, 2), 0 }),
                          RowName());

// One hash case: a position and the hash it must give.
struct HashRow
{
    const char* name;
    GTFraction position;
    unsigned hash;
};

class BarHash : public ::testing::TestWithParam<HashRow>
{
};

// Per the rows, the hash is the whole part of the position: 5/2 gives 2, 3/4 gives 0 and 9/1 gives
// 9.
TEST_P (BarHash, IsTheIntegerPart)
{
    EXPECT_EQ (QBKhali (GetParam().position).hash(), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P (Rows, BarHash,
                          ::testing::Values (HashRow { "FiveHalves", f (5, 2), 2u }, HashRow { "Whole", f (9, 1), 9u },
                                             HashRow { "BelowOne", f (3, 4), 0u }, HashRow { "Zero", f (0, 1), 0u }),
                          RowName());

// Default-built markers still report their kind, and the clone keeps both the khali kind and the
// numerator 9 of its position.
TEST (Bar, KindsAnswerTheirNames)
{
    QBTali tali;
    QBKhali khali;
    EXPECT_EQ (tali.getName(), "Tali");
    EXPECT_FALSE (tali.isKhali());
    EXPECT_EQ (khali.getName(), "Khali");
    EXPECT_TRUE (khali.isKhali());
    std::unique_ptr<QBBar> copy (QBKhali (f (9, 1)).clone());
    EXPECT_TRUE (copy->isKhali());
    EXPECT_EQ (copy->getPosition().getNumerator(), 9);
}

// The second insert finds the tali already in the set at the same reduced position and returns it
// instead of adding the khali, so the set ends with one entry; it is cleared while the markers it
// points at are still in scope.
TEST (Bar, SetKeepsOneMarkerPerPosition)
{
    QBTali three (f (3, 1));
    QBKhali sixHalves (f (6, 2));
    RWSet bars;
    EXPECT_EQ (bars.insert (&three), &three);
    EXPECT_EQ (bars.insert (&sixHalves), &three);
    EXPECT_EQ (bars.entries(), 1u);
    bars.clear();
}

TEST (Bar, StreamFormIsThePositionAndTheClassTellsTheKind)
{
    // The written text is compared after its carriage returns are dropped, so either line ending
    // passes, while the unaltered text is what gets read back.
    const std::string text = streamtest::write (std::make_unique<QBKhali> (f (9, 1)).get());
    std::string lines = text;
    lines.erase (std::remove (lines.begin(), lines.end(), '\r'), lines.end());
    EXPECT_EQ (lines, frame (103, frame (40, num (9) + num (1))));
    auto back = streamtest::read<QBBar> (text);
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->isKhali());
    // The read marker is a khali yet equals a tali at 9/1, since equality looks at the position
    // alone.
    EXPECT_TRUE (back->isEqual (std::make_unique<QBTali> (f (9, 1)).get()));
}

TEST (Bar, StoredPositionIsReduced)
{
    // A stored 6/2 comes back as 3 over 1, so the reader reduces the position it reads.
    auto back = streamtest::read<QBBar> (frame (117, frame (40, num (6) + num (2))));
    ASSERT_NE (back, nullptr);
    EXPECT_FALSE (back->isKhali());
    EXPECT_EQ (back->getPosition().getNumerator(), 3);
    EXPECT_EQ (back->getPosition().getDenominator(), 1u);
}

TEST (Bar, StoredDenominatorZeroFailsTheRead)
{
    // A stored denominator of zero must make the read report a non-empty error.
    EXPECT_NE (streamtest::readError (frame (117, frame (40, num (5) + num (0)))), "");
}

} // namespace
