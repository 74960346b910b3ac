#include "ZYLibSequenceCell.h"

#include "ZYArt.h"

ZYLibSequenceCell::ZYLibSequenceCell (int number) : cellNumber (number)
{
    addAndMakeVisible (label);
    label.setFont (juce::Font (10.1f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));

    // Decoded once for all cells (the image cache).
    normalFace = ZYArt::get ("cellNormal.png");
    highlightFace = ZYArt::get ("cellHighlight.png");
    setSize (70, 20);
}

void ZYLibSequenceCell::resized()
{
    label.setBounds (getLocalBounds());
}

void ZYLibSequenceCell::paint (juce::Graphics& g)
{
    const auto& face = highlighted ? highlightFace : normalFace;
    // The one-pixel strip repeated across the cell (an exact stretch of its width).
    if (face.isValid())
    {
        g.setTiledImageFill (face, 0, 0, 1.0f);
        g.fillRect (0, 0, getWidth(), 20);
    }

    // Outside the cell the frame is clipped away: without the end of a row
    // the right edge falls two pixels past the cell.
    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, endOfRow ? getWidth() : getWidth() + 2, getHeight(), 1);
}
