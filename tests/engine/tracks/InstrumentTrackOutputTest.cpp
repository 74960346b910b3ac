#include <gtest/gtest.h>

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
    } rows[] = { { 6, 5, 8 }, { -6, -5, -8 }, { 0, 3, 3 } };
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
