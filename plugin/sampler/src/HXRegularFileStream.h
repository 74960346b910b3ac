#pragma once
// A JUCE input stream over a sample file opened by ZYRegularFile, so that the
// WAV check and JUCE's WAV reader read the very file that was checked to be a
// regular one (JUCE's own file stream opens by name and would open a FIFO).

#include "files/ZYRegularFile.h"

#include <juce_core/juce_core.h>

#include <memory>

class HXRegularFileStream : public juce::InputStream
{
public:
    explicit HXRegularFileStream (std::unique_ptr<ZYRegularFile> file);

    juce::int64 getTotalLength() override { return file->size(); }
    bool isExhausted() override { return position >= file->size(); }
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

private:
    std::unique_ptr<ZYRegularFile> file;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE (HXRegularFileStream)
};
