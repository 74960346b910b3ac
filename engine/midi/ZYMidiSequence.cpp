#include "midi/ZYMidiSequence.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
constexpr int cellMarkerTextBytes = 11;

std::uint64_t tickOf (double timeStamp) noexcept
{
    return timeStamp > 0.0 ? (std::uint64_t) timeStamp : 0;
}

// The cell number of a cell marker ("Cell#" and the number, in a text meta
// event), or -1 for any other event.
int cellNumberOf (const juce::MidiMessage& m)
{
    if (! m.isTextMetaEvent())
        return -1;

    const auto text = m.getTextFromTextMetaEvent();
    return text.startsWith ("Cell#") ? text.substring (6).getIntValue() : -1;
}
} // namespace

ZYMidiSequence::ZYMidiSequence() = default;

void ZYMidiSequence::clear()
{
    loopHalf = 0;
    loopLength = 0;
    events.clear();
    runStarts.clear();
    cells.clear();
}

void ZYMidiSequence::setTransposition (int semitones)
{
    transposition = semitones;
}

int ZYMidiSequence::addEvent (const juce::MidiMessage& message)
{
    juce::MidiMessage m (message);

    if (transposition != 0 && m.isNoteOnOrOff())
        m.setNoteNumber ((m.getNoteNumber() + transposition) & 127);

    const double time = m.getTimeStamp();
    const int count = events.getNumEvents();

    if (count > 0 && time < events.getEventPointer (count - 1)->message.getTimeStamp())
    {
        // A new run: the event goes last for now (the sequence puts an event
        // after every event at or before its time) and keeps its own time.
        runStarts.push_back (count);
        m.setTimeStamp (std::numeric_limits<double>::infinity());
        events.addEvent (std::move (m))->message.setTimeStamp (time);
    }
    else
    {
        events.addEvent (std::move (m));
    }

    return events.getNumEvents();
}

int ZYMidiSequence::addNote (int tick, int status, int data1, int data2)
{
    juce::MidiMessage m;

    if (status >= 0xE0)
        m = juce::MidiMessage::pitchWheel (1, data2 * 8192 / 64);
    else if (data2 > 0)
        m = juce::MidiMessage::noteOn (1, data1 & 127, (juce::uint8) std::min (data2 & 0xFF, 127));
    else
        m = juce::MidiMessage::noteOff (1, data1 & 127, (juce::uint8) 0);

    m.setTimeStamp ((double) tick);
    return addEvent (m);
}

int ZYMidiSequence::addCellMarker (int tick, int cellNumber)
{
    // Bounded: a cell number too wide for the field is cut at 11 bytes.
    char text[cellMarkerTextBytes + 1] = {};
    std::snprintf (text, sizeof (text), "Cell# %04d", cellNumber);

    juce::uint8 data[3 + cellMarkerTextBytes] = { 0xFF, 0x01, (juce::uint8) cellMarkerTextBytes };
    std::memcpy (data + 3, text, cellMarkerTextBytes);

    return addEvent (juce::MidiMessage (data, (int) sizeof (data), (double) tick));
}

void ZYMidiSequence::setLoopLength (int ticks)
{
    loopLength = ticks;
    loopHalf = ticks / 2;

    auto allNotesOff = juce::MidiMessage::controllerEvent (1, 123, 0);
    allNotesOff.setTimeStamp ((double) ticks);
    addEvent (allNotesOff);
}

void ZYMidiSequence::rebuildTimeIndex()
{
    putInOrder();
}

const juce::MidiMessageSequence& ZYMidiSequence::getEvents() const
{
    putInOrder();
    return events;
}

void ZYMidiSequence::putInOrder() const
{
    const int count = events.getNumEvents();

    if (! runStarts.empty())
    {
        Holder** first = events.begin();
        const auto byTime = [] (const Holder* a, const Holder* b) {
            return a->message.getTimeStamp() < b->message.getTimeStamp();
        };

        // The events of the first run up to the earliest time of the later
        // runs stay where they are, and so do their cell numbers.
        double earliest = std::numeric_limits<double>::infinity();
        for (int start : runStarts)
            earliest = std::min (earliest, first[start]->message.getTimeStamp());

        const auto kept =
            (int) (std::upper_bound (first, first + runStarts.front(), earliest,
                                     [] (double time, const Holder* h) { return time < h->message.getTimeStamp(); })
                   - first);

        if ((int) cells.size() > kept)
            cells.resize ((size_t) kept);

        // Neighbouring runs merged in pairs until one is left: each merge
        // keeps the events of one time in the order they were added.
        std::vector<int> bounds;
        bounds.reserve (runStarts.size() + 2);
        bounds.push_back (kept);
        bounds.insert (bounds.end(), runStarts.begin(), runStarts.end());
        bounds.push_back (count);

        while (bounds.size() > 2)
        {
            std::vector<int> merged { bounds.front() };

            for (size_t run = 0; run + 1 < bounds.size(); run += 2)
            {
                if (run + 2 < bounds.size())
                    std::inplace_merge (first + bounds[run], first + bounds[run + 1], first + bounds[run + 2], byTime);

                merged.push_back (bounds[std::min (run + 2, bounds.size() - 1)]);
            }

            bounds.swap (merged);
        }

        runStarts.clear();
    }

    if ((int) cells.size() < count)
    {
        cells.reserve ((size_t) count);

        for (int i = (int) cells.size(); i < count; ++i)
            cells.push_back (cellNumberOf (events.getEventPointer (i)->message));
    }
}

void ZYMidiSequence::addBetween (std::uint64_t start, std::uint64_t end, int numSamples, int sampleOffset,
                                 juce::MidiBuffer& buffer)
{
    if (end <= start)
        return;

    const double length = (double) (end - start);
    const auto* const first = static_cast<const juce::MidiMessageSequence&> (events).begin();
    const auto* const last = first + events.getNumEvents();
    const auto tickBefore = [] (const Holder* h, std::uint64_t tick) {
        return tickOf (h->message.getTimeStamp()) < tick;
    };

    for (auto* it = std::lower_bound (first, last, start, tickBefore); it != last && tickBefore (*it, end); ++it)
    {
        const int cell = cells[(size_t) (it - first)];

        if (cell >= 0)
        {
            currentCell.store (cell, std::memory_order_relaxed);
            continue;
        }

        const auto& m = (*it)->message;
        const double position = (m.getTimeStamp() - (double) start) / length * numSamples;
        buffer.addEvent (m, sampleOffset + (int) position);
    }
}

void ZYMidiSequence::getEventsBetween (std::uint64_t start, std::uint64_t end, int numSamples, juce::MidiBuffer& buffer)
{
    putInOrder();
    addBetween (start, end, numSamples, 0, buffer);
}

std::uint64_t ZYMidiSequence::fold (std::uint64_t tick) const noexcept
{
    const auto length = (std::uint64_t) loopLength;

    if (tick < length)
        return tick;

    // Positions from the loop end on map into [half, length). The period is the
    // length of that region, which is the half itself for an even length.
    const auto half = (std::uint64_t) loopHalf;
    return half + (tick - half) % (length - half);
}

juce::MidiBuffer ZYMidiSequence::getEventsInRange (std::uint64_t start, std::uint64_t end, int numSamples)
{
    juce::MidiBuffer buffer;
    getEventsInRange (start, end, numSamples, buffer);
    return buffer;
}

void ZYMidiSequence::getEventsInRange (std::uint64_t start, std::uint64_t end, int numSamples, juce::MidiBuffer& buffer)
{
    buffer.clear();
    const float span = (float) (end - start);
    putInOrder();

    if (events.getNumEvents() == 0)
        return;

    if (loopLength <= 0)
    {
        addBetween (start, end, numSamples, 0, buffer);
        return;
    }

    const auto foldedStart = fold (start);
    const auto foldedEnd = fold (end);

    if (foldedEnd >= foldedStart)
    {
        addBetween (foldedStart, foldedEnd, numSamples, 0, buffer);
        return;
    }

    // The range wraps at the loop end: its head plays up to the loop end, its
    // tail from the loop half on.
    const float f = (float) ((std::uint64_t) loopLength - foldedStart) / span;
    const int head = (int) ((float) numSamples * f);
    const int tail = (int) ((1.0f - f) * (float) numSamples);

    addBetween (foldedStart, (std::uint64_t) loopLength, head, 0, buffer);
    addBetween ((std::uint64_t) loopHalf, foldedEnd, tail, head, buffer);
}
