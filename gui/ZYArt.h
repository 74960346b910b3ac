#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

// The window's pictures, drawn by tools/artgen and compiled in as PNG data.
namespace ZYArt
{
// The picture of that file name ("background.png"); an invalid image for an
// unknown name. Decoded once while a Keeper lives, else at every call.
juce::Image get (const char* name);

// Keeps the decoded pictures while it lives (the window holds one). Nothing
// is kept past the last keeper: no cache, and no timer of one, outlives the
// window into the library's unload.
class Keeper
{
public:
    juce::Image get (const char* name);

private:
    juce::CriticalSection lock;
    std::map<std::string, juce::Image> pictures;
};
} // namespace ZYArt
