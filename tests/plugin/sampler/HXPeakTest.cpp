// A voice's peaks: the largest magnitude of the output samples it added to
// since the block's last event, after its addition, whatever the buffer held
// before.
#include "plugin/sampler/SamplerFixtures.h"

#include <limits>

using namespace zytest;

namespace
{
struct PeakCase
{
    int eventAt; // a modulation-wheel event (no voice reads it) there; -1: none
    int sample;  // where the buffer holds value before the render
    float value;
    float expected; // the left peak of the playing voice
    int numChannels = 2;
};

void PrintTo (const PeakCase& c, std::ostream* os)
{
    *os << "event " << c.eventAt << ", " << c.value << " at " << c.sample << ", " << c.numChannels << " channel(s)";
}

class Peaks : public SamplerTest, public ::testing::WithParamInterface<PeakCase>
{
};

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
    EXPECT_EQ (voice->getLeftPeak(), c.expected);
    EXPECT_EQ (voice->getRightPeak(), c.numChannels == 2 ? 0.5f : c.expected);
}

INSTANTIATE_TEST_SUITE_P (Table, Peaks,
                          ::testing::Values (PeakCase { -1, 36, 0.3f, 0.8f }, PeakCase { -1, 0, -1.5f, 1.0f },
                                             PeakCase { -1, 17, infinity, infinity }, PeakCase { 10, 9, 0.3f, 0.5f },
                                             PeakCase { 10, 10, 0.3f, 0.8f }, PeakCase { 10, 36, -0.9f, 0.5f },
                                             PeakCase { -1, 21, -0.6f, 0.5f, 1 }, PeakCase { 3, 5, 0.2f, 0.7f, 1 }));
} // namespace
