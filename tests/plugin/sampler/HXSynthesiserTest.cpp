// Gains, pan, pitch and the parameter entry points, measured on rendered audio.
#include "plugin/sampler/SamplerFixtures.h"

#include <cmath>

using namespace zytest;

namespace
{
// A set-up that sets one parameter.
std::function<void (HXSynthesiser&)> setting (HXParameter::Index index, float value)
{
    // The index and value are captured by copy, so the returned set-up can be kept in a table row
    // and run later.
    return [index, value] (HXSynthesiser& s) { s.setParameter (index, value); };
}

struct GainCase
{
    const char* name;
    std::function<void (HXSynthesiser&)> setUp;
    // These events sit at sample 0 before the note-on, which is appended at the same sample, so
    // the controllers are handled before the note starts.
    std::vector<TimedEvent> before; // events ahead of the note (sample 0)
    float left, right;
};

void PrintTo (const GainCase& c, std::ostream* os)
{
    *os << c.name;
}

class Gains : public SamplerTest, public ::testing::WithParamInterface<GainCase>
{
};

TEST_P (Gains, SteadyOutputOfADcZoneAtItsRoot)
{
    const auto& c = GetParam();
    addZone ("dc", { dc (4000, 0.5f) }, 0, 127, 60);
    // The set-up runs after the zone is loaded and before any render.
    c.setUp (*synth);

    auto events = c.before;
    events.push_back ({ 0, on (60, 127) });
    const auto out = renderBlocks (*synth, 1000, events);

    // Every one of the 1000 samples must sit at the final level, so the gains may not ramp in.
    for (int k = 0; k < 1000; ++k)
    {
        ASSERT_NEAR (out.getSample (0, k), c.left, 1e-6f) << "left at " << k;
        ASSERT_NEAR (out.getSample (1, k), c.right, 1e-6f) << "right at " << k;
    }
}

// This is the zone's DC level. At the fixture's settings a note at velocity 127 and the root comes
// out at this level on both channels.
const float half = 0.5f;

INSTANTIATE_TEST_SUITE_P (
    Table, Gains,
    ::testing::Values (
        GainCase { "volume08", [] (HXSynthesiser&) {}, {}, half, half },
        GainCase { "ownStartVolume085",
                   setting (HXParameter::volume, 0.85f),
                   {},
                   half * 0.85f / 0.8f,
                   half * 0.85f / 0.8f },
        GainCase { "pan0", setting (HXParameter::pan, 0.0f), {}, half, 0.0f },
        GainCase { "pan1", setting (HXParameter::pan, 1.0f), {}, 0.0f, half },
        GainCase { "pan025", setting (HXParameter::pan, 0.25f), {}, half, half * 0.5f },
        GainCase { "volume04", setting (HXParameter::volume, 0.4f), {}, 0.25f, 0.25f },
        GainCase { "expression64",
                   [] (HXSynthesiser&) {},
                   { { 0, cc (11, 64) } },
                   half * 64.0f / 127.0f,
                   half * 64.0f / 127.0f },
        GainCase { "expressionOtherChannel", [] (HXSynthesiser&) {}, { { 0, cc (11, 0, 2) } }, half, half },
        GainCase { "fadeChangesNothing", setting (HXParameter::fade, 0.0f), {}, half, half },
        GainCase { "unknownIndexChangesNothing",
                   [] (HXSynthesiser& s) {
                       s.setParameter (HXParameter::count, 0.0f);
                       s.setParameter (-1, 0.0f);
                   },
                   {},
                   half,
                   half },
        GainCase { "sustainParameterScalesHeldNotes", setting (HXParameter::sustain, 0.5f), {}, 0.25f, 0.25f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (SamplerTest, VolumeMovedWhileANoteSoundsTakesEffectAtOnce)
{
    addZone ("dc", { dc (4000, 0.5f) }, 0, 127, 60);
    // The first render leaves the note sounding at 0.5 into the next one.
    auto first = renderBlocks (*synth, 100, { { 0, on (60) } });
    EXPECT_NEAR (first.getSample (0, 99), 0.5f, 1e-6f);

    synth->setParameter (HXParameter::volume, 0.4f);
    auto second = renderBlocks (*synth, 100, {});
    // The very first sample after the change already reads 0.25, so the new volume is not smoothed
    // in over the following samples.
    EXPECT_NEAR (second.getSample (0, 0), 0.25f, 1e-6f);
    EXPECT_NEAR (second.getSample (1, 99), 0.25f, 1e-6f);
}

//==============================================================================
// Pitch: a ramp zone (value i / N) at equal rates; the slope of the output per
// sample is the playback rate divided by N.
constexpr int rampN = 20000;

// mainZone chooses which set of pitch-offset parameters applies to the zone: the main set or the
// alt one.
struct PitchCase
{
    const char* name;
    int note;
    bool mainZone;
    std::function<void (HXSynthesiser&)> setUp;
    std::vector<TimedEvent> before;
    double semitones; // expected shift from the zone's root
};

void PrintTo (const PitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pitch : public SamplerTest, public ::testing::WithParamInterface<PitchCase>
{
};

TEST_P (Pitch, SlopeOfARampZone)
{
    const auto& c = GetParam();
    // The mainZone flag of the case goes to the zone, so the main and alt offsets can be checked
    // separately.
    addZone ("ramp", { ramp (rampN, rampN) }, 0, 127, 60, -1, -1, c.mainZone);
    c.setUp (*synth);

    auto events = c.before;
    // The note starts at sample 10, after the events of the case at sample 0.
    events.push_back ({ 10, on (c.note) });
    const auto out = renderBlocks (*synth, 3000, events);

    // For an octave up, the expected slope is 2^(12 / 12) / 20000 = 1e-4 per sample.
    const double expected = std::pow (2.0, c.semitones / 12.0) / rampN;
    // The slope is measured across 2000 samples from the note's start.
    const double slope = (out.getSample (0, 2010) - out.getSample (0, 10)) / 2000.0;
    EXPECT_NEAR (slope, expected, expected * 1e-4);
    // This checks the absolute value halfway through, so the ramp must also start from 0 at the
    // note's own sample.
    EXPECT_NEAR (out.getSample (0, 1010), 1000.0 * expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P (
    Table, Pitch,
    ::testing::Values (
        PitchCase { "atRoot", 60, true, [] (HXSynthesiser&) {}, {}, 0.0 },
        PitchCase { "octaveUp", 72, true, [] (HXSynthesiser&) {}, {}, 12.0 },
        PitchCase { "fifthDown", 53, true, [] (HXSynthesiser&) {}, {}, -7.0 },
        PitchCase { "mainSemiFullOnMainZone", 60, true, setting (HXParameter::pitchMainSemi, 1.0f), {}, 8.0 },
        PitchCase { "mainSemiFullOnAltZone", 60, false, setting (HXParameter::pitchMainSemi, 1.0f), {}, 0.0 },
        PitchCase { "altSemiZeroOnAltZone", 60, false, setting (HXParameter::pitchAltSemi, 0.0f), {}, -8.0 },
        PitchCase { "altCentFullOnAltZone", 60, false, setting (HXParameter::pitchAltCent, 1.0f), {}, 0.8 },
        PitchCase { "mainCentZero", 60, true, setting (HXParameter::pitchMainCent, 0.0f), {}, -0.8 },
        PitchCase { "offsetClampedToOneBendRange",
                    60,
                    true,
                    [] (HXSynthesiser& s) {
                        s.setParameter (HXParameter::pitchMainSemi, 1.0f);
                        s.setParameter (HXParameter::pitchMainCent, 1.0f);
                    },
                    {},
                    8.0 },
        PitchCase { "wheelTop", 60, true, [] (HXSynthesiser&) {}, { { 0, wheel (16383) } }, 8191.0 / 8192.0 * 8.0 },
        PitchCase { "wheelBottom", 60, true, [] (HXSynthesiser&) {}, { { 0, wheel (0) } }, -8.0 },
        PitchCase { "wheelOtherChannel", 60, true, [] (HXSynthesiser&) {}, { { 0, wheel (0, 2) } }, 0.0 },
        PitchCase { "dataEntry2ThenWheel",
                    60,
                    true,
                    [] (HXSynthesiser&) {},
                    { { 0, cc (6, 2) }, { 0, wheel (0) } },
                    -2.0 },
        PitchCase { "dataEntry1IsOneSemitone",
                    60,
                    true,
                    [] (HXSynthesiser&) {},
                    { { 0, cc (6, 1) }, { 0, wheel (0) } },
                    -1.0 },
        PitchCase { "dataEntry0MeansEight",
                    60,
                    true,
                    [] (HXSynthesiser&) {},
                    { { 0, cc (6, 2) }, { 0, cc (6, 0) }, { 0, wheel (0) } },
                    -8.0 },
        PitchCase { "wheelKeepsTheBendRangeOfItsMoment",
                    60,
                    true,
                    [] (HXSynthesiser&) {},
                    { { 0, wheel (0) }, { 0, cc (6, 2) } },
                    -8.0 },
        PitchCase { "dataEntryScalesTheOffset",
                    60,
                    true,
                    setting (HXParameter::pitchMainSemi, 1.0f),
                    { { 0, cc (6, 3) } },
                    3.0 },
        PitchCase { "bendParameter005IsEight",
                    60,
                    true,
                    [] (HXSynthesiser& s) {
                        s.setParameter (HXParameter::pitchBendRange, 0.05f);
                        s.setParameter (HXParameter::pitchMainSemi, 1.0f);
                    },
                    {},
                    8.0 },
        PitchCase { "bendParameter1IsTen",
                    60,
                    true,
                    [] (HXSynthesiser& s) {
                        s.setParameter (HXParameter::pitchBendRange, 1.0f);
                        s.setParameter (HXParameter::pitchMainSemi, 1.0f);
                    },
                    {},
                    10.0 },
        PitchCase { "bendParameter025IsTwo",
                    60,
                    true,
                    [] (HXSynthesiser& s) {
                        s.setParameter (HXParameter::pitchBendRange, 0.25f);
                        s.setParameter (HXParameter::pitchMainSemi, 1.0f);
                    },
                    {},
                    2.0 },
        PitchCase { "bendParameter08IsEight",
                    60,
                    true,
                    [] (HXSynthesiser& s) {
                        s.setParameter (HXParameter::pitchBendRange, 0.8f);
                        s.setParameter (HXParameter::pitchMainSemi, 1.0f);
                    },
                    {},
                    8.0 }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (SamplerTest, BendParameterResetsEveryChannelSetByDataEntry)
{
    // Data entry sets the bend range to 2 semitones on channel 1 and to 3 on channel 16. Channel 2
    // keeps the range of 8.
    renderBlocks (*synth, 16, { { 0, cc (6, 2, 1) }, { 0, cc (6, 3, 16) } });
    // The full main semi offset equals one whole bend range, so the pitch ratio shows each
    // channel's range directly.
    synth->setParameter (HXParameter::pitchMainSemi, 1.0f);
    EXPECT_NEAR (synth->getPitchRatio (1, true), std::pow (2.0, 2.0 / 12.0), 1e-9);
    EXPECT_NEAR (synth->getPitchRatio (16, true), std::pow (2.0, 3.0 / 12.0), 1e-9);
    EXPECT_NEAR (synth->getPitchRatio (2, true), std::pow (2.0, 8.0 / 12.0), 1e-9);

    // Bend parameter 0.4 gives 4 semitones on all 16 channels, replacing the ranges set by data
    // entry.
    synth->setParameter (HXParameter::pitchBendRange, 0.4f);
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_NEAR (synth->getPitchRatio (ch, true), std::pow (2.0, 4.0 / 12.0), 1e-9) << ch;

    // Channel 0, outside 1 to 16, gives a ratio of exactly 1.
    EXPECT_EQ (synth->getPitchRatio (0, true), 1.0);
}

TEST_F (SamplerTest, WheelMovedDuringANoteBendsItFromThatSample)
{
    addZone ("ramp", { ramp (rampN, rampN) }, 0, 127, 60);
    const auto out = renderBlocks (*synth, 2000, { { 0, on (60) }, { 1000, wheel (16383) } });

    // Before the wheel moves, one sample advances the ramp by one frame.
    EXPECT_NEAR (out.getSample (0, 999) - out.getSample (0, 998), 1.0 / rampN, 1e-6);
    const double bent = std::pow (2.0, 8191.0 / 8192.0 * 8.0 / 12.0) / rampN;
    // From 1001 to 1999 there are 998 steps, all taken at the bent rate.
    EXPECT_NEAR ((out.getSample (0, 1999) - out.getSample (0, 1001)) / 998.0, bent, bent * 1e-4);
}

//==============================================================================
TEST_F (SamplerTest, TheSameSampleRateAgainLeavesNotesSounding)
{
    addZone ("dc", { dc (44100, 0.5f) }, 0, 127, 60);
    renderBlocks (*synth, 100, { { 0, on (60) } });

    // Setting the rate that is already in use keeps the voice sounding.
    synth->setCurrentPlaybackSampleRate (44100.0);
    auto out = renderBlocks (*synth, 100, {});
    EXPECT_EQ (activeVoices(), 1);
    EXPECT_NEAR (out.getSample (0, 50), 0.5f, 1e-6f);

    // A different rate stops every voice at once, before any further render.
    synth->setCurrentPlaybackSampleRate (48000.0);
    EXPECT_EQ (activeVoices(), 0);
    out = renderBlocks (*synth, 100, {});
    EXPECT_EQ (out.getMagnitude (0, 100), 0.0f);
}

TEST_F (SamplerTest, NotesStartedAfterARateChangePlayAtTheNewRate)
{
    addZone ("ramp", { ramp (rampN, rampN) }, 0, 127, 60);
    synth->setCurrentPlaybackSampleRate (88200.0);
    // At 88200 a voice advances half a frame per output sample, so by sample 800 the ramp reads
    // 400 / 20000.
    const auto out = renderBlocks (*synth, 1000, { { 0, on (60) } });
    EXPECT_NEAR (out.getSample (0, 800), 400.0 / rampN, 1e-6);
}

TEST_F (SamplerTest, ARateThatIsNotPositiveIsNotTakenByTheVoices)
{
    addZone ("ramp", { ramp (rampN, rampN) }, 0, 127, 60);
    // Both calls are ignored, so the voice still advances one frame per sample and sample 800
    // reads 800 / 20000.
    synth->setCurrentPlaybackSampleRate (-48000.0);
    synth->setCurrentPlaybackSampleRate (0.0);
    const auto out = renderBlocks (*synth, 1000, { { 0, on (60) } });
    EXPECT_NEAR (out.getSample (0, 800), 800.0 / rampN, 1e-6);
}

TEST_F (SamplerTest, ARenderWithoutSoundsAddsNothing)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    // The marked sample checks that a render with no sounds leaves the buffer's contents in place
    // instead of clearing them.
    buffer.setSample (0, 7, 0.25f);
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    synth->renderNextBlock (buffer, midi, 256);

    EXPECT_EQ (buffer.getSample (0, 7), 0.25f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);
    EXPECT_EQ (activeVoices(), 0);
}

TEST_F (SamplerTest, ClearSilencesAndDropsTheSounds)
{
    addZone ("dc", { dc (44100, 0.5f) }, 0, 127, 60);
    renderBlocks (*synth, 100, { { 0, on (60) } });
    // This stops the sounding voice and removes the sound, so the note-on that follows finds
    // nothing to play.
    synth->clear();
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_EQ (synth->getNumSounds(), 0);
    EXPECT_EQ (renderBlocks (*synth, 100, { { 0, on (60) } }).getMagnitude (0, 100), 0.0f);
}
} // namespace

namespace
{
TEST_F (SamplerTest, PitchParameterMovedDuringANoteBendsItFromTheNextRender)
{
    addZone ("ramp", { ramp (rampN, rampN) }, 0, 127, 60);
    const auto first = renderBlocks (*synth, 100, { { 0, on (60) } });
    EXPECT_NEAR (first.getSample (0, 99) - first.getSample (0, 98), 1.0 / rampN, 1e-6);

    synth->setParameter (HXParameter::pitchMainSemi, 1.0f);
    // The new offset applies from the first sample of the next render. Samples 0 and 1000 of these
    // 1001 are 1000 steps apart.
    const auto second = renderBlocks (*synth, 1001, {});
    const double expected = std::pow (2.0, 8.0 / 12.0) / rampN;
    EXPECT_NEAR ((second.getSample (0, 1000) - second.getSample (0, 0)) / 1000.0, expected, expected * 1e-4);
}

TEST_F (SamplerTest, AVoiceThatEndedReportsNoPeak)
{
    // The zone holds only 300 frames, so the first render of 256 samples still ends inside it.
    addZone ("dc", { dc (300, 0.5f) }, 0, 127, 60);
    renderBlocks (*synth, 256, { { 0, on (60) } });
    float left = 0, right = 0;
    synth->getPeakLevels (left, right);
    EXPECT_FLOAT_EQ (left, 0.5f);

    renderBlocks (*synth, 256, {}); // runs past the end of the sample
    EXPECT_EQ (activeVoices(), 0);
    synth->getPeakLevels (left, right);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 0.0f);
}
} // namespace
