// The envelope on its own: the gain of each sample, where its stages change,
// and how many samples it says remain until the next stage.
#include "sampler/HXEnvelope.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
constexpr int limit = 100; // samples looked ahead; also what a sustain answers

// Compared with the defaulted ==, so each row must list both the state and the reported count
// exactly.
struct Stage
{
    HXEnvelope::State state;
    int samples; // samplesUntilNextStage when the stage is entered

    bool operator== (const Stage&) const = default;
};

// Shows a stage when a comparison fails; the state is printed as its integer value.
std::ostream& operator<< (std::ostream& os, const Stage& s)
{
    return os << "{" << (int) s.state << ", " << s.samples << "}";
}

// The envelope's times in frames, the playback rate in frames per sample, the sustain level, when
// to release, and everything that must come out.
struct EnvelopeRow
{
    const char* name;
    int attackFrames, decayFrames, releaseFrames;
    // At 2.0, an octave up, every stage takes half as many samples: a 4-frame attack lasts 2
    // samples, giving 0, 0.5, then 1.
    double framesPerSample;
    float sustain;
    int releaseAt;             // samples before the release; -1: never
    std::vector<float> gains;  // every sample heard, in order (at most 12 are rendered)
    bool ends;                 // the release ended within the samples rendered
    std::vector<Stage> stages; // every stage entered, in order
};

// Names a row by its name in gtest output.
void PrintTo (const EnvelopeRow& r, std::ostream* os)
{
    *os << r.name;
}

class EnvelopeTable : public ::testing::TestWithParam<EnvelopeRow>
{
};

TEST_P (EnvelopeTable, GainsStagesAndSamplesUntilTheNextStage)
{
    const auto& r = GetParam();
    HXEnvelope envelope;
    // start takes no sustain level. The sustain is passed to release, next and
    // samplesUntilNextStage on each call instead.
    envelope.start (r.attackFrames, r.decayFrames, r.releaseFrames, r.framesPerSample);

    std::vector<float> gains;
    std::vector<Stage> stages;
    bool ended = false;

    // Renders at most 12 samples and stops at the first call after the release has ended. The
    // release is applied before the stage is recorded, so a release at sample k shows up as a
    // stage entered at k.
    for (int k = 0; k < 12 && ! ended; ++k)
    {
        if (k == r.releaseAt)
            envelope.release (r.sustain);

        // A stage is recorded only when the state differs from the last one recorded, with the
        // count it reports at that moment.
        if (stages.empty() || stages.back().state != envelope.getState())
            stages.push_back ({ envelope.getState(), envelope.samplesUntilNextStage (r.sustain, limit) });

        float gain = -1.0f;
        // A false return marks the end of the release: its gain is not kept and the loop stops.
        if (envelope.next (r.sustain, gain))
            gains.push_back (gain);
        else
            ended = true;
    }

    // Compared exactly, so every expected gain must be the very float the envelope gives, such as
    // the steps of 1/1024.
    EXPECT_EQ (gains, r.gains);
    EXPECT_EQ (ended, r.ends);
    EXPECT_EQ (stages, r.stages);
}

using S = HXEnvelope::State;
// Short names for the stage lists in the table.
constexpr auto attack = S::attackState, decay = S::decayState, sustain = S::sustainState, release = S::releaseState;

// The attack rises 1/attackFrames each frame: over 4 frames that is 0, 0.25, 0.5, 0.75, then
// sustain. The decay falls from 1 by the same kind of step and stops at the sustain: 4 frames down
// to 0.5 give 1.0, 0.75, then 0.5, and 2 samples are reported. A release over 4 frames reports 2
// from a level of 0.5, 4 from 1.0, and 2 from 0.375 when it cuts into an 8-frame attack. A
// 1024-frame attack reports only limit.
INSTANTIATE_TEST_SUITE_P (
    Table, EnvelopeTable,
    ::testing::Values (EnvelopeRow { "attackOverFourFrames",
                                     4,
                                     0,
                                     4,
                                     1.0,
                                     1.0f,
                                     -1,
                                     { 0.0f, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1 },
                                     false,
                                     { { attack, 4 }, { sustain, limit } } },
                       EnvelopeRow { "attackTwiceAsFastAnOctaveUp",
                                     4,
                                     0,
                                     4,
                                     2.0,
                                     1.0f,
                                     -1,
                                     { 0.0f, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
                                     false,
                                     { { attack, 2 }, { sustain, limit } } },
                       EnvelopeRow { "decayStopsWhereItCrossesTheSustain",
                                     0,
                                     4,
                                     4,
                                     1.0,
                                     0.5f,
                                     -1,
                                     { 1.0f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
                                     false,
                                     { { decay, 2 }, { sustain, limit } } },
                       EnvelopeRow { "attackThenDecay",
                                     2,
                                     2,
                                     4,
                                     1.0,
                                     0.5f,
                                     -1,
                                     { 0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
                                     false,
                                     { { attack, 2 }, { decay, 1 }, { sustain, limit } } },
                       EnvelopeRow { "noAttackNoDecaySustainsAtOnce",
                                     0,
                                     0,
                                     4,
                                     1.0,
                                     0.25f,
                                     -1,
                                     std::vector<float> (12, 0.25f),
                                     false,
                                     { { sustain, limit } } },
                       EnvelopeRow { "releaseFromTheSustainLevel",
                                     0,
                                     0,
                                     4,
                                     1.0,
                                     0.5f,
                                     3,
                                     { 0.5f, 0.5f, 0.5f, 0.5f },
                                     true,
                                     { { sustain, limit }, { release, 2 } } },
                       EnvelopeRow { "releaseFromFullOverFourFrames",
                                     0,
                                     0,
                                     4,
                                     1.0,
                                     1.0f,
                                     1,
                                     { 1.0f, 1.0f, 0.75f, 0.5f },
                                     true,
                                     { { sustain, limit }, { release, 4 } } },
                       EnvelopeRow { "releaseDuringTheAttackFadesFromItsLevel",
                                     8,
                                     0,
                                     4,
                                     1.0,
                                     1.0f,
                                     3,
                                     { 0.0f, 0.125f, 0.25f, 0.375f },
                                     true,
                                     { { attack, 8 }, { release, 2 } } },
                       EnvelopeRow { "aLongAttackIsCountedUpToTheLimit",
                                     1024,
                                     0,
                                     4,
                                     1.0,
                                     1.0f,
                                     -1,
                                     { 0.0f, 1 / 1024.0f, 2 / 1024.0f, 3 / 1024.0f, 4 / 1024.0f, 5 / 1024.0f,
                                       6 / 1024.0f, 7 / 1024.0f, 8 / 1024.0f, 9 / 1024.0f, 10 / 1024.0f, 11 / 1024.0f },
                                     false,
                                     { { attack, limit } } }),
    [] (const auto& row) { return std::string (row.param.name); });
} // namespace
