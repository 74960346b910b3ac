#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>

// The MIDI pattern sequence of one plug-in instance: the rendering of one
// library item, stamped in ticks (480 per quarter note), played back as a loop.
//
// The renderer writes two cycles and sets the loop length to their end;
// playback runs through both cycles once and from then on repeats the second
// half (the second cycle). All events are on MIDI channel 1.
//
// Threads: the sequence is written on the message thread only while nothing
// reads it (the controller keeps the audio path out of it), and read on the
// audio thread; the current cell is the only value shared without that
// ordering, so it is an atomic.
class ZYMidiSequence
{
public:
    ZYMidiSequence();

    // Empties the events, the time index and the loop; the current cell and
    // the transposition keep their values.
    void clear();

    // Semitones added to note events as they are added.
    void setTransposition (int semitones);
    int getTransposition() const noexcept { return transposition; }

    // Adds a copy of the message (its time stamp is its tick) after the
    // events already at that tick; returns the number of events afterwards.
    int addEvent (const juce::MidiMessage& message);

    // A pitch wheel (status >= 0xE0, data2 64 = centre), a note on (data2 > 0)
    // or a note off with velocity 0, on channel 1, at the tick.
    int addNote (int tick, int status, int data1, int data2);

    // A text meta event "Cell# %04d" padded with zero bytes to 11 bytes.
    int addCellMarker (int tick, int cellNumber);

    // Sets the loop and adds an all-notes-off (controller 123) at the loop end.
    void setLoopLength (int ticks);
    int getLoopLength() const noexcept { return loopLength; }
    int getLoopHalf() const noexcept { return loopHalf; }

    // Rebuilds the time index from the events (after out-of-order additions).
    void rebuildTimeIndex();

    // The events of the ticks [start, end), folded into the loop, at sample
    // positions proportional to their place in the range over n samples.
    juce::MidiBuffer getEventsInRange (std::uint64_t start, std::uint64_t end, int numSamples);
    // The same into a buffer of the caller's (emptied first): with room made
    // in advance, this allocates nothing (the audio thread's form).
    void getEventsInRange (std::uint64_t start, std::uint64_t end, int numSamples, juce::MidiBuffer& buffer);

    // Adds the events of ticks [start, end) to the buffer at proportional
    // sample positions over n samples; cell markers set the current cell
    // instead of being added.
    void getEventsBetween (std::uint64_t start, std::uint64_t end, int numSamples, juce::MidiBuffer& buffer);

    int getCurrentCell() const noexcept { return currentCell.load (std::memory_order_relaxed); }
    // Back to -1: no cell played yet.
    void resetCurrentCell() noexcept { currentCell.store (-1, std::memory_order_relaxed); }

    // The events themselves, for the MIDI export.
    const juce::MidiMessageSequence& getEvents() const noexcept { return events; }

private:
    // (tick, k): k numbers the events of one tick in event order, without bound.
    using TimeKey = std::pair<std::uint64_t, std::uint32_t>;

    // An indexed event: its place in the events, and its cell number when it
    // is a cell marker (read once, when it is indexed), else -1.
    struct Indexed
    {
        int event;
        int cell;
    };

    void indexEvent (double timeStamp, int eventIndex, int cell);
    void addBetween (std::uint64_t start, std::uint64_t end, int numSamples, int sampleOffset,
                     juce::MidiBuffer& buffer);
    std::uint64_t fold (std::uint64_t tick) const noexcept;

    juce::MidiMessageSequence events;
    std::map<TimeKey, Indexed> timeIndex;
    int loopHalf = 0;
    int loopLength = 0;
    std::atomic<int> currentCell { -1 };
    int transposition = 0;

    JUCE_DECLARE_NON_COPYABLE (ZYMidiSequence)
};
