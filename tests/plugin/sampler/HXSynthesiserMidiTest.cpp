// Event timing inside a block, voice allocation, pedals, all-notes-off and
// velocity ranges, on rendered audio.
#include "plugin/sampler/SamplerFixtures.h"

using namespace zytest;

namespace
{
constexpr int longFrames = 44100 * 2;

// Release parameter 0 gives the shortest release: 441 source frames.
void shortRelease (HXSynthesiser& s)
{
    s.setParameter (HXParameter::release, 0.0f);
}

//==============================================================================
TEST_F (SamplerTest, NoteOnInsideABlockStartsAtItsSample)
{
    // The zone covers keys 0 to 127 with root 60, so note 60 plays the DC samples at their own
    // rate. At on()'s default velocity and the fixture's gains, the level of 0.5 comes out
    // unchanged.
    addZone ("dc", { dc (longFrames, 0.5f) }, 0, 127, 60);
    const auto out = renderBlocks (*synth, 512, { { 100, on (60) } });

    // Nothing may leak ahead of the event: every sample before 100 must be exactly zero, not just
    // small.
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ (out.getSample (0, k), 0.0f) << k;
    for (int k = 100; k < 512; ++k)
        ASSERT_NEAR (out.getSample (0, k), 0.5f, 1e-6f) << k;
}

TEST_F (SamplerTest, EventsAtOrAfterTheBlockEndOrBeforeItsStartAreNotHandled)
{
    addZone ("dc", { dc (longFrames, 0.5f) }, 0, 127, 60);
    // This calls renderNextBlock directly, not through renderBlocks, so events outside the block
    // can reach the synth.
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    // Sample -5 lies before the block, 512 is its first sample past the end, and 600 is further
    // out. None of them may start a voice or write into the buffer.
    midi.addEvent (on (60), -5);
    midi.addEvent (on (61), 512);
    midi.addEvent (on (62), 600);
    synth->renderNextBlock (buffer, midi, 512);

    EXPECT_EQ (activeVoices(), 0);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}

TEST_F (SamplerTest, OnlyTheRequestedSamplesAreRendered)
{
    addZone ("dc", { dc (longFrames, 0.5f) }, 0, 127, 60);
    // The buffer holds 512 samples, but only 256 are requested. The note-on at 300 therefore lies
    // past the render and must stay unhandled.
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    midi.addEvent (on (61), 300);
    synth->renderNextBlock (buffer, midi, 256);

    // The last rendered sample carries the note that started at 0, while samples 256 to 511 stay
    // cleared.
    EXPECT_NEAR (buffer.getSample (0, 255), 0.5f, 1e-6f);
    EXPECT_EQ (buffer.getMagnitude (0, 256, 256), 0.0f);
    EXPECT_EQ (activeVoices(), 1);
}

TEST_F (SamplerTest, EventsAtOneSampleAreHandledInTurn)
{
    addZone ("dc", { dc (longFrames, 0.5f) }, 0, 127, 60);
    shortRelease (*synth);
    // A note-on and a note-off at the same sample are handled in order. The voice starts and at
    // once enters its release, so sample 100 already reads 0.5 * (1 - 0 / 441) = 0.5.
    const auto out = renderBlocks (*synth, 1000, { { 100, on (60) }, { 100, off (60) } });

    EXPECT_EQ (out.getSample (0, 99), 0.0f);
    // The check stops at 430 so that it stays clear of the last few release samples.
    for (int k = 0; k < 430; ++k)
        ASSERT_NEAR (out.getSample (0, 100 + k), 0.5f * (1.0f - k / 441.0f), 1e-4f) << k;
    // Sample 545 is 445 samples after the note-off, past the 441-sample release. From there to 999
    // (455 samples) the output is silent.
    EXPECT_EQ (out.getMagnitude (0, 545, 455), 0.0f);
}

// The same events give the same audio however the host cuts the blocks.
class BlockSizes : public SamplerTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (BlockSizes, RenderIsIndependentOfTheBlockSize)
{
    // A ramp zone is used so that any shift in the playback position between block sizes shows up
    // as a different value.
    addZone ("ramp", { ramp (longFrames, longFrames) }, 0, 127, 60);
    synth->setParameter (HXParameter::attack, 0.002f);
    synth->setParameter (HXParameter::release, 0.0f);
    // Several events fall exactly on block boundaries. With size 301, for example, the note-off at
    // 300 ends the first block and the two note-ons at 301 open the second. With size 1, every
    // event starts its own block. The list also covers wheel, expression, sustain and all sound
    // off (controller 120).
    const std::vector<TimedEvent> events { { 33, on (60, 90) },   { 200, wheel (12000) }, { 250, cc (11, 100) },
                                           { 300, off (60) },     { 301, on (64, 127) },  { 301, on (67, 50) },
                                           { 700, cc (64, 127) }, { 720, off (64) },      { 900, cc (64, 0) },
                                           { 1500, cc (120, 0) }, { 1600, on (55) } };

    // The reference uses the rate, volume, attack and release applied here and shares the
    // fixture's only sound. Its 2000 samples are rendered as one block, so any difference can come
    // only from how the test synth's render is cut.
    HXSynthesiser reference;
    reference.setCurrentPlaybackSampleRate (44100.0);
    reference.setParameter (HXParameter::volume, 0.8f);
    reference.setParameter (HXParameter::attack, 0.002f);
    reference.setParameter (HXParameter::release, 0.0f);
    reference.addSound (synth->getSound (0));
    const auto expected = renderBlocks (reference, 2000, events, 2000);
    const auto actual = renderBlocks (*synth, 2000, events, GetParam());

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 2000; ++k)
            ASSERT_EQ (actual.getSample (c, k), expected.getSample (c, k)) << "channel " << c << " sample " << k;
}

INSTANTIATE_TEST_SUITE_P (Sizes, BlockSizes, ::testing::Values (1, 7, 64, 301, 512));

//==============================================================================
TEST_F (SamplerTest, AnEleventhNoteStealsTheVoiceStartedFirst)
{
    addZone ("dc", { dc (longFrames, 0.1f) }, 0, 127, 60);
    std::vector<TimedEvent> events;
    for (int i = 0; i < 10; ++i)
        events.push_back ({ i, on (50 + i) });
    renderBlocks (*synth, 64, events);

    // Free voices are taken from the last one down.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (synth->getVoice (9 - i)->getCurrentlyPlayingNote(), 50 + i);

    // With no free voice left, the eleventh note takes voice 9, which held note 50, the earliest
    // started. The other nine keep their notes.
    renderBlocks (*synth, 64, { { 0, on (70) } });
    EXPECT_EQ (synth->getVoice (9)->getCurrentlyPlayingNote(), 70);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ (synth->getVoice (9 - i)->getCurrentlyPlayingNote(), 50 + i);

    // The next steal goes to voice 8 (note 51), now the oldest. Voice 9 is not taken again,
    // because its note started most recently.
    renderBlocks (*synth, 64, { { 0, on (71) } });
    EXPECT_EQ (synth->getVoice (8)->getCurrentlyPlayingNote(), 71);
    EXPECT_EQ (synth->getVoice (9)->getCurrentlyPlayingNote(), 70);
    EXPECT_EQ (activeVoices(), 10);
}

TEST_F (SamplerTest, AStolenVoiceRestartsWithoutATail)
{
    addZone ("ramp", { ramp (longFrames, longFrames) }, 0, 127, 60);
    std::vector<TimedEvent> events;
    for (int i = 0; i < 10; ++i)
        events.push_back ({ 0, on (60 + i) });
    // After 1000 samples every voice is about 1000 frames into the ramp, far from its start.
    renderBlocks (*synth, 1000, events);

    // A single-sample render is enough to see the restart. Note 40 plays 20 semitones below the
    // root, at a rate of about 0.315 frames per sample, so a fresh start leaves the position near
    // 0.315. That is under 1.0, while a continued voice would be near 1000. The envelope goes
    // straight to sustain, with no release of the old note first.
    renderBlocks (*synth, 1, { { 0, on (40) } });
    const auto* voice = synth->getVoice (9);
    EXPECT_EQ (voice->getCurrentlyPlayingNote(), 40);
    EXPECT_EQ (voice->getEnvelopeState(), HXEnvelope::sustainState);
    EXPECT_LT (voice->getPosition(), 1.0);
}

TEST_F (SamplerTest, AFreedVoiceIsTakenBeforeStealing)
{
    addZone ("dc", { dc (longFrames, 0.1f) }, 0, 127, 60);
    shortRelease (*synth);
    std::vector<TimedEvent> events;
    for (int i = 0; i < 10; ++i)
        events.push_back ({ 0, on (50 + i) });
    // Note 55 is the sixth note, so it sits in voice 9 - 5 = 4.
    events.push_back ({ 10, off (55) }); // voice 4
    // The 1000 samples run well past the 441-sample release that follows the note-off at 10, so
    // voice 4 has finished and is free again.
    renderBlocks (*synth, 1000, events);
    EXPECT_EQ (activeVoices(), 9);

    // Note 80 goes to the free voice 4, and voice 9 keeps note 50, the oldest note, which would be
    // the one to steal if no voice were free.
    renderBlocks (*synth, 1, { { 0, on (80) } });
    EXPECT_EQ (synth->getVoice (4)->getCurrentlyPlayingNote(), 80);
    EXPECT_EQ (synth->getVoice (9)->getCurrentlyPlayingNote(), 50);
}

TEST_F (SamplerTest, ARepeatedNoteReleasesTheRingingVoice)
{
    addZone ("dc", { dc (longFrames, 0.5f) }, 0, 127, 60);
    shortRelease (*synth);
    // on (60, 127, 2) is note 60 at velocity 127 on channel 2, as the getChannel check below
    // confirms. The repeat on the same channel releases voice 9, while the channel-2 note is a
    // separate key and gets its own voice.
    const auto out = renderBlocks (*synth, 200, { { 0, on (60) }, { 100, on (60) }, { 100, on (60, 127, 2) } });

    EXPECT_EQ (synth->getVoice (9)->getEnvelopeState(), HXEnvelope::releaseState);
    EXPECT_EQ (synth->getVoice (8)->getCurrentlyPlayingNote(), 60);
    EXPECT_EQ (synth->getVoice (8)->getEnvelopeState(), HXEnvelope::sustainState);
    EXPECT_EQ (synth->getVoice (7)->getChannel(), 2);
    EXPECT_EQ (synth->getVoice (7)->getEnvelopeState(), HXEnvelope::sustainState);
    // Two new notes plus the first one fading from its sustain level.
    EXPECT_NEAR (out.getSample (0, 110), 1.0f + 0.5f * (1.0f - 10.0f / 441.0f), 1e-4f);
}

TEST_F (SamplerTest, OverlappingZonesKeepOnlyTheFirstZoneSustaining)
{
    addZone ("a", { dc (longFrames, 0.5f) }, 50, 70, 60);
    addZone ("b", { dc (longFrames, 0.25f) }, 55, 65, 60);
    // Note 60 lies in both zones, so this single note-on starts two voices, one per matching
    // sound.
    renderBlocks (*synth, 10, { { 0, on (60) } });

    // Voice 9 holds sound 1 (zone "b") and is already releasing after 10 samples, while voice 8
    // holds sound 0 (zone "a") and sustains.
    const auto* first = synth->getVoice (9);
    const auto* second = synth->getVoice (8);
    EXPECT_EQ (first->getSound(), synth->getSound (1));
    EXPECT_EQ (first->getEnvelopeState(), HXEnvelope::releaseState);
    EXPECT_EQ (second->getSound(), synth->getSound (0));
    EXPECT_EQ (second->getEnvelopeState(), HXEnvelope::sustainState);
}

TEST_F (SamplerTest, ANoteOutsideEveryZoneStartsNothing)
{
    addZone ("dc", { dc (longFrames, 0.5f) }, 50, 70, 60);
    // Notes 71 and 49 each lie one key beyond an end of the zone's 50 to 70 range.
    const auto out = renderBlocks (*synth, 100, { { 0, on (71) }, { 0, on (49) } });
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_EQ (out.getMagnitude (0, 100), 0.0f);
}

//==============================================================================
// The pedals: events in, which notes sound at given samples out. Each note
// has its own zone of a DC value that is a power of two, so the output at a
// sample is the exact sum of the notes sounding there; the checks lie more
// than a release (441 frames) after any note-off.
struct PedalCase
{
    const char* name;
    std::vector<TimedEvent> events;
    std::vector<std::pair<int, std::vector<int>>> sounding; // sample, notes sounding there
};

void PrintTo (const PedalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pedals : public SamplerTest, public ::testing::WithParamInterface<PedalCase>
{
protected:
    // The levels 0.5, 0.25, 0.125 and 0.0625 are distinct powers of two, so every set of notes has
    // its own exact float sum. For example, notes 60 and 62 give 0.625.
    static float levelOf (int note) { return note == 60 ? 0.5f : note == 61 ? 0.25f : note == 62 ? 0.125f : 0.0625f; }
};

TEST_P (Pedals, HoldAndReleaseTheRightNotes)
{
    for (const int note : { 60, 61, 62, 64 })
        addZone ("n" + juce::String (note), { dc (longFrames, levelOf (note)) }, note, note, note);
    shortRelease (*synth);
    const auto& c = GetParam();
    const auto out = renderBlocks (*synth, 2000, c.events);

    for (const auto& [sample, notes] : c.sounding)
    {
        float expected = 0.0f;
        for (const int note : notes)
            expected += levelOf (note);
        // Exact equality works here because the power-of-two sums round to nothing.
        EXPECT_EQ (out.getSample (0, sample), expected) << "sample " << sample;
    }
}

// Controller 64 is sustain, 66 sostenuto, 120 all sound off and 123 all notes off, and cc takes
// controller, value and optional channel. In the first case note 60 is released at 100 but held by
// the pedal, so sample 1000 reads 0.5. The pedal lifts at 1100, and by 1600 (more than 441 later)
// the note is silent.
INSTANTIATE_TEST_SUITE_P (
    Table, Pedals,
    ::testing::Values (
        PedalCase { "sustainHoldsAReleasedKeyUntilLifted",
                    { { 0, on (60) }, { 10, cc (64, 64) }, { 100, off (60) }, { 1100, cc (64, 0) } },
                    { { 1000, { 60 } }, { 1600, {} } } },
        PedalCase { "sustainBelow64IsUp", { { 0, on (60) }, { 0, cc (64, 63) }, { 50, off (60) } }, { { 600, {} } } },
        PedalCase {
            "sustainHoldsOnlyItsChannel",
            { { 0, on (60) }, { 0, on (61, 127, 2) }, { 0, cc (64, 127, 2) }, { 50, off (60) }, { 50, off (61, 2) } },
            { { 600, { 61 } } } },
        PedalCase { "liftingSustainLeavesKeysStillDown",
                    { { 0, on (60) }, { 0, on (62) }, { 10, cc (64, 127) }, { 100, off (60) }, { 200, cc (64, 0) } },
                    { { 150, { 60, 62 } }, { 700, { 62 } } } },
        PedalCase {
            "sostenutoHoldsOnlyItsChannel",
            { { 0, on (60) }, { 0, on (61, 127, 2) }, { 10, cc (66, 127) }, { 100, off (60) }, { 100, off (61, 2) } },
            { { 600, { 60 } } } },
        PedalCase { "sostenutoHoldsOnlyNotesSoundingWhenPressed",
                    { { 0, on (60) },
                      { 10, cc (66, 127) },
                      { 20, on (64) },
                      { 100, off (60) },
                      { 100, off (64) },
                      { 800, cc (66, 0) } },
                    { { 600, { 60 } }, { 1300, {} } } },
        PedalCase { "allNotesOffClearsTheSustainPedal",
                    { { 0, cc (64, 127) }, { 10, cc (123, 0) }, { 20, on (60) }, { 100, off (60) } },
                    { { 600, {} } } },
        PedalCase { "allSoundOffClearsTheSustainPedal",
                    { { 0, cc (64, 127) }, { 10, cc (120, 0) }, { 20, on (60) }, { 100, off (60) } },
                    { { 600, {} } } },
        PedalCase { "allNotesOffOnAnotherChannelClearsItToo",
                    { { 0, cc (64, 127) }, { 10, cc (123, 0, 2) }, { 20, on (60) }, { 100, off (60) } },
                    { { 600, {} } } },
        PedalCase { "allSoundOffOnAnotherChannelClearsItToo",
                    { { 0, cc (64, 127) }, { 10, cc (120, 0, 2) }, { 20, on (60) }, { 100, off (60) } },
                    { { 600, {} } } }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (SamplerTest, AllSoundOffCutsAtItsSampleAndAllNotesOffFades)
{
    addZone ("dc", { dc (longFrames, 0.5f) }, 0, 127, 60);
    shortRelease (*synth);

    // Two voices of 0.5 sum to 1.0 before the cut. Controller 120 at sample 500 silences them from
    // that very sample and frees every voice.
    auto cut = renderBlocks (*synth, 1000, { { 0, on (60) }, { 0, on (62) }, { 500, cc (120, 0) } });
    EXPECT_NEAR (cut.getSample (0, 499), 1.0f, 1e-6f);
    EXPECT_EQ (cut.getMagnitude (0, 500, 500), 0.0f);
    EXPECT_EQ (activeVoices(), 0);

    // Controller 123 releases instead of cutting. Sample 500 is the first release sample and still
    // reads 0.5, sample 600 reads 0.5 * (1 - 100 / 441), and from 945 (445 after the event) the
    // output is silent.
    auto faded = renderBlocks (*synth, 1000, { { 0, on (60) }, { 500, cc (123, 0) } });
    EXPECT_NEAR (faded.getSample (0, 500), 0.5f, 1e-6f);
    EXPECT_NEAR (faded.getSample (0, 600), 0.5f * (1.0f - 100.0f / 441.0f), 1e-4f);
    EXPECT_EQ (faded.getMagnitude (0, 945, 55), 0.0f);
}

TEST_F (SamplerTest, AllNotesOffOnAnotherChannelLeavesThisChannelSounding)
{
    addZone ("dc", { dc (longFrames, 0.5f) }, 0, 127, 60);
    // Before sample 50 two voices sum to 1.0. After it only the channel-1 note is left, which is
    // why the last sample reads 0.5.
    const auto out = renderBlocks (*synth, 200, { { 0, on (60) }, { 0, on (61, 127, 2) }, { 50, cc (120, 0, 2) } });
    EXPECT_NEAR (out.getSample (0, 199), 0.5f, 1e-6f);
    EXPECT_EQ (synth->getVoice (9)->getCurrentlyPlayingNote(), 60);
    // Voice 8 held the channel-2 note, and the channel-2 controller 120 left it with no note.
    EXPECT_EQ (synth->getVoice (8)->getCurrentlyPlayingNote(), -1);
}

//==============================================================================
struct VelocityCase
{
    int velocity;
    int zone; // index of the sound that must play
};

void PrintTo (const VelocityCase& c, std::ostream* os)
{
    *os << "velocity " << c.velocity;
}

class VelocityRanges : public SamplerTest, public ::testing::WithParamInterface<VelocityCase>
{
};

TEST_P (VelocityRanges, TheZoneOfTheMidiVelocityPlays)
{
    // The last two arguments give the zone's velocity range: soft covers 0 to 99 and loud 100 to
    // 127.
    addZone ("soft", { dc (longFrames, 0.25f) }, 0, 127, 60, -1, -1, true, 0, 99);
    addZone ("loud", { dc (longFrames, 0.5f) }, 0, 127, 60, -1, -1, true, 100, 127);
    const auto& c = GetParam();
    const auto out = renderBlocks (*synth, 100, { { 0, on (60, c.velocity) } });

    EXPECT_EQ (activeVoices(), 1);
    EXPECT_EQ (synth->getVoice (9)->getSound(), synth->getSound (c.zone));
    const float value = c.zone == 0 ? 0.25f : 0.5f;
    // The output scales with velocity over 127. Velocity 99 on the soft zone, for example, gives
    // 0.25 * 99 / 127, about 0.195.
    EXPECT_NEAR (out.getSample (0, 50), value * c.velocity / 127.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Table, VelocityRanges,
                          ::testing::Values (VelocityCase { 1, 0 }, VelocityCase { 99, 0 }, VelocityCase { 100, 1 },
                                             VelocityCase { 127, 1 }));

TEST_F (SamplerTest, EveryVelocityFindsItsOwnOneVelocityZone)
{
    const auto path = wav ("dc", 44100.0, { dc (1000, 0.5f) });
    // There are 128 zones, each of a single velocity v, so sound index v is the zone for velocity
    // v.
    for (int v = 0; v <= 127; ++v)
        ASSERT_TRUE (synth->loadZone (path, 0, 127, 60, -1, -1, true, v, v));

    for (int v = 1; v <= 127; ++v)
    {
        renderBlocks (*synth, 1, { { 0, on (60, v) } });
        ASSERT_EQ (activeVoices(), 1) << v;
        EXPECT_EQ (synth->getVoice (9)->getSound(), synth->getSound (v)) << v;
        // Stopping all voices between notes means each note finds every voice free and lands in
        // voice 9 again.
        synth->allVoicesOff();
    }
}
} // namespace
