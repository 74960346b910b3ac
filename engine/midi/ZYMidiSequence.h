#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <deque>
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
    // the transposition keep their values, and the room the events took is
    // kept for the next rendering.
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

    // Puts the events that came out of time order in their places; nothing
    // to do when there are none. Every reader does this first, so a writer
    // calls it when it has finished to spare the next reader the work: the
    // audio thread's reader would allocate doing it.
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

    // One event as stored: its tick (the time stamp it was added with) and
    // its bytes, valid until the sequence next changes.
    struct EventData
    {
        double time;
        const std::uint8_t* data;
        int size;
    };

    // The number of events, and each of them in time order (the MIDI export
    // reads them so).
    int getNumEvents() const;
    EventData getEvent (int index) const;

    // A copy of the events as a JUCE sequence, in time order.
    juce::MidiMessageSequence getEvents() const;

private:
    // An event with its bytes in place (a message of more bytes than
    // inlineBytes keeps them in longBytes) and its cell number, read once as it is
    // added: -1 for all but cell markers. No event is a heap block of its
    // own, so a long rendering costs its bytes and little else.
    static constexpr std::uint32_t inlineBytes = 16;

    struct Event
    {
        double time;
        std::int32_t cell;
        std::uint32_t size;

        union
        {
            std::uint8_t bytes[inlineBytes];
            std::size_t offset;
        } data;
    };

    void append (double time, const std::uint8_t* data, std::uint32_t size, std::int32_t cell);
    const std::uint8_t* dataOf (const Event& event) const noexcept;
    std::uint8_t* dataOf (Event& event) noexcept;
    void putInOrder() const;
    void addBetween (std::uint64_t start, std::uint64_t end, int numSamples, int sampleOffset,
                     juce::MidiBuffer& buffer);
    std::uint64_t fold (std::uint64_t tick) const noexcept;

    // The events in the order they were added, each run of them in time
    // order; putInOrder merges the runs, keeping the events of one time in
    // the order they came. The time index is the events themselves once
    // they are in order. The first `count` are the sequence's; the rest is
    // room kept from an earlier rendering.
    mutable std::deque<Event> events;
    std::size_t count = 0;
    // Where each run after the first begins (an event earlier than the one
    // added before it); empty when the events are in order.
    mutable std::vector<std::size_t> runStarts;
    std::vector<std::uint8_t> longBytes;
    int loopHalf = 0;
    int loopLength = 0;
    std::atomic<int> currentCell { -1 };
    int transposition = 0;

    JUCE_DECLARE_NON_COPYABLE (ZYMidiSequence)
};
