#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine/StrokeKit.h"
#include "fraction/GTFraction.h"
#include "playback/QBPlaybackMgr.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBMultiStroke.h"

namespace
{

using namespace strokekit;
using Events = std::vector<std::string>;

const GTFraction one (1, 1);
const GTFraction zero;

// Plays the stroke at element offset d of the first cycle of a one-beat sequence.
void playAt (const QBAnyStroke& stroke, QBInstrumentTrack& track, const GTFraction& d, bool meend = false)
{
    stroke.play (&track, one, zero, one, d, meend, 0, 0);
}

struct TickCase
{
    const char* label;
    int lengthBeats;
    GTFraction p;
    GTFraction d;
    int tick;
};

void PrintTo (const TickCase& c, std::ostream* os)
{
    *os << c.label;
}

class StrokeTickTest : public ::testing::TestWithParam<TickCase>
{
};

TEST_P (StrokeTickTest, AlignedDownToFourTicks)
{
    const TickCase& c = GetParam();
    EXPECT_EQ (QBAnyStroke::strokeTick (GTFraction (c.lengthBeats, 1), c.p, c.d), c.tick);
}

INSTANTIATE_TEST_SUITE_P (
    Table, StrokeTickTest,
    ::testing::Values (TickCase { "16 beats at 3/16", 16, GTFraction (0, 1), GTFraction (3, 16), 1440 },
                       TickCase { "second cycle of 16 at 1/48", 16, GTFraction (1, 1), GTFraction (1, 48), 7840 },
                       TickCase { "7 beats at 1/3", 7, GTFraction (0, 1), GTFraction (1, 3), 1120 },
                       TickCase { "7 beats at 1/21", 7, GTFraction (0, 1), GTFraction (1, 21), 160 },
                       TickCase { "1 beat at 1/5", 1, GTFraction (0, 1), GTFraction (1, 5), 96 },
                       TickCase { "1 beat at 1/7", 1, GTFraction (0, 1), GTFraction (1, 7), 68 }),
    [] (const auto& p) { return testName (p.param.label); });

TEST (StrokeVelocityTest, FourStepsPerEmphasisClamped)
{
    const struct
    {
        int emphasis;
        int velocity;
    } rows[] = { { 7, 127 }, { -26, 0 }, { -3, 88 }, { 0, 100 }, { 6, 124 } };
    for (const auto& row : rows)
        EXPECT_EQ (QBAnyStroke::velocityFor (row.emphasis), row.velocity) << "emphasis " << row.emphasis;
}

class StrokePlayTest : public ::testing::Test
{
protected:
    void SetUp() override { QBPlaybackMgr::lastKey = -1; }
    void TearDown() override { QBPlaybackMgr::lastKey = -1; }
};

// Two strokes of one sound, then "Mute", then the sound again: the exact events, in order.
TEST_F (StrokePlayTest, RepeatedNotesEndTheirPredecessorAtTheSameTick)
{
    auto instrument = windInstrument();
    QBInstrumentSound* tone = instrument->findSound ("Tone");
    instrument->resetLastNotes();
    TrackInto out (instrument.get());
    ASSERT_NE (out.track.getPatch(), nullptr);
    ASSERT_FALSE (out.track.getPatch()->noPitchBend);

    // Note 62 on the part of base key 72: key 62 - 60 + 72 - 12 = 62 (0x3E).
    const QBAnyStroke first (tone, swar (62), "", 0, 0);
    const QBAnyStroke second (tone, swar (62), "", -3, 0);
    const QBAnyStroke mute (tone, swar (62), "Mute", 0, 0);
    playAt (first, out.track, zero);
    playAt (second, out.track, GTFraction (480, 480)); // one beat: tick 480
    EXPECT_EQ (eventTexts (out.sequence),
               (Events { "0: E0 00 40", "0: 90 3E 64", "480: E0 00 40", "480: 80 3E 00", "480: 90 3E 58" }));

    ZYMidiSequence afterMute;
    out.track.setOutput (&afterMute);
    mute.play (&out.track, one, GTFraction (2, 1), one, zero, false, 0, 0);               // third cycle: 960
    first.play (&out.track, one, GTFraction (2, 1), one, GTFraction (1, 2), false, 0, 0); // 960 + 240
    EXPECT_EQ (eventTexts (afterMute),
               (Events { "960: E0 00 40", "960: 80 3E 00", "1200: E0 00 40", "1200: 90 3E 64" }));
    EXPECT_EQ (tone->getLastNote(), 62);
}

TEST_F (StrokePlayTest, TwoStrokesOfOneSoundInASet)
{
    auto instrument = windInstrument();
    QBInstrumentSound* tone = instrument->findSound ("Tone");
    instrument->resetLastNotes();
    TrackInto out (instrument.get(), "Tabla"); // no pitch bend: notes only
    QBMultiStroke set;
    set.addUnlessEqual (new QBAnyStroke (tone, swar (62), "", 0, 0));
    set.addUnlessEqual (new QBAnyStroke (tone, swar (64), "", 0, 0));
    set.play (&out.track, one, zero, one, zero, false, 0, 0);
    EXPECT_EQ (eventTexts (out.sequence), (Events { "0: 90 3E 64", "0: 80 3E 00", "0: 90 40 64" }));
}

TEST_F (StrokePlayTest, KeyFromSwarTrackKeysFromTheNoteAndPlaysOneStrokePerSet)
{
    const struct
    {
        int index;
        int key;
    } rows[] = { { 23, 0 }, { 10, 0 }, { 60, 37 }, { 83, 60 } };
    auto instrument = windInstrument();
    QBInstrumentSound* tone = instrument->findSound ("Tone");
    for (const auto& row : rows)
    {
        TrackInto out (instrument.get(), "Sargam");
        ASSERT_TRUE (out.track.isKeyFromSwar());
        QBPlaybackMgr::lastKey = -1;
        playAt (QBAnyStroke (tone, swar (row.index), "", 0, 0), out.track, zero);
        char expected[32];
        std::snprintf (expected, sizeof expected, "0: 90 %02X 64", row.key);
        EXPECT_EQ (eventTexts (out.sequence), Events { expected }) << "index " << row.index;
        EXPECT_EQ (QBPlaybackMgr::lastKey, row.key);
    }

    // The chain ends the previous key; a set of three sends one note.
    TrackInto out (instrument.get(), "Sargam");
    QBPlaybackMgr::lastKey = 37;
    QBMultiStroke set;
    set.addUnlessEqual (new QBAnyStroke (tone, swar (83), "", 0, 0));
    set.addUnlessEqual (new QBAnyStroke (tone, swar (60), "", 0, 0));
    set.addUnlessEqual (new QBAnyStroke (instrument->findSound ("Hum"), swar (70), "", 0, 0));
    set.play (&out.track, one, zero, one, zero, false, 0, 0);
    EXPECT_EQ (eventTexts (out.sequence), (Events { "0: 80 25 00", "0: 90 3C 64" }));
    EXPECT_EQ (QBPlaybackMgr::lastKey, 60);
}

// A stroke without the note its key needs (converted from a hand stroke) sends nothing and changes no
// last note or last key; so does a stroke whose sound was lost.
TEST_F (StrokePlayTest, StrokesThatCannotSoundSendNothingAndChangeNothing)
{
    auto instrument = windInstrument();
    QBInstrumentSound* tone = instrument->findSound ("Tone");
    tone->setLastNote (50);
    for (const char* soundSet : { "Sargam", "Harmonium" })
    {
        TrackInto out (instrument.get(), soundSet);
        QBPlaybackMgr::lastKey = 40;
        playAt (QBAnyStroke (tone, nullptr, "", 0, 0), out.track, zero);
        EXPECT_TRUE (eventTexts (out.sequence).empty()) << soundSet;
        EXPECT_EQ (QBPlaybackMgr::lastKey, 40) << soundSet;
        EXPECT_EQ (tone->getLastNote(), 50) << soundSet;
    }

    QBAnyStroke lost (tone, swar (62), "", 0, 0);
    lost.relinkSound (drumInstrument().get()); // neither "Tone" nor "Main" there
    ASSERT_EQ (lost.getSound(), nullptr);
    QBMultiStroke set;
    set.addUnlessEqual (new QBAnyStroke (lost));
    TrackInto out (instrument.get());
    set.play (&out.track, one, zero, one, zero, false, 0, 0);
    EXPECT_TRUE (eventTexts (out.sequence).empty());
    EXPECT_EQ (set.getStrokesText(), RWCString ("  [E:0, P:0]"));
}

// The track channel a stroke takes, on a track with channel 2, for a melodic instrument whose "Drone"
// part may be flagged for the alternate channel. Where the parts were walked, the sound records the channel.
TEST_F (StrokePlayTest, ChannelChoice)
{
    const struct
    {
        const char* label;
        bool droneAlt;
        const char* sound;
        bool meend;
        int altChannel;
        int channel;
        bool altFound;
    } rows[] = {
        { "no flagged part", false, "Tone", false, 5, 2, false },
        { "flagged part elsewhere", true, "Tone", false, 5, 5, true },
        { "flagged part elsewhere, meend", true, "Tone", true, 5, 2, true },
        { "flagged part itself", true, "Hum", false, 5, 5, true },
        { "flagged part itself, meend", true, "Hum", true, 5, 5, true },
        { "alternate channel is the channel", true, "Hum", false, 2, 2, false },
    };
    for (const auto& row : rows)
    {
        auto instrument = windInstrument (row.droneAlt);
        instrument->resetLastNotes();
        TrackInto out (instrument.get(), "Tabla");
        out.track.setChannel (2);
        out.track.setAltChannel (static_cast<std::int16_t> (row.altChannel));
        QBInstrumentSound* sound = instrument->findSound (row.sound);
        const QBAnyStroke stroke (sound, swar (62), "", 0, 0);
        bool altFound = false;
        EXPECT_EQ (stroke.channelFor (out.track, row.meend, altFound), row.channel) << row.label;
        EXPECT_EQ (altFound, row.altFound) << row.label;

        playAt (stroke, out.track, zero, row.meend);
        // Every note goes out on MIDI channel 1 whatever the track channel.
        // Note 62: key 62 on the part of base key 72, 50 on the part of base key 60.
        const char* noteOn = std::string (row.sound) == "Hum" ? "0: 90 32 64" : "0: 90 3E 64";
        EXPECT_EQ (eventTexts (out.sequence), Events { noteOn }) << row.label;
        EXPECT_EQ (sound->getLastChannel(), row.altFound ? row.channel : -1) << row.label;
    }

    // Fixed keys: the parts are not walked, and a flagged part's stroke takes the alternate channel.
    auto drum = drumInstrument();
    static_cast<QBInstrumentPart*> (drum->getParts().at (0))->setAltChannel (1);
    TrackInto out (drum.get(), "Tabla");
    out.track.setChannel (2);
    out.track.setAltChannel (5);
    bool altFound = true;
    EXPECT_EQ (QBAnyStroke (drum->findSound ("Ge"), nullptr, "", 0, 0).channelFor (out.track, false, altFound), 5);
    EXPECT_FALSE (altFound);
}

} // namespace
