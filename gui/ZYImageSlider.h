#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider drawn as a thumb picture over the window's artwork (the groove is
// part of the artwork). Mouse handling is juce::Slider's.
class ZYImageSlider : public juce::Slider
{
public:
    explicit ZYImageSlider (const juce::String& name) : juce::Slider (name) {}

    // The travel is taken from the slider's size now: width - 26 when
    // horizontal, height - 60 when vertical.
    void setThumbImage (const juce::Image& thumb, bool horizontal);

    // Where the thumb's top-left corner is drawn for the current value.
    juce::Point<int> getThumbPosition() const;

    void paint (juce::Graphics& g) override;

private:
    juce::Image thumbImage;
    bool isHorizontal = false;
    int travel = 0;
    int thumbWidth = 0;
    int thumbHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYImageSlider)
};
