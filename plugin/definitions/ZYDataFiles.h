#pragma once

#include <juce_core/juce_core.h>

// Finding the files of a library (definition files, samples, component files)
// on a case-sensitive file system, when the library was written on a system
// that ignores letter case.
namespace ZYDataFiles
{
// The file at folder/relativePath ('/'-separated): the exact name when it
// exists, else the first entry of each level whose name differs only in
// letter case. When neither exists, the exact path (which does not exist);
// none when the folder is none.
juce::File find (const juce::File& folder, const juce::String& relativePath);

// The lines of a definition file, as juce::File::readLines gives them. Only a
// regular file (or a link to one) is read: false, and no lines, when the file
// is missing, is something else (a FIFO's open would wait for ever) or cannot
// be read.
bool readLines (const juce::File& file, juce::StringArray& lines);
} // namespace ZYDataFiles
