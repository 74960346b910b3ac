#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An output level meter, 9 x 51: the unlit picture, and from the bottom up as
// many rows of the lit picture as the level covers (levels above 1 show full).
class ZYMeter : public juce::Component
{
public:
    ZYMeter();

    void setLevel (float newLevel);
    float getLevel() const noexcept { return level; }
    // The rows lit for the current level.
    int getLitRows() const noexcept;

    void paint (juce::Graphics& g) override;

private:
    float level = 0.0f;
    juce::Image lit, unlit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYMeter)
};
