#pragma once
// The events of a rendered sequence as texts, for comparing whole event lists in tests.
#include <cstdio>
#include <string>
#include <vector>

#include "midi/ZYMidiSequence.h"

namespace testsupport
{

// "tick: bytes" of every event, in order, bytes in upper-case hex.
inline std::vector<std::string> eventTexts (const ZYMidiSequence& sequence)
{
    std::vector<std::string> texts;
    const juce::MidiMessageSequence& events = sequence.getEvents();
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const juce::MidiMessage& m = events.getEventPointer (i)->message;
        std::string text = std::to_string (static_cast<long long> (m.getTimeStamp())) + ":";
        for (int b = 0; b < m.getRawDataSize(); ++b)
        {
            char hex[4];
            std::snprintf (hex, sizeof hex, " %02X", m.getRawData()[b]);
            text += hex;
        }
        texts.push_back (text);
    }
    return texts;
}

} // namespace testsupport
