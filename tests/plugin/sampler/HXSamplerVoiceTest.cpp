// One voice on rendered audio: resampling, envelopes, the release, loops,
// channel layouts and peaks.
#include "plugin/sampler/SamplerFixtures.h"

#include <cmath>

using namespace zytest;

namespace
{
TEST_F (SamplerTest, IncrementFollowsNoteRootAndBothRates)
{
    // Root 48, 44.1 kHz source, 48 kHz output, note 60: 2 x 44100 / 48000.
    const int n = 20000;
    // The ramp's value at frame i is i / n, so the output shows the read position: at sample k it
    // reads frame 1.8375 k.
    addZone ("ramp", { ramp (n, n) }, 0, 127, 48);
    synth->setCurrentPlaybackSampleRate (48000.0);
    const auto out = renderBlocks (*synth, 4000, { { 0, on (60) } });

    // In these tests the first note-on lands on voice 9.
    EXPECT_DOUBLE_EQ (synth->getVoice (9)->getIncrement(), 1.8375);
    for (int k = 0; k < 4000; ++k)
        ASSERT_NEAR (out.getSample (0, k), 1.8375 * k / n, 1e-6) << k;
}

// Root 72 and note 60 give an increment of 0.5, so every other output sample falls halfway between
// two frames and reads their linear mix.
TEST_F (SamplerTest, InterpolationReadsBetweenFrames)
{
    // Frames 0, 1, 0, 1, ...: half speed gives 0, .5, 1, .5, 0, ...
    std::vector<float> zigzag (1000);
    for (size_t i = 0; i < zigzag.size(); ++i)
        zigzag[i] = (float) (i % 2);
    addZone ("zigzag", { zigzag }, 0, 127, 72);
    const auto out = renderBlocks (*synth, 8, { { 0, on (60) } });

    const float expected[] = { 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f };
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR (out.getSample (0, k), expected[k], 1e-6f) << k;
}

//==============================================================================
// Envelopes on a DC 0.5 zone at 44.1 kHz on both sides.
struct EnvelopeCase
{
    const char* name;
    float attack, decay, sustain;
    int note;                             // root is 60
    // Compared with a tolerance of 2e-5 at every one of 2000 samples.
    std::function<double (int)> expected; // output at sample k
};

void PrintTo (const EnvelopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Envelopes : public SamplerTest, public ::testing::WithParamInterface<EnvelopeCase>
{
};

// The table's cases fit attack and decay times in seconds at 44.1 kHz: 0.01 is 441 frames. Decay
// falls from full level toward zero at that rate and stops at sustain.
TEST_P (Envelopes, OutputFollowsTheEnvelope)
{
    const auto& c = GetParam();
    addZone ("dc", { dc (44100 * 3, 0.5f) }, 0, 127, 60);
    synth->setParameter (HXParameter::attack, c.attack);
    synth->setParameter (HXParameter::decay, c.decay);
    synth->setParameter (HXParameter::sustain, c.sustain);
    const auto out = renderBlocks (*synth, 2000, { { 0, on (c.note) } });

    for (int k = 0; k < 2000; ++k)
        ASSERT_NEAR (out.getSample (0, k), c.expected (k), 2e-5) << k;
}

// decayFromFullToSustain falls 1/441 per frame and reaches 0.5 after 220.5 frames: at k = 220 the
// output is 0.5 × (1 − 220/441) ≈ 0.2506, and after that 0.25. Note 72 reads two source frames per
// sample, so the 441 attack frames take 220.5 output samples. With sustain 1, decay 0.5 has no
// effect.
INSTANTIATE_TEST_SUITE_P (
    Table, Envelopes,
    ::testing::Values (EnvelopeCase { "attack10ms", 0.01f, 0.0f, 1.0f, 60,
                                      [] (int k) { return k < 441 ? 0.5 * k / 441.0 : 0.5; } },
                       EnvelopeCase { "attackRunsInSourceFramesAnOctaveUp", 0.01f, 0.0f, 1.0f, 72,
                                      [] (int k) { return k <= 220 ? 0.5 * 2 * k / 441.0 : 0.5; } },
                       EnvelopeCase { "sustainOneSkipsDecay", 0.0f, 0.5f, 1.0f, 60, [] (int) { return 0.5; } },
                       EnvelopeCase { "decayFromFullToSustain", 0.0f, 0.01f, 0.5f, 60,
                                      [] (int k) { return k <= 220 ? 0.5 * (1.0 - k / 441.0) : 0.25; } },
                       EnvelopeCase { "attackThenDecay", 0.01f, 0.01f, 0.5f, 60,
                                      [] (int k) {
                                          if (k < 441)
                                              return 0.5 * k / 441.0;
                                          if (k <= 441 + 220)
                                              return 0.5 * (1.0 - (k - 441) / 441.0);
                                          return 0.25;
                                      } },
                       EnvelopeCase { "noAttackNoDecayHoldsSustain", 0.0f, 0.0f, 0.3f, 60, [] (int) { return 0.15; } }),
    [] (const auto& row) { return std::string (row.param.name); });

//==============================================================================
TEST_F (SamplerTest, ShortestReleaseFadesOver441Frames)
{
    addZone ("dc", { dc (44100 * 2, 0.5f) }, 0, 127, 60);
    synth->setParameter (HXParameter::release, 0.0f);
    const auto out = renderBlocks (*synth, 2000, { { 0, on (60) }, { 1000, off (60) } });

    // Counts nonzero samples after the note-off. The fade drops 1/441 per frame from full level
    // and first hits zero near k = 441, hence 440 ± 1.
    int added = 0;
    for (int k = 0; k < 1000; ++k)
    {
        if (out.getSample (0, 1000 + k) == 0.0f)
            break;
        ASSERT_NEAR (out.getSample (0, 1000 + k), 0.5 * (1.0 - k / 441.0), 2e-5) << k;
        ++added;
    }
    EXPECT_NEAR (added, 440, 1);
    // After the fade the output stays silent and the voice is freed.
    EXPECT_EQ (out.getMagnitude (0, 1000 + added, 1000 - added), 0.0f);
    EXPECT_EQ (activeVoices(), 0);
}

TEST_F (SamplerTest, ReleaseParameterScalesTheReleaseTenfold)
{
    addZone ("dc", { dc (44100 * 2, 0.5f) }, 0, 127, 60);
    // Release 0.01 gives about 4410 frames: half level (0.25) at 2205, still sounding at 4400, and
    // silent from 4415 on, which leaves a small margin.
    synth->setParameter (HXParameter::release, 0.01f);
    const auto out = renderBlocks (*synth, 10000, { { 0, on (60) }, { 1000, off (60) } });

    EXPECT_NEAR (out.getSample (0, 1000 + 2205), 0.25, 1e-4);
    EXPECT_GT (out.getSample (0, 1000 + 4400), 0.0f);
    EXPECT_EQ (out.getMagnitude (0, 1000 + 4415, 10000 - 5415), 0.0f);
}

// Where the release starts: the level the voice has, not the sustain value.
struct ReleaseCase
{
    const char* name;
    float attack, decay, sustain;
    int offAt;         // note-off sample; note-on at 0
    double startLevel; // envelope level at the note-off
};

void PrintTo (const ReleaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReleaseStart : public SamplerTest, public ::testing::WithParamInterface<ReleaseCase>
{
};

TEST_P (ReleaseStart, FadesFromTheCurrentLevel)
{
    const auto& c = GetParam();
    addZone ("dc", { dc (44100 * 2, 0.5f) }, 0, 127, 60);
    synth->setParameter (HXParameter::attack, c.attack);
    synth->setParameter (HXParameter::decay, c.decay);
    synth->setParameter (HXParameter::sustain, c.sustain);
    synth->setParameter (HXParameter::release, 0.0f); // 441 frames from full level
    const auto out = renderBlocks (*synth, c.offAt + 1000, { { 0, on (60) }, { c.offAt, off (60) } });

    // The truncation and the k + 1 < frames bound leave the last, partly faded frame unchecked;
    // silence is checked from one frame after it.
    const int frames = (int) (c.startLevel * 441.0);
    for (int k = 0; k + 1 < frames; ++k)
        ASSERT_NEAR (out.getSample (0, c.offAt + k), 0.5 * (c.startLevel - k / 441.0), 2e-5) << k;
    EXPECT_EQ (out.getMagnitude (0, c.offAt + frames + 1, 1000 - frames - 1), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Table, ReleaseStart,
                          ::testing::Values (ReleaseCase { "inSustain", 0.0f, 0.0f, 0.6f, 500, 0.6 },
                                             ReleaseCase { "inAttack", 0.1f, 0.0f, 1.0f, 441, 0.1 },
                                             ReleaseCase { "inDecay", 0.0f, 0.02f, 0.2f, 441, 0.5 }),
                          [] (const auto& row) { return std::string (row.param.name); });

TEST_F (SamplerTest, ASecondReleaseContinuesTheFade)
{
    addZone ("dc", { dc (44100 * 2, 0.5f) }, 0, 127, 60);
    synth->setParameter (HXParameter::release, 0.0f);
    // Pedal-up asks the already released voice to release again.
    const auto out = renderBlocks (*synth, 1000, { { 0, on (60) }, { 100, off (60) }, { 300, cc (64, 0) } });

    for (int k = 0; k < 430; ++k)
        ASSERT_NEAR (out.getSample (0, 100 + k), 0.5 * (1.0 - k / 441.0), 2e-5) << k;
}

TEST_F (SamplerTest, SustainMovedDuringAHeldNoteChangesItAtOnce)
{
    addZone ("dc", { dc (44100 * 2, 0.5f) }, 0, 127, 60);
    renderBlocks (*synth, 100, { { 0, on (60) } });
    // The held voice takes the new level on the first sample of the next render: 0.4 × 0.5 = 0.2.
    synth->setParameter (HXParameter::sustain, 0.4f);
    const auto out = renderBlocks (*synth, 100, {});
    EXPECT_NEAR (out.getSample (0, 0), 0.2f, 1e-6f);
}

//==============================================================================
constexpr int loopFrames = 6000;

TEST_F (SamplerTest, LoopJumpsBackAfterItsEndFrame)
{
    // The loop runs from frame 1000 to frame 5000, end included. Since the ramp's value is frame /
    // 6000, each output sample shows which frame was read.
    addZone ("ramp", { ramp (loopFrames, loopFrames) }, 0, 127, 60, 1000, 5000);
    const auto out = renderBlocks (*synth, 10000, { { 0, on (60) } });

    auto value = [] (int frame) { return frame / (double) loopFrames; };
    // At increment 1, sample 5000 reads frame 5000 and the next sample reads frame 1000. A pass
    // covers 4001 frames, so the jump recurs between samples 9001 and 9002.
    EXPECT_NEAR (out.getSample (0, 5000), value (5000), 1e-6);
    EXPECT_NEAR (out.getSample (0, 5001), value (1000), 1e-6);
    EXPECT_NEAR (out.getSample (0, 9001), value (5000), 1e-6);
    EXPECT_NEAR (out.getSample (0, 9002), value (1000), 1e-6);
    EXPECT_EQ (activeVoices(), 1);
}

TEST_F (SamplerTest, WithoutALoopTheVoiceEndsAfterTheLastFrame)
{
    addZone ("ramp", { ramp (loopFrames, loopFrames) }, 0, 127, 60);
    const auto out = renderBlocks (*synth, 8000, { { 0, on (60) } });

    // Frame 5999 is the last one played; sample 6000 reads the guard frame and the voice then
    // ends.
    EXPECT_NEAR (out.getSample (0, 5999), 5999.0 / loopFrames, 1e-6);
    EXPECT_EQ (out.getSample (0, 6000), 0.0f); // the silent guard frame
    EXPECT_EQ (out.getMagnitude (0, 6000, 2000), 0.0f);
    EXPECT_EQ (activeVoices(), 0);
}

TEST_F (SamplerTest, ALoopedNoteEndsWithItsRelease)
{
    addZone ("dc", { dc (loopFrames, 0.5f) }, 0, 127, 60, 1000, 5000);
    synth->setParameter (HXParameter::release, 0.0f);
    const auto out = renderBlocks (*synth, 20000, { { 0, on (60) }, { 15000, off (60) } });

    EXPECT_NEAR (out.getSample (0, 14999), 0.5f, 1e-6f);
    // Note-off at 15000 plus the 441-frame fade and one frame: silent from 15442 to the end of the
    // 20000 samples.
    EXPECT_EQ (out.getMagnitude (0, 15442, 4558), 0.0f);
    EXPECT_EQ (activeVoices(), 0);
}

//==============================================================================
TEST_F (SamplerTest, MonoZoneOnStereoOutputGivesEqualSides)
{
    addZone ("ramp", { ramp (5000, 5000) }, 0, 127, 60);
    const auto out = renderBlocks (*synth, 1000, { { 0, on (60) } });
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ (out.getSample (0, k), out.getSample (1, k));
    EXPECT_NEAR (out.getSample (1, 999), 999.0 / 5000, 1e-6);
}

TEST_F (SamplerTest, StereoZoneKeepsItsSides)
{
    addZone ("stereo", { dc (5000, 0.5f), dc (5000, 0.25f) }, 0, 127, 60);
    const auto out = renderBlocks (*synth, 100, { { 0, on (60) } });
    EXPECT_NEAR (out.getSample (0, 50), 0.5f, 1e-6f);
    EXPECT_NEAR (out.getSample (1, 50), 0.25f, 1e-6f);
}

struct MonoOutCase
{
    float pan;
    float expected;
};

void PrintTo (const MonoOutCase& c, std::ostream* os)
{
    *os << "pan " << c.pan;
}

class MonoOutput : public SamplerTest, public ::testing::WithParamInterface<MonoOutCase>
{
};

// The table fits a mono mix of (0.5 + 0.25) / 2 = 0.375 times a left gain of 1 up to pan 0.5,
// falling to 0 at pan 1: pan 0.75 gives 0.375 × 0.5 = 0.1875. The trailing 1 asks for one output
// channel, and both reported peaks equal that single channel.
TEST_P (MonoOutput, StereoZoneIsMixedWithTheLeftGain)
{
    addZone ("stereo", { dc (5000, 0.5f), dc (5000, 0.25f) }, 0, 127, 60);
    synth->setParameter (HXParameter::pan, GetParam().pan);
    const auto out = renderBlocks (*synth, 100, { { 0, on (60) } }, 512, 1);
    EXPECT_NEAR (out.getSample (0, 50), GetParam().expected, 1e-6f);

    float left = 0, right = 0;
    synth->getPeakLevels (left, right);
    EXPECT_FLOAT_EQ (left, GetParam().expected);
    EXPECT_FLOAT_EQ (right, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Table, MonoOutput,
                          ::testing::Values (MonoOutCase { 0.5f, 0.375f }, MonoOutCase { 0.25f, 0.375f },
                                             MonoOutCase { 0.75f, 0.1875f }, MonoOutCase { 1.0f, 0.0f }));

//==============================================================================
TEST_F (SamplerTest, PeaksOfALaterVoiceIncludeWhatEarlierVoicesAdded)
{
    // Both notes play the same DC levels. The second note, on voice 8, adds onto what voice 9
    // wrote, so its peaks are the sums 0.5 and 0.25, and the synthesiser reports the larger of the
    // two voices.
    addZone ("dc", { dc (44100, 0.25f), dc (44100, 0.125f) }, 0, 127, 60);
    renderBlocks (*synth, 256, { { 0, on (60) }, { 0, on (62) } });

    EXPECT_FLOAT_EQ (synth->getVoice (9)->getLeftPeak(), 0.25f);
    EXPECT_FLOAT_EQ (synth->getVoice (9)->getRightPeak(), 0.125f);
    EXPECT_FLOAT_EQ (synth->getVoice (8)->getLeftPeak(), 0.5f);
    EXPECT_FLOAT_EQ (synth->getVoice (8)->getRightPeak(), 0.25f);

    float left = 0, right = 0;
    synth->getPeakLevels (left, right);
    EXPECT_FLOAT_EQ (left, 0.5f);
    EXPECT_FLOAT_EQ (right, 0.25f);

    // With all voices off, the synthesiser's peaks are 0.
    synth->allVoicesOff();
    synth->getPeakLevels (left, right);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 0.0f);
}

TEST_F (SamplerTest, PeaksCoverOnlyTheLastRenderCall)
{
    addZone ("dc", { dc (44100, 0.5f) }, 0, 127, 60);
    renderBlocks (*synth, 256, { { 0, on (60) } });
    // Only the second render, at volume 0.4, sets the peaks: 0.25, not the level of the first
    // call.
    synth->setParameter (HXParameter::volume, 0.4f);
    renderBlocks (*synth, 256, {});

    float left = 0, right = 0;
    synth->getPeakLevels (left, right);
    EXPECT_FLOAT_EQ (left, 0.25f);
    EXPECT_FLOAT_EQ (right, 0.25f);
}
} // namespace
