#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/engine/StrokeKit.h"
#include "playback/QBMIDIPatch.h"
#include "playback/QBPlaybackMgr.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

using namespace strokekit;
using Events = std::vector<std::string>;

// The 14-bit value of each pitch-wheel event, with its tick.
std::vector<std::pair<int, int>> wheels (const ZYMidiSequence& sequence)
{
    std::vector<std::pair<int, int>> out;
    const juce::MidiMessageSequence& events = sequence.getEvents();
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const juce::MidiMessage& m = events.getEventPointer (i)->message;
        if (m.isPitchWheel())
            out.emplace_back (static_cast<int> (m.getTimeStamp()), m.getPitchWheelValue());
    }
    return out;
}

TEST (InstrumentTrackOutput, PitchBendFromAFractionOfTheSwing)
{
    const struct
    {
        GTFraction f;
        int wheel;
    } rows[] = { { GTFraction (0, 1), 8192 }, { GTFraction (1, 1), 16383 }, { GTFraction::fromSigned (-1, 1), 0 },
                 { GTFraction (1, 8), 9216 }, { GTFraction (3, 1), 16383 }, { GTFraction::fromSigned (-3, 2), 0 } };
    for (const auto& row : rows)
    {
        TrackInto out (nullptr);
        out.track.sendPitchBend (12, 3, row.f);
        EXPECT_EQ (wheels (out.sequence), (std::vector<std::pair<int, int>> { { 12, row.wheel } }));
        EXPECT_EQ (eventTexts (out.sequence)[0].substr (0, 6), "12: E0");
    }
}

TEST (InstrumentTrackOutput, PitchOffsetIsKeptAndSent)
{
    TrackInto out (nullptr);
    out.track.sendPitchOffset (40, 0, 4);
    EXPECT_EQ (out.track.getPitchOffset(), 4);
    EXPECT_EQ (wheels (out.sequence), (std::vector<std::pair<int, int>> { { 40, 12288 } }));
}

TEST (InstrumentTrackOutput, WithoutAnOutputNothingIsSent)
{
    QBInstrumentTrack track;
    EXPECT_FALSE (track.addEvent (0, 0x90, 60, 100));
    track.sendPitchOffset (0, 0, 4);
    track.renderMeend (1000, 1228, 4, 0, "200:0;400:100");
    EXPECT_EQ (track.getPitchOffset(), 0);
}

TEST (InstrumentTrackOutput, CellMarkersAndNotes)
{
    TrackInto out (nullptr);
    EXPECT_TRUE (out.track.addEvent (8, 0, 0, 300));
    EXPECT_TRUE (out.track.addEvent (8, 0x93, 61, 90));
    const Events events = eventTexts (out.sequence);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[1], "8: 90 3D 5A");
    EXPECT_EQ (out.sequence.getEvents().getEventPointer (0)->message.getTextFromTextMetaEvent().substring (0, 9),
               juce::String ("Cell# 030"));
}

TEST (InstrumentTrackMeend, GlideAlongTheDefaultCurve)
{
    for (int sign : { 1, -1 })
    {
        TrackInto out (nullptr);
        out.track.renderMeend (1000, 1228, 4 * sign, 0, sign > 0 ? "200:0;400:100" : "200:0;400:-100");
        const std::vector<std::pair<int, int>> w = wheels (out.sequence);
        ASSERT_EQ (w.size(), 26u);
        EXPECT_EQ (w.front(), std::make_pair (1000, 8192));
        EXPECT_EQ (w[12], std::make_pair (1096, 8192));
        EXPECT_EQ (w[13], std::make_pair (1104, sign > 0 ? 8355 : 8029));
        EXPECT_EQ (w[14], std::make_pair (1112, sign > 0 ? 8683 : 7701));
        EXPECT_EQ (w[24], std::make_pair (1192, sign > 0 ? 11960 : 4424));
        EXPECT_EQ (w[25], std::make_pair (1204, sign > 0 ? 12288 : 4096));
        EXPECT_EQ (out.track.getPitchOffset(), 4 * sign);
    }
}

TEST (InstrumentTrackMeend, AmountStaysWithinTheSwing)
{
    const struct
    {
        int offset;
        int amount;
        int after;
    } rows[] = { { 6, 5, 8 },
                 { -6, -5, -8 },
                 { 0, 3, 3 },
                 // An amount stored beyond the swing, chained after a glide that left an offset.
                 { 4, std::numeric_limits<std::int32_t>::max(), 8 },
                 { -4, std::numeric_limits<std::int32_t>::min(), -8 } };
    for (const auto& row : rows)
    {
        TrackInto out (nullptr);
        out.track.setPitchOffset (row.offset);
        out.track.renderMeend (0, 500, row.amount, 0, row.amount < 0 ? "200:0;400:-100" : "200:0;400:100");
        EXPECT_EQ (out.track.getPitchOffset(), row.after) << row.offset << "+" << row.amount;
    }
}

TEST (InstrumentTrackMeend, TooShortOrUnreadableGlidesLeaveTheOffset)
{
    const struct
    {
        const char* label;
        std::uint32_t start;
        std::uint32_t end;
        const char* curve;
    } rows[] = { { "start at end less 28", 1000, 1028, "200:0;400:100" },
                 { "start after end", 1000, 900, "200:0;400:100" },
                 { "pair without colon", 1000, 1228, "200;400:100" },
                 { "last two pairs at one position", 1000, 1228, "0:0;200:50;200:60" } };
    for (const auto& row : rows)
    {
        TrackInto out (nullptr);
        out.track.setPitchOffset (1);
        out.track.renderMeend (row.start, row.end, 4, 0, row.curve);
        EXPECT_EQ (out.track.getPitchOffset(), 1) << row.label;
    }
}

using Wheels = std::vector<std::pair<int, int>>;

// `count` bends of `wheel` every `step` ticks from `first`.
Wheels flat (int first, int step, int count, int wheel)
{
    Wheels out;
    for (int i = 0; i < count; ++i)
        out.emplace_back (first + i * step, wheel);
    return out;
}

// The pairs are read as the glide reaches them: the bends before a pair that cannot be read stay, the error
// is reported, and the pitch offset is left as it was.
TEST (InstrumentTrackMeend, ABadPairStopsTheGlideWhereItIsReached)
{
    const struct
    {
        const char* curve;
        Wheels sent;
        bool error;
    } rows[] = {
        // The second pair divides by zero; it is reached at 1104 (x = 208).
        { "200:0;400:1/0", flat (1000, 8, 13, 8192), true },
        { "200:0;400", flat (1000, 8, 13, 8192), true },
        // Two pairs at 200 divide by zero once the glide passes 200.
        { "0:0;200:50;200:60",
          { { 1000, 8192 },
            { 1008, 8355 },
            { 1016, 8519 },
            { 1024, 8683 },
            { 1032, 8847 },
            { 1040, 9011 },
            { 1048, 9175 },
            { 1056, 9338 },
            { 1064, 9502 },
            { 1072, 9666 },
            { 1080, 9830 },
            { 1088, 9994 },
            { 1096, 10158 } },
          true },
        // No first pair: nothing is sent.
        { "", {}, true },
        { "200;400:100", {}, true },
    };
    for (const auto& row : rows)
    {
        TrackInto out (nullptr);
        out.track.setPitchOffset (0);
        testing::internal::CaptureStdout();
        out.track.renderMeend (1000, 1228, 4, 0, row.curve);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ (wheels (out.sequence), row.sent) << row.curve;
        EXPECT_EQ (printed, row.error ? "meend: Meend ERROR!\n" : "") << row.curve;
        EXPECT_EQ (out.track.getPitchOffset(), 0) << row.curve;
    }
}

// The last bend takes the value of the last pair the steps reached: a pair past the glide's last step is
// never read, and past the last pair the bend does not follow the extended segment.
TEST (InstrumentTrackMeend, TheLastBendTakesTheLastPairReached)
{
    const struct
    {
        const char* curve;
        int lastStep;  // the bend at 1192
        int finalBend; // at 1204
    } rows[] = {
        { "200:0;400:100", 11960, 12288 },
        // The pair at 450 is never reached, so it is never read.
        { "200:0;400:100;450:1/0", 11960, 12288 },
        { "200:0;400:100;400:50", 11960, 12288 },
        // 399 lies past the last step (x = 384): the pair at 400 is not read, the glide ends on 0.
        { "399:0;400:100", 8192, 8192 },
        // The steps follow the segment from 200 to 300 on, the end takes the last pair's 50.
        { "200:0;300:50", 11960, 10240 },
        { "0:0;100:100;;400:0", 16383, 12288 },
    };
    for (const auto& row : rows)
    {
        TrackInto out (nullptr);
        out.track.setPitchOffset (0);
        testing::internal::CaptureStdout();
        out.track.renderMeend (1000, 1228, 4, 0, row.curve);
        EXPECT_EQ (testing::internal::GetCapturedStdout(), "") << row.curve;
        const Wheels w = wheels (out.sequence);
        ASSERT_EQ (w.size(), 26u) << row.curve;
        EXPECT_EQ (w[24], std::make_pair (1192, row.lastStep)) << row.curve;
        EXPECT_EQ (w[25], std::make_pair (1204, row.finalBend)) << row.curve;
        EXPECT_EQ (out.track.getPitchOffset(), 4) << row.curve;
    }
}

// The glide ends 28 ticks before the given end, rounded up to a multiple of 4; the last bend comes 4 ticks
// after that. The steps double while there are more than 30.
TEST (InstrumentTrackMeend, GlideEndsOffTheFourTickGrid)
{
    const struct
    {
        std::uint32_t start;
        std::uint32_t end;
        std::size_t count;
        std::pair<int, int> first;
        std::pair<int, int> lastStep;
        std::pair<int, int> finalBend;
    } rows[] = {
        { 1000, 1228, 26, { 1000, 8192 }, { 1192, 11960 }, { 1204, 12288 } }, // 1200: on the grid
        { 1000, 1229, 27, { 1000, 8192 }, { 1200, 12127 }, { 1208, 12288 } }, // 1201 up to 1204
        { 1000, 1231, 27, { 1000, 8192 }, { 1200, 12127 }, { 1208, 12288 } }, // 1203 up to 1204
        { 1003, 1230, 27, { 1000, 8192 }, { 1200, 12127 }, { 1208, 12288 } }, // start down to 1000
        { 1000, 1149, 17, { 1000, 8192 }, { 1120, 12023 }, { 1128, 12288 } }, // 31 steps of 4: 15 of 8
        { 0, 61, 10, { 0, 8192 }, { 32, 11377 }, { 40, 12288 } },             // 33 up to 36
    };
    for (const auto& row : rows)
    {
        TrackInto out (nullptr);
        out.track.renderMeend (row.start, row.end, 4, 0, "200:0;400:100");
        const Wheels w = wheels (out.sequence);
        ASSERT_EQ (w.size(), row.count) << row.start << ".." << row.end;
        EXPECT_EQ (w.front(), row.first) << row.start << ".." << row.end;
        EXPECT_EQ (w[w.size() - 2], row.lastStep) << row.start << ".." << row.end;
        EXPECT_EQ (w.back(), row.finalBend) << row.start << ".." << row.end;
        EXPECT_EQ (out.track.getPitchOffset(), 4) << row.start << ".." << row.end;
    }
}

// Glides of millions of ticks: their positions on the curve are worked out without overflow; one the
// fraction cannot place stops with the error after its first bend.
TEST (InstrumentTrackMeend, VeryLongGlides)
{
    {
        TrackInto out (nullptr);
        out.track.renderMeend (0, 6000028, 4, 0, "200:0;400:100");
        const Wheels w = wheels (out.sequence);
        ASSERT_EQ (w.size(), 24u);
        EXPECT_EQ (w[1], std::make_pair (262144, 8192));
        EXPECT_EQ (w[12], std::make_pair (3145728, 8390));
        EXPECT_EQ (w[22], std::make_pair (5767168, 11970));
        EXPECT_EQ (w[23], std::make_pair (6000004, 12288));
        EXPECT_EQ (out.track.getPitchOffset(), 4);
    }
    {
        TrackInto out (nullptr);
        testing::internal::CaptureStdout();
        out.track.renderMeend (0, 2147483647, 4, 0, "200:0;400:100");
        EXPECT_EQ (testing::internal::GetCapturedStdout(), "meend: Meend ERROR!\n");
        EXPECT_EQ (wheels (out.sequence), (Wheels { { 0, 8192 } }));
        EXPECT_EQ (out.track.getPitchOffset(), 0);
    }
}

TEST (InstrumentTrackPatch, UnknownNamesFallBackToTheSecondSoundSet)
{
    TrackInto out (nullptr, "No Such Sound Set");
    const QBMIDIPatch* second = QBPlaybackMgr::instance().patchAt (1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (out.track.getProgram(), second->program);
    EXPECT_EQ (out.track.getLabel(), RWCString());

    QBInstrumentTrack named;
    named.setName ("Sargam");
    EXPECT_EQ (named.getPatch(), QBPlaybackMgr::instance().patchByName (RWCollectableString ("Sargam")));
    EXPECT_TRUE (named.isKeyFromSwar());
}

} // namespace
