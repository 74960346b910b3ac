// The cost of choosing a program whose zone lines all name one WAV file (half
// a second of 44.1 kHz stereo): one iteration selects the program and then
// program 0 again. The one-line program is the reference for the cost of
// reading the file once.

#include "ToneLibrary.h"
#include "ZYPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace
{
void selectProgramOfOneFile (benchmark::State& state)
{
    const int zoneLines = (int) state.range (0);
    juce::MessageManager::getInstance();
    juce::String programs;
    for (int i = 0; i < zoneLines; ++i)
        programs << "\"SITAR\", \"C0..C10 C5 Tone main\"\n";
    const auto root = benchlib::makeToneLibrary (programs, 22050, 16);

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
