// Time per voice per output sample to render one second of stereo audio at
// 48 kHz in 512-sample blocks, every voice sounding a looped stereo zone at its
// own pitch, in the same run:
//   the project's sampler (1, 10 and 64 voices);
//   JUCE's own juce::Synthesiser with juce::SamplerVoice and juce::SamplerSound
//   on the same zone and notes (JUCE's sampler has no loops, so the zone is
//   simply long enough to last the second);
//   a plain scalar loop over the same bytes: linear interpolation, stereo
//   gains, loop wrap, compiled with -O2 (this file is);
//   64 and 256 controller events spread over every block, against the same
//   blocks without events: modulation wheel moves on the voices' channel
//   (nothing the sampler reads) and expression moves on it (every voice's
//   gain changes), for both samplers.
#include "RatioReporter.h"
#include "sampler/HXSynthesiser.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Rates, block and zone sizes are shared by both samplers and the plain loop, so every case reads
// the same frames at the same pitch steps.
constexpr double outputRate = 48000.0;
constexpr double sourceRate = 44100.0;
constexpr int blockSize = 512;
constexpr int secondOfSamples = 48000;
// 8 seconds, 352,800 frames: the highest note, 91 with 64 voices, steps about 2^(31/12) ×
// 44100/48000 ≈ 5.5 frames per output sample, about 264,000 frames in one second, so JUCE's
// unlooped sampler never runs out.
constexpr int zoneFrames = (int) sourceRate * 8;
constexpr int loopStart = 22050;
// The loop runs from frame 22,050 to 330,750, a length of 308,700 frames.
constexpr int loopEnd = zoneFrames - 22050;
constexpr int rootNote = 60;

// The notes of n voices, around the root.
int noteOf (int voice, int voices)
{
    // Each voice gets its own key: up to 10 voices take 55 to 64, around root 60; 64 voices take
    // 28 to 91.
    return voices <= 10 ? 55 + voice : 28 + voice;
}

// A stereo zone with some movement in it, written once as a 32-bit float WAV.
struct Zone
{
    Zone() : audio (2, zoneFrames)
    {
        // A fresh UUID in the name keeps separate runs from writing over each other's file.
        file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("zysampler-bench-" + juce::Uuid().toString() + ".wav");

        for (int i = 0; i < zoneFrames; ++i)
        {
            const double t = i / sourceRate;
            // Two slightly different frequencies so that the left and right channels differ.
            audio.setSample (0, i, (float) (0.3 * std::sin (2 * juce::MathConstants<double>::pi * 261.63 * t)));
            audio.setSample (1, i, (float) (0.3 * std::sin (2 * juce::MathConstants<double>::pi * 262.5 * t)));
        }

        juce::WavAudioFormat format;
        auto* stream = new juce::FileOutputStream (file);
        // The writer is destroyed when the constructor ends, which finishes the file before either
        // sampler reads it; 32 bits per sample matches the float buffer the plain loop reads.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, sourceRate, 2, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, zoneFrames);
    }

    // Runs at static destruction, removing the temporary file when the program exits.
    ~Zone() { file.deleteFile(); }

    juce::File file;
    juce::AudioBuffer<float> audio;
};

Zone& zone()
{
    // Built on the first call only, so the file is written once and shared by every benchmark.
    static Zone z;
    return z;
}

enum class Events
{
    none,
    modulation, // controller 1: read by nothing in the sampler
    expression  // controller 11: every voice's gain
};

// The notes at the first block's start; the controller events of every block.
juce::MidiBuffer firstBlock (int voices)
{
    juce::MidiBuffer midi;
    // Every note-on sits at sample 0, so all voices start together.
    for (int i = 0; i < voices; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, noteOf (i, voices), (juce::uint8) 100), 0);
    return midi;
}

juce::MidiBuffer controllers (Events kind, int count)
{
    juce::MidiBuffer midi;
    // With no kind, the buffer is empty whatever the count.
    if (kind == Events::none)
        return midi;
    const int number = kind == Events::modulation ? 1 : 11;
    for (int e = 0; e < count; ++e)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, 90 + (e % 32)), e * blockSize / count);
    return midi;
}

template <typename Render>
void renderOneSecond (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& start, const juce::MidiBuffer& each,
                      Render&& render)
{
    // Only the first block carries the note-ons in addition to the controller events; later blocks
    // get the controller events alone.
    juce::MidiBuffer first (each);
    first.addEvents (start, 0, -1, 0);
    // 48000 / 512 is 93.75, so 93 full blocks are followed by a last one of 384 samples, which n
    // shrinks to.
    for (int done = 0; done < secondOfSamples; done += blockSize)
    {
        const int n = std::min (blockSize, secondOfSamples - done);
        // Cleared each block because every renderer here adds into the buffer rather than
        // overwriting it.
        buffer.clear();
        render (buffer, done == 0 ? first : each, n);
    }
}

void setCounters (benchmark::State& state, int voices)
{
    state.counters["voice_sample_time"] = benchmark::Counter (
        (double) voices * secondOfSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HXSynthesiser (benchmark::State& state, Events kind)
{
    const int voices = (int) state.range (0);
    const int eventsPerBlock = (int) state.range (1);

    HXSynthesiser synth;
    // Adds only the voices missing up to the requested count, counting any the synthesiser already
    // holds.
    for (int v = synth.getNumVoices(); v < voices; ++v)
        synth.addVoice (new HXSamplerVoice());
    synth.setCurrentPlaybackSampleRate (outputRate);
    synth.setParameter (HXParameter::volume, 0.8f);
    if (! synth.loadZone (zone().file.getFullPathName(), 0, 127, rootNote, loopStart, loopEnd, true, 0, 127))
    {
        state.SkipWithError ("zone not loaded");
        return;
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto start = firstBlock (voices);
    const auto each = controllers (kind, eventsPerBlock);
    // Each lambda adapts its synthesiser to one signature for renderOneSecond; JUCE's call also
    // takes a start sample, here 0.
    auto render = [&] (juce::AudioBuffer<float>& b, const juce::MidiBuffer& m, int n) {
        synth.renderNextBlock (b, m, n);
    };

    for (auto _ : state)
    {
        renderOneSecond (buffer, start, each, render);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        // Paused so that the voice check and reset are not timed.
        state.PauseTiming();
        int sounding = 0;
        for (int v = 0; v < synth.getNumVoices(); ++v)
            sounding += synth.getVoice (v)->getCurrentlyPlayingNote() >= 0 ? 1 : 0;
        if (sounding != voices)
            state.SkipWithError ("not every voice sounded the whole second");
        // Stops every voice so that the next iteration's first block starts the notes afresh.
        synth.allVoicesOff();
        state.ResumeTiming();
    }
    setCounters (state, voices);
}

void BM_JuceSynthesiser (benchmark::State& state, Events kind)
{
    const int voices = (int) state.range (0);
    const int eventsPerBlock = (int) state.range (1);

    juce::Synthesiser synth;
    for (int i = 0; i < voices; ++i)
        synth.addVoice (new juce::SamplerVoice());

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::FileInputStream (zone().file), true));
    if (reader == nullptr)
    {
        state.SkipWithError ("zone not loaded");
        return;
    }
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    // Whole keyboard, root 60, no attack, 0.1 s release, up to 10 s kept, so the 8-second zone is
    // read in full.
    synth.addSound (new juce::SamplerSound ("zone", *reader, notes, rootNote, 0.0, 0.1, 10.0));
    synth.setCurrentPlaybackSampleRate (outputRate);

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto start = firstBlock (voices);
    const auto each = controllers (kind, eventsPerBlock);
    auto render = [&] (juce::AudioBuffer<float>& b, const juce::MidiBuffer& m, int n) {
        synth.renderNextBlock (b, m, 0, n);
    };

    for (auto _ : state)
    {
        renderOneSecond (buffer, start, each, render);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        state.PauseTiming();
        int sounding = 0;
        for (int v = 0; v < synth.getNumVoices(); ++v)
            sounding += synth.getVoice (v)->isVoiceActive() ? 1 : 0;
        if (sounding != voices)
            state.SkipWithError ("not every voice sounded the whole second");
        // Channel 0 stops notes on every channel; false ends them at once with no release tail.
        synth.allNotesOff (0, false);
        state.ResumeTiming();
    }
    setCounters (state, voices);
}

// The reference: each voice a read position, a step and two gains, nothing else.
struct PlainVoice
{
    double position = 0;
    double step = 1;
    float leftGain = 0, rightGain = 0;
};

// Linear interpolation between frames i and i+1, with gains added into the output; pos stays below
// loopEnd (330,750), so i + 1 never passes frame 330,750 of the 352,800.
void plainRender (PlainVoice& v, const float* inL, const float* inR, float* outL, float* outR, int n)
{
    double pos = v.position;
    const double step = v.step;
    for (int k = 0; k < n; ++k)
    {
        const int i = (int) pos;
        const float alpha = (float) (pos - i);
        const float l = inL[i] + alpha * (inL[i + 1] - inL[i]);
        const float r = inR[i] + alpha * (inR[i + 1] - inR[i]);
        outL[k] += l * v.leftGain;
        outR[k] += r * v.rightGain;
        pos += step;
        // The wrap subtracts the loop length: 330,751.2 becomes 22,051.2.
        if (pos >= loopEnd)
            pos -= loopEnd - loopStart;
    }
    v.position = pos;
}

void BM_PlainLoop (benchmark::State& state)
{
    const int voices = (int) state.range (0);
    std::vector<PlainVoice> plain ((size_t) voices);
    for (int i = 0; i < voices; ++i)
    {
        // Step in source frames per output sample: one voice at key 55 gives 2^(−5/12) ×
        // 44100/48000 ≈ 0.688.
        plain[(size_t) i].step = std::exp2 ((noteOf (i, voices) - rootNote) / 12.0) * sourceRate / outputRate;
        // 100/127 matches the note-on velocity of 100 the samplers receive.
        plain[(size_t) i].leftGain = plain[(size_t) i].rightGain = 100.0f / 127.0f;
    }

    const float* inL = zone().audio.getReadPointer (0);
    const float* inR = zone().audio.getReadPointer (1);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        for (int done = 0; done < secondOfSamples; done += blockSize)
        {
            const int n = std::min (blockSize, secondOfSamples - done);
            buffer.clear();
            for (auto& v : plain)
                plainRender (v, inL, inR, buffer.getWritePointer (0), buffer.getWritePointer (1), n);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        // Resetting the positions makes every iteration read the same frames.
        for (auto& v : plain)
            v.position = 0;
    }
    setCounters (state, voices);
}

void voiceCounts (benchmark::internal::Benchmark* b)
{
    // Second argument 0: no controller events per block.
    for (int voices : { 1, 10, 64 })
        b->Args ({ voices, 0 });
}

void eventCounts (benchmark::internal::Benchmark* b)
{
    // Event cases always use 10 voices, matching their noEvents/10/0 reference.
    for (int events : { 64, 256 })
        b->Args ({ 10, events });
}

// The capture names and arguments build the run names, such as BM_HXSynthesiser/noEvents/10/0,
// that main's ratios look up.
BENCHMARK_CAPTURE (BM_HXSynthesiser, noEvents, Events::none)->Apply (voiceCounts)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_JuceSynthesiser, noEvents, Events::none)->Apply (voiceCounts)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PlainLoop)->Arg (1)->Arg (10)->Arg (64)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_HXSynthesiser, modulation, Events::modulation)
    ->Apply (eventCounts)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_JuceSynthesiser, modulation, Events::modulation)
    ->Apply (eventCounts)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_HXSynthesiser, expression, Events::expression)
    ->Apply (eventCounts)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_JuceSynthesiser, expression, Events::expression)
    ->Apply (eventCounts)
    ->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    // Times per voice-sample: the case over its reference (below 1: the case is faster).
    const std::string t = "voice_sample_time";
    // Each entry pairs a label with a case and its reference, compared on the voice_sample_time
    // counter.
    return zybench::runWithRatios (
        argc, argv,
        {
            { "HX / JUCE, 1 voice", "BM_HXSynthesiser/noEvents/1/0", "BM_JuceSynthesiser/noEvents/1/0", t },
            { "HX / JUCE, 10 voices", "BM_HXSynthesiser/noEvents/10/0", "BM_JuceSynthesiser/noEvents/10/0", t },
            { "HX / JUCE, 64 voices", "BM_HXSynthesiser/noEvents/64/0", "BM_JuceSynthesiser/noEvents/64/0", t },
            { "HX / plain loop, 1 voice", "BM_HXSynthesiser/noEvents/1/0", "BM_PlainLoop/1", t },
            { "HX / plain loop, 10 voices", "BM_HXSynthesiser/noEvents/10/0", "BM_PlainLoop/10", t },
            { "HX / plain loop, 64 voices", "BM_HXSynthesiser/noEvents/64/0", "BM_PlainLoop/64", t },
            { "HX 64 voices / HX 1 voice", "BM_HXSynthesiser/noEvents/64/0", "BM_HXSynthesiser/noEvents/1/0", t },
            { "HX 64 modulation events / none", "BM_HXSynthesiser/modulation/10/64", "BM_HXSynthesiser/noEvents/10/0",
              t },
            { "HX 256 modulation events / none", "BM_HXSynthesiser/modulation/10/256", "BM_HXSynthesiser/noEvents/10/0",
              t },
            { "HX 64 expression events / none", "BM_HXSynthesiser/expression/10/64", "BM_HXSynthesiser/noEvents/10/0",
              t },
            { "HX 256 expression events / none", "BM_HXSynthesiser/expression/10/256", "BM_HXSynthesiser/noEvents/10/0",
              t },
            { "JUCE 64 modulation events / none", "BM_JuceSynthesiser/modulation/10/64",
              "BM_JuceSynthesiser/noEvents/10/0", t },
            { "JUCE 256 modulation events / none", "BM_JuceSynthesiser/modulation/10/256",
              "BM_JuceSynthesiser/noEvents/10/0", t },
            { "JUCE 64 expression events / none", "BM_JuceSynthesiser/expression/10/64",
              "BM_JuceSynthesiser/noEvents/10/0", t },
            { "JUCE 256 expression events / none", "BM_JuceSynthesiser/expression/10/256",
              "BM_JuceSynthesiser/noEvents/10/0", t },
        });
}
