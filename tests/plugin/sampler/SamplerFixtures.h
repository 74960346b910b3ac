#pragma once

#include "sampler/HXSynthesiser.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zytest
{
// A 32-bit float WAV (exact values) written with JUCE's own writer.
void writeFloatWav (const juce::File& file, double sampleRate, const std::vector<std::vector<float>>& channels);

// A WAV file written byte by byte, for headers JUCE's writer would not produce.
// The data chunk holds frames x channels 16-bit zeros.
void writeRawPcmWav (const juce::File& file, juce::uint32 sampleRate, juce::uint16 channels, juce::uint32 frames);

// Sample data: ramp[i] = i / n; dc[i] = value.
std::vector<float> ramp (int frames, int n);
std::vector<float> dc (int frames, float value);

// One MIDI event at an absolute sample position of a rendering.
struct TimedEvent
{
    int sample;
    juce::MidiMessage message;
};

// Renders totalSamples samples in blocks of blockSize into a fresh buffer of
// numChannels channels, handing each block the events that fall into it at
// their positions inside the block.
juce::AudioBuffer<float> renderBlocks (HXSynthesiser& synth, int totalSamples, const std::vector<TimedEvent>& events,
                                       int blockSize = 512, int numChannels = 2);

inline juce::MidiMessage on (int note, int velocity = 127, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}
inline juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}
inline juce::MidiMessage cc (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}
inline juce::MidiMessage wheel (int value, int channel = 1)
{
    return juce::MidiMessage::pitchWheel (channel, value);
}

// A temporary folder for the generated samples, and a synthesiser at
// 44.1 kHz with the processor's default volume (0.8, unity gain).
class SamplerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes name.wav into the folder and returns its full path.
    juce::String wav (const juce::String& name, double sampleRate, const std::vector<std::vector<float>>& channels);

    // Writes a sample and loads it as a zone over the given notes.
    void addZone (const juce::String& name, const std::vector<std::vector<float>>& channels, int low, int high,
                  int root, int loopStart = -1, int loopEnd = -1, bool main = true, int lowVelocity = 0,
                  int highVelocity = 127, double sampleRate = 44100.0);

    int activeVoices() const;

    juce::File folder;
    std::unique_ptr<HXSynthesiser> synth;
};
} // namespace zytest
