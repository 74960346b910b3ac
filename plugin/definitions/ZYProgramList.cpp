/*
 * Turns the lines of the instrument definition file into program entries. Only lines opening with
 * a double quote are kept. When the first kept line is one particular line, a placeholder entry
 * takes its place and that line is moved to the end.
 */
#include "ZYProgramList.h"

#include "ZYDefinitionText.h"

namespace ZYProgramList
{
namespace
{
const char* const placeholderLine = "\"<SELECT PGM>   \", \"All\", \"74\"";

bool isCounted (const juce::String& line)
{
    // On an empty JUCE string, line[0] is the terminating zero, so empty lines are skipped.
    return line[0] == '"';
}
} // namespace

Entry parseLine (const juce::String& line)
{
    const auto fields = ZYDefinitionText::split (line, ',');

    Entry entry;
    entry.name = ZYDefinitionText::dropQuotes (fields[0]).trim();
    // StringArray gives an empty string for a missing field, so a line with fewer than three
    // fields gets picture number 0.
    entry.imageNumber = ZYDefinitionText::leadingInteger (ZYDefinitionText::unquotedField (fields[2]));
    return entry;
}

std::vector<Entry> parse (const juce::StringArray& lines)
{
    std::vector<Entry> entries;
    juce::String heldBack;
    bool first = true;

    for (const auto& line : lines)
    {
        if (! isCounted (line))
            continue;

        if (first)
        {
            first = false;

            // Only the first counted line is checked here; heldBack keeps it so that it can be
            // appended after all the others.
            if (line.startsWith ("\"ZUVIDOD"))
            {
                heldBack = line;
                entries.push_back (parseLine (placeholderLine));
                continue;
            }
        }

        entries.push_back (parseLine (line));
    }

    if (heldBack.isNotEmpty())
        entries.push_back (parseLine (heldBack));

    return entries;
}
} // namespace ZYProgramList
