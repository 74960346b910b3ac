// The cost of the plug-in's audio block in play state 0 with ten voices
// sounding: one iteration is one second of audio at 48 kHz.

#include "ToneLibrary.h"
#include "ZYPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double rate = 48000.0;

// Runs once per block size (64, 480 and 4800 samples), each a separate benchmark whose samples are
// counted in SetItemsProcessed below.
void processBlockWithTenVoices (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    // Makes sure the JUCE message manager exists before the plug-in is constructed.
    juce::MessageManager::getInstance();
    // One program of a looped tone, so that every voice keeps sounding.
    const auto root = benchlib::makeToneLibrary ("\"SITAR\", \"C0..C10 C5 Tone 1000 - 80000 main\"\n", 88200, 24);

    {
        // The plug-in lives in this inner scope so that it is destroyed before the tone library's
        // folder is deleted below.
        ZYPlugin plugin;
        plugin.prepareToPlay (rate, blockSize);
        plugin.setCurrentProgram (1);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi, none;

        // Ten note-ons on channel 1, keys 48, 50, … 66, all at sample 0 of one block.
        for (int v = 0; v < 10; ++v)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 2 * v, (juce::uint8) 100), 0);

        buffer.clear();
        // One untimed block delivers the note-ons, so every timed block renders the ten voices
        // with an empty MIDI buffer.
        plugin.processBlock (buffer, midi);

        // 48000 divides exactly by every block size used (750, 100 and 10 blocks), so each
        // iteration renders exactly one second.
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

        // After timing, counts the voices still holding a note, reported as "voices" to show
        // whether all ten sounded to the end.
        int sounding = 0;
        for (int v = 0; v < plugin.getController().getSynth().getNumVoices(); ++v)
            sounding += plugin.getController().getSynth().getVoice (v)->getCurrentlyPlayingNote() >= 0;

        state.counters["voices"] = sounding;
        // Left-channel peak of the last block; a zero would show the plug-in rendered silence.
        state.counters["peak"] = buffer.getMagnitude (0, 0, blockSize);
        state.SetItemsProcessed (state.iterations() * blocksPerSecond * blockSize);
    }

    root.deleteRecursively();
}
} // namespace

BENCHMARK (processBlockWithTenVoices)->Arg (64)->Arg (480)->Arg (4800)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
