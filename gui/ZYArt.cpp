/*
 * Decodes embedded pictures by name and caches them in a lock-guarded Keeper. get reaches a shared
 * Keeper, so decoded pictures are kept only while another holder keeps one alive.
 */
#include "ZYArt.h"

namespace ZYArtData
{
const char* getNamedResource (const char* name, int& size);
}

namespace
{
juce::Image decode (const char* name)
{
    int size = 0;
    const auto* data = ZYArtData::getNamedResource (name, size);

    if (data == nullptr)
        return {};

    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}
} // namespace

juce::Image ZYArt::Keeper::get (const char* name)
{
    const juce::ScopedLock sl (lock);
    auto& picture = pictures[name];

    // An unknown name stays invalid in the map and is looked up again on every call.
    if (! picture.isValid())
        picture = decode (name);

    return picture;
}

juce::Image ZYArt::get (const char* name)
{
    // Shared with the keepers that live: the window's, while it is open.
    const juce::SharedResourcePointer<Keeper> keeper;
    return keeper->get (name);
}
