#include "ZYArt.h"

namespace ZYArtData
{
const char* getNamedResource (const char* name, int& size);
}

juce::Image ZYArt::get (const char* name)
{
    int size = 0;
    const auto* data = ZYArtData::getNamedResource (name, size);

    if (data == nullptr)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}
