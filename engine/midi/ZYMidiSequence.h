#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

// The MIDI pattern sequence of one plug-in instance: the rendering of one
// library item, stamped in ticks (480 per quarter note), played back as a loop.
//
// The renderer writes two cycles and sets the loop length to their end;
// playback runs through both cycles once and from then on repeats the second
// half (the second cycle). All events are on MIDI channel 1.
//
// Threads: the sequence is written on the message thread only while nothing
// reads it (the controller keeps the audio path out of it), and finished
// there (rebuildTimeIndex), so that reading it on the audio thread changes
// nothing but the current cell, the only value shared without that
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
    // Events may come in any order: one that comes before the event added
    // last is kept at the end until the sequence is next read, and then
    // put in its place (see rebuildTimeIndex).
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

    // Puts the events that came out of time order in their places and
    // indexes the events added since the last time; nothing to do when
    // there are none. Every reader does this first, so a writer calls it
    // when it has finished to spare the next reader the work: the audio
    // thread's reader would allocate doing it.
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

    // The events themselves, in time order, for the MIDI export.
    const juce::MidiMessageSequence& getEvents() const;

private:
    using Holder = juce::MidiMessageSequence::MidiEventHolder;

    void putInOrder() const;
    void addBetween (std::uint64_t start, std::uint64_t end, int numSamples, int sampleOffset,
                     juce::MidiBuffer& buffer);
    std::uint64_t fold (std::uint64_t tick) const noexcept;

    // The events in the order they were added, each run of them in time
    // order; putInOrder merges the runs. The time index is the events
    // themselves once they are in order, with the cell number of each
    // event (-1 for all but cell markers) read once, when it is indexed.
    mutable juce::MidiMessageSequence events;
    // Where each run after the first begins (an event earlier than the one
    // added before it); empty when the events are in order.
    mutable std::vector<int> runStarts;
    // The cell numbers of the events indexed so far.
    mutable std::vector<std::int32_t> cells;
    int loopHalf = 0;
    int loopLength = 0;
    std::atomic<int> currentCell { -1 };
    int transposition = 0;

    JUCE_DECLARE_NON_COPYABLE (ZYMidiSequence)
};
