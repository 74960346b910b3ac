#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Every picture of the window, drawn with juce::Graphics: the name the window
// looks it up by (a file name) and the image at its final size. Pictures
// without alpha are juce::Image::RGB, the others ARGB.
struct ZYArtPicture
{
    juce::String name;
    juce::Image image;
};

std::vector<ZYArtPicture> drawWindowArtwork();
