#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "support/engine/StrokeKit.h"
#include "loops/QBSequencedPoint.h"
#include "rw/RWOrdered.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

using namespace strokekit;
using Ramp = std::vector<std::pair<int, int>>;

// (tick, value) of every controller-11 event, in the order added.
Ramp expressions (const ZYMidiSequence& sequence)
{
    Ramp out;
    const juce::MidiMessageSequence& events = sequence.getEvents();
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const juce::MidiMessage& m = events.getEventPointer (i)->message;
        EXPECT_TRUE (m.isControllerOfType (11));
        EXPECT_EQ (m.getChannel(), 1);
        out.emplace_back (static_cast<int> (m.getTimeStamp()), m.getControllerValue());
    }
    return out;
}

Ramp ramp (std::uint32_t a, std::uint32_t b, int c, int d)
{
    TrackInto out (nullptr);
    out.track.setChannel (5);
    out.track.rampExpression (a, b, c, d, 5);
    return expressions (out.sequence);
}

TEST (InstrumentTrackExpression, RampsOnFourTickSteps)
{
    EXPECT_EQ (ramp (0, 100, 0, 10), (Ramp { { 4, 0 },
                                             { 12, 0 },
                                             { 20, 1 },
                                             { 28, 2 },
                                             { 40, 3 },
                                             { 48, 4 },
                                             { 56, 5 },
                                             { 64, 6 },
                                             { 76, 7 },
                                             { 84, 8 },
                                             { 92, 9 } }));
    const struct
    {
        std::uint32_t a, b;
        int c, d;
        Ramp expected;
    } rows[] = {
        { 0, 7, 20, 90, { { 4, 90 } } },       // start and end blocks meet: the target only
        { 9, 10, 20, 90, {} },                 // both in one block, values differ: nothing
        { 9, 10, 20, 20, { { 12, 20 } } },     // one value: sent once
        { 100, 300, 64, 64, { { 104, 64 } } }, // a flat ramp is one event
        { 0,
          20,
          0,
          127,
          { { 4, 0 }, { 8, 31 }, { 12, 63 }, { 16, 95 }, { 20, 127 } } }, // capped at one event per 4 ticks
    };
    for (const auto& row : rows)
        EXPECT_EQ (ramp (row.a, row.b, row.c, row.d), row.expected) << row.a << ".." << row.b;
}

// A value is a controller value: a stored number beyond 0..127 ramps as 0 or 127 would, one event per value
// step at most.
TEST (InstrumentTrackExpression, ValuesAreHeldToTheControllersRange)
{
    const struct
    {
        std::uint32_t a, b;
        int c, d;
        Ramp expected;
    } rows[] = {
        { 0, 20, -50, 300, { { 4, 0 }, { 8, 31 }, { 12, 63 }, { 16, 95 }, { 20, 127 } } }, // as 0 -> 127
        { 100, 300, 200, 500, { { 104, 127 } } },                                          // both 127: flat
        { 9, 10, 127, 1000, { { 12, 127 } } },                                             // one value in one block
        { 9, 10, -5, -9, { { 12, 0 } } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (ramp (row.a, row.b, row.c, row.d), row.expected) << row.c << " -> " << row.d;

    // 0 -> 1000 over 96 ticks: 24 steps of 4 ticks up to 127.
    const Ramp up = ramp (0, 100, 0, 1000);
    ASSERT_EQ (up.size(), 25u);
    EXPECT_EQ (up[1], std::make_pair (8, 5));
    EXPECT_EQ (up[12], std::make_pair (52, 63));
    EXPECT_EQ (up.back(), std::make_pair (100, 127));
}

TEST (InstrumentTrackExpression, FallingRampReachesItsTarget)
{
    const Ramp events = ramp (0, 96, 100, 0);
    ASSERT_EQ (events.size(), 24u);
    EXPECT_EQ (events.front(), std::make_pair (4, 100));
    EXPECT_EQ (events[1], std::make_pair (8, 96));
    EXPECT_EQ (events[3], std::make_pair (16, 87));
    EXPECT_EQ (events[12], std::make_pair (52, 48));
    EXPECT_EQ (events.back(), std::make_pair (96, 0));
}

struct Points
{
    explicit Points (std::initializer_list<std::array<int, 3>> rows)
    {
        for (const auto& r : rows)
            list.insert (new QBSequencedPoint (r[0], r[1], r[2]));
    }
    ~Points() { list.clearAndDestroy(); }
    RWOrdered list;
};

// The first point ramps to itself from 127: one event when its value is 127, else nothing until the second
// ramp starts from its value.
TEST (InstrumentTrackExpression, CurvesStartFrom127AtTheFirstPoint)
{
    {
        Points points { { 1, 0, 127 }, { 2, 0, 127 } };
        TrackInto out (nullptr);
        out.track.renderExpressionCurves (points.list, GTFraction (4, 1), GTFraction (0, 1), GTFraction (1, 1));
        EXPECT_EQ (expressions (out.sequence), (Ramp { { 4, 127 }, { 4, 127 } }));
    }
    {
        // Unit 2 at 50 % of cycle 1 of a 4-beat cycle at speed 1: tick 1920 + 720.
        Points points { { 2, 50, 40 }, { 2, 75, 42 } };
        TrackInto out (nullptr);
        out.track.renderExpressionCurves (points.list, GTFraction (4, 1), GTFraction (1, 1), GTFraction (1, 1));
        EXPECT_EQ (expressions (out.sequence), (Ramp { { 2644, 40 }, { 2700, 40 }, { 2760, 42 } }));
    }
}

TEST (InstrumentTrackExpression, SpeedScalesThePointsNotTheCycle)
{
    Points points { { 1, 0, 100 }, { 3, 0, 100 } };
    TrackInto out (nullptr);
    // Cycle 2 of an 8-beat cycle at double speed starts at 480 x 8 x 1/2 = 1920; unit 3 lies 480 x 2 / 2
    // later, so the flat ramp 1920..2400 sends its one event at 1924.
    out.track.renderExpressionCurves (points.list, GTFraction (8, 1), GTFraction (1, 2), GTFraction (2, 1));
    EXPECT_EQ (expressions (out.sequence), (Ramp { { 1924, 100 } }));
}

// A unit that no tick can hold fails the curve with the fraction's error before anything is sent.
TEST (InstrumentTrackExpression, AUnitNoTickCanHoldIsAnError)
{
    for (int unit : { std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max() })
    {
        Points points { { 1, 0, 100 }, { unit, 0, 20 } };
        TrackInto out (nullptr);
        EXPECT_THROW (
            out.track.renderExpressionCurves (points.list, GTFraction (4, 1), GTFraction (0, 1), GTFraction (1, 1)),
            GTFractionError)
            << unit;
        // The first point's ramp to itself from 127 sends nothing (its value is not 127).
        EXPECT_TRUE (expressions (out.sequence).empty()) << unit;
    }
}

TEST (InstrumentTrackExpression, APointBeforeThePreviousOneRampsNothing)
{
    Points points { { 1, 0, 127 }, { 3, 0, 60 }, { 2, 0, 0 } };
    TrackInto out (nullptr);
    out.track.renderExpressionCurves (points.list, GTFraction (4, 1), GTFraction (0, 1), GTFraction (1, 1));
    const Ramp events = expressions (out.sequence);
    // 127 at 4, then the ramp 127 -> 60 over 4..960 in 14-tick steps; unit 2 lies before unit 3.
    ASSERT_EQ (events.size(), 70u);
    EXPECT_EQ (events.front(), std::make_pair (4, 127));
    EXPECT_EQ (events[1], std::make_pair (4, 127));
    // The last step falls short of 960, so the target 60 is not reached.
    EXPECT_EQ (events.back(), std::make_pair (956, 61));
}

} // namespace
