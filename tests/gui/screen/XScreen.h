#pragma once
// The X server under the screen tests, through Xlib (kept apart from JUCE's
// headers, whose names Xlib's macros would clash with).

#include <cstdint>
#include <vector>

namespace XScreen
{
// True when the X server of $DISPLAY can be reached. The tests create no
// atoms of their own: the plug-in sees to those JUCE needs.
bool available();

// The pixels of a mapped window as 0xffRRGGBB, row by row; empty on failure.
std::vector<std::uint32_t> grabWindow (unsigned long window, int width, int height);
} // namespace XScreen
