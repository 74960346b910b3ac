#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The demo piece: a tabla playing two cycles of teental (16 beats) at 120
// beats per minute on MIDI channel 1, over a tanpura drone on channel 2 that
// starts four beats earlier. 480 ticks per quarter note.
namespace ZYDemoMidi
{
constexpr int tablaChannel = 1;
constexpr int tanpuraChannel = 2;

juce::MidiFile demoPiece();
} // namespace ZYDemoMidi
