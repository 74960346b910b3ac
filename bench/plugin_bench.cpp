// The cost of the plug-in's audio block in play state 0 with ten voices
// sounding: one iteration is one second of audio at 48 kHz.

#include "ZYPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double rate = 48000.0;

// A data root with one program of a looped 44.1 kHz stereo tone, so that
// every voice keeps sounding.
juce::File makeLibrary()
{
    const auto root = juce::File::createTempFile ("zybench");
    const auto data = root.getChildFile ("ZephyroData");
    data.getChildFile ("Definitions").createDirectory();
    data.getChildFile ("Definitions/Instruments.def")
        .replaceWithText ("\"ZUVIDOD\", \"All\", \"73\"\n\"SITAR\", \"Strings\", \"40\"\n");
    data.getChildFile ("Definitions/Programs.def")
        .replaceWithText ("\"SITAR\", \"C0..C10 C5 Tone 1000 - 80000 main\"\n");

    juce::AudioBuffer<float> audio (2, 88200);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i,
                             0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 261.63 * i / 44100.0));

    auto stream = std::make_unique<juce::FileOutputStream> (data.getChildFile ("Tone.wav"));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, 2, 24, {}, 0));
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return root;
}

void processBlockWithTenVoices (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::MessageManager::getInstance();
    const auto root = makeLibrary();
    setenv ("HALVEX_DEMODATA", root.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

    {
        ZYPlugin plugin;
        plugin.prepareToPlay (rate, blockSize);
        plugin.setCurrentProgram (1);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi, none;

        for (int v = 0; v < 10; ++v)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 2 * v, (juce::uint8) 100), 0);

        buffer.clear();
        plugin.processBlock (buffer, midi);

        const int blocksPerSecond = (int) rate / blockSize;

        for (auto _ : state)
        {
            for (int b = 0; b < blocksPerSecond; ++b)
            {
                buffer.clear();
                plugin.processBlock (buffer, none);
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        int sounding = 0;
        for (int v = 0; v < plugin.getController().getSynth().getNumVoices(); ++v)
            sounding += plugin.getController().getSynth().getVoice (v)->getCurrentlyPlayingNote() >= 0;

        state.counters["voices"] = sounding;
        state.counters["peak"] = buffer.getMagnitude (0, 0, blockSize);
        state.SetItemsProcessed (state.iterations() * blocksPerSecond * blockSize);
    }

    root.deleteRecursively();
}
} // namespace

BENCHMARK (processBlockWithTenVoices)->Arg (64)->Arg (480)->Arg (4800)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
