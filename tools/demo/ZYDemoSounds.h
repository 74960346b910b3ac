#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The synthesized samples of the demo library.
namespace ZYDemoSounds
{
struct Sample
{
    juce::String name; // file stem
    double sampleRate;
    int bitsPerSample; // 16 / 24 integer, 32 float
    juce::AudioBuffer<float> audio;
};

// Tabla-like strokes: the treble drum's ringing and muted strokes, the bass
// drum's open (gliding) and closed strokes, and their combinations, some in a
// soft and a hard layer. 44.1 kHz, 16-bit, mono.
std::vector<Sample> tablaStrokes();

// A tanpura-like drone string whose sustain repeats seamlessly between the
// frames droneLoopStart and droneLoopEnd. 48 kHz, 24-bit, stereo.
Sample tanpuraDrone();
constexpr int droneLoopStart = 24000;
constexpr int dronePeriod = 367; // frames per cycle: 48000 / 367 = 130.79 Hz
constexpr int droneLoopEnd = droneLoopStart + dronePeriod * 262;

// Plucked strings with a buzzing bridge at two roots (notes 48 and 72).
// 44.1 kHz, 32-bit float, mono.
std::vector<Sample> pluckedStrings();

// A bansuri-like breathy wind tone near C5 (note 72), its sustain repeating
// seamlessly between the frames windLoopStart and windLoopEnd. 44.1 kHz,
// 16-bit, mono.
Sample bansuriTone();
constexpr int windLoopStart = 22050;
constexpr int windPeriod = 84; // frames per cycle: 44100 / 84 = 525 Hz
constexpr int windLoopEnd = windLoopStart + windPeriod * 525;
} // namespace ZYDemoSounds
