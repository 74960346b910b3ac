// Expression changes inside a block: every voice on the channel takes the new
// gains at the change's sample within its own render call. The same events
// rendered with the block cut at every event must give the same samples, the
// same voice states and the same peaks, bit for bit: around the loop end,
// the envelope's stage changes and the end of a release, several changes at
// one sample, changes in every lane of four samples computed side by side,
// more changes than a channel keeps in one block, other channels, and events
// that cut the voices between the changes.
#include "plugin/sampler/SamplerFixtures.h"

#include <algorithm>
#include <cmath>

using namespace zytest;

namespace
{
constexpr int total = 1600;
constexpr int zoneFrames = 3000;
constexpr int loopStart = 500, loopEnd = 1200;

// A note at the root at 44.1 kHz moves one frame a sample: started at 0, it
// reads the loop end at sample 1200 and wraps after it; with attack and decay
// at 0.002 (88 frames each) and sustain 0.5, its attack ends near sample 88
// and its decay near 132; released, it fades over 441 frames from 0.5.
constexpr int root = 60;

int valueAt (int k)
{
    return (k * 37 + 11) % 128;
}

// Expression changes on the channel at every step-th sample of [from, to).
void addChanges (std::vector<TimedEvent>& events, int from, int to, int step = 1, int channel = 1)
{
    for (int k = from; k < to; k += step)
        events.push_back ({ k, cc (11, valueAt (k), channel) });
}

struct Pattern
{
    const char* name;
    std::vector<TimedEvent> (*events)();
    int outputChannels = 2;
    bool stereoZone = true;
};

void PrintTo (const Pattern& pattern, std::ostream* os)
{
    *os << pattern.name;
}

std::vector<TimedEvent> firstAndLastSample()
{
    return { { 0, cc (11, 30) }, { 0, on (root) }, { 0, on (67) }, { 0, cc (11, 100) }, { total - 1, cc (11, 5) } };
}

std::vector<TimedEvent> severalAtOneSample()
{
    return { { 10, on (root) },    { 13, on (67) },       { 100, cc (11, 20) }, { 100, cc (11, 90) },
             { 100, cc (11, 50) }, { 101, cc (11, 127) }, { 101, cc (11, 0) },  { 403, cc (11, 1) },
             { 403, cc (11, 64) }, { 403, cc (11, 126) }, { 403, cc (11, 77) }, { 404, cc (11, 3) },
             { 900, off (67) },    { 900, cc (11, 99) },  { 900, cc (11, 12) }, { 1599, cc (11, 40) },
             { 1599, cc (11, 41) } };
}

std::vector<TimedEvent> betweenNoteOnAndOff()
{
    std::vector<TimedEvent> events { { 5, cc (11, 70) },   { 50, on (root) }, { 50, cc (11, 90) }, { 300, off (root) },
                                     { 300, cc (11, 20) }, { 420, on (64) },  { 421, on (root) },  { 1000, off (64) } };
    addChanges (events, 51, 64);
    addChanges (events, 301, 310, 2);
    addChanges (events, 430, 990, 37);
    return events;
}

std::vector<TimedEvent> everySampleOfTheAttackAndDecay()
{
    std::vector<TimedEvent> events { { 0, on (root) }, { 7, on (67) } };
    addChanges (events, 0, 220);
    return events;
}

std::vector<TimedEvent> aroundTheLoopEndAndTheEndOfARelease()
{
    std::vector<TimedEvent> events { { 0, on (root) }, { 1300, off (root) } };
    addChanges (events, 1185, 1220);
    addChanges (events, 1495, 1560); // the release of 0.5 over 441 frames ends near 1520
    return events;
}

std::vector<TimedEvent> everySecondAndThirdSample()
{
    std::vector<TimedEvent> events { { 0, on (root) }, { 2, on (67) }, { 5, on (71) } };
    addChanges (events, 200, 500, 2);
    addChanges (events, 601, 900, 3);
    addChanges (events, 1001, 1300, 5);
    return events;
}

std::vector<TimedEvent> moreChangesThanAChannelKeeps()
{
    std::vector<TimedEvent> events { { 0, on (root) }, { 1, on (67) } };
    addChanges (events, 0, total);
    addChanges (events, 800, 900); // a second change at each of these samples
    return events;
}

std::vector<TimedEvent> otherChannels()
{
    std::vector<TimedEvent> events { { 0, on (root, 127, 1) }, { 0, on (64, 100, 2) }, { 40, cc (11, 10, 2) },
                                     { 60, on (67, 90, 2) },   { 61, cc (11, 80, 3) }, { 700, off (64, 2) } };
    addChanges (events, 10, 1500, 7, 1);
    addChanges (events, 13, 1500, 11, 2);
    addChanges (events, 17, 1500, 13, 3);
    return events;
}

// Events that cut every voice (the wheel, pedals, notes) among the changes:
// the voices start their render calls in the middle of the changes.
std::vector<TimedEvent> cutsBetweenTheChanges()
{
    std::vector<TimedEvent> events { { 0, on (root) },      { 3, on (67) },         { 101, wheel (9000) },
                                     { 102, wheel (7000) }, { 250, cc (64, 127) },  { 251, off (67) },
                                     { 400, cc (64, 0) },   { 401, cc (1, 64) },    { 555, on (72) },
                                     { 556, cc (6, 12) },   { 557, wheel (12000) }, { 1111, cc (123, 0) } };
    addChanges (events, 90, 700, 3);
    addChanges (events, 1100, 1120);
    return events;
}

const Pattern patterns[] = {
    { "FirstAndLastSample", firstAndLastSample },
    { "SeveralAtOneSample", severalAtOneSample },
    { "BetweenNoteOnAndOff", betweenNoteOnAndOff },
    { "EverySampleOfTheAttackAndDecay", everySampleOfTheAttackAndDecay },
    { "AroundTheLoopEndAndTheEndOfARelease", aroundTheLoopEndAndTheEndOfARelease },
    { "EverySecondAndThirdSample", everySecondAndThirdSample },
    { "MoreChangesThanAChannelKeeps", moreChangesThanAChannelKeeps },
    { "OtherChannels", otherChannels },
    { "CutsBetweenTheChanges", cutsBetweenTheChanges },
    { "MonoOutput", everySecondAndThirdSample, 1 },
    { "MonoOutputAroundTheLoopEnd", aroundTheLoopEndAndTheEndOfARelease, 1 },
    { "MonoZone", betweenNoteOnAndOff, 2, false },
    { "MonoZoneEverySample", everySampleOfTheAttackAndDecay, 2, false },
};

// What a rendering leaves: the samples and every voice's state and peaks.
struct Rendering
{
    juce::AudioBuffer<float> audio;
    std::vector<float> peaks;
    std::vector<int> notes;
};

// Something already in the buffer, which the peaks include.
float background (int channel, int k)
{
    return 0.01f * (float) std::sin (0.05 * k + channel);
}

class GainChanges : public SamplerTest, public ::testing::WithParamInterface<Pattern>
{
protected:
    // The events handed over in blocks that start at the given samples.
    Rendering render (HXSynthesiser& s, const std::vector<TimedEvent>& events, const std::vector<int>& cuts)
    {
        const int numChannels = GetParam().outputChannels;
        Rendering result { juce::AudioBuffer<float> (numChannels, total), {}, {} };

        for (size_t i = 0; i < cuts.size(); ++i)
        {
            const int start = cuts[i];
            const int n = (i + 1 < cuts.size() ? cuts[i + 1] : total) - start;
            juce::AudioBuffer<float> block (numChannels, n);
            for (int c = 0; c < numChannels; ++c)
                for (int k = 0; k < n; ++k)
                    block.setSample (c, k, background (c, start + k));

            juce::MidiBuffer midi;
            for (const auto& e : events)
                if (e.sample >= start && e.sample < start + n)
                    midi.addEvent (e.message, e.sample - start);

            s.renderNextBlock (block, midi, n);
            for (int c = 0; c < numChannels; ++c)
                result.audio.copyFrom (c, start, block, c, 0, n);
        }

        for (int v = 0; v < s.getNumVoices(); ++v)
        {
            const auto* voice = s.getVoice (v);
            result.peaks.push_back (voice->getLeftPeak());
            result.peaks.push_back (voice->getRightPeak());
            result.notes.push_back (voice->getCurrentlyPlayingNote());
            result.notes.push_back (voice->isActive() ? 1 : 0);
        }

        return result;
    }

    static void setUp (HXSynthesiser& s)
    {
        s.setParameter (HXParameter::attack, 0.002f);
        s.setParameter (HXParameter::decay, 0.002f);
        s.setParameter (HXParameter::sustain, 0.5f);
        s.setParameter (HXParameter::release, 0.0f);
        s.setParameter (HXParameter::pan, 0.3f);
    }
};

TEST_P (GainChanges, GiveWhatCuttingTheBlockAtEveryEventGives)
{
    std::vector<float> left ((size_t) zoneFrames), right ((size_t) zoneFrames);
    for (int i = 0; i < zoneFrames; ++i)
    {
        left[(size_t) i] = 0.4f * (float) std::sin (0.031 * i) + 0.1f * (float) std::sin (0.7 * i);
        right[(size_t) i] = 0.3f * (float) std::cos (0.023 * i) - 0.05f * (float) std::sin (1.3 * i);
    }
    std::vector<std::vector<float>> channels { left };
    if (GetParam().stereoZone)
        channels.push_back (right);
    addZone ("zone", channels, 0, 127, root, loopStart, loopEnd);
    setUp (*synth);

    HXSynthesiser reference;
    reference.setCurrentPlaybackSampleRate (44100.0);
    reference.setParameter (HXParameter::volume, 0.8f);
    setUp (reference);
    reference.addSound (synth->getSound (0));

    auto events = GetParam().events();
    std::stable_sort (events.begin(), events.end(),
                      [] (const TimedEvent& a, const TimedEvent& b) { return a.sample < b.sample; });
    std::vector<int> everyEvent { 0 };
    for (const auto& e : events)
        if (e.sample != everyEvent.back())
            everyEvent.push_back (e.sample);

    const auto expected = render (reference, events, everyEvent);
    const auto actual = render (*synth, events, { 0 });

    for (int c = 0; c < GetParam().outputChannels; ++c)
        for (int k = 0; k < total; ++k)
            ASSERT_EQ (actual.audio.getSample (c, k), expected.audio.getSample (c, k))
                << "channel " << c << " sample " << k;
    EXPECT_EQ (actual.peaks, expected.peaks);
    EXPECT_EQ (actual.notes, expected.notes);
    // The pattern does reach the voices: the gains moved during a note.
    EXPECT_GT (expected.audio.getMagnitude (0, 0, total), 0.05f);
}

INSTANTIATE_TEST_SUITE_P (Patterns, GainChanges, ::testing::ValuesIn (patterns),
                          [] (const ::testing::TestParamInfo<Pattern>& p) { return p.param.name; });

// The changes of one channel count: more of them than it keeps in a block
// bring the voices up to the change, and the rest still apply at their samples.
TEST_F (SamplerTest, ExpressionChangesBeyondWhatAChannelKeepsStillApplyAtTheirSamples)
{
    addZone ("dc", { dc (44100, 0.5f) }, 0, 127, root);
    std::vector<TimedEvent> events { { 0, on (root) } };
    const int count = HXSynthesiser::maxGainChanges * 2 + 10;
    for (int i = 0; i < count; ++i)
        events.push_back ({ i / 2, cc (11, i % 2 == 0 ? 127 : (i / 2) % 100 + 1) });
    const auto out = renderBlocks (*synth, 1000, events, 1000);

    for (int k = 0; k < count / 2; ++k)
        ASSERT_NEAR (out.getSample (0, k), 0.5f * (float) (k % 100 + 1) / 127.0f, 1e-6f) << k;
}
} // namespace

namespace
{
// The same expression value again after the volume or the pan moved between
// blocks: the new gains.
struct MovedParameter
{
    int index;
    float value;
    float left, right; // the gains after it moved, for expression 1
};

void PrintTo (const MovedParameter& m, std::ostream* os)
{
    *os << "parameter " << m.index << " at " << m.value;
}

class ExpressionAfterAMove : public SamplerTest, public ::testing::WithParamInterface<MovedParameter>
{
};

TEST_P (ExpressionAfterAMove, TakesTheGainsOfTheNewVolumeAndPan)
{
    const auto& m = GetParam();
    addZone ("dc", { dc (44100, 0.5f) }, 0, 127, root);
    const float expression = 100.0f / 127.0f;

    auto out = renderBlocks (*synth, 256, { { 0, on (root) }, { 10, cc (11, 100) } });
    EXPECT_NEAR (out.getSample (0, 20), 0.5f * expression, 1e-6f);

    synth->setParameter (m.index, m.value);
    out = renderBlocks (*synth, 256, { { 10, cc (11, 100) } });
    EXPECT_NEAR (out.getSample (0, 20), 0.5f * expression * m.left, 1e-6f);
    EXPECT_NEAR (out.getSample (1, 20), 0.5f * expression * m.right, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Table, ExpressionAfterAMove,
                          ::testing::Values (MovedParameter { HXParameter::volume, 0.4f, 0.5f, 0.5f },
                                             MovedParameter { HXParameter::pan, 0.25f, 1.0f, 0.5f },
                                             MovedParameter { HXParameter::pan, 1.0f, 0.0f, 1.0f }));
} // namespace
