// Time to render one second of stereo audio at 48 kHz in 512-sample blocks with
// all ten voices sounding looped zones at different pitches: the project's
// sampler against JUCE's own juce::Synthesiser with juce::SamplerVoice and
// juce::SamplerSound on the same zones and notes. JUCE's sampler has no loops,
// so its zone is simply long enough to last the second.
#include "sampler/HXSynthesiser.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr double outputRate = 48000.0;
constexpr double sourceRate = 44100.0;
constexpr int blockSize = 512;
constexpr int secondOfSamples = 48000;
constexpr int zoneFrames = (int) sourceRate * 3;
constexpr int loopStart = 22050;
constexpr int loopEnd = zoneFrames - 22050;
constexpr int rootNote = 60;
constexpr int firstNote = 55;   // ten notes, 55..64

// A stereo zone with some movement in it, written once as a 32-bit float WAV.
struct Zone
{
    Zone()
    {
        file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("zysampler-bench-" + juce::Uuid().toString() + ".wav");

        juce::AudioBuffer<float> audio (2, zoneFrames);
        for (int i = 0; i < zoneFrames; ++i)
        {
            const double t = i / sourceRate;
            audio.setSample (0, i, (float) (0.3 * std::sin (2 * juce::MathConstants<double>::pi * 261.63 * t)));
            audio.setSample (1, i, (float) (0.3 * std::sin (2 * juce::MathConstants<double>::pi * 262.5 * t)));
        }

        juce::WavAudioFormat format;
        auto* stream = new juce::FileOutputStream (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, sourceRate, 2, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, zoneFrames);
    }

    ~Zone() { file.deleteFile(); }

    juce::File file;
};

Zone& zone()
{
    static Zone z;
    return z;
}

juce::MidiBuffer noteOns()
{
    juce::MidiBuffer midi;
    for (int i = 0; i < 10; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, firstNote + i, (juce::uint8) 100), 0);
    return midi;
}

template <typename Render>
void renderOneSecond (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& start, Render&& render)
{
    const juce::MidiBuffer none;
    for (int done = 0; done < secondOfSamples; done += blockSize)
    {
        const int n = std::min (blockSize, secondOfSamples - done);
        buffer.clear();
        render (buffer, done == 0 ? start : none, n);
    }
}

void BM_HXSynthesiser (benchmark::State& state)
{
    HXSynthesiser synth;
    synth.setCurrentPlaybackSampleRate (outputRate);
    synth.setParameter (0, 0.8f);
    if (! synth.loadZone (zone().file.getFullPathName(), 0, 127, rootNote, loopStart, loopEnd, true, 0, 127))
    {
        state.SkipWithError ("zone not loaded");
        return;
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto start = noteOns();
    auto render = [&] (juce::AudioBuffer<float>& b, const juce::MidiBuffer& m, int n) { synth.renderNextBlock (b, m, n); };

    for (auto _ : state)
    {
        renderOneSecond (buffer, start, render);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        state.PauseTiming();
        int sounding = 0;
        for (int v = 0; v < synth.getNumVoices(); ++v)
            sounding += synth.getVoice (v)->getCurrentlyPlayingNote() >= 0 ? 1 : 0;
        if (sounding != 10)
            state.SkipWithError ("not all ten voices sounded the whole second");
        synth.allVoicesOff();
        state.ResumeTiming();
    }
}

void BM_JuceSynthesiser (benchmark::State& state)
{
    juce::Synthesiser synth;
    for (int i = 0; i < 10; ++i)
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
    synth.addSound (new juce::SamplerSound ("zone", *reader, notes, rootNote, 0.0, 0.1, 10.0));
    synth.setCurrentPlaybackSampleRate (outputRate);

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto start = noteOns();
    auto render = [&] (juce::AudioBuffer<float>& b, const juce::MidiBuffer& m, int n) { synth.renderNextBlock (b, m, 0, n); };

    for (auto _ : state)
    {
        renderOneSecond (buffer, start, render);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        state.PauseTiming();
        int sounding = 0;
        for (int v = 0; v < synth.getNumVoices(); ++v)
            sounding += synth.getVoice (v)->isVoiceActive() ? 1 : 0;
        if (sounding != 10)
            state.SkipWithError ("not all ten voices sounded the whole second");
        synth.allNotesOff (0, false);
        state.ResumeTiming();
    }
}

BENCHMARK (BM_HXSynthesiser)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_JuceSynthesiser)->Unit (benchmark::kMicrosecond);

// Prints the usual table, then the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns (runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto hx = times.find ("BM_HXSynthesiser");
        const auto jc = times.find ("BM_JuceSynthesiser");
        if (hx != times.end() && jc != times.end() && jc->second > 0)
            std::printf ("HXSynthesiser / juce::Synthesiser time ratio: %.3f\n", hx->second / jc->second);
    }

private:
    std::map<std::string, double> times;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
