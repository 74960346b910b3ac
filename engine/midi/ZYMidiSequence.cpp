#include "midi/ZYMidiSequence.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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
    timeIndex.clear();
}

void ZYMidiSequence::setTransposition (int semitones)
{
    transposition = semitones;
}

void ZYMidiSequence::indexEvent (double timeStamp, int eventIndex, int cell)
{
    const auto tick = tickOf (timeStamp);
    std::uint32_t k = 0;

    // The keys of one tick run from 0 without gaps: the next one follows the last taken.
    auto next = timeIndex.lower_bound ({ tick + 1, 0 });

    if (next != timeIndex.begin())
    {
        const auto& last = std::prev (next)->first;

        if (last.first == tick)
            k = last.second + 1;
    }

    timeIndex[{ tick, k }] = { eventIndex, cell };
}

int ZYMidiSequence::addEvent (const juce::MidiMessage& message)
{
    juce::MidiMessage m (message);

    if (transposition != 0 && m.isNoteOnOrOff())
        m.setNoteNumber ((m.getNoteNumber() + transposition) & 127);

    events.addEvent (m);
    indexEvent (m.getTimeStamp(), events.getNumEvents() - 1, cellNumberOf (m));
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
    timeIndex.clear();

    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const auto& m = events.getEventPointer (i)->message;
        indexEvent (m.getTimeStamp(), i, cellNumberOf (m));
    }
}

void ZYMidiSequence::addBetween (std::uint64_t start, std::uint64_t end, int numSamples, int sampleOffset,
                                 juce::MidiBuffer& buffer)
{
    if (end <= start)
        return;

    const double length = (double) (end - start);

    for (auto it = timeIndex.lower_bound ({ start, 0 }); it != timeIndex.end() && it->first.first < end; ++it)
    {
        if (it->second.cell >= 0)
        {
            currentCell.store (it->second.cell, std::memory_order_relaxed);
            continue;
        }

        auto* holder = events.getEventPointer (it->second.event);

        if (holder == nullptr)
            continue;

        const auto& m = holder->message;

        const double position = (m.getTimeStamp() - (double) start) / length * numSamples;
        buffer.addEvent (m, sampleOffset + (int) position);
    }
}

void ZYMidiSequence::getEventsBetween (std::uint64_t start, std::uint64_t end, int numSamples, juce::MidiBuffer& buffer)
{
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

    if (timeIndex.empty())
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
