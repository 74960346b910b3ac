#pragma once

#include "sampler/ZYSampleZone.h"

#include <juce_core/juce_core.h>

#include <memory>

// The sample zones of the programs, as "Programs.def" gives them.
//
// A counted line (tabs read as blanks, first character a double quote) is
// split at every comma: field 1 names the program (quotes dropped, trimmed,
// compared ignoring case), field 2 is the zone text:
//   LOW..HIGH ROOT SAMPLE [LOOPSTART <separator> LOOPEND] main|alt [VLOW..VHIGH]
namespace ZYProgramZones
{
// "C0" is 0, "C5" is 60, "C#3" is 37; letters other than C C# D D# E F F# G
// G# A A# B give -1 + 12 x octave (so flats and lower case are not names).
int parseNoteName (const juce::String& text);

// Note and velocity ranges are kept within 0..127; a range whose high end is
// below its low end answers nothing (its high end is -1).
struct Range
{
    int low, high;
};
Range clampRange (int low, int high);

// The sample name as a path below the data folder: backslashes become '/'.
// Empty when the name would leave the folder (absolute, "~", a drive letter
// or a ".." component).
juce::String safeSampleName (const juce::String& name);

// One zone text; none when its sample name is rejected (a diagnostic is
// logged).
std::unique_ptr<ZYSampleZone> parseZoneText (const juce::String& zoneText);

// Appends the zones of the named program, in file order; returns how many.
int appendZones (const juce::StringArray& lines, const juce::String& programName,
                 juce::OwnedArray<ZYSampleZone>& zones);
} // namespace ZYProgramZones
