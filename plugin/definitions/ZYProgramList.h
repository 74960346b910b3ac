#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The program list as "Instruments.def" gives it.
//
// Only lines whose first character is a double quote count. Each is split at
// every comma: field 1 is the name (one pair of quotes dropped, trimmed),
// field 3 the picture number (0 when missing or not a number); field 2 is not
// used. When the first counted line is the "ZUVIDOD" one, a "<SELECT PGM>"
// placeholder takes its place and that line comes last.
namespace ZYProgramList
{
struct Entry
{
    juce::String name;
    int imageNumber = 0;
};

std::vector<Entry> parse (const juce::StringArray& lines);

// One counted line.
Entry parseLine (const juce::String& line);
} // namespace ZYProgramList
