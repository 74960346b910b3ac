#pragma once
// The X server under the screen tests, through Xlib (kept apart from JUCE's
// headers, whose names Xlib's macros would clash with).

#include <cstdint>
#include <vector>

namespace XScreen
{
// Creates the window-manager atoms JUCE looks up with "only if it exists"
// (there is no window manager on Xvfb to create them; a missing one ends the
// program with BadAtom). Keeps its connection open, so they stay.
bool internWindowManagerAtoms();

// The pixels of a mapped window as 0xffRRGGBB, row by row; empty on failure.
std::vector<std::uint32_t> grabWindow (unsigned long window, int width, int height);
} // namespace XScreen
