/*
 * Finds library files on case-sensitive file systems. It tries the exact path first, then walks
 * the path one level at a time, matching each name while ignoring letter case. Definition files
 * are read through ZYRegularFile, so only regular files are opened.
 */
#include "ZYDataFiles.h"

#include "files/ZYRegularFile.h"

#include <string>

namespace ZYDataFiles
{
namespace
{
juce::File childIgnoringCase (const juce::File& folder, const juce::String& name)
{
    const auto exact = folder.getChildFile (name);

    // A case-insensitive match is searched only when the exact name is missing and the folder is a
    // directory; otherwise the exact child comes back unchanged.
    if (exact.exists() || ! folder.isDirectory())
        return exact;

    // Sorted, so that the choice among several matches does not depend on the directory order.
    auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
    entries.sort();

    for (const auto& entry : entries)
        if (entry.getFileName().equalsIgnoreCase (name))
            return entry;

    return exact;
}
} // namespace

juce::File find (const juce::File& folder, const juce::String& relativePath)
{
    // A default juce::File stands for no folder, so nothing is found.
    if (folder == juce::File())
        return {};

    const auto exact = folder.getChildFile (relativePath);

    if (exact.exists())
        return exact;

    juce::StringArray parts;
    parts.addTokens (relativePath, "/", "");
    parts.removeEmptyStrings();

    auto current = folder;

    for (const auto& part : parts)
    {
        // Dot segments are skipped. Any segment that cannot be found makes the lookup return the
        // exact, missing path instead of a partial one.
        if (part == ".")
            continue;

        current = childIgnoringCase (current, part);

        if (! current.exists())
            return exact;
    }

    return current;
}

bool readLines (const juce::File& file, juce::StringArray& lines)
{
    ZYRegularFile opened (file.getFullPathName().toStdString());
    std::string bytes;

    if (! opened.isOpen() || ! opened.readAll (bytes))
        return false;

    // The bytes are decoded by createStringFromData and appended, so lines already in the array
    // stay in front.
    lines.addLines (juce::String::createStringFromData (bytes.data(), (int) bytes.size()));
    return true;
}

} // namespace ZYDataFiles
