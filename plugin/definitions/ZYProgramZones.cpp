/*
 * Reads one program's sample zones from definition lines. Each matching line's second field is
 * split into space-separated tokens: a note range, a root note, a sample name, optional loop
 * points, an alt or main flag and an optional velocity range, which together become a
 * ZYSampleZone. Note names are turned into numbers and ranges are held inside 0 .. 127. A sample
 * name that would reach outside the data folder makes the zone be skipped and logged.
 */
#include "ZYProgramZones.h"

#include "ZYDefinitionText.h"
#include "log/ZYLog.h"

#include <algorithm>

namespace ZYProgramZones
{
namespace
{
const char* const noteLetters[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

int letterIndex (const juce::String& letter)
{
    for (int i = 0; i < 12; ++i)
        if (letter == noteLetters[i])
            return i;

    return -1;
}

// First and third piece of a range written as LOW..HIGH.
template <typename ToNumber>
Range parseRange (const juce::String& token, ToNumber toNumber)
{
    // Splitting "C1..G5" at '.' gives "C1", "" and "G5", so pieces[2] holds the high end. A token
    // without ".." leaves pieces[2] empty.
    const auto pieces = ZYDefinitionText::split (token, '.');
    return clampRange (toNumber (pieces[0]), toNumber (pieces[2]));
}
} // namespace

int parseNoteName (const juce::String& text)
{
    const auto name = text.trim();
    const bool sharp = name.containsChar ('#');
    const int letterLength = sharp ? 2 : 1;

    // Octaves far outside the keyboard are held at a million, so that the note stays an int.
    const int octave = std::clamp (ZYDefinitionText::leadingInteger (name.substring (letterLength)), -1000000, 1000000);
    // Numbering starts at 0 for C of octave 0, so "C#4" gives 1 + 48 = 49 and "A-1" gives 9 - 12 =
    // -3. An unknown letter contributes -1.
    return letterIndex (name.substring (0, letterLength)) + 12 * octave;
}

Range clampRange (int low, int high)
{
    // A reversed range, or one lying wholly below 0 or above 127, comes back empty, with high set
    // to -1. Otherwise both ends are cut to 0 .. 127: (-5, 200) gives (0, 127), while (130, 140)
    // gives (127, -1).
    if (high < low || high < 0 || low > 127)
        return { std::clamp (low, 0, 127), -1 };

    return { std::max (low, 0), std::min (high, 127) };
}

juce::String safeSampleName (const juce::String& name)
{
    const auto path = name.replaceCharacter ('\\', '/');

    const bool absolute = path.startsWithChar ('/');
    const bool home = path.startsWithChar ('~');
    // Backslashes have already become slashes, so Windows-style absolute, drive-letter and parent
    // paths are caught by the same tests.
    const bool drive = path.length() >= 2 && juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':';
    const bool parent = ZYDefinitionText::split (path, '/').contains ("..");

    if (absolute || home || drive || parent)
        return {};

    return path;
}

std::unique_ptr<ZYSampleZone> parseZoneText (const juce::String& zoneText)
{
    juce::StringArray tokens;
    tokens.addTokens (zoneText, " ", "");
    tokens.trim();
    tokens.removeEmptyStrings();

    const auto notes = parseRange (tokens[0], parseNoteName);
    const int root = parseNoteName (tokens[1]);
    const auto sampleName = tokens[2].removeCharacters ("'");

    int loopStart = -1, loopEnd = -1;

    // When the fourth token is neither "alt" nor "main", tokens 3 and 5 are read as the loop start
    // and end, and tokens 3 to 5 are removed. This moves the flag back to index 3 and the velocity
    // range to index 4.
    if (! tokens[3].equalsIgnoreCase ("alt") && ! tokens[3].equalsIgnoreCase ("main"))
    {
        loopStart = ZYDefinitionText::leadingInteger (tokens[3]);
        loopEnd = ZYDefinitionText::leadingInteger (tokens[5]);
        tokens.removeRange (3, 3);
    }

    // Any flag other than "main" counts as not main.
    const bool main = tokens[3].equalsIgnoreCase ("main");

    Range velocities { 0, 127 };

    // Without a velocity token the zone covers every velocity, 0 .. 127.
    if (tokens.size() > 4)
        velocities = parseRange (tokens[4], ZYDefinitionText::leadingInteger);

    const auto safeName = safeSampleName (sampleName);

    // An empty sample name passes through unchanged; only a non-empty name that safeSampleName
    // rejects is logged and skipped.
    if (safeName.isEmpty() && sampleName.isNotEmpty())
    {
        zyLog ("programs", ("zone skipped: sample name outside the data folder: " + sampleName).toStdString());
        return nullptr;
    }

    return std::make_unique<ZYSampleZone> (safeName, notes.low, notes.high, root, loopStart, loopEnd, main,
                                           velocities.low, velocities.high);
}

int appendZones (const juce::StringArray& lines, const juce::String& programName, juce::OwnedArray<ZYSampleZone>& zones)
{
    int added = 0;

    for (auto line : lines)
    {
        // Tabs become spaces before the quote check and the split, so tab-separated zone text is
        // tokenised the same way as space-separated text.
        line = line.replaceCharacter ('\t', ' ');

        if (line[0] != '"')
            continue;

        const auto fields = ZYDefinitionText::split (line, ',');

        // Program names are compared ignoring letter case, after one pair of quotes and the
        // surrounding spaces are dropped.
        if (! ZYDefinitionText::dropQuotes (fields[0]).trim().equalsIgnoreCase (programName))
            continue;

        if (auto zone = parseZoneText (ZYDefinitionText::unquotedField (fields[1])))
        {
            // The OwnedArray takes ownership of the released zone, and added counts only zones
            // that were actually made.
            zones.add (zone.release());
            ++added;
        }
    }

    return added;
}
} // namespace ZYProgramZones
