// A voice's peaks: the largest magnitude of the output samples it added to
// since the block's last event, after its addition, whatever the buffer held
// before; a sample that is not a number in the buffer leaves the peaks as the
// sampler has always given them (four running maxima of the samples from the
// last event on, taken in order).
#include "plugin/sampler/SamplerFixtures.h"

#include <cmath>
#include <limits>

using namespace zytest;

namespace
{
struct PeakCase
{
    int eventAt; // a modulation-wheel event (no voice reads it) there; -1: none
    int sample;  // where the buffer holds value before the render
    float value;
    float expected; // the left peak of the playing voice (NaN: not a number)
    int numChannels = 2;
};

void PrintTo (const PeakCase& c, std::ostream* os)
{
    *os << "event " << c.eventAt << ", " << c.value << " at " << c.sample << ", " << c.numChannels << " channel(s)";
}

class Peaks : public SamplerTest, public ::testing::WithParamInterface<PeakCase>
{
};

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

TEST_P (Peaks, OfTheSamplesSinceTheLastEvent)
{
    const auto& c = GetParam();
    addZone ("dc", { dc (44100, 0.5f) }, 0, 127, 60);
    const int n = 37;
    juce::AudioBuffer<float> block (c.numChannels, n);
    block.clear();
    block.setSample (0, c.sample, c.value);
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    if (c.eventAt >= 0)
        midi.addEvent (cc (1, 64), c.eventAt);

    synth->renderNextBlock (block, midi, n);

    const auto* voice = synth->getVoice (9);
    ASSERT_EQ (voice->getCurrentlyPlayingNote(), 60);
    if (std::isnan (c.expected))
        EXPECT_TRUE (std::isnan (voice->getLeftPeak())) << voice->getLeftPeak();
    else
        EXPECT_EQ (voice->getLeftPeak(), c.expected);
    if (c.numChannels == 2)
        EXPECT_EQ (voice->getRightPeak(), 0.5f);
    else
        EXPECT_TRUE (voice->getRightPeak() == voice->getLeftPeak()
                     || (std::isnan (voice->getRightPeak()) && std::isnan (voice->getLeftPeak())));
}

INSTANTIATE_TEST_SUITE_P (
    Table, Peaks,
    ::testing::Values (PeakCase { -1, 36, 0.3f, 0.8f }, PeakCase { -1, 0, -1.5f, 1.0f },
                       PeakCase { -1, 17, infinity, infinity }, PeakCase { 10, 9, 0.3f, 0.5f },
                       PeakCase { 10, 10, 0.3f, 0.8f }, PeakCase { 10, 36, -0.9f, 0.5f },
                       PeakCase { -1, 21, -0.6f, 0.5f, 1 }, PeakCase { 3, 5, 0.2f, 0.7f, 1 },
                       PeakCase { -1, 32, notANumber, notANumber }, PeakCase { -1, 31, notANumber, 0.5f },
                       PeakCase { -1, 36, notANumber, 0.5f }, PeakCase { -1, 0, notANumber, 0.5f },
                       PeakCase { 10, 30, notANumber, notANumber }, PeakCase { 10, 5, notANumber, 0.5f },
                       PeakCase { 10, 34, notANumber, 0.5f }, PeakCase { -1, 32, notANumber, notANumber, 1 }));
} // namespace
