#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's pictures, drawn by tools/artgen and compiled in as PNG data.
namespace ZYArt
{
// The picture of that file name ("background.png"), decoded once and kept in
// JUCE's image cache; an invalid image for an unknown name.
juce::Image get (const char* name);
} // namespace ZYArt
