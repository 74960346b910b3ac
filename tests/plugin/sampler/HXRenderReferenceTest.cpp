// Rendered audio, voice peaks and voice states over many generated programs,
// parameter settings and MIDI streams, compared live with a reference: the
// same sampler driven the straightforward way, each MIDI event cutting the
// block for every voice. The sampler's own renderer, which applies the
// events inside its blocks, must give every sample and every peak bit for bit.
#include "plugin/sampler/SamplerFixtures.h"

#include <algorithm>
#include <cstdint>

using namespace zytest;

namespace
{
// A small generator of its own, so that the cases are the same everywhere.
// The order of a function's arguments is the compiler's, so every draw is
// a statement of its own and every compiler makes the same cases.
struct Generator
{
    // The generator's whole state; the seed set at the start of a case fixes every later draw.
    std::uint64_t state;

    // A 64-bit linear congruential step that returns the top 31 bits of the new state, since the
    // low bits of such a step repeat with short periods.
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (std::uint32_t) (state >> 33);
    }
    // Modulo reduction, so n must be positive; below (4) gives 0 to 3.
    int below (int n) { return (int) (next() % (std::uint32_t) n); }
    // Both ends are included: between (2, 3) gives 2 or 3.
    int between (int low, int high) { return low + below (high - low + 1); }
    // Takes 24 bits, so the result is an exact float in [0, 1) and never reaches 1.
    float unit() { return (float) (next() & 0xFFFFFF) / 16777216.0f; }
    // True for percent of the 100 possible draws: chance (70) is true when below (100) gives 0 to
    // 69.
    bool chance (int percent) { return below (100) < percent; }
};

// A one-pole low-pass over uniform noise in [-0.5, 0.5). With |x| at most 0.7 |last| + 0.15,
// starting from 0, every sample stays strictly inside (-0.5, 0.5).
std::vector<float> noise (Generator& g, int frames)
{
    std::vector<float> v ((size_t) frames);
    float last = 0.0f;
    for (auto& x : v)
        x = last = 0.7f * last + 0.3f * (g.unit() - 0.5f);
    return v;
}

// Channel 1 on 70% of draws, otherwise 2 or 3. Each of the 13 branches is equally likely, so
// note-ons get 3/13 of events and note-offs 2/13.
juce::MidiMessage randomEvent (Generator& g)
{
    const int channel = g.chance (70) ? 1 : g.between (2, 3);
    switch (g.below (13))
    {
        case 0:
        case 1:
        case 2:
        {
            const int velocity = g.between (1, 127);
            const int note = g.between (40, 80);
            return on (note, velocity, channel);
        }
        case 3:
        case 4:
            return off (g.between (40, 80), channel);
        case 5:
            return cc (11, g.between (0, 127), channel);
        case 6:
            return cc (6, g.between (0, 24), channel);
        case 7:
            // Pedal events are all the way down or all the way up, drawn half and half; 66 works
            // the same way.
            return cc (64, g.chance (50) ? 127 : 0, channel);
        case 8:
            return cc (66, g.chance (50) ? 127 : 0, channel);
        case 9:
            return wheel (g.between (0, 16383), channel);
        case 10:
        {
            const int value = g.between (0, 127);
            const int controller = g.chance (50) ? 1 : 7;
            return cc (controller, value, channel);
        }
        case 11:
            // All-notes-off on 80% of these draws, otherwise all-sound-off.
            return cc (g.chance (80) ? 123 : 120, 0, channel);
        // Branch 12: channel pressure.
        default:
            return juce::MidiMessage::channelPressureChange (channel, g.between (0, 127));
    }
}

// The voices' peaks, notes and activity after a block.
struct VoiceState
{
    float left, right;
    int note;
    bool active;

    // The defaulted == compares the peaks with float ==, so the check on the voices is exact.
    bool operator== (const VoiceState&) const = default;
};

// One entry per voice the synthesiser returns, in voice-index order. Two lists are equal only if
// both synthesisers have the same number of voices.
std::vector<VoiceState> voiceStates (const HXSynthesiser& synth)
{
    std::vector<VoiceState> states;
    for (int v = 0; v < synth.getNumVoices(); ++v)
        if (const auto* voice = synth.getVoice (v))
            states.push_back (
                { voice->getLeftPeak(), voice->getRightPeak(), voice->getCurrentlyPlayingNote(), voice->isActive() });
    return states;
}

class RenderReference : public SamplerTest, public ::testing::WithParamInterface<int>
{
protected:
    // Renders one generated case on the sampler in the host's blocks and on the
    // reference in pieces that end at every event, and compares them after
    // each of the host's blocks.
    void compareCase (int seed)
    {
        // Multiplying and adding keeps seed 0 from starting at state 0, and each seed gives a
        // distinct start.
        Generator g { (std::uint64_t) seed * 7919u + 17u };

        const double outputRates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };
        synth->setCurrentPlaybackSampleRate (outputRates[g.below (4)]);

        const int zones = g.between (1, 3);
        for (int z = 0; z < zones; ++z)
        {
            const int frames = g.between (800, 20000);
            std::vector<std::vector<float>> channels;
            // The loop body runs c times, so each zone is mono or stereo.
            for (int c = g.between (1, 2); --c >= 0;)
                channels.push_back (noise (g, frames));
            // -1 for both is what is passed when no loop is drawn (40% of zones).
            int loopStart = -1, loopEnd = -1;
            if (g.chance (60))
            {
                loopStart = g.below (frames / 2);
                // 20% of loops end on the last frame; the rest end between loopStart + 1 and
                // frames.
                loopEnd = g.chance (20) ? frames : g.between (loopStart + 1, frames);
            }
            // The key range lies within 30 to 90. The root is drawn on its own from 40 to 80, so
            // it can fall outside the range. Reordering these draws would change every case that
            // follows.
            const int low = g.between (30, 60), high = g.between (low, 90);
            const int lowVelocity = g.chance (70) ? 0 : g.between (0, 100);
            const double rates[] = { 44100.0, 48000.0, 32000.0 };
            const double rate = rates[g.below (3)];
            const int highVelocity = g.between (lowVelocity, 127);
            const bool main = g.chance (70);
            const int root = g.between (40, 80);
            addZone ("zone" + juce::String (z), channels, low, high, root, loopStart, loopEnd, main, lowVelocity,
                     highVelocity, rate);
        }

        // The reference gets the sampler's rate and its sounds, and from here on every parameter
        // change is made on both.
        HXSynthesiser reference;
        reference.setCurrentPlaybackSampleRate (synth->getSampleRate());
        reference.setParameter (HXParameter::volume, 0.8f);
        for (int i = 0; i < synth->getNumSounds(); ++i)
            reference.addSound (synth->getSound (i));

        // Each change is applied to both synthesisers. Attack, decay and release are scaled down
        // so that envelopes end within the 6000-sample run. Parameters from pitchMainSemi on are
        // set to 0.5 half the time.
        auto setSomeParameters = [&] (int count) {
            for (int i = 0; i < count; ++i)
            {
                const int index = g.below (HXParameter::count);
                float value = g.unit();
                if (index == HXParameter::attack || index == HXParameter::decay)
                    value *= g.chance (50) ? 0.002f : 0.05f;
                else if (index == HXParameter::release)
                    value *= 0.03f;
                else if (index == HXParameter::sustain && g.chance (40))
                    value = 1.0f;
                else if (index >= HXParameter::pitchMainSemi && g.chance (50))
                    value = 0.5f;
                synth->setParameter (index, value);
                reference.setParameter (index, value);
            }
        };
        setSomeParameters (g.between (2, 12));

        const int total = 6000;
        std::vector<TimedEvent> events;
        for (int i = g.between (5, 120); --i >= 0;)
        {
            // On 80% of draws the event lands anywhere in the run. Otherwise it lands on, or one
            // after, the previous event's sample, which makes clusters of events on one sample.
            // min keeps that +1 inside the run.
            const int at = events.empty() || g.chance (80) ? g.below (total) : events.back().sample + g.below (2);
            events.push_back ({ std::min (at, total - 1), randomEvent (g) });
        }
        // A stable sort keeps events on the same sample in the order they were generated, and the
        // reference loop visits them in that order.
        std::stable_sort (events.begin(), events.end(),
                          [] (const TimedEvent& a, const TimedEvent& b) { return a.sample < b.sample; });

        const int numChannels = g.chance (80) ? 2 : 1;

        for (int start = 0; start < total;)
        {
            // 30% of blocks are 1 to 40 samples long, the rest 41 to 700, cut short at the end of
            // the run.
            const int n = std::min (total - start, g.chance (30) ? g.between (1, 40) : g.between (41, 700));
            juce::AudioBuffer<float> block (numChannels, n);
            // Both renderers add into the buffer, so it is prefilled with mostly zeros and some
            // noise, and the reference starts from a copy of it.
            for (int c = 0; c < numChannels; ++c)
                for (int k = 0; k < n; ++k)
                    block.setSample (c, k, g.chance (90) ? 0.0f : g.unit() - 0.5f);
            juce::AudioBuffer<float> expected (block);

            juce::MidiBuffer midi;
            // The run's events that fall in this block, moved to block-relative positions.
            for (const auto& e : events)
                if (e.sample >= start && e.sample < start + n)
                    midi.addEvent (e.message, e.sample - start);
            synth->renderNextBlock (block, midi, n);

            // The reference: a piece from each event (or the block's start) to the next.
            for (int from = 0; from < n;)
            {
                juce::MidiBuffer here;
                int to = n;
                // Events before from were already applied. Events at from are given at offset 0.
                // The first event after from and inside the block ends the piece; events at n or
                // later belong to later blocks.
                for (const auto& e : events)
                {
                    const int at = e.sample - start;
                    if (at == from)
                        here.addEvent (e.message, 0);
                    else if (at > from && at < n)
                    {
                        to = at;
                        break;
                    }
                }
                // The piece is copied out of the prefilled copy, rendered into, and written back,
                // so the reference adds onto the same content the sampler saw.
                juce::AudioBuffer<float> piece (numChannels, to - from);
                for (int c = 0; c < numChannels; ++c)
                    piece.copyFrom (c, 0, expected, c, from, to - from);
                reference.renderNextBlock (piece, here, to - from);
                for (int c = 0; c < numChannels; ++c)
                    expected.copyFrom (c, from, piece, c, 0, to - from);
                from = to;
            }

            // Exact equality. ASSERT stops at the first mismatching sample and reports its
            // position in the run.
            for (int c = 0; c < numChannels; ++c)
                for (int k = 0; k < n; ++k)
                    ASSERT_EQ (block.getSample (c, k), expected.getSample (c, k))
                        << "channel " << c << " sample " << start + k;
            ASSERT_EQ (voiceStates (*synth), voiceStates (reference)) << "voices after sample " << start + n;

            // Occasionally a parameter changes between host blocks, on both synthesisers alike.
            if (g.chance (15))
                setSomeParameters (1);
            start += n;
        }
    }
};

TEST_P (RenderReference, MatchesTheRendererCutAtEveryEvent)
{
    compareCase (GetParam());
}

// 80 seeds, 0 to 79, each a separate generated case.
INSTANTIATE_TEST_SUITE_P (Cases, RenderReference, ::testing::Range (0, 80));
} // namespace
