// The cost of choosing a program whose zone lines all name one WAV file (half
// a second of 44.1 kHz stereo): one iteration selects the program and then
// program 0 again. The one-line program is the reference for the cost of
// reading the file once.

#include "ZYPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace
{
juce::File makeLibrary (int zoneLines)
{
    const auto root = juce::File::createTempFile ("zybench");
    const auto data = root.getChildFile ("ZephyroData");
    data.getChildFile ("Definitions").createDirectory();
    data.getChildFile ("Definitions/Instruments.def")
        .replaceWithText ("\"ZUVIDOD\", \"All\", \"73\"\n\"SITAR\", \"Strings\", \"40\"\n");

    juce::String programs;
    for (int i = 0; i < zoneLines; ++i)
        programs << "\"SITAR\", \"C0..C10 C5 Tone main\"\n";
    data.getChildFile ("Definitions/Programs.def").replaceWithText (programs);

    juce::AudioBuffer<float> audio (2, 22050);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i,
                             0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 261.63 * i / 44100.0));

    auto stream = std::make_unique<juce::FileOutputStream> (data.getChildFile ("Tone.wav"));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return root;
}

void selectProgramOfOneFile (benchmark::State& state)
{
    const int zoneLines = (int) state.range (0);
    juce::MessageManager::getInstance();
    const auto root = makeLibrary (zoneLines);
    setenv ("HALVEX_DEMODATA", root.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

    {
        ZYPlugin plugin;
        plugin.prepareToPlay (44100.0, 512);
        auto& synth = plugin.getController().getSynth();
        double audioBytes = 0;
        int sounds = 0;

        for (auto _ : state)
        {
            plugin.setCurrentProgram (1);

            state.PauseTiming();
            // Decoded audio held by the program: each distinct buffer once.
            std::set<const float*> buffers;
            audioBytes = 0;
            sounds = synth.getNumSounds();
            for (int s = 0; s < sounds; ++s)
            {
                const auto& audio = synth.getSound (s)->getAudioData();
                if (buffers.insert (audio.getReadPointer (0)).second)
                    audioBytes += (double) audio.getNumChannels() * audio.getNumSamples() * sizeof (float);
            }
            state.ResumeTiming();

            plugin.setCurrentProgram (0);
        }

        state.counters["sounds"] = sounds;
        state.counters["audio_MB"] = audioBytes / (1024.0 * 1024.0);
    }

    root.deleteRecursively();
}
} // namespace

BENCHMARK (selectProgramOfOneFile)->Arg (1)->Arg (5000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
