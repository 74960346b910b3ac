#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One cell of the sequence pane: a gradient face (the highlight face while
// its element plays), a black frame and the element's name in the middle.
// Cells of a row share their edges, so only the last cell of a row draws its
// right edge.
class ZYLibSequenceCell : public juce::Component
{
public:
    explicit ZYLibSequenceCell (int cellNumber);

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getCellNumber() const noexcept { return cellNumber; }
    bool isEndOfRow() const noexcept { return endOfRow; }
    void setEndOfRow (bool end) noexcept { endOfRow = end; }
    bool isHighlighted() const noexcept { return highlighted; }
    void setHighlighted (bool on) noexcept { highlighted = on; }
    juce::Label& getLabel() noexcept { return label; }

private:
    bool endOfRow = false;
    int cellNumber;
    bool highlighted = false;
    juce::Label label { "text", "caption" };
    juce::Image normalFace, highlightFace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYLibSequenceCell)
};
