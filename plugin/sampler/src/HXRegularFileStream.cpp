/*
 * Serves JUCE stream reads and seeks from an owned ZYRegularFile and keeps the read position
 * itself: reads advance it by the bytes actually got, and seeks set it to the offset the file
 * reports.
 */
#include "HXRegularFileStream.h"

#include <cstdio>

HXRegularFileStream::HXRegularFileStream (std::unique_ptr<ZYRegularFile> fileIn) : file (std::move (fileIn)) {}

int HXRegularFileStream::read (void* destBuffer, int maxBytesToRead)
{
    if (maxBytesToRead <= 0)
        return 0;

    const auto got = file->read (destBuffer, (size_t) maxBytesToRead);

    // A read error ends the stream, as JUCE's own file stream does.
    if (got <= 0)
        return 0;

    position += got;
    return (int) got;
}

bool HXRegularFileStream::setPosition (juce::int64 newPosition)
{
    // A negative target is clamped to the start of the file.
    const auto reached = file->seek (juce::jmax ((juce::int64) 0, newPosition), SEEK_SET);

    if (reached < 0)
        return false;

    position = reached;
    return true;
}
