#pragma once
// The MIDI export's file: a Standard MIDI File of format 1 with one track, the events of a sequence in
// time order, written straight from the sequence's own events. The bytes are those JUCE's MidiFile
// writes for the same events (running status, system exclusive lengths, an end of track added unless
// one is there), without the copy of every event that MidiFile keeps.

#include <cstdint>
#include <ostream>

class ZYMidiSequence;

// Writes the file to `out`; its size in bytes.
std::uint64_t zyWriteMidiFile (const ZYMidiSequence& sequence, int ticksPerQuarterNote, std::ostream& out);
