#include "midi/ZYMidiSequence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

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
    // The room of the events stays for the next rendering, which then
    // takes no memory of its own unless it is longer.
    count = 0;
    runStarts.clear();
    longBytes.clear();
}

void ZYMidiSequence::setTransposition (int semitones)
{
    transposition = semitones;
}

void ZYMidiSequence::append (double time, const std::uint8_t* data, std::uint32_t size, std::int32_t cell)
{
    // A new run: an event earlier than the one added before it. It goes
    // last for now and is put in its place when the sequence is next read.
    if (count > 0 && time < events[count - 1].time)
        runStarts.push_back (count);

    if (count == events.size())
        events.emplace_back();

    Event& event = events[count++];
    event.time = time;
    event.cell = cell;
    event.size = size;

    if (size <= inlineBytes)
    {
        std::memcpy (event.data.bytes, data, size);
    }
    else
    {
        event.data.offset = longBytes.size();
        longBytes.insert (longBytes.end(), data, data + size);
    }
}

const std::uint8_t* ZYMidiSequence::dataOf (const Event& event) const noexcept
{
    return event.size <= inlineBytes ? event.data.bytes : longBytes.data() + event.data.offset;
}

std::uint8_t* ZYMidiSequence::dataOf (Event& event) noexcept
{
    return const_cast<std::uint8_t*> (std::as_const (*this).dataOf (std::as_const (event)));
}

int ZYMidiSequence::addEvent (const juce::MidiMessage& message)
{
    const auto size = (std::uint32_t) std::max (0, message.getRawDataSize());
    append (message.getTimeStamp(), message.getRawData(), size, cellNumberOf (message));

    if (transposition != 0 && message.isNoteOnOrOff() && size >= 2)
    {
        std::uint8_t* data = dataOf (events[count - 1]);
        data[1] = (std::uint8_t) ((data[1] + transposition) & 127);
    }

    return (int) count;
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

    std::uint8_t data[3 + cellMarkerTextBytes] = { 0xFF, 0x01, (std::uint8_t) cellMarkerTextBytes };
    std::memcpy (data + 3, text, cellMarkerTextBytes);

    // The number as the text gives it, which is what a reader of the text sees.
    append ((double) tick, data, (std::uint32_t) sizeof (data), (std::int32_t) std::strtol (text + 6, nullptr, 10));
    return (int) count;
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

int ZYMidiSequence::getNumEvents() const
{
    putInOrder();
    return (int) count;
}

ZYMidiSequence::EventData ZYMidiSequence::getEvent (int index) const
{
    putInOrder();
    const Event& event = events[(std::size_t) index];
    return { event.time, dataOf (event), (int) event.size };
}

juce::MidiMessageSequence ZYMidiSequence::getEvents() const
{
    putInOrder();
    juce::MidiMessageSequence copy;

    for (std::size_t i = 0; i < count; ++i)
        copy.addEvent (juce::MidiMessage (dataOf (events[i]), (int) events[i].size, events[i].time));

    return copy;
}

void ZYMidiSequence::putInOrder() const
{
    if (runStarts.empty())
        return;

    const auto first = events.begin();
    const auto byTime = [] (const Event& a, const Event& b) { return a.time < b.time; };

    // Neighbouring runs merged in pairs until one is left. Each merge keeps
    // the events of one time in the order they were added, and touches only
    // where the two runs overlap: the head of the first that is not later
    // than the second's first event stays, and so does the tail of the
    // second that is not earlier than the first's last event.
    std::vector<std::size_t> bounds;
    bounds.reserve (runStarts.size() + 2);
    bounds.push_back (0);
    bounds.insert (bounds.end(), runStarts.begin(), runStarts.end());
    bounds.push_back (count);

    while (bounds.size() > 2)
    {
        std::vector<std::size_t> merged { bounds.front() };

        for (std::size_t run = 0; run + 1 < bounds.size(); run += 2)
        {
            if (run + 2 < bounds.size())
            {
                const auto low = first + (std::ptrdiff_t) bounds[run];
                const auto middle = first + (std::ptrdiff_t) bounds[run + 1];
                const auto high = first + (std::ptrdiff_t) bounds[run + 2];
                const auto from = std::upper_bound (low, middle, *middle, byTime);
                const auto to = std::lower_bound (middle, high, *(middle - 1), byTime);
                std::inplace_merge (from, middle, to, byTime);
            }

            merged.push_back (bounds[std::min (run + 2, bounds.size() - 1)]);
        }

        bounds.swap (merged);
    }

    runStarts.clear();
}

void ZYMidiSequence::addBetween (std::uint64_t start, std::uint64_t end, int numSamples, int sampleOffset,
                                 juce::MidiBuffer& buffer)
{
    if (end <= start)
        return;

    const double length = (double) (end - start);
    const auto tickBefore = [] (const Event& event, std::uint64_t tick) { return tickOf (event.time) < tick; };

    const auto last = events.cbegin() + (std::ptrdiff_t) count;

    for (auto it = std::lower_bound (events.cbegin(), last, start, tickBefore); it != last && tickBefore (*it, end);
         ++it)
    {
        if (it->cell >= 0)
        {
            currentCell.store (it->cell, std::memory_order_relaxed);
            continue;
        }

        const double position = (it->time - (double) start) / length * numSamples;
        buffer.addEvent (dataOf (*it), (int) it->size, sampleOffset + (int) position);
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

    if (count == 0)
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
